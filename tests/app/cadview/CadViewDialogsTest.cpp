// CadViewDialogsTest.cpp: the CAD view window's input dialogs driven through
// their real widgets (AskNumber in the C and in the French locale, AskPanel,
// the abscissa and ordinate panel, which refuses text that is no number), and its coordinate-system menu opened
// from the main window's status bar, with the conversion of the selected
// entities checked against cs2cs.
#include "tests/app/AppFixture.h"
#include "tests/app/DialogScript.h"

#include "app/cadview/InputDialogs.h"
#include "app/cadview/StickyMenu.h"
#include "drawing/wrappers/EntityFactory.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QTest>

#include <deque>

namespace {

using namespace apptest;

// One dialog scenario: the answers given to the successive showings of the box, then what
// AskNumber must return, what it must leave in the variable, and how many error boxes it must have
// raised on the way.
struct NumberRow {
    const char* name;
    const char* locale;              // "C" or "fr_FR"
    // One step answers one showing of the dialog, so the length of this list is also the number of
    // showings expected.
    std::vector<DialogScript::Step> steps;
    int result;
    // In the cancelled rows this is 0.0, the initial value handed to AskNumber, and not the -1 the
    // variable held before the call.
    double value;
    int boxes;                       // "Entrez une valeur numérique !" shown
};

// Runs each row under its own default locale. The locale has to cover the whole life of the main
// window, so the two overrides nest the base class's set-up and tear-down inside the change of
// locale.
class AskNumberTest : public MainWindowTest, public ::testing::WithParamInterface<NumberRow> {
protected:
    void SetUp() override
    {
        // A default-constructed QLocale copies the current default, so it must be taken before
        // setDefault replaces it.
        saved_ = QLocale();
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().locale)));
        // Called after the locale change so that the window is built under the row's locale.
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        // Put back last, once the window is gone. The default locale belongs to the whole process:
        // left at fr_FR, it would change how later tests format numbers.
        QLocale::setDefault(saved_);
    }

private:
    QLocale saved_;
};

TEST_P(AskNumberTest, ReadsWhatIsTypedWithEitherSeparator)
{
    const NumberRow& row = GetParam();
    // The script must exist before AskNumber is called, since the call returns only once its
    // dialog has been answered.
    DialogScript script({row.steps.begin(), row.steps.end()});
    // Starts at -1 while the call is given 0.0 as initial value, so a cancelled row that ends at
    // 0.0 shows that the initial value was written to the variable.
    double value = -1;
    const int result = G->AskNumber(QStringLiteral("Distance"), QStringLiteral("Entrez la distance"), 3, value, 0.0);
    EXPECT_EQ(result, row.result);
    EXPECT_DOUBLE_EQ(value, row.value);
    EXPECT_EQ(script.Seen(), int(row.steps.size()));
    ASSERT_FALSE(script.Shown.isEmpty());
    // The initial 0.0 is proposed with three decimals and the separator of the default locale,
    // "0,000" under fr_FR and "0.000" under C, even though both separators are accepted in the
    // reply.
    EXPECT_EQ(script.Shown[0], QLocale().decimalPoint() == QLatin1String(",") ? QStringLiteral("0,000")
                                                                               : QStringLiteral("0.000"));
    EXPECT_EQ(G->Inp->windowTitle(), QStringLiteral("Distance"));
    EXPECT_EQ(G->Inp->Content->text(), QStringLiteral("Entrez la distance"));
    // QStringList(n, text) repeats the text n times. With 0 boxes the expected list is empty, so
    // an unexpected message of another kind fails the row too.
    EXPECT_EQ(messages.Texts(), QStringList(row.boxes, QStringLiteral("Entrez une valeur numérique !")));
}

// The null text leaves what the dialog proposes: the rows that use it alone expect result 1 and
// the initial 0.0.
const DialogScript::Step kOkAsProposed{true, QString()};
const DialogScript::Step kCancel{false, QString()};

