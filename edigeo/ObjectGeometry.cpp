// ObjectGeometry.cpp: arcs chained into lines and rings, the even-odd ring
// test, the order of a surface's rings, and text alignment and angle.
#include "edigeo/ObjectGeometry.h"

#include "drawing/common/Utilities.h"
#include "edigeo/ConceptualModel.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

namespace {

constexpr double kSamePointTolerance = 1e-10;

// An arc is taken whole or not at all: every test is on its ends.
bool FitChain(std::deque<stEDIPoint>& chain, const EdigeoChain& arc)
{
    const stEDIPoint& first = chain.front();
    const stEDIPoint& last = chain.back();
    const stEDIPoint& a = arc.front();
    const stEDIPoint& b = arc.back();
    if (SamePlanPoint(last, a)) {
        chain.insert(chain.end(), arc.begin() + 1, arc.end());
        return true;
    }
    if (SamePlanPoint(last, b)) {
        chain.insert(chain.end(), arc.rbegin() + 1, arc.rend());
        return true;
    }
    if (SamePlanPoint(first, b)) {
        chain.insert(chain.begin(), arc.begin(), arc.end() - 1);
        return true;
    }
    if (SamePlanPoint(first, a)) {
        chain.insert(chain.begin(), arc.rbegin(), arc.rend() - 1);
        return true;
    }
    return false;
}

std::size_t PointCount(const EdigeoChain* arc)
{
    return arc ? arc->size() : 0;
}

} // namespace

bool SamePlanPoint(const stEDIPoint& a, const stEDIPoint& b)
{
    return std::fabs(a.x - b.x) < kSamePointTolerance && std::fabs(a.y - b.y) < kSamePointTolerance;
}

void ChainPointLists(std::vector<const EdigeoChain*>& arcs, std::vector<EdigeoChain>& chains)
{
    // Arcs left, front first; erasing from the front of a deque is cheap.
    std::deque<const EdigeoChain*> left(arcs.begin(), arcs.end());
    arcs.clear();
    std::deque<stEDIPoint> chain;
    const auto endChain = [&] {
        if (!chain.empty())
            chains.emplace_back(chain.begin(), chain.end());
        chain.clear();
    };
    while (!left.empty()) {
        if (chain.empty()) {
            // A chain starts with the arc at the front; an arc without points
            // cannot start one, so the next arc with points does.
            const EdigeoChain* start = left.front();
            left.pop_front();
            if (PointCount(start) > 0)
                chain.assign(start->begin(), start->end());
            continue;
        }
        bool used = false;
        bool ended = false;
        for (auto it = left.begin(); it != left.end(); ++it) {
            if (PointCount(*it) < 2) {
                left.erase(it);
                ended = true;
                break;
            }
            if (FitChain(chain, **it)) {
                left.erase(it);
                used = true;
                break;
            }
        }
        if (ended || !used)
            endChain();
    }
    endChain();
}

void ChainArcs(std::vector<const cVEC*>& arcs, std::vector<EdigeoChain>& chains)
{
    std::vector<const EdigeoChain*> lists;
    lists.reserve(arcs.size());
    for (const cVEC* arc : arcs)
        lists.push_back(arc ? &arc->Points : nullptr);
    arcs.clear();
    ChainPointLists(lists, chains);
}

std::vector<EdigeoChain> ArcChainsOf(const cVEC& record)
{
    std::vector<cVEC*> linked;
    record.LinkedOfKind(linked, 1);
    std::vector<const cVEC*> arcs(linked.begin(), linked.end());
    std::vector<EdigeoChain> chains;
    ChainArcs(arcs, chains);
    return chains;
}

int IsInsideRing(const EdigeoChain& outer, const EdigeoChain& inner)
{
    for (std::size_t i = 1; i < inner.size(); ++i) {
        const double x = inner[i].x;
        const double y = inner[i].y;
        bool givenUp = false;
        int crossings = 0;
        for (std::size_t j = 1; j < outer.size(); ++j) {
            const double x1 = outer[j - 1].x, y1 = outer[j - 1].y;
            const double x2 = outer[j].x, y2 = outer[j].y;
            if ((x == x1 && y == y1) || (x == x2 && y == y2)) {
                givenUp = true;
                break;
            }
            if ((x1 < x && x < x2) || (x2 < x && x < x1)) {
                const double height = y1 + (y2 - y1) / (x2 - x1 + 1e-20) * (x - x1);
                if (height < y)
                    ++crossings;
            }
        }
        if (!givenUp)
            return crossings % 2;
    }
    return -1;
}

namespace {

// Twice the signed area, counter-clockwise positive, measured from the first
// point (better conditioned far from the origin, as the engine measures it).
double TwiceSignedArea(const EdigeoChain& ring)
{
    if (ring.size() < 2)
        return 0.0;
    const double ox = ring.front().x, oy = ring.front().y;
    double twice = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const std::size_t j = i + 1 < ring.size() ? i + 1 : 0;
        const double ax = ring[i].x - ox, ay = ring[i].y - oy;
        const double bx = ring[j].x - ox, by = ring[j].y - oy;
        twice += ax * by - bx * ay;
    }
    return twice;
}

} // namespace

