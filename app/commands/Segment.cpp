// Segment.cpp: the surveying calculations command.
#include "app/commands/Segment.h"

#include "app/cadview/FormG.h"
#include "app/cadview/InputDialogs.h"
#include "drawing/binding/EngineBinding.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/PixelDrawing.h"

#include <QPen>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// What TextToFloat answers for a text that is no number.
constexpr double kNoNumber = 9e99;

// Colours, packed 0x00BBGGRR.
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kGreen = 0x008000;

// One row per operation. steps holds the state codes at which the stages begin and titles their
// headings; StepIndex picks the same place in both. Operation 3 starts at state 0 for the line,
// goes on at 20 for the circle and ends at 103 for the results.
struct OperationSteps {
    std::array<int32_t, 3> steps;
    std::array<const char*, 3> titles;
    const char* firstPrompt; // after title 0
};

// Operations 1 to 8.
const OperationSteps kOperations[8] = {
    {{71, 10, 0}, {"GISEMENT DISTANCE", "", ""}, " Premier point (A)bandon"},
    {{0, 10, 102}, {"INTER DROITES Droite 1", "INTER DROITES Droite 2", "INTER DROITES Résultats"},
     " - Premier point (A)bandon"},
    {{0, 20, 103}, {"INTER D/CERCLE Droite ", "INTER D/CERCLE Cercle", "INTER D/CERCLE Résultats"},
     "- Premier point (A)bandon"},
    {{21, -1, 103}, {"INTER CERCLE/DROITE Cercle", "INTER CERCLE/DROITE Droite", ""}, "  - Centre du Cercle (A)bandon"},
    {{0, 50, 105}, {"ALIGNE Droite ", "ALIGNE Distance depuis le premier point", ""}, "  - premier point de la droite"},
    {{0, 60, 106}, {"PERPENDICULAIRE Droite ", "PERPENDICULAIRE Point à rabattre", ""},
     "  - premier point de la droite"},
    {{21, 30, 107}, {"INTER CERCLES Cercle 1", "INTER CERCLES Cercle 2", ""}, "  - Centre du Cercle"},
    {{81, 0, 0}, {"PLACE placez le point", "", ""}, ""},
};

// The text with the number written into its pattern of zeros after a
// decimal point ("Dist : 0.000" with 2 gives "Dist : 2.000"), in the user's
// number format.
QString FormatPattern(const QString& pattern, double value)
{
    // The last "0.0" marks the number, so digits earlier in the title are left alone. The zeros
    // after the point set the decimals: in "<0.000>" start is 1 and end becomes 6, so 6 - 1 - 2 =
    // 3 decimals, and the ">" is kept. A text without the pattern comes back unchanged.
    const int start = pattern.lastIndexOf(QStringLiteral("0.0"));
    if (start < 0)
        return pattern;
    int end = start + 2;
    while (end < pattern.size() && pattern[end] == QLatin1Char('0'))
        ++end;
    return pattern.left(start) + FormatNumber(end - start - 2, 0, value) + pattern.mid(end);
}

// A surveyor's bearing in grads from (x1, y1) toward (x2, y2).
double Bearing(double x1, double y1, double x2, double y2)
{
    return AngleGrads(y2 - y1, x2 - x1);
}

gDroite Line(const gPoint& from, double x, double y, double offset)
{
    gDroite line(from.X, from.Y, 0, x, y, 0);
    line.Offset(offset);
    return line;
}

QPoint ToPixels(double x, double y)
{
    return DrawingToPixels(V->GetWindow(), x, y);
}

QPen BluePen(int width)
{
    QPen pen(ColorOfPacked(kBlue));
    pen.setWidth(width);
    return pen;
}

// The segment Pi-Pj, and when the offset is not 0 the same segment moved by
// it, dashed and thin.
void DrawLine(QPainter* painter, const gPoint& from, const gPoint& to, double offset)
{
    painter->setPen(BluePen(3));
    painter->drawLine(ToPixels(from.X, from.Y), ToPixels(to.X, to.Y));
    const double length = Hypot(to.X - from.X, to.Y - from.Y);
    if (offset == 0.0 || length == 0.0)
        return;
    // The unit normal (dy, -dx) times the offset; the return above keeps a zero length out of the
    // division. From (0,0) to (0,10) with offset 2 it is (2, 0), so a positive offset lies to the
    // right of the direction of travel.
    const double nx = offset * (to.Y - from.Y) / length;
    const double ny = -offset * (to.X - from.X) / length;
    QPen dashed = BluePen(1);
    dashed.setStyle(Qt::DashLine);
    painter->setPen(dashed);
    painter->drawLine(ToPixels(from.X + nx, from.Y + ny), ToPixels(to.X + nx, to.Y + ny));
}

