// ExportWindowsTest.cpp: what the MIF/MID, shapefile and SQL windows share,
// through their real widgets offscreen (boxes and file dialogs through their
// seams). The run's progress window processes events whenever a bar moves,
// so the export window stays live while it runs: a second "Transfert" or a
// box that refills the class grid, pressed then, changes nothing and the run
// ends as without them; a click on "Annuler" landing between two passes
// stops the run; the run's detail lines stay shown after it, in a window of
// their own that "Fermer" closes, off the centre of the main window's
// drawing; without detail lines nothing stays. The grids: balloons of the
// name grids' codes, the "Nbre" header hint; the translation offsets.
#include "tests/export_gis/mif/MifFixture.h"

#include "drawing/common/ProgressWindow.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/NothingExported.h"
#include "export_gis/mif/FMIFMID.h"
#include "export_gis/shape/FSHP.h"
#include "export_gis/sql/FWKT.h"
#include "platform/DialogParent.h"
#include "platform/ScriptedFileDialogs.h"
#include "platform/ScriptedMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QValidator>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <functional>

using namespace miffixture;
using platform::mrYes;

namespace {

// One of the three windows as the tests drive it.
struct stWindowCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>(cEDIGEO&)> make;
    // Makes the window ready to run into the folder: its folder, the
    // answers the run asks for.
    std::function<void(QDialog&, const QString&, platform::ScriptedMessages&, platform::ScriptedFileDialogs&)> prepare;
    const char* transfer;            // the run button
    std::vector<const char*> refill; // boxes that refill the class grid
    QString done;                    // the final box of a finished run
    QString stopped;                 // and of a cancelled one
    // What makes the run write a detail line, and a text of that line.
    std::function<void(class ExportRun&)> detailData;
    QString detail;
};

class ExportRun : public MifTest {
public:
    cDefinition* parcels = nullptr;
    cDefinition* parcelTexts = nullptr;
    cDefinition* marks = nullptr;

    // A parcel ring of two vertices, which the SQL run leaves out with a
    // detail line.
    void AddTwoVertexRing() { AddRecord(parcels, {}, {Ring(parcels, {{0, 0}, {1, 1}})}); }

protected:
    void SetUp() override
    {
        MifTest::SetUp();
        QFile::copy(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general/FormatWKT.dat"),
                    settings.filePath(QStringLiteral("FormatWKT.dat")));
        reader->DataSystem = QStringLiteral("LAMB93");
        AddWindowExchange(parcels, parcelTexts, marks);
        // The progress window shows, so that its bars process events.
        reader->ShowProgress = 1;
    }
    void TearDown() override
    {
        window.reset();
        MifTest::TearDown();
    }

    void Open(const stWindowCase& c)
    {
        window = c.make(*reader);
        window->show();
    }
    void Prepare(const stWindowCase& c, const QString& folder)
    {
        QDir().mkpath(folder);
        c.prepare(*window, folder, messages, dialogs);
    }
    QPushButton* Transfer(const stWindowCase& c) const
    {
        return window->findChild<QPushButton*>(QString::fromLatin1(c.transfer));
    }
    // The run's progress window while it shows.
    TJauge* RunProgress() const
    {
        for (TJauge* jauge : window->findChildren<TJauge*>())
            if (jauge->isVisible())
                return jauge;
        return nullptr;
    }
    // Calls act from the event processing of the run's progress window,
    // every time it processes events while it shows.
    void DuringRun(const stWindowCase& c, const std::function<void(TJauge&)>& act)
    {
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (TJauge* jauge = RunProgress())
                act(*jauge);
        });
        timer.start(0);
        Transfer(c)->click();
        timer.stop();
    }
    QString LastText() const { return messages.Messages().empty() ? QString() : messages.Messages().back().text; }

    platform::ScriptedMessages messages;
    platform::ScriptedFileDialogs dialogs;
    std::unique_ptr<QDialog> window;
};

void PrintTo(const stWindowCase& c, std::ostream* os)
{
    *os << c.name;
}

template <class W>
W& As(QDialog& window)
{
    return static_cast<W&>(window);
}

