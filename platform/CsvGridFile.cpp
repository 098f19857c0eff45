// CsvGridFile.cpp: reading and writing of CSV grid tables.
#include "platform/CsvGridFile.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QSaveFile>

namespace platform {
namespace {
const QChar kSeparator = QLatin1Char(',');
const QChar kQuote = QLatin1Char('"');

bool NeedsQuotes(const QString& cell)
{
    // front() and back() below need at least one character.
    if (cell.isEmpty())
        return false;
    if (cell.front() == QLatin1Char(' ') || cell.back() == QLatin1Char(' '))
        return true;
    for (QChar c : cell)
        if (c == kSeparator || c == kQuote || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return true;
    return false;
}
} // namespace

QString CsvGridFile::Format(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += kSeparator;
            const QString& cell = row[i];
            if (NeedsQuotes(cell)) {
                QString quoted = cell;
                // Doubles the quotes in a copy before the outer pair goes on: a"b becomes "a""b".
                quoted.replace(kQuote, QStringLiteral("\"\""));
                text += kQuote + quoted + kQuote;
            } else {
                text += cell;
            }
        }
        // The last row gets its line end too. A row without cells becomes a bare line end, which
        // Parse gives back as one empty cell; IsBlankRow accepts both.
        text += QStringLiteral("\r\n");
    }
    return text;
}

QList<QStringList> CsvGridFile::Parse(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;     // inside a quoted cell
    bool rowStarted = false; // the current row holds something (a cell or a separator)
    const auto endCell = [&] {
        row.append(cell);
        cell.clear();
    };
    const auto endRow = [&] {
        endCell();
        rows.append(row);
        row.clear();
        rowStarted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == kQuote) {
                // Of a doubled quote one is kept and the second skipped, so "a""b" gives a"b. A
                // single quote ends the quoted part, not the cell, which goes on to the next
                // separator or line end.
                if (i + 1 < text.size() && text[i + 1] == kQuote) {
                    cell += kQuote;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        if (c == kQuote) {
            quoted = true;
            rowStarted = true;
        } else if (c == kSeparator) {
            endCell();
            // A separator promises another cell: "a," at the end of the text gives a and an empty
            // cell.
            rowStarted = true;
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            // The LF that follows ends the row. A CR without LF is kept as cell text.
            continue;
        } else if (c == QLatin1Char('\n')) {
            endRow();
        } else {
            cell += c;
            rowStarted = true;
        }
    }
    // Adds a last row without line end, a lone "" included, since its quote set rowStarted. After
    // a final line end nothing is pending, so no extra row appears.
    if (rowStarted || !cell.isEmpty())
        endRow();
    return rows;
}

bool CsvGridFile::IsBlankRow(const QStringList& row)
{
    for (const QString& cell : row)
        if (!cell.trimmed().isEmpty())
            return false;
    return true;
}

bool CsvGridFile::Read(const QString& path, QList<QStringList>& rows)
{
    rows.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    rows = Parse(DecodeUtf8OrAnsi(file.readAll()));
    return true;
}

bool CsvGridFile::Write(const QString& path, const QList<QStringList>& rows)
{
    // QSaveFile writes to a temporary file that replaces the target only in commit(), so the early
    // returns leave an existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Format(rows).toUtf8();
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

} // namespace platform