void DrawRubber(QPainter* painter, const gPoint& from, QPoint cursor, int width = 3)
{
    painter->setPen(BluePen(width));
    painter->drawLine(ToPixels(from.X, from.Y), cursor);
}

void DrawCircle(QPainter* painter, const gPoint& centre, int radius)
{
    painter->setPen(BluePen(3));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(ToPixels(centre.X, centre.Y), radius, radius);
}

int PixelDistance(const gPoint& from, QPoint to)
{
    const QPoint p = ToPixels(from.X, from.Y);
    return int(std::lround(std::hypot(double(to.x() - p.x()), double(to.y() - p.y()))));
}

// A length in drawing units as whole pixels.
int InPixels(double length)
{
    // Drawing units per pixel: at 0.5, a length of 50 is 100 pixels. A scale that is not positive
    // gives 0 instead of a division by zero.
    const double perPixel = V->Window.GetFloat324();
    return perPixel > 0.0 ? int(std::lround(length / perPixel)) : 0;
}

} // namespace

ccSegment::ccSegment() : ccIdle(30012, QStringLiteral("CALCULS"), 0)
{
    Operation = 1;
}

double ccSegment::E1() const
{
    return lcPropGetFloat(Handle, 5131);
}

double ccSegment::E2() const
{
    return lcPropGetFloat(Handle, 5132);
}

void ccSegment::SetE1(double value)
{
    lcPropPutFloat(Handle, 5131, value);
}

void ccSegment::SetE2(double value)
{
    lcPropPutFloat(Handle, 5132, value);
}

gPoint& ccSegment::P(int i) const
{
    return *Points->Get(i);
}

QString ccSegment::Title() const
{
    return StepTitles[size_t(StepIndex)];
}

// Goes to the next stage and loads its first state; at the last stage the index stays and its code
// is loaded again. The state is not run here: callers follow with ReEnter.
void ccSegment::Advance()
{
    if (StepIndex + 1 < int32_t(StepCodes.size()))
        ++StepIndex;
    State = StepCodes[size_t(StepIndex)];
}

// Runs the current State at once, as if clicked at (0, 0). It suits states that only prompt, open
// a dialog or compute; one that stores the click would take the origin as a point.
void ccSegment::ReEnter()
{
    MouseDown(1, -1, 0, 0, 0.0, 0.0);
}

// Prepares the next input: State is what the next click runs and UndoState what "U" goes back to.
// In keys, TextEntered looks for A (abandon), U (undo), v (empty text continues) and d (a number
// accepts). gotoTable lists pairs of letter and state: ":P4:E6" sends P to state 4 and E to state
// 6.
void ccSegment::SetStep(int32_t state, int32_t undoState, const QString& keys, const QString& prompt,
                        const QString& gotoTable)
{
    AllowedKeys = keys;
    lcCmdPrompt(Handle, prompt);
    State = state;
    UndoState = undoState;
    GotoTable = gotoTable;
}

void ccSegment::Start(int32_t parameter)
{
    State = 0;
    if (parameter != 0)
        Operation = parameter;
    lcPropPutInt(Handle, 5117, 3);
    lcPropPutBool(0, 34, 1);
    if (V)
        V->SetFocus();
    Points->Clear();
    for (int i = 0; i < 5; ++i)
        Points->AddPoint(0, 0, 0);
    Level = 0;
    CircleStatus = 0;
    StepCodes.fill(0);
    StepTitles.fill(QString());
    StepIndex = 0;
    AllowedKeys = QStringLiteral("nA");
    Prompt.clear();
    // An operation outside 1 to 8 keeps the zero codes and empty titles set above; the test also
    // guards the table index.
    if (Operation >= 1 && Operation <= 8) {
        const OperationSteps& op = kOperations[Operation - 1];
        for (size_t i = 0; i < op.steps.size(); ++i) {
            StepCodes[i] = op.steps[i];
            StepTitles[i] = QString::fromUtf8(op.titles[i]);
        }
        Prompt = StepTitles[0] + QString::fromUtf8(op.firstPrompt);
    }
    State = StepCodes[0];
    lcCmdPrompt(Handle, Prompt);
}

