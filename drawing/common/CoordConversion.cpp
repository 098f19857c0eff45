// CoordConversion.cpp: GeoConversion::CConversion, the binding of the
// coordinate conversion library, and the coordinate-system list operations.
#include "drawing/common/CoordConversion.h"

#include "conv/libconv.h"
#include "drawing/common/NumberText.h"
#include "drawing/common/Utilities.h"
#include "platform/ProgramDir.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <dlfcn.h>

namespace GeoConversion {
namespace {

constexpr int NameBufferSize = 500;
constexpr int ResultSize = 20;
const QString Wgs84 = QStringLiteral("WGS84");

// Positions of the entry points the binding calls, in EntryPointNames.
enum : int {
    kLitFichier = 8,
    kNbProjectionActive = 15,
    kNomProjectionActive = 16,
    kConversion = 23,
    kGrille = 29,
    kWktEsri = 30,
    kPoint = 31,
    kGeographique = 32
};

using LitFichierFn = decltype(&::LitFichier);
using NbProjectionActiveFn = decltype(&::Nb_Projection_Active);
using NomProjectionActiveFn = decltype(&::Nom_Projection_Active);
using ConversionFn = decltype(&::Conversion);
using GrilleFn = decltype(&::GrilleNTFDisponible);
using WktEsriFn = decltype(&::Conv_WktEsri);
using PointFn = decltype(&::Conv_Point);
using GeographiqueFn = decltype(&::Conv_Geographique);
// Room for the WKT of a system (a few hundred bytes).
constexpr int WktSize = 4096;

template <typename Fn>
Fn Bound(void* address)
{
    return reinterpret_cast<Fn>(address);
}

// A result text of a projected system: a whole number with ".", finite.
// TextToFloat gives its default for anything else, so a NaN default tells a
// refused text from a read one; it reads "" as 0, which is no result either.
bool ReadNumberStrictly(const QString& text, double& value)
{
    if (text.trimmed().isEmpty())
        return false;
    const double read = TextToFloat(text, std::numeric_limits<double>::quiet_NaN());
    if (!std::isfinite(read))
        return false;
    value = read;
    return true;
}

// A result text of WGS84: [-]D°M'S.ssssss'' as the library writes it (the
// pattern ^-?\d+°\d+'\d+(\.\d+)?''$), read as DmsToDegrees reads it,
// without its splitting: it runs for every point converted.
bool ReadDmsStrictly(const QString& text, double& value)
{
    qsizetype end = text.size();
    if (end > 0 && text[end - 1] == u'\n')
        --end;
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < end && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i > start;
    };
    const auto sign = [&](char16_t c) {
        if (i >= end || text[i] != c)
            return false;
        ++i;
        return true;
    };
    // A run of digits ended by mark: the bounds of the digits.
    const auto piece = [&](char16_t mark, qsizetype& from, qsizetype& to) {
        from = i;
        if (!digits())
            return false;
        to = i;
        return sign(mark);
    };
    const bool negative = sign(u'-');
    // The degrees' text keeps its sign, as DmsToDegrees reads it.
    const qsizetype degreesStart = 0;
    qsizetype unsignedStart = 0, degreesEnd = 0, minutesStart = 0, minutesEnd = 0;
    if (!piece(u'\u00b0', unsignedStart, degreesEnd) || !piece(u'\'', minutesStart, minutesEnd))
        return false;
    const qsizetype secondsStart = i;
    if (!digits() || (sign(u'.') && !digits()))
        return false;
    const qsizetype secondsEnd = i;
    if (!sign(u'\'') || !sign(u'\'') || i != end)
        return false;
    // The pieces are ASCII: their Latin-1 bytes are their text.
    const auto latin = [&](qsizetype from, qsizetype to) { return text.mid(from, to - from).toLatin1(); };
    const QByteArray degreesText = latin(degreesStart, degreesEnd);
    const QByteArray minutesText = latin(minutesStart, minutesEnd);
    const QByteArray secondsText = latin(secondsStart, secondsEnd);
    int degrees = 0;
    const auto [degreesAt, degreesError] =
        std::from_chars(degreesText.constData(), degreesText.constData() + degreesText.size(), degrees);
    if (degreesError != std::errc() || degreesAt != degreesText.constData() + degreesText.size())
        degrees = 0; // not an integer (too large): no degrees, as DmsToDegrees
    double minutes = 0, seconds = 0;
    const bool inRange =
        std::from_chars(minutesText.constData(), minutesText.constData() + minutesText.size(), minutes).ec
            == std::errc()
        && std::from_chars(secondsText.constData(), secondsText.constData() + secondsText.size(), seconds).ec
               == std::errc();
    double read = std::abs(degrees) + minutes * (1.0 / 60.0) + seconds * (1.0 / 3600.0);
    if (read >= 0.0 && negative)
        read = -read;
    // Numbers beyond a double's range: the general reading decides.
    if (!inRange)
        read = CConversion::DmsToDegrees(text);
    if (!std::isfinite(read))
        return false;
    value = read;
    return true;
}

// The coordinate the library reads from the text ConvertPoint hands it (the
// general format, 15 significant digits): the value itself when its
// shortest exact text has no more digits, else that text read back. False
// for a value whose text is no number (infinities, NaN).
bool ValueOfCoordinateText(double value, double& read)
{
    char text[64];
    const double magnitude = std::fabs(value);
    if (std::isfinite(value) && magnitude >= 1e-4 && magnitude < 1e14) {
        // Hundredths, as the vector members give coordinates: a value that
        // is the double nearest to a whole number of hundredths under 10^15
        // has a text of at most 15 digits, so its shortest text has no more.
        const double hundredths = std::nearbyint(value * 100.0);
        if (std::fabs(hundredths) < 1e15 && hundredths / 100.0 == value) {
            read = value;
            return true;
        }
        const auto shortest = std::to_chars(text, text + sizeof text, value);
        int digits = 0;
        bool leading = true;
        for (const char* p = text; p != shortest.ptr && *p != 'e'; ++p) {
            if (*p < '0' || *p > '9' || (leading && *p == '0'))
                continue;
            leading = false;
            ++digits;
        }
        if (shortest.ec == std::errc() && digits <= 15) {
            read = value;
            return true;
        }
    }
    QByteArray general;
    AppendGeneral15(general, value);
    double parsed = 0;
    const char* end = general.constData() + general.size();
    const auto [at, error] = std::from_chars(general.constData(), end, parsed, std::chars_format::general);
    if (error != std::errc() || at != end || !std::isfinite(parsed))
        return false;
    read = parsed;
    return true;
}

// The file's lines as Latin-1 texts, without their line ends.
QStringList ReadLatin1Lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    return platform::SplitLines(QString::fromLatin1(file.readAll()));
}

