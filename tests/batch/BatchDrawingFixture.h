// BatchDrawingFixture.h: batch runs that draw: the real engine and a drawing
// document V (the document tests' fixture), the batch window made by the
// reader as the program makes it (so the exporters' report lines reach it),
// a private home whose settings folder is seeded from the program folder's
// "general", and what GDAL and ezdxf read from an output folder
// (batch_read.py, one process per folder).
#pragma once

#include "BatchFixture.h"

#include "tests/Cs2cs.h"
#include "tests/drawing/document/DocumentFixture.h"

#include "drawing/common/ProgressWindow.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace batchfixture {

const QString kVer = QStringLiteral("Ver=QRX1.01");

inline QString Edab01()
{
    return SharedExchange(QStringLiteral("geotools-EDAB01/E000AB01.THF"));
}

inline QString Ab01Sheet()
{
    return SharedExchange(QStringLiteral("qgiscadastre-25354-AB01/edigeo-25354000AB01.tar.bz2"));
}

// What GDAL and ezdxf read from one file of an output folder.
struct OutputFile {
    int count = 0;
    QStringList messages;
    QString wkt;
    QStringList kinds;
    QJsonArray vertices;
    QJsonObject raw;
};

struct OutputRead {
    QString error;
    QMap<QString, OutputFile> files; // path relative to the folder
    // The counts by file name without folder and extension, upper-cased.
    int CountOf(const QString& base) const
    {
        for (auto it = files.begin(); it != files.end(); ++it)
            if (QFileInfo(it.key()).completeBaseName().toUpper() == base.toUpper())
                return it->count;
        return -1;
    }
};

// One reading process over a folder; vertices: the base name of the files
// whose vertices are listed; geometries: every file's features summed up
// (raw "geometries", see batch_read.py).
inline OutputRead ReadOutput(const QString& folder, const QString& vertices = QString(), bool geometries = false)
{
    QProcess process;
    QStringList arguments{QStringLiteral(VELQUEN_TEST_SOURCE_DIR "/batch_read.py"), folder};
    if (!vertices.isEmpty())
        arguments << QStringLiteral("--vertices") << vertices;
    else if (geometries)
        arguments << QStringLiteral("--geometries");
    process.start(QStringLiteral("/usr/bin/python3"), arguments);
    OutputRead read;
    if (!process.waitForFinished(300000) || process.exitCode() != 0) {
        read.error = QStringLiteral("batch_read.py: ") + QString::fromUtf8(process.readAllStandardError());
        return read;
    }
    const QJsonObject files =
        QJsonDocument::fromJson(process.readAllStandardOutput()).object().value(QStringLiteral("files")).toObject();
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        OutputFile file;
        file.count = o.value(QStringLiteral("count")).toInt();
        for (const QJsonValue& m : o.value(QStringLiteral("messages")).toArray())
            file.messages.append(m.toString());
        file.wkt = o.value(QStringLiteral("wkt")).toString();
        for (const QJsonValue& k : o.value(QStringLiteral("kinds")).toArray())
            file.kinds.append(k.toString());
        file.vertices = o.value(QStringLiteral("vertices")).toArray();
        file.raw = o;
        read.files.insert(it.key(), file);
    }
    return read;
}

// The points through cs2cs, and the largest distance between two lists.
inline std::vector<std::pair<double, double>> ThroughCs2cs(const std::vector<std::pair<double, double>>& points, const QString& from, const QString& to)
{
    return cs2cs::Through(points, from, to);
}
using cs2cs::WorstDistance;

// The batch window of a reader made as the program makes it, over a drawing
// document of the real engine; its reports are read back line by line.
class BatchDrawingTest : public doctest::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        folders.Enter();
        // The settings folder as start-up seeds it.
        const QDir general(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general"));
        for (const QString& name : general.entryList(QDir::Files))
            QFile::copy(general.filePath(name), QDir(SettingsFolder).filePath(name));
        previousMaker = MakeBatchWindow;
        InstallBatchWindow();
        reader = std::make_unique<cEDIGEO>();
        window = dynamic_cast<TFRecord*>(reader->BatchWindow.get());
        ASSERT_NE(window, nullptr);
        window->ckJauge->setChecked(false);
        BatchEntryRunningFlag = &entryRunning;
    }
    void TearDown() override
    {
        BatchEntryRunningFlag = nullptr;
        reader.reset();
        MakeBatchWindow = previousMaker;
        folders.Leave();
        DocumentTest::TearDown();
    }

    QString Home(const QString& relative) const { return folders.Path(relative); }
    QString WriteModel(const QString& name, const QStringList& lines) const
    {
        const QString path = QDir(ModelsFolder).filePath(name);
        EXPECT_TRUE(WriteBytes(path, AnsiLines(lines)));
        return path;
    }
    // The model line of a MIF/MID parameter file that sends no texts (the
    // window's defaults send them, into the class pairs).
    QString NoTextsLine() const
    {
        const QString path = Home(QStringLiteral("SansTextes.MFI"));
        EXPECT_TRUE(WriteBytes(path, QByteArray("[EXPORTMIFMID]\r\nTextes=0\r\n")));
        return QStringLiteral("FicParam=") + path;
    }
    QString ReportPath(const QString& name) const { return QDir(TempFolder).filePath(name); }
    QStringList ReportLines(const QString& name) const
    {
        QStringList lines = platform::FromAnsi(ReadBytes(ReportPath(name))).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    static QString Joined(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }
    void Run(const QStringList& paths)
    {
        window->RunBatch(paths);
        EXPECT_EQ(reader->BatchRunning, 0);
        EXPECT_EQ(entryRunning, 0);
    }

    BatchHome folders;
    platform::ScriptedMessages messages;
    platform::ScriptedFileDialogs dialogs;
    std::unique_ptr<cEDIGEO> reader;
    TFRecord* window = nullptr; // the reader's
    int32_t entryRunning = 0;

private:
    BatchWindowMaker previousMaker = nullptr;
};

} // namespace batchfixture
