// ShpDbf.cpp: the dBASE table of a shapefile set over shapelib.
#include "export_gis/shape/ShpDbf.h"

#include "drawing/common/Utilities.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// A number as the rows write it: optional sign, digits with at most one
// ".", an optional exponent; nothing else (no blank, no ",").
bool IsNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return number.match(text).hasMatch();
}

QString DbfPath(const QString& fileName)
{
    const QFileInfo info(fileName);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".dbf");
}

} // namespace

cShpDbf::cShpDbf(const QString& fileName)
{
    Create(fileName);
}

cShpDbf::~cShpDbf()
{
    Close();
}

int cShpDbf::Create(const QString& name)
{
    Close();
    fileName = DbfPath(name);
    nextRow = 0;
    fieldCount = 0;
    failed = false;
    const QString cpg = QFileInfo(fileName).path() + QLatin1Char('/') + QFileInfo(fileName).completeBaseName()
                        + QStringLiteral(".cpg");
    // The library opens both files by name: a link there (even one to
    // nothing) must go first, or the table would be written through it.
    ReplaceLinkAt(fileName);
    ReplaceLinkAt(cpg);
    if (QFile::exists(fileName))
        QFile::remove(fileName);
    if (QFile::exists(cpg))
        QFile::remove(cpg);
    handle = DBFCreateEx(QFile::encodeName(fileName).constData(), "1252");
    if (!handle) {
        failed = true;
        return -1;
    }
    return 0;
}

int cShpDbf::AddField(const QString& name, int kind, int /*decimals*/, int width)
{
    if (!handle)
        return -1;
    DBFFieldType type = FTString;
    int decimals = 0;
    switch (kind) {
    case 1:
        type = FTString;
        width = std::clamp(width, 1, XBASE_FLD_MAX_WIDTH);
        break;
    case 2:
        type = FTInteger;
        width = std::clamp(width, 1, 19);
        break;
    case 3:
    case 4:
        type = FTDouble;
        width = 10;
        decimals = 2;
        break;
    default:
        return -1;
    }
    const int answer = DBFAddField(handle, platform::ToAnsi(name).constData(), type, width, decimals);
    if (answer != -1)
        ++fieldCount;
    return answer;
}

int cShpDbf::WriteValue(int field, const Cell& cell)
{
    if (!cell.filled || cell.text.isEmpty())
        return DBFWriteNULLAttribute(handle, nextRow, field);
    const char type = DBFGetNativeFieldType(handle, field);
    if (type == 'C') {
        int width = 0, decimals = 0;
        DBFGetFieldInfo(handle, field, nullptr, &width, &decimals);
        // One byte per character in the code page: a longer value is cut
        // here (the library refuses what does not fit).
        const QByteArray bytes = platform::ToAnsi(cell.text).left(width);
        return DBFWriteStringAttribute(handle, nextRow, field, bytes.constData());
    }
    const QString text = cell.text.trimmed();
    if (!IsNumber(text)) {
        ++NonNumericValues;
        return DBFWriteNULLAttribute(handle, nextRow, field);
    }
    const double value = text.toDouble();
    int width = 0, decimals = 0;
    DBFGetFieldInfo(handle, field, nullptr, &width, &decimals);
    // The library formats numbers through the C locale of the process,
    // which may use a decimal comma: the text is made here, "." always,
    // right-aligned in the field.
    const bool integer = type == 'N' && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'), Qt::CaseInsensitive);
    const QString number = integer ? QString::number(std::trunc(value), 'f', 0) : QString::number(value, 'f', decimals);
    if (number.size() > width) {
        // Too wide for its field: the library's overflow mark.
        const QByteArray stars(width, '*');
        DBFWriteAttributeDirectly(handle, nextRow, field, const_cast<char*>(stars.constData()));
        return 0;
    }
    const QByteArray bytes = number.rightJustified(width, u' ').toLatin1();
    return DBFWriteAttributeDirectly(handle, nextRow, field, const_cast<char*>(bytes.constData()));
}

bool cShpDbf::WriteCells(const std::vector<Cell>& cells)
{
    if (!handle)
        return false;
    bool ok = true;
    static const Cell null;
    for (int j = 0; j < fieldCount; ++j)
        ok = WriteValue(j, size_t(j) < cells.size() ? cells[size_t(j)] : null) != 0 && ok;
    // A table without field still counts its rows.
    if (fieldCount == 0)
        ok = false;
    ++nextRow;
    return ok;
}

int cShpDbf::WriteRows(const QString& rowText, int n)
{
    int answer = -1;
    for (int i = 1; i <= n; ++i) {
        const QString record = GetField(rowText, i, QStringLiteral("|"));
        std::vector<Cell> cells;
        for (int j = 0; j < fieldCount; ++j) {
            const QString value = GetField(record, j + 1, QStringLiteral("\t"));
            cells.push_back({value, !value.isEmpty()});
        }
        if (!handle) {
            ++nextRow;
            continue;
        }
        const bool ok = WriteCells(cells);
        if (fieldCount > 0)
            answer = ok ? 1 : 0;
    }
    return answer;
}

bool cShpDbf::Close()
{
    if (!handle)
        return !failed;
    const qint64 expected = qint64(handle->nHeaderLength) + qint64(handle->nRecords) * handle->nRecordLength;
    DBFClose(handle);
    handle = nullptr;
    // The library does not tell a write that failed: the file must hold
    // the header and every row.
    if (QFileInfo(fileName).size() < expected)
        failed = true;
    return !failed;
}
