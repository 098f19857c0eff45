// CutTools.cpp: the editing commands that change the shape of entities:
// trim (318), extend (319), offset (320), break (321), stretch (322) and
// fillet (323).
//
// Trim and break replace the entity by its remaining pieces (new entities
// with its layer, colour, data string and user data; event 27 for the
// source). On a polyline of several paths, trim, extend and offset take the
// path nearest the pick: trim keeps the other paths in the new entity as
// they were, offset moves every path. Extend, stretch and fillet move points of the entity in place,
// which keeps its handle (event 26 first).
#include "engine/ui/EditTool.h"

#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"
#include "engine/model/Entities.h"
#include "engine/model/Polyline.h"
#include "engine/ui/Curves.h"
#include "engine/ui/EngineWindow.h"
#include "engine/ui/EventRaise.h"
#include "engine/ui/Journal.h"
#include "engine/ui/Units.h"
#include "engine/ui/ToolSupport.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Turns picks in the drawing window into changes of entity shape. Trim, extend, offset and break
// convert the picked entity to chains and work with chain parameters, so a click and a cut can be
// compared as plain numbers; stretch and fillet work on point coordinates. Results are either new
// entities built from chains, or numbered values written to the entity and its vertices, and both
// go through an Edit. Between steps the tools keep handles and look the entity up again with
// LiveEntity, because events raised during an edit may remove it.
constexpr double kSame = 1e-9;   // parameters closer than this are one cut

// The one chain of an entity that the cutting commands change, or false
// (types without chains, polylines of several paths).
bool SingleChain(const Entity& e, Chain& out)
{
    QVector<Chain> chains;
    if (!ChainsOf(e, chains) || chains.size() != 1)
        return false;
    out = chains.front();
    return true;
}

// The chains of an entity (one per polyline path) and the one nearest a
// point, which trim, extend and offset take as the one the user means.
struct Picked {
    QVector<Chain> chains;
    // Not the same as the chain index when a path gives no chain: if path 1 of 0, 1, 2 has no
    // length, the chains 0 and 1 belong to the paths 0 and 2.
    QVector<int> paths;   // polyline path of each chain
    int index = 0;
    // The reference points into this object, so the Picked must outlive its use.
    const Chain& chain() const { return chains[index]; }
    int path() const { return paths[index]; }
    bool several() const { return chains.size() > 1; }
};

bool PickChain(const Entity& e, const QPointF& p, Picked& out)
{
    out = Picked();
    if (!ChainsOf(e, out.chains, &out.paths))
        return false;
    double best = 0;
    for (int i = 0; i < out.chains.size(); ++i) {
        double distance = 0;
        out.chains[i].nearest(p, &distance);
        // The comparison is strict, so on equal distances the earlier path wins.
        if (i == 0 || distance < best) {
            best = distance;
            out.index = i;
        }
    }
    return true;
}

// Polylines of several paths are built path by path; each path ends with a
// break flag, which Seal takes off the last vertex.
void AppendChain(PolylineEntity& pl, const Chain& c)
{
    // Each piece contributes its start vertex together with its bulge. An open chain of 2 pieces
    // thus needs one more vertex, 3 in all, while a closed one of 4 pieces has 4, as its last
    // piece ends on the first vertex. The chain must not be empty, since last() and items.back()
    // read an element.
    for (const Piece& piece : c.pieces)
        pl.addVertex(nullptr, piece.a.x(), piece.a.y(), piece.bulge);
    if (!c.closed)
        pl.addVertex(nullptr, c.last().x(), c.last().y());
    pl.vertices.items.back()->breakAfter = true;
}

// A path of `source` copied vertex for vertex (z, widths, bulges, stored numbers).
void AppendPath(PolylineEntity& pl, const PolylineEntity& source, const PolylineEntity::Path& path)
{
    // Both bounds of a path are inclusive.
    for (int i = path.first; i <= path.last; ++i) {
        const Vertex* from = source.vertices.items[i];
        Vertex* v = pl.addVertex(nullptr, from->x, from->y, from->bulge);
        v->z = from->z;
        v->startWidth = from->startWidth;
        v->endWidth = from->endWidth;
        v->copyExtraFrom(*from);
    }
    pl.vertices.items.back()->breakAfter = true;
}

// The closed flag belongs to the whole polyline, so paths appended later are all open or all
// closed like those of the source. The result has no vertices yet and must pass through Sealed
// before it is used.
std::unique_ptr<PolylineEntity> EmptyLike(const PolylineEntity& source)
{
    auto pl = std::make_unique<PolylineEntity>();
    source.copyCommonTo(*pl);
    pl->closed = source.closed;
    pl->filled = source.filled;
    return pl;
}

std::unique_ptr<Entity> Sealed(std::unique_ptr<PolylineEntity> pl)
{
    // No vertices means that nothing is left of the entity. The null result is skipped by Replace,
    // which then just erases the source.
    if (pl->vertices.items.isEmpty())
        return nullptr;
    // A break flag separates a path from the next one, and after the last path there is none.
    // geometryChanged comes after this and after the direct writes to the vertices, so that it
    // covers them.
    pl->vertices.items.back()->breakAfter = false;
    pl->geometryChanged();
    return pl;
}

