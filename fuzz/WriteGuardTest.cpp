// WriteGuardTest.cpp: the write check of the fuzz targets catches each way
// a call may write outside the scratch folder (links inside it that lead
// out, the C library's stdio and temporary-file calls), counts each escape
// in its log, lets writes inside the folder and reads anywhere through, and
// makes its checks without allocating.
#include "WriteGuard.h"

#include <gtest/gtest.h>
#include <sanitizer/allocator_interface.h>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

struct Folders {
    std::string scratch; // links resolved, as the guard sees it
    std::string outside;
    std::string escapes; // the escape log, outside the scratch folder
};

std::string MadeFolder(const char* stem)
{
    std::string pattern = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/" + stem + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        abort();
    char real[PATH_MAX];
    return realpath(pattern.c_str(), real) ? std::string(real) : pattern;
}

// Made once, before the guard is ever armed: a file outside, and inside
// the scratch folder a link to it and a link to a file not yet there.
const Folders& TheFolders()
{
    // Never destroyed: the folders go at exit.
    static const Folders& folders = *[] {
        auto* made = new Folders{MadeFolder("guard-scratch"), MadeFolder("guard-outside"), std::string()};
        Folders& f = *made;
        f.escapes = f.outside + "/escapes.log";
        std::ofstream(f.outside + "/kept") << "kept";
        if (symlink((f.outside + "/kept").c_str(), (f.scratch + "/link").c_str()) != 0
            || symlink((f.outside + "/new").c_str(), (f.scratch + "/dangling").c_str()) != 0
            || symlink("link", (f.scratch + "/relative").c_str()) != 0)
            abort();
        setenv("VELQUEN_FUZZ_ESCAPES", f.escapes.c_str(), 1);
        writeguard::SetScratch(f.scratch.c_str());
        atexit([] {
            std::filesystem::remove_all(TheFolders().scratch);
            std::filesystem::remove_all(TheFolders().outside);
        });
        return made;
    }();
    return folders;
}

int EscapesLogged()
{
    std::ifstream log(TheFolders().escapes);
    int lines = 0;
    for (std::string line; std::getline(log, line);)
        ++lines;
    return lines;
}

std::string Outside(const char* name) { return TheFolders().outside + "/" + name; }
// In the working folder, where the fuzzer writes its artifacts by default.
std::string Working(const char* name) { return std::filesystem::current_path().string() + "/" + name; }
std::string Inside(const char* name) { return TheFolders().scratch + "/" + name; }

