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

bool Allowed(const std::string& path)
{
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

void Check(const char* what, int dirfd, const char* path)
{
    if (!armed.load(std::memory_order_relaxed) || inside || path == nullptr || scratch.empty())
        return;
    inside = true;
    const std::string absolute = Absolute(dirfd, path);
    const std::string resolved = absolute.empty() ? std::string(path) : Resolved(absolute);
    const bool ok = !absolute.empty() && Allowed(absolute) && Allowed(resolved);
    inside = false;
    if (!ok)
        Escape(what, absolute.empty() ? std::string(path) : absolute);
}

bool Writes(int flags)
{
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0;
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
        Check("open", AT_FDCWD, path);
    static auto next = Next<int (*)(const char*, int, ...)>("open");
    return next(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    VQ_OPEN_MODE(flags);
    if (Writes(flags))
        Check("open", AT_FDCWD, path);
    static auto next = Next<int (*)(const char*, int, ...)>("open64");
    return next(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...)
{
    VQ_OPEN_MODE(flags);
    if (Writes(flags))
        Check("open", dirfd, path);
    static auto next = Next<int (*)(int, const char*, int, ...)>("openat");
    return next(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...)
{
    VQ_OPEN_MODE(flags);
    if (Writes(flags))
        Check("open", dirfd, path);
    static auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
    return next(dirfd, path, flags, mode);
}

int creat(const char* path, mode_t mode)
{
    Check("creat", AT_FDCWD, path);
    static auto next = Next<int (*)(const char*, mode_t)>("creat");
    return next(path, mode);
}

int creat64(const char* path, mode_t mode)
{
    Check("creat", AT_FDCWD, path);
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

} // extern "C"
