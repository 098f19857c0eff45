// BlockRefs.cpp: the block-reference and attribute wrappers.
#include "drawing/wrappers/BlockRefs.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/Utilities.h"
#include "drawing/wrappers/DataString.h"
#include "drawing/wrappers/PixelDrawing.h"
#include "drawing/wrappers/Selection.h"
#include "drawing/wrappers/TableObjects.h"

#include <algorithm>
#include <cmath>

namespace {

// The key of the dependents list: entity identifiers separated by "|".
const QString kDependentsKey = QStringLiteral("SCO");

} // namespace

// The engine call takes x, y and a single scale but no height, so z follows as a separate property
// write. handle_ must be bound first, because SetZ writes through it.
LcHandle cBlockRef::Add(LcHandle block, LcHandle shown, double x, double y, double z, double scale, double angle)
{
    handle_ = lcBlockAddBlockRef(block, shown, x, y, scale, angle);
    SetZ(z);
    return handle_;
}

double cBlockRef::GetX() const
{
    return PropFloat(LC_PROP_BLKREF_X);
}

void cBlockRef::SetX(double x)
{
    PutFloat(LC_PROP_BLKREF_X, x);
}

double cBlockRef::GetY() const
{
    return PropFloat(LC_PROP_BLKREF_Y);
}

void cBlockRef::SetY(double y)
{
    PutFloat(LC_PROP_BLKREF_Y, y);
}

double cBlockRef::GetAngle() const
{
    return PropFloat(LC_PROP_BLKREF_ANGLE);
}

void cBlockRef::SetAngle(double angle)
{
    PutFloat(LC_PROP_BLKREF_ANGLE, angle);
}

void cBlockRef::SetRefBlock(LcHandle block)
{
    PutHandle(LC_PROP_BLKREF_BLOCK, block);
}

double cBlockRef::GetFloat3536() const
{
    return PropFloat(LC_PROP_BLKREF_SIZE_3536);
}

double cBlockRef::GetFloat3537() const
{
    return PropFloat(LC_PROP_BLKREF_SIZE_3537);
}

// Starts the walk and parks the cursor in attribute_. GetAttributeValues and ListAttributes move
// the same cursor, so calling either one inside a caller's own walk leaves that walk at its end.
LcHandle cBlockRef::FirstAttribute()
{
    attribute_ = lcBlkRefGetFirstAtt(handle_);
    return attribute_;
}

// Continues from attribute_, so FirstAttribute has to come first; a 0 answer ends the walk.
LcHandle cBlockRef::NextAttribute()
{
    attribute_ = lcBlkRefGetNextAtt(handle_, attribute_);
    return attribute_;
}

QString cBlockRef::GetAttributeValues()
{
    QString values;
    cAtt att;
    for (LcHandle a = FirstAttribute(); a != 0; a = NextAttribute()) {
        att.Bind(a);
        values += att.GetValue() + QLatin1Char('|');
    }
    return values.isEmpty() ? QStringLiteral(" ") : values;
}

void cBlockRef::SetBlockInt3010(int32_t value)
{
    QSet<LcHandle> blocks;
    SetBlockInt3010Visiting(value, blocks, 0);
}

// The set holds blocks, not references, and is shared by the whole walk: two references to the
// same block lead to one pass over its entities. The depth limit also bounds a long chain of
// distinct nested blocks.
void cBlockRef::SetBlockInt3010Visiting(int32_t value, QSet<LcHandle>& blocks, int depth)
{
    // A block is visited once: a self-containing block (which the engine
    // refuses, but a hostile file might still bring) cannot loop.
    const LcHandle shown = GetRefBlock();
    if (depth >= kMaxDepth || blocks.contains(shown))
        return;
    blocks.insert(shown);
    cSelect set;
    set.SelectBlock(shown, 0, false, false);
    for (int32_t i = 0; i < set.Count(); ++i) {
        const LcHandle entity = set.Item(i);
        if (EntType(entity) == LC_ENT_BLOCKREF) {
            cBlockRef(entity).SetBlockInt3010Visiting(value, blocks, depth + 1);
        } else {
            lcPropPutInt(entity, LC_PROP_ENT_INT_3010, value);
            lcEntUpdate(entity);
        }
    }
}

// Reads the list field by field from 1 and stops at the first empty field. Text that is no number
// converts to 0 and is skipped, so "12|x|15" looks up 12 and 15.
QList<LcHandle> cBlockRef::Dependents() const
{
    QList<LcHandle> found;
    const QString list = EntGetXData(handle_, kDependentsKey);
    const LcHandle drawing = GetDrawing();
    const QString pipe = QStringLiteral("|");
    for (int n = 1;; ++n) {
        const QString field = GetField(list, n, pipe);
        if (field.isEmpty())
            break;
        const int32_t id = field.toInt();
        if (id == 0)
            continue;
        const LcHandle dependent = lcDrwGetEntByID(drawing, id);
        // An identifier may no longer resolve, or may name an entity of another type; neither
        // enters the list.
        if (dependent != 0 && EntType(dependent) == LC_ENT_BLOCKREF)
            found.append(dependent);
    }
    return found;
}

