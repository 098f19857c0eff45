// CalculsTest.cpp: the "CALCULS" command. One table of scenarios over the
// eight operations: clicks at exact drawing points (through the registry),
// texts typed in the real command strip, the dialogs answered through their
// real widgets; the prompts read from the strip and the published results
// compared with values worked out by hand. Then the keywords, the refused
// bearing, values kept between runs, the live text, and the drawing on the
// canvas during real moves (grabs).
#include "tests/ImagePixels.h"
#include "tests/app/DialogScript.h"
#include "tests/app/commands/CommandsFixture.h"

#include "app/commands/Segment.h"

#include <QLocale>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace apptest;

// One thing the user does: a click at a drawing point, a move there
// (without a device context), or a text typed in the strip.
struct Act {
    enum Kind { Click, Move, Text } kind;
    double x = 0, y = 0;
    const char* text = "";
};
Act C(double x, double y)
{
    return {Act::Click, x, y};
}
Act M(double x, double y)
{
    return {Act::Move, x, y};
}
Act T(const char* text)
{
    return {Act::Text, 0, 0, text};
}

const DialogScript::Step kCancel{false, QString()};
DialogScript::Step Ok(const char* text)
{
    return {true, QString::fromUtf8(text)};
}

struct CalcRow {
    const char* name;
    const char* locale; // "C" or "fr_FR"
    int32_t op;
    std::vector<Act> acts;
    std::vector<DialogScript::Step> dialogs;
    // The first prompt, then the prompt after each act; not checked when empty.
    std::vector<const char*> prompts;
    int32_t count; // 5129 at the end
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // results, in either order
    std::vector<const char*> titles = {};  // the dialogs' titles, when given
    double e1 = NAN, e2 = NAN;              // 5131, 5132 when given
};

// Numbers in prompts and dialogs follow the user's format: the C locale
// unless a row asks for the French one.
class CalculsTest : public CommandsTest {
protected:
    void SetUp() override
    {
        saved_ = QLocale();
        QLocale::setDefault(QLocale(QString::fromLatin1(Locale())));
        CommandsTest::SetUp();
    }
    void TearDown() override
    {
        CommandsTest::TearDown();
        QLocale::setDefault(saved_);
    }
    virtual const char* Locale() const { return "C"; }

    ccSegment* Start(int32_t operation)
    {
        lcWndExeCommand(V->GetWindow(), 30012, operation);
        QApplication::processEvents();
        return static_cast<ccSegment*>(Command(30012));
    }
    ccSegment* Segment() { return static_cast<ccSegment*>(Command(30012)); }
    void Down(double x, double y, int32_t button = 1)
    {
        Registry()->OnCmdMouseDown(Segment()->Handle, button, 0, 0, 0, x, y);
        QApplication::processEvents();
    }
    void MoveTo(double x, double y) { Registry()->OnCmdMouseMove(Segment()->Handle, nullptr, 0, 0, 0, x, y); }
    void Do(const Act& act)
    {
        switch (act.kind) {
        case Act::Click: Down(act.x, act.y); break;
        case Act::Move: MoveTo(act.x, act.y); break;
        case Act::Text: Type(QString::fromUtf8(act.text)); break;
        }
    }
    double Float(int32_t property) { return lcPropGetFloat(Segment()->Handle, property); }
    int32_t Results() { return lcPropGetInt(Segment()->Handle, 5129); }
    void ExpectResults(int32_t count, double x1, double y1, double x2, double y2)
    {
        ASSERT_EQ(Results(), count);
        const double tolerance = 1e-6;
        auto near = [tolerance](double a, double b) { return std::fabs(a - b) <= tolerance; };
        if (count >= 1 && count < 2) {
            EXPECT_TRUE(near(Float(5133), x1) && near(Float(5134), y1))
                << "result (" << Float(5133) << ", " << Float(5134) << ")";
        }
        if (count == 2) {
            const bool direct = near(Float(5133), x1) && near(Float(5134), y1) && near(Float(5135), x2)
                                && near(Float(5136), y2);
            const bool swapped = near(Float(5133), x2) && near(Float(5134), y2) && near(Float(5135), x1)
                                 && near(Float(5136), y1);
            EXPECT_TRUE(direct || swapped) << "results (" << Float(5133) << ", " << Float(5134) << ") ("
                                           << Float(5135) << ", " << Float(5136) << ")";
        }
    }

private:
    QLocale saved_;
};

class CalculsScenario : public CalculsTest, public ::testing::WithParamInterface<CalcRow> {
protected:
    const char* Locale() const override { return GetParam().locale; }
};

