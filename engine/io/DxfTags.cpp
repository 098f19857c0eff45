// DxfTags.cpp: reading group tags and records of ASCII DXF files.
#include "engine/io/DxfTags.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace engine::io::dxf {

namespace {

// Moves the start and shortens the length without touching the buffer. A carriage return is
// removed at the end but not at the start.
void Trim(const char*& s, int& n)
{
    while (n > 0 && (*s == ' ' || *s == '\t')) {
        ++s;
        --n;
    }
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r'))
        --n;
}

// The value as a number's text: trimmed, without a leading "+".
void NumberText(const Tag& t, const char*& s, int& n)
{
    // The plus sign has to go because std::from_chars does not accept one: "+2.5" would otherwise
    // count as no number.
    s = t.value;
    n = t.size;
    Trim(s, n);
    if (n > 0 && *s == '+') {
        ++s;
        --n;
    }
}

} // namespace

QByteArray Tag::trimmed() const
{
    const char* s = value;
    int n = size;
    Trim(s, n);
    return QByteArray(s, n);
}

// Compares without regard to ASCII case and surrounding blanks, but over the full length, so
// "ENDSEC" does not match "END".
bool Tag::is(const char* text) const
{
    const char* s = value;
    int n = size;
    Trim(s, n);
    const size_t len = std::strlen(text);
    if (size_t(n) != len)
        return false;
    for (int i = 0; i < n; ++i) {
        char a = s[i], b = text[i];
        if (a >= 'a' && a <= 'z')
            a = char(a - 32);
        if (b >= 'a' && b <= 'z')
            b = char(b - 32);
        if (a != b)
            return false;
    }
    return true;
}

double Tag::real(double fallback) const
{
    const char* s = nullptr;
    int n = 0;
    NumberText(*this, s, n);
    double v = 0;
    // std::from_chars ignores the locale and needs no closing zero, which suits values that point
    // into the file buffer. Empty text, an overflow, "inf" and "nan" give the fallback.
    const auto result = std::from_chars(s, s + n, v);
    if (result.ec != std::errc() || !std::isfinite(v))
        return fallback;
    return v;
}

int Tag::integer(int fallback) const
{
    const char* s = nullptr;
    int n = 0;
    NumberText(*this, s, n);
    long long v = 0;
    // Parsing stops at the first character that can't belong to an integer, so "70.0" gives 70
    // here. Text such as ".5" has no leading digits and goes on to the real parser, where
    // truncation makes it 0.
    const auto result = std::from_chars(s, s + n, v);
    if (result.ec != std::errc()) {
        // Some writers put reals in integer groups ("1.0").
        const double d = real(double(fallback));
        return d >= -2147483648.0 && d <= 2147483647.0 ? int(d) : fallback;
    }
    if (v < INT32_MIN || v > INT32_MAX)
        return fallback;
    return int(v);
}

TagReader::TagReader(const char* data, size_t size) : m_data(data), m_size(size)
{
    if (m_size >= 3 && std::memcmp(m_data, "\xEF\xBB\xBF", 3) == 0)
        m_pos = 3;   // a byte-order mark
}

// Returns a pointer into the buffer, not a copy, and without a closing zero; the buffer must
// outlive the tags made from it. The last line may lack its newline.
bool TagReader::line(const char*& start, int& length)
{
    if (m_pos >= m_size)
        return false;
    start = m_data + m_pos;
    // The two extra bytes leave room for "\r\n" after a line of the maximum length, and the limit
    // keeps the search short in data without newlines.
    const size_t limit = std::min(m_size - m_pos, size_t(kMaxLineLength) + 2);
    const void* nl = std::memchr(start, '\n', limit);
    size_t len;
    if (nl) {
        len = size_t(static_cast<const char*>(nl) - start);
        m_pos += len + 1;
    } else {
        if (m_size - m_pos > size_t(kMaxLineLength))
            return false;   // a line too long
        len = m_size - m_pos;
        m_pos = m_size;
    }
    if (len > 0 && start[len - 1] == '\r')
        --len;
    if (len > size_t(kMaxLineLength))
        return false;
    length = int(len);
    return true;
}

// False means either a clean end of data or an error, and failed() tells which. An error is
// lasting: later calls return false too.
bool TagReader::next(Tag& tag)
{
    // A pushed-back tag comes before the end test, since it may be the last one of the data.
    if (m_havePushed) {
        m_havePushed = false;
        tag = m_pushed;
        return true;
    }
    if (m_failed || m_pos >= m_size)
        return false;
    const char* s = nullptr;
    int n = 0;
    if (!line(s, n)) {
        m_failed = true;
        return false;
    }
    Trim(s, n);
    int code = 0;
    const auto result = std::from_chars(s, s + n, code);
    // The whole line must be a number, so "10x" is an error here although from_chars would accept
    // its start.
    if (n == 0 || result.ec != std::errc() || result.ptr != s + n || code < -5 || code > 1071) {
        m_failed = true;
        return false;
    }
    const char* v = nullptr;
    int vn = 0;
    if (!line(v, vn)) {
        m_failed = true;   // a code without its value: truncated
        return false;
    }
    tag.code = code;
    tag.value = v;
    tag.size = vn;
    return true;
}

// There is one slot: a second push before the next read would overwrite the first.
void TagReader::pushBack(const Tag& tag)
{
    m_pushed = tag;
    m_havePushed = true;
}

bool Record::is(const char* text) const
{
    return type.compare(QByteArray(text), Qt::CaseInsensitive) == 0;
}

// Gives the first match; for repeated codes, such as the dashes of a linetype, callers walk the
// tags themselves. The pointer is good until the record is read anew.
const Tag* Record::find(int code) const
{
    for (const Tag& t : tags)
        if (t.code == code)
            return &t;
    return nullptr;
}

// A record runs from one code 0 to the next, which is pushed back to open the following record.
// The last record ends with the data and is still returned, but a tag error inside a record
// discards it.
bool NextRecord(TagReader& reader, Record& record)
{
    record.tags.clear();
    Tag tag;
    // Tags before the first code 0 (stray groups) are passed over.
    do {
        if (!reader.next(tag))
            return false;
    } while (tag.code != 0);
    record.type = tag.trimmed();
    while (reader.next(tag)) {
        if (tag.code == 0) {
            reader.pushBack(tag);
            break;
        }
        record.tags.push_back(tag);
    }
    return !reader.failed();
}

} // namespace engine::io::dxf