// OK on a number returns 1 and Cancel returns 2; a refused text raises one box and shows the
// dialog again, which is why each refusal is followed by a second step. For "1,5,2" then "-2.25"
// that makes two showings, one box and -2.25. "0x10" is followed by "16", the same quantity, so
// there the box count tells a refusal from a hexadecimal reading. The closing lambda names the
// tests, and GoogleTest wants those names unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    CadView, AskNumberTest,
    ::testing::Values(
        NumberRow{"ProposedFrench", "fr_FR", {kOkAsProposed}, 1, 0.0, 0},
        NumberRow{"ProposedC", "C", {kOkAsProposed}, 1, 0.0, 0},
        NumberRow{"CommaFrench", "fr_FR", {{true, QStringLiteral("1,5")}}, 1, 1.5, 0},
        NumberRow{"PointFrench", "fr_FR", {{true, QStringLiteral("1.5")}}, 1, 1.5, 0},
        NumberRow{"CommaC", "C", {{true, QStringLiteral("1,5")}}, 1, 1.5, 0},
        NumberRow{"PointC", "C", {{true, QStringLiteral("1.5")}}, 1, 1.5, 0},
        NumberRow{"LettersAgainThenCancel", "fr_FR", {{true, QStringLiteral("abc")}, kCancel}, 2, 0.0, 1},
        NumberRow{"TwoSeparatorsAgainThenNumber", "C",
                  {{true, QStringLiteral("1,5,2")}, {true, QStringLiteral("-2.25")}}, 1, -2.25, 1},
        NumberRow{"CancelKeepsTheInitialValue", "fr_FR", {kCancel}, 2, 0.0, 0},
        // Only finite decimal numbers: the C library's other forms are refused.
        NumberRow{"NanRefused", "C", {{true, QStringLiteral("nan")}, kCancel}, 2, 0.0, 1},
        NumberRow{"InfinityRefused", "fr_FR", {{true, QStringLiteral("-inf")}, kCancel}, 2, 0.0, 1},
        NumberRow{"OverflowRefused", "C", {{true, QStringLiteral("1e999")}, kCancel}, 2, 0.0, 1},
        NumberRow{"HexadecimalRefused", "C", {{true, QStringLiteral("0x10")}, {true, QStringLiteral("16")}}, 1, 16.0,
                  1},
        NumberRow{"ExponentAccepted", "fr_FR", {{true, QStringLiteral("1,5e2")}}, 1, 150.0, 0}),
    [](const ::testing::TestParamInfo<NumberRow>& info) { return std::string(info.param.name); });

using CadViewDialogs = MainWindowTest;

// AskPanel borrows a panel that lives elsewhere: it moves it into the InputStandard dialog for the
// showing, returns 1 for OK or 2 for Cancel, and hands it back to its former parent.
TEST_F(CadViewDialogs, AskPanelShowsThePanelAndAnswersOneOnOk)
{
    // The chain G, owner, panel, edit gives every widget a Qt parent, so they are destroyed with
    // the window and need no delete here.
    auto* owner = new QWidget(G);
    auto* panel = new QWidget(owner);
    auto* edit = new QLineEdit(panel);
    // Filled by the watcher while AskPanel is still waiting. Afterwards the panel is back under
    // its owner and its place in the dialog can no longer be seen.
    QWidget* windowWhileShown = nullptr;
    {
    ModalWatcher watcher([&](QWidget* window) {
        windowWhileShown = panel->window();
        // A window of another kind is closed instead of ignored, because leaving it open would
        // keep the modal call waiting.
        if (auto* dialog = qobject_cast<cInputDialog*>(window))
            QTest::mouseClick(dialog->bOk, Qt::LeftButton);
        else
            ModalWatcher::Close(window);
    });
    EXPECT_EQ(G->AskPanel(panel, QStringLiteral("Point"), QStringLiteral("Coordonnées")), 1);
    EXPECT_EQ(windowWhileShown, G->InputStandard);
    EXPECT_EQ(panel->parentWidget(), owner) << "the panel goes back to its owner";
    EXPECT_EQ(G->InputStandard->windowTitle(), QStringLiteral("Point"));
    (void)edit;
    }

    // The first watcher ended with the inner block, so it cannot press OK on this second showing.
    // The same panel is used again, which also checks that it survived the first trip.
    ModalWatcher cancel([](QWidget* window) {
        if (auto* dialog = qobject_cast<cInputDialog*>(window))
            QTest::mouseClick(dialog->bCancel, Qt::LeftButton);
    });
    EXPECT_EQ(G->AskPanel(panel, QStringLiteral("Point"), QStringLiteral("Coordonnées")), 2);
}

