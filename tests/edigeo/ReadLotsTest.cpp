// ReadLotsTest.cpp: the reader's loop over its exchange list in mode 1:
// which exchanges it reads, its progress and captions, the batch window's
// file list, a cancel in the middle, a missing header, the readings skipped
// while a model is edited, and the exchange list it describes.
#include "batch/BatchWindow.h"
#include "drawing/common/ProgressWindow.h"
#include "edigeo/JaugeFeedback.h"
#include "platform/ScriptedMessages.h"
#include "tests/drawing/document/DocumentFixture.h"
#include "tests/edigeo/TmpFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>

using namespace exchangefixture;
using namespace tmpfixture;

namespace {

const QString kEdab01 = TestData(QStringLiteral("geotools-EDAB01/E000AB01.THF"));
const QString k0B02 = TestData(QStringLiteral("edigeotogeojson-38004-0B02/E0000B02.THF"));

// Records what the reading tells; asks to stop once the caption of the
// exchange cancelAt (1-based) was given.
class Recorder : public cReadFeedback {
public:
    QStringList captions, applicationTitles, mainCaptions;
    QList<int> outerPositions;
    int outerRange = -1;
    QStringList warnings;
    int cancelAt = 0;
    int shown = 0;

    void Warning(const QString& text) override { warnings.append(text); }

    void SetOuterRange(int maximum) override { outerRange = maximum; }
    void SetOuterPosition(int position) override { outerPositions.append(position); }
    void SetCaptions(const QString& progress, const QString& application, const QString& mainWindow) override
    {
        captions.append(progress);
        applicationTitles.append(application);
        mainCaptions.append(mainWindow);
    }
    void ShowProgress(bool visible) override { shown += visible ? 1 : 0; }
    bool Cancelled() override { return cancelAt > 0 && captions.size() >= cancelAt; }
};

class ReadLots : public doctest::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        InstallBatchWindow();
        reader = std::make_unique<cEDIGEO>();
        reader->Feedback = &recorder;
        reader->SetMode(1);
    }
    void TearDown() override
    {
        reader.reset();
        MakeBatchWindow = nullptr;
        DocumentTest::TearDown();
    }

    void Add(const QString& thf, const QString& archive = QString(), QChar state = u'0')
    {
        reader->ExchangePaths.append(thf);
        reader->ExchangeArchives.append(archive);
        reader->ExchangeStates.append(state);
    }

    QStringList FileList() const
    {
        QStringList items;
        const auto* window = dynamic_cast<TFRecord*>(reader->BatchWindow.get());
        for (int i = 0; window && i < window->lbFic->count(); ++i)
            items.append(window->lbFic->item(i)->text());
        return items;
    }

    TempFolderScope temp;
    Recorder recorder;
    std::unique_ptr<cEDIGEO> reader;
};

} // namespace

// Only the exchanges still to read are read, under their list index; each
// text is counted once, in the class of the object it labels.
TEST_F(ReadLots, ReadsTheExchangesStillToRead)
{
    platform::ScriptedMessages messages;
    Add(kEdab01, QString(), u'1');
    Add(k0B02);
    Add(kEdab01, QString(), u'1');
    EXPECT_EQ(reader->ReadLots(1), 1);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
    EXPECT_EQ(reader->ExchangeStates, QStringLiteral("111"));
    ASSERT_EQ(reader->Headers.size(), 1u);
    EXPECT_EQ(reader->Headers[0]->LON, QStringLiteral("ED0B02"));
    EXPECT_EQ(reader->ExchangeNumber, QStringLiteral("1"));
    EXPECT_EQ(reader->SheetNames, QStringList({QStringLiteral("0040000B02")}));
    EXPECT_EQ(recorder.outerRange, 3);
    EXPECT_EQ(recorder.outerPositions, QList<int>({2}));
    EXPECT_EQ(recorder.captions, QStringList({QStringLiteral("Lecture de : E0000B02.THF   2/3")}));
    EXPECT_EQ(recorder.applicationTitles, QStringList({QStringLiteral("E0000B02.THF   2/3")}));
    EXPECT_EQ(recorder.mainCaptions, QStringList({QStringLiteral("Velquen Lecture : E0000B02.THF   2/3")}));
    EXPECT_EQ(FileList(), QStringList({k0B02}));

    // 58 texts, all linked to an object: no class is left for unlinked ones.
    int texts = 0;
    for (const cDefinition* definition : reader->Classes.InKeyOrder())
        if (definition->Kind == 5)
            texts += definition->ObjectCount;
    EXPECT_EQ(texts, OgrLayerCounts().value(QStringLiteral("ID_S_OBJ_Z_1_2_2")).value(QStringLiteral("38004-0B02")));
    EXPECT_EQ(reader->Classes.FindByKey(QStringLiteral("Z_1_2_2|5")), nullptr);
    EXPECT_EQ(reader->Classes.FindByKey(QStringLiteral("H_11_4_0|5"))->ObjectCount, 38);
}

