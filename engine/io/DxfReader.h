#pragma once
// DxfReader.h: the DXF reader's state, shared by its two source files
// (DxfReader.cpp: sections, tables and blocks; DxfEntities.cpp: entities).
#include "engine/io/DxfTags.h"
#include "engine/io/DxfText.h"

#include "engine/model/Drawing.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class BlockRefEntity;
class AttributeEntity;
class PolylineEntity;
}

namespace engine::io {

class FileProgress;

namespace dxf {

// What every entity record says besides its geometry.
struct Common {
    QByteArray type;         // the record's DXF type ("LINE")
    QString layer;
    QString linetype;
    QString color = QStringLiteral("ByLayer");
    QString data;
    double linetypeScale = 1;
    bool paperSpace = false;
    bool mirrored = false;   // extrusion (0, 0, -1): x is mirrored
};

class DxfReader {
public:
    DxfReader(const char* data, size_t size, Drawing& target, FileProgress* progress);
    bool read();
    int error() const { return m_error; }
    // What the file held that the drawing did not take, counted per DXF
    // type in the order met: "Entités non lues : SPLINE 3, ACAD_TABLE 1";
    // empty when nothing.
    QString skippedText() const;

private:
    // --- DxfReader.cpp
    bool refuse(int code);
    bool section(const Record& start);
    void header(const Record& record);
    bool tables();
    void tableEntry(const QByteArray& table, const Record& record);
    bool blocks();
    bool entitySection(Block* target, const char* endType);
    bool finish();
    QString text(const Tag& tag) const { return DecodeText(tag.value, tag.size, m_codePage); }
    QString extendedData(const Record& record) const;
    Layer* layerNamed(const QString& name);
    Handle linetypeNamed(const QString& name);
    Handle styleNamed(const QString& name);
    void progress();

    // --- DxfEntities.cpp
    // Reads the entity `record` (and the records that belong to it: the
    // vertices of a POLYLINE, the attributes of an INSERT) into `target`
    // (null: read and drop). False on a failure of the tag reader only;
    // entities with bad geometry are skipped. A record that gives no entity
    // is counted by its type.
    bool entity(Record& record, Block* target);
    // Counts one entity of `type` left out.
    void skip(const QByteArray& type);
    Common common(const Record& record);
    Entity* add(Block* target, std::unique_ptr<Entity> e, const Common& c);
    void line(const Record& r, Block* target);
    void point(const Record& r, Block* target);
    void circle(const Record& r, Block* target, bool arc);
    void ellipse(const Record& r, Block* target);
    void lwpolyline(const Record& r, Block* target);
    bool polyline(Record& r, Block* target);
    void polyfaceFaces(const std::vector<Record>& vertices, const Common& c, Block* target);
    void meshFaces(const std::vector<Record>& vertices, int flags, int m, int n, const Common& c, Block* target);
    void spline(const Record& r, Block* target);
    void dimension(const Record& r, Block* target);
    void text(const Record& r, Block* target);
    void mtext(const Record& r, Block* target);
    bool insert(Record& r, Block* target);
    void attribute(const Record& r, BlockRefEntity& ref);
    void attributeDefinition(const Record& r, Block* target);
    void attributeFields(const Record& r, AttributeEntity& a);
    void hatch(const Record& r, Block* target);
    // A HATCH with our fill mark (DxfFormat.h) given back to the closed
    // polyline read just before it in the same block, as its fill or its
    // lines; false, and nothing done, for any other HATCH.
    bool polylineFill(const Record& r, Block* target, PolylineEntity* polyline);
    void face(const Record& r, Block* target, bool solid);
    void blockReference(const QString& block, const QByteArray& type, Entity* ref);

    const char* m_data;
    TagReader m_tags;
    Drawing& m_d;
    FileProgress* m_progress;
    int m_error = 0;
    CodePage m_codePage = CodePage::Guess;
    int m_pointMode = 0;
    double m_pointSize = 0;
    bool m_havePointMode = false, m_havePointSize = false;
    bool m_sawEof = false;
    QHash<QString, Layer*> m_layers;        // by upper-case name
    QHash<QString, Handle> m_linetypes;
    QHash<QString, Handle> m_styles;
    QHash<QString, Block*> m_blocks;
    struct PendingRef {
        Handle reference;
        QString block;
        QByteArray type;     // INSERT, or the DIMENSION shown by its block
    };
    std::vector<PendingRef> m_pendingRefs;
    QSet<QString> m_dimensionBlocks;         // blocks of dimensions read as ours (upper case)
    std::vector<std::pair<QByteArray, int>> m_skipped;   // DXF type, count
    int m_added = 0;                         // entities taken so far
    PolylineEntity* m_closedPolyline = nullptr;   // the entity just read, when a closed LWPOLYLINE
    Record m_next;                           // the record being read
    bool m_haveNext = false;                 // m_next was read ahead (after vertices, attributes)
};

} // namespace dxf
} // namespace engine::io
