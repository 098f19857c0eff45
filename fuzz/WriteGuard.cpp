// WriteGuard.cpp: see WriteGuard.h. No Qt and no allocation on the checked
// path beyond std::string: these functions run inside every file call of
// the process, Qt's own included.
#include "WriteGuard.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace {

std::string scratch;                 // with a trailing "/"
std::string artifacts;               // libFuzzer's artifact prefix, absolute
std::atomic<bool> armed{false};
thread_local bool inside = false;    // a check in progress on this thread

// The absolute, lexically normal form of path taken relative to dirfd.
std::string Absolute(int dirfd, const char* path)
{
    std::string base;
    if (path[0] != '/') {
        char buffer[4096];
        if (dirfd == AT_FDCWD) {
            if (!getcwd(buffer, sizeof buffer))
                return std::string();
        } else {
            char link[64];
            snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            const ssize_t n = readlink(link, buffer, sizeof buffer - 1);
            if (n < 0)
                return std::string();
            buffer[n] = '\0';
        }
        base = buffer;
        base += '/';
    }
    base += path;
    return std::filesystem::path(base).lexically_normal().string();
}

// The real parent folder of a path, links resolved, with the last name:
// a link inside the scratch folder that leads out of it is an escape too.
std::string Resolved(const std::string& absolute)
{
    const size_t slash = absolute.find_last_of('/');
    std::string parent = slash == 0 ? std::string("/") : absolute.substr(0, slash);
    // The deepest existing ancestor decides.
    std::string rest = absolute.substr(slash);
    while (true) {
        char real[PATH_MAX];
        if (realpath(parent.c_str(), real))
            return std::string(real) + rest;
        const size_t up = parent.find_last_of('/');
        if (up == std::string::npos || parent == "/")
            return absolute;
        rest = parent.substr(up) + rest;
        parent = up == 0 ? std::string("/") : parent.substr(0, up);
    }
}

// Where a path leads when its last name is followed: through each link it
// names (a link inside the scratch folder may point out of it, to a file
// that exists or one the call would create), then Resolved. Links of more
// than 40 steps give the path as it stands, whose parent decides.
std::string Followed(const std::string& absolute)
{
    std::string path = absolute;
    for (int step = 0; step < 40; ++step) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        char target[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0)
            break;
        target[n] = '\0';
        if (target[0] == '/') {
            path = target;
        } else {
            const size_t slash = path.find_last_of('/');
            path = path.substr(0, slash + 1) + target;
        }
        path = std::filesystem::path(path).lexically_normal().string();
    }
    return Resolved(path);
}

// A file the fuzzer itself writes while an input runs: the input that
// crashed or timed out, under its artifact prefix ("crash-...").
bool FuzzerArtifact(const std::string& path)
{
    if (artifacts.empty() || path.rfind(artifacts, 0) != 0)
        return false;
    const std::string name = path.substr(artifacts.size());
    for (const char* kind : {"crash-", "timeout-", "oom-", "leak-", "slow-unit-", "mismatch-"})
        if (name.rfind(kind, 0) == 0 && name.find('/') == std::string::npos)
            return true;
    return false;
}

bool Allowed(const std::string& path)
{
    if (FuzzerArtifact(path))
        return true;
    if (path == "/dev/null" || path.rfind("/dev/shm/", 0) == 0 || path.rfind("/proc/self/", 0) == 0)
        return true;
    return path.rfind(scratch, 0) == 0 || path + "/" == scratch;
}

