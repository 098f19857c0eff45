// ExchangeFixture.h: reading real and synthetic exchanges in tests: the
// shared exchanges, OGR's reference figures for them, a feedback that keeps
// the warnings and looks at the record store before it is emptied, and
// small exchanges written into a temporary folder.
#pragma once

#include "edigeo/Archive.h"
#include "edigeo/ReadFeedback.h"
#include "edigeo/Reader.h"
#include "platform/ProgramDir.h"
#include "tests/CachedOutput.h"
#include "tests/archive/TarFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

namespace exchangefixture {

inline QString TestData(const QString& relative)
{
    return QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/") + relative;
}

// One shared exchange: its folder name, and either a .THF path or an
// archive with the name of its .THF member.
struct RealExchange {
    QString folder;  // "geotools-EDAB01"
    QString thf;     // path, or member name when archive is set
    QString archive; // "" for loose files
    // Column of the exchange in ogr-reference.md ("EDAB01", "25354-AB01").
    QString Column() const { return folder.section(u'-', 1); }
};

inline void PrintTo(const RealExchange& exchange, std::ostream* out)
{
    *out << exchange.folder.toStdString();
}

// The regular members of an archive as `tar tjf` lists them, kept in the
// build tree: listing the real archives costs a second of unpacking, and
// every test process needs the list before its tests are known.
inline QStringList ArchiveMembers(const QString& archive)
{
    const cachedoutput::Output listing = cachedoutput::Cached(
        QStringLiteral("tar-members"), cachedoutput::Key().Text(QStringLiteral("tar tjf")).File(archive),
        [&archive] {
            cachedoutput::Output output;
            output.out = tarfixture::ListWithTar(archive).join(u'\n').toLatin1();
            output.ok = !output.out.isEmpty();
            return output;
        });
    return QString::fromLatin1(listing.out).split(u'\n', Qt::SkipEmptyParts);
}

// The shared exchanges as they lie in the test data (see RealExchanges).
inline QList<RealExchange> FindRealExchanges()
{
    QList<RealExchange> exchanges;
    const QDir root(TestData(QString()));
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir dir(root.filePath(folder));
        const QStringList thf = dir.entryList({QStringLiteral("*.THF")}, QDir::Files);
        if (!thf.isEmpty()) {
            exchanges.append({folder, dir.filePath(thf.first()), QString()});
            continue;
        }
        for (const QString& archive : dir.entryList({QStringLiteral("*.tar.bz2")}, QDir::Files)) {
            // Listed by tar: the list is made before any test sets the
            // program folder from which the archive library is loaded.
            const QString path = dir.filePath(archive);
            for (const QString& member : ArchiveMembers(path))
                if (member.endsWith(QLatin1String(".THF")))
                    exchanges.append({folder, member, path});
        }
    }
    return exchanges;
}

// The shared exchanges, found once per process. The suites made of one test
// per exchange ask for them while every process starts, so finding them must
// stay cheap: the archives' listings come from the build tree's cache.
inline QList<RealExchange> RealExchanges()
{
    static const QList<RealExchange> exchanges = FindRealExchanges();
    return exchanges;
}

// The feature counts of ogr-reference.md: layer -> exchange column -> count
// (0 where OGR makes no layer).
inline QMap<QString, QMap<QString, int>> ReadOgrLayerCounts()
{
    QFile file(TestData(QStringLiteral("ogr-reference.md")));
    QMap<QString, QMap<QString, int>> counts;
    if (!file.open(QIODevice::ReadOnly))
        return counts;
    QStringList columns;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("| layer | geometry |"))) {
            columns = line.split(u'|');
            continue;
        }
        if (columns.isEmpty())
            continue;
        if (!line.startsWith(u'|'))
            break;
        const QStringList cells = line.split(u'|');
        const QString layer = cells.value(1).trimmed();
        if (layer.startsWith(u'*') || layer.startsWith(u'-'))
            continue;
        for (int c = 3; c < columns.size() && c < cells.size(); ++c) {
            const QString column = columns[c].trimmed();
            if (!column.isEmpty())
                counts[layer][column] = cells[c].trimmed().toInt();
        }
    }
    return counts;
}

// The same, read once per process.
inline QMap<QString, QMap<QString, int>> OgrLayerCounts()
{
    static const QMap<QString, QMap<QString, int>> counts = ReadOgrLayerCounts();
    return counts;
}

// Keeps the warnings and hands the store of each exchange to a callback.
class Feedback : public cReadFeedback {
public:
    QStringList Warnings;
    std::function<void(cTHF&, clVEC&)> OnStore;

    void Warning(const QString& text) override { Warnings.append(text); }
    void StoreReady(cTHF& header, clVEC& store) override
    {
        if (OnStore)
            OnStore(header, store);
    }
};