const std::vector<stWindowCase>& Windows()
{
    static const std::vector<stWindowCase> cases{
        {"MifMid", [](cEDIGEO& r) { return std::unique_ptr<QDialog>(new TFMIFMID(r)); },
         [](QDialog& w, const QString& folder, platform::ScriptedMessages& m, platform::ScriptedFileDialogs&) {
             As<TFMIFMID>(w).InitForm();
             As<TFMIFMID>(w).OutputFolder.clear();
             As<TFMIFMID>(w).aeDir->setText(folder);
             m.Answer(mrYes);
         },
         "TransMIFMID", {"ckContour", "ckNom2", "CheckBox1"}, QStringLiteral("Transfert MIF-MID terminé"),
         QStringLiteral("Transfert interrompu"), [](ExportRun&) {}, QStringLiteral("Parcelle.MIF / MID")},
        {"Shape", [](cEDIGEO& r) { return std::unique_ptr<QDialog>(new TFSHP(r)); },
         [](QDialog& w, const QString& folder, platform::ScriptedMessages& m, platform::ScriptedFileDialogs&) {
             w.show();
             As<TFSHP>(w).aeDir->setText(folder);
             m.Answer(mrYes);
         },
         "TransSHP", {"ckDonnees", "CkEnvoi", "CheckBox1"}, QStringLiteral("Transfert SHP terminé"),
         QStringLiteral("Transfert interrompu"), [](ExportRun&) {}, QStringLiteral("Parcelle.SHP /DBF /SHX")},
        {"Sql", [](cEDIGEO& r) { return std::unique_ptr<QDialog>(new TFWKT(r)); },
         [](QDialog& w, const QString& folder, platform::ScriptedMessages& m, platform::ScriptedFileDialogs& d) {
             w.show();
             As<TFWKT>(w).aeDir->setText(folder);
             d.Choose(folder + QStringLiteral("/s.sql"));
             m.Answer(mrYes);
         },
         "TransWKT", {"ckAttribut", "CkNom", "CheckBox1"}, QStringLiteral("Transfert WKT"),
         QStringLiteral("Arret du Transfert GIS-SQL"),
         [](ExportRun& t) { t.AddTwoVertexRing(); },
         QStringLiteral("Contour de moins de 3 sommets ignoré")},
    };
    return cases;
}

const stWindowCase& WindowCase(const char* name)
{
    for (const stWindowCase& c : Windows())
        if (std::string(c.name) == name)
            return c;
    return Windows().front();
}

// ---- One run at a time

class ExportRunGuard : public ExportRun, public ::testing::WithParamInterface<stWindowCase> {};

TEST_P(ExportRunGuard, ASecondTransferOrARefillDuringTheRunChangesNothing)
{
    const stWindowCase& c = GetParam();
    Open(c);
    const QString reference = Out(QStringLiteral("reference"));
    Prepare(c, reference);
    Transfer(c)->click();
    ASSERT_EQ(LastText(), c.done);
    messages.Clear();

    const QString folder = Out(QStringLiteral("run"));
    Prepare(c, folder);
    std::vector<bool> boxesBefore;
    for (const char* name : c.refill)
        boxesBefore.push_back(window->findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked());
    bool pressed = false;
    DuringRun(c, [&](TJauge&) {
        if (pressed)
            return;
        pressed = true;
        // What a user can reach in the export window meanwhile.
        Transfer(c)->click();
        for (const char* name : c.refill)
            window->findChild<QCheckBox*>(QString::fromLatin1(name))->click();
        window->close();
    });
    ASSERT_TRUE(pressed) << "the run's progress window never processed events";
    EXPECT_EQ(LastText(), c.done) << qPrintable(messages.Texts().join(u'|'));
    EXPECT_EQ(FilesUnder(folder), FilesUnder(reference));
    for (size_t i = 0; i < c.refill.size(); ++i)
        EXPECT_EQ(window->findChild<QCheckBox*>(QString::fromLatin1(c.refill[i]))->isChecked(), boxesBefore[i])
            << c.refill[i];
    // After the run the window is usable again.
    EXPECT_TRUE(window->findChild<QTabWidget*>(QStringLiteral("pc1"))->isEnabled());
}

