// libconv.cpp - the exported entry points of the coordinate conversion library.
#include "conv/libconv.h"

#include "conv/CoordinateText.h"
#include "conv/Converter.h"
#include "conv/ProjectionFile.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace {

using velconv::Converter;
using velconv::Status;

// The process-wide state: created on the first call, destroyed when the
// library is unloaded.
struct Library {
    // Guards every other member. It isn't recursive, so a body run by Guarded must not call
    // another exported entry point: the thread would wait for a lock it already holds.
    std::mutex lock;
    // Stays empty until a call first needs it. If the constructor throws, it is still empty and
    // the next call tries again.
    std::optional<Converter> converter;
    // Code and text describe the same call and are set together, by Fail or Succeed.
    int errorCode = LIBCONV_NO_ERROR;
    std::string errorText;

    // Call with the lock held, since two threads could otherwise both find the converter missing.
    // An exception from its construction reaches Guarded, which records it as LIBCONV_INTERNAL.
    Converter& Instance()
    {
        if (!converter)
            converter.emplace();
        return *converter;
    }

    // Hands the code back so that LitFichier can return it directly. The entry points that answer
    // 0 or -1 drop it with a comma expression, and their caller gets the code from
    // Conv_DerniereErreur.
    int Fail(int code, std::string text)
    {
        errorCode = code;
        errorText = std::move(text);
        return code;
    }

    // Wipes the previous failure, so a caller must fetch an error before making its next call,
    // even a mere query such as Nb_Projection_Active.
    void Succeed()
    {
        errorCode = LIBCONV_NO_ERROR;
        errorText.clear();
    }
};

// A function-local static is initialised once even when several threads arrive together, so the
// mutex exists before anyone tries to take it.
Library& State()
{
    static Library library;
    return library;
}

// A text given with its size: it ends at its first NUL or at size - 1 bytes.
bool SizedText(const char* text, int size, std::string_view& view)
{
    // Only a null pointer or a size below 1 counts as absent. An empty text passes here and is
    // left to the name lookup or the coordinate reader.
    if (text == nullptr || size < 1)
        return false;
    // strnlen bounds the search for the NUL by the given size: "LT 93" with size 6 gives a view of
    // 5 bytes. The view points into the caller's memory and is valid only during the call.
    view = std::string_view(text, strnlen(text, static_cast<std::size_t>(size)));
    return true;
}

// Copies text NUL-ended into buffer, cut to size - 1 bytes; answers its length.
int CopyText(const std::string& text, char* buffer, int size)
{
    // size must be at least 1, which callers check first: at 0, size - 1 would turn into a huge
    // unsigned value. With size 1 nothing is copied and only the NUL is written.
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

// Runs body under the lock; anything it throws becomes LIBCONV_INTERNAL and
// the failure answer.
template <typename Body>
int Guarded(int failure, Body body)
{
    // The inner try sits inside the lock's scope, so the handlers record the failure while still
    // holding the lock. The outer one keeps exceptions from crossing the C interface, including
    // one thrown while a handler builds its text.
    Library& library = State();
    try {
        std::lock_guard<std::mutex> guard(library.lock);
        try {
            return body(library);
        } catch (const std::bad_alloc&) {
            library.Fail(LIBCONV_INTERNAL, "m\xE9moire insuffisante");
        } catch (const std::exception& e) {
            library.Fail(LIBCONV_INTERNAL, e.what());
        } catch (...) {
            library.Fail(LIBCONV_INTERNAL, "erreur interne");
        }
    } catch (...) {
        // The lock itself failed: nothing is left to record into.
    }
    // Each entry point picks a value that its callers can't take for a success: 0 for most, -1 for
    // Conv_Geographique, LIBCONV_INTERNAL for LitFichier.
    return failure;
}

// Converts (x, y) from one system to the other in place; answers false with
// the failure recorded.
bool Convert(Library& library, Converter& converter, const velconv::System& from, const velconv::System& to,
             double& x, double& y)
{
    std::string error;
    // Each status other than Converted maps to one public code, with the converter's own text kept
    // as the reason. Callers then just return 0, because the failure is already recorded.
    switch (converter.Transform(from, to, x, y, error)) {
    case Status::Converted:
        return true;
    case Status::OutOfDomain:
        library.Fail(LIBCONV_OUT_OF_DOMAIN, error);
        break;
    case Status::UnknownSystem:
        library.Fail(LIBCONV_UNKNOWN_SYSTEM, error);
        break;
    case Status::TransformFailed:
        library.Fail(LIBCONV_TRANSFORM_FAILED, error);
        break;
    }
    return false;
}

// Shared by Conversion and Conv_Point; answers 0, their failure value, rather than the code.
int ResultTooLong(Library& library)
{
    return library.Fail(LIBCONV_RESULT_TOO_LONG, "r\xE9sultat trop long pour son tampon"), 0;
}

// Conv_Point's results are the numbers of texts of at most 20 bytes.
constexpr int PointResultSize = 20;

// The system of an index of the active list, or "WGS84" for LIBCONV_WGS84;
// nullptr for any other index.
const velconv::System* SystemAt(const Converter& converter, int index)
{
    // LIBCONV_WGS84 is -2 and must be tested before the list is asked, as it is no position in
    // that list. The pointer belongs to the converter, so use it only under the lock.
    return index == LIBCONV_WGS84 ? &converter.Wgs84() : converter.At(index);
}

} // namespace

