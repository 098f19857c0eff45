// SelectionFixture.h: what the tests of the exchange-selection dialog and of
// the import filter window share: a settings folder and a temporary folder
// of the test's own, a main window that records what the dialog asks of it,
// the reader with or without a drawing, and what the windows and the drawing
// then hold.
#pragma once

#include "tests/edigeo/DrawingFixture.h"
#include "tests/edigeo/TmpFixture.h"

#include "drawing/common/Utilities.h"
#include "edigeo/MainWindowService.h"
#include "edigeo/selection/FilterFile.h"
#include "edigeo/selection/FilterWindow.h"
#include "edigeo/selection/SelectionDialog.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/ScriptedFileDialogs.h"
#include "platform/ScriptedMessages.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace selectionfixture {

using namespace exchangefixture;

inline const QString kEdab01 = TestData(QStringLiteral("geotools-EDAB01/E000AB01.THF"));
inline const QString kAb01Archive = TestData(QStringLiteral("qgiscadastre-25354-AB01/edigeo-25354000AB01.tar.bz2"));
inline const QString k0B01 = TestData(QStringLiteral("edigeotogeojson-38004-0B01/E0000B01.THF"));
inline const QString k0B02 = TestData(QStringLiteral("edigeotogeojson-38004-0B02/E0000B02.THF"));

// Points SettingsFolder at a folder of its own while it lives.
class SettingsFolderScope {
public:
    SettingsFolderScope() : saved_(SettingsFolder) { SettingsFolder = dir_.path(); }
    ~SettingsFolderScope() { SettingsFolder = saved_; }
    SettingsFolderScope(const SettingsFolderScope&) = delete;
    SettingsFolderScope& operator=(const SettingsFolderScope&) = delete;
    QString Path() const { return dir_.path(); }
    QString File(const QString& name) const { return dir_.path() + u'/' + name; }

private:
    QTemporaryDir dir_;
    QString saved_;
};

// The main window as the dialog sees it, installed while it lives.
class MainWindowRecorder : public cMainWindowService {
public:
    MainWindowRecorder() { MainWindowService = this; }
    ~MainWindowRecorder() override { MainWindowService = nullptr; }
    void SetJaugePosition(int position) override { positions.append(position); }
    void MLancerExecute() override { ++batchRuns; }
    QList<int> positions;
    int batchRuns = 0;
};

// The per-test folders, the recorder, and LastSelectionFolder and
// SelectionInitialDir put back afterwards.
struct Scopes {
    Scopes() : lastSelection(LastSelectionFolder), initialDir(SelectionInitialDir) {}
    ~Scopes()
    {
        LastSelectionFolder = lastSelection;
        SelectionInitialDir = initialDir;
    }
    SettingsFolderScope settings;
    tmpfixture::TempFolderScope temp;
    MainWindowRecorder mainWindow;
    QString lastSelection, initialDir;
};

// The dialogs without a drawing: the archive library of the program
// folder, a reader of its own.
class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
        scopes = std::make_unique<Scopes>();
        reader = std::make_unique<cEDIGEO>();
    }
    void TearDown() override
    {
        reader.reset();
        scopes.reset();
        platform::SetProgramDirOverride(QString());
    }

    std::unique_ptr<Scopes> scopes;
    std::unique_ptr<cEDIGEO> reader;
};

// The dialogs with readings in mode 1 into a drawing of the real engine.
class DrawnSelectionTest : public drawingfixture::EngineSuite {
protected:
    void SetUp() override
    {
        drawingfixture::EngineSuite::SetUp();
        scopes = std::make_unique<Scopes>();
        drawing = std::make_unique<drawingfixture::DrawnReading>();
    }
    void TearDown() override
    {
        drawing.reset();
        scopes.reset();
        drawingfixture::EngineSuite::TearDown();
    }
    cEDIGEO& Reader() const { return *drawing->reader; }
    // Reads the exchanges still to read, as the main window does after OK.
    void ReadChosen()
    {
        Reader().SetMode(1);
        Reader().ReadLots(1);
    }

