// ExchangeFixture.h: reading real and synthetic exchanges in tests: the
// shared exchanges, OGR's reference figures for them, a feedback that keeps
// the warnings and looks at the record store before it is emptied, and
// small exchanges written into a temporary folder.
#pragma once

#include "edigeo/Archive.h"
#include "edigeo/ReadFeedback.h"
#include "edigeo/Reader.h"
#include "platform/ProgramDir.h"
#include "tests/archive/TarFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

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

inline QList<RealExchange> RealExchanges()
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
            for (const QString& member : tarfixture::ListWithTar(path))
                if (member.endsWith(QLatin1String(".THF")))
                    exchanges.append({folder, member, path});
        }
    }
    return exchanges;
}

// The feature counts of ogr-reference.md: layer -> exchange column -> count
// (0 where OGR makes no layer).
inline QMap<QString, QMap<QString, int>> OgrLayerCounts()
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

// Runs ogr2ogr to CSV on one layer of an exchange, and answers its rows as
// maps from field name to value (geometry as X, Y for points).
inline QList<QMap<QString, QString>> OgrRows(const QString& thf, const QString& layer)
{
    QProcess process;
    process.start(QStringLiteral("ogr2ogr"),
                  {QStringLiteral("-f"), QStringLiteral("CSV"), QStringLiteral("/vsistdout/"), thf, layer,
                   QStringLiteral("-lco"), QStringLiteral("GEOMETRY=AS_XY")});
    process.waitForFinished(120000);
    QList<QMap<QString, QString>> rows;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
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
