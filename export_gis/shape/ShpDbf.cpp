// ShpDbf.cpp: the dBASE table of a shapefile set over shapelib.
#include "export_gis/shape/ShpDbf.h"

#include "drawing/common/NumberText.h"
#include "drawing/common/Utilities.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <string>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>


namespace {

// The library writes each row with a seek and a write of its own, which
// through stdio costs a system call per row, and opens its files by name
// (the table twice, truncated, and its .cpg): the files it makes are kept
// in memory instead, by name, and the table writes them whole, each in one
// call, into the real files it opened when it was created (so that a file
// that cannot be created fails as before). A file it opens for reading that
// is not one of these is read whole.
struct MemoryFile {
    std::shared_ptr<std::vector<char>> bytes;
    size_t position = 0;
};

std::map<std::string, std::shared_ptr<std::vector<char>>>& MadeFiles()
{
    static std::map<std::string, std::shared_ptr<std::vector<char>>> files;
    return files;
}

MemoryFile* Memory(SAFile file)
{
    return reinterpret_cast<MemoryFile*>(file);
}

SAFile MemoryOpen(const char* name, const char* access)
{
    auto& made = MadeFiles();
    auto* memory = new MemoryFile;
    if (std::strchr(access, 'w')) {
        memory->bytes = std::make_shared<std::vector<char>>();
        made[name] = memory->bytes;
        return reinterpret_cast<SAFile>(memory);
    }
    const auto found = made.find(name);
    if (found != made.end()) {
        memory->bytes = found->second;
        return reinterpret_cast<SAFile>(memory);
    }
    FILE* file = std::fopen(name, "rb");
    if (!file) {
        delete memory;
        return nullptr;
    }
    memory->bytes = std::make_shared<std::vector<char>>();
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        memory->bytes->insert(memory->bytes->end(), chunk, chunk + n);
    std::fclose(file);
    return reinterpret_cast<SAFile>(memory);
}

SAOffset MemoryRead(void* target, SAOffset size, SAOffset count, SAFile file)
{
    MemoryFile* memory = Memory(file);
    const std::vector<char>& bytes = *memory->bytes;
    if (size == 0 || memory->position >= bytes.size())
        return 0;
    const SAOffset whole = std::min<SAOffset>(count, (bytes.size() - memory->position) / size);
    std::memcpy(target, bytes.data() + memory->position, whole * size);
    memory->position += whole * size;
    return whole;
}

SAOffset MemoryWrite(void* source, SAOffset size, SAOffset count, SAFile file)
{
    MemoryFile* memory = Memory(file);
    std::vector<char>& bytes = *memory->bytes;
    const size_t length = size * count;
    if (bytes.size() < memory->position)
        bytes.resize(memory->position);
    // What lies inside the file is written over, the rest appended (rows
    // are appended: nothing zero-filled first).
    const size_t inside = std::min(length, bytes.size() - memory->position);
    const char* from = static_cast<const char*>(source);
    std::memcpy(bytes.data() + memory->position, from, inside);
    bytes.insert(bytes.end(), from + inside, from + length);
    memory->position += length;
    return count;
}

SAOffset MemorySeek(SAFile file, SAOffset offset, int whence)
{
    MemoryFile* memory = Memory(file);
    const size_t base = whence == SEEK_CUR ? memory->position : whence == SEEK_END ? memory->bytes->size() : 0;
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
    delete Memory(file);
    return 0;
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

// The bytes the library made under that name, forgotten here.
std::vector<char> TakeMadeFile(const QString& path)
{
    auto& made = MadeFiles();
    const auto found = made.find(QFile::encodeName(path).toStdString());
    if (found == made.end())
        return {};
    std::vector<char> bytes = std::move(*found->second);
    made.erase(found);
    return bytes;
}

QString DbfPath(const QString& fileName)
{
    const QFileInfo info(fileName);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".dbf");
}

// The value of a text IsPlainNumber takes (ASCII: an optional sign, digits,
// one ".", an exponent), correctly rounded as QString::toDouble reads it.
double PlainNumberValue(QStringView text)
{
    char ascii[64];
    qsizetype length = text.size();
    qsizetype from = length > 0 && text[0] == u'+' ? 1 : 0;
    if (length - from <= 0 || length - from >= qsizetype(sizeof ascii))
        return text.toDouble();
    for (qsizetype i = from; i < length; ++i)
        ascii[i - from] = char(text[i].unicode());
    double value = 0;
    const char* end = ascii + (length - from);
    const auto [at, error] = std::from_chars(ascii, end, value, std::chars_format::general);
    return error == std::errc() && at == end ? value : text.toDouble();
}

// The text of QString::number(value, 'f', decimals), in ASCII, into `out`
// (its length answered; out holds at least 40 characters). std::to_chars
// gives the same digits, both exact, but for two cases: a zero, whose sign
// Qt drops, and a value exactly halfway between two texts (value *
// 2^(decimals + 1) an odd integer), which Qt rounds away from zero and
// to_chars to even; such a value is moved one step away from zero first,
// which below 1e12 lies far nearer to it than any other text's boundary.
// Larger values, and values not finite, are left to Qt.
int FixedText(double value, int decimals, char* out, int room)
{
    if (value == 0) {
        out[0] = '0';
        if (decimals <= 0)
            return 1;
        out[1] = '.';
        std::memset(out + 2, '0', size_t(decimals));
        return 2 + decimals;
    }
    if (std::fabs(value) < 1e12) {
        const double halves = std::ldexp(value, decimals + 1);
        if (halves == std::trunc(halves) && std::fmod(halves, 2.0) != 0)
            value = std::nextafter(value, std::copysign(HUGE_VAL, value));
        const auto [end, error] = std::to_chars(out, out + room, value, std::chars_format::fixed, decimals);
        if (error == std::errc())
            return int(end - out);
    }
    const QByteArray text = QString::number(value, 'f', decimals).toLatin1();
    const int length = int(std::min<qsizetype>(text.size(), room));
    std::memcpy(out, text.constData(), size_t(length));
    return length;
}

// True when the text is already what FixedText gives for its value with
// that many decimals: an optional "-" (not before a zero), "0" or digits
// without a leading zero, then "." and exactly `decimals` digits (none and
// no "." for 0), at most 15 digits in all. Such a text reads as the double
// nearest to it, less than a tenth of its last digit away, so the value
// written back with as many decimals is the text itself.
bool IsFixedText(QStringView text, int decimals)
{
    qsizetype at = text.startsWith(u'-') ? 1 : 0;
    const qsizetype whole = text.size() - at - (decimals > 0 ? decimals + 1 : 0);
    if (whole < 1 || whole + decimals > 15)
        return false;
    bool zero = true;
    for (qsizetype i = at; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (i == at + whole) {
            if (c != u'.')
                return false;
            continue;
        }
        if (c < u'0' || c > u'9')
            return false;
        zero = zero && c == u'0';
    }
    const bool leadingZero = whole > 1 && text[at] == u'0';
    return !leadingZero && !(at == 1 && zero);
}

// The byte a null value fills its field with, by the field's dBASE type, as
// the library's null write does.
char NullCharacter(char type)
{
    switch (type) {
    case 'N':
    case 'F':
        return '*';
    case 'D':
        return '0';
    case 'L':
        return '?';
    default:
        return ' ';
    }
}

} // namespace