double RingArea(const EdigeoChain& ring)
{
    return std::fabs(TwiceSignedArea(ring) / 2);
}

int RingDirection(const EdigeoChain& ring)
{
    return TwiceSignedArea(ring) / 2 < 0 ? 1 : 0;
}

EdigeoChain cSurfaceRings::Ring::DrawnPoints() const
{
    return Direction == 1 || Flat ? Points : EdigeoChain(Points.rbegin(), Points.rend());
}

void cSurfaceRings::AddClosingVertices()
{
    for (Ring& ring : List) {
        if (ring.Face != Faces - 1 || ring.Points.empty())
            continue;
        // The drawn ring takes a copy of its first vertex at its end; seen
        // with direction 1 that is the last point put in front for a hole.
        const EdigeoChain drawn = ring.DrawnPoints();
        const stEDIPoint& first = drawn.front();
        const stEDIPoint& last = drawn.back();
        if (first.x == last.x && first.y == last.y)
            continue;
        if (ring.Direction == 1 || ring.Flat)
            ring.Points.push_back(first);
        else
            ring.Points.insert(ring.Points.begin(), first);
        ring.ClosingVertexAdded = true;
    }
}

void cSurfaceRings::AddFace(std::vector<EdigeoChain> rings)
{
    AddClosingVertices();
    for (Ring& ring : List)
        if (ring.Flat)
            std::reverse(ring.Points.begin(), ring.Points.end());
    const std::size_t firstNew = List.size();
    for (EdigeoChain& points : rings) {
        Ring ring;
        if (RingDirection(points) != 1)
            ring.Points.assign(points.rbegin(), points.rend());
        else
            ring.Points = std::move(points);
        ring.Area = RingArea(ring.Points);
        ring.Flat = TwiceSignedArea(ring.Points) == 0.0;
        ring.Face = Faces;
        ring.Source = Given++;
        List.push_back(std::move(ring));
    }
    ++Faces;
    if (List.size() < 2)
        return;
    // The walk over the rings already ordered changes nothing (the front ring
    // is the best of them), so it goes on from the new rings with the best
    // it had. A list that had a single ring was never walked.
    std::size_t from = firstNew;
    double best = Best;
    if (firstNew < 2) {
        from = 0;
        best = 0.0;
    }
    bool frontChanged = from == 0;
    for (std::size_t i = from; i < List.size(); ++i) {
        if (List[i].Area > best) {
            best = List[i].Area;
            if (i != 0) {
                std::swap(List[0], List[i]);
                frontChanged = true;
            }
        }
    }
    Best = best;
    SetDirections(frontChanged ? 0 : firstNew);
}

void cSurfaceRings::SetDirections(std::size_t from)
{
    // The front ring and the rings it does not hold run direction 1.
    if (from == 0)
        List[0].Direction = 1;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < List.size(); ++i) {
        Ring& ring = List[i];
        ring.Direction = IsInsideRing(List[0].Points, ring.Points) != 0 ? 0 : 1;
    }
}

int TextAlignment(int hta, int vta)
{
    switch (hta * 10 + vta) {
    case 13: case 23: return 6;
    case 14: case 24: return 3;
    case 31: case 35: case 36: return 1;
    case 32: case 33: return 7;
    case 34: return 4;
    case 41: case 42: case 43: case 45: return 8;
    case 44: return 5;
    case 46: return 2;
    default: return 0;
    }
}

double TextAngle(double di3, double di4)
{
    // Both components decide the quadrant: a text running to the left
    // (DI3 < 0) turns by half a turn against one running to the right.
    return std::atan2(di4, di3);
}

stEdigeoText ReadEdigeoText(cVEC& record, cLSCD& model)
{
    stEdigeoText text;
    for (int slot = 0; slot < record.AttributeCount(); ++slot) {
        const QString code = record.AttributeCode(slot);
        const QString value = record.AttributeValue(slot, false);
        if (code == QLatin1String("HEI"))
            text.Height = TextToFloat(value, 1.0);
        else if (code == QLatin1String("DI3"))
            text.DI3 = TextToFloat(value, 0.0);
        else if (code == QLatin1String("DI4"))
            text.DI4 = TextToFloat(value, 0.0);
        else if (code == QLatin1String("HTA"))
            text.HTA = int(TextToFloat(value, 0.0));
        else if (code == QLatin1String("VTA"))
            text.VTA = int(TextToFloat(value, 0.0));
        else if (code == QLatin1String("WRI"))
            text.Text = value;
        else if (code == QLatin1String("ATR"))
            text.Text = record.TextOf(value, model);
    }
    return text;
}

bool ObjectPoint(const cVEC& record, stEDIPoint& point)
{
    std::vector<cVEC*> nodes;
    record.LinkedOfKind(nodes, 2);
    if (nodes.empty() || !nodes.front() || nodes.front()->Points.empty())
        return false;
    point = nodes.front()->Points.front();
    return true;
}