TEST_P(CalculsScenario, PromptsAndResults)
{
    const CalcRow& row = GetParam();
    DialogScript script({row.dialogs.begin(), row.dialogs.end()});
    ccSegment* segment = Start(row.op);
    ASSERT_EQ(Running(), segment->Handle);
    QStringList prompts{Prompt()};
    for (const Act& act : row.acts) {
        Do(act);
        prompts << Prompt();
    }
    EXPECT_EQ(Running(), segment->Handle) << "the command still runs";
    if (!row.prompts.empty()) {
        QStringList expected;
        for (const char* p : row.prompts)
            expected << QString::fromUtf8(p);
        EXPECT_EQ(prompts, expected);
    }
    EXPECT_EQ(script.Seen(), int(row.dialogs.size()));
    if (!row.titles.empty()) {
        QStringList titles;
        for (const char* t : row.titles)
            titles << QString::fromUtf8(t);
        EXPECT_EQ(script.Titles, titles);
    }
    ExpectResults(row.count, row.x1, row.y1, row.x2, row.y2);
    if (!std::isnan(row.e1)) {
        EXPECT_NEAR(Float(5131), row.e1, 1e-9);
    }
    if (!std::isnan(row.e2)) {
        EXPECT_NEAR(Float(5132), row.e2, 1e-9);
    }
    EXPECT_TRUE(messages.Texts().isEmpty()) << qPrintable(messages.Texts().join(QLatin1Char('/')));
    Type(QStringLiteral("A"));
}

// ---- Rows

const double kR91 = std::sqrt(91.0);
const double kR75 = std::sqrt(75.0);
const double kR11 = std::sqrt(11.0);
// Lambert coordinates of the rows that check precision far from the origin.
constexpr double kX = 877000, kY = 6400000;

// Line 1 from (x, y) at a typed bearing, accepted with no offset; line 2
// through two points, no offset.
CalcRow LinesRow(const char* name, double x, double y, const char* bearing, double x3, double y3, double x4,
                 double y4, double rx, double ry)
{
    return {name, "C", 2, {C(x, y), T("G"), C(x, y), T(""), C(x3, y3), C(x4, y4), T("")}, {Ok(bearing)}, {}, 1,
            rx, ry};
}

// Line 1 from (x, y) at a typed bearing, then a circle of typed radius.
CalcRow LineCircleRow(const char* name, double x, double y, const char* bearing, double cx, double cy,
                      const char* radius, int32_t count, double x1, double y1, double x2, double y2)
{
    return {name, "C", 3, {C(x, y), T("G"), C(x, y), T(""), C(cx, cy), T("R")}, {Ok(bearing), Ok(radius)}, {},
            count, x1, y1, x2, y2};
}

// Circle 1 by its centre and a point, circle 2 by its centre and a typed radius.
CalcRow CirclesRow(const char* name, double ax, double ay, double px, double py, double bx, double by,
                   const char* radius, int32_t count, double x1 = 0, double y1 = 0, double x2 = 0, double y2 = 0)
{
    return {name, "C", 7, {C(ax, ay), C(px, py), C(bx, by), T("R")}, {Ok(radius)}, {}, count, x1, y1, x2, y2};
}