// Reads one exchange into reader (a new header appended to its headers);
// answers cTHF::Read.
inline int Read(cEDIGEO& reader, const QString& thf, const QString& archive = QString())
{
    reader.Headers.push_back(std::make_unique<cTHF>(reader));
    reader.CurrentHeader = reader.Headers.back().get();
    reader.CurrentArchive = archive;
    return reader.CurrentHeader->Read(thf, 0);
}

// RID of a stored record: its key without LON and member identifier.
inline QString RidOf(const cVEC& record, const cTHF& header)
{
    for (const QString& id : header.GDI) {
        const QString prefix = header.LON + id;
        if (!id.isEmpty() && record.Key.startsWith(prefix))
            return record.Key.mid(prefix.size());
    }
    return record.Key;
}

// Writes an ISO-8859-1 text file (lines joined by CR LF and ended by one).
inline bool WriteLines(const QString& path, const QStringList& lines)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1()) >= 0;
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The key of an exchange's readings: its archive and the member's name, or
// every file of the folder of its .THF; and the GDAL installed.
inline cachedoutput::Key ExchangeKey(const QString& thf, const QString& archive = QString())
{
    cachedoutput::Key key;
    if (archive.isEmpty())
        key.FolderFiles(QFileInfo(thf).absolutePath()).Text(QFileInfo(thf).fileName());
    else
        key.File(archive).Text(thf);
    return key.ProgramStamp(QStandardPaths::findExecutable(QStringLiteral("ogr2ogr")));
}

// What a GDAL script of the tests (ogr_objects.py, ogr_geometry.py) prints
// for an exchange, run once per build: its output is kept in the build tree,
// keyed by the exchange and the script. An archive is unpacked only when the
// output must be made.
inline cachedoutput::Output OgrScriptOutput(const QString& script, const QString& thf,
                                            const QString& archive = QString())
{
    // The scripts lie beside this file, whichever test folder includes it.
    const QString path = QStringLiteral(VELQUEN_TESTS_DIR "/edigeo/") + script;
    cachedoutput::Key key = ExchangeKey(thf, archive);
    key.File(path);
    return cachedoutput::Cached(QStringLiteral("ogr-") + QFileInfo(script).baseName(), key, [&] {
        QTemporaryDir unpacked;
        QString onDisk = thf;
        if (!archive.isEmpty()) {
            if (!tarfixture::Unpack(archive, unpacked.path()))
                return cachedoutput::Output{false, {}, QStringLiteral("tar cannot unpack ") + archive};
            onDisk = unpacked.filePath(thf);
        }
        return cachedoutput::Run(QStringLiteral("/usr/bin/python3"), {path, onDisk});
    });
}

// Runs ogr2ogr to CSV on one layer of an exchange (loose files), and answers
// its rows as maps from field name to value (geometry as X, Y for points).
// The CSV is made once per build (see OgrScriptOutput).
inline QList<QMap<QString, QString>> OgrRows(const QString& thf, const QString& layer)
{
    const QStringList options{QStringLiteral("-f"), QStringLiteral("CSV"), QStringLiteral("/vsistdout/")};
    const QStringList layerOptions{layer, QStringLiteral("-lco"), QStringLiteral("GEOMETRY=AS_XY")};
    cachedoutput::Key key = ExchangeKey(thf);
    key.Text(QStringLiteral("ogr2ogr ") + options.join(u' ') + QStringLiteral(" <thf> ") + layerOptions.join(u' '));
    const cachedoutput::Output csv = cachedoutput::Cached(QStringLiteral("ogr2ogr-csv"), key, [&] {
        return cachedoutput::Run(QStringLiteral("ogr2ogr"), options + QStringList{thf} + layerOptions);
    });
    QList<QMap<QString, QString>> rows;
    const QStringList lines = QString::fromUtf8(csv.out).split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return rows;
    const auto cells = [](const QString& line) {
        // Quoted cells may hold commas; quotes inside are doubled.
        QStringList result;
        QString cell;
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (quoted) {
                if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else if (c == u'"') {
                    quoted = false;
                } else {
                    cell += c;
                }
            } else if (c == u'"') {
                quoted = true;
            } else if (c == u',') {
                result.append(cell);
                cell.clear();
            } else if (c != u'\r') {
                cell += c;
            }
        }
        result.append(cell);
        return result;
    };
    const QStringList header = cells(lines.first());
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList values = cells(lines[i]);
        QMap<QString, QString> row;
        for (int c = 0; c < header.size(); ++c)
            row[header[c]] = values.value(c);
        rows.append(row);
    }
    return rows;
}

} // namespace exchangefixture
