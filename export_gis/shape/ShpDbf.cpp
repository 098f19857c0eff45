// ShpDbf.cpp: the dBASE table of a shapefile set over shapelib.
#include "export_gis/shape/ShpDbf.h"

#include "drawing/common/NumberText.h"
#include "drawing/common/Utilities.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The library writes each row with a seek and a write of its own, which
// through stdio costs a system call per row: its files are kept in memory
// instead, read whole when opened for reading, and written whole, in one
// call, when closed. The real file is opened when the library opens it, so
// that a file that cannot be created fails as before.
struct MemoryFile {
    FILE* file = nullptr;
    std::vector<char> bytes;
    size_t position = 0;
    bool dirty = false;
};

MemoryFile* Memory(SAFile file)
{
    return reinterpret_cast<MemoryFile*>(file);
}

SAFile MemoryOpen(const char* name, const char* access)
{
    FILE* file = std::fopen(name, access);
    if (!file)
        return nullptr;
    auto* memory = new MemoryFile;
    memory->file = file;
    if (std::strchr(access, 'r')) {
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            memory->bytes.insert(memory->bytes.end(), chunk, chunk + n);
    }
    return reinterpret_cast<SAFile>(memory);
}

SAOffset MemoryRead(void* target, SAOffset size, SAOffset count, SAFile file)
{
    MemoryFile* memory = Memory(file);
    if (size == 0 || memory->position >= memory->bytes.size())
        return 0;
    const SAOffset whole = std::min<SAOffset>(count, (memory->bytes.size() - memory->position) / size);
    std::memcpy(target, memory->bytes.data() + memory->position, whole * size);
    memory->position += whole * size;
    return whole;
}

SAOffset MemoryWrite(void* source, SAOffset size, SAOffset count, SAFile file)
{
    MemoryFile* memory = Memory(file);
    const size_t length = size * count;
    if (memory->bytes.size() < memory->position + length)
        memory->bytes.resize(memory->position + length);
    std::memcpy(memory->bytes.data() + memory->position, source, length);
    memory->position += length;
    memory->dirty = true;
    return count;
}

SAOffset MemorySeek(SAFile file, SAOffset offset, int whence)
{
    MemoryFile* memory = Memory(file);
    const size_t base = whence == SEEK_CUR ? memory->position : whence == SEEK_END ? memory->bytes.size() : 0;
    memory->position = base + offset;
    return 0;
}

SAOffset MemoryTell(SAFile file)
{
    return Memory(file)->position;
}

int MemoryFlush(SAFile)
{
    return 0;
}

int MemoryClose(SAFile file)
{
    MemoryFile* memory = Memory(file);
    bool ok = true;
    if (memory->dirty) {
        std::rewind(memory->file);
        ok = std::fwrite(memory->bytes.data(), 1, memory->bytes.size(), memory->file) == memory->bytes.size();
    }
    ok = std::fclose(memory->file) == 0 && ok;
    delete memory;
    return ok ? 0 : EOF;
}

SAHooks* MemoryHooks()
{
    static SAHooks hooks = [] {
        SAHooks h;
        SASetupDefaultHooks(&h);
        h.FOpen = MemoryOpen;
        h.FRead = MemoryRead;
        h.FWrite = MemoryWrite;
        h.FSeek = MemorySeek;
        h.FTell = MemoryTell;
        h.FFlush = MemoryFlush;
        h.FClose = MemoryClose;
        return h;
    }();
    return &hooks;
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
    handle = DBFCreateLL(QFile::encodeName(fileName).constData(), "1252", MemoryHooks());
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
    if (!IsPlainNumber(text)) {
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
