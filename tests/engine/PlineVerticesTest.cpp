// PlineVerticesTest.cpp: all the vertices of a polyline read in one call
// (lcPlineGetVertices) against the same vertices read one by one, the
// caller's array too small, and the refused arguments.
#include "EngineFixture.h"

using namespace enginetest;

namespace {

// Compares the bulk read of a polyline's vertices with the same vertices fetched one at a time.
// Each case describes a polyline, its break flags and whether arcs are flattened; the test builds
// it, asks for the count, then reads into marked arrays to catch writes outside the allowed room.
// A second parameterised fixture passes bad arguments and expects -1 with an error code.
struct VerticesCase {
    const char* name;
    std::vector<Point2> points;
    bool closed;
    std::vector<int32_t> breaks; // vertices given the break flag (5005)
    bool simplified;             // arcs shown as their flattened points
};

class PlineVertices : public EngineTest, public ::testing::WithParamInterface<VerticesCase> {};

// What the one-by-one getters give for vertex i.
LcPlineVertex OneByOne(LcHandle pl, int32_t i)
{
    // The break property is turned into the same bit the bulk read uses, with 0 otherwise.
    // Comparing whole flag values therefore also catches a stray extra bit.
    const LcHandle v = lcPlineGetVer(pl, i);
    return {lcPropGetFloat(v, 5001), lcPropGetFloat(v, 5002), lcPropGetBool(v, 5005) ? LC_VERTEX_BREAK : 0};
}

TEST_P(PlineVertices, OneCallGivesWhatTheVertexGettersGive)
{
    const VerticesCase& c = GetParam();
    const LcHandle pl = Polyline(c.points, c.closed);
    // Done before flattening, while the indices still number the vertices given in the case.
    for (int32_t i : c.breaks)
        lcPropPutBool(lcPlineGetVer(pl, i), 5005, 1);
    lcPlineSimple(pl, c.simplified ? 1 : 0, 0);
    // Read after the flattening switch, since flattened arcs change the number of vertices.
    const int32_t count = lcPropGetInt(pl, 3302);
    ASSERT_EQ(lcPlineGetVertices(pl, nullptr, 0), count) << "the count alone";

    // One slot more than needed, marked, so that a write past the count shows.
    const LcPlineVertex mark{-7, -7, 99};
    // The full size, count + 1, is passed as room, so the call is permitted to touch the extra
    // slot and only its own count holds it back. For the empty polyline the array is just that
    // marked slot and the loop below does not run.
    std::vector<LcPlineVertex> got(size_t(count) + 1, mark);
    ASSERT_EQ(lcPlineGetVertices(pl, got.data(), int32_t(got.size())), count);
    for (int32_t i = 0; i < count; ++i) {
        const LcPlineVertex want = OneByOne(pl, i);
        EXPECT_EQ(got[size_t(i)].x, want.x) << "vertex " << i;
        EXPECT_EQ(got[size_t(i)].y, want.y) << "vertex " << i;
        EXPECT_EQ(got[size_t(i)].flags, want.flags) << "vertex " << i;
    }
    EXPECT_EQ(got.back().flags, 99) << "nothing written past the count";

    // Too small an array: its room filled, the whole count answered.
    if (count >= 2) {
        // The array has two slots but the call is told of one: slot 0 must be filled, slot 1 must
        // keep its mark of 99, and the answer is still the whole count. Polylines with fewer than
        // two vertices cannot be cut short this way.
        std::vector<LcPlineVertex> part(2, mark);
        EXPECT_EQ(lcPlineGetVertices(pl, part.data(), 1), count);
        EXPECT_EQ(part[0].x, OneByOne(pl, 0).x);
        EXPECT_EQ(part[1].flags, 99) << "nothing written past the room";
    }
}

// The third number of a point is its bulge. The last two cases share points and break flag, but
// one keeps the arcs as vertices and the other reads the flattened points. Case names become test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Polylines, PlineVertices,
    ::testing::Values(VerticesCase{"Empty", {}, false, {}, false},
                      VerticesCase{"OneVertex", {{3.5, -2.25}}, false, {}, false},
                      VerticesCase{"OpenLine", {{0, 0}, {10.125, 0}, {10, 1e6 + 0.01}}, false, {}, false},
                      VerticesCase{"ClosedSquare", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, {}, false},
                      VerticesCase{"BreaksEndPaths",
                                   {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {5, 0}, {6, 0}, {6, 1}},
                                   true,
                                   {3, 6},
                                   false},
                      VerticesCase{"BulgesKeptAsVertices", {{0, 0, 1}, {2, 0, -0.5}, {2, 2}}, false, {1}, false},
                      VerticesCase{"BulgesFlattened", {{0, 0, 1}, {2, 0, -0.5}, {2, 2}}, true, {1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlineVertices, FlattenedArcsGiveMoreVerticesThanGiven)
{
    // A bulge of 1 is a half circle, here from (0, 0) to (2, 0). The test asks for more than the
    // two given vertices, not an exact number, so the fineness of the flattening stays free.
    const LcHandle pl = Polyline({{0, 0, 1}, {2, 0}}, false);
    lcPlineSimple(pl, 1, 0);
    EXPECT_GT(lcPlineGetVertices(pl, nullptr, 0), 2);
}

struct RefusedCase {
    const char* name;
    int kind; // 0 unknown handle, 1 a line, 2 negative room, 3 no array with room
};

class PlineVerticesRefused : public EngineTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PlineVerticesRefused, AnswersMinusOneWithAnArgumentError)
{
    const LcHandle pl = Polyline({{0, 0}, {1, 1}}, false);
    const LcHandle line = lcBlockAddLine(model, 0, 0, 5, 5);
    LcPlineVertex room[2]{};
    int32_t answer = 0;
    // Each kind spoils one argument and keeps the others valid, so the refusal can be put down to
    // that argument.
    switch (GetParam().kind) {
    case 0:
        answer = lcPlineGetVertices(0x7ffffff0u, room, 2);
        break;
    case 1:
        answer = lcPlineGetVertices(line, room, 2);
        break;
    case 2:
        answer = lcPlineGetVertices(pl, room, -1);
        break;
    default:
        // A null array is accepted with room 0, where it asks for the count, but refused once room
        // is claimed.
        answer = lcPlineGetVertices(pl, nullptr, 2);
        break;
    }
    EXPECT_EQ(answer, -1);
    // The same code is expected for all four kinds, and it is read before any further engine call
    // other than the test's own checks.
    EXPECT_EQ(lcGetErrorCode(), 6);
    EXPECT_EQ(room[0].x, 0.0) << "nothing written";
}

INSTANTIATE_TEST_SUITE_P(Arguments, PlineVerticesRefused,
                         ::testing::Values(RefusedCase{"UnknownHandle", 0}, RefusedCase{"NotAPolyline", 1},
                                           RefusedCase{"NegativeRoom", 2}, RefusedCase{"NoArrayWithRoom", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