void ccSegment::Finish()
{
    if (V)
        V->Reset();
}

void ccSegment::MouseDown(int32_t button, int32_t, int32_t, int32_t, double x, double y)
{
    if (button == 2) {
        lcCmdExit();
        return;
    }
    if (Points->Count() < 5)
        return;
    RunState(x, y);
}

bool ccSegment::AskValue(const QString& title, const QString& text, int decimals, double initial, double& value)
{
    return G && G->AskNumber(title, text, decimals, value, initial) == 1;
}

// Answers 1 with the end point set, 2 when the dialog gave no number, and 0 for a bearing outside
// 0 to 400, both ends allowed. Callers leave State alone on 0, so the next click asks again. The
// end point is placed 1000 units away: 100 grads from (0,0) gives (1000, 0).
int ccSegment::AskBearing(const QString& title, const gPoint& from, gPoint& to)
{
    double value = 0;
    if (!AskValue(title, QStringLiteral(" Gisement entre 0 et 400 grades"), 4, 0.0, value))
        return 2;
    if (value < 0.0 || value > 400.0) {
        ShowInfo(QStringLiteral("Le gisement est compris entre 0 et 400 grades"));
        return 0;
    }
    to.X = from.X + 1000.0 * std::sin(value * kPi / 200.0);
    to.Y = from.Y + 1000.0 * std::cos(value * kPi / 200.0);
    return 1;
}