    std::unique_ptr<Scopes> scopes;
    std::unique_ptr<drawingfixture::DrawnReading> drawing;
};

// ---- What the reader holds

// Objects drawn under a dictionary label: the attribute records of its
// classes, texts left out.
inline int DrawnObjects(const cEDIGEO& reader, const QString& label)
{
    int count = 0;
    for (const auto& record : reader.AttributeRecords)
        count += record->Class && record->Class->Kind != 5 && record->Class->LAB == label;
    return count;
}

// Texts drawn, all in their classes of kind 5 or in Z_1_2_2 itself.
inline int DrawnTexts(const cEDIGEO& reader)
{
    int count = 0;
    for (const auto& record : reader.AttributeRecords)
        count += record->Class
                 && (record->Class->Kind == 5 || record->Class->LAB == QLatin1String("Z_1_2_2"));
    return count;
}

// OGR's objects per dictionary label over the given exchange columns
// (texts and label layers left out), keyed through the reader's model.
inline std::map<QString, int> OgrObjectsPerLabel(cEDIGEO& reader, const QStringList& columns)
{
    std::map<QString, int> expected;
    const auto ogr = OgrLayerCounts();
    for (auto layer = ogr.begin(); layer != ogr.end(); ++layer) {
        if (layer.key().endsWith(QLatin1String("_LABEL")) || layer.key() == QLatin1String("ID_S_OBJ_Z_1_2_2"))
            continue;
        const cSCD* entry = reader.Model.FindById(layer.key());
        if (!entry || !entry->Dic)
            continue;
        for (const QString& column : columns)
            expected[entry->Dic->LAB] += layer.value().value(column);
    }
    return expected;
}

inline QStringList ReadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// ---- What the windows hold

inline QStringList LineTexts(const TFOuvre& dialog)
{
    QStringList texts;
    for (int i = 0; i < dialog.clbFic->count(); ++i)
        texts.append(dialog.clbFic->item(i)->text());
    return texts;
}

inline int TickedLines(const TFOuvre& dialog)
{
    int ticked = 0;
    for (int i = 0; i < dialog.clbFic->count(); ++i)
        ticked += dialog.clbFic->item(i)->checkState() == Qt::Checked;
    return ticked;
}

inline QStringList ItemTexts(const TFOuvre& dialog)
{
    QStringList texts;
    for (const stExchangeItem& item : dialog.Entries)
        texts.append(item.Text());
    return texts;
}

// The label rows of the filter table, and one of them by its label.
inline QStringList RowLabels(const TFFiltre& window)
{
    QStringList labels;
    for (const QTreeWidgetItem* row : window.LabelRows())
        labels.append(row->text(TFFiltre::kLabelColumn));
    return labels;
}

inline QTreeWidgetItem* RowOf(const TFFiltre& window, const QString& label)
{
    for (QTreeWidgetItem* row : window.LabelRows())
        if (row->text(TFFiltre::kLabelColumn) == label)
            return row;
    return nullptr;
}

inline bool IsTicked(const QTreeWidgetItem* row)
{
    return row && row->checkState(TFFiltre::kCheckColumn) == Qt::Checked;
}

// Unticks (or ticks) a row's check box as a click does: the table's
// handler runs.
inline void Tick(QTreeWidgetItem* row, bool ticked)
{
    ASSERT_TRUE(row);
    row->setCheckState(TFFiltre::kCheckColumn, ticked ? Qt::Checked : Qt::Unchecked);
}

inline void AddExchange(cEDIGEO& reader, const QString& thf, const QString& archive = QString())
{
    reader.ExchangePaths.append(thf);
    reader.ExchangeArchives.append(archive);
    reader.ExchangeStates.append(u'0');
}

} // namespace selectionfixture
