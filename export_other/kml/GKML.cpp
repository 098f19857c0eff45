/*
 * Writes a KML document line by line from drawing entities: the frame, folders, styles, and
 * placemarks for polylines, points, block references and texts. Coordinates go through PointText,
 * which converts a point once and remembers its text. The methods that add an entity convert its
 * points before writing its first line, so a refused point leaves no half-written placemark. The
 * lines collect in cKmlText, which either keeps the whole text or hands it to a sink in pieces.
 * Begin comes first, End closes what is open and sends the rest, and SaveToFile then writes the
 * kept text and gives it up.
 */
#include "export_other/kml/GKML.h"

#include "drawing/binding/EntityIds.h"
#include "drawing/common/CoordConversion.h"
#include "drawing/common/NumberText.h"
#include "drawing/common/RingNesting.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/BlockRefs.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/TableObjects.h"
#include "drawing/wrappers/Texts.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// XML 1.0 allows tab, line feed and carriage return below U+0020 and nothing else there; any other
// control character would make a parser reject the document.
bool IsDroppedControl(char16_t c)
{
    return c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
}

QString WithoutControls(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text)
        if (!IsDroppedControl(c.unicode()))
            result.append(c);
    return result;
}

QString Name(const QString& label)
{
    // PlacemarkHead writes the name as it comes, so the label has to be made ready for XML here.
    return QStringLiteral("<![CDATA[") + KmlCData(label) + QStringLiteral("]]>");
}


} // namespace

QString KmlEscape(const QString& text)
{
    QString result;
    result.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': result += QStringLiteral("&amp;"); break;
        case u'<': result += QStringLiteral("&lt;"); break;
        case u'>': result += QStringLiteral("&gt;"); break;
        case u'"': result += QStringLiteral("&quot;"); break;
        case u'\'': result += QStringLiteral("&apos;"); break;
        default:
            if (!IsDroppedControl(c.unicode()))
                result.append(c);
        }
    }
    return result;
}

QString KmlCData(const QString& text)
{
    // Controls go first: dropping one can itself bring "]]" and ">" together, and a replacement
    // made earlier would miss that.
    QString result = WithoutControls(text);
    // The end mark is split over two sections: the first ends after "]]" and the next opens before
    // ">", so a reader joins the same three characters again.
    result.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    return result;
}

QString KmlNumber(double value)
{
    // Never the locale's separator: "." always.
    QString text;
    AppendGeneral15(text, value);
    return text;
}

QString KmlLayerName(LcHandle entity)
{
    return KmlEscape(cLayer(cEnt(entity).GetLayer()).GetName());
}

// The coordinate texts of the points converted so far, by the bits of x and
// y (a null text for a refused point): an open-addressed table with linear
// probing whose slots point into one text, so that a point costs neither an
// allocation nor a node of its own.
class cPointTexts {
public:
    static constexpr int32_t kEmpty = -2;
    static constexpr int32_t kRefused = -1;
    struct Slot {
        uint64_t x = 0;
        uint64_t y = 0;
        int32_t at = 0;
        int32_t length = kEmpty; // kRefused for a refused point
    };

    void Clear()
    {
        table.assign(table.size(), Slot());
        texts.resize(0);
        used = 0;
    }