TEST_F(CadViewDialogs, AbscissaAndOrdinateReadEitherSeparatorAndNothingElse)
{
    EXPECT_EQ(G->aeAbs->text(), QStringLiteral("0.000"));
    EXPECT_EQ(G->aeOrd->text(), QStringLiteral("0.000"));
    double abscissa = -1, ordinate = -1;
    G->aeAbs->setText(QStringLiteral("10,5"));
    // The leading space is deliberate: it is accepted, and the text still reads as -3.25.
    G->aeOrd->setText(QStringLiteral(" -3,25"));
    ASSERT_TRUE(G->AbscissaOrdinate(abscissa, ordinate));
    EXPECT_DOUBLE_EQ(abscissa, 10.5);
    EXPECT_DOUBLE_EQ(ordinate, -3.25);
    G->aeAbs->setText(QStringLiteral("10.5"));
    G->aeOrd->setText(QStringLiteral("1e3"));
    ASSERT_TRUE(G->AbscissaOrdinate(abscissa, ordinate));
    EXPECT_DOUBLE_EQ(abscissa, 10.5);
    EXPECT_DOUBLE_EQ(ordinate, 1000.0);
    // The second argument is what comes back when the text is refused. "12 " gives 7 and not 12: a
    // trailing space is refused here, while the leading one above is accepted.
    EXPECT_EQ(ReadTypedNumber(QStringLiteral("12 "), 7), 7.0);
    // Text that is no number is refused in either edit, never read as 0.
    for (const char* text : {"3,2.5", "0x10", "nan", "1O", ""}) {
        // Each text goes into one edit while the other holds a valid number, so both the abscissa
        // and the ordinate are shown to be checked. "1O" ends with the letter O, not a zero.
        for (QLineEdit* edit : {G->aeAbs, G->aeOrd}) {
            G->aeAbs->setText(QStringLiteral("1"));
            G->aeOrd->setText(QStringLiteral("2"));
            edit->setText(QString::fromLatin1(text));
            // Neither variable may change on a refusal, not even the one whose edit holds a good
            // number. Both therefore start at -1, which is neither of the valid values 1 and 2.
            abscissa = ordinate = -1;
            EXPECT_FALSE(G->AbscissaOrdinate(abscissa, ordinate)) << text << " in " << qPrintable(edit->objectName());
            EXPECT_EQ(abscissa, -1);
            EXPECT_EQ(ordinate, -1);
        }
    }
}

// Same idea as NumberRow for the two-edit panel. The two numbers are compared only when the result
// is 1; in the cancelled row they are unused.
struct AbsOrdRow {
    const char* name;
    std::vector<DialogScript::Step> steps; // "abscissa|ordinate" each
    int result;
    double abscissa, ordinate;             // read after OK
    int boxes;                             // "Entrez une valeur numérique !" shown
};

class AskAbscissaOrdinateTest : public MainWindowTest, public ::testing::WithParamInterface<AbsOrdRow> {};

TEST_P(AskAbscissaOrdinateTest, ThePanelStaysUntilBothReadAsNumbers)
{
    const AbsOrdRow& row = GetParam();
    DialogScript script({row.steps.begin(), row.steps.end()});
    EXPECT_EQ(G->AskAbscissaOrdinate(QStringLiteral("POINT ALIGNE"), QStringLiteral("Abscisse")), row.result);
    EXPECT_EQ(script.Seen(), int(row.steps.size()));
    // The title is expected once per showing, so the panel that comes back after a refusal must
    // carry it again.
    EXPECT_EQ(script.Titles, QStringList(int(row.steps.size()), QStringLiteral("POINT ALIGNE")));
    EXPECT_EQ(messages.Texts(), QStringList(row.boxes, QStringLiteral("Entrez une valeur numérique !")));
    if (row.result == 1) {
        double abscissa = -1, ordinate = -1;
        // The numbers are read from the edits after the panel has closed, so the accepted text has
        // to remain in them.
        ASSERT_TRUE(G->AbscissaOrdinate(abscissa, ordinate));
        EXPECT_DOUBLE_EQ(abscissa, row.abscissa);
        EXPECT_DOUBLE_EQ(ordinate, row.ordinate);
    }
}

