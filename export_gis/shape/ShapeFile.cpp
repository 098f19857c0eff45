// ShapeFile.cpp: the .shp and .shx of a shapefile set, built in memory.
#include "export_gis/shape/ShapeFile.h"

#include "drawing/common/Utilities.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/Polylines.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

// Builds the .shp and .shx contents in two buffers and writes them to disk at closing. Open
// creates the table and both files and puts a provisional header in each buffer. A record starts
// with BeginRecord, which adds the index entry and the record header, and its content must follow
// at once. One header object serves both files: its box grows with the records, and Close gives it
// the two lengths in turn. The public writers answer -1 until Open has run or when the file's
// shape type differs.
constexpr double kBoxMin = 9e99;
// Minimum above maximum marks an empty box, so the first ordinary coordinate replaces both.
constexpr double kBoxMax = -9e99;
constexpr int kHeaderBytes = 100;

// Two big-endian words in one append (a record header, an index entry).
void PutBigPair(QByteArray& out, int32_t first, int32_t second)
{
    const uint32_t big[2] = {SwapBytes32(uint32_t(first)), SwapBytes32(uint32_t(second))};
    out.append(reinterpret_cast<const char*>(big), sizeof big);
}

template <typename T>
void PutLittle(QByteArray& out, T value)
{
    // The bytes go out as they lie in memory, so the little-endian order is the host's; FileCode
    // and FileLength come already swapped and pass through unchanged.
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace

uint32_t SwapBytes32(uint32_t value)
{
    // 9994 is 0x0000270A and becomes 0x0A270000.
    return ((value & 0xFFu) << 24) | ((value & 0xFF00u) << 8) | ((value >> 8) & 0xFF00u) | (value >> 24);
}

// ---- cHeader

cHeader::cHeader(int32_t shapeType)
    : FileCode(int32_t(SwapBytes32(9994))), FileLength(int32_t(SwapBytes32(50))), ShapeType(shapeType)
{
    // X and Y are stored as two minima then two maxima, but Z and M as minimum-maximum pairs.
    Box = {kBoxMin, kBoxMin, kBoxMax, kBoxMax, kBoxMin, kBoxMax, kBoxMin, kBoxMax};
}

void cHeader::SetLength(qint64 bytes)
{
    // A .shp with one point has 100 + 8 + 20 = 128 bytes, so 64 words.
    FileLength = int32_t(SwapBytes32(uint32_t(bytes / 2)));
}

void cHeader::Extend(double x, double y, double z, double m)
{
    // A NaN compares false and leaves the box as it was.
    Box[0] = std::min(Box[0], x);
    Box[1] = std::min(Box[1], y);
    Box[2] = std::max(Box[2], x);
    Box[3] = std::max(Box[3], y);
    Box[4] = std::min(Box[4], z);
    Box[5] = std::max(Box[5], z);
    Box[6] = std::min(Box[6], m);
    Box[7] = std::max(Box[7], m);
}

QByteArray cHeader::Bytes() const
{
    QByteArray out;
    out.reserve(kHeaderBytes);
    PutLittle(out, FileCode);
    // Five zero words fill bytes 4 to 23, which puts the length at offset 24.
    for (int i = 0; i < 5; ++i)
        PutLittle(out, int32_t(0));
    PutLittle(out, FileLength);
    PutLittle(out, Version);
    PutLittle(out, ShapeType);
    for (double value : Box)
        PutLittle(out, value);
    return out;
}

// ---- cShape

cShape::cShape() = default;

cShape::~cShape()
{
    // The answer is lost here; a caller who needs to know of failures calls Close first.
    Close();
}

void cShape::CreateFile(cWholeFile& file, const QString& path)
{
    if (!file.Open(path))
        Failures.append(path);
}

int cShape::Open(const QString& path, int32_t shapeType)
{
    // Finishes a set still open before its names and buffers are reused; its failures are cleared
    // on the next line, so they must be read before reopening.
    Close();
    Failures.clear();
    const QFileInfo info(path);
    // Just the last extension goes: "out/roads.v2.shp" gives "out/roads.v2".
    baseName = info.path() + QLatin1Char('/') + info.completeBaseName();
    table = std::make_unique<cShpDbf>(baseName + QStringLiteral(".dbf"));
    if (table->Failed())
        Failures.append(table->FileName());
    header = std::make_unique<cHeader>(shapeType);
    CreateFile(shpFile, baseName + QStringLiteral(".shp"));
    CreateFile(shxFile, baseName + QStringLiteral(".shx"));
    // The provisional header holds the first 100 bytes, so buffer sizes are true file offsets from
    // the first record on.
    shpBuffer = header->Bytes();
    shxBuffer = header->Bytes();
    nextRecord = 1;
    open = true;
    return 0;
}

void cShape::BeginRecord(int contentBytes)
{
    // The index entry comes first because the buffer's size is the record's offset only until its
    // header is appended. The first record lies at word 50; after one point the next lies at (100
    // + 8 + 20) / 2 = 64.
    PutBigPair(shxBuffer, int32_t(shpBuffer.size() / 2), contentBytes / 2);
    PutBigPair(shpBuffer, nextRecord++, contentBytes / 2);
}

int cShape::WritePoint(double x, double y)
{
    LastDropped = 0;
    if (!open || header->ShapeType != kShpPoint)
        return -1;
    BeginRecord(20);
    // The shape type and the point in one append.
    char content[20];
    const int32_t type = kShpPoint;
    std::memcpy(content, &type, 4);
    std::memcpy(content + 4, &x, 8);
    std::memcpy(content + 12, &y, 8);
    shpBuffer.append(content, sizeof content);
    // Zero for Z and M turns their ranges from the empty marks into 0 to 0.
    header->Extend(x, y, 0, 0);
    return 1;
}

void cShape::WriteParts(int32_t type, const std::vector<Path>& parts)
{
    double box[4] = {kBoxMin, kBoxMin, kBoxMax, kBoxMax};
    int32_t points = 0;
    for (const Path& part : parts) {
        points += int32_t(part.size());
        for (const gRingPoint& p : part) {
            box[0] = std::min(box[0], p.x);
            box[1] = std::min(box[1], p.y);
            box[2] = std::max(box[2], p.x);
            box[3] = std::max(box[3], p.y);
        }
    }
    // 44 is the type (4), the box (32) and the two counts (4 each). One closed square of 5 points
    // takes 44 + 4 + 80 = 128 bytes.
    const int contentBytes = 44 + 4 * int(parts.size()) + 16 * points;
    BeginRecord(contentBytes);
    // The record's bytes written in place, the buffer grown once for them:
    // an append per value cost more than the values themselves.
    const qsizetype at = shpBuffer.size();
    shpBuffer.resize(at + contentBytes);
    // Taken after the resize, which may move the buffer.
    char* out = shpBuffer.data() + at;
    // Writes as many bytes as the argument's type has, so the int32_t casts below matter: the sum
    // must equal contentBytes.
    const auto put = [&out](auto value) {
        std::memcpy(out, &value, sizeof value);
        out += sizeof value;
    };
    put(type);
    for (double value : box)
        put(value);
    put(int32_t(parts.size()));
    put(points);
    // Index of a part's first point among the record's points: parts of 5 and 4 points start at 0
    // and 5.
    int32_t start = 0;
    for (const Path& part : parts) {
        put(start);
        start += int32_t(part.size());
    }
    for (const Path& part : parts)
        for (const gRingPoint& p : part) {
            put(p.x);
            put(p.y);
        }
    // Two opposite corners are enough to take the record's whole box into the file's.
    header->Extend(box[0], box[1], 0, 0);
    header->Extend(box[2], box[3], 0, 0);
}

int cShape::WritePolyline(const std::vector<Path>& parts)
{
    LastDropped = 0;
    if (!open || header->ShapeType != kShpPolyline)
        return -1;
    std::vector<Path> kept;
    for (const Path& part : parts) {
        if (part.size() >= 2)
            kept.push_back(part);
        else
            ++LastDropped;
    }
    // No record number is used up, so no table row belongs to this call.
    if (kept.empty())
        return 0;
    WriteParts(kShpPolyline, kept);
    return 1;
}

int cShape::WritePolygon(std::vector<Path> rings)
{
    LastDropped = 0;
    if (!open || header->ShapeType != kShpPolygon)
        return -1;
    std::vector<Path> usable;
    for (Path& ring : rings) {
        if (HasThreeDistinctVertices(ring))
            usable.push_back(std::move(ring));
        else
            ++LastDropped;
    }
    if (usable.empty())
        return 0;
    // Each outer ring clockwise, followed by its holes counter-clockwise;
    // every ring closed. Each usable ring is one outer ring or one hole, so
    // it is taken from the list, not copied.
    std::vector<Path> parts;
    // NestRings answers indexes into usable and runs once, before the first ring is moved out.
    for (const gNestedPolygon& polygon : NestRings(usable)) {
        Path outer = std::move(usable[size_t(polygon.outer)]);
        CloseRing(outer);
        WindRing(outer, true);
        parts.push_back(std::move(outer));
        for (int hole : polygon.holes) {
            Path ring = std::move(usable[size_t(hole)]);
            CloseRing(ring);
            WindRing(ring, false);
            parts.push_back(std::move(ring));
        }
    }
    WriteParts(kShpPolygon, parts);
    return 1;
}

int cShape::WriteEntities(const LcHandle* entities, int count)
{
    LastDropped = 0;
    if (!open || count < 1 || !entities)
        return -1;
    const int32_t type = EntType(entities[0]);
    if (type == LC_ENT_POLYLINE) {
        // Closedness is asked of the first entity alone; the paths of the others join the same
        // record.
        const bool closed = cPline(entities[0]).IsClosed() != 0;
        if (header->ShapeType != (closed ? kShpPolygon : kShpPolyline))
            return -1;
        std::vector<Path> paths;
        for (int i = 0; i < count; ++i) {
            // An entry that is no live polyline (erased since) has no path.
            if (EntType(entities[i]) != LC_ENT_POLYLINE || lcPropGetBool(entities[i], LC_PROP_ENT_FLAG_3027)) {
                ++LastDropped;
                continue;
            }
            AppendPolylinePaths(entities[i], paths);
        }
        // The writers reset LastDropped, so the entities skipped here are kept aside and added
        // back: 2 skipped and 1 short ring give 3.
        const int dropped = LastDropped;
        const int answer = closed ? WritePolygon(std::move(paths)) : WritePolyline(paths);
        LastDropped += dropped;
        return answer;
    }
    if (type != LC_ENT_POINT && type != LC_ENT_BLOCKREF && type != LC_ENT_TEXT)
        return -1;
    if (header->ShapeType != kShpPoint)
        return -1;
    // Unlike polylines, which share one record, the entities get a record apiece: three blocks
    // need three table rows.
    for (int i = 0; i < count; ++i) {
        double x = 0, y = 0, z = 0;
        cEnt(entities[i]).GetInsertPoint(x, y, z);
        WritePoint(x, y);
    }
    return 1;
}

bool cShape::SaveFile(cWholeFile& file, const QString& path, const QByteArray& bytes)
{
    // CreateFile has already listed this path in Failures.
    if (!file.IsOpen())
        return false;
    const bool written = file.Write(bytes.constData(), bytes.size());
    if (!written)
        Failures.append(path);
    return written;
}

bool cShape::Close()
{
    // A repeated call repeats the first answer.
    if (!open)
        return Failures.isEmpty();
    open = false;
    // Length and bytes are set for one file, then for the other, as they share the header. The
    // index of n records has 100 + 8n bytes.
    header->SetLength(shpBuffer.size());
    shpBuffer.replace(0, kHeaderBytes, header->Bytes());
    header->SetLength(shxBuffer.size());
    shxBuffer.replace(0, kHeaderBytes, header->Bytes());
    SaveFile(shpFile, baseName + QStringLiteral(".shp"), shpBuffer);
    SaveFile(shxFile, baseName + QStringLiteral(".shx"), shxBuffer);
    // A table that failed at creation is already listed by Open.
    if (table && !table->Failed() && !table->Close())
        Failures.append(table->FileName());
    // Table() answers null from here on, so rows must be written before closing.
    table.reset();
    shpBuffer.clear();
    shxBuffer.clear();
    return Failures.isEmpty();
}
