/* conv_stub.c: a stand-in conversion library for the binding's tests. It
 * lists the systems "A" and "B", records every call it receives and answers
 * what the test set through the Stub_* functions. */
#include <string.h>

#define STUB_API __attribute__((visibility("default")))
#define MAX_CALLS 4
#define TEXT_SIZE 64

struct Call {
    char texts[4][TEXT_SIZE]; /* source, destination, first, second */
    int sizes[4];
    int zero, one, sizeA, sizeB;
    int hasC;
};

static struct Call calls[MAX_CALLS];
static int callCount;
static int answers[MAX_CALLS] = {1, 1, 1, 1};
static char resultA[TEXT_SIZE] = "1.0";
static char resultB[TEXT_SIZE] = "2.0";
static char lastPath[1024];
static int lastLength = -1;

static void CopyCut(char* to, const char* from, int size)
{
    strncpy(to, from, (size_t)size - 1);
    to[size - 1] = '\0';
}

/* Forgets the calls; the answers of the next calls and the results they write. */
STUB_API void Stub_Reset(int first, int second, const char* a, const char* b)
{
    memset(calls, 0, sizeof calls);
    callCount = 0;
    answers[0] = first;
    answers[1] = second;
    answers[2] = answers[3] = second;
    CopyCut(resultA, a, TEXT_SIZE);
    CopyCut(resultB, b, TEXT_SIZE);
    lastPath[0] = '\0';
    lastLength = -1;
}

STUB_API int Stub_CallCount(void)
{
    return callCount;
}

/* Text `which` (0 source, 1 destination, 2 first, 3 second) of call `call`. */
STUB_API const char* Stub_CallText(int call, int which)
{
    return calls[call].texts[which];
}

/* Size `which` as above, then 4 zero, 5 one, 6 size of A, 7 size of B, 8 C given. */
STUB_API int Stub_CallValue(int call, int which)
{
    const struct Call* c = &calls[call];
    switch (which) {
    case 4: return c->zero;
    case 5: return c->one;
    case 6: return c->sizeA;
    case 7: return c->sizeB;
    case 8: return c->hasC;
    default: return c->sizes[which];
    }
}

STUB_API const char* Stub_LastPath(void)
{
    return lastPath;
}

STUB_API int Stub_LastLength(void)
{
    return lastLength;
}

STUB_API int LitFichier(const char* path, int length)
{
    CopyCut(lastPath, path, (int)sizeof lastPath);
    lastLength = length;
    return 0;
}

STUB_API int Nb_Projection_Active(void)
{
    return 2;
}

STUB_API int Nom_Projection_Active(int index, char* buffer, int size)
{
    const char* name = index == 0 ? "A" : index == 1 ? "B" : "";
    CopyCut(buffer, name, size);
    return (int)strlen(buffer);
}

STUB_API int Conversion(const char* source, int sourceSize, const char* destination, int destinationSize,
                        const char* first, int firstSize, const char* second, int secondSize, int zero,
                        char* unused, char* a, int sizeA, char* b, int sizeB, int one)
{
    const int index = callCount < MAX_CALLS ? callCount : MAX_CALLS - 1;
    struct Call* c = &calls[index];
    const char* texts[4] = {source, destination, first, second};
    const int sizes[4] = {sourceSize, destinationSize, firstSize, secondSize};
    for (int i = 0; i < 4; ++i) {
        CopyCut(c->texts[i], texts[i], TEXT_SIZE);
        c->sizes[i] = sizes[i];
    }
    c->zero = zero;
    c->one = one;
    c->sizeA = sizeA;
    c->sizeB = sizeB;
    c->hasC = unused != 0;
    ++callCount;
    if (!answers[index])
        return 0;
    CopyCut(a, resultA, sizeA);
    CopyCut(b, resultB, sizeB);
    return answers[index];
}
