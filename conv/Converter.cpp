// Converter.cpp - the library's systems and their PROJ transformations.
#include "conv/Converter.h"

#include <proj.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace velconv {
namespace {

// "WGS84" is reached through RGF93 v1 geographic: PROJ equates RGF93 and WGS84
// (a null transformation), and going through RGF93 lets it take the IGN grid
// for the NTF systems, where EPSG:4326 itself would give the three-parameter
// shift (1 to 2 m). Axis order latitude, longitude, as EPSG:4326.
constexpr const char* Wgs84Definition = "EPSG:4171";

// True for the 2D and 3D geographic types only. For any other type, such as a projected, compound
// or bound system, Domain() works from the area of use instead of the whole globe.
bool IsGeographic(const PJ* crs)
{
    const PJ_TYPE type = proj_get_type(crs);
    return type == PJ_TYPE_GEOGRAPHIC_2D_CRS || type == PJ_TYPE_GEOGRAPHIC_3D_CRS;
}

// Reads the context's current error number, so it has to be called before another PROJ call on the
// same context can change it. The fallback text covers an error number without a message.
std::string ProjError(PJ_CONTEXT* context)
{
    const char* text = proj_context_errno_string(context, proj_context_errno(context));
    return text ? text : "erreur PROJ";
}

// Transformation from source to destination taking and giving (x, y) =
// (easting or longitude, northing or latitude), whatever the axis order of
// the two systems.
PJ* CreateOperation(PJ_CONTEXT* context, const PJ* source, const PJ* destination)
{
    PJ* raw = proj_create_crs_to_crs_from_pj(context, source, destination, nullptr, nullptr);
    if (!raw)
        return nullptr;
    // Normalizing gives a new object with the axes put in x, y order, so the raw one is destroyed
    // here even when normalizing failed. The caller owns the result, or gets nullptr from either
    // step.
    PJ* normalized = proj_normalize_for_visualization(context, raw);
    proj_destroy(raw);
    return normalized;
}

} // namespace

Converter::Converter()
{
    context_ = proj_context_create();
    if (!context_)
        throw std::runtime_error("PROJ context");
    // PROJ's own log output is switched off; failures reach the caller through the error strings
    // built with ProjError().
    proj_log_level(context_, PJ_LOG_NONE);
    // Everything the library needs is in proj-data; never fetch grids.
    proj_context_set_enable_network(context_, 0);
    wgs84_.entry.name = "WGS84";
    wgs84_.entry.description = "Longitude Latitude";
    wgs84_.entry.definition = Wgs84Definition;
    wgs84_.crs = proj_create(context_, Wgs84Definition);
    if (!wgs84_.crs) {
        // The destructor does not run when a constructor throws, so the context has to be released
        // by hand before the throw.
        proj_context_destroy(context_);
        throw std::runtime_error("PROJ database: " + std::string(Wgs84Definition));
    }
    wgs84_.geographic = true;
    wgs84_.domain = Bounds{-180.0, -90.0, 180.0, 90.0};
    // Marked ready so that Domain() returns these bounds as they are: longitude in x, latitude in
    // y.
    wgs84_.domainReady = true;
}

Converter::~Converter()
{
    // Operations and systems were created in context_, so the context goes last.
    ClearOperations();
    for (auto& system : systems_)
        proj_destroy(system->crs);
    proj_destroy(wgs84_.crs);
    proj_context_destroy(context_);
}

void Converter::ClearOperations()
{
    for (auto& [pair, operation] : operations_)
        proj_destroy(operation);
    operations_.clear();
    // The shortcut has to be forgotten with the map, otherwise Operation() could hand out a
    // destroyed PJ. A pair of null pointers matches no request, since keys are made from
    // references.
    lastPair_ = {nullptr, nullptr};
    lastOperation_ = nullptr;
}