    // The slot of the point: its text when it was converted before, else an
    // empty slot for Keep or Refuse (until the next Find).
    Slot& Find(uint64_t x, uint64_t y)
    {
        // Keeps at least half of the slots empty, so that the probing below meets an empty one and
        // ends; it also makes the first table. 512 points fit in 1024 slots, then 2 × 513 = 1026
        // makes it grow. Growing before the slot is picked keeps the returned reference valid for
        // Keep or Refuse.
        if (2 * (used + 1) > table.size())
            Grow();
        size_t i = Hash(x, y) & (table.size() - 1);
        while (table[i].length != kEmpty && (table[i].x != x || table[i].y != y))
            i = (i + 1) & (table.size() - 1);
        return table[i];
    }
    // Keeps "longitude,latitude" as the slot's text.
    void Keep(Slot& slot, uint64_t x, uint64_t y, double longitude, double latitude)
    {
        // The slot must be the one the Find just before returned for this point. The texts lie end
        // to end with nothing between them, so a slot's length is the only mark of where its text
        // ends.
        const qsizetype at = texts.size();
        AppendGeneral15(texts, longitude);
        texts += ',';
        AppendGeneral15(texts, latitude);
        slot = Slot{x, y, int32_t(at), int32_t(texts.size() - at)};
        ++used;
    }
    void Refuse(Slot& slot, uint64_t x, uint64_t y)
    {
        slot = Slot{x, y, 0, kRefused};
        ++used;
    }
    const char* Text(const Slot& slot) const { return texts.constData() + slot.at; }

private:
    static size_t Hash(uint64_t x, uint64_t y)
    {
        // The rotation makes (x, y) and (y, x) differ. The final shift folds high bits down,
        // because Find masks out all but the low bits and round coordinates have mostly zeros
        // there.
        uint64_t h = (x ^ std::rotl(y, 29)) * 0x9E3779B97F4A7C15ull;
        return size_t(h ^ (h >> 31));
    }
    void Grow()
    {
        // The sizes run 1024, 2048 and on by doubling, so they stay powers of two, which the "&
        // (size - 1)" masks need. After the swap, old holds the former slots.
        std::vector<Slot> old(std::max<size_t>(1024, 2 * table.size()));
        old.swap(table);
        for (const Slot& slot : old) {
            if (slot.length == kEmpty)
                continue;
            size_t i = Hash(slot.x, slot.y) & (table.size() - 1);
            while (table[i].length != kEmpty)
                i = (i + 1) & (table.size() - 1);
            table[i] = slot;
        }
    }

    std::vector<Slot> table;
    QByteArray texts;
    size_t used = 0;
};

void cKmlText::Append(const char* data, qsizetype length)
{
    // QByteArray's append goes through its general insert: a few bytes at
    // the end need only room and a copy.
    const qsizetype at = bytes.size();
    // data must not point into bytes, which reserve may move before the copy. Doubling keeps moves
    // rare; a first append of 100 bytes to an empty text reserves 4196.
    if (at + length > bytes.capacity())
        bytes.reserve(std::max<qsizetype>(2 * bytes.capacity(), at + length + 4096));
    bytes.resize(at + length);
    std::memcpy(bytes.data() + at, data, size_t(length));
}

void cKmlText::Start(qsizetype at)
{
    // With a sink the bytes leave in pieces and offsets would lose their meaning, so starts stays
    // empty and ToLines gives an empty list.
    if (!sink_)
        starts.push_back(at);
}

void cKmlText::Filled()
{
    // Called after whole lines, so a piece ends at a line end and may therefore be longer than
    // kPiece.
    if (sink_ && bytes.size() >= kPiece)
        Flush();
}

void cKmlText::Flush()
{
    if (!sink_ || bytes.isEmpty())
        return;
    QByteArray piece;
    piece.reserve(kPiece + kPiece / 4);
    piece.swap(bytes);
    sink_->Take(std::move(piece));
}

void cKmlText::Line(const char* data, qsizetype length)
{
    Start(bytes.size());
    Append(data, length);
    Append("\r\n", 2);
    Filled();
}

cKmlText& cKmlText::operator<<(const QString& line)
{
    const QByteArray utf8 = line.toUtf8();
    Line(utf8.constData(), utf8.size());
    return *this;
}

cKmlText& cKmlText::operator<<(const char* line)
{
    Line(line, qsizetype(std::strlen(line)));
    return *this;
}


void cKmlText::Line(const char* head, const QString& middle, const char* tail)
{
    Line(head, middle.toUtf8(), tail);
}

void cKmlText::Line(const char* head, const QByteArray& middle, const char* tail)
{
    Start(bytes.size());
    Append(head, qsizetype(std::strlen(head)));
    Append(middle.constData(), middle.size());
    Append(tail, qsizetype(std::strlen(tail)));
    Append("\r\n", 2);
    Filled();
}

void cKmlText::AppendAscii(const QByteArray& line)
{
    Line(line.constData(), line.size());
}

void cKmlText::AppendLines(const char* data, qsizetype length)
{
    // The data must be whole lines, the last one ended too, since memchr has to find a line feed
    // after each start. For two lines of 5 bytes the starts are at and at + 5: the line feed is
    // found at 4 and the loop's own step moves on to 5. With a sink the search is skipped.
    const qsizetype at = bytes.size();
    for (qsizetype i = 0; !sink_ && i < length; ++i) {
        starts.push_back(at + i);
        i = static_cast<const char*>(std::memchr(data + i, '\n', size_t(length - i))) - data;
    }
    Append(data, length);
    Filled();
}