const CalcRow kRows[] = {
    // Operation 1: bearing and distance, then again from a new first point.
    {"BearingDistance", "C", 1, {C(0, 0), C(100, 100), C(5, 5), C(10, 10), C(10, 20), T("")}, {},
     {"GISEMENT DISTANCE Premier point (A)bandon", "GISEMENT DISTANCE Extrémité",
      "GIS-DIST Gisement : 50.0000    Distance : 141.421        Click pour continuer",
      "GISEMENT DISTANCE Premier Point", "GISEMENT DISTANCE Extrémité",
      "GIS-DIST Gisement : 0.0000    Distance : 10.000        Click pour continuer",
      "GISEMENT DISTANCE Premier Point"},
     0},
    {"BearingDistanceFrench", "fr_FR", 1, {C(0, 0), C(100, 100)}, {},
     {"GISEMENT DISTANCE Premier point (A)bandon", "GISEMENT DISTANCE Extrémité",
      "GIS-DIST Gisement : 50,0000    Distance : 141,421        Click pour continuer"},
     0},
    // Operation 2: two lines.
    {"LinesByPoints", "C", 2, {C(0, 0), C(100, 100), T(""), C(0, 100), C(100, 0), T("")}, {},
     {"INTER DROITES Droite 1 - Premier point (A)bandon", "INTER DROITES Droite 1 - point 2 (G)isement",
      "INTER DROITES Droite 1 (P)oint de passage ou (E)cart1 <0.000>",
      "INTER DROITES Droite 2  Droite 2 - Premier point", "INTER DROITES Droite 2  Droite 2 - point 2 (G)isement",
      "INTER DROITES Droite 2  Droite 2 : (P)oint de passage ou (E)cart2 <0.000>",
      "INTER DROITES Droite 2  Droite 2 : (P)oint de passage ou (E)cart2 <0.000>"},
     1, 50, 50},
    // A pass point on the right of line 1 (y = -10 seen eastward), a typed
    // offset of 5 for line 2 (going south: to the west), a move before each.
    {"LinesPassPointAndTypedOffset", "C", 2,
     {C(0, 0), C(100, 0), T("P"), M(50, -5), C(50, -10), C(0, 50), C(0, -50), M(10, 10), T("E")},
     {Ok("5")},
     {},
     1, -5, -10, 0, 0, {"ECART DROITE 2"}, 10, 5},
    // Line 2 through a pass point east of it (going south: on the left).
    {"LinesPassPointForLine2", "C", 2, {C(0, 0), C(100, 0), T(""), C(0, 50), C(0, -50), T("P"), M(15, 0), C(20, 0)},
     {}, {}, 1, 20, 0, 0, 0, {}, 0, -20},
    {"LinesTypedOffsetFrench", "fr_FR", 2, {C(0, 0), C(100, 0), T("E"), C(50, 50), C(50, -50), T("")},
     {Ok("2,5")},
     {"INTER DROITES Droite 1 - Premier point (A)bandon", "INTER DROITES Droite 1 - point 2 (G)isement",
      "INTER DROITES Droite 1 (P)oint de passage ou (E)cart1 <0,000>",
      "INTER DROITES Droite 2  Droite 2 - Premier point", "INTER DROITES Droite 2  Droite 2 - point 2 (G)isement",
      "INTER DROITES Droite 2  Droite 2 : (P)oint de passage ou (E)cart2 <0,000>",
      "INTER DROITES Droite 2  Droite 2 : (P)oint de passage ou (E)cart2 <0,000>"},
     1, 50, -2.5, 0, 0, {"INTER DROITES Droite 1"}, 2.5, 0},
    LinesRow("LinesBearing0", 3, -5, "0", 0, 0, 10, 10, 3, 3),
    LinesRow("LinesBearing100", 3, -5, "100", 0, 0, 10, 10, -5, -5),
    LinesRow("LinesBearing200", 3, -5, "200", 0, 0, 10, 10, 3, 3),
    LinesRow("LinesBearing300", 3, -5, "300", 0, 0, 10, 10, -5, -5),
    LinesRow("LinesBearing400", 3, -5, "400", 0, 0, 10, 10, 3, 3),
    LinesRow("LinesLambertBearing0", kX + 3, kY - 5, "0", kX, kY, kX + 10, kY + 10, kX + 3, kY + 3),
    LinesRow("LinesLambertBearing100", kX + 3, kY - 5, "100", kX, kY, kX + 10, kY + 10, kX - 5, kY - 5),
    LinesRow("LinesLambertBearing200", kX + 3, kY - 5, "200", kX, kY, kX + 10, kY + 10, kX + 3, kY + 3),
    LinesRow("LinesLambertBearing300", kX + 3, kY - 5, "300", kX, kY, kX + 10, kY + 10, kX - 5, kY - 5),
    LinesRow("LinesLambertBearing400", kX + 3, kY - 5, "400", kX, kY, kX + 10, kY + 10, kX + 3, kY + 3),
    {"LinesBothByBearing", "C", 2, {C(3, -5), T("G"), C(0, 0), T(""), C(0, 0), T("G"), C(0, 0), T("")},
     {Ok("200"), Ok("50")}, {}, 1, 3, 3, 0, 0, {"GISEMENT DROITE 1", "GISEMENT DROITE 2"}},
    // Parallels give one result, (0, 0).
    {"ParallelVertical", "C", 2, {C(5, 0), C(5, 100), T(""), C(15, 0), C(15, 100), T("")}, {}, {}, 1, 0, 0},
    {"ParallelLevel", "C", 2, {C(0, 5), C(100, 5), T(""), C(0, 15), C(100, 15), T("")}, {}, {}, 1, 0, 0},
    {"ParallelOblique", "C", 2, {C(0, 0), C(100, 100), T(""), C(0, 10), C(100, 110), T("")}, {}, {}, 1, 0, 0},
    // Operation 3: a line and a circle.
    {"LineCircleClicked", "C", 3, {C(-50, 0), C(50, 0), T(""), C(0, 0), C(0, 30)}, {},
     {"INTER D/CERCLE Droite - Premier point (A)bandon", "INTER D/CERCLE Droite  - point 2 (G)isement",
      "INTER D/CERCLE Droite  (P)oint de passage ou (E)cart1 <0.000>", "INTER D/CERCLE Cercle - Centre du cercle",
      "INTER D/CERCLE Cercle Point sur cercle ou (R)ayon", "INTER D/CERCLE Cercle Point sur cercle ou (R)ayon"},
     2, 30, 0, -30, 0, {}, 0, 30},
    {"LineCircleRadiusTyped", "C", 3, {C(-50, 0), C(50, 0), T(""), C(0, 0), T("R")}, {Ok("30")}, {}, 2, 30, 0, -30,
     0, {"INTER D/CERCLE Cercle"}, 0, 30},
    // The second pass: a new second point of the line meets the same circle
    // (tangent at (-18, 24)).
    {"LineCircleSecondPass", "C", 3, {C(-50, 0), C(50, 0), T(""), C(0, 0), C(0, 30), C(-10, 30), T("")}, {},
     {"INTER D/CERCLE Droite - Premier point (A)bandon", "INTER D/CERCLE Droite  - point 2 (G)isement",
      "INTER D/CERCLE Droite  (P)oint de passage ou (E)cart1 <0.000>", "INTER D/CERCLE Cercle - Centre du cercle",
      "INTER D/CERCLE Cercle Point sur cercle ou (R)ayon", "INTER D/CERCLE Cercle Point sur cercle ou (R)ayon",
      "INTER D/CERCLE Cercle (P)oint de passage ou (E)cart1 <0.000>", "Droite 1 : Ecart1:   0.000"},
     1, -18, 24},
    {"LineCircleMisses", "C", 3, {C(-50, 0), C(50, 0), T(""), C(0, 20), T("R")}, {Ok("10")}, {}, 0},
    LineCircleRow("LineCircleBearing0", 3, -5, "0", 0, 0, "10", 2, 3, kR91, 3, -kR91),
    LineCircleRow("LineCircleBearing100", 3, -5, "100", 0, 0, "10", 2, kR75, -5, -kR75, -5),
    LineCircleRow("LineCircleBearing200", 3, -5, "200", 0, 0, "10", 2, 3, kR91, 3, -kR91),
    LineCircleRow("LineCircleBearing300", 3, -5, "300", 0, 0, "10", 2, kR75, -5, -kR75, -5),
    LineCircleRow("LineCircleBearing400", 3, -5, "400", 0, 0, "10", 2, 3, kR91, 3, -kR91),
    LineCircleRow("LineCircleLambertBearing0", kX + 3, kY - 5, "0", kX, kY, "10", 2, kX + 3, kY + kR91, kX + 3,
                  kY - kR91),
    LineCircleRow("LineCircleLambertBearing100", kX + 3, kY - 5, "100", kX, kY, "10", 2, kX + kR75, kY - 5,
                  kX - kR75, kY - 5),
    LineCircleRow("LineCircleLambertBearing200", kX + 3, kY - 5, "200", kX, kY, "10", 2, kX + 3, kY + kR91, kX + 3,
                  kY - kR91),
    LineCircleRow("LineCircleLambertBearing300", kX + 3, kY - 5, "300", kX, kY, "10", 2, kX + kR75, kY - 5,
                  kX - kR75, kY - 5),
    LineCircleRow("LineCircleLambertBearing400", kX + 3, kY - 5, "400", kX, kY, "10", 2, kX + 3, kY + kR91, kX + 3,
                  kY - kR91),
    LineCircleRow("LineCircleLambertTangent", kX + 10, kY - 5, "200", kX, kY, "10", 1, kX + 10, kY, 0, 0),
    // Operation 4: the circle first, then the line.
    {"CircleLine", "C", 4, {C(0, 0), C(30, 0), C(-50, 0), C(50, 0), T("")}, {},
     {"INTER CERCLE/DROITE Cercle  - Centre du Cercle (A)bandon",
      "INTER CERCLE/DROITE Cercle Point sur cercle ou (R)ayon", "INTER CERCLE/DROITE Droite Premier Point",
      "INTER CERCLE/DROITE Droite - point 2 (G)isement",
      "INTER CERCLE/DROITE Droite (P)oint de passage ou (E)cart1 <0.000>", "Droite 1 : Ecart1:   0.000"},
     2, 30, 0, -30, 0},
    {"CircleLineLambertBearing200", "C", 4, {C(kX, kY), T("R"), C(kX + 3, kY - 5), T("G"), C(0, 0), T("")},
     {Ok("10"), Ok("200")}, {}, 2, kX + 3, kY + kR91, kX + 3, kY - kR91},
    // Operation 5: abscissa along the line, ordinate on its right.
    {"Aligned", "C", 5, {C(0, 0), C(100, 0), T(""), C(1, 1)}, {Ok("30|10")},
     {"ALIGNE Droite   - premier point de la droite", "ALIGNE Droite  - point 2 (G)isement",
      "ALIGNE Droite  (P)oint de passage ou (E)cart1 <0.000>",
      "ALIGNE Distance depuis le premier point Validation ou (A)nnule",
      "ALIGNE Distance depuis le premier point Validation ou (A)nnule"},
     1, 30, -10, 0, 0, {"POINT ALIGNE"}},
    {"AlignedFrench", "fr_FR", 5, {C(0, 0), C(100, 0), T(""), C(1, 1)}, {Ok("30,5|10")}, {}, 1, 30.5, -10},
    {"AlignedLambertBearing200", "C", 5, {C(kX + 3, kY - 5), T("G"), C(0, 0), T(""), C(1, 1)},
     {Ok("200"), Ok("30|10")}, {}, 1, kX - 7, kY - 35},
    // Operation 6: the foot of a perpendicular.
    {"Perpendicular", "C", 6, {C(0, 0), C(100, 0), T("E"), C(30, 40)}, {Ok("5")},
     {"PERPENDICULAIRE Droite   - premier point de la droite", "PERPENDICULAIRE Droite  - point 2 (G)isement",
      "PERPENDICULAIRE Droite  (P)oint de passage ou (E)cart1 <0.000>",
      "PERPENDICULAIRE Point à rabattre - point à rabattre", "PERPENDICULAIRE Point à rabattre - point à rabattre"},
     1, 30, -5, 0, 0, {"PERPENDICULAIRE Droite "}, 5},
    {"PerpendicularBearing100", "C", 6, {C(3, -5), T("G"), C(0, 0), T(""), C(10, 0)}, {Ok("100")}, {}, 1, 10, -5},
    {"PerpendicularLambertBearing200", "C", 6, {C(kX + 3, kY - 5), T("G"), C(0, 0), T(""), C(kX + 10, kY)},
     {Ok("200")}, {}, 1, kX + 3, kY},
    // Operation 7: two circles.
    {"CirclesLevel", "C", 7, {C(0, 0), C(6, 0), C(10, 0), T("R")}, {Ok("6")},
     {"INTER CERCLES Cercle 1  - Centre du Cercle", "INTER CERCLES Cercle 1 Point sur cercle ou (R)ayon",
      "INTER CERCLES Cercle 2 - Centre du cercle", "INTER CERCLES Cercle 2 Point sur cercle ou (R)ayon",
      "INTER CERCLES Cercle 2 - Resultats"},
     2, 5, kR11, 5, -kR11, {"INTER CERCLES Cercle 2"}, 6, 6},
    {"CirclesLevelFrench", "fr_FR", 7, {C(0, 0), C(6, 0), C(10, 0), T("R")}, {Ok("6,0")}, {}, 2, 5, kR11, 5, -kR11},
    CirclesRow("CirclesOneAboveTheOther", 0, 0, 6, 0, 0, 10, "6", 2, kR11, 5, -kR11, 5),
    CirclesRow("CirclesMicroOffLevel", 0, 0, 6, 0, 10, 1e-6, "6", 2, 5, kR11, 5, -kR11),
    CirclesRow("CirclesNanoOffLevel", 0, 0, 6, 0, 10, 1e-9, "6", 2, 5, kR11, 5, -kR11),
    CirclesRow("CirclesLambertMicroOffLevel", kX, kY, kX + 6, kY, kX + 10, kY + 1e-6, "6", 2, kX + 5, kY + kR11,
               kX + 5, kY - kR11),
    CirclesRow("CirclesTouching", 0, 0, 5, 0, 10, 0, "5", 1, 5, 0),
    CirclesRow("CirclesCrossing", 0, 0, 5, 0, 7, 1, "5", 2, 4, -3, 3, 4),
    CirclesRow("CirclesNested", 0, 0, 10, 0, 1, 0, "2", 0),
    CirclesRow("CirclesConcentric", 0, 0, 5, 0, 0, 0, "3", 0),
};