LcHandle cBlockRef::GetRefBlock() const
{
    return PropHandle(LC_PROP_BLKREF_BLOCK);
}

int32_t cBlockRef::SetZ(double z)
{
    PutFloat(LC_PROP_ENT_Z, z);
    return 0;
}

int32_t cBlockRef::Erase(int32_t flag)
{
    QSet<LcHandle> visited;
    return EraseVisiting(flag, visited, 0);
}

// Erases depth first, dependents before the reference itself, since the list is read from this
// reference's own data. If A lists B and C, and B lists C, then C goes through B, B follows, A's
// loop finds C already visited, and A goes last.
int32_t cBlockRef::EraseVisiting(int32_t flag, QSet<LcHandle>& visited, int depth)
{
    // Each reference is erased once, however the "SCO" lists of a drawing
    // point at each other (a reference listing itself, two listing each other).
    visited.insert(handle_);
    // At the depth limit the list is no longer followed, but the reference itself is still erased.
    if (depth < kMaxDepth)
        for (const LcHandle dependent : Dependents())
            if (!visited.contains(dependent))
                cBlockRef(dependent).EraseVisiting(flag, visited, depth + 1);
    // The answer covers this reference alone; the results of its dependents are dropped.
    return lcEntErase(handle_, flag);
}

void cBlockRef::DrawInPixels(LcHandle window, LcDeviceContext dc, int32_t colour, int32_t)
{
    PixelCanvas canvas(dc, colour, 3);
    if (!canvas)
        return;
    const QPoint p = DrawingToPixels(window, GetX(), GetY());
    // The marker has a fixed pixel size whatever the zoom. A QRect built from two corners includes
    // both, so it spans 11 pixels centred on the insertion point.
    canvas->drawEllipse(QRect(QPoint(p.x() - 5, p.y() - 5), QPoint(p.x() + 5, p.y() + 5)));
}

// A reference has one vertex, its insertion point. The answer is the index plus one, or -1 when
// there is no such vertex.
int32_t cBlockRef::GetVertex(int32_t i, double& x, double& y, double& z, int32_t&)
{
    if (!HasType(LC_ENT_BLOCKREF))
        return -1;
    z = 0.0;
    if (i != 0)
        return -1;
    x = GetX();
    y = GetY();
    return 1;
}

int32_t cBlockRef::SetVertex(int32_t i, int32_t, double x, double y, double)
{
    if (handle_ != 0 && i == 0) {
        SetX(x);
        SetY(y);
    }
    return -1;
}

// When the insertion point cannot be moved, scales, angle and attributes stay untouched. The
// attributes are walked with the engine calls directly, which leaves the attribute_ cursor where a
// caller had it.
int32_t cBlockRef::TransformPoints(TransformCallback callback)
{
    double x = 0.0, y = 0.0, z = 0.0, nx = 0.0, ny = 0.0;
    if (!MoveInsertion(callback, x, y, z, nx, ny))
        return 1;
    // The symbol keeps its size on the ground: its scales and angle are
    // those of its box, measured over one unit of the block.
    const double scaleX = GetFloat3536();
    const double scaleY = GetFloat3537();
    stLocalMap map;
    // The larger scale magnitude sets the size measured, so a reference with unequal scales is
    // probed over its longer side.
    if (MeasureThrough(callback, x, y, z, nx, ny, std::max(std::fabs(scaleX), std::fabs(scaleY)), map)) {
        const stPlacement box = map.Place(GetAngle());
        // The scales are multiplied by the measured ratios, while the angle is replaced outright:
        // a scale of 2 with Along 1.5 becomes 3.
        PutFloat(LC_PROP_BLKREF_SIZE_3536, scaleX * box.Along);
        PutFloat(LC_PROP_BLKREF_SIZE_3537, scaleY * box.Across);
        SetAngle(box.Angle);
    }
    // Its attributes are texts of their own place.
    for (LcHandle attribute = lcBlkRefGetFirstAtt(handle_); attribute; attribute = lcBlkRefGetNextAtt(handle_, attribute))
        cAtt(attribute).TransformPoints(callback);
    return 1;
}

// The key is removed from the listed references; this reference's own list is not touched here.
void cBlockRef::Explode()
{
    if (EntGetXData(handle_, kDependentsKey).isEmpty())
        return;
    for (const LcHandle dependent : Dependents())
        EntDeleteXData(dependent, kDependentsKey);
}

