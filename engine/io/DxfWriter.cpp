// DxfWriter.cpp: writing a drawing as ASCII DXF R2000 (DxfFormat.h).
#include "engine/io/DxfDimensions.h"
#include "engine/io/DxfFormat.h"
#include "engine/io/DxfText.h"
#include "engine/io/SupportFiles.h"

#include "engine/model/Colors.h"
#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"
#include "engine/model/Entities.h"
#include "engine/model/Polyline.h"
#include "engine/model/RoadPlan.h"

#include "engine/ui/Dimensions.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace engine::io {

namespace {

using dxf::AppendEncodedText;
using dxf::MTextContent;

// Entity angles are held in radians and multiplied by this for the groups that take degrees; the
// angles of pattern lines come in degrees and are divided by it.
constexpr double kDegree = 180.0 / kPi;

// Room for a value of extended data (255 bytes) and for the MTEXT pieces.
constexpr int kXDataPiece = 255;
constexpr int kMTextPiece = 250;

// DXF line weights (1/100 mm); a layer width of n pixels stands for n / 4 mm.
constexpr int kLineWeights[] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53,
                                60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// Picks the nearest weight, n pixels being 25 n hundredths of a millimetre. The strict comparison
// leaves a tie with the lighter weight: 3 pixels want 75, equally far from 70 and 80, and get 70.
int LineWeightOfWidth(int width)
{
    if (width <= 0)
        return -3;   // the default weight
    // Any width past the heaviest weight gives that weight; held there, the
    // product cannot overflow whatever width a file brings.
    const int wanted = std::min(width, 100) * 25;
    int best = kLineWeights[0];
    for (int w : kLineWeights)
        if (std::abs(w - wanted) < std::abs(best - wanted))
            best = w;
    return best;
}

// Splits encoded text into pieces of at most `limit` bytes, never inside a
// "\U+XXXX" escape or a two-character MTEXT code.
// Each piece is handed to `use` (its bytes and size), the last one even
// when empty.
template <class Use>
void ForEachPiece(const QByteArray& text, int limit, Use use)
{
    const char* s = text.constData();
    qsizetype start = 0;
    // A rest of exactly `limit` bytes goes out whole as the last piece.
    while (text.size() - start > limit) {
        qsizetype cut = start + limit;
        // j stays above start, so the piece cut here holds at least one byte and the loop moves
        // on.
        for (qsizetype j = cut - 1; j >= cut - 7 && j > start; --j)
            if (s[j] == '\\') {
                cut = j;
                break;
            }
        use(s + start, cut - start);
        start = cut;
    }
    // Runs for an empty text too, so a caller gets at least one piece; the MTEXT case relies on
    // that when it takes the last.
    use(s + start, text.size() - start);
}

QVector<QByteArray> Pieces(const QByteArray& text, int limit)
{
    QVector<QByteArray> out;
    ForEachPiece(text, limit, [&out](const char* piece, qsizetype size) { out.push_back(QByteArray(piece, size)); });
    return out;
}

// A name valid in a DXF table: no control characters nor <>/\":;?*|=`.
QString ValidName(const QString& name)
{
    // Replacing can make two names alike ("a/b" and "a:b" both become "a_b"), and a name of blanks
    // alone becomes empty. Callers that fill a table therefore add a fallback of their own and
    // pass the result through a NameSet.
    QString out = name.trimmed();
    for (QChar& c : out)
        if (c.unicode() < 0x20 || QStringLiteral("<>/\\\":;?*|=`").contains(c))
            c = u'_';
    return out;
}

// Holds the names given out in one table, upper-cased, so that names differing only in case count
// as equal: "Wall" and then "WALL" give "Wall" and "WALL_2". Names with a fixed meaning are
// reserved first, which keeps the drawing's own objects from taking them.
class NameSet {
public:
    // `name` made unique (ignoring case) by a suffix "_2", "_3", ... Each
    // name remembers the suffix it reached, so that many objects of one name
    // cost time in proportion to their number, not to its square.
    QString unique(const QString& name)
    {
        const QString upper = name.toUpper();
        QString candidate = name;
        if (m_used.contains(upper)) {
            int& n = m_nextSuffix[upper];
            if (n < 2)
                n = 2;
            // The loop also steps over suffixed names that were given out before, such as that of
            // an object really called "Wall_2".
            do
                candidate = name + u'_' + QString::number(n++);
            while (m_used.contains(candidate.toUpper()));
        }
        m_used.insert(candidate.toUpper());
        return candidate;
    }
    void reserve(const QString& name) { m_used.insert(name.toUpper()); }

private:
    QSet<QString> m_used;
    QHash<QString, int> m_nextSuffix;   // by upper-cased name
};

// The decimal digits of a value, as std::to_chars writes them, two at a
// time.
constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// The number of decimal digits of a value.
int DigitCount(uint32_t v)
{
    if (v < 100000)
        return v < 100 ? (v < 10 ? 1 : 2) : v < 1000 ? 3 : v < 10000 ? 4 : 5;
    return v < 10000000 ? (v < 1000000 ? 6 : 7) : v < 100000000 ? 8 : v < 1000000000 ? 9 : 10;
}

int DigitCount(unsigned long long v)
{
    int digits = 1;
    for (; v >= 10; v /= 10)
        ++digits;
    return digits;
}

// Writes two digits at a time from the back, which is why the exact count comes first: 865013 puts
// down 13, then 50, then 86. No terminator is written; the answer is the end of the digits.
template <class Unsigned>
char* DigitsOf(char* at, Unsigned value)
{
    const int digits = DigitCount(value);
    char* const end = at + digits;
    char* p = end;
    while (value >= 100) {
        const unsigned pair = unsigned(value % 100) * 2;
        value /= 100;
        *--p = kDigitPairs[pair + 1];
        *--p = kDigitPairs[pair];
    }
    if (value >= 10) {
        *--p = kDigitPairs[value * 2 + 1];
        *--p = kDigitPairs[value * 2];
    } else {
        *--p = char('0' + value);
    }
    return end;
}

char* DecimalText(char* at, unsigned long long value)
{
    if (value < 10) {
        *at = char('0' + value);
        return at + 1;
    }
    if (value <= 0xFFFFFFFFULL)
        return DigitsOf(at, uint32_t(value));
    return DigitsOf(at, value);
}

// The text of a value that is a whole number of hundredths (most
// coordinates), made from that number, as real() writes it: the shortest
// text that reads back as the value (std::to_chars's), ".0" after a whole
// number. Null, nothing written, for any other value, for -0, for 1e12 or
// more and for whole numbers ending in five zeros or more (the shortest
// text may then take an exponent).
char* HundredthsText(char* at, double v)
{
    // Written as a negation so that a NaN fails it too. The bound also keeps v * 100 under 1e14,
    // well inside long long for the conversion below.
    if (!(std::fabs(v) < 1e12))
        return nullptr;
    const double scaled = v * 100;
    const long long k = (long long)(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    // Whatever k the rounding above gives, the test below keeps it only if
    // exact: |k| is below 2^53 and the division rounds correctly, so the
    // decimal k / 100 reads back as v; no shorter text does, as any other
    // multiple of 0.01 lies farther than a rounding step from v.
    if (double(k) / 100 != v || (k == 0 && std::signbit(v)))
        return nullptr;
    const unsigned long long hundredths = k < 0 ? 0ULL - (unsigned long long)k : (unsigned long long)k;
    // 100000 is 10000000 hundredths and has the shorter text "1e+05", so such values are left to
    // std::to_chars. Zero is let through and comes out as "0.0" below.
    if (hundredths % 10000000 == 0 && hundredths != 0)
        return nullptr;   // a whole number ending in five zeros
    if (k < 0)
        *at++ = '-';
    // Below one unit the digits alone would lack their leading zeros: 5 hundredths give "0.05", 50
    // give "0.5".
    if (hundredths < 100) {
        *at++ = '0';
        *at++ = '.';
        *at++ = char('0' + hundredths / 10);
        if (hundredths % 10)
            *at++ = char('0' + hundredths % 10);
        return at;
    }
    // The digits of the hundredths, a point put before the last two, the
    // last dropped when it is a zero ("865013.2", "865013.0").
    at = DecimalText(at, hundredths);
    // Both digits are taken before the point overwrites one of them: 1234 becomes "12.34", 1250
    // becomes "12.5".
    const char tenths = at[-2], last = at[-1];
    at[-2] = '.';
    at[-1] = tenths;
    if (last != '0')
        *at++ = last;
    return at;
}

// The file's bytes as the writer makes them: a buffer grown by doubling,
// written through a plain pointer (a QByteArray append per group is several
// times the work of the group's own text).
class OutBuffer {
public:
    void reserve(qsizetype bytes)
    {
        if (bytes > m_capacity)
            grow(bytes);
    }
    // Room for `bytes` more bytes at the end; commit(end) then keeps what was
    // written up to `end`.
    char* room(qsizetype bytes)
    {
        // Growing may move the buffer, so a pointer from an earlier call must not be used after
        // this one.
        if (bytes > m_capacity - m_size)
            grow(m_size + bytes);
        return m_data + m_size;
    }
    // `end` must lie within the room last asked for.
    void commit(const char* end) { m_size = end - m_data; }
    void append(const char* bytes, qsizetype count)
    {
        std::memcpy(room(count), bytes, size_t(count));
        m_size += count;
    }
    void append(const char* text) { append(text, qsizetype(std::strlen(text))); }
    void append(const QByteArray& bytes) { append(bytes.constData(), bytes.size()); }
    void append(char c)
    {
        *room(1) = c;
        ++m_size;
    }
    // The bytes written, the buffer left empty.
    QByteArray take()
    {
        // Cut to the bytes written and swapped out without a copy. The reset leaves the buffer
        // ready for use again, which write() needs: it takes the body, then fills a second run
        // that starts with the header.
        m_bytes.resize(m_size);
        QByteArray out;
        out.swap(m_bytes);
        m_data = nullptr;
        m_size = m_capacity = 0;
        return out;
    }

private:
    void grow(qsizetype needed)
    {
        // Doubling keeps the total copying in proportion to the file's size; the first term covers
        // a single request larger than that.
        const qsizetype capacity = std::max({needed, 2 * m_capacity, qsizetype(4096)});
        m_bytes.resize(capacity);   // the bytes past m_size are never read
        m_data = m_bytes.data();
        m_capacity = capacity;
    }
    QByteArray m_bytes;
    char* m_data = nullptr;
    qsizetype m_size = 0, m_capacity = 0;
};

// Serves one write() of one drawing. prepareNames() settles names, record handles and pictures;
// the sections then look them up, so a reference can be written before the thing it names. The
// drawing is held by reference and must stay alive and unchanged meanwhile, since its counts and
// its lists are read at different moments.
class DxfWriter {
public:
    explicit DxfWriter(const Drawing& drawing) : m_d(drawing) {}
    QByteArray write();

private:
    // --- group output
    // Room for a group code and its line break.
    static constexpr qsizetype kCodeRoom = 16;
    // The group code's line at `at`; answers its end.
    static char* CodeLine(char* at, int c)
    {
        if (c >= 0 && c < 100) {
            // Most codes: one or two digits.
            if (c < 10) {
                at[0] = char('0' + c);
                at[1] = '\n';
                return at + 2;
            }
            at[0] = kDigitPairs[2 * c];
            at[1] = kDigitPairs[2 * c + 1];
            at[2] = '\n';
            return at + 3;
        }
        if (c >= 0) {
            at = DecimalText(at, unsigned(c));
        } else {
            *at++ = '-';
            // Negated as unsigned, so even the smallest int gets its digits; with the sign and the
            // line break they fit in kCodeRoom.
            at = DecimalText(at, 0ULL - (unsigned long long)c);
        }
        *at++ = '\n';
        return at;
    }
    void code(int c) { m_out.commit(CodeLine(m_out.room(kCodeRoom), c)); }
    // A group whose value is `size` bytes at `value`.
    void bytes(int c, const char* value, qsizetype size)
    {
        // The value goes out unchecked, and a line break inside it would shift every code and
        // value that follows. Free text therefore passes through encode() first.
        char* at = CodeLine(m_out.room(kCodeRoom + size + 1), c);
        std::memcpy(at, value, size_t(size));
        at += size;
        *at++ = '\n';
        m_out.commit(at);
    }
    void str(int c, const char* v) { bytes(c, v, qsizetype(std::strlen(v))); }
    void str(int c, const QByteArray& v) { bytes(c, v.constData(), v.size()); }
    // m_text becomes the encoding of v (dxf::EncodeText): one byte per
    // character when all are printable ASCII or Latin-1 letters and signs
    // (which Windows-1252 has at the same place), no backslash starting
    // "U+"; dxf::AppendEncodedText otherwise.
    void encode(const QString& v)
    {
        // Writes straight into m_text while testing; the first character that needs more care
        // drops this work and has the whole text encoded again the general way.
        const qsizetype n = v.size();
        m_text.resize(n);
        char* out = m_text.data();
        const char16_t* in = reinterpret_cast<const char16_t*>(v.constData());
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = in[i];
            const bool plain = (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF);
            const bool escapeStart =
                c == u'\\' && i + 2 < n && (in[i + 1] == u'U' || in[i + 1] == u'u') && in[i + 2] == u'+';
            if (!plain || escapeStart) {
                m_text.resize(0);
                AppendEncodedText(m_text, v);
                return;
            }
            out[i] = char(c);
        }
    }
    void text(int c, const QString& v)
    {
        // The encoded value lives in m_text only until the next encode(), and xdata() uses the
        // same buffer.
        encode(v);
        str(c, m_text);
    }
    void integer(int c, int v)
    {
        char* at = CodeLine(m_out.room(2 * kCodeRoom), c);
        at = std::to_chars(at, at + kCodeRoom - 1, v).ptr;
        *at++ = '\n';
        m_out.commit(at);
    }
    void real(int c, double v)
    {
        // A number group must hold a number, so infinities and NaN are written as 0.
        if (!std::isfinite(v))
            v = 0;
        // The group code and its value written in place.
        char* const start = m_out.room(kCodeRoom + 48);
        char* at = CodeLine(start, c);
        if (char* end = HundredthsText(at, v)) {
            *end++ = '\n';
            m_out.commit(end);
            return;
        }
        // The shortest text that reads back as v, whatever the locale. It may take 45 of the 48
        // bytes, which leaves room for ".0" and the line break.
        auto r = std::to_chars(at, at + 45, v);
        bool plain = true;
        // A whole number gets ".0"; one with a point or an exponent stays as it is, so 1200000
        // gives "1200000.0" and 100000 gives "1e+05".
        for (char* p = at; p < r.ptr; ++p)
            if (*p == '.' || *p == 'e')
                plain = false;
        if (plain) {
            *r.ptr++ = '.';
            *r.ptr++ = '0';
        }
        *r.ptr++ = '\n';
        m_out.commit(r.ptr);
    }
    void hex(int c, uint32_t h)
    {
        char* const start = CodeLine(m_out.room(2 * kCodeRoom), c);
        // std::to_chars writes the digits a to f in lower case; the loop turns them into capitals,
        // so 0x2a goes out as "2A".
        auto r = std::to_chars(start, start + kCodeRoom - 1, h, 16);
        for (char* p = start; p < r.ptr; ++p)
            if (*p >= 'a')
                *p = char(*p - 32);
        *r.ptr++ = '\n';
        m_out.commit(r.ptr);
    }
    void point(int c, double x, double y, double z)
    {
        real(c, x);
        real(c + 10, y);
        real(c + 20, z);
    }
    // Handles are given out once and in rising order, so after the body m_nextHandle lies above
    // all of them, as $HANDSEED needs.
    uint32_t handle() { return m_nextHandle++; }

    // --- parts
    void prepareNames();
    // Valid, unique names for a table; `fixed` keeps `fixedName`.
    void nameTable(int kind, const TableObject* fixed, const char* fixedName, QHash<Handle, QByteArray>& names);
    void header();
    void tables();
    void tableStart(const char* name, uint32_t h, int count);
    void tableEnd() { str(0, "ENDTAB"); }
    void recordStart(const char* type, uint32_t h, uint32_t table, const char* subclass);
    void blocks();
    void objects();
    void entities(const Block& block, uint32_t owner);
    void entity(const Entity& e, uint32_t owner);
    void entityStart(const char* type, const Entity& e, uint32_t owner, uint32_t h);
    void color(const QString& colorText);
    void xdata(const QString& data);
    void polylinePaths(const Entity& e, const QVector<Vertex*>& items, bool closed, uint32_t owner);
    void polyline3d(const Entity& e, const QVector<Vertex*>& items, const PolylineEntity::Path& path, bool closed,
                    uint32_t owner);
    void spline(const PolylineEntity& p, const SplineCurve& s, uint32_t owner);
    void solid(const FaceEntity& f, uint32_t owner);
    void dimension(const GenericEntity& e, uint32_t owner);
    void pictureStart(const char* type, uint32_t owner);
    void picture(const Entity& e, uint32_t owner);
    void textGroups(const TextPlacement& p, double z, bool attribute);
    void attribute(const AttributeEntity& a, uint32_t owner);
    void hatch(const HatchEntity& h, uint32_t owner);
    const HatchPattern* pattern(const HatchEntity& h);
    // The look of a filled or hatched closed polyline as the drawing shows
    // it, one HATCH each for a path: the solid fill in the fill colour, then
    // the 45-degree lines.
    void polylineFills(const PolylineEntity& p, const QVector<Vertex*>& items, const PolylineEntity::Path& path,
                       uint32_t owner);
    void fillHatch(const PolylineEntity& p, const QVector<Vertex*>& items, const PolylineEntity::Path& path,
                   uint32_t owner, bool solid);
    void fillColor(const PolylineEntity& p);
    void paletteColor(int index);

    QByteArray layerName(Handle h) const
    {
        // A layer the table does not hold falls back on "0", the name nameTable() reserves whether
        // or not the drawing has that layer.
        auto it = m_layerNames.constFind(h);
        return it != m_layerNames.constEnd() ? it.value() : QByteArray("0");
    }

    const Drawing& m_d;
    OutBuffer m_out;
    QByteArray m_text;   // the encoded text of the group being written
    uint32_t m_nextHandle = 0x20;   // below: the fixed handles
    QHash<Handle, QByteArray> m_layerNames, m_linetypeNames, m_styleNames, m_blockNames;
    // The BLOCK_RECORD handle of each model block, given out in prepareNames() and used as the
    // owner of that block's entities.
    QHash<Handle, uint32_t> m_blockRecords;
    QVector<const TableObject*> m_linetypes;   // written after the three standard ones
    QVector<const Block*> m_userBlocks;
    // The first linetype found under each standard name; 0 while there is none.
    Handle m_byLayer = 0, m_byBlock = 0, m_continuous = 0;
    uint32_t m_paperRecord = 0;
    QHash<QString, QVector<HatchPattern>> m_patternFiles;
    // Entities DXF has no entity of its own for (triangulations) and the
    // dimensions (whose DIMENSION names a block of what it shows): each gets
    // an anonymous block ("*U1", "*D1") holding what it draws.
    struct Picture {
        const Entity* entity = nullptr;
        QByteArray name;
        uint32_t record = 0;
        ui::DimensionGraphic graphic;
    };
    void preparePictures();
    QVector<Picture> m_pictures;
    // An index, not a pointer, as m_pictures moves while it grows. Entities that show nothing are
    // absent, and entity() then writes nothing for them.
    QHash<Handle, int> m_pictureOf;   // entity -> index in m_pictures
    double m_unitsPerPixel = 1;       // for dimension sizes given in pixels
};

// Fixed handles of the tables and dictionaries.
enum : uint32_t {
    // These run from 1 to 15, below the 0x20 where m_nextHandle starts; further entries must stay
    // under that, or two objects would share a handle.
    kHVportTable = 1, kHLtypeTable, kHLayerTable, kHStyleTable, kHViewTable, kHUcsTable,
    kHAppidTable, kHDimstyleTable, kHBlockRecordTable, kHRootDict, kHGroupDict,
    kHVport, kHAppAcad, kHAppOurs, kHDimstyle,
};

// The fixed name is reserved even when the drawing has no fixed object. The fixed object itself
// skips the cleaning; any other of the same name gets a suffix, such as "0_2".
void DxfWriter::nameTable(int kind, const TableObject* fixed, const char* fixedName, QHash<Handle, QByteArray>& names)
{
    NameSet used;
    used.reserve(QLatin1String(fixedName));
    if (fixed)
        names.insert(fixed->handle(), fixedName);
    for (const TableObject* o : m_d.table(kind)) {
        if (o == fixed)
            continue;
        QString name = ValidName(o->name);
        if (name.isEmpty())
            name = QStringLiteral("SANS_NOM");
        // Made unique before the encoding, so the comparison works on characters and not on
        // escapes.
        names.insert(o->handle(), dxf::EncodeText(used.unique(name)));
    }
}

// Runs before any output, as the sections refer to one another: INSERT needs block names, entities
// need record handles, and the block record table counts the pictures.
void DxfWriter::prepareNames()
{
    // Linetypes: the three standard names first, then the others, unnamed
    // ones numbered "XXX1", "XXX2", ...
    NameSet linetypes;
    for (const char* n : {"ByBlock", "ByLayer", "Continuous"})
        linetypes.reserve(QLatin1String(n));
    int unnamed = 0;
    for (const TableObject* o : m_d.table(kLinetypes)) {
        const QString upper = o->name.trimmed().toUpper();
        // Only the first linetype of a standard name takes that name over. A second "bylayer" goes
        // through the last branch and comes out as "bylayer_2", since the standard names are
        // reserved.
        if (upper == QLatin1String("BYLAYER") && !m_byLayer) {
            m_byLayer = o->handle();
            m_linetypeNames.insert(o->handle(), "ByLayer");
        } else if (upper == QLatin1String("BYBLOCK") && !m_byBlock) {
            m_byBlock = o->handle();
            m_linetypeNames.insert(o->handle(), "ByBlock");
        } else if (upper == QLatin1String("CONTINUOUS") && !m_continuous) {
            m_continuous = o->handle();
            m_linetypeNames.insert(o->handle(), "Continuous");
        } else {
            QString name = ValidName(o->name);
            if (name.isEmpty())
                name = QStringLiteral("XXX") + QString::number(++unnamed);
            m_linetypeNames.insert(o->handle(), dxf::EncodeText(linetypes.unique(name)));
            m_linetypes.push_back(o);
        }
    }
    nameTable(kLayers, m_d.layerZero(), "0", m_layerNames);
    nameTable(kTextStyles, m_d.standardStyle(), "Standard", m_styleNames);
    NameSet blocks;
    blocks.reserve(QStringLiteral("*Model_Space"));
    blocks.reserve(QStringLiteral("*Paper_Space"));
    const Block* model = m_d.modelSpace();
    for (const TableObject* o : m_d.table(kBlocks)) {
        const auto* b = static_cast<const Block*>(o);
        if (b == model) {
            m_blockNames.insert(b->handle(), "*Model_Space");
        } else {
            // "*" starts the names of the format's own anonymous blocks.
            QString name = ValidName(b->name);
            if (name.startsWith(u'*'))
                name[0] = u'_';
            if (name.isEmpty())
                name = QStringLiteral("SANS_NOM");
            m_blockNames.insert(b->handle(), dxf::EncodeText(blocks.unique(name)));
            m_userBlocks.push_back(b);
        }
        // Model space gets a record handle too, but is not put among m_userBlocks, as its content
        // goes to ENTITIES and not to BLOCKS.
        m_blockRecords.insert(b->handle(), handle());
    }
    m_paperRecord = handle();
    preparePictures();
}

// Builds the graphic of each dimension once and keeps it for picture() and dimension(). It must
// follow the filling of m_userBlocks, which it walks after model space.
void DxfWriter::preparePictures()
{
    // Sizes the settings give in pixels are taken at the scale that shows
    // the whole model space in about a thousand pixels.
    const Block* model = m_d.modelSpace();
    const Box box = model ? model->extents() : Box();
    const double span = box.valid() ? std::max(box.maxX - box.minX, box.maxY - box.minY) : 0;
    // Extents of 5000 by 2000 units give 5 units a pixel; a drawing that is empty, a single point
    // or infinite gives 1, so that pixel sizes stay usable.
    m_unitsPerPixel = span > 0 && std::isfinite(span) ? span / 1000 : 1;
    int dimensions = 0, others = 0;
    auto collect = [&](const Block& b) {
        for (const Entity* e = b.first(); e; e = e->next) {
            Picture p;
            p.entity = e;
            // The range test counts on the dimension types standing side by side between kDimRot
            // and kDimAng, and on all of them being GenericEntity.
            if (e->type() >= kDimRot && e->type() <= kDimAng) {
                if (!ui::BuildDimension(static_cast<const GenericEntity&>(*e), &m_d, m_unitsPerPixel, p.graphic))
                    continue;   // without its points it shows nothing
                p.name = "*D" + QByteArray::number(++dimensions);
            } else if (e->type() == kTin && !static_cast<const TinEntity*>(e)->points.isEmpty()) {
                p.name = "*U" + QByteArray::number(++others);
            } else {
                continue;
            }
            p.record = handle();
            m_pictureOf.insert(e->handle(), int(m_pictures.size()));
            m_pictures.push_back(std::move(p));
        }
    };
    if (model)
        collect(*model);
    for (const Block* b : m_userBlocks)
        collect(*b);
}

QByteArray DxfWriter::write()
{
    prepareNames();
    // The body first: the header's handle seed must exceed every handle.
    int estimate = 4096;
    if (const Block* model = m_d.modelSpace())
        estimate += model->liveCount() * 400;
    m_out.reserve(estimate);
    str(0, "SECTION");
    str(2, "CLASSES");
    str(0, "ENDSEC");
    tables();
    blocks();
    str(0, "SECTION");
    str(2, "ENTITIES");
    if (const Block* model = m_d.modelSpace())
        entities(*model, m_blockRecords.value(model->handle()));
    str(0, "ENDSEC");
    objects();
    str(0, "EOF");
    // take() empties m_out, so the header goes into a fresh buffer with room for both, and the
    // body follows it.
    const QByteArray body = m_out.take();
    m_out.reserve(4096 + body.size());
    header();
    m_out.append(body);
    return m_out.take();
}

void DxfWriter::header()
{
    Box box;
    if (const Block* model = m_d.modelSpace())
        box = model->extents();
    if (!box.valid())
        box = Box{0, 0, 0, 0};
    str(0, "SECTION");
    str(2, "HEADER");
    str(9, "$ACADVER");
    str(1, "AC1015");
    // Must agree with the bytes AppendEncodedText() writes; a reader decodes the values by this
    // name.
    str(9, "$DWGCODEPAGE");
    str(3, "ANSI_1252");
    str(9, "$INSBASE");
    point(10, 0, 0, 0);
    // Each alone on its line, then 10 / x / 20 / y / 30 / z.
    str(9, "$EXTMIN");
    point(10, box.minX, box.minY, 0);
    str(9, "$EXTMAX");
    point(10, box.maxX, box.maxY, 0);
    str(9, "$MEASUREMENT");
    integer(70, 1);
    str(9, "$PDMODE");
    integer(70, m_d.pointMode);
    str(9, "$PDSIZE");
    real(40, m_d.pointSize);
    str(9, "$HANDSEED");
    // The next free handle, known only now that the body has taken all of its own.
    hex(5, m_nextHandle);
    str(0, "ENDSEC");
}

void DxfWriter::tableStart(const char* name, uint32_t h, int count)
{
    str(0, "TABLE");
    str(2, name);
    hex(5, h);
    hex(330, 0);
    str(100, "AcDbSymbolTable");
    // `count` goes out before the records, so each caller must work out beforehand how many it
    // will write.
    integer(70, count);
}

void DxfWriter::recordStart(const char* type, uint32_t h, uint32_t table, const char* subclass)
{
    str(0, type);
    // Group 5 has another meaning in a DIMSTYLE record, whose handle goes in group 105.
    hex(std::strcmp(type, "DIMSTYLE") == 0 ? 105 : 5, h);
    hex(330, table);
    str(100, "AcDbSymbolTableRecord");
    str(100, subclass);
}

void DxfWriter::tables()
{
    str(0, "SECTION");
    str(2, "TABLES");

    tableStart("VPORT", kHVportTable, 1);
    recordStart("VPORT", kHVport, kHVportTable, "AcDbViewportTableRecord");
    str(2, "*Active");
    integer(70, 0);
    point(10, 0, 0, 0);
    real(11, 1);
    real(21, 1);
    // The first view shows the whole drawing. A box of 200 by 100 from the origin gives the centre
    // 100, 50, the height 110 and the ratio 2; the floor of 1e-9 keeps a flat box from a zero
    // height or a division by zero.
    Box box = m_d.modelSpace() ? m_d.modelSpace()->extents() : Box();
    if (!box.valid())
        box = Box{0, 0, 1, 1};
    real(12, (box.minX + box.maxX) / 2);
    real(22, (box.minY + box.maxY) / 2);
    real(40, std::max(box.maxY - box.minY, 1e-9) * 1.1);
    real(41, std::max(box.maxX - box.minX, 1e-9) / std::max(box.maxY - box.minY, 1e-9));
    tableEnd();

    tableStart("LTYPE", kHLtypeTable, 3 + int(m_linetypes.size()));
    auto linetype = [this](const QByteArray& name, const QString& description, const QVector<double>& dashes) {
        recordStart("LTYPE", handle(), kHLtypeTable, "AcDbLinetypeTableRecord");
        str(2, name);
        integer(70, 0);
        text(3, description);
        integer(72, 65);
        integer(73, int(dashes.size()));
        // Gaps are negative lengths, so the length of the pattern sums the absolute values: 5 and
        // -2 give 7.
        double total = 0;
        for (double d : dashes)
            total += std::fabs(d);
        real(40, total);
        for (double d : dashes) {
            real(49, d);
            integer(74, 0);
        }
    };
    linetype("ByBlock", QString(), {});
    linetype("ByLayer", QString(), {});
    linetype("Continuous", QStringLiteral("Solid line"), {});
    for (const TableObject* o : m_linetypes)
        linetype(m_linetypeNames.value(o->handle()), o->description.trimmed(),
                 static_cast<const Linetype*>(o)->dashes);
    tableEnd();

    tableStart("LAYER", kHLayerTable, int(m_d.table(kLayers).size()));
    for (const TableObject* o : m_d.table(kLayers)) {
        const auto* l = static_cast<const Layer*>(o);
        recordStart("LAYER", handle(), kHLayerTable, "AcDbLayerTableRecord");
        str(2, m_layerNames.value(l->handle()));
        integer(70, l->locked ? 4 : 0);
        const ColorInfo c = ParseColor(l->colorText);
        // ByLayer and ByBlock say nothing for a layer itself, so these and unreadable colours
        // become 7. The index must not be 0 either, as its sign is used below.
        int index = c.valid && c.kind != 0 && c.kind != 256 ? c.index : 7;
        if (index < 1 || index > 255)
            index = 7;
        // A negative colour number is how DXF says that the layer is off.
        integer(62, l->visible ? index : -index);
        // Red goes in the high byte: 255, 128, 0 gives 16744448. Group 62 before it serves readers
        // that know only the numbered colours.
        if (c.valid && c.kind == 2)
            integer(420, (c.red << 16) | (c.green << 8) | c.blue);
        // A layer's own linetype is never ByLayer or ByBlock.
        const bool byAny = l->linetype == m_byLayer || l->linetype == m_byBlock;
        str(6, byAny ? QByteArray("Continuous") : m_linetypeNames.value(l->linetype, "Continuous"));
        integer(290, l->printable ? 1 : 0);
        integer(370, LineWeightOfWidth(l->lineWidth));
        xdata(l->data);
    }
    tableEnd();

    // One more when the drawing has no standard style, because a "Standard" record is then written
    // for the texts that fall back on that name.
    tableStart("STYLE", kHStyleTable, int(m_d.table(kTextStyles).size()) + (m_d.standardStyle() ? 0 : 1));
    auto style = [this](const QByteArray& name, const QString& font) {
        recordStart("STYLE", handle(), kHStyleTable, "AcDbTextStyleTableRecord");
        str(2, name);
        integer(70, 0);
        real(40, 0);
        real(41, 1);
        real(50, 0);
        integer(71, 0);
        real(42, 2.5);
        text(3, font.trimmed().isEmpty() ? QStringLiteral("txt") : font.trimmed());
        str(4, "");
    };
    if (!m_d.standardStyle())
        style("Standard", QString());
    for (const TableObject* o : m_d.table(kTextStyles))
        style(m_styleNames.value(o->handle()), static_cast<const TextStyle*>(o)->font);
    tableEnd();

    tableStart("VIEW", kHViewTable, 0);
    tableEnd();
    tableStart("UCS", kHUcsTable, 0);
    tableEnd();

    tableStart("APPID", kHAppidTable, 2);
    recordStart("APPID", kHAppAcad, kHAppidTable, "AcDbRegAppTableRecord");
    str(2, "ACAD");
    integer(70, 0);
    recordStart("APPID", kHAppOurs, kHAppidTable, "AcDbRegAppTableRecord");
    // Extended data may only use a registered application name, so xdata() and fillHatch() depend
    // on this record.
    str(2, kDxfApplication);
    integer(70, 0);
    tableEnd();

    tableStart("DIMSTYLE", kHDimstyleTable, 1);
    str(100, "AcDbDimStyleTable");
    recordStart("DIMSTYLE", kHDimstyle, kHDimstyleTable, "AcDbDimStyleTableRecord");
    str(2, "Standard");
    integer(70, 0);
    tableEnd();

    // The extra one is paper space; model space is already among the blocks.
    tableStart("BLOCK_RECORD", kHBlockRecordTable, int(m_d.table(kBlocks).size() + m_pictures.size()) + 1);
    auto record = [this](uint32_t h, const QByteArray& name) {
        recordStart("BLOCK_RECORD", h, kHBlockRecordTable, "AcDbBlockTableRecord");
        str(2, name);
    };
    if (const Block* model = m_d.modelSpace())
        record(m_blockRecords.value(model->handle()), "*Model_Space");
    record(m_paperRecord, "*Paper_Space");
    for (const Block* b : m_userBlocks)
        record(m_blockRecords.value(b->handle()), m_blockNames.value(b->handle()));
    for (const Picture& p : m_pictures)
        record(p.record, p.name);
    tableEnd();

    str(0, "ENDSEC");
}

void DxfWriter::blocks()
{
    str(0, "SECTION");
    str(2, "BLOCKS");
    // At most one of `content` and `pictured` is given. The name and `record` must be those of the
    // BLOCK_RECORD table, as the INSERT and DIMENSION entities find the block by its name.
    auto block = [this](const QByteArray& name, uint32_t record, const Block* content, bool paper,
                        const Entity* pictured = nullptr) {
        str(0, "BLOCK");
        hex(5, handle());
        hex(330, record);
        str(100, "AcDbEntity");
        if (paper)
            integer(67, 1);
        str(8, "0");
        str(100, "AcDbBlockBegin");
        str(2, name);
        integer(70, pictured ? 1 : 0);   // 1: anonymous
        point(10, content ? content->baseX : 0, content ? content->baseY : 0, content ? content->baseZ : 0);
        str(3, name);
        str(1, "");
        if (content)
            entities(*content, record);
        if (pictured)
            picture(*pictured, record);
        str(0, "ENDBLK");
        hex(5, handle());
        hex(330, record);
        str(100, "AcDbEntity");
        if (paper)
            integer(67, 1);
        str(8, "0");
        str(100, "AcDbBlockEnd");
    };
    // Model space passes no content: write() puts its entities into the ENTITIES section, and they
    // would otherwise be in the file twice.
    if (const Block* model = m_d.modelSpace())
        block("*Model_Space", m_blockRecords.value(model->handle()), nullptr, false);
    block("*Paper_Space", m_paperRecord, nullptr, true);
    for (const Block* b : m_userBlocks)
        block(m_blockNames.value(b->handle()), m_blockRecords.value(b->handle()), b, false);
    for (const Picture& p : m_pictures)
        block(p.name, p.record, nullptr, false, p.entity);
    str(0, "ENDSEC");
}

void DxfWriter::objects()
{
    str(0, "SECTION");
    str(2, "OBJECTS");
    str(0, "DICTIONARY");
    hex(5, kHRootDict);
    hex(330, 0);
    str(100, "AcDbDictionary");
    integer(281, 1);
    str(3, "ACAD_GROUP");
    hex(350, kHGroupDict);
    str(0, "DICTIONARY");
    hex(5, kHGroupDict);
    hex(330, kHRootDict);
    str(100, "AcDbDictionary");
    integer(281, 1);
    str(0, "ENDSEC");
}

void DxfWriter::color(const QString& colorText)
{
    if (colorText == QLatin1String("ByLayer"))
        return;   // most entities: the default, as below
    const ColorInfo c = ParseColor(colorText);
    if (!c.valid || c.kind == 256)
        return;   // ByLayer is the default
    // Kind 0 is ByBlock: number 0, so the entity takes the colour of the reference that shows it.
    if (c.kind == 0) {
        integer(62, 0);
        return;
    }
    integer(62, c.index >= 1 && c.index <= 255 ? c.index : 7);
    if (c.kind == 2)
        integer(420, (c.red << 16) | (c.green << 8) | c.blue);
}

// Extended data come after the other groups of an entity, so callers write them last, but before
// any vertices or attributes, which are entities of their own. Long data become several 1000
// groups of at most kXDataPiece bytes each.
void DxfWriter::xdata(const QString& data)
{
    if (data.isEmpty())
        return;
    str(1001, kDxfApplication);
    encode(data);
    ForEachPiece(m_text, kXDataPiece, [this](const char* piece, qsizetype size) { bytes(1000, piece, size); });
}

// The common opening of a drawn entity. The caller takes the handle `h` itself, because polylines
// and references must name it again as the owner of their parts.
void DxfWriter::entityStart(const char* type, const Entity& e, uint32_t owner, uint32_t h)
{
    str(0, type);
    hex(5, h);
    hex(330, owner);
    str(100, "AcDbEntity");
    str(8, layerName(e.layer));
    if (e.linetype) {
        auto it = m_linetypeNames.constFind(e.linetype);
        if (it != m_linetypeNames.constEnd() && e.linetype != m_byLayer)
            str(6, it.value());
    }
    color(e.color);
    if (e.linetypeScale != 1 && e.linetypeScale > 0 && std::isfinite(e.linetypeScale))
        real(48, e.linetypeScale);
}

void DxfWriter::entities(const Block& block, uint32_t owner)
{
    // A reference met here writes its INSERT and not the block's content, so nested blocks need no
    // recursion.
    for (const Entity* e = block.first(); e; e = e->next)
        entity(*e, owner);
}

// Each path becomes an entity of its own with its own handle, as an LWPOLYLINE holds just one run
// of vertices: three paths give three polylines, each with the same extended data.
void DxfWriter::polylinePaths(const Entity& e, const QVector<Vertex*>& items, bool closed, uint32_t owner)
{
    for (const PolylineEntity::Path& path : PolylineEntity::PathsOf(items)) {
        const int n = path.last - path.first + 1;
        if (n < 1)
            continue;
        bool flat = true;
        // An LWPOLYLINE has a single elevation, in group 38, so one differing height sends the
        // path to polyline3d(), which writes neither widths nor fills.
        for (int i = path.first; i <= path.last; ++i)
            flat = flat && items[i]->z == items[path.first]->z;
        if (!flat) {
            polyline3d(e, items, path, closed, owner);
            continue;
        }
        // Widths go on all vertices or on none, so a path without them stays short.
        bool widths = false;
        for (int i = path.first; i <= path.last; ++i)
            if (items[i]->startWidth != 0 || items[i]->endWidth != 0)
                widths = true;
        entityStart("LWPOLYLINE", e, owner, handle());
        str(100, "AcDbPolyline");
        integer(90, n);
        integer(70, closed ? 1 : 0);
        if (items[path.first]->z != 0)
            real(38, items[path.first]->z);
        for (int i = path.first; i <= path.last; ++i) {
            const Vertex* v = items[i];
            real(10, v->x);
            real(20, v->y);
            if (widths) {
                real(40, v->startWidth);
                real(41, v->endWidth);
            }
            // The last vertex's bulge bends the closing segment only.
            if (v->bulge != 0 && std::isfinite(v->bulge) && (i < path.last || closed))
                real(42, v->bulge);
        }
        xdata(e.data);
        // Mlines come through here as well, so the type is tested before the cast. The hatches
        // must follow their polyline directly, since the mark in them refers to the polyline just
        // written.
        if (closed && e.type() == kPolyline)
            polylineFills(static_cast<const PolylineEntity&>(e), items, path, owner);
    }
}

void DxfWriter::polylineFills(const PolylineEntity& p, const QVector<Vertex*>& items,
                              const PolylineEntity::Path& path, uint32_t owner)
{
    if (path.last - path.first + 1 < 3)
        return;
    if (p.filled)
        fillHatch(p, items, path, owner, true);
    if (const PropertyStore* s = p.extra())
        if (const Value* v = s->find(kPolylineHatched); v && v->toBool())
            fillHatch(p, items, path, owner, false);
}

void DxfWriter::paletteColor(int index)
{
    int r = 0, g = 0, b = 0;
    // Numbers 1 to 255 are DXF's own. An index that PaletteColor() refuses writes nothing, which
    // leaves the entity ByLayer.
    if (index >= 1 && index <= 255) {
        integer(62, index);
    } else if (PaletteColor(index, r, g, b)) {
        // 0 is black here, not ByBlock: the true colour says so.
        integer(62, NearestIndex(r, g, b));
        integer(420, (r << 16) | (g << 8) | b);
    }
}

// As the screen fills it: the fill colour text when it names a colour, else
// the palette number of the face ring, else the layer's fill colour, else
// the polyline's own colour.
void DxfWriter::fillColor(const PolylineEntity& p)
{
    const QString text = p.fillColor.trimmed();
    if (!text.isEmpty() && ParseColor(text).valid) {
        color(text);
        return;
    }
    int r = 0, g = 0, b = 0;
    if (const PropertyStore* s = p.extra())
        if (const Value* v = s->find(kPolylineFillIndex); v && PaletteColor(v->toInt(), r, g, b)) {
            paletteColor(v->toInt());
            return;
        }
    if (const Layer* layer = p.layerObject(); layer && layer->fillColor) {
        // The packed number has red in its low byte, group 420 in its high one: a stored 255, pure
        // red, goes out as 16711680. A stored 0 counts as no fill colour.
        const int packed = layer->fillColor;
        r = packed & 0xFF;
        g = (packed >> 8) & 0xFF;
        b = (packed >> 16) & 0xFF;
        integer(62, NearestIndex(r, g, b));
        integer(420, (r << 16) | (g << 8) | b);
        return;
    }
    color(p.color);
}

void DxfWriter::fillHatch(const PolylineEntity& p, const QVector<Vertex*>& items,
                          const PolylineEntity::Path& path, uint32_t owner, bool solid)
{
    QVector<QPointF> ring;
    for (int i = path.first; i <= path.last; ++i) {
        const Vertex* a = items[i];
        // The last vertex runs on to the first, so the closing segment and its bulge are part of
        // the ring.
        const Vertex* b = items[i == path.last ? path.first : i + 1];
        ring.push_back(a->point());
        // The boundary is written without bulges (72 = 0), so an arc must be broken into points
        // here.
        if (a->bulge != 0 && std::isfinite(a->bulge)) {
            QVector<QPointF> arc;
            FlattenBulge(a->point(), b->point(), a->bulge, PolylineEntity::kFlattenStep, arc);
            ring += arc;
        }
    }
    // A boundary path of a HATCH is closed by its flag (73 = 1): a ring
    // stored with its first point again at the end would add an edge of
    // length zero, which some readers take for a fault of the boundary.
    while (ring.size() > 1 && ring.last() == ring.first())
        ring.removeLast();
    str(0, "HATCH");
    hex(5, handle());
    hex(330, owner);
    str(100, "AcDbEntity");
    str(8, layerName(p.layer));
    if (solid) {
        fillColor(p);
    } else {
        int r = 0, g = 0, b = 0;
        int index = 0;
        if (const PropertyStore* s = p.extra())
            if (const Value* v = s->find(kPolylineHatchIndex))
                index = v->toInt();
        // Without an index, or with one outside the palette, the lines take the polyline's own
        // colour.
        if (index > 0 && PaletteColor(index, r, g, b))
            paletteColor(index);
        else
            color(p.color);
    }
    str(100, "AcDbHatch");
    // In a HATCH this point gives only the height, here that of the path's first vertex;
    // polylinePaths() has made sure that the others share it.
    point(10, 0, 0, items[path.first]->z);
    point(210, 0, 0, 1);
    str(2, solid ? "SOLID" : "ANSI31");
    integer(70, solid ? 1 : 0);
    integer(71, 0);
    integer(91, 1);
    integer(92, 3);   // external, polyline
    integer(72, 0);
    integer(73, 1);
    integer(93, int(ring.size()));
    for (const QPointF& q : ring) {
        real(10, q.x());
        real(20, q.y());
    }
    integer(97, 0);
    integer(75, 0);
    integer(76, 1);
    if (!solid) {
        // ANSI31: lines at 45 degrees kFillHatchSpacing apart.
        const double c = std::cos(kPi / 4), s = std::sin(kPi / 4);
        real(52, 0);
        real(41, kFillHatchSpacing / 0.125);
        integer(77, 0);
        integer(78, 1);
        real(53, 45);
        real(43, 0);
        real(44, 0);
        // The step from one line to the next, at right angles to the 45 degrees: (-s, c) has
        // length 1, so the lines lie kFillHatchSpacing apart.
        real(45, -kFillHatchSpacing * s);
        real(46, kFillHatchSpacing * c);
        integer(79, 0);
    }
    integer(98, 0);
    // Our mark: the fill of the polyline just written (1) or its lines (2),
    // which our reader gives back to that polyline.
    str(1001, kDxfApplication);
    integer(1070, solid ? kFillMarkSolid : kFillMarkLines);
}

// A path whose vertices lie at different heights: a 3D POLYLINE. Such a
// polyline has no bulges nor widths: a bulged segment goes as the points of
// the simplified list (pieces of at most 5 degrees, at the height of the
// vertex it leaves).
void DxfWriter::polyline3d(const Entity& e, const QVector<Vertex*>& items, const PolylineEntity::Path& path,
                           bool closed, uint32_t owner)
{
    // Kept, because the vertices and the SEQEND name it as their owner.
    const uint32_t h = handle();
    entityStart("POLYLINE", e, owner, h);
    str(100, "AcDb3dPolyline");
    integer(66, 1);
    point(10, 0, 0, 0);
    // 8 marks a 3D polyline and 1 a closed one, so a closed path gives 9.
    integer(70, 8 | (closed ? 1 : 0));
    xdata(e.data);
    const QByteArray layer = layerName(e.layer);
    auto vertex = [&](double x, double y, double z) {
        str(0, "VERTEX");
        hex(5, handle());
        hex(330, h);
        str(100, "AcDbEntity");
        str(8, layer);
        str(100, "AcDbVertex");
        str(100, "AcDb3dPolylineVertex");
        point(10, x, y, z);
        integer(70, 32);
    };
    QVector<QPointF> pieces;
    for (int i = path.first; i <= path.last; ++i) {
        const Vertex* v = items[i];
        vertex(v->x, v->y, v->z);
        // The far end of the segment: the next vertex, the first one when the path closes, or none
        // for the last vertex of an open path, whose bulge is then ignored.
        const Vertex* to = i < path.last ? items[i + 1] : (closed ? items[path.first] : nullptr);
        if (!to || v->bulge == 0 || !std::isfinite(v->bulge))
            continue;
        pieces.clear();
        FlattenBulge(v->point(), to->point(), v->bulge, PolylineEntity::kFlattenStep, pieces);
        // All pieces keep the height of the vertex left, so the whole change of height falls on
        // the last stretch to the next vertex.
        for (const QPointF& q : pieces)
            vertex(q.x(), q.y(), v->z);
    }
    str(0, "SEQEND");
    hex(5, handle());
    hex(330, h);
    str(100, "AcDbEntity");
    str(8, layer);
}

// A polyline that still is the curve it was read from goes back as that SPLINE.
void DxfWriter::spline(const PolylineEntity& p, const SplineCurve& s, uint32_t owner)
{
    entityStart("SPLINE", p, owner, handle());
    str(100, "AcDbSpline");
    point(210, s.normal.x, s.normal.y, s.normal.z);
    integer(70, s.flags);
    integer(71, s.degree);
    // The counts must match the lists written below, as a reader takes the points by number.
    // Weights have no count of their own.
    integer(72, int(s.knots.size()));
    integer(73, int(s.controls.size()));
    integer(74, int(s.fits.size()));
    real(42, 1e-10);
    real(43, 1e-10);
    if (!s.fits.isEmpty())
        real(44, 1e-10);
    if (s.hasTangents) {
        point(12, s.startTangent.x, s.startTangent.y, s.startTangent.z);
        point(13, s.endTangent.x, s.endTangent.y, s.endTangent.z);
    }
    for (double k : s.knots)
        real(40, k);
    for (double w : s.weights)
        real(41, w);
    for (const Point3& c : s.controls)
        point(10, c.x, c.y, c.z);
    for (const Point3& f : s.fits)
        point(11, f.x, f.y, f.z);
    xdata(p.data);
}

// A face read from a SOLID: its corners around go back in the SOLID order
// (1, 2, 4, 3 around).
void DxfWriter::solid(const FaceEntity& f, uint32_t owner)
{
    entityStart("SOLID", f, owner, handle());
    str(100, "AcDbTrace");
    // Corners A, B, C, D around the face go out as A, B, D, C, since a SOLID crosses over between
    // its second and third points.
    const int around[4] = {0, 1, 3, 2};
    for (int k = 0; k < 4; ++k) {
        const double* c = f.corner[around[k]];
        point(10 + k, c[0], c[1], c[2]);
    }
    xdata(f.data);
}

// Names the anonymous block with the drawn picture and adds the measured points, so that a reader
// can show the one or rebuild the dimension from the other.
void DxfWriter::dimension(const GenericEntity& e, uint32_t owner)
{
    using dxf::DimensionPoint;
    const dxf::DimensionKind* kind = dxf::DimensionKindOf(e.type(), e.get(4011).toBool());
    if (!kind)
        return;
    // Good only for a dimension that has a picture, which entity() checks first; for another
    // handle value() would answer 0, the first picture.
    const Picture& pic = m_pictures[m_pictureOf.value(e.handle())];
    auto at = [&e](int number) {
        QPointF p(0, 0);
        e.storedPoint(number, p);
        return p;
    };
    // The picture's place for the text holds unless the kind stores a point for group 11.
    QPointF definition, textAt = pic.graphic.textAt;
    for (const DimensionPoint& p : kind->points) {
        if (p.code == 10)
            definition = at(p.number);
        else if (p.code == 11)
            textAt = at(p.number);
    }
    if (kind->type == kDimRot || kind->type == kDimAli) {
        // The end of the dimension line at the second point.
        const QPointF p1 = at(kind->points[0].number), p2 = at(kind->points[1].number);
        const double a = e.get(4121).toFloat();
        QPointF u = kind->type == kDimRot ? QPointF(std::cos(a), std::sin(a)) : p2 - p1;
        const double length = std::hypot(u.x(), u.y());
        // Two coincident points give an aligned dimension no direction; it is then taken as
        // horizontal instead of dividing by zero.
        u = length > 0 ? u / length : QPointF(1, 0);
        const QPointF n(-u.y(), u.x());
        // Keeps p2's place along the line and takes only the distance across it from the stored
        // point. For a horizontal dimension with p2 at 10, 0 and the stored point at 4, 5 the
        // result is 10, 5.
        definition = p2 + n * ((definition.x() - p2.x()) * n.x() + (definition.y() - p2.y()) * n.y());
    }
    const bool xOrdinate = kind->type == kDimOrd && ui::OrdinateMeasuresX(e);
    entityStart("DIMENSION", e, owner, handle());
    str(100, "AcDbDimension");
    str(2, pic.name);
    point(10, definition.x(), definition.y(), e.z);
    point(11, textAt.x(), textAt.y(), e.z);
    // The kind is in the low bits; 32 says that the block belongs to this dimension alone, and 64
    // that an ordinate measures x.
    integer(70, kind->kind | 32 | (xOrdinate ? 64 : 0));
    integer(71, 5);
    // Without group 1 a reader shows the measured value, so a blank text is not written.
    if (const Value own = e.get(kDimensionText); !own.isNone() && !own.toText().trimmed().isEmpty())
        text(1, MTextContent(own.toText()));
    str(3, "Standard");
    str(100, kind->subclass);
    // The outer loop puts the groups in rising order whatever the order of the kind's points; 10
    // and 11 have gone out above.
    for (int code = 13; code <= 16; ++code)
        for (const DimensionPoint& p : kind->points)
            if (p.code == code)
                point(code, at(p.number).x(), at(p.number).y(), e.z);
    if (kind->type == kDimRad || kind->type == kDimDia)
        real(40, 0);   // leader length
    if (kind->rotated) {
        real(50, e.get(4121).toFloat() * kDegree);
        str(100, kind->rotated);
    }
    xdata(e.data);
}

// The start of an entity of a picture block: on layer "0" in the colour of
// the block's reference.
void DxfWriter::pictureStart(const char* type, uint32_t owner)
{
    str(0, type);
    hex(5, handle());
    hex(330, owner);
    str(100, "AcDbEntity");
    str(8, "0");
    integer(62, 0);
}

// What a dimension or a triangulation draws, as plain DXF entities.
void DxfWriter::picture(const Entity& e, uint32_t owner)
{
    const double z = e.z;
    // A triangulation is shown by its points alone, each at its own height; the INSERT at the
    // origin leaves their coordinates as they are.
    if (e.type() == kTin) {
        for (const TinPoint* p : static_cast<const TinEntity&>(e).points) {
            pictureStart("POINT", owner);
            str(100, "AcDbPoint");
            point(10, p->x, p->y, p->z);
        }
        return;
    }
    const ui::DimensionGraphic& g = m_pictures[m_pictureOf.value(e.handle())].graphic;
    for (const QPolygonF& line : g.lines) {
        if (line.size() < 2)
            continue;
        if (line.size() == 2) {
            pictureStart("LINE", owner);
            str(100, "AcDbLine");
            point(10, line[0].x(), line[0].y(), z);
            point(11, line[1].x(), line[1].y(), z);
            continue;
        }
        pictureStart("LWPOLYLINE", owner);
        str(100, "AcDbPolyline");
        integer(90, int(line.size()));
        integer(70, 0);
        if (z != 0)
            real(38, z);
        for (const QPointF& q : line) {
            real(10, q.x());
            real(20, q.y());
        }
    }
    for (const ui::DimensionArrow& a : g.arrows) {
        // The base lies arrowSize behind the tip and reaches a quarter of that to either side.
        // Size 4 with the tip at 0, 0 pointing along x gives the corners -4, 1 and -4, -1.
        const QPointF n(-a.direction.y(), a.direction.x());
        const QPointF base = a.tip - a.direction * g.arrowSize;
        const double w = g.arrowSize / 4;
        const QPointF left = base + n * w, right = base - n * w;
        pictureStart("SOLID", owner);
        str(100, "AcDbTrace");
        point(10, a.tip.x(), a.tip.y(), z);
        point(11, left.x(), left.y(), z);
        point(12, right.x(), right.y(), z);
        // A SOLID has four corners; repeating the third makes it a triangle.
        point(13, right.x(), right.y(), z);
    }
    if (g.text.isEmpty() || !(g.textHeight > 0))
        return;
    pictureStart("TEXT", owner);
    str(100, "AcDbText");
    point(10, g.textAt.x(), g.textAt.y(), z);
    real(40, g.textHeight);
    text(1, g.text);
    if (g.textAngle != 0)
        real(50, g.textAngle * kDegree);
    str(7, m_styleNames.value(m_d.standardStyle() ? m_d.standardStyle()->handle() : 0, "Standard"));
    integer(72, 1);
    point(11, g.textAt.x(), g.textAt.y(), z);
    // TEXT carries this marker twice, the second time ahead of the vertical mode.
    str(100, "AcDbText");
}

void DxfWriter::textGroups(const TextPlacement& p, double z, bool attribute)
{
    // Point 10 is the lower-left corner; the anchor itself goes into 11 when the alignment is
    // anything but left on the baseline.
    const QPointF ll = p.lowerLeft(&m_d);
    point(10, ll.x(), ll.y(), z);
    real(40, p.height > 0 ? p.height : 1);
    QString value = p.text;
    // Every sign is tripled, not just a pair, and each "%%%" reads back as one: "50%%d" goes out
    // as "50%%%%%%d" and is not taken for a degree sign. A text with single signs only is left
    // alone.
    if (value.contains(QLatin1String("%%")))
        value.replace(u'%', QLatin1String("%%%"));   // "%%%" reads as one "%"
    text(1, value);
    if (p.angle != 0)
        real(50, p.angle * kDegree);
    if (p.widthFactor != 1 && p.widthFactor > 0)
        real(41, p.widthFactor);
    if (p.oblique != 0)
        real(51, p.oblique * kDegree);
    str(7, m_styleNames.value(p.style, "Standard"));
    // The nine places run row by row: 5 gives horizontal 2, right, and row 1, which is vertical 2,
    // middle. A number out of range is taken as 0, left on the baseline.
    const int align = p.align >= 0 && p.align <= 8 ? p.align : 0;
    const int horizontal = align % 3;
    const int row = align / 3;
    const int vertical = row == 0 ? 0 : row == 1 ? 2 : 3;
    if (horizontal != 0)
        integer(72, horizontal);
    if (horizontal != 0 || vertical != 0)
        point(11, p.x, p.y, z);
    // An attribute's vertical mode has another group, 74, and attribute() writes it after its own
    // marker.
    if (!attribute) {
        str(100, "AcDbText");
        if (vertical != 0)
            integer(73, vertical);
    }
}

// ATTRIB for a reference's attribute, ATTDEF (with its prompt) for a definition.
void DxfWriter::attribute(const AttributeEntity& a, uint32_t owner)
{
    // `owner` is the INSERT for an attribute of a reference and the block record for one met among
    // the entities.
    const bool definition = a.isDefinition();
    entityStart(definition ? "ATTDEF" : "ATTRIB", a, owner, handle());
    str(100, "AcDbText");
    textGroups(a.place, a.z, true);
    str(100, definition ? "AcDbAttributeDefinition" : "AcDbAttribute");
    if (definition)
        text(3, a.prompt);
    // A tag is one word: blanks become underscores, and an empty tag gets a stock name because the
    // group has to hold one.
    QString tag = ValidName(a.tag).replace(u' ', u'_');
    text(2, tag.isEmpty() ? QStringLiteral("ATTRIBUT") : tag);
    integer(70, a.invisible ? 1 : 0);
    const int row = a.place.align >= 0 && a.place.align <= 8 ? a.place.align / 3 : 0;
    if (row != 0)
        integer(74, row == 1 ? 2 : 3);
    xdata(a.data);
}

const HatchPattern* DxfWriter::pattern(const HatchEntity& h)
{
    QString file = h.patternFile.trimmed();
    // A hatch without a file of its own takes the one named in setting 20; without that either,
    // there is no pattern and the answer is null.
    if (file.isEmpty()) {
        const Value* s20 = TheEngine().settings.find(20);
        file = s20 ? s20->toText() : QString();
    }
    if (file.isEmpty())
        return nullptr;
    // The result is kept whatever the reading gave, so one file is read once however many hatches
    // use it. The answer points into this cache, and hatch() uses it at once.
    auto it = m_patternFiles.find(file);
    if (it == m_patternFiles.end())
        it = m_patternFiles.insert(file, ReadPatFile(file));
    return FindPattern(it.value(), h.pattern.trimmed());
}

void DxfWriter::hatch(const HatchEntity& h, uint32_t owner)
{
    // Loops of fewer than three points are left out; if none remains there is no HATCH at all, and
    // no handle is used up.
    QVector<const QVector<QPointF>*> loops;
    for (const auto& loop : h.loops)
        if (loop.size() >= 3)
            loops.push_back(&loop);
    if (loops.isEmpty())
        return;
    const bool solid = h.pattern.trimmed().compare(QLatin1String("SOLID"), Qt::CaseInsensitive) == 0
                       || h.pattern.trimmed().isEmpty();
    QString name = ValidName(h.pattern);
    if (solid)
        name = QStringLiteral("SOLID");
    entityStart("HATCH", h, owner, handle());
    str(100, "AcDbHatch");
    point(10, 0, 0, h.z);
    point(210, 0, 0, 1);
    text(2, name);
    integer(70, solid ? 1 : 0);
    integer(71, 0);
    integer(91, int(loops.size()));
    for (int k = 0; k < loops.size(); ++k) {
        const auto& loop = *loops[k];
        integer(92, k == 0 ? 3 : 2);   // polyline boundary (the first one outer)
        integer(72, 0);
        integer(73, 1);
        // Each vertex once: the path's flag closes it (see fillHatch).
        qsizetype count = loop.size();
        // Stops at one point, so a loop of equal points does not run to nothing.
        while (count > 1 && loop[count - 1] == loop.first())
            --count;
        integer(93, int(count));
        for (qsizetype i = 0; i < count; ++i) {
            real(10, loop[i].x());
            real(20, loop[i].y());
        }
        integer(97, 0);
    }
    integer(75, 0);   // odd parity: the loops alternate inside and outside
    integer(76, 1);
    if (!solid) {
        const double scale = h.scale > 0 && std::isfinite(h.scale) ? h.scale : 1;
        real(52, h.angle * kDegree);
        real(41, scale);
        integer(77, 0);
        // A pattern that is not found still leaves its name in group 2, with no definition lines.
        const HatchPattern* pat = pattern(h);
        integer(78, pat ? int(pat->lines.size()) : 0);
        if (pat)
            for (const PatternLine& l : pat->lines) {
                // Line angles come in degrees and turn with the hatch. The base point is turned by
                // the hatch angle alone, the offset by the sum, as pattern files give it along and
                // across the line. With hatch angle 0, scale 2, a 45-degree line and the offset 0,
                // 0.125 the step is about -0.177, 0.177.
                const double a = l.angle / kDegree + h.angle;
                const double ca = std::cos(h.angle), sa = std::sin(h.angle);
                const double cl = std::cos(a), sl = std::sin(a);
                real(53, a * kDegree);
                real(43, (l.baseX * ca - l.baseY * sa) * scale);
                real(44, (l.baseX * sa + l.baseY * ca) * scale);
                real(45, (l.offsetX * cl - l.offsetY * sl) * scale);
                real(46, (l.offsetX * sl + l.offsetY * cl) * scale);
                integer(79, int(l.dashes.size()));
                for (double d : l.dashes)
                    real(49, d * scale);
            }
    }
    integer(98, 0);
    xdata(h.data);
}

void DxfWriter::entity(const Entity& e, uint32_t owner)
{
    // Cases that break share the extended data written after the switch; those that return have
    // written their own or have nothing to write.
    switch (e.type()) {
    case kPoint: {
        const auto& p = static_cast<const PointEntity&>(e);
        entityStart("POINT", e, owner, handle());
        str(100, "AcDbPoint");
        point(10, p.x, p.y, p.z);
        break;
    }
    case kLine: {
        const auto& l = static_cast<const LineEntity&>(e);
        entityStart("LINE", e, owner, handle());
        str(100, "AcDbLine");
        point(10, l.x1, l.y1, l.z1);
        point(11, l.x2, l.y2, l.z2);
        break;
    }
    case kPolyline: {
        const auto& p = static_cast<const PolylineEntity&>(e);
        // The curve is used only while usable() holds; otherwise the vertices are written like
        // those of any polyline.
        if (p.spline && p.spline->usable())
            spline(p, *p.spline, owner);
        else
            polylinePaths(e, p.vertices.items, p.closed, owner);
        return;   // each path carries its own extended data
    }
    case kMline: {
        const auto& m = static_cast<const MlineEntity&>(e);
        polylinePaths(e, m.vertices.items, m.closed, owner);
        return;
    }
    case kCircle: {
        const auto& c = static_cast<const CircleEntity&>(e);
        entityStart("CIRCLE", e, owner, handle());
        str(100, "AcDbCircle");
        point(10, c.cx, c.cy, c.z);
        real(40, c.radius);
        break;
    }
    case kArc: {
        const auto& a = static_cast<const ArcEntity&>(e);
        // DXF arcs run counter-clockwise, so a negative sweep is written from its other end: start
        // 90 and sweep -60 degrees go out as 30 to 90.
        double start = a.sweep >= 0 ? a.startAngle : a.startAngle + a.sweep;
        double span = std::min(std::fabs(a.sweep), 2 * kPi);
        // fmod keeps the sign of the angle, hence the turn added below when the result is
        // negative.
        start = std::fmod(start, 2 * kPi);
        if (start < 0)
            start += 2 * kPi;
        entityStart("ARC", e, owner, handle());
        str(100, "AcDbCircle");
        point(10, a.cx, a.cy, a.z);
        real(40, a.radius);
        str(100, "AcDbArc");
        const double startDegrees = start * kDegree;
        double endDegrees = startDegrees + span * kDegree;
        // A start of 350 with a span of 20 makes 370 and goes out as 10.
        if (endDegrees > 360)
            endDegrees -= 360;
        real(50, startDegrees);
        real(51, endDegrees);
        break;
    }
    case kEllipse: {
        const auto& el = static_cast<const EllipseEntity&>(e);
        double major = el.major, minor = el.minor, rotation = el.rotation;
        double start = el.startParam, end = el.endParam;
        if (!(major > 0) && !(minor > 0))
            return;
        if (minor > major) {
            // DXF wants the major axis first: a quarter turn moves the parameters.
            std::swap(major, minor);
            // With major 2 and minor 5, parameter 0 is the point 2 along the major axis; on the
            // turned ellipse, whose major is 5, parameter -90 degrees is that same point.
            rotation += kPi / 2;
            start -= kPi / 2;
            end -= kPi / 2;
        }
        // Equal parameters mean a whole ellipse, written as 0 to a full turn.
        if (el.startParam == el.endParam) {
            start = 0;
            end = 2 * kPi;
        }
        entityStart("ELLIPSE", e, owner, handle());
        str(100, "AcDbEllipse");
        point(10, el.cx, el.cy, el.z);
        point(11, major * std::cos(rotation), major * std::sin(rotation), 0);
        point(210, 0, 0, 1);
        // Floored, so a minor axis of zero or less still gives a ratio above 0.
        real(40, std::max(minor / major, 1e-6));
        real(41, start);
        real(42, end);
        break;
    }
    case kText: {
        const auto& t = static_cast<const TextEntity&>(e);
        entityStart("TEXT", e, owner, handle());
        str(100, "AcDbText");
        textGroups(t.place, t.z, false);
        break;
    }
    case kMText: {
        const auto& t = static_cast<const MTextEntity&>(e);
        entityStart("MTEXT", e, owner, handle());
        str(100, "AcDbMText");
        point(10, t.x, t.y, t.z);
        real(40, t.height > 0 ? t.height : 1);
        real(41, t.boxWidth > 0 ? t.boxWidth : 0);
        integer(71, 7);   // the insertion point is the lower-left corner
        integer(72, 1);
        // Formatting codes first, then the code page: the other way round the backslash of each
        // "\U+XXXX" would be doubled.
        const QVector<QByteArray> pieces = Pieces(dxf::EncodeText(MTextContent(t.text)), kMTextPiece);
        // All pieces but the last go in group 3 and the last in group 1, which ends the text.
        // Pieces() gives at least one, so last() has something to answer.
        for (int i = 0; i + 1 < pieces.size(); ++i)
            str(3, pieces[i]);
        str(1, pieces.last());
        str(7, m_styleNames.value(t.style, "Standard"));
        // The rotation goes out as the direction of the text's x axis, so a quarter turn gives 0,
        // 1.
        if (t.angle != 0)
            point(11, std::cos(t.angle), std::sin(t.angle), 0);
        break;
    }
    // Written as a closed polyline through its four corners, which carries any rotation without a
    // group of its own.
    case kRect: {
        const auto& r = static_cast<const RectEntity&>(e);
        QPointF c[4];
        r.corners(c);
        entityStart("LWPOLYLINE", e, owner, handle());
        str(100, "AcDbPolyline");
        integer(90, 4);
        integer(70, 1);
        if (r.z != 0)
            real(38, r.z);
        for (const QPointF& p : c) {
            real(10, p.x());
            real(20, p.y());
        }
        break;
    }
    case kBlockRef: {
        const auto& r = static_cast<const BlockRefEntity&>(e);
        auto name = m_blockNames.constFind(r.blockShown);
        if (name == m_blockNames.constEnd() || r.blockShown == (m_d.modelSpace() ? m_d.modelSpace()->handle() : 0))
            return;   // shows nothing that a file could name
        const uint32_t h = handle();
        entityStart("INSERT", e, owner, h);
        str(100, "AcDbBlockReference");
        // Announces the attributes that follow; the SEQEND below must close them, so both hang on
        // the same test.
        if (!r.attributes.isEmpty())
            integer(66, 1);
        str(2, name.value());
        point(10, r.x, r.y, r.z);
        if (r.scaleX != 1)
            real(41, r.scaleX);
        if (r.scaleY != 1)
            real(42, r.scaleY);
        if (r.angle != 0)
            real(50, r.angle * kDegree);
        // Before the attributes, or it would count as belonging to the last of them.
        xdata(r.data);
        if (r.attributes.isEmpty())
            return;
        for (const AttributeEntity* a : r.attributes)
            attribute(*a, h);
        str(0, "SEQEND");
        hex(5, handle());
        hex(330, h);
        str(100, "AcDbEntity");
        str(8, layerName(r.layer));
        return;
    }
    case kHatch: hatch(static_cast<const HatchEntity&>(e), owner); return;
    case kAttribute: attribute(static_cast<const AttributeEntity&>(e), owner); return;
    case kRoadPlan: {
        // DXF has no road plan: an open polyline through the tangent points,
        // each curve an exact bulge.
        const QVector<AlignmentPoint> points = static_cast<const RoadPlanEntity&>(e).alignment();
        if (points.size() < 2)
            return;
        entityStart("LWPOLYLINE", e, owner, handle());
        str(100, "AcDbPolyline");
        integer(90, int(points.size()));
        integer(70, 0);
        if (e.z != 0)
            real(38, e.z);
        for (qsizetype i = 0; i < points.size(); ++i) {
            real(10, points[i].point.x());
            real(20, points[i].point.y());
            // The last point starts no segment, so its bulge is left out.
            if (points[i].bulge != 0 && i + 1 < points.size())
                real(42, points[i].bulge);
        }
        break;
    }
    case kFace: {
        const auto& f = static_cast<const FaceEntity&>(e);
        if (f.get(kFaceFromSolid).toBool()) {
            solid(f, owner);
            return;
        }
        entityStart("3DFACE", e, owner, handle());
        str(100, "AcDbFace");
        for (int k = 0; k < 4; ++k)
            point(10 + k, f.corner[k][0], f.corner[k][1], f.corner[k][2]);
        // Flag k sets bit k: the first and third together give 5. With none set the group is left
        // out.
        int bits = 0;
        for (int k = 0; k < 4; ++k)
            if (f.edgeFlag[k])
                bits |= 1 << k;
        if (bits)
            integer(70, bits);
        break;
    }
    case kTin: {
        auto pic = m_pictureOf.constFind(e.handle());
        if (pic == m_pictureOf.constEnd())
            return;   // no points
        entityStart("INSERT", e, owner, handle());
        str(100, "AcDbBlockReference");
        str(2, m_pictures[pic.value()].name);
        point(10, 0, 0, 0);
        break;
    }
    // The cast holds because m_pictureOf has only dimensions and triangulations, and the latter
    // have their own case above.
    default:
        // Dimensions have their picture; construction lines, leaders,
        // images and the like are not written.
        if (m_pictureOf.contains(e.handle()))
            dimension(static_cast<const GenericEntity&>(e), owner);
        return;
    }
    xdata(e.data);
}

} // namespace

QByteArray WriteDxf(const Drawing& drawing)
{
    DxfWriter writer(drawing);
    return writer.write();
}

} // namespace engine::io