INSTANTIATE_TEST_SUITE_P(Calculs, CalculsScenario, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<CalcRow>& info) { return std::string(info.param.name); });

// The abscissa and ordinate of "POINT ALIGNE": text that is no number is
// refused with the box and asked again; a cancel ends the command.
struct AlignedRow {
    const char* name;
    std::vector<DialogScript::Step> dialogs; // "abscissa|ordinate" each
    int32_t count;                           // results at the end
    double x, y;
};

class CalculsAligned : public CalculsTest, public ::testing::WithParamInterface<AlignedRow> {};

TEST_P(CalculsAligned, TextThatIsNoNumberIsAskedAgain)
{
    const AlignedRow& row = GetParam();
    DialogScript script({row.dialogs.begin(), row.dialogs.end()});
    ccSegment* segment = Start(5);
    for (const Act& act : {C(0, 0), C(100, 0), T(""), C(1, 1)})
        Do(act);
    EXPECT_EQ(script.Seen(), int(row.dialogs.size()));
    EXPECT_EQ(messages.Texts(), QStringList(int(row.dialogs.size()) - 1, QStringLiteral("Entrez une valeur numérique !")));
    if (row.count == 0) {
        EXPECT_EQ(Running(), 0u) << "cancelled: the command ends";
        return;
    }
    EXPECT_EQ(Running(), segment->Handle);
    ExpectResults(row.count, row.x, row.y, 0, 0);
    Type(QStringLiteral("A"));
}