// Answers -1 for another type, -2 for position, -3 for scales or angle, and 1 for a match. With
// useGiven 0 the offset is taken from the two insertion points, so the position test bites only on
// a given offset: with dx 10, x 5 matches x 15.
double cBlockRef::Compare(LcHandle other, double& dx, double& dy, int32_t useGiven, double tolerance)
{
    if (EntType(other) != LC_ENT_BLOCKREF)
        return -1;
    const cBlockRef them(other);
    if (useGiven == 0) {
        dx = them.GetX() - GetX();
        dy = them.GetY() - GetY();
    }
    if (std::fabs(them.GetX() - dx - GetX()) > tolerance || std::fabs(them.GetY() - dy - GetY()) > tolerance)
        return -2;
    if (SameGeometry(other, tolerance) != 1)
        return -3;
    return 1;
}

// Only 1 means equal; callers must not test for nonzero, because a difference answers -3.
int32_t cBlockRef::SameGeometry(LcHandle other, double tolerance)
{
    if (EntType(other) != LC_ENT_BLOCKREF)
        return 0;
    const cBlockRef them(other);
    if (std::fabs(them.GetFloat3536() - GetFloat3536()) > tolerance
        || std::fabs(them.GetFloat3537() - GetFloat3537()) > tolerance
        || std::fabs(them.GetAngle() - GetAngle()) > tolerance)
        return -3;
    return 1;
}

// A block handle belongs to its own drawing, so the block is found again by name. The reference
// must already sit in the target drawing, as GetDrawing decides where the search runs.
void cBlockRef::ImportDependencies(LcHandle source)
{
    const cBlock shownBySource(cBlockRef(source).GetRefBlock());
    cBlock own;
    own.FindByName(GetDrawing(), shownBySource.GetName());
    SetRefBlock(own.GetHandle());
}

int32_t cBlockRef::ListAttributes(StringObjectList& list)
{
    list.clear();
    cAtt att;
    const QString pipe = QStringLiteral("|");
    for (LcHandle a = FirstAttribute(); a != 0; a = NextAttribute()) {
        att.Bind(a);
        // Each text pairs with its attribute's handle and ends in a space, in the form
        // "3503|3504|value|3502 ".
        list.append({att.GetText3503() + pipe + att.GetText3504() + pipe + att.GetValue() + pipe
                         + att.GetText3502() + QLatin1Char(' '),
                     a});
    }
    return static_cast<int32_t>(list.size());
}

// ---- cAtt

QString cAtt::GetValue() const
{
    return PropText(LC_PROP_ATT_VALUE);
}

QString cAtt::GetText3503() const
{
    return PropText(LC_PROP_ATT_TEXT_3503);
}

QString cAtt::GetText3504() const
{
    return PropText(LC_PROP_ATT_TEXT_3504);
}

QString cAtt::GetText3502() const
{
    return PropText(LC_PROP_ATT_STYLE);
}

LcHandle cAtt::GetTextStyle() const
{
    return PropHandle(LC_PROP_ATT_STYLE);
}

void cAtt::ImportDependencies(LcHandle) {}

int32_t cAtt::TransformPoints(TransformCallback callback)
{
    const double x = PropFloat(LC_PROP_ATT_X);
    const double y = PropFloat(LC_PROP_ATT_Y);
    const double z = PropFloat(LC_PROP_ENT_Z);
    double nx = x, ny = y, nz = z;
    // A callback answer of 0 refuses the point, and nothing has been written by then.
    if (handle_ == 0 || callback(x, y, z, &nx, &ny, &nz, 0) == 0)
        return 0;
    PutFloat(LC_PROP_ATT_X, nx);
    PutFloat(LC_PROP_ATT_Y, ny);
    const double height = PropFloat(LC_PROP_ATT_HEIGHT);
    stLocalMap map;
    // The measure starts from the old position and compares with the moved one, so x and y keep
    // their original values. If it fails, the attribute stays at its new place with its old height
    // and angle.
    if (!MeasureThrough(callback, x, y, z, nx, ny, std::fabs(height), map))
        return 0;
    const stPlacement box = map.Place(PropFloat(LC_PROP_ATT_ANGLE));
    PutFloat(LC_PROP_ATT_HEIGHT, height * box.Across);
    const double factor = PropFloat(LC_PROP_ATT_WIDTH_FACTOR);
    // Text width follows height times factor, and the height has just grown by Across, so the
    // factor takes Along / Across. With height 2, factor 1, Along 3 and Across 2, the height
    // becomes 4 and the factor 1.5, which makes the width three times as large. A factor of zero
    // or less counts as 1.
    PutFloat(LC_PROP_ATT_WIDTH_FACTOR, (factor > 0.0 ? factor : 1.0) * box.Along / box.Across);
    return lcPropPutFloat(handle_, LC_PROP_ATT_ANGLE, box.Angle);
}