// The reading shows its exchange and count in the application's title while
// it reads; once it ends the captions of the program's windows lose it.
TEST_F(ReadLots, TheApplicationTitleComesBackWhenTheReadingEnds)
{
    platform::ScriptedMessages messages;
    TJauge jauge;
    cJaugeFeedback feedback(jauge);
    reader->Feedback = &feedback;
    QGuiApplication::setApplicationDisplayName(QString());
    const QString before = QGuiApplication::applicationDisplayName();
    Add(k0B02);
    ASSERT_EQ(reader->ReadLots(1), 1);
    EXPECT_EQ(feedback.ApplicationTitle, QStringLiteral("E0000B02.THF   1/1"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), before);
    reader->Feedback = &recorder;
}

// What a reading left: dictionary, model, classes and the entities drawn.
QStringList ReadingSummary(const cEDIGEO& reader, LcHandle model)
{
    QStringList lines;
    reader.Dictionary.ListTo(lines);
    lines << QStringLiteral("model %1").arg(reader.Model.Count());
    reader.Classes.ListTo(lines);
    int entities = 0;
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
        ++entities;
    lines << QStringLiteral("entities %1").arg(entities);
    return lines;
}

// A reading after ResetKeepingModel leaves what a reading after Reset does,
// whether it takes the kept dictionary and model (same members) or reads
// its own (a .DIC changed, or another exchange).
TEST_F(ReadLots, ReadingAfterKeepingTheModelMatchesAFreshOne)
{
    platform::ScriptedMessages messages;
    QTemporaryDir copy;
    const QDir source(QFileInfo(kEdab01).absolutePath());
    for (const QString& name : source.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(source.filePath(name), copy.filePath(name)));
    const QString thf = copy.filePath(QStringLiteral("E000AB01.THF"));
    const auto read = [&](const QString& header, bool keep) {
        if (keep)
            reader->ResetKeepingModel();
        else
            reader->Reset();
        reader->SetMode(1);
        document->NewDrawing(QString());
        Add(header);
        reader->ReadLots(0);
        return ReadingSummary(*reader, Model());
    };
    const QStringList fresh = read(thf, false);
    ASSERT_GT(reader->Dictionary.Count(), 0);
    EXPECT_EQ(read(thf, true), fresh) << "read again, noting what from";
    const cDIC* parcels = reader->Dictionary.FindByLabel(QStringLiteral("H_11_4_0"));
    ASSERT_NE(parcels, nullptr);
    EXPECT_EQ(read(thf, true), fresh) << "the kept dictionary and model";
    EXPECT_EQ(reader->Dictionary.FindByLabel(QStringLiteral("H_11_4_0")), parcels) << "not parsed again";
    EXPECT_EQ(read(thf, true), fresh) << "kept twice";
    EXPECT_EQ(read(k0B02, true), read(k0B02, false)) << "another exchange reads its own";
    EXPECT_EQ(read(thf, true), fresh);

    // The parcels renamed in the dictionary: its new bytes are read.
    QFile dic(copy.filePath(QStringLiteral("EDAB01SE.DIC")));
    ASSERT_TRUE(dic.open(QIODevice::ReadOnly));
    QByteArray bytes = dic.readAll();
    dic.close();
    bytes.replace("LABSA08:H_11_4_0", "LABSA08:H_11_4_9");
    ASSERT_TRUE(dic.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dic.write(bytes);
    dic.close();
    const QStringList renamed = read(thf, true);
    EXPECT_NE(renamed, fresh);
    EXPECT_TRUE(renamed.join(u'\n').contains(QStringLiteral("H_11_4_9"))) << renamed.join(u'\n').toStdString();
    EXPECT_EQ(renamed, read(thf, false));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

// The eight sheets of one commune from their archives, in one reading.
TEST_F(ReadLots, SeveralArchivedExchangesInOneReading)
{
    QStringList archives, columns;
    for (const RealExchange& exchange : RealExchanges())
        if (exchange.folder.startsWith(QLatin1String("qgiscadastre-25354"))) {
            Add(exchange.thf, exchange.archive);
            archives.append(exchange.archive + QStringLiteral("|-->") + exchange.thf);
            columns.append(exchange.Column());
        }
    ASSERT_EQ(columns.size(), 8);
    reader->ReadLots(0);
    EXPECT_EQ(reader->ExchangeStates, QStringLiteral("11111111"));
    EXPECT_EQ(reader->Headers.size(), 8u);
    EXPECT_EQ(FileList(), archives);
    EXPECT_EQ(recorder.shown, 0);
    int parcels = 0, expected = 0;
    for (const cDefinition* definition : reader->Classes.InKeyOrder())
        if (definition->LAB == QLatin1String("H_11_4_0") && definition->Kind == 4)
            parcels += definition->ObjectCount;
    for (const QString& column : columns)
        expected += OgrLayerCounts().value(QStringLiteral("PARCELLE_id")).value(column);
    EXPECT_EQ(parcels, expected);
}

// A cancel during the second of three exchanges forgets everything read and
// empties the drawing; the loop stops although the lists are emptied under
// it.
TEST_F(ReadLots, CancelInTheMiddleLeavesAnEmptyReader)
{
    platform::ScriptedMessages messages;
    Polyline({{0, 0}, {1, 1}});
    Add(kEdab01);
    Add(k0B02);
    Add(kEdab01);
    recorder.cancelAt = 2;
    EXPECT_EQ(reader->ReadLots(1), 1);
    EXPECT_EQ(messages.Texts(), QStringList({QStringLiteral("Interruption de la lecture ")}));
    EXPECT_EQ(recorder.captions.size(), 2);
    EXPECT_TRUE(reader->ExchangePaths.isEmpty());
    EXPECT_TRUE(reader->ExchangeArchives.isEmpty());
    EXPECT_TRUE(reader->ExchangeStates.isEmpty());
    EXPECT_TRUE(reader->Headers.empty());
    EXPECT_TRUE(reader->SheetNames.isEmpty());
    EXPECT_EQ(reader->Classes.Count(), 0);
    EXPECT_EQ(reader->CurrentHeader, nullptr);
    EXPECT_EQ(reader->GetMode(), 0);
    EXPECT_EQ(lcBlockGetFirstEnt(Model()), 0u);
    // The reader reads again afterwards.
    recorder.cancelAt = 0;
    reader->SetMode(1);
    Add(k0B02);
    reader->ReadLots(0);
    EXPECT_EQ(reader->Headers.size(), 1u);
}

// A missing header: the error box names it, it leaves the lists (nothing of
// it is held) and the next exchange is read in its place.
TEST_F(ReadLots, MissingHeaderIsToldAndLeavesTheLists)
{
    platform::ScriptedMessages messages;
    const QString missing = temp.Path() + QStringLiteral("/ABSENT.THF");
    Add(missing);
    Add(k0B02);
    reader->ReadLots(0);
    EXPECT_EQ(messages.Texts(), QStringList({QStringLiteral("Lecture du Fichier ") + missing + QStringLiteral(" impossible")}));
    EXPECT_EQ(reader->ExchangePaths, QStringList{k0B02});
    EXPECT_EQ(reader->ExchangeArchives.size(), 1);
    EXPECT_EQ(reader->ExchangeStates, QStringLiteral("1"));
    ASSERT_EQ(reader->Headers.size(), 1u);
    EXPECT_EQ(reader->Headers[0]->LON, QStringLiteral("ED0B02"));
    EXPECT_EQ(reader->ExchangeNumber, QStringLiteral("0"));
    EXPECT_EQ(FileList(), QStringList{k0B02});
    EXPECT_TRUE(recorder.warnings.isEmpty());

    // A reading of that header alone gave nothing, and says so.
    Add(missing);
    reader->ReadLots(0);
    EXPECT_EQ(reader->ExchangePaths, QStringList{k0B02});
    EXPECT_EQ(recorder.warnings, QStringList{QStringLiteral("Aucun objet lu : rien n'a été ajouté au dessin")});
}

// An unreadable first exchange leaves the lists, yet keeps its place in the
// reading's count: the captions and bar 1 count the three exchanges chosen,
// and the bar reaches its end.
TEST_F(ReadLots, TheCountsFollowTheExchangesChosen)
{
    platform::ScriptedMessages messages;
    const QString missing = temp.Path() + QStringLiteral("/ABSENT.THF");
    Add(missing);
    Add(k0B02);
    Add(kEdab01);
    reader->ReadLots(1);
    EXPECT_EQ(reader->ExchangePaths, QStringList({k0B02, kEdab01}));
    EXPECT_EQ(recorder.captions, QStringList({QStringLiteral("Lecture de : ABSENT.THF   1/3"),
                                              QStringLiteral("Lecture de : E0000B02.THF   2/3"),
                                              QStringLiteral("Lecture de : E000AB01.THF   3/3")}));
    EXPECT_EQ(recorder.applicationTitles.last(), QStringLiteral("E000AB01.THF   3/3"));
    EXPECT_EQ(recorder.outerRange, 3);
    EXPECT_EQ(recorder.outerPositions, QList<int>({1, 2, 3}));
}

// The batch window's file list holds the exchanges the reader holds: the
// items a reading added go with a Reset or a stopped reading, and four
// readings of one exchange, each after a Reset, leave it listed once. An
// item the user put in the list stays.
TEST_F(ReadLots, TheBatchFileListHoldsWhatTheReaderHolds)
{
    platform::ScriptedMessages messages;
    auto* window = dynamic_cast<TFRecord*>(reader->BatchWindow.get());
    ASSERT_NE(window, nullptr);
    const QString own = temp.Path() + QStringLiteral("/MODELE.THF");
    window->lbFic->addItem(own);
    for (int reading = 0; reading < 4; ++reading) {
        reader->Reset();
        reader->SetMode(1);
        Add(kEdab01);
        reader->ReadLots(0);
    }
    EXPECT_EQ(FileList(), QStringList({own, kEdab01}));
    EXPECT_EQ(window->Label1->text(), QStringLiteral("2 Fichier(s) Sélectionnés"));
    reader->Reset();
    EXPECT_EQ(FileList(), QStringList{own});
    // A reading stopped at its second exchange keeps nothing listed.
    reader->SetMode(1);
    Add(kEdab01);
    Add(k0B02);
    recorder.cancelAt = 2;
    reader->ReadLots(0);
    EXPECT_EQ(FileList(), QStringList{own});
}

// While a model is edited nothing is read, and the user is told; once the
// editing window closes the same list is read.
TEST_F(ReadLots, NothingIsReadWhileAModelIsEdited)
{
    platform::ScriptedMessages messages;
    Add(k0B02);
    Add(kEdab01);
    reader->ValidateOnly = 10;
    reader->ReadLots(1);
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts().first().startsWith(QStringLiteral("Lecture impossible pendant la modification")));
    EXPECT_EQ(reader->ExchangeStates, QStringLiteral("00"));
    EXPECT_TRUE(reader->Headers.empty());

    // The batch path reads the header itself: it answers 1 and says why.
    cTHF header(*reader);
    reader->CurrentHeader = &header;
    EXPECT_EQ(header.Read(k0B02, 1), 1);
    EXPECT_EQ(header.Problems.size(), 1);
    EXPECT_EQ(recorder.shown, 0);
    EXPECT_TRUE(reader->Vectors.Features.empty());
    reader->CurrentHeader = nullptr;

    reader->EndModelEditing();
    EXPECT_EQ(reader->ValidateOnly, 0);
    reader->ReadLots(0);
    EXPECT_EQ(reader->ExchangeStates, QStringLiteral("11"));
    EXPECT_EQ(reader->Headers.size(), 2u);
}

// One title line per exchange, then its header's description.
TEST_F(ReadLots, ListLotsDescribesTheExchanges)
{
    Add(k0B02);
    Add(kEdab01);
    reader->ReadLots(0);
    QStringList lines;
    reader->ListLots(lines, 1);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("----- 2/2  ") + QString(53, u'-'));
    EXPECT_EQ(lines[1], kEdab01);
    EXPECT_TRUE(lines.contains(QStringLiteral("Auteur  : CDIF de CHAMBERY")));
    reader->ListLots(lines, -1);
    EXPECT_EQ(lines.count(QStringLiteral("----- 1/2  ") + QString(53, u'-')), 1);
    EXPECT_TRUE(lines.contains(kEdab01) && lines.contains(k0B02));
}