// `source` with its path `path` replaced by the open chains `parts`, each a
// path of its own (none: the path goes); the other paths are kept exactly.
std::unique_ptr<Entity> WithPathReplaced(const PolylineEntity& source, int path, const QVector<Chain>& parts)
{
    std::unique_ptr<PolylineEntity> pl = EmptyLike(source);
    const QVector<PolylineEntity::Path> paths = PolylineEntity::PathsOf(source.vertices.items);
    // The order of the paths is kept: with paths 0, 1, 2 and path 1 replaced by two parts, the
    // result holds path 0, both parts, then path 2.
    for (int i = 0; i < paths.size(); ++i) {
        if (i != path) {
            AppendPath(*pl, source, paths[i]);
            continue;
        }
        for (const Chain& c : parts)
            if (!c.isEmpty())
                AppendChain(*pl, c);
    }
    return Sealed(std::move(pl));
}

// Parameters where `chain` meets the pieces of the edges (the entity itself left out).
QVector<double> CutsOf(const Chain& chain, Handle self, const QVector<Handle>& edges)
{
    QVector<double> cuts;
    QVector<Piece> pieces;
    QVector<QPair<double, double>> hits;
    for (Handle h : edges) {
        if (h == self)
            continue;
        const Entity* e = LiveEntity(h);
        if (!e)
            continue;
        pieces.clear();
        CuttingPieces(*e, pieces);
        for (int i = 0; i < chain.pieces.size(); ++i)
            for (const Piece& q : pieces) {
                // Emptied for each pair, so that a hit is counted once and with the index of its
                // own piece.
                hits.clear();
                Intersect(chain.pieces[i], q, false, hits);
                // The piece index turns a position on the piece into a chain parameter: t = 0.25
                // on piece 2 is 2.25. A hit at t = 1 on piece 1 and one at t = 0 on piece 2 both
                // give 2.0; such duplicates stay in the list.
                for (const auto& hit : hits)
                    cuts.push_back(i + hit.first);
            }
    }
    // trimAt relies on ascending order, both in its search for neighbours and when it takes the
    // front and back cuts.
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

// Replaces an entity by new ones (event 27 for it first).
bool Replace(Edit& edit, Handle h, std::vector<std::unique_ptr<Entity>> made)
{
    // The block is read before the erase, as the entity is not touched afterwards. If the erase is
    // refused, nothing is added and the new entities are destroyed with `made`.
    Entity* e = LiveEntity(h);
    Block* b = e ? e->block() : nullptr;
    if (!b || !edit.erase(h))
        return false;
    for (auto& x : made)
        if (x)
            edit.add(*b, std::move(x), false);
    return true;
}

// Replaces an entity by the pieces of its chain.
bool Replace(Edit& edit, Handle h, const QVector<Chain>& parts)
{
    Entity* e = LiveEntity(h);
    Block* b = e ? e->block() : nullptr;
    if (!b)
        return false;
    std::vector<std::unique_ptr<Entity>> made;
    // The new entities are built while the source is still in place, because EntityFromChain reads
    // its common data. With no parts the entity is simply erased.
    for (const Chain& c : parts)
        if (!c.isEmpty())
            if (std::unique_ptr<Entity> x = EntityFromChain(c, *e))
                made.push_back(std::move(x));
    if (!edit.erase(h))
        return false;
    for (auto& x : made)
        edit.add(*b, std::move(x), false);
    return true;
}

// The edges of trim and extend: the selection, or every visible entity
// when Enter is given without one.
class EdgeTool : public EditTool {
public:
    EdgeTool(EngineWindow& w, int number, const QString& caption) : EditTool(w, number, caption) {}

protected:
    QString selectionPrompt() const override
    {
        return caption() + QStringLiteral(" : sélectionnez les arêtes, Entrée pour prendre tous les objets");
    }
    void emptySelection() override
    {
        m_everything = true;
        begin();
    }
    QVector<Handle> edges() const
    {
        // In the mode without a selection the block is walked again at each call, so pieces left
        // by an earlier trim act as edges for the next click.
        if (!m_everything)
            return selection();
        QVector<Handle> out;
        if (const Block* b = block())
            for (const Entity* e = b->first(); e; e = e->next)
                if (e->isShown())
                    out.push_back(e->handle());
        return out;
    }

private:
    bool m_everything = false;
};

} // namespace

// ------------------------------------------------------------------ trim