TEST_P(ExportRunGuard, AnotherWindowsTransferDuringTheRunIsRefused)
{
    const stWindowCase& c = GetParam();
    const auto at = std::find_if(Windows().begin(), Windows().end(),
                                 [&](const stWindowCase& w) { return std::string(w.name) == c.name; });
    const stWindowCase& other = Windows()[size_t((at - Windows().begin() + 1) % qsizetype(Windows().size()))];
    std::unique_ptr<QDialog> second = other.make(*reader);
    second->show();
    const QString otherFolder = Out(QStringLiteral("other"));
    QDir().mkpath(otherFolder);
    other.prepare(*second, otherFolder, messages, dialogs);
    Open(c);
    const QString folder = Out(QStringLiteral("run"));
    Prepare(c, folder);
    bool pressed = false;
    QStringList boxesAtClick;
    DuringRun(c, [&](TJauge&) {
        if (pressed)
            return;
        pressed = true;
        messages.Clear();
        second->findChild<QPushButton*>(QString::fromLatin1(other.transfer))->click();
        boxesAtClick = messages.Texts();
    });
    ASSERT_TRUE(pressed) << "the run's progress window never processed events";
    ASSERT_EQ(boxesAtClick.size(), 1) << qPrintable(boxesAtClick.join(u'|'));
    EXPECT_TRUE(boxesAtClick[0].startsWith(QStringLiteral("Commande impossible pendant le traitement en cours")))
        << boxesAtClick[0].toStdString();
    EXPECT_EQ(LastText(), c.done) << qPrintable(messages.Texts().join(u'|'));
    EXPECT_TRUE(FilesUnder(otherFolder).isEmpty()) << qPrintable(FilesUnder(otherFolder).join(u'|'));
    EXPECT_FALSE(FilesUnder(folder).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Windows, ExportRunGuard, ::testing::ValuesIn(Windows()),
                         [](const ::testing::TestParamInfo<stWindowCase>& info) { return std::string(info.param.name); });

// ---- "Annuler" between two passes

struct stCancelCase {
    const char* name;
    const char* window;
    int boundary; // the pass end (bar 2 full) at which "Annuler" is clicked
};

void PrintTo(const stCancelCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExportRunCancel : public ExportRun, public ::testing::WithParamInterface<stCancelCase> {};

TEST_P(ExportRunCancel, AClickBetweenTwoPassesStopsTheRun)
{
    const stWindowCase& c = WindowCase(GetParam().window);
    Open(c);
    const QString folder = Out(QStringLiteral("run"));
    Prepare(c, folder);
    int ends = 0;
    bool wasFull = false;
    QStringList filesAtClick;
    bool clicked = false;
    DuringRun(c, [&](TJauge& jauge) {
        const bool full = jauge.CGauge2->isVisible() && jauge.CGauge2->value() == jauge.CGauge2->maximum();
        if (full && !wasFull && ++ends == GetParam().boundary && !clicked) {
            filesAtClick = FilesUnder(folder);
            jauge.Button1->click();
            clicked = true;
        }
        wasFull = full;
    });
    ASSERT_TRUE(clicked) << "only " << ends << " pass ends";
    EXPECT_EQ(LastText(), c.stopped) << qPrintable(messages.Texts().join(u'|'));
    // No class file is begun after the click (a cancelled script is
    // dropped; the shapefile run writes its toponyms whatever the cancel).
    const auto classFiles = [](QStringList files) {
        files.removeIf([](const QString& file) { return file.startsWith(QLatin1String("TOPONYMES.")); });
        return files;
    };
    if (c.stopped != QLatin1String("Arret du Transfert GIS-SQL")) {
        EXPECT_EQ(classFiles(FilesUnder(folder)), classFiles(filesAtClick));
    }
}

INSTANTIATE_TEST_SUITE_P(Boundaries, ExportRunCancel,
                         ::testing::Values(stCancelCase{"MifAfterTheFirstGeometryPass", "MifMid", 1},
                                           stCancelCase{"MifBetweenTheTextPasses", "MifMid", 2},
                                           stCancelCase{"MifAfterTheFirstRow", "MifMid", 3},
                                           stCancelCase{"ShapeAfterTheFirstRow", "Shape", 1},
                                           stCancelCase{"ShapeBeforeTheTexts", "Shape", 2},
                                           stCancelCase{"SqlAfterTheFirstClass", "Sql", 1},
                                           stCancelCase{"SqlBeforeTheTexts", "Sql", 2},
                                           stCancelCase{"SqlAfterTheFirstRow", "Sql", 3}),
                         [](const ::testing::TestParamInfo<stCancelCase>& info) { return std::string(info.param.name); });

// ---- The detail lines

class ExportRunDetails : public ExportRun, public ::testing::WithParamInterface<stWindowCase> {
protected:
    // The progress windows still shown (the run's, the reader's).
    static int ShownProgressWindows()
    {
        int shown = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            shown += qobject_cast<TJauge*>(window) && window->isVisible() ? 1 : 0;
        return shown;
    }
    // The window that shows a run's detail lines, while it shows.
    static QWidget* ShownDetails()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("RunDetails") && window->isVisible())
                return window;
        return nullptr;
    }
};

