// RecordLine.cpp: loading EDIGEO files into lines and handing out their
// records, continuation lines joined and empty lines skipped.
#include "edigeo/RecordLine.h"

#include "drawing/common/Utilities.h"
#include "edigeo/Archive.h"

#include <QStringDecoder>

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

UneLigneEdigeo Ligne;

namespace {

// Replaces the text of target by text, reusing target's buffer when it owns
// one large enough (the reader parses one record per line; this keeps it
// from allocating for every Code and Value).
void AssignTo(QString& target, QStringView text)
{
    if (target.isDetached() && target.capacity() >= text.size()) {
        target.resize(text.size());
        std::copy(text.begin(), text.end(), target.begin());
    } else {
        target = text.toString();
    }
}

// The place of the first CR or LF of data[from, n), -1 without one. Eight
// characters are compared with both at once: a member is mostly short lines,
// and a search per kind of break (two calls a line) cost more than the
// comparisons themselves.
qsizetype NextBreak(const char16_t* data, qsizetype from, qsizetype n)
{
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    for (; i + 8 <= n; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(chunk, cr), _mm_cmpeq_epi16(chunk, lf)));
        if (found != 0)
            return i + (std::countr_zero(unsigned(found)) >> 1);
    }
#endif
    for (; i < n; ++i)
        if (data[i] == u'\r' || data[i] == u'\n')
            return i;
    return -1;
}

// Splits text into lines at CR LF, LF or CR; a final line break adds no
// empty line. add(start, length) takes each line.
template <typename Add>
void ForEachLine(const QString& text, Add add)
{
    const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = NextBreak(data, 0, n); i >= 0; i = NextBreak(data, start, n)) {
        add(start, i - start);
        start = i + 1;
        if (data[i] == u'\r' && start < n && data[start] == u'\n')
            ++start;
    }
    if (start < n)
        add(start, n - start);
}

void SplitLines(const QString& text, QStringList& lines)
{
    lines.clear();
    ForEachLine(text, [&](qsizetype start, qsizetype length) { lines.append(text.mid(start, length)); });
}

// Up to n characters (n > 0) of a line from column 9, as QStringView::mid
// gives them (null for a line shorter than 8), without its checks: every
// record of a member comes here.
QStringView ValueOf(const QString& line, qsizetype n)
{
    const qsizetype size = line.size();
    return size >= 8 ? QStringView(line.constData() + 8, std::min(n, size - 8)) : QStringView();
}

bool StartsWith(const QString& line, char a, char b, char c)
{
    return line.size() >= 3 && line[0] == QLatin1Char(a) && line[1] == QLatin1Char(b) && line[2] == QLatin1Char(c);
}

} // namespace

UneLigneEdigeo::UneLigneEdigeo() = default;
UneLigneEdigeo::~UneLigneEdigeo() = default;

cBZ2& UneLigneEdigeo::Archive()
{
    if (!ArchiveAccess)
        ArchiveAccess = std::make_unique<cBZ2>();
    return *ArchiveAccess;
}

