// Converter.h - the library's systems and their PROJ transformations.
#pragma once

#include "conv/ProjectionFile.h"

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct PJconsts;
struct pj_ctx;

namespace velconv {

// Why a conversion failed.
enum class Status { Converted, UnknownSystem, OutOfDomain, TransformFailed };

// A rectangle of a system's coordinates; unbounded by default.
struct Bounds {
    double xmin = -std::numeric_limits<double>::infinity();
    double ymin = -std::numeric_limits<double>::infinity();
    double xmax = std::numeric_limits<double>::infinity();
    double ymax = std::numeric_limits<double>::infinity();

    bool Contains(double x, double y) const { return x >= xmin && x <= xmax && y >= ymin && y <= ymax; }
};

// One known system: a listed one, or the built-in "WGS84".
struct System {
    SystemEntry entry;
    PJconsts* crs = nullptr;
    bool geographic = false;
    bool domainReady = false;
    Bounds domain; // in the system's own x (easting, longitude), y (northing, latitude)
    std::string esriWkt; // worked out on first use: every shapefile set asks for it
};

// Degrees by which a system's area of use is widened to make its domain: the
// areas of the Lambert zones stop at their zone's edge, while a drawing of one
// zone may well reach a little beyond it.
inline constexpr double DomainMargin = 3.0;

// Holds the PROJ context, the active list and one transformation per pair of
// systems used. Not thread-safe: the library serialises its calls.
class Converter {
public:
    Converter();
    ~Converter();
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Makes entries the active list. When PROJ refuses a definition, answers
    // false with the reason and keeps the previous list. The same entries as
    // the active ones change nothing.
    bool SetSystems(const std::vector<SystemEntry>& entries, std::string& error);

    int Count() const { return static_cast<int>(systems_.size()); }
    // Name of active system index, or nullptr outside 0 .. Count() - 1.
    const std::string* Name(int index) const;
    // Active system index, or nullptr outside 0 .. Count() - 1.
    const System* At(int index) const;
    // The built-in "WGS84".
    const System& Wgs84() const { return wgs84_; }

    // The listed system, or the built-in "WGS84", of that exact name; nullptr
    // for an unknown name.
    const System* Find(std::string_view name) const;

    // Converts (x, y) from source to destination in place. Coordinates are in
    // x = easting or longitude, y = northing or latitude (degrees). Both the
    // point and its result must lie within the domain of their systems.
    Status Transform(const System& source, const System& destination, double& x, double& y, std::string& error);

    // The system in the ESRI form of WKT 1 (the text of a shapefile's .prj),
    // on one line. "WGS84" is given as EPSG:4326, the system that name
    // stands for in files, though points are converted through RGF93.
    // Answers false with the reason when PROJ cannot write it.
    bool EsriWkt(const System& system, std::string& wkt, std::string& error);

    // True when PROJ takes the IGN NTF -> RGF93 grid for a point of Lambert II
    // etendu converted to Lambert 93.
    bool NtfGridAvailable();

    // Number of grids of the operation PROJ used for the last point converted
    // from source to destination; -1 when that pair converted nothing yet.
    int LastGridCount(const System& source, const System& destination);

private:
    PJconsts* Operation(const System& source, const System& destination, std::string& error);
    const Bounds& Domain(const System& system);
    void ClearOperations();

    pj_ctx* context_ = nullptr;
    System wgs84_;
    std::vector<std::unique_ptr<System>> systems_;
    std::map<std::pair<const System*, const System*>, PJconsts*> operations_;
    // The last pair used: a mouse move or a drawing converts many points in a row.
    std::pair<const System*, const System*> lastPair_{nullptr, nullptr};
    PJconsts* lastOperation_ = nullptr;
    int gridAvailable_ = -1; // -1 not asked yet
};

} // namespace velconv