void ccSegment::RunState(double x, double y)
{
    // State 7 waits with the current offset shown: a click, empty text or a number accepts it, P
    // goes to state 4 to derive it from a point and E to state 6 to type it.
    auto offsetPrompt1 = [this] {
        SetStep(7, 0, QStringLiteral("nAUdv"),
                FormatPattern(Title() + QStringLiteral(" (P)oint de passage ou (E)cart1 <0.000>"), E1()),
                QStringLiteral(":P4:E6"));
    };
    auto acceptOffset1 = [this] {
        lcCmdPrompt(Handle, FormatPattern(QStringLiteral("Droite 1 : Ecart1:   0.000"), E1()));
        Advance();
        ReEnter();
    };
    auto offsetPrompt2 = [this] {
        SetStep(18, 12, QStringLiteral("nAUdv"),
                FormatPattern(Title() + QStringLiteral("  Droite 2 : (P)oint de passage ou (E)cart2 <0.000>"), E2()),
                QStringLiteral(":P15:E17"));
    };
    auto circleADone = [this, x, y] {
        // Status 3 means here that case 22 took a typed radius. That case runs through ReEnter
        // with (0, 0), so x and y must not be used. Otherwise the radius is the distance from
        // centre to click: 5 for (100,100) and (103,104).
        if (CircleStatus != 3)
            SetE2(Hypot(x - P(2).X, y - P(2).Y));
        CircleStatus = 2;
        Advance();
        ReEnter();
    };
    auto circleBDone = [this, x, y] {
        if (CircleStatus != 5)
            SetE1(Hypot(x - P(0).X, y - P(0).Y));
        CircleStatus = 4;
        // Read before StepIndex moves on: the third title of operation 7 is empty, and the prompt
        // keeps that of the second circle.
        const QString title = Title();
        SetStep(StepCodes[size_t(StepIndex + 1)], 0, QStringLiteral("nAU"), title + QStringLiteral(" - Resultats"),
                QString());
        ++StepIndex;
        ReEnter();
    };
    // The centre of a circle: its prompt, then its click.
    auto centrePrompt = [this](int32_t next) {
        SetStep(next, 0, QStringLiteral("nAU"), Title() + QStringLiteral(" - Centre du cercle"), QString());
    };
    auto centreClicked = [this, x, y](int point, int32_t status, int32_t next, int32_t undo, const char* jump) {
        P(point).X = x;
        P(point).Y = y;
        CircleStatus = status;
        SetStep(next, undo, QStringLiteral("nAU"), Title() + QStringLiteral(" Point sur cercle ou (R)ayon"),
                QString::fromLatin1(jump));
    };
    auto focus = [] {
        if (V)
            V->SetFocus();
    };
    double value = 0;

    // A plain pass of operation 2 runs states 0, 2, 7, 10, 11, 13, 18 and 102. States 10 and 102
    // follow at once through ReEnter, which calls this method again from inside the case, so
    // nothing that changes State may come after a ReEnter.
    switch (State) {
    // Operation 4 asks for the circle first; this state only prompts and hands over to state 0, so
    // its line goes through the same states as in the other operations.
    case -1:
        SetStep(0, 0, QStringLiteral("nAU"), Title() + QStringLiteral(" Premier Point"), QString());
        break;
    case 0:
        P(0).X = x;
        P(0).Y = y;
        Level = 1;
        SetStep(2, 0, QStringLiteral("nAU"), Title() + QStringLiteral(" - point 2 (G)isement"), QStringLiteral(":G1"));
        break;
    case 1:
        switch (AskBearing(QStringLiteral("GISEMENT DROITE 1"), P(0), P(1))) {
        case 1:
            Level = 2;
            State = 3;
            break;
        case 2:
            State = 0;
            break;
        default:
            break;
        }
        break;
    case 2:
        P(1).X = x;
        P(1).Y = y;
        Level = 2;
        offsetPrompt1();
        break;
    case 3:
        offsetPrompt1();
        break;
    case 4:
        SetStep(5, 3, QStringLiteral("nAU"), Title() + QStringLiteral(" Point de passage"), QString());
        break;
    case 5:
        // The offset moves line 1; line 2 has no first point yet, so the level
        // stays at "line 1 complete".
        SetE1(SignedDistToSegmentLine(x, y, P(0).X, P(0).Y, P(1).X, P(1).Y));
        Advance();
        lcCmdPrompt(Handle, FormatPattern(QStringLiteral("Droite 1 : Ecart1:   0.000"), E1()));
        ReEnter();
        break;
    case 6:
        if (!AskValue(Title(), QStringLiteral(" Ecart +/-"), 3, 0.0, value)) {
            State = 3;
            break;
        }
        SetE1(value);
        acceptOffset1();
        break;
    case 7:
        acceptOffset1();
        break;
    case 10:
        SetStep(11, 3, QStringLiteral("nAU"), Title() + QStringLiteral("  Droite 2 - Premier point"), QString());
        break;
    case 11:
        P(2).X = x;
        P(2).Y = y;
        Level = 3;
        SetStep(13, 10, QStringLiteral("nAUG"), Title() + QStringLiteral("  Droite 2 - point 2 (G)isement"),
                QStringLiteral(":G12"));
        break;
    case 12:
        switch (AskBearing(QStringLiteral("GISEMENT DROITE 2"), P(2), P(3))) {
        case 1:
            Level = 4;
            State = 14;
            break;
        case 2:
            State = 11;
            break;
        default:
            break;
        }
        break;
    case 13:
        P(3).X = x;
        P(3).Y = y;
        Level = 4;
        offsetPrompt2();
        break;
    case 14:
        offsetPrompt2();
        break;
    case 15:
        SetStep(16, 12, QStringLiteral("nAU"), Title() + QStringLiteral("  Point de passage"), QString());
        break;
    case 16:
        SetE2(SignedDistToSegmentLine(x, y, P(2).X, P(2).Y, P(3).X, P(3).Y));
        Level = 5;
        Advance();
        ReEnter();
        break;
    case 17:
        if (!AskValue(QStringLiteral("ECART DROITE 2"), QStringLiteral(" Ecart +/-"), 3, 0.0, value)) {
            State = 13;
            break;
        }
        Level = 5;
        SetE2(value);
        Advance();
        ReEnter();
        break;
    case 18:
        Advance();
        ReEnter();
        break;
    case 20:
        centrePrompt(21);
        break;
    case 21:
        centreClicked(2, 1, 23, 20, ":R22");
        break;
    case 22:
        if (!AskValue(Title(), QStringLiteral(" Rayon du cercle"), 3, E2(), value)) {
            State = 21;
            break;
        }
        SetE2(value);
        CircleStatus = 3;
        circleADone();
        break;
    case 23:
        circleADone();
        break;
    case 30:
        centrePrompt(31);
        break;
    case 31:
        centreClicked(0, 3, 33, 30, ":R32");
        break;
    case 32:
        if (!AskValue(Title(), QStringLiteral(" Rayon du cercle"), 3, E1(), value)) {
            State = 31;
            break;
        }
        SetE1(value);
        CircleStatus = 5;
        circleBDone();
        break;
    case 33:
        circleBDone();
        break;
    case 50:
        // The numbers are not stored here: ComputeResults reads them from G later. Level becomes 5
        // only when they were accepted, and without it operation 5 computes nothing.
        if (G && G->AskAbscissaOrdinate(QStringLiteral("POINT ALIGNE"),
                                        QStringLiteral("Abscisse et ordonnéedepuis le 1er point")) == 1) {
            State = 51;
            Level = 5;
            ReEnter();
        } else {
            State = 0;
            lcCmdExit();
        }
        break;
    case 51: {
        const QString title = Title();
        SetStep(StepCodes[size_t(StepIndex + 1)], 0, QStringLiteral("AU"),
                title + QStringLiteral(" Validation ou (A)nnule"), QString());
        ++StepIndex;
        break;
    }
    case 60:
        SetStep(61, 0, QStringLiteral("nAU"), Title() + QStringLiteral(" - point à rabattre"), QString());
        break;
    case 61:
        P(2).X = x;
        P(2).Y = y;
        Advance();
        Level = 5;
        ReEnter();
        break;
    case 70:
        SetStep(71, 0, QStringLiteral("nAU"), Title() + QStringLiteral(" Premier Point"), QString());
        break;
    case 71:
        P(0).X = x;
        P(0).Y = y;
        Level = 1;
        SetStep(72, 70, QStringLiteral("nAU"), Title() + QStringLiteral(" Extrémité"), QString());
        break;
    case 72: {
        const double g = Bearing(P(0).X, P(0).Y, x, y);
        const double d = Hypot(x - P(0).X, y - P(0).Y);
        // Back to 70, so the next click asks for a new first point and the operation repeats until
        // it is left; the "v" lets empty text do the same.
        SetStep(70, 0, QStringLiteral("nAUv"),
                QStringLiteral("GIS-DIST ") + FormatPattern(QStringLiteral("Gisement : 0.0000"), g) +
                    FormatPattern(QStringLiteral("    Distance : 0.000"), d) +
                    QStringLiteral("        Click pour continuer"),
                QString());
        break;
    }
    case 81:
        Result1.X = x;
        Result1.Y = y;
        lcCmdExit();
        break;
    case 102:
        // The crossing of the lines as entered, published before line 1 is
        // asked for again.
        focus();
        // Level 5 makes ComputeResults use P(3) in place of the (0, 0) passed to it.
        Level = 5;
        ComputeResults(0, 0);
        AllowedKeys.clear();
        State = 0;
        StepIndex = 1;
        Level = 2;
        break;
    case 103:
        focus();
        ComputeResults(0, 0);
        // State 2 takes a new second point while P(0) stays, and with StepIndex at 1 the following
        // Advance comes back to 103 without asking for the circle.
        State = 2;
        StepIndex = 1;
        // The circle stays complete for the next line.
        CircleStatus = 2;
        break;
    case 105:
        focus();
        ComputeResults(0, 0);
        StepIndex = 1;
        Level = 0;
        break;
    case 106:
        focus();
        // Level 5 selects the stored P(2) for the result; Level 2 afterwards lets moves show the
        // foot for the cursor's position.
        Level = 5;
        ComputeResults(0, 0);
        StepIndex = 1;
        Level = 2;
        break;
    case 107:
        focus();
        ComputeResults(0, 0);
        StepIndex = 1;
        break;
    default:
        break;
    }
}