QString FixedNumberText(double value, int decimals)
{
    char text[64];
    return QString::fromLatin1(text, FixedText(value, decimals, text, int(sizeof text)));
}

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
    cpgName = QFileInfo(fileName).path() + QLatin1Char('/') + QFileInfo(fileName).completeBaseName()
              + QStringLiteral(".cpg");
    if (!dbfFile.Open(fileName)) {
        failed = true;
        return -1;
    }
    cpgFile.Open(cpgName);
    handle = DBFCreateLL(QFile::encodeName(fileName).constData(), "1252", MemoryHooks());
    if (!handle) {
        dbfFile.Abandon();
        cpgFile.Abandon();
        failed = true;
        return -1;
    }
    return 0;
}

int cShpDbf::AddField(const QString& name, int kind, int given, int width)
{
    if (!handle)
        return -1;
    DBFFieldType type = FTString;
    int decimals = 0;
    switch (kind) {
    case 5:
        type = FTDouble;
        width = std::clamp(width, 3, 19);
        decimals = std::clamp(given, 0, width - 2);
        break;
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

bool cShpDbf::PutValue(int field, const Cell& cell, char* bytes)
{
    const int width = handle->panFieldSize[field];
    const char type = handle->pachFieldType[field];
    if (!cell.filled || cell.text.isEmpty()) {
        std::memset(bytes, NullCharacter(type), size_t(width));
        return true;
    }
    if (type == 'C') {
        // One byte per character in the code page: a longer value is cut
        // (the library would cut it and refuse the write). The library
        // copies a text up to its first NUL byte; spaces fill the rest.
        ansi.resize(0); // keeps its room for the next string
        platform::AppendAnsi(ansi, QStringView(cell.text).left(width));
        const char* end = static_cast<const char*>(std::memchr(ansi.constData(), 0, size_t(ansi.size())));
        const size_t length = end ? size_t(end - ansi.constData()) : size_t(ansi.size());
        std::memcpy(bytes, ansi.constData(), length);
        std::memset(bytes + length, ' ', size_t(width) - length);
        return true;
    }
    const QStringView text = QStringView(cell.text).trimmed();
    if (!IsPlainNumber(text)) {
        ++NonNumericValues;
        std::memset(bytes, NullCharacter(type), size_t(width));
        return true;
    }
    const int decimals = handle->panFieldDecimals[field];
    // The library formats numbers through the C locale of the process,
    // which may use a decimal comma: the text is made here, "." always,
    // right-aligned in the field.
    const bool integer = type == 'N' && !text.contains(u'.') && !text.contains(u'e', Qt::CaseInsensitive);
    char number[64];
    int length = 0;
    if (IsFixedText(text, integer ? 0 : decimals)) {
        // Most cells come as such texts (angles, heights, areas).
        length = int(text.size());
        for (int i = 0; i < length; ++i)
            number[i] = char(text[i].unicode());
    } else {
        const double value = PlainNumberValue(text);
        length = integer ? FixedText(std::trunc(value), 0, number, int(sizeof number))
                         : FixedText(value, decimals, number, int(sizeof number));
    }
    if (length > width) {
        // Too wide for its field: the library's overflow mark.
        std::memset(bytes, '*', size_t(width));
        return false;
    }
    std::memset(bytes, ' ', size_t(width - length));
    std::memcpy(bytes + (width - length), number, size_t(length));
    return true;
}

const std::string& cShpDbf::RowBytes(const std::vector<Cell>& cells, bool& complete)
{
    complete = true;
    row.assign(size_t(handle ? handle->nRecordLength : 0), ' ');
    if (!handle)
        return row;
    // The first byte is the deletion mark, a space for a live row.
    static const Cell null;
    for (int j = 0; j < fieldCount; ++j)
        complete = PutValue(j, size_t(j) < cells.size() ? cells[size_t(j)] : null,
                            row.data() + handle->panFieldOffset[j])
            && complete;
    return row;
}

bool cShpDbf::WriteCells(const std::vector<Cell>& cells)
{
    if (!handle)
        return false;
    // A table without field still counts its rows.
    if (fieldCount == 0) {
        ++nextRow;
        return false;
    }
    // The row made whole here and handed over in one call: the library's
    // write of each value costs a thousand instructions and more.
    bool complete = true;
    const std::string& bytes = RowBytes(cells, complete);
    const bool written = DBFWriteTuple(handle, nextRow, const_cast<char*>(bytes.data())) != 0;
    ++nextRow;
    return written && complete;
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
    const std::vector<char> table = TakeMadeFile(fileName);
    const std::vector<char> codePage = TakeMadeFile(cpgName);
    // The file must hold the header and every row.
    if (!dbfFile.Write(table.data(), qint64(table.size())) || qint64(table.size()) < expected)
        failed = true;
    if (cpgFile.IsOpen())
        cpgFile.Write(codePage.data(), qint64(codePage.size()));
    return !failed;
}

// ---- cWholeFile

cWholeFile::~cWholeFile()
{
    Abandon();
}

bool cWholeFile::Open(const QString& path)
{
    Abandon();
    if (path.isEmpty())
        return false;
    // As every export's rewrite: a link is replaced, never written through;
    // an existing file is written over where it lies and cut at the end.
    file.setFileName(path);
    return OpenForRewrite(file);
}

bool cWholeFile::Write(const char* bytes, qint64 size)
{
    if (!file.isOpen())
        return false;
    const bool ok = file.write(bytes, size) == size && EndRewrite(file);
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

void cWholeFile::Abandon()
{
    if (file.isOpen())
        file.close();
}
