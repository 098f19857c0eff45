/* tar_stub.c: stand-in archive libraries that lack entry points, to show what
 * archive access does without them. Both know every file as an archive of two
 * members, except a path holding "notarchive".
 * Built plain: no find and no extraction entry point.
 * Built with TAR_STUB_COMMAND_LINE: the find entry points and the command-line
 * extraction only, which keeps the last command line it was given. */
#include <stdint.h>
#include <string.h>
#include <time.h>

#define STUB_API __attribute__((visibility("default")))

static int openCount = 0;
static int fakeHandle = 0;

STUB_API int TarGetArchiveType(const char* archive)
{
    return archive != NULL && strstr(archive, "notarchive") == NULL ? 1 : 0;
}

STUB_API int TarGetFileCount(const char* archive)
{
    (void)archive;
    return 2;
}

STUB_API void* TarOpenArchive(void* window, const char* archive, uint32_t mode)
{
    (void)window;
    (void)archive;
    (void)mode;
    ++openCount;
    return &fakeHandle;
}

STUB_API int TarCloseArchive(void* handle)
{
    (void)handle;
    return 0;
}

/* How many times the member list was opened (not an archive library entry). */
STUB_API int TarStubOpenCount(void)
{
    return openCount;
}

#ifdef TAR_STUB_COMMAND_LINE
static const char* const names[2] = {"E000AB01.THF", "A\"B.DIC"};
static int next = 0;
static char lastCommandLine[1024];

static void fill(unsigned char* record, int index)
{
    const uint32_t size = 11;
    memcpy(record, &size, sizeof(size));
    strcpy((char*)record + 26, names[index]);
}

STUB_API int TarFindFirst(void* handle, const char* wildcard, unsigned char* record)
{
    (void)handle;
    (void)wildcard;
    fill(record, 0);
    next = 1;
    return 0;
}

STUB_API int TarFindNext(void* handle, unsigned char* record)
{
    (void)handle;
    if (next > 1)
        return -1;
    fill(record, next++);
    return 0;
}

STUB_API int TarExtractMem(void* window, const char* commandLine, uint8_t* buffer, uint32_t size, time_t* t,
                           uint16_t* attributes, uint32_t* written)
{
    (void)window;
    (void)t;
    (void)attributes;
    strncpy(lastCommandLine, commandLine, sizeof(lastCommandLine) - 1);
    *written = size < 11 ? size : 11;
    memcpy(buffer, "THF\r\nline2\n", *written);
    return 0;
}

/* The last command line TarExtractMem was given. */
STUB_API const char* TarStubLastCommandLine(void)
{
    return lastCommandLine;
}
#endif