void ccSegment::TextEntered(const QString& text)
{
    if (text == QLatin1String("A") && AllowedKeys.contains(QLatin1Char('A'))) {
        State = 0;
        lcCmdExit();
        return;
    }
    if (text == QLatin1String("U") && AllowedKeys.contains(QLatin1Char('U'))) {
        State = UndoState;
        lcCmdRedraw(Handle);
        return;
    }
    if (text.isEmpty()) {
        if (AllowedKeys.contains(QLatin1Char('v')))
            ReEnter();
        return;
    }
    // Jumps: ":" then the letter then the state (the next state when none).
    for (const QString& jump : GotoTable.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // With ":P4:E6" and the text "P", the entry "P4" leaves "4", so State becomes 4 and runs
        // at once. The test below refuses a text that is only the beginning of a longer word; "-"
        // is let through for negative states such as -1.
        if (!jump.startsWith(text))
            continue;
        const QString number = jump.mid(text.size());
        if (!number.isEmpty() && !number.at(0).isDigit() && number.at(0) != QLatin1Char('-'))
            continue;
        bool ok = false;
        const int32_t target = number.toInt(&ok);
        State = ok ? target : State + 1;
        ReEnter();
        return;
    }
    // A number accepts the offset shown; a text that is no number (a
    // lower-case "a" ...) is ignored.
    if (AllowedKeys.contains(QLatin1Char('d')) && ReadTypedNumber(text, kNoNumber) != kNoNumber)
        MouseDown(1, -1, 0, 0, TextToFloat(text, kNoNumber), 0.0);
}

