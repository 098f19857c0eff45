#pragma once
// CoordConversion.h: GeoConversion::CConversion, the binding of the coordinate
// conversion library (libvelconv.so in the program folder) with a source and a
// destination system, and the operations of the coordinate-system lists.
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

namespace GeoConversion {

// One item of a coordinate-system list: the text shown ("LT 93  _ Lambert 93
// (RGF93, EPSG:2154)") and the system's index in the library's list, -2 for
// "WGS84 _ Longitude Latitude". The windows copy the items into their combo
// boxes, the index as the item's data.
struct SystemListItem {
    QString text;
    int object = 0;
};
using SystemList = QList<SystemListItem>;

// Converts single points between two systems through the conversion library.
// Each drawing document owns one; the library itself is loaded once per
// process and shared. Indexes: 0 .. count - 1 for the library's systems, -2
// for "WGS84", -1 for a name the library does not know.
class CConversion {
public:
    // Loads the library from the program folder.
    CConversion();
    // Loads the library from an absolute path (a relative path or a bare name
    // loads nothing: the library search path is never used).
    explicit CConversion(const QString& libraryPath);
    ~CConversion();
    CConversion(const CConversion&) = delete;
    CConversion& operator=(const CConversion&) = delete;

    // True when the library was loaded.
    bool IsLoaded() const { return Module != nullptr; }

    // Hands the projection file to the library and keeps its lines (Latin-1)
    // for the descriptions. Answers the number of active systems, or 2 when
    // the library or its "LitFichier" is missing, the file does not exist or
    // the library refuses it.
    int LoadProjectionFile(const QString& path);

    // Converts (x, y) from the source to the destination system. Answers 1
    // and writes newX, newY when converted; 0 when refused, writing nothing;
    // -2 without calling the library when both indexes are equal. For WGS84,
    // x is the longitude and y the latitude, in degrees.
    int ConvertPoint(double x, double y, double& newX, double& newY);

    // Calls "Conversion" with the four texts as Latin-1, each followed by its
    // size (length + 1), and the other arguments unchanged; bufferA and bufferB
    // hold 20 bytes, bufferC is passed without a size. Answers the library's
    // answer, 0 when "Conversion" is missing.
    int CallConversion(const QString& source, const QString& destination, const QString& first,
                       const QString& second, int zero, char* bufferC, char* bufferA, char* bufferB, int one);

    // Degrees of a "D°M'S''" text: the degrees read as an integer (0 when they
    // are not one, so "48.5°" gives 0), minutes and seconds as numbers (0 when
    // empty); negative when the text starts with "-".
    static double DmsToDegrees(const QString& text);

    // "WGS84" for index -2, else the library's name of the side's index
    // (what the library answers for -1: "").
    QString GetSourceSystem();
    QString GetDestSystem();
    // Sets a side from a list entry's text: the name is the text before the
    // first "_", trimmed; the index is -2 for exactly "WGS84", else FindSystem.
    void SetSourceSystem(const QString& entry);
    void SetDestSystem(const QString& entry);

    // The library's number of active systems; 0 without the library.
    int GetSystemCount();
    // The library's name of system index; "" without the library.
    QString GetSystemName(int index);
    // The first index whose name equals name exactly; -1 when none does.
    int FindSystem(const QString& name);
    // The text between the second and third double quote of the first
    // projection-file line that contains name, counted from name's position
    // (at most 500 characters from there): "" when that line has fewer
    // quotes, and name itself when no line contains it.
    QString GetSystemDescription(const QString& name) const;

    // True when the library converts NTF points through the IGN grid.
    bool NtfGridAvailable();
    // The ESRI WKT (one line, the text of a shapefile's .prj) of a library
    // system name or "WGS84" (EPSG:4326); "" for a name the library does not
    // know or without the library.
    QString GetEsriWkt(const QString& name);
    // True when the library gives the points of the system name (a library
    // name or "WGS84") in degrees; false for a projected system, an unknown
    // name or without the library.
    bool IsGeographic(const QString& name);
    // True when a conversion to Lambert 93 deserves the grid-file warning:
    // neither "gr3df97a.txt" lies in the program folder nor does the library
    // have its NTF grid.
    bool GridFileWarningNeeded();

private:
    std::unique_ptr<char[]> NameBuffer; // 500 bytes; the library writes names into it
public:
    QString ProjectionFile; // path of the projection file last handed to the library
    QString DegreeSign;     // "°", appended to geographic source coordinates
    std::unique_ptr<QStringList> ProjectionLines; // null until the first LoadProjectionFile
    int32_t ShowConverted = 0; // 1: the status bar shows cursor coordinates converted
    int32_t SourceIndex = 0;
    int32_t DestIndex = 0;
    QString SourceName;
    QString DestName;

    // The library's bound names: the 29 of its interface, then the grid
    // query, the ESRI WKT of a system, the conversion of a point given as
    // numbers (used when bound) and whether a system is geographic.
    static constexpr int EntryPointCount = 33;
    static const std::array<const char*, EntryPointCount> EntryPointNames;
    // The address bound for entry point i (nullptr when missing).
    void* EntryPoint(int i) const { return i >= 0 && i < EntryPointCount ? EntryPoints[i] : nullptr; }

private:
    void Load(const QString& libraryPath, bool keepLoaded = false);
    void SetSide(const QString& entry, QString& name, int32_t& index);

    void* Module = nullptr;
    std::array<void*, EntryPointCount> EntryPoints{};
};

} // namespace GeoConversion

// Empties the list, adds "WGS84 _ Longitude Latitude" (object -2), then for
// each library system its name, "  _ " and its description (object: its
// index). Answers the number of library systems.
int FillSystemList(GeoConversion::CConversion& conversion, GeoConversion::SystemList& list);

// The EDIGEO reference code of a library system name ("LT 93" → "LAMB93",
// "LT 2+" → "LAMBE", "CC42" → "LAMBCC42" ...); "" for any other name. The
// conversion is not consulted.
QString EdigeoToLibConvSystem(const GeoConversion::CConversion& conversion, const QString& name);