INSTANTIATE_TEST_SUITE_P(
    Calculs, CalculsAligned,
    ::testing::Values(AlignedRow{"NanAbscissa", {Ok("nan|10"), Ok("30|10")}, 1, 30, -10},
                      AlignedRow{"LetterOOrdinate", {Ok("30|1O"), Ok("30|10")}, 1, 30, -10},
                      AlignedRow{"HexadecimalThenTwoSeparators", {Ok("0x10|10"), Ok("30|1,0.0"), Ok("30,5|10")}, 1, 30.5,
                                 -10},
                      AlignedRow{"RefusedThenCancelled", {Ok("abc|10"), kCancel}, 0, 0, 0}),
    [](const ::testing::TestParamInfo<AlignedRow>& info) { return std::string(info.param.name); });

// ---- Start, keywords, dialogs and values kept

TEST_F(CalculsTest, TypedNameStartsTheCurrentOperation)
{
    lcPropPutBool(0, 34, 0);
    Type(QStringLiteral("CALCULS"));
    ccSegment* segment = Segment();
    ASSERT_EQ(Running(), segment->Handle);
    EXPECT_EQ(segment->Operation, 1);
    EXPECT_EQ(Prompt(), QStringLiteral("GISEMENT DISTANCE Premier point (A)bandon"));
    EXPECT_EQ(lcPropGetInt(segment->Handle, 5117), 3);
    EXPECT_TRUE(lcPropGetBool(0, 34));
    Down(0, 0, 2);
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(lcPropGetBool(0, 34)) << "nothing resets it";
}