// The count tells how many result points are valid: coordinates beyond it keep older values, so a
// reader must check property 5129 first.
void ccSegment::Publish(int32_t count)
{
    lcPropPutInt(Handle, 5129, count);
    if (count >= 1) {
        lcPropPutFloat(Handle, 5133, Result1.X);
        lcPropPutFloat(Handle, 5134, Result1.Y);
    }
    if (count == 2) {
        lcPropPutFloat(Handle, 5135, Result2.X);
        lcPropPutFloat(Handle, 5136, Result2.Y);
    }
}

// Computes the operation's result from what is known so far and publishes it. MouseMove calls it
// with the cursor, which stands for the point not yet entered; the closing states call it with (0,
// 0), once the points are stored. The count is set to 0 first, so an early return leaves no
// earlier result announced.
int32_t ccSegment::ComputeResults(double x, double y)
{
    lcPropPutInt(Handle, 5129, 0);
    if (Points->Count() < 5)
        return 0;
    int32_t count = 0;
    switch (Operation) {
    case 2: {
        if (Level <= 2)
            return 0;
        const gDroite d1 = Line(P(0), P(1).X, P(1).Y, E1());
        const gDroite d2 = Level == 3 ? Line(P(2), x, y, E2()) : Line(P(2), P(3).X, P(3).Y, E2());
        d1.Intersect(d2, Result1.X, Result1.Y);
        count = 1;
        break;
    }
    case 3:
    case 4: {
        if (Operation == 3 ? CircleStatus <= 0 : Level <= 0)
            return 0;
        const gDroite d1 = Operation == 4 && Level < 2 ? Line(P(0), x, y, E1()) : Line(P(0), P(1).X, P(1).Y, E1());
        // While only the centre is set, the radius follows the cursor and is stored in E2, where
        // the click or a typed value replaces it.
        if (Operation == 3 && CircleStatus == 1)
            SetE2(Hypot(x - P(2).X, y - P(2).Y));
        gCercle a;
        a.Set(P(2).X, P(2).Y, 0, E2());
        count = LineCircleIntersect(a, d1, Result1.X, Result1.Y, Result2.X, Result2.Y);
        break;
    }
    case 5: {
        if (Level != 5)
            return 0;
        // The dialog took only numbers: text that is none places no point.
        double abscissa = 0, ordinate = 0;
        if (!G || !G->AbscissaOrdinate(abscissa, ordinate))
            return 0;
        const gDroite d1 = Line(P(0), P(1).X, P(1).Y, 0.0);
        d1.PointAt(abscissa, ordinate, Result1.X, Result1.Y);
        count = 1;
        break;
    }
    case 6: {
        if (Level <= 1)
            return 0;
        const gDroite d1 = Line(P(0), P(1).X, P(1).Y, E1());
        const double qx = Level == 5 ? P(2).X : x;
        const double qy = Level == 5 ? P(2).Y : y;
        double distance = 0;
        d1.PerpendicularFoot(qx, qy, Result1.X, Result1.Y, distance);
        count = 1;
        break;
    }
    case 7: {
        // The second centre is needed as well; at status 3 its radius follows the cursor.
        if (CircleStatus <= 2)
            return 0;
        gCercle a, b;
        a.Set(P(2).X, P(2).Y, 0, E2());
        if (CircleStatus == 3)
            SetE1(Hypot(x - P(0).X, y - P(0).Y));
        b.Set(P(0).X, P(0).Y, 0, E1());
        count = CircleCircleIntersect(a, b, Result1.X, Result1.Y, Result2.X, Result2.Y);
        break;
    }
    default:
        return 0;
    }
    Publish(count);
    return count;
}