QString BufferText(const char* buffer, int size)
{
    return QString::fromLatin1(buffer, static_cast<qsizetype>(strnlen(buffer, static_cast<std::size_t>(size))));
}

} // namespace

const std::array<const char*, CConversion::EntryPointCount> CConversion::EntryPointNames{
    "Nb_Projection",      "Nom_Projection",     "Nb_Multiple",          "Nom_Multiple",
    "Nb_Param_Proj",      "Nom_Param_Proj",     "Nb_Param_Multi",       "Nom_Param_Multi",
    "LitFichier",         "EcritFichier",       "AjouterUnCas",         "Nb_Ellipsoide",
    "Nom_Ellipsoide",     "Nb_Datum",           "Nom_Datum",            "Nb_Projection_Active",
    "Nom_Projection_Active", "Nb_Multiple_Active", "Nom_Multiple_Active", "datum2proj",
    "datum2datum",        "proj2proj",          "proj2datum",           "Conversion",
    "Convergence",        "Alteration",         "Projection_GetA",      "Projection_GetInvF",
    "Projection_GetDatum", "GrilleNTFDisponible", "Conv_WktEsri",  "Conv_Point",
    "Conv_Geographique"};

CConversion::CConversion() : NameBuffer(new char[NameBufferSize]()), DegreeSign(QStringLiteral("\u00b0"))
{
    // The program's own library stays mapped once loaded: batch runs and
    // exchanges make a conversion each, and mapping and relocating the
    // library again for every one of them cost more than their conversions.
    Load(platform::ProgramFile(QStringLiteral("libvelconv.so")), true);
}

CConversion::CConversion(const QString& libraryPath)
    : NameBuffer(new char[NameBufferSize]()), DegreeSign(QStringLiteral("\u00b0"))
{
    Load(libraryPath);
}

CConversion::~CConversion()
{
    EntryPoints.fill(nullptr);
    if (Module)
        dlclose(Module);
}

void CConversion::Load(const QString& libraryPath, bool keepLoaded)
{
    // Only an absolute path: a bare name would go through the library search
    // path and a relative one would depend on the working folder.
    if (!QDir::isAbsolutePath(libraryPath))
        return;
    Module = dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_LOCAL | (keepLoaded ? RTLD_NODELETE : 0));
    if (!Module)
        return;
    for (int i = 0; i < EntryPointCount; ++i)
        EntryPoints[static_cast<std::size_t>(i)] = dlsym(Module, EntryPointNames[static_cast<std::size_t>(i)]);
}

