// RoundTripTest.cpp: every model the window writes reads back into a fresh
// window and reader as the same state: the radios and boxes, the texts and
// their enabled states, the file list, the representation table and the
// parameter file, and the reader's options, département and destination
// system; for paths with blanks, "=", dots in folder names, accents,
// characters outside Windows-1252 and great lengths.
#include "tests/batch/BatchFixture.h"

#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"

#include <QAbstractButton>
#include <QMap>

#include <functional>

using namespace batchfixture;

namespace {

using State = QMap<QString, QString>;

// Boxes become "1" or "0" so that they share one map of strings with the texts.
QString OnOff(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// What a window shows, and the reader options it stands for.
State Controls(const TFRecord& w)
{
    State s;
    // The search goes through all nested children and picks radios and boxes by the prefix of
    // their object name, so a new "rb" or "ck" control is compared without a change here.
    for (const QAbstractButton* button : w.findChildren<QAbstractButton*>()) {
        const QString name = button->objectName();
        if (name.startsWith(QLatin1String("rb")) || name.startsWith(QLatin1String("ck")))
            s[name] = OnOff(button->isChecked());
    }
    // The edits are listed by hand, unlike the buttons: a new one is compared only once it is
    // added here. Each gives two entries, its text and its enabled state.
    for (const QLineEdit* edit : {w.aeDepart, w.aeFichier, w.FileDLX, w.eFicParam, w.aeFiltre}) {
        s[edit->objectName()] = edit->text();
        s[edit->objectName() + QStringLiteral(".enabled")] = OnOff(edit->isEnabled());
    }
    s[QStringLiteral("Label2")] = w.Label2->text();
    s[QStringLiteral("cbSysDest")] = w.ShownSystem();
    // The entries are joined in list order, so a changed order fails as a lost entry does.
    s[QStringLiteral("lbFic")] = Entries(w.lbFic).join(u'\n');
    return s;
}

struct RoundTripCase {
    const char* name;
    // Runs on the window after the test has filled in its common texts, so a case may replace
    // them; what it leaves alone keeps those values or the window's initial state.
    std::function<void(TFRecord&)> set;
    bool utf8 = false; // a character outside Windows-1252: UTF-8 with a byte-order mark
};

// Adds "/" and the stem until the path has at least 320 characters. With "lots", the 8 characters
// of "/données" grow by 5 a turn: 318 after 62 turns is still short, so the result has 323.
QString Long(const QString& stem)
{
    QString path = QStringLiteral("/données");
    while (path.size() < 320)
        path += u'/' + stem;
    return path;
}

// Sets the boxes that need no text of their own; ckDepart goes with the code in aeDepart and is
// set by the case itself.
void Options(TFRecord& w, bool on)
{
    for (QCheckBox* box : {w.ckForce, w.ckSouligne, w.ckConcat, w.ckCommune, w.ckDecompose, w.ckNoplan, w.ckPrecodee})
        box->setChecked(on);
}

// The parameter interface is added beside BatchTest so that one fixture serves both TEST_P and
// TEST_F. A TEST_F has no parameter, so SetUp and TearDown must not call GetParam().
class ModelRoundTrip : public batchfixture::BatchTest, public ::testing::WithParamInterface<RoundTripCase> {
protected:
    void SetUp() override
    {
        BatchTest::SetUp();
        document = std::make_unique<ccVec>(nullptr);
        // Gives the document another destination system than the one the test picks in the window:
        // a model saved from the document's system would then fail on TargetSystem.
        document->Conversion.DestIndex = -2;
        // V is the global active document. The fixture only borrows the slot and keeps the former
        // pointer, without owning it, to put it back.
        previousDocument = V;
        V = document.get();
    }
    void TearDown() override
    {
        // V is put back before the document is destroyed, so that it never points to a deleted
        // object, and the base fixture is taken down last.
        V = previousDocument;
        document.reset();
        BatchTest::TearDown();
    }
    std::unique_ptr<ccVec> document;
    ccVec* previousDocument = nullptr;
};

} // namespace

// Fills the window, saves it, loads the file into a second window with its own reader, and
// compares both as maps of strings. What the reader should hold is worked out from the first
// window's controls, so a case only has to set controls.
TEST_P(ModelRoundTrip, ReadsBackIntoTheSameState)
{
    window->Label2->setText(QStringLiteral("/données/sortie"));
    window->FileDLX->setText(QStringLiteral("/données/Table.DLX"));
    window->eFicParam->setText(QStringLiteral("/données/Param.MFI"));
    // The list entry is found by its beginning, blanks included. If no entry matched, findText
    // would give -1 and the box would be left with no selection.
    window->cbSysDest->setCurrentIndex(window->cbSysDest->findText(QStringLiteral("LT 93  _ "), Qt::MatchStartsWith));
    GetParam().set(*window);
    const QString path = Model(QStringLiteral("Aller-retour.MDL"));
    ASSERT_TRUE(window->SaveModel(path, window->Label2->text()));
    const QByteArray bytes = ReadBytes(path);
    // Checked both ways: the mark must be there when a character needs it and absent when
    // Windows-1252 is enough.
    EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), GetParam().utf8);

    State expected = Controls(*window);
    expected[QStringLiteral("DlxFile")] = window->FileDLX->text();
    expected[QStringLiteral("ParamFile")] = window->eFicParam->text();
    expected[QStringLiteral("OptInsee")] = OnOff(window->ckDepart->isChecked());
    expected[QStringLiteral("OptForceNames")] = OnOff(window->ckForce->isChecked());
    expected[QStringLiteral("OptUnderscore")] = OnOff(window->ckSouligne->isChecked());
    expected[QStringLiteral("OptConcat")] = OnOff(window->ckConcat->isChecked());
    expected[QStringLiteral("OptDropDuplicateCommunes")] = OnOff(window->ckCommune->isChecked());
    expected[QStringLiteral("OptSplitIdu")] = OnOff(window->ckDecompose->isChecked());
    expected[QStringLiteral("OptPlanNumber")] = OnOff(window->ckNoplan->isChecked());
    // The code counts only while its box is ticked: a text left in aeDepart with the box unticked
    // must reach the reader as an empty code.
    expected[QStringLiteral("DepartementCode")] = window->ckDepart->isChecked() ? window->aeDepart->text() : QString();
    // The system the window shows, not the document's (WGS84).
    expected[QStringLiteral("TargetSystem")] = QStringLiteral("LT 93");

    // A new reader and window, so no value can pass the test by being left over from the writing
    // side. The reader is declared first because the window refers to it and must be destroyed
    // before it.
    cEDIGEO freshReader;
    TFRecord fresh(freshReader);
    ASSERT_EQ(fresh.LoadModel(path), 0);
    State read = Controls(fresh);
    read[QStringLiteral("DlxFile")] = fresh.DlxFile;
    read[QStringLiteral("ParamFile")] = fresh.ParamFile;
    read[QStringLiteral("OptInsee")] = OnOff(freshReader.OptInsee);
    read[QStringLiteral("OptForceNames")] = OnOff(freshReader.OptForceNames);
    read[QStringLiteral("OptUnderscore")] = OnOff(freshReader.OptUnderscore);
    read[QStringLiteral("OptConcat")] = OnOff(freshReader.OptConcat);
    read[QStringLiteral("OptDropDuplicateCommunes")] = OnOff(freshReader.OptDropDuplicateCommunes);
    read[QStringLiteral("OptSplitIdu")] = OnOff(freshReader.OptSplitIdu);
    read[QStringLiteral("OptPlanNumber")] = OnOff(freshReader.OptPlanNumber);
    read[QStringLiteral("DepartementCode")] = freshReader.DepartementCode;
    read[QStringLiteral("TargetSystem")] = freshReader.TargetSystem;
    // Compared key by key so that a failure names the control or option that differs.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(read.value(it.key()), it.value()) << it.key().toStdString();
    // value() gives an empty string for a missing key, which would pass wherever an empty text is
    // expected; comparing the key lists catches that, and extra keys too.
    EXPECT_EQ(read.keys(), expected.keys());
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join(u'\n').toStdString();

    // Written again from the fresh window, the model is the same file.
    const QString again = Model(QStringLiteral("Encore.MDL"));
    ASSERT_TRUE(fresh.SaveModel(again, fresh.Label2->text()));
    // Comparing bytes also covers what the maps leave out, such as the order of the lines and the
    // encoding.
    EXPECT_EQ(ReadBytes(again), bytes);
}