namespace {

class TrimTool : public EdgeTool {
public:
    TrimTool(EngineWindow& w, int number) : EdgeTool(w, number, QStringLiteral("Découpe")) {}
    void begin() override { ask(); }
    void step(const QPointF& p) override { trimAt(p); }

private:
    void ask() { prompt(QStringLiteral("Découpe : cliquez la partie à enlever, Entrée pour terminer")); }
    void trimAt(const QPointF& p)
    {
        Entity* e = m_window.pick(p.x(), p.y());
        Picked picked;
        if (!e || !PickChain(*e, p, picked)) {
            prompt(QStringLiteral("Découpe : pas de ligne, d'arc, de cercle ou de polyligne ici"));
            return;
        }
        const Chain& chain = picked.chain();
        const Handle h = e->handle();
        const QVector<double> cuts = CutsOf(chain, h, edges());
        const double at = chain.nearest(p);
        // Parameters start at 0, so -1 can stand for "no cut on this side".
        double below = -1, above = -1;
        // With ascending cuts, `below` ends on the last cut before the pick and `above` stays on
        // the first one after it. Cuts 0.2, 0.6 and 0.9 with a pick at 0.7 give 0.6 and 0.9. A cut
        // within kSame of the pick counts for neither side.
        for (double c : cuts) {
            if (c < at - kSame)
                below = c;
            else if (c > at + kSame && above < 0)
                above = c;
        }
        QVector<Chain> parts;
        if (chain.closed) {
            // A single cut opens a closed contour but bounds no part that could be removed.
            if (cuts.size() < 2) {
                prompt(QStringLiteral("Découpe : il faut deux coupures sur un contour fermé"));
                return;
            }
            // On a closed chain a missing neighbour is found by going round: before the first cut
            // comes the last, and after the last comes the first.
            if (below < 0)
                below = cuts.back();
            if (above < 0)
                above = cuts.front();
            // This keeps the part without the pick. With cuts 0.5 and 2.5 on four pieces, a pick
            // at 1 keeps 2.5 forward across the end to 0.5; a pick at 3 wraps `above` to 0.5, and
            // part(0.5, 2.5) stays.
            parts.push_back(above < below ? chain.part(above, below) : chain.partAcross(above, below));
        } else {
            if (below < 0 && above < 0) {
                prompt(QStringLiteral("Découpe : aucune arête ne coupe cet objet"));
                return;
            }
            // A cut at the very start would leave a piece of no length, so it yields no part. The
            // same holds at the end below; when both neighbours lie on the ends, `parts` stays
            // empty and the picked path goes as a whole.
            if (below > kSame)
                parts.push_back(chain.part(0, below));
            if (above >= 0 && above < chain.end() - kSame)
                parts.push_back(chain.part(above, chain.end()));
        }
        if (Drawing* d = drawing()) {
            Edit edit(*d, caption());
            if (!picked.several()) {
                Replace(edit, h, parts);
            } else {
                // The other paths stay in the entity; what is left of a
                // closed path cannot, as every path of a closed polyline closes.
                const auto& pl = static_cast<const PolylineEntity&>(*e);
                std::vector<std::unique_ptr<Entity>> made;
                // An open path is replaced within the polyline by what remains of it. For a closed
                // one the path is taken out here, and its remainder becomes an entity of its own.
                made.push_back(WithPathReplaced(pl, picked.path(), chain.closed ? QVector<Chain>() : parts));
                if (chain.closed)
                    made.push_back(EntityFromChain(parts.front(), pl));
                Replace(edit, h, std::move(made));
            }
        }
        ask();
        repaint();
    }
};

// ------------------------------------------------------------------ extend

class ExtendTool : public EdgeTool {
public:
    ExtendTool(EngineWindow& w, int number) : EdgeTool(w, number, QStringLiteral("Etend")) {}
    void begin() override { ask(); }
    void step(const QPointF& p) override { extendAt(p); }

private:
    void ask() { prompt(QStringLiteral("Etend : cliquez près de l'extrémité à prolonger, Entrée pour terminer")); }

    // The parameter on the end piece's line or circle of the nearest edge
    // beyond that end; false when none.
    bool reach(const Piece& piece, bool atEnd, Handle self, double& t) const
    {
        QVector<Piece> pieces;
        QVector<QPair<double, double>> hits;
        ArcSegment arc;
        const bool curved = BulgeArc(piece.a, piece.b, piece.bulge, arc);
        // One full turn measured in t, where 1 is the arc's own sweep: for a quarter arc it is 4.
        const double turn = curved ? 2 * kPi / std::fabs(arc.sweep) : 0;
        bool found = false;
        for (Handle h : edges()) {
            const Entity* e = h == self ? nullptr : LiveEntity(h);
            if (!e)
                continue;
            pieces.clear();
            CuttingPieces(*e, pieces);
            for (const Piece& q : pieces) {
                hits.clear();
                // Just the extended piece is unbounded; the edge keeps its real extent, so an
                // entity is not lengthened to a point where the edge does not reach.
                Intersect(piece, q, true, hits);
                for (const auto& hit : hits) {
                    // On a circle the hits come as forward parameters from the start. For a
                    // quarter arc a hit at 3.5 becomes 3.5 - 4 = -0.5, half a sweep before the
                    // start.
                    double v = hit.first;
                    if (curved && !atEnd && v > 1)
                        v -= turn;   // before the start, going backwards
                    // Hits on the piece itself or at its present end do not lengthen it. Among the
                    // rest the nearest wins: the smallest t above 1 at the end, the largest below
                    // 0 at the start. t is written only when a hit qualifies.
                    if (atEnd ? v > 1 + kSame : v < -kSame) {
                        if (!found || (atEnd ? v < t : v > t))
                            t = v;
                        found = true;
                    }
                }
            }
        }
        return found;
    }