// In "TwoSeparatorsAgainTwice" the abscissa "3,2.5" is refused first, then the ordinate "0,0,1",
// and "3|0" passes: three showings and two boxes. One bad edit is enough to bring the panel back.
INSTANTIATE_TEST_SUITE_P(
    CadView, AskAbscissaOrdinateTest,
    ::testing::Values(
        AbsOrdRow{"CommaAndPoint", {{true, QStringLiteral("10,5|-3.25")}}, 1, 10.5, -3.25, 0},
        AbsOrdRow{"NanAgainThenNumbers", {{true, QStringLiteral("nan|2")}, {true, QStringLiteral("1|2")}}, 1, 1, 2, 1},
        AbsOrdRow{"LetterOInTheOrdinateAgain", {{true, QStringLiteral("3|1O")}, {true, QStringLiteral("3|10")}}, 1, 3,
                  10, 1},
        AbsOrdRow{"TwoSeparatorsAgainTwice",
                  {{true, QStringLiteral("3,2.5|0")}, {true, QStringLiteral("3|0,0,1")}, {true, QStringLiteral("3|0")}}, 1,
                  3, 0, 2},
        AbsOrdRow{"HexadecimalAgainThenCancel", {{true, QStringLiteral("0x10|0")}, {false, QString()}}, 2, 0, 0, 1}),
    [](const ::testing::TestParamInfo<AbsOrdRow>& info) { return std::string(info.param.name); });

// ---- The coordinate-system menu

class SysCoordMenu : public MainWindowTest {
protected:
    GeoConversion::CConversion& conversion() { return V->Conversion; }
    // Adds an empty polyline to the model space, then appends the points as vertices in the order
    // given, and returns its handle.
    LcHandle Polyline(std::initializer_list<std::pair<double, double>> points)
    {
        const LcHandle pl = lcBlockAddPolyline(V->GetModelSpace(), 0, 0, 0);
        for (const auto& [x, y] : points)
            lcPlineAddVer(pl, 0, x, y);
        return pl;
    }
    // Reads the x and y of an entity's vertices back in order, through a wrapper that is freed on
    // return.
    std::vector<std::pair<double, double>> Points(LcHandle handle)
    {
        std::vector<std::pair<double, double>> points;
        int32_t code = 0;
        std::unique_ptr<cEnt> entity = NewEntWrapper(handle, code);
        double x = 0, y = 0, z = 0;
        int32_t flag = 0;
        // GetVertex fills the coordinates and returns the value to pass in for the next vertex; 0
        // starts the walk and -1 ends it, in which case the coordinates are not stored.
        for (int32_t i = entity->GetVertex(0, x, y, z, flag); i != -1; i = entity->GetVertex(i, x, y, z, flag))
            points.push_back({x, y});
        return points;
    }
};

TEST_F(SysCoordMenu, OpensFromTheMainStatusBar300PixelsAboveTheCursor)
{
    ShowMain();
    // The menu's place comes from the cursor and not from the panel clicked: at y 480, its top is
    // expected at 480 - 300 = 180, with x unchanged at 120.
    QCursor::setPos(120, 480);
    QTest::mouseClick(main->stBar->Panel(0), Qt::LeftButton);
    ASSERT_TRUE(G->asSysCoord->isVisible());
    // Within the frame the platform draws around the window.
    const QPoint at = G->asSysCoord->pos();
    EXPECT_NEAR(at.x(), 120, 4);
    EXPECT_NEAR(at.y(), 180, 4);
    // Closed first, so that finding it visible again proves the click on the other panel opened
    // it.
    G->asSysCoord->close();
    QTest::mouseClick(main->stBar->Panel(2), Qt::LeftButton);
    EXPECT_TRUE(G->asSysCoord->isVisible()) << "any panel of the main window's bar";
}

