#pragma once
// ObjectGeometry.h: the plain geometry of EDIGEO objects, shared by the
// drawing entities and the per-class intermediate files: arcs chained end to
// end into lines and face rings, the even-odd test that tells holes from
// outer rings, the order of a surface's rings with their directions, and the
// alignment and angle of texts. Nothing here touches the CAD engine.
//
// Real data: the TLINE object of the EDAB01 exchange linked to the arcs
// Arc_434464_1 and Arc_434464_3, which share no end point, gives two chains;
// the one face of the TRONFLUV object of 25354-AK01 has two closed arcs that
// do not touch, and gives two rings.
#include "edigeo/VectorData.h"

#include <QString>
#include <vector>

class cLSCD;

// The points of one chained line or ring, in order.
using EdigeoChain = std::vector<stEDIPoint>;

// True when x and y each differ by less than 1e-10 (z is not compared).
bool SamePlanPoint(const stEDIPoint& a, const stEDIPoint& b);

// Chains the point lists of arcs end to end. The first arc with points
// starts a chain; then, again and again from the front of what is left, the
// first arc that fits is taken (end to start, end to end reversed, start to
// end in front, start to start reversed in front, tested in that order) and
// dropped, until none fits or an arc with fewer than two points is met (that
// arc is dropped and ends the chain). An ended chain goes to chains, and the
// arc then at the front starts the next one. arcs is emptied; chains gets
// the new chains appended (never an empty one). Null entries count as arcs
// without points.
void ChainPointLists(std::vector<const EdigeoChain*>& arcs, std::vector<EdigeoChain>& chains);
// The same over arc records (their Points).
void ChainArcs(std::vector<const cVEC*>& arcs, std::vector<EdigeoChain>& chains);
// The chains of the arcs linked to a record (kind 1, link order): the lines
// of a line object, or the rings of one face.
std::vector<EdigeoChain> ArcChainsOf(const cVEC& record);

// The even-odd test of a surface's rings. The inner ring's vertices are tried
// from index 1 on; for a vertex (X, Y) the edges j-1 -> j of the outer ring
// (j = 1 .. count-1, no edge back to the first vertex) are walked. A vertex
// equal to an end of an edge is given up; otherwise the edges with X strictly
// between their x values whose height at X is below Y are counted, and that
// count modulo 2 is the answer (1 inside, 0 outside). -1 when every vertex
// was given up (callers take it as inside).
int IsInsideRing(const EdigeoChain& outer, const EdigeoChain& inner);

// Area of a ring closed back to its first point, always >= 0.
double RingArea(const EdigeoChain& ring);
// 1 when the ring runs clockwise (y up), as the engine's direction flag of a
// polyline says; 0 otherwise (a ring of no area included).
int RingDirection(const EdigeoChain& ring);

// The rings of one surface object, face after face, as the drawing keeps
// them. Each face's rings are closed and run direction 1 first; then, when
// the object has at least two rings:
// - the ring of largest area comes to the front: the rings are walked in
//   order with a best area starting at 0; a ring whose area exceeds the best
//   becomes the best and changes places with the ring in front (equal areas
//   keep the earlier one);
// - every other ring for which IsInsideRing(front, ring) is not 0 gets
//   direction 0 (a hole).
// When the next face comes, the rings of the previous face get their closing
// vertex (a copy of their first vertex, when their last differs from it),
// and everything above is redone over the whole list. Adding a face costs
// its new rings only, unless the front ring changes; the inside tests are
// then made again against the new front.
class cSurfaceRings {
public:
    struct Ring {
        // The vertices in the order they run with direction 1, which is how
        // the walk sees them.
        EdigeoChain Points;
        double Area = 0.0;   // RingArea of Points
        int Direction = 1;   // direction after the last walk (0 for a hole)
        int Face = 0;        // 0-based face of the object
        int Source = 0;      // 0-based place among all rings given
        bool ClosingVertexAdded = false;
        // A ring of no area has no direction: asked for direction 1, as each
        // face asks every ring, it is turned over once more (the points
        // given, turned once per face from its own on).
        bool Flat = false;
        // The vertices as they are drawn: Points, reversed for direction 0
        // (a flat ring: Points).
        EdigeoChain DrawnPoints() const;
    };

    // Appends the rings of the next face and orders the whole list again.
    void AddFace(std::vector<EdigeoChain> rings);
    // The rings in their current order.
    const std::vector<Ring>& Rings() const { return List; }
    int FaceCount() const { return Faces; }

private:
    void AddClosingVertices();
    void SetDirections(std::size_t from);

    std::vector<Ring> List;
    double Best = 0.0;       // area of the front ring after the last walk
    int Faces = 0;
    int Given = 0;
};

// Alignment code of a text from its EDIGEO alignment codes, A = HTA x 10 +
// VTA: 13, 23 -> 6; 14, 24 -> 3; 31, 35, 36 -> 1; 32, 33 -> 7; 34 -> 4;
// 41, 42, 43, 45 -> 8; 44 -> 5; 46 -> 2; any other value 0 (the real data's
// HTA 1, VTA 1 gives 0).
int TextAlignment(int hta, int vta);
// Angle in radians of a text from its direction components (DI3, DI4):
// atan2(DI4, DI3), between -pi and pi. (1, 0) gives 0, (0, 1) pi/2, a text
// running to the left (-1, 0) pi, (0, 0) 0. Everything that turns DI3 and
// DI4 into an angle (the drawing, readers of the .TMP files) goes through
// it, so that every text reads OGR's OGR_ANGLE.
double TextAngle(double di3, double di4);

// What a text object of the vector data says about its text.
struct stEdigeoText {
    QString Text;          // WRI, or the text an ATR names; the last one wins
    double Height = 1.0;   // HEI; 1.0 when the record has none
    double DI3 = 0.0;
    double DI4 = 0.0;
    int HTA = 0;
    int VTA = 0;
    int Alignment() const { return TextAlignment(HTA, VTA); }
    double Angle() const { return TextAngle(DI3, DI4); }
};

// Reads HEI, DI3, DI4, HTA, VTA, WRI and ATR of a text record, in record
// order (the values untranslated); ATR gives the text of the attribute it
// names in a linked feature (cVEC::TextOf, which also sets TextSource). FON,
// TYU, CEF, CSP, DI1, DI2, TPA and IWW are not used.
stEdigeoText ReadEdigeoText(cVEC& record, cLSCD& model);

// The point of a point or text object: the first point of its first linked
// node; false when it has no node with a point.
bool ObjectPoint(const cVEC& record, stEDIPoint& point);
