#pragma once
// GKML.h: cGKML, one KML 2.2 document built as a list of lines and saved as
// UTF-8 (no byte-order mark, CR LF after each entry). The KML export window
// writes, through it, one set of styles and one folder per exported layer,
// every placemark in WGS84 through a coordinate conversion.
//
// Every text given is made safe for XML on the way in: "& < > \" '" become
// entities, C0 control characters other than TAB, LF and CR are dropped, and
// "]]>" inside a CDATA section is split so that the section stays whole.
//
// One placemark per object: AddPolylines takes every polyline of an object
// (the entities of its attribute record); closed ones give a Polygon whose
// rings are classed by nesting (an outer ring and its holes), several outer
// rings or several lines a MultiGeometry.
#include "drawing/binding/EngineBinding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace GeoConversion {
class CConversion;
}
class cPointTexts;

// Where a document goes piece by piece while it is made (a file being
// written): each piece follows the one before it, cut anywhere.
class cKmlSink {
public:
    virtual ~cKmlSink() = default;
    virtual void Take(QByteArray piece) = 0;
};

// The lines of a KML document as the file holds them: UTF-8, each followed by
// CR LF, with where each begins (a document of thousands of placemarks is
// written without a string per line). With a sink, the text goes to it in
// pieces of at least kPiece bytes as they fill (the rest at Flush), and the
// line starts are not kept.
class cKmlText {
public:
    static constexpr qsizetype kPiece = 16 * 1024;
    explicit cKmlText(cKmlSink* sink = nullptr) : sink_(sink) {}
    cKmlText& operator<<(const QString& line);
    // A line of ASCII text (the document's fixed lines), as it is.
    cKmlText& operator<<(const char* line);
    void AppendAscii(const QByteArray& line);
    // Lines of ASCII text each ending in CR LF (coordinates), as they are.
    void AppendLines(const char* data, qsizetype length);
    // One line of three pieces: ASCII, a text (in UTF-8) or bytes, ASCII.
    void Line(const char* head, const QString& middle, const char* tail);
    void Line(const char* head, const QByteArray& middle, const char* tail);
    void clear();
    // Hands what is held to the sink.
    void Flush();
    const QByteArray& Bytes() const { return bytes; }
    QStringList ToLines() const;

private:
    void Append(const char* data, qsizetype length);
    void Line(const char* data, qsizetype length);
    void Start(qsizetype at);
    void Filled();
    cKmlSink* sink_ = nullptr;
    QByteArray bytes;
    std::vector<qsizetype> starts;
};

// The text with "& < > \" '" as entities and C0 controls other than TAB, LF
// and CR left out: "R & D" gives "R &amp; D".
QString KmlEscape(const QString& text);
// The text for the inside of a CDATA section: C0 controls left out and every
// "]]>" written "]]]]><![CDATA[>".
QString KmlCData(const QString& text);
// A number in the general format with "." whatever the locale: up to 15
// significant digits, no decimal part for an integer value.
QString KmlNumber(double value);

class cGKML {
public:
    // Coordinates go through the conversion given, else through the active
    // document's (V) at each point. With a sink, the document goes to it
    // as it is made, the last piece at End (Lines and SaveToFile then have
    // only what is not sent yet).
    explicit cGKML(GeoConversion::CConversion* conversion = nullptr, cKmlSink* sink = nullptr);
    ~cGKML();
    cGKML(const cGKML&) = delete;
    cGKML& operator=(const cGKML&) = delete;

    // ---- Document frame
    void Begin(const QString& title, const QString& info);
    void End();
    // Writes every line followed by CR LF, then releases the list. False
    // when the file could not be created or written whole.
    bool SaveToFile(const QString& path);

    // ---- Folders
    void BeginFolder(const QString& name, const QString& description);
    void EndFolder();

    // ---- Styles (ids are the layer names, escaped here)
    void AddLineStyle(const QString& id, int32_t lineColour, int lineOpacity, int width, int32_t fillColour,
                      int fillOpacity);
    void AddLabelStyle(const QString& id, int32_t colour, double scale);
    void AddIconStyle(const QString& id, const QString& href);

    // ---- Placemarks: 1 when written, 0 when not
    // One entity as one object.
    int AddPolyline(LcHandle entity, const QString& label, const QString& description, int visibility);
    // The polylines of one object: closed ones give the rings of one
    // Polygon (a MultiGeometry of Polygons for several outer rings), open
    // ones the lines (a MultiGeometry for several); each path of a
    // multi-path polyline is one ring or line. The style is the first
    // entity's layer. 0 without a polyline, or when a point is refused by
    // the conversion (counted in RefusedObjects).
    int AddPolylines(const std::vector<LcHandle>& entities, const QString& label, const QString& description,
                     int visibility);
    int AddPoint(LcHandle entity, const QString& name, const QString& description, int visibility);
    int AddInsertPoint(LcHandle entity, const QString& name, const QString& description, int visibility);
    int AddBlockRef(LcHandle entity, const QString& name, const QString& description, int visibility);
    int AddText(LcHandle entity, const QString& description, int visibility);

    // The lines written so far (empty after SaveToFile).
    const QStringList& Lines() const;
    int OpenFolders() const { return openFolders; }
    // Objects left out because the conversion refused one of their points.
    int RefusedObjects() const { return refused; }

    // ---- Inner steps
    void BeginLinePlacemark(const QString& name, const QString& description, const QString& style, int visibility);
    void BeginLineString();
    void EndLineString();
    void EndLinePlacemark();
    // With multi, the head's Polygon opens a MultiGeometry of Polygons.
    void BeginPolygonPlacemark(const QString& name, const QString& description, const QString& style,
                               int visibility, bool multi = false);
    void BeginOuterRing();
    void EndOuterRing();
    void EndPolygonPlacemark();
    // The coordinate text of (x, y) as one line; false (nothing written) when
    // the conversion refuses the point.
    bool AddCoordinate(double x, double y);
    // The point template; false (nothing written) when the point is refused.
    bool WritePointPlacemark(const QString& name, const QString& description, const QString& style, double x,
                             double y, int visibility);
    // "longitude,latitude" of the drawing point; false when refused.
    bool CoordinateText(double x, double y, QString& text);
    bool CoordinateText(double x, double y, QByteArray& text);

private:
    // The coordinate text of the point, converted once while the systems
    // stay the same; false when refused.
    bool PointText(double x, double y, const char*& text, int& length);
    // The lines of ring r of ringLines.
    void WriteRing(size_t r);
    // The first five lines of the line and polygon heads.
    void PlacemarkHead(const QString& name, const QString& description, const QString& style, int visibility);
    cKmlText& L();
    GeoConversion::CConversion* Conversion() const;

    GeoConversion::CConversion* conversion_ = nullptr;
    cKmlSink* sink_ = nullptr;
    std::unique_ptr<cKmlText> lines;
    mutable QStringList linesShown; // Lines()' copy
    // The coordinate texts of the points converted so far, for these systems.
    std::unique_ptr<cPointTexts> converted;
    GeoConversion::CConversion* cachedConversion = nullptr;
    int32_t cachedSource = 0;
    int32_t cachedDestination = 0;
    // The coordinate lines of the object being written, ring after ring
    // (kept from one object to the next: no allocation per placemark).
    QByteArray ringLines;
    std::vector<qsizetype> ringEnds;
    int openFolders = 0;
    int refused = 0;
};

// The escaped name of the entity's layer (the style ids' text).
QString KmlLayerName(LcHandle entity);
