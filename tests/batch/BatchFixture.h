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

class BatchTest : public ::testing::Test {
protected:
    void SetUp() override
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
        platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
        reader = std::make_unique<cEDIGEO>();
        window = std::make_unique<TFRecord>(*reader);
    }
    void TearDown() override
    {
        window.reset();
        reader.reset();
        platform::SetDocumentsFolderOverride(QString());
        platform::SetProgramDirOverride(QString());
        SettingsFolder = previousSettings;
        ModelsFolder = previousModels;
        TempFolder = previousTemp;
    }

    QString Home(const QString& relative) const { return home.filePath(relative); }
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

    QTemporaryDir home;
    QString documents;
    platform::ScriptedMessages messages;
    platform::ScriptedFileDialogs dialogs;
    std::unique_ptr<cEDIGEO> reader;
    std::unique_ptr<TFRecord> window;

private:
    QString previousSettings, previousModels, previousTemp;
};

} // namespace batchfixture