int CConversion::LoadProjectionFile(const QString& path)
{
    auto litFichier = Bound<LitFichierFn>(EntryPoints[kLitFichier]);
    if (!litFichier)
        return 2;
    if (!ProjectionLines)
        ProjectionLines = std::make_unique<QStringList>();
    ProjectionFile = path;
    if (!QFile::exists(path))
        return 2;
    *ProjectionLines = ReadLatin1Lines(path);
    // The length is the encoded path's, in bytes: an accented name is longer
    // in bytes than in characters.
    const QByteArray encoded = QFile::encodeName(path);
    if (litFichier(encoded.constData(), static_cast<int>(encoded.size())) != 0)
        return 2;
    return GetSystemCount();
}

int CConversion::CallConversion(const QString& source, const QString& destination, const QString& first,
                                const QString& second, int zero, char* bufferC, char* bufferA, char* bufferB,
                                int one)
{
    auto conversion = Bound<ConversionFn>(EntryPoints[kConversion]);
    if (!conversion)
        return 0;
    const QByteArray s = source.toLatin1();
    const QByteArray d = destination.toLatin1();
    const QByteArray c1 = first.toLatin1();
    const QByteArray c2 = second.toLatin1();
    return conversion(s.constData(), static_cast<int>(s.size() + 1), d.constData(), static_cast<int>(d.size() + 1),
                      c1.constData(), static_cast<int>(c1.size() + 1), c2.constData(),
                      static_cast<int>(c2.size() + 1), zero, bufferC, bufferA, ResultSize, bufferB, ResultSize, one);
}

int CConversion::ConvertPoint(double x, double y, double& newX, double& newY)
{
    if (SourceIndex == DestIndex)
        return -2;
    // A projected point goes to the library as numbers where it takes them:
    // the values its texts would give, the same results.
    auto point = Bound<PointFn>(EntryPoints[kPoint]);
    double inX = 0.0, inY = 0.0;
    if (point && SourceIndex != -2 && ValueOfCoordinateText(x, inX) && ValueOfCoordinateText(y, inY)) {
        double valueA = 0.0, valueB = 0.0;
        if (point(SourceIndex, DestIndex, inX, inY, &valueA, &valueB) == 0)
            return 0;
        // WGS84 comes latitude first.
        newX = DestIndex == -2 ? valueB : valueA;
        newY = DestIndex == -2 ? valueA : valueB;
        return 1;
    }
    // The general number format with the user's decimal separator; the
    // library reads both "." and ",".
    QString textX = FormatNumber(-1, 0, x);
    QString textY = FormatNumber(-1, 0, y);
    const QString source = GetSourceSystem();
    const QString destination = GetDestSystem();
    char bufferC[ResultSize] = {};
    char bufferA[ResultSize] = {};
    char bufferB[ResultSize] = {};
    double first = 0.0, second = 0.0;

    if (source == Wgs84) {
        textX += DegreeSign;
        textY += DegreeSign;
        // The library takes geographic points latitude first.
        if (CallConversion(source, destination, textY, textX, 0, bufferC, bufferA, bufferB, 1) != 0) {
            if (!ReadNumberStrictly(BufferText(bufferA, ResultSize), first)
                || !ReadNumberStrictly(BufferText(bufferB, ResultSize), second))
                return 0;
            newX = first;
            newY = second;
            return 1;
        }
    }
    if (CallConversion(source, destination, textX, textY, 0, bufferC, bufferA, bufferB, 1) == 0)
        return 0;
    const QString a = BufferText(bufferA, ResultSize);
    const QString b = BufferText(bufferB, ResultSize);
    if (destination == Wgs84) {
        // Latitude first, in degrees, minutes and seconds.
        if (!ReadDmsStrictly(a, first) || !ReadDmsStrictly(b, second))
            return 0;
        newY = first;
        newX = second;
        return 1;
    }
    if (!ReadNumberStrictly(a, first) || !ReadNumberStrictly(b, second))
        return 0;
    newX = first;
    newY = second;
    return 1;
}

double CConversion::DmsToDegrees(const QString& text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString degreeSign(QChar(0x00B0));
    const QString degreesText = GetField(text, 1, degreeSign);
    const QString minutesText = GetField(GetField(text, 2, degreeSign), 1, QStringLiteral("'"));
    const QString secondsText = GetField(text, 2, QStringLiteral("'"));
    bool isInteger = false;
    int degrees = degreesText.toInt(&isInteger);
    if (!isInteger)
        degrees = 0;
    const double minutes = TextToFloat(minutesText, 0.0);
    const double seconds = TextToFloat(secondsText, 0.0);
    const double value = std::abs(degrees) + minutes * (1.0 / 60.0) + seconds * (1.0 / 3600.0);
    if (value < 0.0)
        return value;
    return negative ? -value : value;
}

