// PropertyList.cpp: the interpreted numbers of every kind of object.
#include "engine/model/PropertyList.h"

#include "engine/model/Entity.h"

#include <initializer_list>

namespace engine {

namespace {

using List = std::initializer_list<PropertyInfo>;

// Tells which property numbers an object has, without reading their values. PropertiesOf picks
// constant tables by the object's kind, and for entities EntityList adds one more by type. Numbers
// from the object's own extra store come last. The tables are not derived from the readProperty
// and writeProperty switches, so a number added there has to be entered here by hand as well.
const List kListTableCommon = {{1001, true}, {1002, false}, {1003, false}, {1004, true},
                           {1015, false}, {1016, false}, {1017, false}, {3026, true}};
const List kListLayer = {{1125, false}, {1127, false}, {1128, false}, {1129, false}, {1131, false},
                     {1132, false}, {1133, false}, {1134, false}, {1135, false}};
const List kListLinetype = {{1151, false}, {1152, true}};
const List kListTextStyle = {{1175, false}};
const List kListBlock = {{1311, false}, {1312, false}, {1313, false}, {1319, true}};
const List kListView = {{1355, false}, {1361, true}, {1362, true}, {1363, true}, {1364, true},
                    {1371, false}, {1372, false}, {1373, false}, {1374, false}, {1381, false},
                    {1382, false}, {1383, false}, {1384, false}, {1385, false}, {1386, false}};
const List kListDrawing = {{401, false}, {402, false}, {403, true}, {414, false}, {416, false},
                       {418, false}, {429, false}, {430, false}, {501, false}, {511, false},
                       {512, false}, {514, false}, {517, false}, {518, true}, {531, true},
                       {539, true}};
// Shared by all entities, whatever their type. 3026 is also in kListTableCommon, but no kind gets
// both tables, so it is not listed twice.
const List kListEntity = {{3002, false}, {3003, false}, {3004, false}, {3005, false}, {3006, false},
                      {3007, false}, {3013, false}, {3016, false}, {3017, true}, {3018, true},
                      {3023, true}, {3024, true}, {3026, true}, {3027, true}, {3029, false},
                      {3033, false}, {3035, false}};
const List kListPoint = {{3102, false}, {3103, false}, {3106, false}, {3107, false}};
const List kListLine = {{3121, false}, {3122, false}, {3123, false}, {3124, false},
                    {3125, false}, {3126, false}, {3131, true}};
const List kListCircle = {{3201, false}, {3202, false}, {3204, false}, {3207, true}, {3208, true}};
const List kListArc = {{3231, false}, {3232, false}, {3234, false}, {3235, false}, {3236, false},
                   {3238, true}, {3239, true}, {3241, true}, {3242, true}, {3244, true},
                   {3245, true}, {3246, true}};
const List kListEllipse = {{3261, false}, {3262, false}, {3264, false}, {3265, false}, {3266, false},
                       {3267, false}, {3268, false}, {3271, true}, {3272, true}, {3273, true},
                       {3274, true}, {3277, true}};
const List kListText = {{3401, false}, {3402, false}, {3405, false}, {3406, false}, {3407, false},
                    {3411, false}, {3412, false}, {3413, false}, {3414, false}, {3416, true},
                    {3417, true}, {3418, true}, {3419, true}, {3420, true}};
const List kListAttribute = {{3502, false}, {3503, false}, {3504, false}, {3505, false},
                         {3506, false}, {3507, false}, {3508, false}, {3509, false},
                         {3510, false}, {3511, false}, {3512, false}, {3513, true}};
const List kListMText = {{3451, false}, {3452, false}, {3455, false}, {3456, false},
                     {3458, false}, {3459, false}, {3460, false}, {3462, false}};
const List kListRect = {{3371, false}, {3372, false}, {3374, false}, {3375, false},
                    {3376, false}, {3381, true}, {3382, true}};
const List kListBlockRef = {{3531, false}, {3532, false}, {3533, false}, {3536, false},
                        {3537, false}, {3540, false}, {3541, true}};
const List kListHatch = {{3631, false}, {3632, false}, {3633, false}, {3634, false}, {3635, true}};
const List kListFace = {{3921, false}, {3922, false}, {3923, false}, {3924, false}, {3925, false},
                    {3926, false}, {3927, false}, {3928, false}, {3929, false}, {3930, false},
                    {3931, false}, {3932, false}, {3933, false}, {3934, false}, {3935, false},
                    {3936, false}};
const List kListTin = {{3841, true}};
// The flag is true for exactly the numbers that PolylineEntity::writeProperty accepts and ignores,
// and false for closed and filled, which it sets. Numbers kept in the extra store need no entry
// here, as PropertiesOf adds them from the object.
const List kListPolyline = {{3302, true}, {3303, true}, {3308, true}, {3309, true},
                        {3310, false}, {3312, false}, {3317, true}};
// The same split as for polylines: the vertex count can't be set, the closed state can.
const List kListMline = {{3354, true}, {3355, false}};
// The seven numbers of Vertex::readProperty, all of them writable. Extra points of the simplified
// list are of the same kind and report the same numbers.
const List kListVertex = {{5001, false}, {5002, false}, {5003, false}, {5005, false},
                      {5011, false}, {5012, false}, {5021, false}};
const List kListRoadPlan = {{3771, true}, {3772, true}};
// Shares 5001 and 5002 with the plain vertex but has no 5003, so the two tables can't stand in for
// each other.
const List kListRoadVertex = {{5001, false}, {5002, false}, {5031, false}, {5032, true}, {5033, true}};
const List kListTinPoint = {{5052, false}, {5053, false}, {5054, false}};
const List kListWindow = {{301, true}, {302, false}, {303, false}};

// A List only points at its array. The tables are constants initialized at namespace level, so
// their arrays last as long as the program; a List assigned later from braces would be left
// pointing at an array that is gone.
void Append(std::vector<PropertyInfo>& out, const List& list)
{
    out.insert(out.end(), list.begin(), list.end());
}

// Null means that the type has no numbers beyond kListEntity, which is not an error. A new type
// with numbers of its own needs a table and a case here, or only its common numbers will be
// listed.
const List* EntityList(int type)
{
    switch (type) {
    case kPoint: return &kListPoint;
    case kLine: return &kListLine;
    case kCircle: return &kListCircle;
    case kArc: return &kListArc;
    case kEllipse: return &kListEllipse;
    case kText: return &kListText;
    case kAttribute: return &kListAttribute;
    case kMText: return &kListMText;
    case kRect: return &kListRect;
    case kBlockRef: return &kListBlockRef;
    case kHatch: return &kListHatch;
    case kFace: return &kListFace;
    case kTin: return &kListTin;
    case kPolyline: return &kListPolyline;
    case kMline: return &kListMline;
    case kRoadPlan: return &kListRoadPlan;
    default: return nullptr;
    }
}

} // namespace

// The order is fixed: common numbers, then those of the kind or type, then the stored ones. A
// polyline gets 17 from kListEntity and 7 from kListPolyline, so its stored numbers begin at the
// 25th entry. Nothing removes duplicates: a stored number that is also in a table would appear
// twice.
std::vector<PropertyInfo> PropertiesOf(const Object& object)
{
    std::vector<PropertyInfo> out;
    switch (object.kind()) {
    case ObjectKind::Drawing: Append(out, kListDrawing); break;
    case ObjectKind::Layer: Append(out, kListTableCommon); Append(out, kListLayer); break;
    case ObjectKind::Linetype: Append(out, kListTableCommon); Append(out, kListLinetype); break;
    case ObjectKind::TextStyle: Append(out, kListTableCommon); Append(out, kListTextStyle); break;
    case ObjectKind::Block: Append(out, kListTableCommon); Append(out, kListBlock); break;
    // Images add nothing to the eight numbers of the common table.
    case ObjectKind::Image: Append(out, kListTableCommon); break;
    case ObjectKind::View: Append(out, kListTableCommon); Append(out, kListView); break;
    case ObjectKind::Entity:
        Append(out, kListEntity);
        // The cast is valid only because the kind has just been found to be Entity; other kinds
        // have no type to ask for.
        if (const List* own = EntityList(static_cast<const Entity&>(object).type()))
            Append(out, *own);
        break;
    case ObjectKind::Vertex: Append(out, kListVertex); break;
    case ObjectKind::TinPoint: Append(out, kListTinPoint); break;
    case ObjectKind::RoadVertex: Append(out, kListRoadVertex); break;
    case ObjectKind::Window: Append(out, kListWindow); break;
    // A kind without a table is not refused: its list holds just the stored numbers, or is empty.
    default: break;
    }
    // The store may be absent, and then there is nothing to add. Stored numbers get the flag
    // false, like the settable ones in the polyline table.
    if (const PropertyStore* extra = object.extra())
        for (const auto& item : extra->items())
            out.push_back({item.first, false});
    return out;
}

} // namespace engine