// Each case starts from a new fixture, so its lambda only states what differs. The first case
// changes nothing and tests the common texts alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelRoundTrip,
    ::testing::Values(
        RoundTripCase{"DesignState", [](TFRecord&) {}},
        RoundTripCase{"MifMidReducedWithEverything",
                      [](TFRecord& w) {
                          w.rbReduit->setChecked(true);
                          w.rbMIFMID->setChecked(true);
                          w.ckInVisible->setChecked(false);
                          w.ckJauge->setChecked(false);
                          w.ckDepart->setChecked(true);
                          // A code with a letter: it must travel as text, since read as a whole
                          // number it would be lost.
                          w.aeDepart->setText(QStringLiteral("2A"));
                          Options(w, true);
                          w.ckFiltre->setChecked(true);
                          w.aeFiltre->setText(QStringLiteral("/données/Lot.FIL"));
                          w.AddFile(QStringLiteral("/données/E000AB01.THF"));
                          // Entries with an archive part hold "|" and, here, a member name after
                          // "-->"; the next one ends in "|>". Each must come back character for
                          // character.
                          w.AddFile(QStringLiteral("/données/a.tar.bz2|-->E000AB01.THF"));
                          w.AddFile(QStringLiteral("/données/b.tar.bz2|>"));
                      }},
        RoundTripCase{"ShapeExpress",
                      [](TFRecord& w) {
                          w.rbExpress->setChecked(true);
                          w.rbShape->setChecked(true);
                          w.AddFile(QStringLiteral("Rep :/données/lots"));
                      }},
        RoundTripCase{"Dxf12", [](TFRecord& w) { w.rbDXF12->setChecked(true); w.aeFichier->setText(QStringLiteral("Plan 1")); }},
        RoundTripCase{"Dxf14", [](TFRecord& w) { w.rbDXF14->setChecked(true); }},
        RoundTripCase{"Dxf2000", [](TFRecord& w) { w.rbDXF2000->setChecked(true); }},
        RoundTripCase{"Dwg12", [](TFRecord& w) { w.rbDWG12->setChecked(true); w.aeFichier->setText(QStringLiteral("P")); }},
        RoundTripCase{"Dwg14", [](TFRecord& w) { w.rbDWG14->setChecked(true); }},
        RoundTripCase{"Dwg2000", [](TFRecord& w) { w.rbDWG2000->setChecked(true); }},
        RoundTripCase{"OptionsOff", [](TFRecord& w) { Options(w, false); }},
        RoundTripCase{"PathsWithBlanks",
                      [](TFRecord& w) {
                          w.rbDXF14->setChecked(true);
                          w.AddFile(QStringLiteral("/mes données/feuille 1/E000AB01.THF"));
                          w.AddFile(QStringLiteral("Rep :/mes données/lots 2020"));
                          w.AddFile(QStringLiteral("SerieRep :/mes données/série 1"));
                          w.Label2->setText(QStringLiteral("/mes données/sortie dxf"));
                          w.FileDLX->setText(QStringLiteral("/mes données/ma table.DLX"));
                          w.aeFichier->setText(QStringLiteral("plan de ville"));
                      }},
        RoundTripCase{"PathsWithEqualSigns",
                      [](TFRecord& w) {
                          w.rbShape->setChecked(true);
                          // The paths hold "=" themselves, so only the first one of a line may
                          // split it: "LireRep=/d/lot=1" must give the value "/d/lot=1", not
                          // "/d/lot".
                          w.AddFile(QStringLiteral("/d/a=b/E000AB01.THF"));
                          w.AddFile(QStringLiteral("Rep :/d/lot=1"));
                          w.AddFile(QStringLiteral("SerieRep :/d/s=2"));
                          w.Label2->setText(QStringLiteral("/d/sortie=shape"));
                          w.FileDLX->setText(QStringLiteral("/d/t=1.DLX"));
                          w.eFicParam->setText(QStringLiteral("/d/p=1.SHI"));
                          w.ckFiltre->setChecked(true);
                          w.aeFiltre->setText(QStringLiteral("/d/f=1.FIL"));
                      }},
        RoundTripCase{"DotsInFolderNames",
                      [](TFRecord& w) {
                          // The file pattern has no extension, but its folder has a dot: taking
                          // ".2020/feuille*" for an extension would misjudge the entry.
                          w.AddFile(QStringLiteral("/d/lots.2020/feuille*"));
                          w.AddFile(QStringLiteral("/d/lots.2020/E000AB01.THF"));
                          w.AddFile(QStringLiteral("Rep :/d/lots.2020"));
                          w.Label2->setText(QStringLiteral("/d/sortie.v2"));
                      }},
        RoundTripCase{"Accents",
                      [](TFRecord& w) {
                          w.rbMIFMID->setChecked(true);
                          // The accented letters and the œ all have a byte in Windows-1252, so
                          // this case expects no byte-order mark, unlike the next one.
                          w.AddFile(QStringLiteral("/d/été/cœur/E000AB01.THF"));
                          w.AddFile(QStringLiteral("SerieRep :/d/œuvre"));
                          w.Label2->setText(QStringLiteral("/d/Ça été"));
                          w.eFicParam->setText(QStringLiteral("/d/paramètres.MFI"));
                      }},
        RoundTripCase{"OutsideCp1252",
                      [](TFRecord& w) {
                          w.rbDXF2000->setChecked(true);
                          w.AddFile(QStringLiteral("/d/Łódź/E000AB01.THF"));
                          w.AddFile(QStringLiteral("Rep :/d/Ελλάδα"));
                          w.Label2->setText(QStringLiteral("/d/出力"));
                          // Š does fit Windows-1252; the Polish, Greek and Japanese paths are what
                          // force UTF-8 here, and the whole file, this name included, is then
                          // written in it.
                          w.aeFichier->setText(QStringLiteral("Plan_Š"));
                      },
                      true},
        RoundTripCase{"LongPaths",
                      [](TFRecord& w) {
                          w.rbDXF12->setChecked(true);
                          // 323 characters of folder plus 13 for the file name, so 336 in the list
                          // entry.
                          w.AddFile(Long(QStringLiteral("feuilles")) + QStringLiteral("/E000AB01.THF"));
                          w.AddFile(QStringLiteral("Rep :") + Long(QStringLiteral("lots")));
                          w.AddFile(QStringLiteral("SerieRep :") + Long(QStringLiteral("series")));
                          w.Label2->setText(Long(QStringLiteral("sortie")));
                          w.FileDLX->setText(Long(QStringLiteral("tables")) + QStringLiteral("/T.DLX"));
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// The long entries keep their whole folder in the file (no cut at 260 or
// 265 characters).
TEST_F(ModelRoundTrip, LongFolderEntriesAreNotCut)
{
    const QString folder = Long(QStringLiteral("lots"));
    // Guards the test itself: with a shorter folder the checks below would pass even if long
    // entries were cut.
    ASSERT_GT(folder.size(), 300);
    // The list's prefix is replaced by a key in the file: "Rep :" becomes "LireRep=" and "SerieRep
    // :" becomes "LireSerie=", each followed by the folder unchanged.
    window->AddFile(QStringLiteral("Rep :") + folder);
    window->AddFile(QStringLiteral("SerieRep :") + folder);
    ASSERT_TRUE(window->SaveModel(Model(QStringLiteral("l.MDL")), QStringLiteral("/o")));
    const QStringList lines = ModelLines(Model(QStringLiteral("l.MDL")));
    // contains() on a list compares whole lines, so a folder cut short or with anything added
    // fails.
    EXPECT_TRUE(lines.contains(QStringLiteral("LireRep=") + folder));
    EXPECT_TRUE(lines.contains(QStringLiteral("LireSerie=") + folder));
}
