// BatchFixture.h: the batch window in a private home (settings, models and
// documents folders of its own), with the message and file-dialog seams
// answering, and small helpers to read and write model files.
#pragma once

#include "batch/BatchWindow.h"
#include "batch/ModelFile.h"
#include "drawing/common/Utilities.h"
#include "edigeo/Reader.h"
#include "platform/Folders.h"
#include "platform/ProgramDir.h"
#include "platform/ScriptedFileDialogs.h"
#include "platform/ScriptedMessages.h"
#include "platform/TextCodec.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace batchfixture {

inline QString SharedExchange(const QString& relative)
{
    return QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/") + relative;
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Lines joined by CR LF, each ended by one, in Windows-1252.
inline QByteArray AnsiLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return platform::ToAnsi(text);
}

inline QStringList Entries(const QListWidget* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->item(i)->text());
    return entries;
}

// The private home of a test: settings, models, temporary and documents
// folders of its own, the program's globals pointing there until Leave.
class BatchHome {
public:
    void Enter()
    {
        previousSettings = SettingsFolder;
        previousModels = ModelsFolder;
        previousTemp = TempFolder;
        SettingsFolder = home.filePath(QStringLiteral("general"));
        ModelsFolder = home.filePath(QStringLiteral("Modeles"));
        TempFolder = home.filePath(QStringLiteral("Temp"));
        documents = home.filePath(QStringLiteral("Documents"));
        for (const QString& folder : {SettingsFolder, ModelsFolder, TempFolder, documents})
            QDir().mkpath(folder);
        platform::SetDocumentsFolderOverride(documents);
    }
    void Leave()
    {
        platform::SetDocumentsFolderOverride(QString());
        SettingsFolder = previousSettings;
        ModelsFolder = previousModels;
        TempFolder = previousTemp;
    }
    QString Path(const QString& relative) const { return home.filePath(relative); }

    QTemporaryDir home;
    QString documents;

private:
    QString previousSettings, previousModels, previousTemp;
};

// Two series folders: s1 holds the loose exchange geotools-EDAB01 (its
// files linked), s2 the archive of qgiscadastre-25354-AB01 ("feuille").
inline void MakeSeriesFolders(const QString& s1, const QString& s2)
{
    QDir().mkpath(s1);
    QDir().mkpath(s2);
    const QDir edab01(SharedExchange(QStringLiteral("geotools-EDAB01")));
    for (const QString& name : edab01.entryList(QDir::Files))
        ASSERT_TRUE(QFile::link(edab01.filePath(name), s1 + QLatin1Char('/') + name));
    ASSERT_TRUE(QFile::link(SharedExchange(QStringLiteral("qgiscadastre-25354-AB01/edigeo-25354000AB01.tar.bz2")),
                            s2 + QStringLiteral("/feuille.tar.bz2")));
}

// The exchange geotools-EDAB01 in folder (its files linked) without the
// members named absent; answers its header's path.
inline QString MakeBrokenExchange(const QString& folder, const QStringList& absent)
{
    QDir().mkpath(folder);
    const QDir edab01(SharedExchange(QStringLiteral("geotools-EDAB01")));
    for (const QString& name : edab01.entryList(QDir::Files)) {
        if (!absent.contains(name)) {
            EXPECT_TRUE(QFile::link(edab01.filePath(name), QDir(folder).filePath(name)));
        }
    }
    return QDir(folder).filePath(QStringLiteral("E000AB01.THF"));
}

class BatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders.Enter();
        documents = folders.documents;
        platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
        reader = std::make_unique<cEDIGEO>();
        window = std::make_unique<TFRecord>(*reader);
    }
    void TearDown() override
    {
        window.reset();
        reader.reset();
        platform::SetProgramDirOverride(QString());
        folders.Leave();
    }

    QString Home(const QString& relative) const { return folders.Path(relative); }
    QString Model(const QString& name) const { return QDir(ModelsFolder).filePath(name); }
    // Writes a model of these lines (CR LF, Windows-1252) and answers its path.
    QString WriteModel(const QString& name, const QStringList& lines) const
    {
        const QString path = Model(name);
        EXPECT_TRUE(WriteBytes(path, AnsiLines(lines)));
        return path;
    }
    QStringList ModelLines(const QString& path) const
    {
        QStringList lines;
        EXPECT_TRUE(ReadModelLines(path, lines)) << path.toStdString();
        return lines;
    }

    BatchHome folders;
    QString documents;
    platform::ScriptedMessages messages;
    platform::ScriptedFileDialogs dialogs;
    std::unique_ptr<cEDIGEO> reader;
    std::unique_ptr<TFRecord> window;
};

} // namespace batchfixture