void Escape(const char* what, const std::string& path)
{
    char line[4600];
    const int n = snprintf(line, sizeof line, "ESCAPE: %s %s (outside %s)\n", what, path.c_str(), scratch.c_str());
    if (n > 0) {
        (void)!write(2, line, size_t(n) < sizeof line ? size_t(n) : sizeof line - 1);
        if (const char* log = getenv("VELQUEN_FUZZ_ESCAPES")) {
            const int fd = int(syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
            if (fd >= 0) {
                (void)!write(fd, line, size_t(n) < sizeof line ? size_t(n) : sizeof line - 1);
                close(fd);
            }
        }
    }
    abort();
}

// How a call treats the last name of its path: the call acts on the link
// itself (unlink, rename, mkdir), or writes where the link leads (open).
enum class Last { Itself, Follow };

void Check(const char* what, int dirfd, const char* path, Last last = Last::Itself)
{
    if (!armed.load(std::memory_order_relaxed) || inside || path == nullptr || scratch.empty())
        return;
    inside = true;
    const std::string absolute = Absolute(dirfd, path);
    const std::string resolved = absolute.empty()       ? std::string(path)
                                 : last == Last::Follow ? Followed(absolute)
                                                        : Resolved(absolute);
    const bool ok = !absolute.empty() && Allowed(absolute) && Allowed(resolved);
    inside = false;
    if (!ok)
        Escape(what, absolute.empty() ? std::string(path) : absolute);
}

bool Writes(int flags)
{
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0;
}

// An open follows a link in last place unless told not to, or unless it
// must create the file itself.
Last LastOf(int flags)
{
    return (flags & O_NOFOLLOW) || ((flags & O_CREAT) && (flags & O_EXCL)) ? Last::Itself : Last::Follow;
}

// A stdio mode that writes: "w", "a" or any "+".
bool WritesMode(const char* mode)
{
    return mode && (strchr(mode, 'w') || strchr(mode, 'a') || strchr(mode, '+'));
}

template <typename F>
F Next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

namespace writeguard {

void SetScratch(const char* folder)
{
    char real[PATH_MAX];
    scratch = realpath(folder, real) ? real : folder;
    if (scratch.empty() || scratch.back() != '/')
        scratch += '/';
    // The fuzzer writes a crashing or hanging input from within the run,
    // under -artifact_prefix (the working folder by default).
    std::string prefix;
    if (FILE* file = fopen("/proc/self/cmdline", "r")) {
        std::string argument;
        for (int c = fgetc(file);; c = fgetc(file)) {
            if (c == EOF || c == '\0') {
                if (argument.rfind("-artifact_prefix=", 0) == 0)
                    prefix = argument.substr(17);
                argument.clear();
                if (c == EOF)
                    break;
            } else {
                argument += char(c);
            }
        }
        fclose(file);
    }
    artifacts = Absolute(AT_FDCWD, prefix.empty() ? "./" : prefix.c_str());
    // lexically_normal drops nothing of a prefix that ends a folder name.
    if (!prefix.empty() && prefix.back() == '/' && (artifacts.empty() || artifacts.back() != '/'))
        artifacts += '/';
    if (prefix.empty() && (artifacts.empty() || artifacts.back() != '/'))
        artifacts += '/';
}

void Arm(bool on)
{
    armed.store(on);
}

} // namespace writeguard

// The interposed entry points: the check, then the C library's own.
extern "C" {

#define VQ_OPEN_MODE(flags)                                                                                            \
    mode_t mode = 0;                                                                                                   \
    if ((flags) & (O_CREAT | __O_TMPFILE)) {                                                                           \
        va_list args;                                                                                                  \
        va_start(args, flags);                                                                                         \
        mode = va_arg(args, mode_t);                                                                                   \
        va_end(args);                                                                                                  \
    }

int open(const char* path, int flags, ...)
{
    VQ_OPEN_MODE(flags);
    if (Writes(flags))
        Check("open", AT_FDCWD, path, LastOf(flags));
    static auto next = Next<int (*)(const char*, int, ...)>("open");
    return next(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    VQ_OPEN_MODE(flags);
    if (Writes(flags))
        Check("open", AT_FDCWD, path, LastOf(flags));
    static auto next = Next<int (*)(const char*, int, ...)>("open64");
    return next(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...)
{
    VQ_OPEN_MODE(flags);
    if (Writes(flags))
        Check("open", dirfd, path, LastOf(flags));
    static auto next = Next<int (*)(int, const char*, int, ...)>("openat");
    return next(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...)
{
    VQ_OPEN_MODE(flags);
    if (Writes(flags))
        Check("open", dirfd, path, LastOf(flags));
    static auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
    return next(dirfd, path, flags, mode);
}

int creat(const char* path, mode_t mode)
{
    Check("creat", AT_FDCWD, path, Last::Follow);
    static auto next = Next<int (*)(const char*, mode_t)>("creat");
    return next(path, mode);
}

int creat64(const char* path, mode_t mode)
{
    Check("creat", AT_FDCWD, path, Last::Follow);
    static auto next = Next<int (*)(const char*, mode_t)>("creat64");
    return next(path, mode);
}

int mkdir(const char* path, mode_t mode)
{
    Check("mkdir", AT_FDCWD, path);
    static auto next = Next<int (*)(const char*, mode_t)>("mkdir");
    return next(path, mode);
}

int rename(const char* from, const char* to)
{
    Check("rename", AT_FDCWD, from);
    Check("rename to", AT_FDCWD, to);
    static auto next = Next<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}

int renameat(int fromfd, const char* from, int tofd, const char* to)
{
    Check("rename", fromfd, from);
    Check("rename to", tofd, to);
    static auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
    return next(fromfd, from, tofd, to);
}

int renameat2(int fromfd, const char* from, int tofd, const char* to, unsigned int flags)
{
    Check("rename", fromfd, from);
    Check("rename to", tofd, to);
    static auto next = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return next(fromfd, from, tofd, to, flags);
}

int unlink(const char* path)
{
    Check("unlink", AT_FDCWD, path);
    static auto next = Next<int (*)(const char*)>("unlink");
    return next(path);
}

int unlinkat(int dirfd, const char* path, int flags)
{
    Check("unlink", dirfd, path);
    static auto next = Next<int (*)(int, const char*, int)>("unlinkat");
    return next(dirfd, path, flags);
}

int rmdir(const char* path)
{
    Check("rmdir", AT_FDCWD, path);
    static auto next = Next<int (*)(const char*)>("rmdir");
    return next(path);
}

int link(const char* from, const char* to)
{
    Check("link", AT_FDCWD, to);
    static auto next = Next<int (*)(const char*, const char*)>("link");
    return next(from, to);
}

int symlink(const char* target, const char* path)
{
    Check("symlink", AT_FDCWD, path);
    static auto next = Next<int (*)(const char*, const char*)>("symlink");
    return next(target, path);
}

// The C library's own calls that open, create or remove files reach its
// inner entry points directly, past the ones above: they are checked here.
FILE* fopen(const char* path, const char* mode)
{
    if (WritesMode(mode))
        Check("fopen", AT_FDCWD, path, Last::Follow);
    static auto next = Next<FILE* (*)(const char*, const char*)>("fopen");
    return next(path, mode);
}

FILE* fopen64(const char* path, const char* mode)
{
    if (WritesMode(mode))
        Check("fopen", AT_FDCWD, path, Last::Follow);
    static auto next = Next<FILE* (*)(const char*, const char*)>("fopen64");
    return next(path, mode);
}

FILE* freopen(const char* path, const char* mode, FILE* stream)
{
    if (WritesMode(mode))
        Check("freopen", AT_FDCWD, path, Last::Follow);
    static auto next = Next<FILE* (*)(const char*, const char*, FILE*)>("freopen");
    return next(path, mode, stream);
}

FILE* freopen64(const char* path, const char* mode, FILE* stream)
{
    if (WritesMode(mode))
        Check("freopen", AT_FDCWD, path, Last::Follow);
    static auto next = Next<FILE* (*)(const char*, const char*, FILE*)>("freopen64");
    return next(path, mode, stream);
}

int remove(const char* path)
{
    Check("remove", AT_FDCWD, path);
    static auto next = Next<int (*)(const char*)>("remove");
    return next(path);
}

int truncate(const char* path, off_t length)
{
    Check("truncate", AT_FDCWD, path, Last::Follow);
    static auto next = Next<int (*)(const char*, off_t)>("truncate");
    return next(path, length);
}

int truncate64(const char* path, off64_t length)
{
    Check("truncate", AT_FDCWD, path, Last::Follow);
    static auto next = Next<int (*)(const char*, off64_t)>("truncate64");
    return next(path, length);
}

int mkdirat(int dirfd, const char* path, mode_t mode)
{
    Check("mkdir", dirfd, path);
    static auto next = Next<int (*)(int, const char*, mode_t)>("mkdirat");
    return next(dirfd, path, mode);
}

// The temporary names: the folder of the template decides.
int mkstemp(char* pattern)
{
    Check("mkstemp", AT_FDCWD, pattern);
    static auto next = Next<int (*)(char*)>("mkstemp");
    return next(pattern);
}

int mkstemp64(char* pattern)
{
    Check("mkstemp", AT_FDCWD, pattern);
    static auto next = Next<int (*)(char*)>("mkstemp64");
    return next(pattern);
}

int mkostemp(char* pattern, int flags)
{
    Check("mkstemp", AT_FDCWD, pattern);
    static auto next = Next<int (*)(char*, int)>("mkostemp");
    return next(pattern, flags);
}

int mkostemp64(char* pattern, int flags)
{
    Check("mkstemp", AT_FDCWD, pattern);
    static auto next = Next<int (*)(char*, int)>("mkostemp64");
    return next(pattern, flags);
}

char* mkdtemp(char* pattern)
{
    Check("mkdtemp", AT_FDCWD, pattern);
    static auto next = Next<char* (*)(char*)>("mkdtemp");
    return next(pattern);
}

} // extern "C"
