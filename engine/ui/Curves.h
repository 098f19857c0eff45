#pragma once
// Curves.h: an entity's path as a chain of exact pieces (straight segments
// and circular arcs given by their bulge), for the editing commands that cut,
// lengthen, offset, join and round entities: parameters along a chain,
// nearest points, sub-chains, intersections, offsets, and the entity made
// back from a chain.
//
// A parameter s runs from 0 to the number of pieces: its integer part is the
// piece, its fraction the position along it (by length on a segment, by
// angle on an arc).
#include "engine/model/Geometry.h"

#include <QPointF>
#include <QVector>
#include <memory>

namespace engine {
class Entity;
}

namespace engine::ui {

struct Piece {
    QPointF a, b;
    double bulge = 0;            // 0: straight
    bool curved() const;
    QPointF at(double t) const;  // t in [0, 1] (beyond: on the line or circle)
    // Parameter of the point nearest p (clamped to [0, 1]).
    double nearest(const QPointF& p) const;
    double length() const;
    Piece part(double t0, double t1) const;
    Piece reversed() const { return Piece{b, a, -bulge}; }
    // Tangent direction at t (unit, along the travel).
    QPointF direction(double t) const;
};

struct Chain {
    QVector<Piece> pieces;
    bool closed = false;

    bool isEmpty() const { return pieces.isEmpty(); }
    double end() const { return double(pieces.size()); }
    QPointF at(double s) const;
    QPointF first() const { return pieces.front().a; }
    QPointF last() const { return pieces.back().b; }
    double nearest(const QPointF& p, double* distance = nullptr) const;
    // The part from s0 to s1 (s0 < s1).
    Chain part(double s0, double s1) const;
    // Closed chains: from s0 forward across the end to s1.
    Chain partAcross(double s0, double s1) const;
    Chain reversed() const;
};

// Points where two pieces meet, as parameter pairs (t on p, u on q). With
// `pUnbounded`, p stands for its whole line or circle (t may leave [0, 1]:
// on a circle t runs from 0 to one full turn in the arc's direction).
void Intersect(const Piece& p, const Piece& q, bool pUnbounded, QVector<QPair<double, double>>& out);

// The chains of an entity: lines, arcs, circles, polylines (one chain per
// path), rectangles, multilines. False for other types. `paths`, when given,
// receives the polyline path of each chain (a path without a segment of
// non-zero length has no chain); 0 for the other types.
bool ChainsOf(const Entity& entity, QVector<Chain>& out, QVector<int>* paths = nullptr);
// Pieces an entity cuts others with: its chains, or its outline for other
// types (block references, texts, ellipses ...), in the owner's coordinates.
void CuttingPieces(const Entity& entity, QVector<Piece>& out);

// An entity for `chain`, carrying the common data of `prototype` (layer,
// colour, linetype, data string, user data, stored numbers): a line for one
// segment cut from a line, an arc for co-circular pieces cut from an arc or a
// circle, a polyline otherwise.
std::unique_ptr<Entity> EntityFromChain(const Chain& chain, const Entity& prototype);

// Offset by `distance` to the left of the travel (negative: to the right).
// False when an arc would vanish.
bool OffsetChain(const Chain& chain, double distance, Chain& out);

// Chains put end to end where their ends meet within `tolerance`; each
// result lists the indexes of the chains it took (reversed ones negative - 1).
struct Joined {
    Chain chain;
    QVector<int> members;
};
QVector<Joined> JoinChains(const QVector<Chain>& chains, double tolerance);

} // namespace engine::ui
