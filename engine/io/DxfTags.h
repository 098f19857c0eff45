#pragma once
// DxfTags.h: the group tags of an ASCII DXF file, read in place.
//
// A tag is a group code line followed by a value line. The reader checks
// every line as it goes: a code that is not a number of the format's range,
// a line longer than kMaxLineLength or a file that ends between a code and
// its value stops it with failed() set. Values point into the file's bytes
// (no copy); a value's line end ("\n" or "\r\n") is not part of it.
#include <QByteArray>
#include <cstddef>
#include <vector>

namespace engine::io::dxf {

struct Tag {
    int code = 0;
    const char* value = nullptr;
    int size = 0;

    // The value without blanks around it, as bytes.
    QByteArray trimmed() const;
    // True when the trimmed value equals `text` (ignoring case).
    bool is(const char* text) const;
    // Numbers: locale-independent, "." decimal point; a value that is not a
    // number reads as `fallback`. Non-finite reals read as `fallback` too.
    double real(double fallback = 0) const;
    int integer(int fallback = 0) const;
};

class TagReader {
public:
    static constexpr int kMaxLineLength = 1 << 20;

    TagReader(const char* data, size_t size);
    // The next tag; false at the end of the data or after a failure.
    bool next(Tag& tag);
    // Gives the tag back: the next call of next() answers it again.
    void pushBack(const Tag& tag);
    bool failed() const { return m_failed; }
    bool atEnd() const { return !m_havePushed && m_pos >= m_size; }
    size_t position() const { return m_pos; }
    size_t size() const { return m_size; }

private:
    bool line(const char*& start, int& length);
    const char* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_failed = false;
    bool m_havePushed = false;
    Tag m_pushed;
};

// One record: a code-0 tag (its type, "LINE", "SECTION", ...) and the tags
// that follow it up to the next code-0 tag.
struct Record {
    QByteArray type;
    std::vector<Tag> tags;
    bool is(const char* text) const;
    // The first tag of `code`, or null.
    const Tag* find(int code) const;
};

// Reads the next record; false at the end of the data or on a failure.
bool NextRecord(TagReader& reader, Record& record);

} // namespace engine::io::dxf