    void extendAt(const QPointF& p)
    {
        Entity* e = m_window.pick(p.x(), p.y());
        Picked picked;
        if (!e || (e->type() != kLine && e->type() != kArc && e->type() != kPolyline) || !PickChain(*e, p, picked)
            || picked.chain().closed) {
            prompt(QStringLiteral("Etend : pas de ligne, d'arc ou de polyligne ouverte ici"));
            return;
        }
        const Chain& chain = picked.chain();
        const Handle h = e->handle();
        // The half is counted in pieces, not in length: on a chain of four pieces a pick at 2.3
        // takes the end, even if the last pieces are short.
        const bool atEnd = chain.nearest(p) > chain.end() / 2;
        const Piece piece = atEnd ? chain.pieces.back() : chain.pieces.front();
        double t = 0;
        if (!reach(piece, atEnd, h, t)) {
            prompt(QStringLiteral("Etend : aucune arête à atteindre"));
            return;
        }
        const QPointF from = atEnd ? piece.b : piece.a;
        const QPointF to = piece.at(t);
        Drawing* d = drawing();
        if (!d)
            return;
        Edit edit(*d, caption());
        // allowPointEdit can refuse the change, and the entity is fetched again after it because
        // the old pointer may no longer hold.
        if (!edit.allowPointEdit(h, to.x() - from.x(), to.y() - from.y()) || !(e = LiveEntity(h)))
            return;
        ArcSegment arc;
        const bool curved = BulgeArc(piece.a, piece.b, piece.bulge, arc);
        switch (e->type()) {
        case kLine:
            // 3121 and 3122 are the coordinates of the line's first point, 3124 and 3125 those of
            // its second.
            edit.write(h, atEnd ? 3124 : 3121, Value::ofFloat(to.x()));
            edit.write(h, atEnd ? 3125 : 3122, Value::ofFloat(to.y()));
            break;
        case kArc: {
            const auto* a = static_cast<const ArcEntity*>(e);
            // Taken before the writes, so that both new values below are computed from the old
            // sweep.
            const double sweep = a->sweep;
            if (atEnd) {
                // The start angle stays and the sweep grows: 90 degrees with t = 1.5 becomes 135.
                edit.write(h, 3236, Value::ofFloat(sweep * t));
            } else {
                // Here t is negative. A start at 0 degrees with a sweep of 90 and t = -0.5 gives a
                // start of -45 and a sweep of 135, so the other end stays at 90.
                edit.write(h, 3235, Value::ofFloat(a->startAngle + sweep * t));
                edit.write(h, 3236, Value::ofFloat(sweep * (1 - t)));
            }
            break;
        }
        default: {
            // The end of the picked path.
            const auto* pl = static_cast<const PolylineEntity*>(e);
            const QVector<Vertex*>& list = pl->vertices.items;
            const PolylineEntity::Path path = PolylineEntity::PathsOf(list)[picked.path()];
            const Vertex* moved = list[atEnd ? path.last : path.first];
            // A bulge is stored on the vertex where its segment begins. For the last segment that
            // is the vertex before the moved one, for the first segment the moved vertex itself.
            const Vertex* bulged = list[atEnd ? path.last - 1 : path.first];
            edit.write(moved->handle(), 5001, Value::ofFloat(to.x()));
            edit.write(moved->handle(), 5002, Value::ofFloat(to.y()));
            // Moving the end alone would change the circle, so the bulge, the tangent of a quarter
            // of the sweep, is written anew. A quarter arc has 0.414; with t = 1.5 at the end, or
            // t = -0.5 at the start, the sweep is 135 degrees and the bulge 0.668. A straight
            // segment keeps its 0.
            if (curved)
                edit.write(bulged->handle(), 5021,
                           Value::ofFloat(std::tan(arc.sweep * (atEnd ? t : 1 - t) / 4)));
            break;
        }
        }
        edit.commit();
        ask();
        repaint();
    }
};

// ------------------------------------------------------------------ offset

class OffsetTool : public Tool {
public:
    using Tool::Tool;
    void start() override { askDistance(); }
    void point(const QPointF& p) override
    {
        if (m_stage == 1) {
            Entity* e = m_window.pick(p.x(), p.y());
            Picked picked;
            if (!e || !PickChain(*e, p, picked)) {
                prompt(QStringLiteral("Décalage : pas de ligne, d'arc, de cercle ou de polyligne ici"));
                return;
            }
            m_entity = e->handle();
            // The chains are built again in make(), and the stored pick leads PickChain back to
            // the path meant here.
            m_pick = p;
            m_stage = 2;
            prompt(QStringLiteral("Décalage : cliquez du côté du décalage"));
            return;
        }
        if (m_stage == 2) {
            make(p);
            m_stage = 1;
            prompt(QStringLiteral("Décalage : objet suivant, Entrée pour terminer"));
        }
    }
    bool text(const QString& t) override
    {
        if (m_stage == 0) {
            double d = 0;
            if (t.trimmed().isEmpty() && m_distance > 0) {
                m_stage = 1;
            } else if (ParseReal(t, d) && d > 0) {
                // The distance is kept positive; its sign comes from the side clicked later.
                m_distance = d;
                m_stage = 1;
            } else {
                return Tool::text(t);
            }
            prompt(QStringLiteral("Décalage : sélectionnez l'objet à décaler"));
            return true;
        }
        if (t.trimmed().isEmpty()) {
            end(false);
            return true;
        }
        return Tool::text(t);
    }
    void done() override
    {
        if (m_stage == 0)
            text(QString());
        else
            end(false);
    }

private:
    void askDistance()
    {
        prompt(m_distance > 0 ? QStringLiteral("Décalage : distance <%1>").arg(FormatLength(drawing(), m_distance))
                              : QStringLiteral("Décalage : distance"));
    }
    void make(const QPointF& side)
    {
        Entity* e = LiveEntity(m_entity);
        Drawing* d = drawing();
        Picked picked;
        if (!e || !d || !e->block() || !PickChain(*e, m_pick, picked))
            return;
        // The side is read on the path picked; every path of a polyline moves
        // by the same distance to the same side of its travel, so that the
        // holes of a contour move with it.
        const Chain& chain = picked.chain();
        const double s = chain.nearest(side);
        // At the far end s equals the number of pieces, one past the last index. With three pieces
        // and s = 3 the limit gives piece 2, and s - i is then 1, its end.
        const int i = std::min(int(s), int(chain.pieces.size()) - 1);
        const QPointF on = chain.at(s);
        const QPointF dir = chain.pieces[i].direction(s - i);
        // Positive when the click lies left of the travel: for direction (1, 0) and a click 2
        // above the line it is 1 * 2 - 0 = 2. A click exactly on the line counts as left.
        const double cross = dir.x() * (side.y() - on.y()) - dir.y() * (side.x() - on.x());
        const double distance = cross >= 0 ? m_distance : -m_distance;
        std::unique_ptr<Entity> made;
        if (e->type() == kCircle) {
            const auto* c = static_cast<const CircleEntity*>(e);
            // With radius 5 and distance 2, a click inside gives 3 and one outside gives 7. At 0
            // or less `made` stays null and the message below is shown.
            const double r = c->radius - distance;   // left of the counter-clockwise circle: inside
            if (r > 0) {
                auto n = std::make_unique<CircleEntity>();
                c->copyCommonTo(*n);
                n->cx = c->cx;
                n->cy = c->cy;
                n->radius = r;
                made = std::move(n);
            }
        } else if (!picked.several()) {
            Chain out;
            if (OffsetChain(chain, distance, out))
                made = EntityFromChain(out, *e);
        } else {
            std::unique_ptr<PolylineEntity> pl = EmptyLike(static_cast<const PolylineEntity&>(*e));
            // All paths move or none does: after the first path that cannot be offset the others
            // are not tried, and the polyline built so far is dropped.
            bool all = true;
            for (const Chain& c : picked.chains) {
                Chain out;
                all = all && OffsetChain(c, distance, out);
                if (all)
                    AppendChain(*pl, out);
            }
            if (all)
                made = Sealed(std::move(pl));
        }
        if (!made) {
            prompt(QStringLiteral("Décalage : impossible à cette distance"));
            return;
        }
        // The source entity stays as it is; the offset one is added to the same block.
        Edit edit(*d, QStringLiteral("Décalage"));
        edit.add(*e->block(), std::move(made), false);
    }
    // 0 waits for the distance, 1 for the object, 2 for the side. After a side click the tool goes
    // back to 1, so one distance serves for several objects.
    int m_stage = 0;
    double m_distance = 0;
    Handle m_entity = 0;
    QPointF m_pick;
};

// ------------------------------------------------------------------ break

class BreakTool : public Tool {
public:
    using Tool::Tool;
    void start() override { prompt(QStringLiteral("Arret : sélectionnez l'objet au premier point de coupure")); }
    void point(const QPointF& p) override
    {
        // A zero handle means that the first point is still to come. The handle stays set when a
        // second point is turned down, so the user can try another one.
        if (!m_entity) {
            Entity* e = m_window.pick(p.x(), p.y());
            Chain chain;
            if (!e || !SingleChain(*e, chain)) {
                prompt(QStringLiteral("Arret : pas de ligne, d'arc, de cercle ou de polyligne simple ici"));
                return;
            }
            m_entity = e->handle();
            m_first = p;
            prompt(QStringLiteral("Arret : second point, Entrée pour couper en ce point"));
            return;
        }
        breakBetween(m_first, p);
    }
    bool text(const QString& t) override
    {
        if (m_entity && t.trimmed().isEmpty()) {
            // The same point given twice makes both parameters equal, which cuts an open chain in
            // two without removing anything.
            breakBetween(m_first, m_first);
            return true;
        }
        return Tool::text(t);
    }
    void done() override
    {
        if (m_entity)
            breakBetween(m_first, m_first);
        else
            end(false);
    }
    const QPointF* reference() const override { return m_entity ? &m_first : nullptr; }

private:
    void breakBetween(const QPointF& a, const QPointF& b)
    {
        Entity* e = LiveEntity(m_entity);
        Drawing* d = drawing();
        Chain chain;
        if (!e || !d || !SingleChain(*e, chain)) {
            end(true);
            return;
        }
        // Both points are projected onto the chain, so the second one need not lie on the entity.
        double s0 = chain.nearest(a), s1 = chain.nearest(b);
        QVector<Chain> parts;
        // On a closed chain the order of the points decides which side goes. On four pieces, from
        // 1 to 3 keeps the part from 3 across the end to 1; from 3 to 1 removes the part over the
        // end and keeps 1 to 3.
        if (chain.closed) {
            if (std::fabs(s1 - s0) <= kSame) {
                prompt(QStringLiteral("Arret : un contour fermé se coupe entre deux points"));
                return;
            }
            // The part from the first point to the second goes (forward).
            parts.push_back(s0 < s1 ? chain.partAcross(s1, s0) : chain.part(s1, s0));
        } else {
            // An open chain has one stretch between two points, so their order does not matter.
            if (s1 < s0)
                std::swap(s0, s1);
            if (s0 > kSame)
                parts.push_back(chain.part(0, s0));
            if (s1 < chain.end() - kSame)
                parts.push_back(chain.part(s1, chain.end()));
            // One part with equal parameters means that the point is an end of the chain and the
            // part would be the whole entity again. With two distinct points a single part is a
            // valid result.
            if (parts.size() == 1 && std::fabs(s1 - s0) <= kSame) {
                prompt(QStringLiteral("Arret : le point est une extrémité"));
                return;
            }
        }
        {
            Edit edit(*d, QStringLiteral("Arret"));
            Replace(edit, m_entity, parts);
        }
        end(false);
    }
    Handle m_entity = 0;
    QPointF m_first;
};

// ------------------------------------------------------------------ stretch

class StretchTool : public Tool {
public:
    using Tool::Tool;
    void start() override { prompt(QStringLiteral("Etirer : premier coin de la fenêtre de capture")); }
    void point(const QPointF& p) override
    {
        // The number of points is the tool's state. The first two are the corners of the window,
        // and the vector from the third to the fourth is the displacement.
        m_points.push_back(p);
        switch (m_points.size()) {
        case 1: prompt(QStringLiteral("Etirer : second coin")); return;
        case 2: prompt(QStringLiteral("Etirer : point de base")); return;
        case 3: prompt(QStringLiteral("Etirer : point de destination")); return;
        default: apply(); return;
        }
    }
    void moved(const QPointF& p) override { m_cursor = p; m_hasCursor = true; }
    void paint(QPainter& painter) override
    {
        if (m_points.isEmpty() || !m_hasCursor)
            return;
        painter.setPen(QPen(QColor(255, 0, 255), 0, Qt::DashLine));
        // Until the second corner is given, the rectangle follows the cursor.
        const QPointF corner = m_points.size() > 1 ? m_points[1] : m_cursor;
        painter.drawRect(QRectF(m_window.view().toScreen(m_points[0]), m_window.view().toScreen(corner)));
        if (m_points.size() == 3)
            painter.drawLine(m_window.view().toScreen(m_points[2]), m_window.view().toScreen(m_cursor));
    }

private:
    void apply()
    {
        Drawing* d = drawing();
        Block* b = block();
        if (!d || !b) {
            end(true);
            return;
        }
        Box window;
        window.add(m_points[0]);
        window.add(m_points[1]);
        const double dx = m_points[3].x() - m_points[2].x(), dy = m_points[3].y() - m_points[2].y();
        auto inside = [&window](double x, double y) {
            return window.minX <= x && x <= window.maxX && window.minY <= y && y <= window.maxY;
        };
        Edit edit(*d, QStringLiteral("Etirer"));
        for (Handle h : EntitiesInRect(*b, m_points[0], m_points[1], true)) {
            Entity* e = LiveEntity(h);
            if (!e)
                continue;
            const Box bounds = e->bounds();
            // Two opposite corners are enough, as both boxes have sides parallel to the axes. An
            // entity wholly inside moves as a whole, which also serves types whose points are not
            // handled one by one below.
            if (inside(bounds.minX, bounds.minY) && inside(bounds.maxX, bounds.maxY)) {
                edit.move(h, dx, dy);
                continue;
            }
            QVector<QPair<Handle, int>> points;   // object, x number (y follows)
            switch (e->type()) {
            case kLine: {
                const auto* l = static_cast<const LineEntity*>(e);
                if (inside(l->x1, l->y1))
                    points.push_back({h, 3121});
                if (inside(l->x2, l->y2))
                    points.push_back({h, 3124});
                break;
            }
            case kPolyline:
                // Vertices are objects with handles of their own, so they are listed instead of
                // the polyline. Bulges are not written: an arc segment with one moved end keeps
                // its included angle while its radius changes.
                for (const Vertex* v : static_cast<const PolylineEntity*>(e)->vertices.items)
                    if (inside(v->x, v->y))
                        points.push_back({v->handle(), 5001});
                break;
            default:
                // A type that is neither a line, a polyline nor a GenericEntity collects no points
                // here and stays in place when the window covers just part of it.
                if (auto* g = dynamic_cast<GenericEntity*>(e)) {
                    QPointF q;
                    for (int n : GenericEntity::PointNumbers(g->type()))
                        if (g->storedPoint(n, q) && inside(q.x(), q.y()))
                            points.push_back({h, n});
                }
                break;
            }
            // The request is made once per entity, and only if a point of it moves. The entity is
            // checked again afterwards because the request may have led to its removal.
            if (points.isEmpty() || !edit.allowPointEdit(h, dx, dy) || !LiveEntity(h))
                continue;
            for (const auto& p : points) {
                Object* o = Handles().find(p.first);
                if (!o)
                    continue;
                // The displacement is added to the value stored now, so each point keeps its place
                // relative to the others that move. The y value has the number after the x value,
                // such as 3122 after 3121.
                edit.write(p.first, p.second, Value::ofFloat(o->get(p.second).toFloat() + dx));
                edit.write(p.first, p.second + 1, Value::ofFloat(o->get(p.second + 1).toFloat() + dy));
            }
        }
        edit.commit();
        end(false);
    }
    QPointF m_cursor;
    bool m_hasCursor = false;
};

// ------------------------------------------------------------------ fillet

class FilletTool : public Tool {
public:
    using Tool::Tool;
    void start() override { ask(); }
    void point(const QPointF& p) override
    {
        if (m_askRadius)
            return;
        Entity* e = m_window.pick(p.x(), p.y());
        if (!e || e->type() != kLine) {
            prompt(QStringLiteral("Raccord : sélectionnez une ligne"));
            return;
        }
        if (!m_first) {
            m_first = e->handle();
            m_firstPick = p;
            prompt(QStringLiteral("Raccord : seconde ligne"));
            return;
        }
        // A second click on the same line is ignored, since a line has no corner with itself.
        if (e->handle() == m_first)
            return;
        // When fillet() stops with a message the first line stays chosen, and the next click can
        // name another second line.
        fillet(m_first, m_firstPick, e->handle(), p);
    }
    bool text(const QString& t) override
    {
        const QString s = t.trimmed();
        if (m_askRadius) {
            double r = 0;
            // Empty input keeps the current radius. Zero is allowed and makes the lines meet in a
            // sharp corner without an arc.
            if (s.isEmpty() || (ParseReal(s, r) && r >= 0)) {
                if (!s.isEmpty())
                    m_radius = r;
                m_askRadius = false;
                ask();
                return true;
            }
            return Tool::text(t);
        }
        // R is accepted only before the first line is picked.
        if (s.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0 && !m_first) {
            m_askRadius = true;
            prompt(QStringLiteral("Raccord : rayon <%1>").arg(FormatLength(drawing(), m_radius)));
            return true;
        }
        return Tool::text(t);
    }

private:
    void ask()
    {
        prompt(QStringLiteral("Raccord : première ligne ou (R)ayon <%1>").arg(FormatLength(drawing(), m_radius)));
    }
    void fillet(Handle h1, const QPointF& pick1, Handle h2, const QPointF& pick2)
    {
        // The casts hold because point() lets through lines alone; a null from LiveEntity stays
        // null and is caught below.
        auto* l1 = static_cast<LineEntity*>(LiveEntity(h1));
        auto* l2 = static_cast<LineEntity*>(LiveEntity(h2));
        Drawing* d = drawing();
        if (!l1 || !l2 || !d || !l1->block()) {
            end(true);
            return;
        }
        const QPointF a1(l1->x1, l1->y1), b1(l1->x2, l1->y2), a2(l2->x1, l2->y1), b2(l2->x2, l2->y2);
        const QPointF r = b1 - a1, s = b2 - a2;
        const double denom = r.x() * s.y() - r.y() * s.x();
        // The cross product is compared with the squared lengths, so the test does not depend on
        // the scale of the drawing. It also catches a line of no length, whose cross product is 0.
        if (std::fabs(denom) <= 1e-15 * (r.x() * r.x() + r.y() * r.y() + s.x() * s.x() + s.y() * s.y())) {
            prompt(QStringLiteral("Raccord : les lignes sont parallèles"));
            return;
        }
        // Position of the crossing along the first line. From (0, 0) to (4, 0) against (6, -1) to
        // (6, 1): denom is 4 * 2 = 8, t = 6 * 2 / 8 = 1.5, and the corner is (6, 0), beyond the
        // line's end.
        const double t = ((a2.x() - a1.x()) * s.y() - (a2.y() - a1.y()) * s.x()) / denom;
        const QPointF corner = a1 + r * t;
        // The part of each line kept is on the side of its pick.
        auto keptEnd = [&corner](const QPointF& a, const QPointF& b, const QPointF& pick, QPointF& dir, bool& keepA) {
            const QPointF d = b - a;
            // Not zero, because the parallel test above has already turned away lines without
            // length.
            const double len = std::hypot(d.x(), d.y());
            QPointF u = d / len;
            // Position of the pick along the line, measured from the corner. When it is negative
            // the unit vector is turned round, so that u points from the corner towards the pick.
            const double side = (pick.x() - corner.x()) * u.x() + (pick.y() - corner.y()) * u.y();
            if (side < 0)
                u = -u;
            dir = u;
            const double da = (a.x() - corner.x()) * u.x() + (a.y() - corner.y()) * u.y();
            const double db = (b.x() - corner.x()) * u.x() + (b.y() - corner.y()) * u.y();
            // The end farther out on the pick's side stays, and its distance from the corner is
            // returned as the room for the arc. For the line (0, 0) to (4, 0) with corner (6, 0)
            // and pick (1, 0), u is (-1, 0), da is 6 and db is 2, so a is kept.
            keepA = da >= db;
            return keepA ? da : db;
        };
        QPointF u1, u2;
        bool keepA1 = true, keepA2 = true;
        const double reach1 = keptEnd(a1, b1, pick1, u1, keepA1);
        const double reach2 = keptEnd(a2, b2, pick2, u2, keepA2);
        // With radius 0 these stay on the corner, and both lines are drawn to it.
        QPointF t1 = corner, t2 = corner;
        std::unique_ptr<ArcEntity> arc;
        if (m_radius > 0) {
            // Rounding can push the product of two unit vectors slightly past 1, where acos has no
            // value.
            const double cosTheta = std::clamp(u1.x() * u2.x() + u1.y() * u2.y(), -1.0, 1.0);
            const double theta = std::acos(cosTheta);
            // Near 0 the tangent of the half angle vanishes, and near 180 degrees u1 + u2 has no
            // length to divide by; both cases would spoil the steps below.
            if (theta < 1e-9 || theta > kPi - 1e-9) {
                prompt(QStringLiteral("Raccord : les lignes sont parallèles"));
                return;
            }
            // Distance from the corner to each tangent point. At a right angle with radius 2 it is
            // 2 / tan 45 = 2, and the centre lies 2 / sin 45 = 2.83 from the corner. Each kept
            // part must be at least that long, or the arc would start beyond its end.
            const double along = m_radius / std::tan(theta / 2);
            if (along > reach1 || along > reach2) {
                prompt(QStringLiteral("Raccord : le rayon est trop grand"));
                return;
            }
            t1 = corner + u1 * along;
            t2 = corner + u2 * along;
            // The sum of two unit vectors halves the angle between them, and the centre lies on
            // that line.
            QPointF bisector = u1 + u2;
            bisector /= std::hypot(bisector.x(), bisector.y());
            const QPointF centre = corner + bisector * (m_radius / std::sin(theta / 2));
            const double start = std::atan2(t1.y() - centre.y(), t1.x() - centre.x());
            const double cross = (t1.x() - centre.x()) * (t2.y() - centre.y()) - (t1.y() - centre.y()) * (t2.x() - centre.x());
            arc = std::make_unique<ArcEntity>();
            l1->copyCommonTo(*arc);
            arc->cx = centre.x();
            arc->cy = centre.y();
            arc->radius = m_radius;
            arc->startAngle = start;
            // The radii to the tangent points are at right angles to the lines, so the arc turns
            // by 180 degrees less the corner angle: 120 for a corner of 60. The sign leads from t1
            // to t2 the short way. With u1 = (1, 0), u2 = (0, 1) and radius 2, the centre is (2,
            // 2), the start -90 and cross -4, so the sweep is -90 and ends at (0, 2).
            arc->sweep = (cross >= 0 ? 1 : -1) * (kPi - theta);
        }
        Edit edit(*d, QStringLiteral("Raccord"));
        auto trimLine = [&edit](Handle h, bool keepA, const QPointF& oldEnd, const QPointF& to) {
            // The request is made for each line separately; if it is refused for one, that line
            // stays as it was and the rest goes on.
            if (!edit.allowPointEdit(h, to.x() - oldEnd.x(), to.y() - oldEnd.y()) || !LiveEntity(h))
                return;
            // The end that is not kept moves: the second point when a stays, otherwise the first.
            edit.write(h, keepA ? 3124 : 3121, Value::ofFloat(to.x()));
            edit.write(h, keepA ? 3125 : 3122, Value::ofFloat(to.y()));
        };
        trimLine(h1, keepA1, keepA1 ? b1 : a1, t1);
        trimLine(h2, keepA2, keepA2 ? b2 : a2, t2);
        // The first line is looked up again because the edits above may have removed it; without
        // it there is no block to put the arc in.
        if (arc)
            if (Entity* e = LiveEntity(h1); e && e->block())
                edit.add(*e->block(), std::move(arc), false);
        edit.commit();
        // Ready for the next pair of lines, with the same radius.
        m_first = 0;
        ask();
        repaint();
    }
    Handle m_first = 0;
    QPointF m_firstPick;
    double m_radius = 0;
    bool m_askRadius = false;
};

} // namespace

std::unique_ptr<Tool> MakeCutTool(EngineWindow& w, int number)
{
    switch (number) {
    case 318: return std::make_unique<TrimTool>(w, number);
    case 319: return std::make_unique<ExtendTool>(w, number);
    case 320: return std::make_unique<OffsetTool>(w, number);
    case 321: return std::make_unique<BreakTool>(w, number);
    case 322: return std::make_unique<StretchTool>(w, number);
    case 323: return std::make_unique<FilletTool>(w, number);
    // Numbers outside 318 to 323 are handed on to the drawing tools, so a caller can ask here for
    // either kind.
    default: return MakeDrawTool(w, number);
    }
}

} // namespace engine::ui