QString CConversion::GetSourceSystem()
{
    return SourceIndex == -2 ? Wgs84 : GetSystemName(SourceIndex);
}

QString CConversion::GetDestSystem()
{
    return DestIndex == -2 ? Wgs84 : GetSystemName(DestIndex);
}

void CConversion::SetSide(const QString& entry, QString& name, int32_t& index)
{
    name = GetField(entry, 1, QStringLiteral("_")).trimmed();
    index = name == Wgs84 ? -2 : FindSystem(name);
}

void CConversion::SetSourceSystem(const QString& entry)
{
    SetSide(entry, SourceName, SourceIndex);
}

void CConversion::SetDestSystem(const QString& entry)
{
    SetSide(entry, DestName, DestIndex);
}

int CConversion::GetSystemCount()
{
    auto count = Bound<NbProjectionActiveFn>(EntryPoints[kNbProjectionActive]);
    return count ? count() : 0;
}

QString CConversion::GetSystemName(int index)
{
    auto name = Bound<NomProjectionActiveFn>(EntryPoints[kNomProjectionActive]);
    if (!name)
        return QString();
    NameBuffer[0] = '\0';
    name(index, NameBuffer.get(), NameBufferSize);
    return BufferText(NameBuffer.get(), NameBufferSize);
}

int CConversion::FindSystem(const QString& name)
{
    // The count is asked at every step, as the library's list may change.
    for (int i = 0; i < GetSystemCount(); ++i)
        if (GetSystemName(i) == name)
            return i;
    return -1;
}

QString CConversion::GetSystemDescription(const QString& name) const
{
    if (ProjectionLines) {
        for (const QString& line : *ProjectionLines) {
            const qsizetype at = line.indexOf(name);
            if (at < 0)
                continue;
            return GetField(line.mid(at, 500), 3, QStringLiteral("\""));
        }
    }
    return name;
}

bool CConversion::NtfGridAvailable()
{
    auto grid = Bound<GrilleFn>(EntryPoints[kGrille]);
    return grid && grid() == 1;
}

QString CConversion::GetEsriWkt(const QString& name)
{
    auto wkt = Bound<WktEsriFn>(EntryPoints[kWktEsri]);
    if (!wkt || name.isEmpty())
        return QString();
    const QByteArray bytes = name.toLatin1();
    std::vector<char> buffer(WktSize, '\0');
    const int length = wkt(bytes.constData(), int(bytes.size()) + 1, buffer.data(), WktSize);
    return length > 0 ? QString::fromLatin1(buffer.data(), length) : QString();
}

bool CConversion::IsGeographic(const QString& name)
{
    auto geographic = Bound<GeographiqueFn>(EntryPoints[kGeographique]);
    if (!geographic || name.isEmpty())
        return false;
    const QByteArray bytes = name.toLatin1();
    return geographic(bytes.constData(), int(bytes.size()) + 1) == 1;
}

bool CConversion::GridFileWarningNeeded()
{
    return !QFile::exists(platform::ProgramFile(QStringLiteral("gr3df97a.txt"))) && !NtfGridAvailable();
}

} // namespace GeoConversion

int FillSystemList(GeoConversion::CConversion& conversion, GeoConversion::SystemList& list)
{
    list.clear();
    list.append({QStringLiteral("WGS84 _ Longitude Latitude"), -2});
    const int count = conversion.GetSystemCount();
    for (int i = 0; i < count; ++i) {
        const QString name = conversion.GetSystemName(i);
        list.append({name + QStringLiteral("  _ ") + conversion.GetSystemDescription(name), i});
    }
    return count;
}

QString EdigeoToLibConvSystem(const GeoConversion::CConversion& /*conversion*/, const QString& name)
{
    static const QList<QPair<QString, QString>> table{
        {QStringLiteral("LT 93"), QStringLiteral("LAMB93")}, {QStringLiteral("LT 1"), QStringLiteral("LAMB1")},
        {QStringLiteral("LT 1C"), QStringLiteral("LAMB1C")}, {QStringLiteral("LT 2"), QStringLiteral("LAMB2")},
        {QStringLiteral("LT 3"), QStringLiteral("LAMB3")},   {QStringLiteral("LT 3C"), QStringLiteral("LAMB3C")},
        {QStringLiteral("LT 2+"), QStringLiteral("LAMBE")},  {QStringLiteral("LT 4"), QStringLiteral("LAMB4")},
        {QStringLiteral("LT GC"), QStringLiteral("LAMBGC")}};
    for (const auto& [label, code] : table)
        if (name == label)
            return code;
    static const QRegularExpression conic(QStringLiteral("^CC(4[2-9]|50)$"));
    if (conic.match(name).hasMatch())
        return QStringLiteral("LAMB") + name;
    return QString();
}