extern "C" {

LIBCONV_API int LitFichier(const char* path, int length)
{
    // Here 0 means success, so the fallback for an exception has to be a non-zero code.
    return Guarded(LIBCONV_INTERNAL, [&](Library& library) -> int {
        // The order matters: path[0] may be read only once the pointer and the length are known to
        // be good.
        if (path == nullptr || length < 1 || path[0] == '\0')
            return library.Fail(LIBCONV_BAD_ARGUMENT, "chemin du fichier de projections absent");
        // The length is the path's length in bytes: the path stops there even without a NUL.
        const std::string_view pathText(path, strnlen(path, static_cast<std::size_t>(length)));
        // The file is parsed into this local list first, so an unreadable or malformed file ends
        // the call before the converter is touched.
        std::vector<velconv::SystemEntry> entries;
        std::string error;
        switch (velconv::ReadProjectionFile(std::string(pathText), entries, error)) {
        case velconv::FileStatus::Unreadable:
            return library.Fail(LIBCONV_FILE_UNREADABLE, error);
        case velconv::FileStatus::Invalid:
            return library.Fail(LIBCONV_FILE_INVALID, error);
        case velconv::FileStatus::Read:
            break;
        }
        // SetSystems gets only the entries and not the path, so the path is put in front of its
        // message here.
        if (!library.Instance().SetSystems(entries, error))
            return library.Fail(LIBCONV_FILE_INVALID, std::string(pathText) + ", " + error);
        library.Succeed();
        return LIBCONV_NO_ERROR;
    });
}

LIBCONV_API int Nb_Projection_Active(void)
{
    // An answer of 0 can mean an empty list or an exception; Conv_DerniereErreur tells them apart.
    // Succeed may come first because an exception from Instance is recorded over it.
    return Guarded(0, [](Library& library) -> int {
        library.Succeed();
        return library.Instance().Count();
    });
}

LIBCONV_API int Nom_Projection_Active(int index, char* buffer, int size)
{
    return Guarded(0, [&](Library& library) -> int {
        if (buffer == nullptr || size < 1)
            return library.Fail(LIBCONV_BAD_ARGUMENT, "tampon du nom absent"), 0;
        const std::string* name = library.Instance().Name(index);
        if (!name) {
            // Empties the buffer so that a caller who ignores the answer doesn't read an earlier
            // name from it.
            buffer[0] = '\0';
            return library.Fail(LIBCONV_UNKNOWN_SYSTEM, "pas de syst\xE8me " + std::to_string(index)), 0;
        }
        library.Succeed();
        return CopyText(*name, buffer, size);
    });
}

LIBCONV_API int Conversion(const char* source, int sourceSize, const char* destination, int destinationSize,
                           const char* first, int firstSize, const char* second, int secondSize, int /*zero*/,
                           char* /*unused*/, char* resultA, int sizeA, char* resultB, int sizeB, int /*one*/)
{
    return Guarded(0, [&](Library& library) -> int {
        std::string_view sourceName, destinationName, firstText, secondText;
        // All arguments are checked before any work, so the code below can rely on both result
        // sizes being at least 1.
        if (!SizedText(source, sourceSize, sourceName) || !SizedText(destination, destinationSize, destinationName)
            || !SizedText(first, firstSize, firstText) || !SizedText(second, secondSize, secondText)
            || resultA == nullptr || sizeA < 1 || resultB == nullptr || sizeB < 1)
            return library.Fail(LIBCONV_BAD_ARGUMENT, "argument absent"), 0;

        Converter& converter = library.Instance();
        const velconv::System* from = converter.Find(sourceName);
        const velconv::System* to = converter.Find(destinationName);
        // When both names are unknown the message gives the source; the destination is named only
        // if the source was found.
        if (!from || !to)
            return library.Fail(LIBCONV_UNKNOWN_SYSTEM,
                                "syst\xE8me inconnu : " + std::string(from ? destinationName : sourceName)),
                   0;

        // Geographic texts come latitude first; the converter takes x, y.
        double x = 0.0, y = 0.0;
        // Reading "48\xB051'24.5''" as the first text puts 48 + 51/60 + 24.5/3600, about
        // 48.856806, in y, and the second text goes to x. A projected source fills x first, then
        // y.
        const bool read = from->geographic
            ? velconv::ReadAngle(firstText, y) && velconv::ReadAngle(secondText, x)
            : velconv::ReadDecimal(firstText, x) && velconv::ReadDecimal(secondText, y);
        // The literal is split after \xE9 because a hex escape takes every hex digit that follows,
        // and the "e" of "es" would be one.
        if (!read)
            return library.Fail(LIBCONV_BAD_COORDINATE,
                                "coordonn\xE9" "es illisibles : " + std::string(firstText) + " ; "
                                    + std::string(secondText)),
                   0;

        if (!Convert(library, converter, *from, *to, x, y))
            return 0;
        // Both texts are made before either buffer is touched.
        char textA[32], textB[32];
        // Room is the smaller of the caller's size and the local 32 bytes: a size of 20 gives 20,
        // a size of 256 gives 32. A text that was written therefore fits both places.
        const int roomA = std::min<int>(sizeA, sizeof textA);
        const int roomB = std::min<int>(sizeB, sizeof textB);
        const bool written = to->geographic
            ? velconv::WriteDms(y, textA, roomA) && velconv::WriteDms(x, textB, roomB)
            : velconv::WriteDecimal(x, textA, roomA) && velconv::WriteDecimal(y, textB, roomB);
        if (!written)
            return ResultTooLong(library);
        // The + 1 copies the NUL too. The inputs have been parsed by now, so a result buffer may
        // be the same memory as an input text.
        std::memcpy(resultA, textA, std::strlen(textA) + 1);
        std::memcpy(resultB, textB, std::strlen(textB) + 1);
        library.Succeed();
        return 1;
    });
}

LIBCONV_API int Conv_Point(int source, int destination, double first, double second, double* resultA,
                           double* resultB)
{
    return Guarded(0, [&](Library& library) -> int {
        if (resultA == nullptr || resultB == nullptr)
            return library.Fail(LIBCONV_BAD_ARGUMENT, "argument absent"), 0;
        Converter& converter = library.Instance();
        const velconv::System* from = SystemAt(converter, source);
        const velconv::System* to = SystemAt(converter, destination);
        // As in Conversion, a bad source index is reported before a bad destination index.
        if (!from || !to)
            return library.Fail(LIBCONV_UNKNOWN_SYSTEM,
                                "pas de syst\xE8me " + std::to_string(from ? destination : source)),
                   0;
        // NaN and infinities can't come from a readable number text, so they get the code of an
        // unreadable one.
        if (!std::isfinite(first) || !std::isfinite(second))
            return library.Fail(LIBCONV_BAD_COORDINATE, "coordonn\xE9" "es non finies"), 0;
        // Geographic points come latitude first, as in Conversion.
        double x = from->geographic ? second : first;
        double y = from->geographic ? first : second;
        if (!Convert(library, converter, *from, *to, x, y))
            return 0;
        // Both values go through locals, so if the second fails the caller's first result is still
        // untouched.
        double a = 0.0, b = 0.0;
        const bool read = to->geographic ? velconv::DmsValue(y, a) && velconv::DmsValue(x, b)
                                         : velconv::DecimalValue(x, PointResultSize, a)
                                               && velconv::DecimalValue(y, PointResultSize, b);
        if (!read)
            return ResultTooLong(library);
        *resultA = a;
        *resultB = b;
        library.Succeed();
        return 1;
    });
}

LIBCONV_API int GrilleNTFDisponible(void)
{
    // Also answers 0 when an exception stops the check; the error code then is LIBCONV_INTERNAL
    // instead of LIBCONV_NO_ERROR.
    return Guarded(0, [](Library& library) -> int {
        library.Succeed();
        return library.Instance().NtfGridAvailable() ? 1 : 0;
    });
}

LIBCONV_API int Conv_WktEsri(const char* name, int nameSize, char* buffer, int size)
{
    return Guarded(0, [&](Library& library) -> int {
        std::string_view systemName;
        if (!SizedText(name, nameSize, systemName) || buffer == nullptr || size < 1)
            return library.Fail(LIBCONV_BAD_ARGUMENT, "argument absent"), 0;
        Converter& converter = library.Instance();
        const velconv::System* system = converter.Find(systemName);
        if (!system)
            return library.Fail(LIBCONV_UNKNOWN_SYSTEM, "syst\xE8me inconnu : " + std::string(systemName)), 0;
        std::string wkt, error;
        if (!converter.EsriWkt(*system, wkt, error))
            return library.Fail(LIBCONV_TRANSFORM_FAILED, error), 0;
        // Unlike a name, a WKT is refused rather than cut, since a truncated one would be useless.
        // With size 300, 299 bytes fit and 300 don't, so CopyText below never shortens it.
        if (wkt.size() + 1 > static_cast<std::size_t>(size))
            return library.Fail(LIBCONV_RESULT_TOO_LONG, "r\xE9sultat trop long pour son tampon"), 0;
        library.Succeed();
        return CopyText(wkt, buffer, size);
    });
}

LIBCONV_API int Conv_Geographique(const char* name, int nameSize)
{
    // 0 is a real answer here, a projected system, so failures need -1.
    return Guarded(-1, [&](Library& library) -> int {
        std::string_view systemName;
        if (!SizedText(name, nameSize, systemName))
            return library.Fail(LIBCONV_BAD_ARGUMENT, "argument absent"), -1;
        const velconv::System* system = library.Instance().Find(systemName);
        if (!system)
            return library.Fail(LIBCONV_UNKNOWN_SYSTEM, "syst\xE8me inconnu : " + std::string(systemName)), -1;
        library.Succeed();
        return system->geographic ? 1 : 0;
    });
}

LIBCONV_API int Conv_DerniereErreur(char* buffer, int size)
{
    // Doesn't go through Guarded and records nothing, so the same error can be read repeatedly.
    // Code and text are taken under one lock and belong together, but a call from another thread
    // may have replaced them since the failure.
    Library& library = State();
    try {
        std::lock_guard<std::mutex> guard(library.lock);
        if (buffer != nullptr && size >= 1)
            CopyText(library.errorText, buffer, size);
        return library.errorCode;
    } catch (...) {
        return LIBCONV_INTERNAL;
    }
}

} // extern "C"