TEST_F(SysCoordMenu, OnShowListsTheSystemsWithTheDocumentsOnesSelected)
{
    conversion().SetSourceSystem(QStringLiteral("LT 93"));
    conversion().SetDestSystem(QStringLiteral("CC46"));
    ASSERT_GE(conversion().SourceIndex, 0);
    ASSERT_GE(conversion().DestIndex, 0);
    // Only the name is cleared and the index stays, so finding "LT 93" there after the popup shows
    // that the name was filled again.
    conversion().SourceName.clear();
    conversion().ShowConverted = 1;
    G->PopupSysCoord(QPoint(10, 10));
    EXPECT_EQ(G->cbSysSource->count(), main->cbSysSource->count());
    EXPECT_GT(G->cbSysSource->count(), 1);
    EXPECT_EQ(G->cbSysDest->count(), main->cbSysDest->count());
    // The item's data holds the system's index; it is not the item's row in the list.
    EXPECT_EQ(G->cbSysSource->currentData().toInt(), conversion().SourceIndex);
    EXPECT_TRUE(G->cbSysSource->currentText().startsWith(QStringLiteral("LT 93")));
    EXPECT_TRUE(G->cbSysDest->currentText().startsWith(QStringLiteral("CC46")));
    EXPECT_EQ(conversion().SourceName, QStringLiteral("LT 93")) << "the source handler ran";
    EXPECT_EQ(conversion().ShowConverted, 1);

    // Choosing another destination.
    G->cbSysDest->setCurrentIndex(0);
    // The handler is called by hand after the index is set from code. Row 0 is WGS84, whose index
    // in the conversion is -2, so neither value can stand for the other.
    G->cbSysDestChange();
    EXPECT_EQ(conversion().DestIndex, -2);
    EXPECT_EQ(conversion().DestName, QStringLiteral("WGS84"));

    // The main window's "Affiche les coordonnées" box follows the display.
    QTest::mouseClick(G->bAffichage, Qt::LeftButton);
    EXPECT_EQ(conversion().ShowConverted, 1);
    EXPECT_TRUE(main->ckConvert->isChecked());
    EXPECT_FALSE(G->asSysCoord->isVisible());
    G->PopupSysCoord(QPoint(10, 10));
    QTest::mouseClick(G->bAnnuler, Qt::LeftButton);
    EXPECT_EQ(conversion().ShowConverted, 0);
    EXPECT_FALSE(main->ckConvert->isChecked());
}

// WGS84, the first item, is preselected as destination: ticking "Affiche
// les coordonnées" shows the coordinates in it without choosing it again.
TEST_F(SysCoordMenu, ThePreselectedDestinationIsTheDisplayedOne)
{
    conversion().SetSourceSystem(QStringLiteral("LT 93"));
    conversion().SetDestSystem(QString());
    // Checks the starting point: without it, the -2 expected at the end might have been there
    // before the box was ticked.
    ASSERT_NE(conversion().DestIndex, -2);
    main->cbSysDest->setCurrentIndex(0);
    ASSERT_TRUE(main->cbSysDest->currentText().startsWith(QStringLiteral("WGS84")));
    main->ckConvert->click();
    ASSERT_TRUE(main->ckConvert->isChecked());
    EXPECT_EQ(conversion().ShowConverted, 1);
    EXPECT_EQ(conversion().DestIndex, -2);
    EXPECT_EQ(conversion().GetDestSystem(), QStringLiteral("WGS84"));
}

TEST_F(SysCoordMenu, TransformeLePlanConvertsOnlyTheSelectedEntitiesAsCs2cs)
{
    main->Reader->DataSystem = QStringLiteral("LAMB93");
    conversion().SetSourceSystem(QStringLiteral("LT 93"));
    conversion().SetDestSystem(QStringLiteral("CC46"));
    // Two polylines with the same points, of which only the first gets selected; the second is the
    // control that must stay where it is.
    const LcHandle a = Polyline({{652000, 6862000}, {652100, 6862050}});
    const LcHandle b = Polyline({{652000, 6862000}, {652100, 6862050}});

    // Nothing selected: nothing changes.
    G->TransformePlanClick();
    EXPECT_EQ(Points(a)[0].first, 652000);
    EXPECT_EQ(conversion().ShowConverted, 0);
    EXPECT_TRUE(messages.Texts().isEmpty()) << qPrintable(messages.Texts().join(u'|'));

    // With one of the two entities selected the conversion is partial: the box reports it, and
    // both the reader's system and the conversion's source keep their old values.
    lcBlockSelectEnt(V->GetModelSpace(), a, 1);
    G->PopupSysCoord(QPoint(10, 10));
    QTest::mouseClick(G->bTransforme, Qt::LeftButton);
    EXPECT_EQ(conversion().ShowConverted, 0);
    // A part converted: the drawing keeps its system, and the box says the
    // objects converted are no longer in it.
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("1 objet(s) converti(s) de LT 93 vers CC46 : ils ne sont plus dans le système du "
                                         "dessin (LT 93), qui reste celui de ses autres objets")});
    EXPECT_EQ(main->Reader->DataSystem, QStringLiteral("LAMB93"));
    EXPECT_EQ(conversion().GetSourceSystem(), QStringLiteral("LT 93"));

    // cs2cs gives an independent answer for the same two points, from Lambert-93 (EPSG:2154) to
    // CC46 (EPSG:3946). It must be installed for this test to pass.
    QProcess cs2cs;
    cs2cs.start(QStringLiteral("cs2cs"), {QStringLiteral("-f"), QStringLiteral("%.4f"), QStringLiteral("EPSG:2154"),
                                          QStringLiteral("EPSG:3946")});
    ASSERT_TRUE(cs2cs.waitForStarted());
    cs2cs.write("652000 6862000\n652100 6862050\n");
    // cs2cs reads until the end of its input, so without this close it would not exit and the wait
    // below would run out.
    cs2cs.closeWriteChannel();
    ASSERT_TRUE(cs2cs.waitForFinished());
    const QStringList lines = QString::fromLatin1(cs2cs.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const auto got = Points(a);
    ASSERT_EQ(got.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // Splitting on runs of white space copes with tabs as well as spaces. The first two fields
        // are x and y; a further one, if printed, is ignored.
        const QStringList xy = lines[i].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        EXPECT_NEAR(got[size_t(i)].first, xy[0].toDouble(), 1e-3) << i;
        EXPECT_NEAR(got[size_t(i)].second, xy[1].toDouble(), 1e-3) << i;
    }
    EXPECT_EQ(Points(b)[0], (std::pair<double, double>(652000, 6862000))) << "not selected";
}