TEST_P(ExportRunDetails, StayShownInAWindowThatFermerCloses)
{
    const stWindowCase& c = GetParam();
    c.detailData(*this);
    Open(c);
    Prepare(c, Out(QStringLiteral("run")));
    Transfer(c)->click();
    ASSERT_EQ(LastText(), c.done);
    // No progress window is left with an "Annuler" that cancels nothing.
    EXPECT_EQ(ShownProgressWindows(), 0);
    QWidget* details = ShownDetails();
    ASSERT_NE(details, nullptr);
    auto* memo = details->findChild<QPlainTextEdit*>();
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->toPlainText().contains(c.detail)) << memo->toPlainText().toStdString();
    const QList<QPushButton*> buttons = details->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("Fermer"));
    // Until the user closes it.
    buttons[0]->click();
    EXPECT_EQ(ShownDetails(), nullptr);
}

TEST_P(ExportRunDetails, WithoutDetailLinesNoWindowStaysAfterTheFinalBox)
{
    const stWindowCase& c = GetParam();
    Open(c);
    Prepare(c, Out(QStringLiteral("run")));
    // Nothing ticked and no texts: no file, no detail line.
    auto* all = window->findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
    ASSERT_NE(all, nullptr);
    if (all->isChecked())
        all->click();
    if (auto* texts = window->findChild<QCheckBox*>(QStringLiteral("CkEnvoi")); texts && texts->isChecked())
        texts->click();
    Transfer(c)->click();
    ASSERT_EQ(LastText(), kNoClassSelected);
    EXPECT_EQ(ShownProgressWindows(), 0);
    EXPECT_EQ(ShownDetails(), nullptr);
}

