// Topology.cpp: construction, destruction and walking of the topology store.
#include "drawing/common/Topology.h"

// Keeps points ordered by x and segments by the addresses of their end points, and walks them
// through cursors held in the store. A First call sets the cursor that the matching Next call
// advances, so two walks of one kind over the same store disturb each other. The process-wide
// stores are null until their Init call and again after their Free call.
cGEO::cGEO()
{
    pointCursor_ = points_.end();
    segmentCursor_ = segmentsByStart_.end();
    segmentByEndCursor_ = segmentsByEnd_.end();
    arcCursor_ = arcIndex_.end();
    arcs_.push_back(nullptr);
    faces_.push_back(std::make_unique<cFGEO>());
}

cGEO::~cGEO()
{
    faces_.clear();
    arcIndex_.clear();
    arcs_.clear();
    segmentsByEnd_.clear();
    // Deleting s leaves its index entry in place, so the cursor can still advance from it.
    for (cSGEO* s = FirstSegment(); s; s = NextSegment())
        delete s;
    segmentsByStart_.clear();
    for (cPGEO* p = FirstPoint(); p; p = NextPoint())
        delete p;
    points_.clear();
    spare_.clear();
}

cPGEO* cGEO::AddPoint(double x, double y, double z)
{
    auto* point = new cPGEO(x, y, z);
    // Equal x values are kept: adding x = 2, 1, 2 walks as 1, then both 2s in insertion order.
    points_.emplace(x, point);
    return point;
}

cSGEO* cGEO::AddSegment(cPGEO* start, cPGEO* end)
{
    if (!start || !end)
        return nullptr;
    auto* segment = new cSGEO;
    segment->Start = start;
    segment->End = end;
    segmentsByStart_.emplace(start, segment);
    segmentsByEnd_.emplace(end, segment);
    // If start and end are the same point, its list receives the segment twice.
    start->Segments.push_back(segment);
    end->Segments.push_back(segment);
    return segment;
}

cPGEO* cGEO::FirstPoint()
{
    pointCursor_ = points_.begin();
    return pointCursor_ == points_.end() ? nullptr : pointCursor_->second;
}

cPGEO* cGEO::NextPoint()
{
    // Testing for the end first avoids incrementing an end iterator, so further calls keep
    // returning null.
    if (pointCursor_ == points_.end() || ++pointCursor_ == points_.end())
        return nullptr;
    return pointCursor_->second;
}

cSGEO* cGEO::FirstSegment()
{
    segmentCursor_ = segmentsByStart_.begin();
    return segmentCursor_ == segmentsByStart_.end() ? nullptr : segmentCursor_->second;
}

cSGEO* cGEO::NextSegment()
{
    if (segmentCursor_ == segmentsByStart_.end() || ++segmentCursor_ == segmentsByStart_.end())
        return nullptr;
    return segmentCursor_->second;
}

int cGEO::SegmentCount() const
{
    return static_cast<int>(segmentsByStart_.size());
}

int cGEO::PointCount() const
{
    return static_cast<int>(points_.size());
}

namespace {

std::unique_ptr<cGEO> CadViewTopology;
std::unique_ptr<cGEO> SurveyTopology;

} // namespace

cGEO* FglobalTopology()
{
    return CadViewTopology.get();
}

cGEO* FrfoncTopology()
{
    return SurveyTopology.get();
}

void FglobalInitGlobals()
{
    // Calling this again destroys the previous store, and pointers taken from it dangle.
    CadViewTopology = std::make_unique<cGEO>();
}

void FglobalFreeGlobals()
{
    CadViewTopology.reset();
}

void FrfoncInitGlobals()
{
    SurveyTopology = std::make_unique<cGEO>();
}

void FrfoncFreeGlobals()
{
    SurveyTopology.reset();
}