int UneLigneEdigeo::DeclaredLength(QStringView line)
{
    // Leading blanks and a sign are accepted as an integer reader takes them;
    // anything else in the two columns makes the length 0. Every line of a
    // member comes here: its characters are read through a plain pointer.
    const qsizetype size = std::clamp<qsizetype>(line.size() - 5, 0, 2);
    const char16_t* digits = line.utf16() + (size > 0 ? 5 : 0);
    qsizetype i = 0;
    while (i < size && digits[i] == u' ')
        ++i;
    bool negative = false;
    if (i < size && (digits[i] == u'+' || digits[i] == u'-')) {
        negative = digits[i] == u'-';
        ++i;
    }
    if (i == size)
        return 0;
    int value = 0;
    for (; i < size; ++i) {
        const char16_t c = digits[i];
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

QString UneLigneEdigeo::DecodeText(const QByteArray& bytes)
{
    QString text;
    DecodeInto(bytes, text);
    return text;
}

void UneLigneEdigeo::DecodeInto(const QByteArray& bytes, QString& text)
{
    const auto starts = [&](std::initializer_list<unsigned char> mark) {
        if (bytes.size() < qsizetype(mark.size()))
            return false;
        qsizetype i = 0;
        for (unsigned char b : mark)
            if (static_cast<unsigned char>(bytes[i++]) != b)
                return false;
        return true;
    };
    if (starts({0xEF, 0xBB, 0xBF})) {
        text = QString::fromUtf8(QByteArrayView(bytes).sliced(3));
        return;
    }
    if (starts({0xFF, 0xFE}) || starts({0xFE, 0xFF})) {
        QStringDecoder decoder(starts({0xFF, 0xFE}) ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        text = decoder(QByteArrayView(bytes).sliced(2));
        return;
    }
    // ISO-8859-1, the members' own: widened into text's buffer when it owns
    // one large enough (a text a reader keeps shares its buffer).
    if (!text.isDetached() || text.capacity() < bytes.size()) {
        text = QString::fromLatin1(bytes);
        return;
    }
    text.resize(bytes.size());
    QStringDecoder latin1(QStringConverter::Latin1);
    latin1.appendToBuffer(text.data(), bytes);
}

void UneLigneEdigeo::DecodeLines(const QByteArray& bytes, QStringList& lines)
{
    SplitLines(DecodeText(bytes), lines);
}

bool UneLigneEdigeo::ReadBytes(const QString& path, QByteArray& bytes)
{
    return ReadPlainFile(path, bytes, MaxFileSize) > 0;
}

bool UneLigneEdigeo::LoadLines(const QString& path, QStringList& lines)
{
    QByteArray bytes;
    if (!ReadBytes(path, bytes))
        return false;
    DecodeLines(bytes, lines);
    return true;
}

void UneLigneEdigeo::Open(const QString& fileName, const QString& archive)
{
    FileName.clear();
    EndFlag = 1;
    Found = 0;
    // Line points into Text: it goes before Text changes.
    Line.clear();
    Spans.clear();
    if (!archive.isEmpty()) {
        // Members are decoded as files are, by their byte-order mark.
        cBZ2& access = Archive();
        access.SetArchive(archive);
        Found = access.FindMember(fileName) ? 1 : 0;
        if (!Found || !access.ExtractToBytes(fileName, Bytes)) {
            Text.clear();
            return;
        }
    } else {
        const int read = ReadPlainFile(fileName, Bytes, MaxFileSize);
        Found = read >= 0 ? 1 : 0;
        if (read <= 0) {
            Text.clear();
            return;
        }
    }
    DecodeInto(Bytes, Text);
    // A run of empty lines is kept as two: NextRecord skips every empty line
    // alike and two keep a file of nothing else one record, so the records
    // are the same, and a member of nothing but line breaks (a few hundred
    // bytes once compressed) does not become hundreds of millions of lines.
    ForEachLine(Text, [this](qsizetype start, qsizetype length) {
        const size_t count = Spans.size();
        if (length == 0 && count >= 2 && Spans[count - 1].length == 0 && Spans[count - 2].length == 0)
            return;
        Spans.push_back({start, length});
    });
    if (Spans.empty())
        return;
    FileName = fileName;
    LineIndex = 0;
    EndFlag = 0;
    NextLine();
}

int UneLigneEdigeo::NextLine()
{
    const Span& span = Spans.at(size_t(LineIndex));
    Line = QString::fromRawData(Text.constData() + span.start, span.length);
    ++LineIndex;
    if (StartsWith(Line, 'E', 'O', 'M'))
        EndFlag = 1;
    if (LineIndex >= LineCount())
        EndFlag = 1;
    return LineIndex;
}

int UneLigneEdigeo::NextRecord()
{
    AssignTo(Code, QStringView(Line).left(3));
    const int n = DeclaredLength(Line);
    AssignTo(Value, n > 0 ? ValueOf(Line, n) : QStringView());
    for (;;) {
        NextLine();
        if (EndFlag == 1)
            return 1;
        if (Line.isEmpty())
            continue;
        if (!StartsWith(Line, 'N', 'E', 'X'))
            return 1;
        const int m = DeclaredLength(Line);
        if (m > 0)
            Value.append(ValueOf(Line, m));
    }
}

void UneLigneEdigeo::NextRecordView(QStringView& code, QStringView& value)
{
    // Line shares the text of the file: views of it outlive the next line.
    code = QStringView(Line).left(3);
    const int n = DeclaredLength(Line);
    value = n > 0 ? ValueOf(Line, n) : QStringView();
    bool joined = false;
    for (;;) {
        NextLine();
        if (EndFlag == 1)
            break;
        if (Line.isEmpty())
            continue;
        if (!StartsWith(Line, 'N', 'E', 'X'))
            break;
        const int m = DeclaredLength(Line);
        if (m <= 0)
            continue;
        if (!joined) {
            AssignTo(Value, value);
            joined = true;
        }
        Value.append(ValueOf(Line, m));
    }
    if (joined)
        value = Value;
}

void UneLigneEdigeo::AppendRecord(QString& records, QStringView code, QStringView value)
{
    // A value is at most a member's size, well under 2^32 characters.
    const quint32 valueSize = quint32(value.size());
    records.append(QChar(char16_t(code.size())))
        .append(code)
        .append(QChar(char16_t(valueSize & 0xFFFF)))
        .append(QChar(char16_t(valueSize >> 16)))
        .append(value);
}