TEST_P(ExportRunDetails, StandOffTheCentreOfTheMainWindowsDrawing)
{
    const stWindowCase& c = GetParam();
    QMainWindow main;
    auto* drawing = new QWidget(&main);
    main.setCentralWidget(drawing);
    main.setGeometry(QApplication::primaryScreen()->availableGeometry());
    main.show();
    platform::SetMainWindow(&main);
    c.detailData(*this);
    Open(c);
    Prepare(c, Out(QStringLiteral("run")));
    Transfer(c)->click();
    ASSERT_EQ(LastText(), c.done);
    QWidget* details = ShownDetails();
    ASSERT_NE(details, nullptr);
    const QPoint centre = drawing->mapToGlobal(drawing->rect().center());
    EXPECT_FALSE(details->frameGeometry().contains(centre))
        << details->frameGeometry().x() << "," << details->frameGeometry().y() << " " << details->width() << "x"
        << details->height() << " over " << centre.x() << "," << centre.y();
    EXPECT_TRUE(QApplication::primaryScreen()->availableGeometry().contains(details->frameGeometry()));
    platform::SetMainWindow(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Windows, ExportRunDetails, ::testing::ValuesIn(Windows()),
                         [](const ::testing::TestParamInfo<stWindowCase>& info) { return std::string(info.param.name); });

// ---- Nothing to export

class ExportNothingTicked : public ExportRun, public ::testing::WithParamInterface<stWindowCase> {};

// With no class ticked ("Tous/Aucun" cleared, every layer hidden) the run
// writes nothing, not even its sub-folder or a script of its transaction
// alone, asks nothing, and says so; the window stays for the ticks.
TEST_P(ExportNothingTicked, WritesNothingAsksNothingAndSaysSo)
{
    const stWindowCase& c = GetParam();
    Open(c);
    const QString folder = Out(QStringLiteral("run"));
    Prepare(c, folder);
    window->findChild<QCheckBox*>(QStringLiteral("ckRep"))->setChecked(true);
    auto* all = window->findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
    ASSERT_NE(all, nullptr);
    all->setCheckState(Qt::Unchecked);
    for (const cDefinition* definition : {parcels, parcelTexts, marks}) {
        ASSERT_EQ(definition->VIS, 0);
        ASSERT_FALSE(cLayer(definition->Layer).GetVisible());
    }
    const size_t asked = dialogs.Requests().size();
    Transfer(c)->click();
    ASSERT_EQ(messages.Messages().size(), 1u) << qPrintable(messages.Texts().join(u'|'));
    EXPECT_EQ(messages.Messages()[0].text, kNoClassSelected);
    EXPECT_EQ(messages.Messages()[0].kind, platform::MessageKind::Information);
    EXPECT_EQ(dialogs.Requests().size(), asked) << "no file is asked for";
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
        << qPrintable(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' '));
    // The MIF/MID window, modal, closes after its "Transfert" whatever it did.
    if (std::string(c.name) != "MifMid")
        EXPECT_TRUE(window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Windows, ExportNothingTicked, ::testing::ValuesIn(Windows()),
                         [](const ::testing::TestParamInfo<stWindowCase>& info) { return std::string(info.param.name); });

// ---- The grids and the translation tab

class ExportWindowGrids : public ExportRun, public ::testing::WithParamInterface<stWindowCase> {};

// "Tous/Aucun" shows, when the window opens, the state of the rows it fills
// from the layers' visibility: ticked, partly ticked, or not.
TEST_P(ExportWindowGrids, TousAucunShowsTheTicksOfTheRowsItOpensWith)
{
    const stWindowCase& c = GetParam();
    const auto stateWith = [&](std::initializer_list<cDefinition*> hidden) {
        for (cDefinition* definition : {parcels, parcelTexts, marks})
            cLayer(definition->Layer).SetVisible(true);
        for (cDefinition* definition : hidden)
            cLayer(definition->Layer).SetVisible(false);
        Open(c);
        Prepare(c, Out(QStringLiteral("run")));
        return window->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->checkState();
    };
    EXPECT_EQ(stateWith({}), Qt::Checked);
    EXPECT_EQ(stateWith({parcels, parcelTexts}), Qt::PartiallyChecked);
    EXPECT_EQ(stateWith({parcels, parcelTexts, marks}), Qt::Unchecked);
    // A row ticked then: the box follows.
    auto* table = window->findChild<QTableWidget*>(QStringLiteral("Table"));
    ASSERT_NE(table, nullptr);
    table->item(0, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(window->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->checkState(), Qt::PartiallyChecked);
}

TEST_P(ExportWindowGrids, TheCodesOfTheNameGridHaveTheirNomenclatureBalloon)
{
    reader->ObjectNames = {QStringLiteral("I_2_4_0|x|Borne"),
                           QStringLiteral("H_11_4_0|x|Parcelle : portion du territoire communal d'un seul tenant "
                                          "appartenant à un même propriétaire")};
    Open(GetParam());
    Prepare(GetParam(), Out(QStringLiteral("run")));
    auto* names = window->findChild<QTableWidget*>(QStringLiteral("TableO"));
    ASSERT_NE(names, nullptr);
    QString parcel, mark;
    for (int r = 0; r < names->rowCount(); ++r) {
        const QTableWidgetItem* code = names->item(r, 1);
        ASSERT_NE(code, nullptr);
        (code->text() == QLatin1String("H_11_4_0") ? parcel : mark) = code->toolTip();
        EXPECT_TRUE(names->item(r, 2) == nullptr || names->item(r, 2)->toolTip().isEmpty()) << "only the codes";
    }
    // The code as title, the description wrapped at 50.
    EXPECT_EQ(parcel, QStringLiteral("<b>H_11_4_0</b><br>Parcelle : portion du territoire communal d'un seul tenant "
                                     "appartenant<br>à un même propriétaire"))
        << parcel.toStdString();
    EXPECT_EQ(mark, QStringLiteral("<b>I_2_4_0</b><br>Borne"));
}

TEST_P(ExportWindowGrids, TheCountColumnSaysWhatItCounts)
{
    Open(GetParam());
    auto* grid = window->findChild<QTableWidget*>(QStringLiteral("Table"));
    ASSERT_EQ(grid->horizontalHeaderItem(4)->text(), QStringLiteral("Nbre"));
    EXPECT_FALSE(grid->horizontalHeaderItem(4)->toolTip().isEmpty());
}

TEST_P(ExportWindowGrids, TheOffsetsAreSignedDecimalsWithTwoDecimals)
{
    Open(GetParam());
    for (const char* name : {"edTransX", "edTransY"}) {
        auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(edit->validator(), nullptr) << name;
        EXPECT_EQ(edit->text(), QStringLiteral("0.00"));
        for (const char* accepted : {"0.00", "-12.5", "-12,50", "+3", "105", ""}) {
            QString text = QString::fromLatin1(accepted);
            int position = 0;
            EXPECT_NE(edit->validator()->validate(text, position), QValidator::Invalid) << accepted;
        }
        for (const char* refused : {"1.234", "1e3", "abc", "--1", "1.2.3"}) {
            QString text = QString::fromLatin1(refused);
            int position = 0;
            EXPECT_EQ(edit->validator()->validate(text, position), QValidator::Invalid) << refused;
        }
    }
}

TEST_P(ExportWindowGrids, OnlyTheColumnsFromTheFileNameOnCanBeResized)
{
    Open(GetParam());
    const QHeaderView* header = window->findChild<QTableWidget*>(QStringLiteral("Table"))->horizontalHeader();
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(header->sectionResizeMode(c), QHeaderView::Fixed) << c;
    for (int c = 2; c <= 4; ++c)
        EXPECT_EQ(header->sectionResizeMode(c), QHeaderView::Interactive) << c;
}

INSTANTIATE_TEST_SUITE_P(Windows, ExportWindowGrids, ::testing::ValuesIn(Windows()),
                         [](const ::testing::TestParamInfo<stWindowCase>& info) { return std::string(info.param.name); });

// ---- The declared system of the windows with a system list (the
// shapefile window has none: each run writes the .prj of the data's
// system)

class ExportWindowSystem : public ExportRun, public ::testing::WithParamInterface<stWindowCase> {};

// The user chose another format for Lambert-93 data; shown again over data
// of CC48, the window shows and declares CC48.
TEST_P(ExportWindowSystem, ShownAgainForDataOfAnotherSystemItDeclaresThatSystem)
{
    Open(GetParam());
    auto* shown = window->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    auto* format = window->findChild<QComboBox*>(QStringLiteral("CbFormat"));
    ASSERT_TRUE(shown && format);
    ASSERT_EQ(shown->text(), QStringLiteral("LAMB93"));
    format->setCurrentIndex(4);
    ASSERT_FALSE(format->currentText().contains(QStringLiteral("CC48")));
    window->hide();
    reader->DataSystem = QStringLiteral("RGF93CC48");
    window->show();
    EXPECT_EQ(shown->text(), QStringLiteral("RGF93CC48"));
    EXPECT_TRUE(format->currentText().contains(QStringLiteral("CC48"))) << format->currentText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, ExportWindowSystem, ::testing::Values(WindowCase("MifMid"), WindowCase("Sql")),
                         [](const ::testing::TestParamInfo<stWindowCase>& info) { return std::string(info.param.name); });

} // namespace