void ccSegment::MouseMove(LcDeviceContext dc, int32_t, int32_t xPixel, int32_t yPixel, double x, double y)
{
    if (!V || Points->Count() < 5)
        return;
    PixelCanvas canvas(dc, kBlue, 4);

    QString live = QStringLiteral(" ");
    if (CircleStatus != 0) {
        double r = 0;
        if (CircleStatus == 1)
            r = Hypot(x - P(2).X, y - P(2).Y);
        else if (CircleStatus == 3)
            r = Hypot(x - P(0).X, y - P(0).Y);
        live = FormatPattern(QStringLiteral("CERCLE Rayon : 0.000"), r);
    }
    // While a line lacks its second point, its bearing and length replace the circle text, as for
    // the line of operation 4, entered after the circle.
    if (Level == 1 || Level == 3) {
        const gPoint& from = P(Level == 1 ? 0 : 2);
        live = FormatPattern(QStringLiteral("DROITE Gis: 0.0000"), Bearing(from.X, from.Y, x, y)) +
               QStringLiteral("   ") + FormatPattern(QStringLiteral("Dist : 0.000"), Hypot(x - from.X, y - from.Y));
    }
    lcCmdPrompt(Handle, live);

    // Called before the canvas test, so the result properties are updated even when nothing can be
    // drawn.
    const int32_t count = ComputeResults(x, y);
    if (!canvas)
        return;
    QPainter* painter = canvas.operator->();
    if (count != 0) {
        const int32_t published = lcPropGetInt(Handle, 5129);
        QPen green(ColorOfPacked(kGreen));
        green.setWidth(4);
        painter->setPen(green);
        painter->setBrush(Qt::white);
        auto disc = [painter](const gPoint& p) {
            // Non-finite coordinates have no pixel position, so such a result gets no disc.
            if (std::isfinite(p.X) && std::isfinite(p.Y))
                painter->drawEllipse(ToPixels(p.X, p.Y), 10, 10);
        };
        if (published >= 1)
            disc(Result1);
        if (published == 2)
            disc(Result2);
        painter->setBrush(Qt::NoBrush);
    }

    const QPoint cursor(xPixel, yPixel);
    switch (Operation) {
    case 1:
        if (Level == 1)
            DrawRubber(painter, P(0), cursor);
        break;
    case 2:
        if (Level > 1)
            DrawLine(painter, P(0), P(1), E1());
        if (Level > 3)
            DrawLine(painter, P(2), P(3), E2());
        if (Level == 1)
            DrawRubber(painter, P(0), cursor);
        if (Level == 3)
            DrawRubber(painter, P(2), cursor);
        break;
    case 3:
        if (Level == 2)
            DrawLine(painter, P(0), P(1), E1());
        if (CircleStatus == 1)
            DrawCircle(painter, P(2), PixelDistance(P(2), cursor));
        if (Level == 1)
            DrawRubber(painter, P(0), cursor, 4);
        break;
    case 4:
        // Status 1 measures the radius on screen, from centre to cursor; afterwards the stored
        // radius is in drawing units and needs InPixels.
        if (CircleStatus != 0)
            DrawCircle(painter, P(2), CircleStatus == 1 ? PixelDistance(P(2), cursor) : InPixels(E2()));
        if (Level > 1)
            DrawLine(painter, P(0), P(1), E1());
        if (Level == 1)
            DrawRubber(painter, P(0), cursor);
        break;
    case 5:
    case 6:
        if (Level > 1)
            DrawLine(painter, P(0), P(1), E1());
        if (Level == 1)
            DrawRubber(painter, P(0), cursor);
        break;
    case 7:
        if (CircleStatus != 0)
            DrawCircle(painter, P(2), CircleStatus == 1 ? PixelDistance(P(2), cursor) : InPixels(E2()));
        // Circle B only once its centre is set.
        if (CircleStatus >= 3)
            DrawCircle(painter, P(0), CircleStatus == 3 ? PixelDistance(P(0), cursor) : InPixels(E1()));
        break;
    default:
        break;
    }
}