void cKmlText::clear()
{
    bytes.clear();
    starts.clear();
}

QStringList cKmlText::ToLines() const
{
    QStringList list;
    for (size_t i = 0; i < starts.size(); ++i) {
        const qsizetype end = (i + 1 < starts.size() ? starts[i + 1] : bytes.size()) - 2;
        list << QString::fromUtf8(bytes.constData() + starts[i], end - starts[i]);
    }
    return list;
}

cGKML::cGKML(GeoConversion::CConversion* conversion, cKmlSink* sink)
    : conversion_(conversion), sink_(sink), lines(std::make_unique<cKmlText>(sink)),
      converted(std::make_unique<cPointTexts>())
{
}

cGKML::~cGKML() = default;

cKmlText& cGKML::L()
{
    if (!lines)
        lines = std::make_unique<cKmlText>(sink_);
    return *lines;
}

const QStringList& cGKML::Lines() const
{
    linesShown = lines ? lines->ToLines() : QStringList();
    return linesShown;
}

GeoConversion::CConversion* cGKML::Conversion() const
{
    // The conversion given to the constructor goes before the document's. With neither, the result
    // is null and PointText answers false for each point.
    if (conversion_)
        return conversion_;
    return V ? &V->Conversion : nullptr;
}

// ---- Document frame

void cGKML::Begin(const QString& title, const QString& info)
{
    cKmlText& l = L();
    l.clear();
    l << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      << "<kml xmlns=\"http://www.opengis.net/kml/2.2\">" << "  <Document>"
      << QStringLiteral("<name>") + KmlEscape(title) + QStringLiteral("</name>")
      << "  <description>"
      << QStringLiteral("     <![CDATA[") + KmlCData(info) + QStringLiteral("]]>")
      << "  </description>";
}

void cGKML::End()
{
    cKmlText& l = L();
    for (; openFolders > 0; --openFolders)
        l << "</Folder>";
    l << "  </Document>" << "</kml>";
    // The last piece is usually shorter than kPiece and would otherwise not reach the sink;
    // without a sink this does nothing.
    l.Flush();
}

