#pragma once
// ShapeFile.h: cShape, one ESRI shapefile set (.shp, .shx and, through its
// cShpDbf, .dbf) for one output name, and cHeader, the 100-byte header that
// the .shp and the .shx share. Both files are built whole in memory and
// written when the set is closed (Close, or the destructor), since the
// header holds the final length and box:
//
//   offset  0  9994 (big-endian)      24  length in 16-bit words (big-endian)
//          28  1000                   32  shape type 1, 3 or 5
//          36  Xmin Ymin Xmax Ymax Zmin Zmax Mmin Mmax (doubles)
//   then per record: number and content length in words (big-endian), the
//   content; per .shx entry: offset of the record in words, content length.
//
// Polygon records hold every path of every entity of the object as one
// ring, closed, classed by nesting (RingNesting.h): outer rings clockwise,
// each followed by its holes counter-clockwise, as readers of shapefiles
// expect. Rings of fewer than 3 distinct vertices and line parts of fewer
// than 2 vertices are left out (counted in LastDropped).
#include "export_gis/shape/ShpDbf.h"

#include "drawing/common/RingNesting.h"
#include "engine/lcapi.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The shape types written.
enum : int32_t { kShpPoint = 1, kShpPolyline = 3, kShpPolygon = 5 };

// Swaps the four bytes of a 32-bit value (little- to big-endian).
uint32_t SwapBytes32(uint32_t value);

class cHeader {
public:
    explicit cHeader(int32_t shapeType);

    int32_t FileCode;            // 9994, held big-endian
    int32_t FileLength;          // in 16-bit words, held big-endian; 50 when created
    int32_t Version = 1000;
    int32_t ShapeType;
    // Xmin, Ymin, Xmax, Ymax, Zmin, Zmax, Mmin, Mmax: 9e99 and -9e99 when
    // created.
    std::array<double, 8> Box;

    // The file length from a file size in bytes.
    void SetLength(qint64 bytes);
    // Each minimum takes the smaller of itself and the coordinate, each
    // maximum the larger.
    void Extend(double x, double y, double z, double m);
    // The 100 bytes of the header.
    QByteArray Bytes() const;
};

class cShape {
public:
    // One part or ring: its vertices in order.
    using Path = gRing;

    cShape();
    // Closes the set (Close) when it is still open.
    ~cShape();
    cShape(const cShape&) = delete;
    cShape& operator=(const cShape&) = delete;

    // Creates the set for the path (its extension replaced by .shp, .shx,
    // .dbf): the table first, then both files (an existing one replaced).
    // Answers 0; a file that cannot be created is listed in Failures and the
    // others are still made.
    int Open(const QString& path, int32_t shapeType);

    // The object made of these drawing entities as records: the type of the
    // first decides. Polylines: one polygon (file of type 5, first polyline
    // closed) or polyline record (type 3, first one open) of every path of
    // every entity; points, block references and texts: one point record
    // each (type 1). Answers 1 when it wrote, 0 when no ring or part was
    // left to write (LastDropped says how many were left out), -1 when the
    // first entity does not suit the file.
    int WriteEntities(const LcHandle* entities, int count);
    // The same from coordinates: one point record; one polyline record of
    // the parts; one polygon record of the rings (nested, wound, closed).
    int WritePoint(double x, double y);
    int WritePolyline(const std::vector<Path>& parts);
    int WritePolygon(std::vector<Path> rings);

    // Writes both files with their final headers and closes the table.
    // Answers false when any file of the set could not be created or
    // written (listed in Failures). Nothing after the first call.
    bool Close();

    // The set's table (fields and rows, one row per record in order).
    cShpDbf* Table() { return table.get(); }
    int32_t GetShapeType() const { return header ? header->ShapeType : 0; }
    // The records written so far.
    int Records() const { return nextRecord - 1; }
    // Rings or parts left out by the last write.
    int LastDropped = 0;
    // The files of the set that could not be created or written.
    QStringList Failures;
    // The path without extension.
    const QString& BaseName() const { return baseName; }

private:
    // Record header and .shx entry for content of that many bytes.
    void BeginRecord(int contentBytes);
    void WriteParts(int32_t type, const std::vector<Path>& parts);
    // Creates (replaces) one file of the set; listed in Failures when it
    // cannot be.
    void CreateFile(cWholeFile& file, const QString& path);
    bool SaveFile(cWholeFile& file, const QString& path, const QByteArray& bytes);

    std::unique_ptr<cShpDbf> table;
    std::unique_ptr<cHeader> header;
    QString baseName;
    cWholeFile shpFile;
    cWholeFile shxFile;
    bool open = false;
    QByteArray shpBuffer;
    QByteArray shxBuffer;
    int32_t nextRecord = 1;
};
