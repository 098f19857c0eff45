// WriteGuard.cpp: see WriteGuard.h. No Qt and no allocation on the checked
// path: these functions run inside every file call of the process, Qt's own
// included, and inside the fuzzer's alarm handler, which writes the input
// of a hanging run from the signal: an allocation there could wait for
// ever on an allocator lock that the interrupted code holds. Paths are
// built in fixed buffers on the stack.
#include "WriteGuard.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <string>

namespace {

std::string scratch;                 // with a trailing "/"
std::string artifacts;               // libFuzzer's artifact prefix, absolute
std::atomic<bool> armed{false};
thread_local bool inside = false;    // a check in progress on this thread

// A path being checked: a folder of at most PATH_MAX and a path the system
// takes (under PATH_MAX) always fit.
struct PathText {
    static constexpr size_t kCapacity = 2 * PATH_MAX + 2;
    char text[kCapacity];
    size_t size = 0;

    PathText() { text[0] = '\0'; }
    bool Assign(const char* from) { return Assign(from, strlen(from)); }
    bool Assign(const char* from, size_t length)
    {
        size = 0;
        text[0] = '\0';
        return Append(from, length);
    }
    bool Append(const char* from) { return Append(from, strlen(from)); }
    bool Append(const char* from, size_t length)
    {
        if (size + length >= kCapacity)
            return false;
        memmove(text + size, from, length);
        size += length;
        text[size] = '\0';
        return true;
    }
};

// The lexically normal form of an absolute path, in place: "." and empty
// names dropped, ".." taking the name before it away (never above "/"). A
// path that ends in "/", "." or ".." names a folder and keeps a "/" at its
// end, so that the folder itself is resolved as a link would be followed.
void Normalize(PathText& path)
{
    size_t out = 0;
    size_t in = 0;
    const size_t size = path.size;
    char* text = path.text;
    size_t last = size;
    while (last > 0 && text[last - 1] != '/')
        --last;
    const bool folder = size > 0
                        && (text[size - 1] == '/' || strcmp(text + last, ".") == 0 || strcmp(text + last, "..") == 0);
    while (in < size) {
        while (in < size && text[in] == '/')
            ++in;
        const size_t begin = in;
        while (in < size && text[in] != '/')
            ++in;
        const size_t length = in - begin;
        if (length == 0 || (length == 1 && text[begin] == '.'))
            continue;
        if (length == 2 && text[begin] == '.' && text[begin + 1] == '.') {
            while (out > 0 && text[out - 1] != '/')
                --out;
            if (out > 0)
                --out;
            continue;
        }
        text[out++] = '/';
        memmove(text + out, text + begin, length);
        out += length;
    }
    if (out == 0 || folder)
        text[out++] = '/';
    text[out] = '\0';
    path.size = out;
}

// The absolute, lexically normal form of path taken relative to dirfd;
// false when the base folder cannot be told or the path does not fit.
bool Absolute(int dirfd, const char* path, PathText& out)
{
    out.Assign("", 0);
    if (path[0] != '/') {
        char base[PATH_MAX];
        if (dirfd == AT_FDCWD) {
            if (!getcwd(base, sizeof base))
                return false;
        } else {
            char link[64];
            snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            const ssize_t n = readlink(link, base, sizeof base - 1);
            if (n < 0)
                return false;
            base[n] = '\0';
        }
        if (!out.Append(base) || !out.Append("/", 1))
            return false;
    }
    if (!out.Append(path))
        return false;
    Normalize(out);
    return true;
}

// The real parent folder of a path, links resolved, with the last name:
// a link inside the scratch folder that leads out of it is an escape too.
void Resolved(const PathText& absolute, PathText& out)
{
    // The deepest existing ancestor decides: the split between the folder
    // resolved and the names kept as they are moves left until it does.
    size_t split = absolute.size;
    while (split > 0 && absolute.text[split - 1] != '/')
        --split;
    split = split > 0 ? split - 1 : 0;
    while (true) {
        PathText parent;
        if (split == 0)
            parent.Assign("/", 1);
        else
            parent.Assign(absolute.text, split);
        char real[PATH_MAX];
        if (realpath(parent.text, real)) {
            if (!out.Assign(real) || !out.Append(absolute.text + split))
                out.Assign(absolute.text, absolute.size);
            return;
        }
        if (split == 0) {
            out.Assign(absolute.text, absolute.size);
            return;
        }
        do
            --split;
        while (split > 0 && absolute.text[split] != '/');
    }
}

// Where a path leads when its last name is followed: through each link it
// names (a link inside the scratch folder may point out of it, to a file
// that exists or one the call would create), then Resolved. Links of more
// than 40 steps give the path as it stands, whose parent decides.
void Followed(const PathText& absolute, PathText& out)
{
    PathText path;
    path.Assign(absolute.text, absolute.size);
    for (int step = 0; step < 40; ++step) {
        struct stat info;
        if (lstat(path.text, &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        char target[PATH_MAX];
        const ssize_t n = readlink(path.text, target, sizeof target - 1);
        if (n <= 0)
            break;
        target[n] = '\0';
        PathText next;
        bool fits = true;
        if (target[0] == '/') {
            fits = next.Assign(target, size_t(n));
        } else {
            size_t slash = path.size;
            while (slash > 0 && path.text[slash - 1] != '/')
                --slash;
            fits = next.Assign(path.text, slash) && next.Append(target, size_t(n));
        }
        if (!fits)
            break;
        Normalize(next);
        path.Assign(next.text, next.size);
    }
    Resolved(path, out);
}

bool StartsWith(const char* text, const char* prefix, size_t length)
{
    return strncmp(text, prefix, length) == 0;
}

// A file the fuzzer itself writes while an input runs: the input that
// crashed or timed out, under its artifact prefix ("crash-...").
bool FuzzerArtifact(const PathText& path)
{
    if (artifacts.empty() || !StartsWith(path.text, artifacts.c_str(), artifacts.size()))
        return false;
    const char* name = path.text + artifacts.size();
    for (const char* kind : {"crash-", "timeout-", "oom-", "leak-", "slow-unit-", "mismatch-"})
        if (StartsWith(name, kind, strlen(kind)) && strchr(name, '/') == nullptr)
            return true;
    return false;
}

bool Allowed(const PathText& path)
{
    if (FuzzerArtifact(path))
        return true;
    if (strcmp(path.text, "/dev/null") == 0 || StartsWith(path.text, "/dev/shm/", 9)
        || StartsWith(path.text, "/proc/self/", 11))
        return true;
    // Inside the folder, or the folder itself (named without its "/").
    return StartsWith(path.text, scratch.c_str(), scratch.size())
           || (path.size + 1 == scratch.size() && StartsWith(scratch.c_str(), path.text, path.size));
}

void Escape(const char* what, const char* path)
{
    char line[4600];
    const int n = snprintf(line, sizeof line, "ESCAPE: %s %s (outside %s)\n", what, path, scratch.c_str());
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
    // The system refuses a path this long (ENAMETOOLONG): it writes nothing.
    if (strnlen(path, PATH_MAX) >= PATH_MAX)
        return;
    inside = true;
    PathText absolute;
    PathText resolved;
    const bool known = Absolute(dirfd, path, absolute);
    if (known) {
        if (last == Last::Follow)
            Followed(absolute, resolved);
        else
            Resolved(absolute, resolved);
    }
    const bool ok = known && Allowed(absolute) && Allowed(resolved);
    inside = false;
    if (!ok)
        Escape(what, known ? absolute.text : path);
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
    PathText absolute;
    if (Absolute(AT_FDCWD, prefix.empty() ? "./" : prefix.c_str(), absolute))
        artifacts = absolute.text;
    // A prefix that names a folder keeps its "/", which the normal form
    // drops; any other prefix begins the artifacts' names.
    if ((prefix.empty() || prefix.back() == '/') && (artifacts.empty() || artifacts.back() != '/'))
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