TEST_F(CalculsTest, PlacedPointEndsAfterOneClick)
{
    ccSegment* segment = Start(8);
    EXPECT_EQ(Prompt(), QStringLiteral("PLACE placez le point"));
    Down(12, 34);
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(segment->Result1.X, 12);
    EXPECT_EQ(segment->Result1.Y, 34);
    // The operation stays for a start from the strip.
    Type(QStringLiteral("CALCULS"));
    EXPECT_EQ(Prompt(), QStringLiteral("PLACE placez le point"));
}

TEST_F(CalculsTest, TypedBearingsGiveThePointAThousandAway)
{
    const struct {
        const char* typed;
        double dx, dy;
    } rows[] = {{"100", 1000, 0}, {"0", 0, 1000}, {"200", 0, -1000}, {"50", 1000 * std::sqrt(0.5), 1000 * std::sqrt(0.5)},
                {"400", 0, 1000}};
    for (const auto& row : rows) {
        DialogScript script({Ok(row.typed)});
        ccSegment* segment = Start(2);
        Down(10, 20);
        Type(QStringLiteral("G"));
        EXPECT_EQ(script.Seen(), 1) << row.typed;
        EXPECT_EQ(script.Titles, QStringList{QStringLiteral("GISEMENT DROITE 1")});
        EXPECT_EQ(script.Contents, QStringList{QStringLiteral(" Gisement entre 0 et 400 grades")});
        EXPECT_EQ(script.Shown, QStringList{QStringLiteral("0.0000")});
        EXPECT_NEAR(segment->P(1).X, 10 + row.dx, 1e-9) << row.typed;
        EXPECT_NEAR(segment->P(1).Y, 20 + row.dy, 1e-9) << row.typed;
        EXPECT_EQ(segment->Level, 2);
        // No prompt yet: the next click asks for the offset.
        EXPECT_EQ(Prompt(), QStringLiteral("INTER DROITES Droite 1 - point 2 (G)isement"));
        Down(0, 0);
        EXPECT_EQ(Prompt(), QStringLiteral("INTER DROITES Droite 1 (P)oint de passage ou (E)cart1 <0.000>"));
        Type(QStringLiteral("A"));
        EXPECT_EQ(Running(), 0u);
    }
}

TEST_F(CalculsTest, BearingOutOfRangeIsRefusedAndAskedAgain)
{
    DialogScript script({Ok("400.5"), kCancel});
    ccSegment* segment = Start(2);
    Down(0, 0);
    Type(QStringLiteral("G"));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Le gisement est compris entre 0 et 400 grades")});
    EXPECT_EQ(segment->State, 1);
    EXPECT_EQ(segment->Level, 1);
    // The next click opens the dialog again; cancel goes back to the first point.
    Down(5, 5);
    EXPECT_EQ(script.Seen(), 2);
    EXPECT_EQ(segment->State, 0);
    Down(7, 8);
    EXPECT_EQ(segment->P(0).X, 7);
    EXPECT_EQ(Prompt(), QStringLiteral("INTER DROITES Droite 1 - point 2 (G)isement"));
}