// Every entity of the drawing selected and converted: the drawing is in the
// destination system, and everything that names its system says so.
TEST_F(SysCoordMenu, TransformeLePlanOfTheWholeDrawingLabelsItInTheNewSystem)
{
    main->Reader->DataSystem = QStringLiteral("LAMB93");
    conversion().SetSourceSystem(QStringLiteral("LT 93"));
    conversion().SetDestSystem(QStringLiteral("CC46"));
    // Both entities that the test adds are selected, unlike the partial case above, so no box is
    // expected and the system's labels change: LAMB93 becomes LAMBCC46 for the reader and LT 93
    // becomes CC46 for the conversion.
    for (const LcHandle e : {Polyline({{652000, 6862000}, {652100, 6862050}}), Polyline({{652200, 6862000}, {652300, 6862050}})})
        lcBlockSelectEnt(V->GetModelSpace(), e, 1);
    G->TransformePlanClick();
    EXPECT_TRUE(messages.Texts().isEmpty()) << qPrintable(messages.Texts().join(u'|'));
    EXPECT_EQ(main->Reader->DataSystem, QStringLiteral("LAMBCC46"));
    EXPECT_EQ(main->Reader->DataSystemName(), QStringLiteral("CC46"));
    EXPECT_EQ(conversion().GetSourceSystem(), QStringLiteral("CC46"));
}

TEST_F(SysCoordMenu, AnEntityTheLibraryRefusesGivesTheIncompleteConversionBox)
{
    conversion().SetSourceSystem(QStringLiteral("LT 93"));
    conversion().SetDestSystem(QStringLiteral("WGS84 _ Longitude Latitude"));
    // The first vertex can be converted and the second lies far outside the projection. The box
    // counts objects and not vertices, so this polyline counts as one.
    const LcHandle bad = Polyline({{652000, 6862000}, {1e12, 1e12}});
    lcBlockSelectEnt(V->GetModelSpace(), bad, 1);
    G->TransformePlanClick();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Conversion incomplète : 1 objet(s) non converti(s)")});
    EXPECT_EQ(conversion().ShowConverted, 0);
}

// A plain TEST without the fixture, because the folders must be prepared before the main window is
// built. It therefore does by hand the set-up it needs.
TEST(SysCoordMenuWithoutLibrary, OnShowRunsAnnuler)
{
    InstallWindowMakers();
    ProgramFolderCopy program({QStringLiteral("libvelconv.so")});
    UserFoldersScope folders;
    folders.Setup();
    // Set before the window is built and put back to 0 after the inner block, that is once the
    // window has been destroyed; as a global it would otherwise reach later tests.
    BatchEntryRunning = 1;
    platform::ScriptedMessages messages;
    {
        TMainForm main;
        // Starts at 1 so that the 0 found after the popup shows the display was switched off.
        V->Conversion.ShowConverted = 1;
        G->PopupSysCoord(QPoint(10, 10));
        EXPECT_EQ(G->cbSysSource->count(), 1) << "WGS84 only";
        EXPECT_EQ(V->Conversion.ShowConverted, 0);
    }
    BatchEntryRunning = 0;
}

} // namespace