// Works in two phases: the new systems are all created first, and the active list is replaced only
// once PROJ has accepted every one. A refusal at any entry therefore leaves systems_ and the
// cached operations as they were.
bool Converter::SetSystems(const std::vector<SystemEntry>& entries, std::string& error)
{
    // The sizes are compared first because std::equal reads systems_ for as many elements as
    // entries has. An unchanged list keeps its systems, so pointers to them, their domains and the
    // cached operations stay valid.
    const bool same = entries.size() == systems_.size()
        && std::equal(entries.begin(), entries.end(), systems_.begin(),
                      [](const SystemEntry& entry, const auto& system) { return entry == system->entry; });
    if (same)
        return true;

    // System does not release its crs itself, so dropping this vector would leak the PJ objects;
    // destroyCreated has to run before an early return.
    std::vector<std::unique_ptr<System>> created;
    auto destroyCreated = [&created] {
        for (auto& system : created)
            proj_destroy(system->crs);
    };
    for (const SystemEntry& entry : entries) {
        auto system = std::make_unique<System>();
        system->entry = entry;
        system->crs = proj_create(context_, entry.definition.c_str());
        if (!system->crs || !proj_is_crs(system->crs)) {
            // The literals are split after \xE9 because a hexadecimal escape takes every hex digit
            // that follows: the "f" or "e" of the next letters would become part of it. The
            // message is built before the destroy below, as it still tests system->crs and reads
            // the context's error.
            error = "ligne " + std::to_string(entry.line) + " : d\xE9" "finition \"" + entry.definition
                + "\" refus\xE9" "e par PROJ (" + (system->crs ? std::string("pas un syst\xE8me de coordonn\xE9" "es")
                                                             : ProjError(context_))
                + ")";
            // The refused system is not in created yet, so it is released separately.
            proj_destroy(system->crs);
            destroyCreated();
            return false;
        }
        system->geographic = IsGeographic(system->crs);
        created.push_back(std::move(system));
    }
    // operations_ is keyed by System addresses. Were it kept, a later System allocated at a freed
    // address could match an old key and be given the wrong transformation. From here on, pointers
    // from At(), Find() and Name() into the old list are dangling.
    ClearOperations();
    for (auto& system : systems_)
        proj_destroy(system->crs);
    systems_ = std::move(created);
    return true;
}

const std::string* Converter::Name(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return &systems_[static_cast<std::size_t>(index)]->entry.name;
}

const System* Converter::At(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return systems_[static_cast<std::size_t>(index)].get();
}

const System* Converter::Find(std::string_view name) const
{
    // The built-in system is compared first, so it wins over a listed one of the same name. The
    // comparison is exact, case included.
    if (name == wgs84_.entry.name)
        return &wgs84_;
    for (const auto& system : systems_)
        if (system->entry.name == name)
            return system.get();
    return nullptr;
}

const Bounds& Converter::Domain(const System& constSystem)
{
    // Systems are owned here; the domain is worked out on first use.
    System& system = const_cast<System&>(constSystem);
    if (system.domainReady)
        return system.domain;
    // Set before the work, so that each early return below also counts as the final answer: a
    // system whose area cannot be worked out keeps its unbounded default and is not tried again.
    system.domainReady = true;
    if (system.geographic) {
        system.domain = Bounds{-180.0, -90.0, 180.0, 90.0};
        return system.domain;
    }
    double west = 0, south = 0, east = 0, north = 0;
    const char* areaName = nullptr;
    // PROJ gives values below -180 for an unknown area. An area with west > east crosses the 180
    // degree meridian and cannot be held as one west-to-east interval, so it too stays unbounded.
    if (!proj_get_area_of_use(context_, system.crs, &west, &south, &east, &north, &areaName) || west < -180.0
        || west > east) {
        return system.domain; // no known area (a PROJ string): only finite values are checked
    }
    // Widened in degrees, then clamped to the globe: an area from longitude -4 to 10 becomes -7 to
    // 13, while a north edge at 89 stops at 90.
    west = std::max(-180.0, west - DomainMargin);
    east = std::min(180.0, east + DomainMargin);
    south = std::max(-90.0, south - DomainMargin);
    north = std::min(90.0, north + DomainMargin);
    PJ* toSystem = CreateOperation(context_, wgs84_.crs, system.crs);
    if (!toSystem)
        return system.domain;
    // The rectangle's edges generally become curves in the projected system, so projecting the
    // four corners could miss the extremes. proj_trans_bounds also samples 21 points along each
    // edge. A separate variable is used so that a failure leaves the domain unbounded.
    Bounds projected;
    if (proj_trans_bounds(context_, toSystem, PJ_FWD, west, south, east, north, &projected.xmin, &projected.ymin,
                          &projected.xmax, &projected.ymax, 21)) {
        system.domain = projected;
    }
    proj_destroy(toSystem);
    return system.domain;
}

// Looks in three places, cheapest first: the last pair, the map, then a new PJ. The result belongs
// to operations_ and must not be destroyed by the caller. The pair is ordered, so A to B and B to
// A are two entries. A failure is not stored, so the next call tries again.
PJ* Converter::Operation(const System& source, const System& destination, std::string& error)
{
    const std::pair<const System*, const System*> key{&source, &destination};
    if (key == lastPair_)
        return lastOperation_;
    auto found = operations_.find(key);
    PJ* operation = nullptr;
    if (found != operations_.end()) {
        operation = found->second;
    } else {
        operation = CreateOperation(context_, source.crs, destination.crs);
        if (!operation) {
            error = "aucune transformation de " + source.entry.name + " vers " + destination.entry.name + " ("
                + ProjError(context_) + ")";
            return nullptr;
        }
        operations_.emplace(key, operation);
    }
    lastPair_ = key;
    lastOperation_ = operation;
    return operation;
}

