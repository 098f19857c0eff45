/* tar_stub.c: an archive library that lacks the find and extraction entry
 * points, to show what archive access does without them. It knows every file
 * as an archive of two members, except a path holding "notarchive". */
#include <stdint.h>
#include <string.h>

static int openCount = 0;
static int fakeHandle = 0;

__attribute__((visibility("default"))) int TarGetArchiveType(const char* archive)
{
    return archive != NULL && strstr(archive, "notarchive") == NULL ? 1 : 0;
}

__attribute__((visibility("default"))) int TarGetFileCount(const char* archive)
{
    (void)archive;
    return 2;
}

__attribute__((visibility("default"))) void* TarOpenArchive(void* window, const char* archive, uint32_t mode)
{
    (void)window;
    (void)archive;
    (void)mode;
    ++openCount;
    return &fakeHandle;
}

__attribute__((visibility("default"))) int TarCloseArchive(void* handle)
{
    (void)handle;
    return 0;
}

/* How many times the member list was opened (not an archive library entry). */
__attribute__((visibility("default"))) int TarStubOpenCount(void)
{
    return openCount;
}
