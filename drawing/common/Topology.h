#pragma once
// Topology.h: cGEO, a container for a planar topology: points (cPGEO),
// segments between points (cSGEO), arcs (cAGEO) and faces (cFGEO), with their
// indexes, two tolerances and four layer slots. The program keeps two
// process-wide stores, made at its start and freed at its end, that stay
// empty; the structure is what they hold.
#include "drawing/common/Geometry.h"

#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class cSGEO;

// A topology point: a gPoint with the segments that meet there and three texts.
class cPGEO : public gPoint {
public:
    using gPoint::gPoint;
    std::vector<cSGEO*> Segments; // not owned: the store's first segment index owns them
    std::array<QString, 3> Texts;
};

// A segment from one point to another.
class cSGEO {
public:
    cPGEO* Start = nullptr;
    cPGEO* End = nullptr;
};

// An arc: a chain of segments between two nodes, with three lists and five texts.
class cAGEO {
public:
    std::vector<cSGEO*> Segments;
    std::vector<cPGEO*> Points;
    std::vector<int32_t> Faces;
    std::array<QString, 5> Texts;
};

// A face: eight values, its arcs, its outline, three texts and three more values.
class cFGEO {
public:
    std::array<int32_t, 8> Values{};
    std::vector<int32_t> Arcs;
    gPolyline Outline;
    std::array<QString, 3> Texts;
    std::array<int32_t, 3> MoreValues{};
};

class cGEO {
public:
    // An empty store: counter 1, tolerances 0.00001 and 0.1, the arc list
    // holding one null entry and the face list one empty face (arcs and faces
    // are numbered from 1), the three flags 1, no layer bound.
    cGEO();
    // Deletes the faces, the arcs, the segments and the points, in that order.
    ~cGEO();
    cGEO(const cGEO&) = delete;
    cGEO& operator=(const cGEO&) = delete;

    // Adds a point to the point index (keyed by its x); the store owns it.
    cPGEO* AddPoint(double x, double y, double z);
    // Adds a segment between two points of the store, indexed by its start in
    // the first segment index and by its end in the second; the store owns it.
    cSGEO* AddSegment(cPGEO* start, cPGEO* end);

    // The point at the first (next) entry of the point index; null at the end.
    cPGEO* FirstPoint();
    cPGEO* NextPoint();
    // The segment at the first (next) entry of the first segment index; null at the end.
    cSGEO* FirstSegment();
    cSGEO* NextSegment();
    // The number of entries of the first segment index.
    int SegmentCount() const;
    int PointCount() const;

    int32_t Counter() const { return counter_; }
    double Tolerance() const { return tolerance_; }
    double SecondTolerance() const { return secondTolerance_; }
    // The arc list (entry 0 null) and the face list (entry 0 an empty face).
    const std::vector<std::unique_ptr<cAGEO>>& Arcs() const { return arcs_; }
    const std::vector<std::unique_ptr<cFGEO>>& Faces() const { return faces_; }
    const std::array<int32_t, 3>& Flags() const { return flags_; }
    // Engine handles of the four layers of the topology; 0 while none is bound.
    const std::array<uint32_t, 4>& Layers() const { return layers_; }

private:
    using PointIndex = std::multimap<double, cPGEO*>;
    using SegmentIndex = std::multimap<const cPGEO*, cSGEO*>;

    std::vector<void*> spare_;
    int32_t counter_ = 1;
    double tolerance_ = 0.00001;
    double secondTolerance_ = 0.1;
    PointIndex points_;                // owns the points
    PointIndex::iterator pointCursor_;
    SegmentIndex segmentsByStart_;     // owns the segments
    SegmentIndex::iterator segmentCursor_;
    SegmentIndex segmentsByEnd_;
    SegmentIndex::iterator segmentByEndCursor_;
    std::multimap<const void*, cAGEO*> arcIndex_;
    std::multimap<const void*, cAGEO*>::iterator arcCursor_;
    std::vector<std::unique_ptr<cAGEO>> arcs_;
    std::vector<std::unique_ptr<cFGEO>> faces_;
    std::array<int32_t, 3> flags_{1, 1, 1};
    std::array<uint32_t, 4> layers_{};
};

// The two process-wide stores: the CAD view window's, made by
// FglobalInitGlobals, and its topography's, made by FrfoncInitGlobals; each
// freed by the matching Free function. Null outside that span. Nothing else
// uses them.
cGEO* FglobalTopology();
cGEO* FrfoncTopology();
void FglobalInitGlobals();
void FglobalFreeGlobals();
void FrfoncInitGlobals();
void FrfoncFreeGlobals();
