// SmokeTest.cpp: the smoke of a fuzz target (smoke.sh) fails on what an
// input does by itself, not on how busy the machine is: an input that loops
// for ever fails it, and so does a crash, at once; an input slow only once,
// as on a loaded machine, is run again alone, named in the log with its
// time, kept, and does not count. The target is SmokeProbeFuzz.cpp.
//   fuzz_smoke_test SMOKE_SCRIPT PROBE [LIBFUZZER OPTION...]
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::string script;
std::string probe;
std::vector<std::string> options;

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

struct Smoke {
    int status = -1; // the script's exit status
    std::string log; // what it printed
};

struct ProbeCase {
    const char* name;
    const char* mode; // VELQUEN_PROBE
    bool fails;
    std::vector<std::string> logged; // what the log must hold
    std::vector<std::string> absent; // what it must not
};
void PrintTo(const ProbeCase& row, std::ostream* out)
{
    *out << row.name;
}

class FuzzSmoke : public ::testing::TestWithParam<ProbeCase> {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-smoke-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        for (const char* sub : {"corpus", "seeds", "artifacts"})
            std::filesystem::create_directory(folder / sub);
        std::ofstream(folder / "seeds" / "seed") << "seed";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The smoke of the probe, 2 s, in the mode given.
    Smoke Run(const char* mode) const
    {
        std::string command = "VELQUEN_PROBE=" + Quoted(mode) + " VELQUEN_PROBE_MARK=" + Quoted(folder / "mark")
                              + " ASAN_OPTIONS=detect_leaks=0 bash " + Quoted(script) + " "
                              + Quoted(folder / "artifacts") + " 2 " + Quoted(probe);
        for (const std::string& option : options)
            command += " " + Quoted(option);
        command += " -- " + Quoted(folder / "corpus") + " " + Quoted(folder / "seeds") + " 2>&1";
        Smoke smoke;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return smoke;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            smoke.log.append(buffer, n);
        const int status = pclose(pipe);
        smoke.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return smoke;
    }

    std::filesystem::path folder;
};

TEST_P(FuzzSmoke, CountsWhatAnInputDoesByItself)
{
    const ProbeCase& row = GetParam();
    const Smoke smoke = Run(row.mode);
    SCOPED_TRACE(smoke.log);
    if (row.fails)
        EXPECT_NE(smoke.status, 0);
    else
        EXPECT_EQ(smoke.status, 0);
    for (const std::string& text : row.logged)
        EXPECT_NE(smoke.log.find(text), std::string::npos) << "not in the log: " << text;
    for (const std::string& text : row.absent)
        EXPECT_EQ(smoke.log.find(text), std::string::npos) << "in the log: " << text;
    // A timeout's input stays among the artifacts, named in the log.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "artifacts"))
        if (entry.path().filename().string().rfind("timeout-", 0) == 0) {
            EXPECT_NE(smoke.log.find(entry.path().string()), std::string::npos) << entry.path();
        }
}

const ProbeCase kCases[] = {
    {"QuickInputsPass", "", false, {"Done "}, {"run again alone"}},
    {"AnInputThatLoopsForEverFails", "loop", true,
     {"outlasted the timeout while fuzzing", "run again alone", "outlasted the timeout alone too: counted"},
     {"not counted"}},
    {"AnInputSlowOnlyOnceIsRunAgainAloneNamedAndNotCounted", "once", false,
     {"/artifacts/timeout-", "outlasted the timeout while fuzzing", " ms alone: not counted",
      "inputs slow only while fuzzing, quick alone"},
     {"alone too: counted"}},
    {"ACrashFailsAtOnce", "crash", true, {"deadly signal"}, {"run again alone"}},
};

INSTANTIATE_TEST_SUITE_P(Probe, FuzzSmoke, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 3) {
        fprintf(stderr, "usage: %s SMOKE_SCRIPT PROBE [LIBFUZZER OPTION...]\n", argv[0]);
        return 2;
    }
    script = argv[1];
    probe = argv[2];
    options.assign(argv + 3, argv + argc);
    return RUN_ALL_TESTS();
}
