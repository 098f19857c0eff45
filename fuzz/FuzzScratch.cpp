// FuzzScratch.cpp: see FuzzScratch.h.
#include "FuzzScratch.h"
#include "WriteGuard.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fuzzsupport {
namespace {

Folders folders;
// Never destroyed: at exit the statics it would reach are gone already.
QApplication* app = nullptr;

void RemoveScratch()
{
    // Nothing of the inputs is left behind once the fuzzer ends.
    writeguard::Arm(false);
    QDir(folders.root).removeRecursively();
}

} // namespace

const Folders& Scratch()
{
    if (app)
        return folders;
    QByteArray base = qgetenv("VELQUEN_FUZZ_SCRATCH");
    if (base.isEmpty())
        base = qgetenv("TMPDIR").isEmpty() ? QByteArray("/tmp") : qgetenv("TMPDIR");
    QByteArray pattern = base + "/velquen-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()))
        abort();
    folders.root = QString::fromLocal8Bit(pattern);
    folders.work = folders.root + QStringLiteral("/work");
    QDir().mkpath(folders.work);
    // Whatever Qt or the program keeps per user goes into the scratch
    // folder too.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
        const QString folder = folders.root + u'/' + QString::fromLatin1(name).toLower();
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(name, folder.toLocal8Bit());
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    atexit(RemoveScratch);

    static int argc = 1;
    static char name[] = "velquen_fuzz";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
    writeguard::SetScratch(folders.root.toLocal8Bit().constData());
    return folders;
}

Input::Input()
{
    Scratch();
    writeguard::Arm(true);
}

Input::~Input()
{
    writeguard::Arm(false);
    EmptyFolder(folders.work);
}

void EmptyFolder(const QString& folder)
{
    const QByteArray local = QFile::encodeName(folder);
    const int fd = ::open(local.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        QDir().mkpath(folder);
        return;
    }
    // The entries read straight into a buffer on the stack: a folder
    // emptied once or twice an input costs no allocation (opendir's buffer
    // is a large one).
    alignas(8) char buffer[4096];
    for (;;) {
        const long got = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
                continue;
            if (unlinkat(fd, entry->d_name, 0) != 0)
                QDir(folder + u'/' + QFile::decodeName(entry->d_name)).removeRecursively();
        }
    }
    ::close(fd);
}

QString WriteWorkFile(const QString& name, const char* data, size_t size, const QString& folder)
{
    const QString path = (folder.isEmpty() ? Scratch().work : folder) + u'/' + name;
    // One open and one write: a file a run is written per input, and Qt's
    // file and folder classes cost several calls more each time. A file of
    // a folder that stays from one input to the next is removed first, not
    // truncated: the file system makes a truncated file's new bytes reach
    // the disk when it is closed, which costs a wait per input. The work
    // folder is emptied after each input.
    const QByteArray local = QFile::encodeName(path);
    if (!folder.isEmpty())
        ::unlink(local.constData());
    int fd = ::open(local.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        fd = ::open(local.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (fd >= 0) {
        for (size_t done = 0; done < size;) {
            const ssize_t n = ::write(fd, data + done, size - done);
            if (n <= 0)
                break;
            done += size_t(n);
        }
        ::close(fd);
    }
    return path;
}

} // namespace fuzzsupport

// The sanitizers' defaults for every target, so that a reproducer runs the
// same by hand: Qt keeps caches until exit, which the leak check would
// report on every run; an allocation refused by the cap answers null as
// malloc would, and the fuzzer reports it. The quarantine of freed memory
// holds some hundred inputs' worth of allocations rather than 256 MiB: a
// use after free within an input, or a few inputs later, is caught as
// before, and each allocation no longer lands on memory untouched since
// hundreds of MiB ago (page faults and cache misses were a third of the
// time of an EDIGEO input).
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0:allocator_may_return_null=1:quarantine_size_mb=16";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}
