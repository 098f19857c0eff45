#pragma once
// DxfReader.h: the DXF reader's state, shared by its two source files
// (DxfReader.cpp: sections, tables and blocks; DxfEntities.cpp: entities).
#include "engine/io/DxfTags.h"
#include "engine/io/DxfText.h"

#include "engine/model/Drawing.h"

#include <QHash>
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
    // entities with bad geometry are skipped.
    bool entity(Record& record, Block* target);
    Common common(const Record& record);
    Entity* add(Block* target, std::unique_ptr<Entity> e, const Common& c);
    void line(const Record& r, Block* target);
    void point(const Record& r, Block* target);
    void circle(const Record& r, Block* target, bool arc);
    void ellipse(const Record& r, Block* target);
    void lwpolyline(const Record& r, Block* target);
    bool polyline(Record& r, Block* target);
    void text(const Record& r, Block* target);
    void mtext(const Record& r, Block* target);
    bool insert(Record& r, Block* target);
    void attribute(const Record& r, BlockRefEntity& ref);
    void attributeDefinition(const Record& r, Block* target);
    void attributeFields(const Record& r, AttributeEntity& a);
    void hatch(const Record& r, Block* target);
    void face(const Record& r, Block* target, bool solid);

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
    std::vector<std::pair<Handle, QString>> m_pendingRefs;   // reference, block name
    Record m_next;                           // the record being read
    bool m_haveNext = false;                 // m_next was read ahead (after vertices, attributes)
};

} // namespace dxf
} // namespace engine::io