std::string Contents(const std::string& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Runs call with the guard armed.
void Armed(const std::function<void()>& call)
{
    writeguard::Arm(true);
    call();
    writeguard::Arm(false);
}

struct GuardCase {
    const char* name;
    std::function<void()> call;
};

std::string RowName(const ::testing::TestParamInfo<GuardCase>& info)
{
    return info.param.name;
}

class WriteGuardEscape : public ::testing::TestWithParam<GuardCase> {
protected:
    // The calls die in a child forked from this process, which shares its
    // folders and log.
    void SetUp() override { TheFolders(); }
};

// Each call stops the run with the escape reported, one line more in the
// log, and the file outside as it was.
TEST_P(WriteGuardEscape, IsStoppedAndCounted)
{
    const int before = EscapesLogged();
    EXPECT_DEATH(Armed(GetParam().call), "ESCAPE: ");
    EXPECT_EQ(EscapesLogged(), before + 1);
    EXPECT_EQ(Contents(Outside("kept")), "kept");
    EXPECT_EQ(access(Outside("new").c_str(), F_OK), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, WriteGuardEscape,
    ::testing::Values(
        GuardCase{"OpenThroughLinkInScratch", [] { close(open(Inside("link").c_str(), O_WRONLY | O_TRUNC)); }},
        GuardCase{"OpenThroughLinkToLink", [] { close(open(Inside("relative").c_str(), O_RDWR)); }},
        GuardCase{"CreateThroughDanglingLink",
                  [] { close(open(Inside("dangling").c_str(), O_WRONLY | O_CREAT, 0644)); }},
        GuardCase{"CreatThroughLink", [] { close(creat(Inside("link").c_str(), 0644)); }},
        GuardCase{"FopenOutside", [] { fclose(fopen(Outside("new").c_str(), "w")); }},
        GuardCase{"FopenThroughLinkInScratch", [] { fclose(fopen(Inside("link").c_str(), "a")); }},
        GuardCase{"FopenUpdateThroughLink", [] { fclose(fopen(Inside("link").c_str(), "r+")); }},
        GuardCase{"FreopenOutside", [] { freopen(Outside("new").c_str(), "w", stdin); }},
        GuardCase{"RemoveOutside", [] { remove(Outside("kept").c_str()); }},
        GuardCase{"FopenBesideTheFuzzerArtifacts", [] { fclose(fopen(Working("notes").c_str(), "w")); }},
        GuardCase{"TruncateThroughLink", [] { (void)!truncate(Inside("link").c_str(), 0); }},
        GuardCase{"MkstempOutside", [] {
                      std::string pattern = Outside("newXXXXXX");
                      close(mkstemp(pattern.data()));
                  }},
        GuardCase{"MkdtempOutside", [] {
                      std::string pattern = Outside("newXXXXXX");
                      mkdtemp(pattern.data());
                  }}),
    RowName);

// Writes inside the folder, a call on a link itself, reads through links
// or outside, and the fuzzer's artifacts are let through and logged nowhere.
TEST(WriteGuard, LetsTheScratchFolderAndReadsThrough)
{
    TheFolders();
    const int before = EscapesLogged();
    Armed([] {
        FILE* file = fopen(Inside("plain").c_str(), "w");
        ASSERT_NE(file, nullptr);
        fputs("x", file);
        fclose(file);
        EXPECT_EQ(remove(Inside("plain").c_str()), 0);
        FILE* read = fopen(Inside("link").c_str(), "r");
        ASSERT_NE(read, nullptr);
        fclose(read);
        const int fd = open(Inside("link").c_str(), O_WRONLY | O_NOFOLLOW);
        EXPECT_EQ(fd, -1) << "the link itself is not opened";
        std::string pattern = Inside("tmpXXXXXX");
        const int temporary = mkstemp(pattern.data());
        EXPECT_GE(temporary, 0);
        close(temporary);
        EXPECT_EQ(unlink(pattern.c_str()), 0);
        EXPECT_EQ(symlink("kept", Inside("other").c_str()), 0);
        EXPECT_EQ(rename(Inside("other").c_str(), Inside("moved").c_str()), 0);
        EXPECT_EQ(unlink(Inside("moved").c_str()), 0) << "removing a link leaves its target";
        FILE* artifact = fopen(Working("timeout-guard-test").c_str(), "wb");
        EXPECT_NE(artifact, nullptr) << "the fuzzer's own artifact of a hanging input";
        if (artifact)
            fclose(artifact);
    });
    std::filesystem::remove(Working("timeout-guard-test"));
    EXPECT_EQ(EscapesLogged(), before);
    EXPECT_EQ(Contents(Outside("kept")), "kept");
}

// Allocations made on this thread while counting (the hooks see every
// allocation of the process).
thread_local bool counting = false;
thread_local int allocations = 0;

void CountAllocation(const volatile void*, size_t)
{
    if (counting)
        ++allocations;
}

void IgnoreFree(const volatile void*) {}

// The check also runs inside the fuzzer's alarm handler, which writes the
// input of a hanging run from the signal: it allocates nothing, so that it
// never waits there on an allocator lock the interrupted code holds. Every
// kind of path it works out is taken: absolute, relative to the working
// folder and to a folder descriptor, with "." and "..", through a link
// inside the folder, a file not yet there.
TEST(WriteGuard, ChecksWithoutAllocating)
{
    const Folders& folders = TheFolders();
    static const int hooked = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree);
    ASSERT_NE(hooked, 0);
    const std::string plain = Inside("plain-count");
    const std::string moved = Inside("sub-count/../moved-count");
    const std::string folder = Inside("./sub-count");
    const std::string link = Inside("link-count");
    std::string pattern = Inside("tmp-countXXXXXX");
    const std::string working = std::filesystem::current_path().string();
    ASSERT_EQ(symlink("plain-count", link.c_str()), 0);
    const int scratch = open(folders.scratch.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(scratch, 0);
    ASSERT_EQ(chdir(folders.scratch.c_str()), 0);
    const std::string created = Inside("created-count");
    // The names are all made beforehand: only the calls run while counting.
    const auto calls = [&](std::string& temporary) {
        close(open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
        close(open(link.c_str(), O_WRONLY | O_APPEND));
        close(open("relative-count", O_WRONLY | O_CREAT, 0644));
        close(openat(scratch, "at-count", O_WRONLY | O_CREAT, 0644));
        close(creat(created.c_str(), 0644));
        (void)!truncate(link.c_str(), 0);
        (void)!mkdir(folder.c_str(), 0700);
        (void)!rename(plain.c_str(), moved.c_str());
        (void)!rmdir(folder.c_str());
        close(mkstemp(temporary.data()));
        (void)!unlink(temporary.c_str());
        (void)!unlink(moved.c_str());
        (void)!unlink("relative-count");
        (void)!unlinkat(scratch, "at-count", 0);
        (void)!remove(created.c_str());
    };
    // Once unarmed first: the entry points find the C library's own on
    // their first call.
    std::string first = pattern;
    calls(first);
    allocations = 0;
    writeguard::Arm(true);
    counting = true;
    calls(pattern);
    counting = false;
    writeguard::Arm(false);
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(chdir(working.c_str()), 0);
    close(scratch);
    unlink(link.c_str());
}

} // namespace