bool cGKML::SaveToFile(const QString& path)
{
    // bytes keeps the text alive while the reset frees the line starts. From here on the object
    // has given its text up, even when the file cannot be opened, so a second call would not write
    // it again.
    const QByteArray bytes = lines ? lines->Bytes() : QByteArray();
    lines.reset();
    QFile file(path);
    if (!OpenReplacingLink(file))
        return false;
    // write may only fill a buffer, and a full disk then shows at flush, so both must succeed
    // before the file counts as written.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

// ---- Folders

void cGKML::BeginFolder(const QString& name, const QString& description)
{
    ++openFolders;
    L() << "<Folder>" << QStringLiteral("<name>") + KmlEscape(name) + QStringLiteral("</name>")
        << QStringLiteral("<description>") + KmlEscape(description) + QStringLiteral("</description>")
        << "  <visibility>1</visibility>";
}

void cGKML::EndFolder()
{
    --openFolders;
    L() << "\t</Folder>";
}

// ---- Styles

void cGKML::AddLineStyle(const QString& id, int32_t lineColour, int lineOpacity, int width, int32_t fillColour,
                         int fillOpacity)
{
    // The letter before the id keeps the three kinds of style for one layer apart: "L" here, "T"
    // for labels, "I" for icons. Placemarks refer to a style with the same letter and the escaped
    // layer name.
    L() << QStringLiteral("  <Style id=\"L") + KmlEscape(id) + QStringLiteral("\">")
        << "    <LineStyle>"
        << QStringLiteral("      <color>") + KmlColor(lineColour, lineOpacity) + QStringLiteral("</color>")
        << QStringLiteral("\t\t <width>") + KmlNumber(width) + QStringLiteral("</width>")
        << "\t   </LineStyle>" << "\t   <PolyStyle>"
        << QStringLiteral("\t\t <color>") + KmlColor(fillColour, fillOpacity) + QStringLiteral("</color>")
        << "\t   </PolyStyle>" << "  </Style>";
}

void cGKML::AddLabelStyle(const QString& id, int32_t colour, double scale)
{
    L() << QStringLiteral("  <Style id=\"T") + KmlEscape(id) + QStringLiteral("\">")
        << "\t<LabelStyle>"
        << QStringLiteral("\t \t<color>") + KmlColor(colour, 100) + QStringLiteral("</color>")
        << "\t\t<iconstyle><icon><href></href></icon></iconstyle>"
        << "\t\t<colormode>random</colormode>"
        << QStringLiteral("\t\t<Scale>") + QString::number(scale, 'f', 3) + QStringLiteral("</Scale>")
        << "\t  </LabelStyle>" << "  </Style>";
}

void cGKML::AddIconStyle(const QString& id, const QString& href)
{
    L() << QStringLiteral("  <Style id=\"I") + KmlEscape(id) + QStringLiteral("\">")
        << "\t <IconStyle>" << "\t\t<Icon>"
        << QStringLiteral("\t\t<href>") + KmlEscape(href) + QStringLiteral("</href>")
        << "\t\t</Icon>" << "\t </IconStyle>" << "  </Style>";
}

// ---- Coordinates

bool cGKML::CoordinateText(double x, double y, QString& text)
{
    QByteArray bytes;
    if (!CoordinateText(x, y, bytes))
        return false;
    text = QString::fromLatin1(bytes);
    return true;
}

bool cGKML::CoordinateText(double x, double y, QByteArray& text)
{
    const char* point = nullptr;
    int length = 0;
    if (!PointText(x, y, point, length))
        return false;
    text = QByteArray(point, length);
    return true;
}

bool cGKML::PointText(double x, double y, const char*& text, int& length)
{
    GeoConversion::CConversion* conversion = Conversion();
    if (!conversion)
        return false;
    // Neighbouring objects share their boundary vertices, and a ring ends on
    // its first vertex: each point goes through the conversion library once
    // while the systems stay the same.
    if (conversion != cachedConversion || conversion->SourceIndex != cachedSource
        || conversion->DestIndex != cachedDestination) {
        // The kept texts belong to one conversion and one pair of systems; left in place after a
        // change, they would be written as coordinates of the wrong system.
        converted->Clear();
        cachedConversion = conversion;
        cachedSource = conversion->SourceIndex;
        cachedDestination = conversion->DestIndex;
    }
    // The bits serve as keys, so equality is exact: a NaN finds its own slot again, which it would
    // not as a double, and 0.0 and -0.0 take separate slots.
    const uint64_t keyX = std::bit_cast<uint64_t>(x);
    const uint64_t keyY = std::bit_cast<uint64_t>(y);
    cPointTexts::Slot& slot = converted->Find(keyX, keyY);
    if (slot.length == cPointTexts::kEmpty) {
        double longitude = x;
        double latitude = y;
        double newX = 0, newY = 0;
        // Answer 1 gives the converted pair and -2 keeps x and y as they came. Any other answer is
        // stored as refused, so the same point fails later without another conversion.
        const int answer = conversion->ConvertPoint(x, y, newX, newY);
        if (answer == 1) {
            longitude = newX;
            latitude = newY;
        } else if (answer != -2) {
            converted->Refuse(slot, keyX, keyY);
            return false;
        }
        converted->Keep(slot, keyX, keyY, longitude, latitude);
    }
    if (slot.length == cPointTexts::kRefused)
        return false;
    // The text has no closing zero and stays in place only until another point is converted, so a
    // caller must use or copy it before the next call.
    text = converted->Text(slot);
    length = slot.length;
    return true;
}

bool cGKML::AddCoordinate(double x, double y)
{
    const char* text = nullptr;
    int length = 0;
    if (!PointText(x, y, text, length))
        return false;
    // fromRawData copies nothing, which is enough here because the bytes are appended before
    // anything else is converted.
    L().AppendAscii(QByteArray::fromRawData(text, length));
    return true;
}

void cGKML::WriteRing(size_t r)
{
    // Ring r runs from the end of ring r - 1 to its own end: with ringEnds 30 and 75, ring 1 is
    // the 45 bytes from 30 on.
    const qsizetype begin = r == 0 ? 0 : ringEnds[r - 1];
    L().AppendLines(ringLines.constData() + begin, ringEnds[r] - begin);
}

// ---- Line and polygon placemarks

void cGKML::PlacemarkHead(const QString& name, const QString& description, const QString& style, int visibility)
{
    // name and style are written as they come and must already be fit for XML; only the
    // description is escaped here. style comes without its "L".
    cKmlText& l = L();
    l << "\t<Placemark>";
    l.Line(" <visibility>", QString::number(visibility), "</visibility>");
    l.Line(" <name>", name, "</name>");
    l.Line(" <description>", KmlEscape(description), "</description>");
    l.Line(" <styleUrl>#L", style, "</styleUrl>");
}

void cGKML::BeginLinePlacemark(const QString& name, const QString& description, const QString& style,
                               int visibility)
{
    PlacemarkHead(name, description, style, visibility);
    L() << "<tessellate>1</tessellate>";
}

void cGKML::BeginLineString()
{
    L() << "  <LineString>" << "    <coordinates>";
}

void cGKML::EndLineString()
{
    L() << "    </coordinates>" << "  </LineString>";
}

void cGKML::EndLinePlacemark()
{
    L() << "</Placemark>";
}

void cGKML::BeginPolygonPlacemark(const QString& name, const QString& description, const QString& style,
                                  int visibility, bool multi)
{
    PlacemarkHead(name, description, style, visibility);
    cKmlText& l = L();
    l.Line("  <visibility>", QString::number(visibility), "</visibility>");
    if (multi)
        l << " <MultiGeometry>";
    // The first polygon is left open, so AddPolylines opens only the later ones itself. With
    // multi, the caller must also close the collection, which EndPolygonPlacemark does not do.
    l << " <Polygon>" << "<tessellate>1</tessellate>";
}

void cGKML::BeginOuterRing()
{
    L() << "   <outerBoundaryIs> " << " \t <LinearRing>"
        << "    \t\t<coordinates>";
}

void cGKML::EndOuterRing()
{
    L() << "    \t\t</coordinates>" << " \t </LinearRing>"
        << "   </outerBoundaryIs> ";
}

void cGKML::EndPolygonPlacemark()
{
    L() << "\t</Polygon>" << "</Placemark>";
}

int cGKML::AddPolyline(LcHandle entity, const QString& label, const QString& description, int visibility)
{
    return AddPolylines(std::vector<LcHandle>{entity}, label, description, visibility);
}

int cGKML::AddPolylines(const std::vector<LcHandle>& entities, const QString& label, const QString& description,
                        int visibility)
{
    std::vector<LcHandle> plines;
    for (LcHandle entity : entities)
        if (entity && EntType(entity) == LC_ENT_POLYLINE)
            plines.push_back(entity);
    if (plines.empty())
        return 0;
    // The first polyline decides for the whole object: whether its paths are written as rings or
    // as lines, and below, from which layer its style comes.
    const bool closed = cPline(plines.front()).IsClosed() != 0;
    std::vector<gRing> paths;
    for (LcHandle entity : plines) {
        cPline pline(entity);
        if (closed && pline.IsClosed() && pline.GetPathCount() < 2)
            pline.AddClosingVertex();
        AppendPolylinePaths(entity, paths);
    }
    std::vector<gRing> kept;
    // Paths with too few points are left out one by one. If none remains the answer is 0, and
    // refused does not count the object.
    for (gRing& path : paths)
        if (closed ? HasThreeDistinctVertices(path) : path.size() >= 2)
            kept.push_back(std::move(path));
    if (kept.empty())
        return 0;
    // Every coordinate converted first: a refused point leaves the object out.
    ringLines.clear();
    // ringEnds gets one entry per ring of kept, in the same order, so the indexes that NestRings
    // returns for kept also pick the ring texts in WriteRing. kept must not be reordered in
    // between.
    ringEnds.clear();
    for (gRing& ring : kept) {
        if (closed)
            CloseRing(ring);
        for (const gRingPoint& p : ring) {
            const char* text = nullptr;
            int length = 0;
            if (!PointText(p.x, p.y, text, length)) {
                ++refused;
                return 0;
            }
            ringLines.append(text, length);
            ringLines.append("\r\n", 2);
        }
        ringEnds.push_back(ringLines.size());
    }
    const QString style = KmlLayerName(plines.front());
    cKmlText& l = L();
    if (!closed) {
        BeginLinePlacemark(Name(label), description, style, visibility);
        const bool multi = kept.size() > 1;
        if (multi)
            l << " <MultiGeometry>";
        for (size_t r = 0; r < kept.size(); ++r) {
            BeginLineString();
            WriteRing(r);
            EndLineString();
        }
        if (multi)
            l << " </MultiGeometry>";
        EndLinePlacemark();
        return 1;
    }
    const std::vector<gNestedPolygon> polygons = NestRings(kept);
    const bool multi = polygons.size() > 1;
    BeginPolygonPlacemark(Name(label), description, style, visibility, multi);
    // For two polygons: the head has opened the collection and the first polygon, round 0 writes
    // its rings and closes it, round 1 opens the second and writes its rings, and the lines after
    // the loop close the second polygon, the collection and the placemark.
    for (size_t k = 0; k < polygons.size(); ++k) {
        if (k > 0)
            l << " <Polygon>" << "<tessellate>1</tessellate>";
        BeginOuterRing();
        WriteRing(size_t(polygons[k].outer));
        EndOuterRing();
        for (int hole : polygons[k].holes) {
            l << "   <innerBoundaryIs> " << " \t <LinearRing>"
              << "    \t\t<coordinates>";
            WriteRing(size_t(hole));
            l << "    \t\t</coordinates>" << " \t </LinearRing>"
              << "   </innerBoundaryIs> ";
        }
        if (k + 1 < polygons.size())
            l << "\t</Polygon>";
    }
    if (multi)
        l << "\t</Polygon>" << " </MultiGeometry>" << "</Placemark>";
    else
        EndPolygonPlacemark();
    return 1;
}

// ---- Point placemarks

bool cGKML::WritePointPlacemark(const QString& name, const QString& description, const QString& style, double x,
                                double y, int visibility)
{
    const char* point = nullptr;
    int length = 0;
    // Converted before the first line is written, so a refused point adds nothing to the text. The
    // pointer stays valid down to the coordinates line because nothing else is converted in
    // between.
    if (!PointText(x, y, point, length)) {
        ++refused;
        return false;
    }
    cKmlText& l = L();
    l << "<Placemark>";
    l.Line("\t<name>", KmlEscape(name), "</name>");
    l.Line(" <visibility>", QString::number(visibility), "</visibility>");
    l.Line(" <description>", KmlEscape(description), "</description>");
    l.Line(" <styleUrl>#", style, "</styleUrl>");
    l << " <Point>";
    l.Line("\t<coordinates>", QByteArray::fromRawData(point, length), "</coordinates>");
    l << " </Point>" << "</Placemark>";
    return true;
}

namespace {
// The style of a point-like placemark: its letter and the entity's layer.
QString PointStyle(char16_t letter, LcHandle entity)
{
    return QChar(letter) + KmlLayerName(entity);
}
} // namespace

int cGKML::AddPoint(LcHandle entity, const QString& name, const QString& description, int visibility)
{
    const cPoint p(entity);
    return WritePointPlacemark(name, description, PointStyle(u'I', entity), p.GetX(), p.GetY(), visibility);
}

int cGKML::AddBlockRef(LcHandle entity, const QString& name, const QString& description, int visibility)
{
    const cBlockRef r(entity);
    return WritePointPlacemark(name, description, PointStyle(u'I', entity), r.GetX(), r.GetY(), visibility);
}

int cGKML::AddText(LcHandle entity, const QString& description, int visibility)
{
    const cText t(entity);
    // The entity's own text becomes the placemark's name, and "T" refers to the label style of its
    // layer.
    return WritePointPlacemark(t.GetText(), description, PointStyle(u'T', entity), t.GetX(), t.GetY(), visibility);
}

int cGKML::AddInsertPoint(LcHandle entity, const QString& name, const QString& description, int visibility)
{
    const int32_t type = EntType(entity);
    const int32_t kind = GeomClassOfType(type);
    // Other kinds of entity give 0 without being counted in refused, unlike a point that the
    // conversion turns down.
    if (kind != kGeomPointLike && kind != kGeomText)
        return 0;
    double x = 0, y = 0, z = 0;
    if (!cEnt(entity).GetInsertPoint(x, y, z))
        return 0;
    QString placemarkName = name;
    // A given name wins; only a text entity without one falls back on its own text. The style is
    // the icon style even then, unlike in AddText.
    if (type == LC_ENT_TEXT && name.isEmpty())
        placemarkName = cText(entity).GetText();
    return WritePointPlacemark(placemarkName, description, PointStyle(u'I', entity), x, y, visibility);
}