TEST_F(CalculsTest, UndoReturnsToTheUndoState)
{
    ccSegment* segment = Start(2);
    Down(0, 0);
    Down(100, 0);
    Type(QStringLiteral("P"));
    EXPECT_EQ(Prompt(), QStringLiteral("INTER DROITES Droite 1 Point de passage"));
    EXPECT_EQ(segment->State, 5);
    Type(QStringLiteral("U"));
    EXPECT_EQ(segment->State, 3);
    EXPECT_EQ(Prompt(), QStringLiteral("INTER DROITES Droite 1 Point de passage")) << "the prompt stays";
    Down(0, 0);
    EXPECT_EQ(Prompt(), QStringLiteral("INTER DROITES Droite 1 (P)oint de passage ou (E)cart1 <0.000>"));
    // "U" with undo state 0 goes back to the first point.
    Type(QStringLiteral("U"));
    EXPECT_EQ(segment->State, 0);
}

TEST_F(CalculsTest, OffsetPromptTakesNumbersAndIgnoresLowerCaseLetters)
{
    ccSegment* segment = Start(2);
    Down(0, 0);
    Down(100, 0);
    Type(QStringLiteral("a"));
    EXPECT_EQ(segment->State, 7);
    EXPECT_EQ(Running(), segment->Handle);
    Type(QStringLiteral("g"));
    EXPECT_EQ(segment->State, 7);
    // A number accepts the offset shown (0), whatever its value.
    Type(QStringLiteral("2.5"));
    EXPECT_EQ(Prompt(), QStringLiteral("INTER DROITES Droite 2  Droite 2 - Premier point"));
    EXPECT_EQ(lcPropGetFloat(segment->Handle, 5131), 0.0);
}

TEST_F(CalculsTest, AfterTheCrossingTheKeysAreEmptyAndTheOffsetsKept)
{
    DialogScript script({Ok("-7.5")});
    ccSegment* segment = Start(2);
    Down(0, 0);
    Down(100, 0);
    Type(QStringLiteral("P"));
    Down(50, -10); // E1 = 10
    Down(0, 50);
    Down(0, -50);
    Type(QStringLiteral("E")); // E2 = -7.5
    ExpectResults(1, 7.5, -10, 0, 0);
    EXPECT_TRUE(segment->AllowedKeys.isEmpty());
    Type(QStringLiteral("A"));
    EXPECT_EQ(Running(), segment->Handle) << "A is not allowed here";
    Type(QStringLiteral("U"));
    EXPECT_EQ(Running(), segment->Handle);
    // Line 1 again, under the second step's title.
    Down(0, 0);
    EXPECT_EQ(Prompt(), QStringLiteral("INTER DROITES Droite 2 - point 2 (G)isement"));
    Down(0, 0, 2);
    EXPECT_EQ(Running(), 0u);

    // The next run shows the offsets kept.
    Start(2);
    EXPECT_EQ(lcPropGetFloat(segment->Handle, 5131), 10);
    EXPECT_EQ(lcPropGetFloat(segment->Handle, 5132), -7.5);
    Down(0, 0);
    Down(100, 0);
    EXPECT_EQ(Prompt(), QStringLiteral("INTER DROITES Droite 1 (P)oint de passage ou (E)cart1 <10.000>"));
    Type(QString());
    Down(0, 50);
    Down(0, -50);
    EXPECT_EQ(Prompt(), QStringLiteral("INTER DROITES Droite 2  Droite 2 : (P)oint de passage ou (E)cart2 <-7.500>"));
    Type(QString());
    ExpectResults(1, 7.5, -10, 0, 0);
}

TEST_F(CalculsTest, RadiusDialogProposesTheKeptRadius)
{
    DialogScript script({Ok("12"), kCancel});
    Start(7);
    Down(0, 0);
    Down(4, 3); // E2 = 5
    Down(10, 0);
    Type(QStringLiteral("R"));
    Start(7);
    Down(0, 0);
    Type(QStringLiteral("R"));
    ASSERT_EQ(script.Seen(), 2);
    EXPECT_EQ(script.Shown, (QStringList{QStringLiteral("0.000"), QStringLiteral("5.000")}));
    EXPECT_EQ(script.Contents[1], QStringLiteral(" Rayon du cercle"));
    // Cancel goes back to the centre.
    EXPECT_EQ(Segment()->State, 21);
}

// Line 1 moved by its offset, line 2 not begun: no bearing from the origin,
// nothing computed.
TEST_F(CalculsTest, BeforeLineTwoNothingComesFromTheOrigin)
{
    ccSegment* segment = Start(2);
    Down(10, 50);
    Down(90, 50);
    Type(QStringLiteral("P"));
    Down(50, 40);
    EXPECT_EQ(lcPropGetFloat(segment->Handle, 5131), 10);
    EXPECT_EQ(segment->Level, 2);
    MoveTo(30, 40);
    EXPECT_FALSE(Prompt().contains(QStringLiteral("DROITE"))) << qPrintable(Prompt());
    EXPECT_EQ(Results(), 0);
    // Once P2 is clicked the live text and the crossing follow the cursor.
    Down(50, 90);
    MoveTo(50, 10);
    EXPECT_EQ(Prompt(), QStringLiteral("DROITE Gis: 200.0000   Dist : 80.000"));
    ExpectResults(1, 50, 40, 0, 0);
}

