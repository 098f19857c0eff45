// SmokeProbeFuzz.cpp: the fuzz target of the smoke's own test
// (SmokeTest.cpp), built beside the tests and never among the targets that
// fuzz/run.sh fuzzes. VELQUEN_PROBE says what it does with every input, so
// that no input the fuzzer makes changes it: "loop" loops for ever,
// "crash" aborts, "once" takes three seconds over the first input any of
// its processes reads (VELQUEN_PROBE_MARK names the file made then), as a
// quick input does when a loaded machine keeps it off the processor.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool Is(const char* mode, const char* name)
{
    return mode && std::strcmp(mode, name) == 0;
}

// Made by this call, not found there already.
bool MadeNow(const char* path)
{
    const int fd = path ? open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644) : -1;
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t)
{
    static const char* const mode = std::getenv("VELQUEN_PROBE");
    if (Is(mode, "loop"))
        for (volatile bool forever = true; forever;) {
        }
    if (Is(mode, "crash"))
        std::abort();
    if (Is(mode, "once") && MadeNow(std::getenv("VELQUEN_PROBE_MARK"))) {
        // The fuzzer's alarm interrupts a sleep: the time is read again.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end)
            usleep(10000);
    }
    return 0;
}
