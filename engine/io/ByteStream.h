#pragma once
// ByteStream.h: the little-endian byte writer and the bounded byte reader of
// the native drawing format.
//
// The reader never reads past its buffer and never allocates more than the
// bytes that remain could describe: every count is checked against the
// remaining length times the smallest size of one item before anything is
// reserved. After the first failure every read answers zero and ok() stays
// false, so a parser can read a whole record and test once.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>

namespace engine::io {

class ByteWriter {
public:
    explicit ByteWriter(QByteArray& out) : m_out(out) {}

    void u8(uint8_t v) { m_out.append(char(v)); }
    void u32(uint32_t v) { raw(&v, 4); }
    void i32(int32_t v) { raw(&v, 4); }
    void u64(uint64_t v) { raw(&v, 8); }
    void f64(double v) { raw(&v, 8); }
    // Count of UTF-16 units, then the units.
    void text(const QString& s)
    {
        u32(uint32_t(s.size()));
        raw(s.constData(), size_t(s.size()) * 2);
    }
    void bytes(const char* data, size_t size) { raw(data, size); }

    qsizetype position() const { return m_out.size(); }
    // Writes v over the 8 bytes at `at` (a length written before its content).
    void patchU64(qsizetype at, uint64_t v) { std::memcpy(m_out.data() + at, &v, 8); }
    void patchU32(qsizetype at, uint32_t v) { std::memcpy(m_out.data() + at, &v, 4); }

private:
    void raw(const void* data, size_t size)
    {
        // The format is little-endian; so is every platform we build for.
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "little-endian host expected");
        m_out.append(static_cast<const char*>(data), qsizetype(size));
    }
    QByteArray& m_out;
};

class ByteReader {
public:
    ByteReader(const char* data, size_t size) : m_data(data), m_size(size) {}

    bool ok() const { return m_ok; }
    void fail() { m_ok = false; m_pos = m_size; }
    size_t remaining() const { return m_size - m_pos; }
    size_t position() const { return m_pos; }
    bool atEnd() const { return m_pos == m_size; }

    uint8_t u8() { uint8_t v = 0; raw(&v, 1); return v; }
    uint32_t u32() { uint32_t v = 0; raw(&v, 4); return v; }
    int32_t i32() { int32_t v = 0; raw(&v, 4); return v; }
    uint64_t u64() { uint64_t v = 0; raw(&v, 8); return v; }
    double f64() { double v = 0; raw(&v, 8); return v; }
    bool flag() { return u8() != 0; }

    // A text of at most `maxUnits` UTF-16 units (fails beyond it).
    QString text(uint32_t maxUnits = 1u << 24)
    {
        const uint32_t n = u32();
        if (!m_ok || n > maxUnits || size_t(n) * 2 > remaining()) {
            fail();
            return QString();
        }
        QString s(qsizetype(n), Qt::Uninitialized);
        raw(s.data(), size_t(n) * 2);
        return s;
    }

    // A count of items of at least `minItemSize` bytes each, checked against
    // what remains (and against `maxCount`).
    uint32_t count(size_t minItemSize, uint32_t maxCount = UINT32_MAX)
    {
        const uint32_t n = u32();
        if (!m_ok || n > maxCount || (minItemSize > 0 && size_t(n) > remaining() / minItemSize)) {
            fail();
            return 0;
        }
        return n;
    }

    // A sub-reader over the next `size` bytes (skipped here).
    ByteReader sub(uint64_t size)
    {
        if (!m_ok || size > remaining()) {
            fail();
            ByteReader none(nullptr, 0);
            none.fail();
            return none;
        }
        ByteReader r(m_data + m_pos, size_t(size));
        m_pos += size_t(size);
        return r;
    }

private:
    void raw(void* out, size_t size)
    {
        if (!m_ok || size > remaining()) {
            fail();
            return;
        }
        std::memcpy(out, m_data + m_pos, size);
        m_pos += size;
    }
    const char* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
};

} // namespace engine::io