TEST_F(CalculsTest, LiveRadiusOfTheCircle)
{
    Start(7);
    Down(0, 0);
    MoveTo(3, 4);
    EXPECT_EQ(Prompt(), QStringLiteral("CERCLE Rayon : 5.000"));
    Down(3, 4);
    Down(10, 0);
    MoveTo(10, 6);
    EXPECT_EQ(Prompt(), QStringLiteral("CERCLE Rayon : 6.000"));
    // Live crossing of circle A (5) and the circle through the cursor.
    EXPECT_EQ(Results(), 2);
}

// ---- Drawing during real moves

bool IsBlue(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}
bool IsGreen(QRgb c)
{
    return qGreen(c) > 90 && qRed(c) < 60 && qBlue(c) < 60;
}
bool IsWhite(QRgb c)
{
    return qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 230;
}

// The canvas after real moves to a drawing point.
class CalculsCanvas : public CalculsTest {
protected:
    void SetUp() override
    {
        CalculsTest::SetUp();
        // Painted once, so that the view has the canvas's size before pixels
        // are worked out.
        Canvas()->grab();
        QApplication::processEvents();
    }
    // Operation 2 with line 1 from (10, 50) to (90, 50), then the offset
    // keyword typed.
    void LineOne(const char* keyword)
    {
        Start(2);
        Down(10, 50);
        Down(90, 50);
        Type(QString::fromLatin1(keyword));
    }
    QImage GrabAt(double x, double y)
    {
        const QPoint cursor = ToPixels(x, y);
        Move(cursor + QPoint(3, 3));
        Move(cursor);
        return Canvas()->grab().toImage();
    }
};

TEST_F(CalculsCanvas, LinesOffsetAndResultDisc)
{
    DialogScript script({Ok("10")});
    LineOne("E"); // line 1 moved 10 to the right: y = 40
    Down(50, 90);
    const QImage image = GrabAt(50, 10);
    EXPECT_TRUE(AnyNear(image, ToPixels(30, 50), 1, IsBlue)) << "line 1";
    // The dashed, thin offset line: blue somewhere along it.
    bool dashed = false;
    for (int x = 20; x <= 40 && !dashed; ++x)
        dashed = AnyNear(image, ToPixels(x, 40), 0, IsBlue);
    EXPECT_TRUE(dashed) << "offset line";
    EXPECT_TRUE(AnyNear(image, ToPixels(50, 70), 1, IsBlue)) << "rubber band from P2";
    // The crossing (50, 40): a white disc of 10 pixels with a green rim.
    // (Off the rubber band and the offset line, which cross there.)
    const QPoint result = ToPixels(50, 40);
    EXPECT_TRUE(IsWhite(image.pixel(result + QPoint(4, 4)))) << "disc";
    EXPECT_TRUE(AnyNear(image, result + QPoint(7, 7), 1, IsGreen)) << "rim";
    EXPECT_TRUE(AnyNear(image, result + QPoint(-7, -7), 1, IsGreen)) << "rim";
}

TEST_F(CalculsCanvas, NoBandFromTheOriginBeforeLineTwo)
{
    LineOne("P");
    Down(50, 40);
    const QImage image = GrabAt(60, 90);
    EXPECT_TRUE(AnyNear(image, ToPixels(30, 50), 1, IsBlue)) << "line 1 is drawn";
    EXPECT_FALSE(AnyNear(image, ToPixels(30, 45), 2, IsBlue)) << "no band from (0, 0)";
    EXPECT_FALSE(AnyNear(image, ToPixels(15, 22.5), 2, IsBlue)) << "no band from (0, 0)";
}

TEST_F(CalculsCanvas, CircleAndCrossings)
{
    Start(3);
    Down(10, 50);
    Down(90, 50);
    Type(QString());
    Down(50, 50);
    const QImage image = GrabAt(50, 80); // radius 30
    EXPECT_TRUE(AnyNear(image, ToPixels(50 + 30 * std::sqrt(0.5), 50 + 30 * std::sqrt(0.5)), 2, IsBlue))
        << "circle";
    // The rims off the line and the circle, which pass through the results.
    EXPECT_TRUE(AnyNear(image, ToPixels(80, 50) + QPoint(7, 7), 1, IsGreen)) << "result 1";
    EXPECT_TRUE(AnyNear(image, ToPixels(20, 50) + QPoint(-7, -7), 1, IsGreen)) << "result 2";
}

} // namespace