// x and y are written only on the last lines, so on any failure they keep the caller's values.
Status Converter::Transform(const System& source, const System& destination, double& x, double& y,
                            std::string& error)
{
    // NaN fails every comparison in Contains(), so it is refused here even for an unbounded
    // domain.
    if (!Domain(source).Contains(x, y)) {
        error = "point hors du domaine de " + source.entry.name;
        return Status::OutOfDomain;
    }
    double outX = x, outY = y;
    // Systems are compared by address. The same system on both sides needs no operation, and the
    // point comes back unchanged once it has passed the domain checks.
    if (&source != &destination) {
        PJ* operation = Operation(source, destination, error);
        if (!operation)
            return Status::TransformFailed;
        // The operation is reused from point to point, so an error left by an earlier point is
        // cleared first.
        proj_errno_reset(operation);
        const PJ_COORD result = proj_trans(operation, PJ_FWD, proj_coord(x, y, 0.0, 0.0));
        outX = result.xy.x;
        outY = result.xy.y;
        // proj_trans signals failure by returning HUGE_VAL coordinates, which is what this test
        // catches.
        if (!std::isfinite(outX) || !std::isfinite(outY) || outX == HUGE_VAL || outY == HUGE_VAL) {
            error = "transformation impossible de " + source.entry.name + " vers " + destination.entry.name;
            return Status::TransformFailed;
        }
    }
    if (!Domain(destination).Contains(outX, outY)) {
        error = "point hors du domaine de " + destination.entry.name;
        return Status::OutOfDomain;
    }
    x = outX;
    y = outY;
    return Status::Converted;
}

bool Converter::EsriWkt(const System& constSystem, std::string& wkt, std::string& error)
{
    // Systems are owned here; the text is kept once made, as PROJ makes it
    // through its database each time.
    System& system = const_cast<System&>(constSystem);
    if (!system.esriWkt.empty()) {
        wkt = system.esriWkt;
        return true;
    }
    PJ* own = nullptr;
    const PJ* crs = system.crs;
    if (&system == &wgs84_) {
        own = proj_create(context_, "EPSG:4326");
        crs = own;
    }
    const char* const options[] = {"MULTILINE=NO", nullptr};
    const char* text = crs ? proj_as_wkt(context_, crs, PJ_WKT1_ESRI, options) : nullptr;
    if (text) {
        // The text belongs to the PJ it was made from, so it is copied before own is destroyed.
        // For "WGS84" own is that PJ; for a listed system own stays null and the destroy below
        // does nothing.
        wkt = text;
        system.esriWkt = wkt;
    } else
        error = "pas de WKT ESRI pour " + system.entry.name + " (" + ProjError(context_) + ")";
    proj_destroy(own);
    return text != nullptr;
}

int Converter::LastGridCount(const System& source, const System& destination)
{
    // Only looks the pair up and never creates an operation. The order matters: converting A to B
    // says nothing about B to A.
    auto found = operations_.find({&source, &destination});
    if (found == operations_.end())
        return -1;
    // The operation may hold several candidates, and PROJ chooses among them for each point. This
    // call returns a new object for the one last chosen, which has to be destroyed here.
    PJ* used = proj_trans_get_last_used_operation(found->second);
    if (!used)
        return -1;
    const int grids = proj_coordoperation_get_grid_used_count(context_, used);
    proj_destroy(used);
    return grids;
}

bool Converter::NtfGridAvailable()
{
    if (gridAvailable_ >= 0)
        return gridAvailable_ == 1;
    // The answer is kept from the first call on, and 0 stands if any step below fails. A grid
    // installed later is not noticed by this object.
    gridAvailable_ = 0;
    PJ* ntf = proj_create(context_, "EPSG:27572");
    PJ* rgf = proj_create(context_, "EPSG:2154");
    PJ* operation = ntf && rgf ? CreateOperation(context_, ntf, rgf) : nullptr;
    if (operation) {
        // A point near Paris, inside the grid: PROJ picks its best operation there.
        proj_trans(operation, PJ_FWD, proj_coord(600000.0, 2428000.0, 0.0, 0.0));
        if (PJ* used = proj_trans_get_last_used_operation(operation)) {
            const int grids = proj_coordoperation_get_grid_used_count(context_, used);
            // One available grid is enough for a yes. An operation that uses no grid leaves the
            // answer at 0.
            for (int i = 0; i < grids; ++i) {
                int available = 0;
                if (proj_coordoperation_get_grid_used(context_, used, i, nullptr, nullptr, nullptr, nullptr,
                                                      nullptr, nullptr, &available)
                    && available) {
                    gridAvailable_ = 1;
                }
            }
            proj_destroy(used);
        }
        proj_destroy(operation);
    }
    proj_destroy(rgf);
    proj_destroy(ntf);
    return gridAvailable_ == 1;
}

} // namespace velconv
