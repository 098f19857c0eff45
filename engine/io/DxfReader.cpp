// DxfReader.cpp: DXF reading: sections, header variables, tables and blocks
// (entities in DxfEntities.cpp).
#include "engine/io/DxfReader.h"

#include "engine/io/BlockCycles.h"
#include "engine/io/DxfFormat.h"
#include "engine/io/FileProgress.h"

#include "engine/model/Engine.h"
#include "engine/model/Entities.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::io {

namespace dxf {

namespace {

// Layers, linetypes, text styles and blocks are looked up under this key, so " Walls" and "WALLS"
// name one object. Any new lookup in these maps has to go through it too.
QString Key(const QString& name)
{
    return name.trimmed().toUpper();
}

// A layer line width (pixels) from a DXF line weight (1/100 mm): 0.25 mm
// stands for one pixel.
int WidthOfLineWeight(int weight)
{
    // The result is rounded to whole pixels but never falls below 1 for a positive weight: 50
    // gives 2, 13 gives 1, and 5 rounds to 0 and is raised to 1. Zero and negative weights give 0.
    return weight > 0 ? std::max(1, int(std::lround(weight / 25.0))) : 0;
}

// A font name from a STYLE's font file: "arial.ttf" gives "arial".
QString FontOfFile(const QString& file)
{
    QString f = file.trimmed();
    // Both separators are looked for whatever the platform, since the path comes from the machine
    // that wrote the file.
    const int slash = int(std::max(f.lastIndexOf(u'/'), f.lastIndexOf(u'\\')));
    if (slash >= 0)
        f = f.mid(slash + 1);
    // A dot in first place is not taken for an extension, so ".ttf" stays whole instead of
    // becoming an empty name.
    const int dot = int(f.lastIndexOf(u'.'));
    if (dot > 0)
        f.truncate(dot);
    return f;
}

} // namespace

// The maps start with what the drawing already holds, so a file's own "0" or "Standard" finds the
// existing object instead of adding a second one. They keep raw pointers to layers and blocks,
// which must stay alive while the reader works.
DxfReader::DxfReader(const char* data, size_t size, Drawing& target, FileProgress* progress)
    : m_data(data), m_tags(data, size), m_d(target), m_progress(progress)
{
    for (TableObject* o : m_d.table(kLayers))
        m_layers.insert(Key(o->name), static_cast<Layer*>(o));
    for (TableObject* o : m_d.table(kLinetypes))
        m_linetypes.insert(Key(o->name), o->handle());
    for (TableObject* o : m_d.table(kTextStyles))
        m_styles.insert(Key(o->name), o->handle());
    for (TableObject* o : m_d.table(kBlocks))
        m_blocks.insert(Key(o->name), static_cast<Block*>(o));
}

// The first code given wins: a specific error set deep in a section survives the general
// kErrorRead that read() reports on the way out. It returns false so that callers can refuse and
// leave in one statement.
bool DxfReader::refuse(int code)
{
    if (m_error == kErrorNone)
        m_error = code;
    return false;
}

void DxfReader::progress()
{
    if (m_progress)
        m_progress->advance(int64_t(m_tags.position()));
}

// Sections are handled in file order and write straight into the drawing. Names in block
// references are resolved last, in finish(). On false the drawing may be half filled, and ReadDxf
// resets it.
bool DxfReader::read()
{
    static const char kBinary[] = "AutoCAD Binary DXF";
    // The "- 1" leaves the string's closing zero out of both the length test and the comparison.
    // The size is tested first so that memcmp stays inside a short buffer.
    if (m_tags.size() >= sizeof kBinary - 1 && std::memcmp(m_data, kBinary, sizeof kBinary - 1) == 0)
        return refuse(kErrorFormat);
    if (m_progress)
        m_progress->setMaximum(int64_t(m_tags.size()));
    while (NextRecord(m_tags, m_next)) {
        progress();
        if (m_next.is("EOF")) {
            m_sawEof = true;
            break;
        }
        if (m_next.is("SECTION") && !section(m_next))
            return refuse(kErrorRead);
        // Anything else between sections is passed over.
    }
    // Running out of tags is not enough for success: without an EOF record the file counts as
    // truncated.
    if (m_tags.failed() || !m_sawEof)
        return refuse(kErrorRead);
    return finish();
}

// Returns true once the section's ENDSEC has been consumed, and false when the data or the file
// ends before it. HEADER has no records of its own, so after reading it control falls through to
// the skipping loop below, which finds ENDSEC.
bool DxfReader::section(const Record& start)
{
    const Tag* name = start.find(2);
    if (name && name->is("HEADER"))
        header(start);   // the variables are the tags of the SECTION record
    else if (name && name->is("TABLES"))
        return tables();
    else if (name && name->is("BLOCKS"))
        return blocks();
    else if (name && name->is("ENTITIES"))
        return entitySection(m_d.modelSpace(), "ENDSEC");
    // The rest of the section (all of it for CLASSES, OBJECTS, ...) is skipped.
    while (NextRecord(m_tags, m_next)) {
        if (m_next.is("ENDSEC"))
            return true;
        if (m_next.is("EOF"))
            return false;
    }
    return false;
}

void DxfReader::header(const Record& record)
{
    // Code 9 names a variable and the tags after it hold its value, so the name is remembered from
    // one tag to the next. The code is checked along with the name, since a value's meaning
    // depends on both.
    QByteArray variable;
    QByteArray version;
    bool havePage = false;
    CodePage page = CodePage::Windows1252;
    for (const Tag& t : record.tags) {
        if (t.code == 9) {
            variable = t.trimmed().toUpper();
            continue;
        }
        if (variable == "$ACADVER" && t.code == 1)
            version = t.trimmed().toUpper();
        else if (variable == "$DWGCODEPAGE" && t.code == 3) {
            // The page is held back until the loop ends because the version, which may come later,
            // can overrule it. "AC1015" gives 1015 and keeps the page; "AC1027" gives 1027 and
            // selects UTF-8.
            page = CodePageFromName(t.trimmed());
            havePage = true;
        } else if (variable == "$PDMODE" && t.code == 70) {
            m_pointMode = t.integer();
            m_havePointMode = true;
        } else if (variable == "$PDSIZE" && t.code == 40) {
            m_pointSize = t.real();
            m_havePointSize = true;
        }
    }
    // From AC1021 (2007) on, texts are UTF-8 whatever the code page says.
    if (version.startsWith("AC") && version.mid(2).toInt() >= 1021)
        m_codePage = CodePage::Utf8;
    else
        m_codePage = havePage ? page : CodePage::Windows1252;
}

// The outer loop looks for TABLE records and the inner one hands over entries up to ENDTAB. An
// ENDSEC met inside a table is accepted as the end of both. If the inner read fails, the outer one
// fails as well and the result is false.
bool DxfReader::tables()
{
    while (NextRecord(m_tags, m_next)) {
        progress();
        if (m_next.is("ENDSEC"))
            return true;
        if (m_next.is("EOF"))
            return false;
        if (!m_next.is("TABLE"))
            continue;
        const Tag* name = m_next.find(2);
        const QByteArray table = name ? name->trimmed().toUpper() : QByteArray();
        while (NextRecord(m_tags, m_next)) {
            if (m_next.is("ENDTAB"))
                break;
            if (m_next.is("ENDSEC"))
                return true;
            if (m_next.is("EOF"))
                return false;
            tableEntry(table, m_next);
        }
    }
    return false;
}

// A 1001 tag opens the data of one application, which lasts until the next 1001. Strings of our
// application are joined in order without a separator, so a text split over several 1000 tags
// comes back whole.
QString DxfReader::extendedData(const Record& record) const
{
    QString data;
    bool ours = false;
    for (const Tag& t : record.tags) {
        if (t.code == 1001)
            ours = t.is(kDxfApplication);
        else if (ours && t.code == 1000)
            data += text(t);
    }
    return data;
}

// Entries without a name are ignored, as are tables other than LTYPE, LAYER and STYLE. A layer
// finds its linetype among those already read, so it depends on LTYPE coming before LAYER in the
// file.
void DxfReader::tableEntry(const QByteArray& table, const Record& record)
{
    const Tag* nameTag = record.find(2);
    const QString name = nameTag ? text(*nameTag).trimmed() : QString();
    if (name.isEmpty())
        return;
    const QString key = Key(name);
    if (table == "LTYPE") {
        if (m_linetypes.contains(key))
            return;   // ByLayer, ByBlock and Continuous exist already
        Linetype* lt = m_d.addLinetype(name);
        for (const Tag& t : record.tags) {
            // The cap of 256 dashes bounds what a malformed entry can store; further ones are
            // dropped.
            if (t.code == 3)
                lt->description = text(t);
            else if (t.code == 49 && lt->dashes.size() < 256)
                lt->dashes.push_back(t.real());
        }
        m_linetypes.insert(key, lt->handle());
    } else if (table == "LAYER") {
        // A layer that exists already is updated in place, which is how the drawing's "0" takes on
        // the file's properties.
        Layer* l = m_layers.value(key);
        if (!l) {
            l = m_d.addLayer(name);
            m_layers.insert(key, l);
        }
        bool trueColor = false;
        for (const Tag& t : record.tags) {
            switch (t.code) {
            case 62: {
                const int c = t.integer(7);
                l->visible = c >= 0;
                // The sign carries visibility and the magnitude the colour: -3 is colour 3,
                // switched off. Magnitudes outside 1 to 255 become 7. A true colour already read
                // is not overwritten, so code 420 wins in either order.
                if (!trueColor)
                    l->setColorIndex(std::abs(c) >= 1 && std::abs(c) <= 255 ? std::abs(c) : 7);
                break;
            }
            case 420: {
                const int rgb = t.integer();
                // DXF packs red in the high byte and the drawing wants it in the low one, so red
                // and blue change places while green stays: 0xFF8000 becomes 0x0080FF.
                l->setColorValue(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
                trueColor = true;
                break;
            }
            case 70:
                if (t.integer() & 1)
                    l->visible = false;   // frozen
                l->locked = t.integer() & 4;
                break;
            case 6: {
                const Handle lt = m_linetypes.value(Key(text(t)), 0);
                // An unknown linetype falls back to the continuous one, or to 0 when the drawing
                // has none.
                l->linetype = lt ? lt : (m_d.continuous() ? m_d.continuous()->handle() : 0);
                break;
            }
            case 290: l->printable = t.integer(1) != 0; break;
            case 370: l->lineWidth = WidthOfLineWeight(t.integer()); break;
            default: break;
            }
        }
        const QString data = extendedData(record);
        if (!data.isEmpty())
            l->data = data;
    } else if (table == "STYLE") {
        const Tag* flags = record.find(70);
        if (flags && (flags->integer() & 1))
            return;   // a shape file, not a text style
        const Tag* fontTag = record.find(3);
        const QString font = fontTag ? FontOfFile(text(*fontTag)) : QString();
        // For a style that exists, just the font is replaced, and an entry without a font file
        // leaves the old font alone.
        if (const Handle h = m_styles.value(key, 0)) {
            if (!font.isEmpty())
                static_cast<TextStyle*>(m_d.textStyle(h))->font = font;
            return;
        }
        m_styles.insert(key, m_d.addTextStyle(name, font)->handle());
    }
}

// A block's entities are read right after its BLOCK record, up to ENDBLK. Blocks that are dropped
// go through the same reading with a null target, since their records must still be consumed to
// reach the next block.
bool DxfReader::blocks()
{
    while (NextRecord(m_tags, m_next)) {
        progress();
        if (m_next.is("ENDSEC"))
            return true;
        if (m_next.is("EOF"))
            return false;
        if (!m_next.is("BLOCK"))
            continue;
        const Tag* nameTag = m_next.find(2);
        const QString name = nameTag ? text(*nameTag).trimmed() : QString();
        const QString key = Key(name);
        double base[3] = {0, 0, 0};
        for (const Tag& t : m_next.tags)
            if (t.code == 10 || t.code == 20 || t.code == 30)
                base[t.code / 10 - 1] = t.real();
        Block* target = nullptr;
        if (key == QLatin1String("*MODEL_SPACE") || key == QLatin1String("$MODEL_SPACE")) {
            target = m_d.modelSpace();
        } else if (key.startsWith(QLatin1String("*PAPER_SPACE")) || key.startsWith(QLatin1String("$PAPER_SPACE"))
                   || name.isEmpty()) {
            target = nullptr;   // paper space content and nameless blocks are dropped
        } else {
            target = m_d.addBlock(name, base[0], base[1]);
            target->baseZ = base[2];
            // When a name occurs twice, the map keeps the first block, and references by that name
            // resolve to it.
            if (!m_blocks.contains(key))
                m_blocks.insert(key, target);
        }
        if (!entitySection(target, "ENDBLK"))
            return false;
    }
    return false;
}

bool DxfReader::entitySection(Block* target, const char* endType)
{
    for (;;) {
        // Reading a POLYLINE or INSERT can run one record past its end. That record is then
        // already in m_next and must be handled before another is fetched, or it would be lost.
        if (!m_haveNext && !NextRecord(m_tags, m_next))
            return false;
        m_haveNext = false;
        progress();
        // The expected end is tested before the general stop below; otherwise ENDSEC, the proper
        // end of ENTITIES, would be taken for an error.
        if (m_next.is(endType))
            return true;
        if (m_next.is("ENDSEC") || m_next.is("EOF") || m_next.is("BLOCK"))
            return false;   // a block without its end
        if (!entity(m_next, target))
            return false;
    }
}

// An empty name means layer "0". A name no LAYER entry defined gets a new layer in colour 7,
// recorded so that later entities share it.
Layer* DxfReader::layerNamed(const QString& name)
{
    const QString key = Key(name);
    if (key.isEmpty())
        return m_d.layerZero();
    if (Layer* l = m_layers.value(key))
        return l;
    Layer* l = m_d.addLayer(name.trimmed());
    l->setColorText(QStringLiteral("7"));
    m_layers.insert(key, l);
    return l;
}

// Zero is returned for ByLayer, for an empty name and for an unknown linetype alike, so the caller
// can't tell them apart.
Handle DxfReader::linetypeNamed(const QString& name)
{
    const QString key = Key(name);
    if (key.isEmpty() || key == QLatin1String("BYLAYER"))
        return 0;
    return m_linetypes.value(key, 0);
}

Handle DxfReader::styleNamed(const QString& name)
{
    const Handle h = m_styles.value(Key(name), 0);
    if (h)
        return h;
    return m_d.standardStyle() ? m_d.standardStyle()->handle() : 0;
}

// References wait until here because a block may be used before its definition has been read. The
// order matters: references are bound first, then unused dimension pictures go, and the search for
// cycles runs on what is left.
bool DxfReader::finish()
{
    QSet<QString> shown;
    for (const PendingRef& pending : m_pendingRefs) {
        auto* ref = static_cast<BlockRefEntity*>(Handles().findAs<Entity>(pending.reference, ObjectKind::Entity));
        if (!ref)
            continue;
        const QString key = Key(pending.block);
        if (Block* b = m_blocks.value(key)) {
            ref->blockShown = b->handle();
            shown.insert(key);
        } else {
            m_d.eraseEntity(ref);   // a reference to a block the file lacks
            skip(pending.type);
        }
    }
    // The blocks of the dimensions read as ours held only their picture.
    QVector<Block*> pictures;
    for (const QString& key : std::as_const(m_dimensionBlocks))
        if (Block* b = m_blocks.value(key); b && !shown.contains(key)) {
            // A dimension's block that some reference also shows is kept, because deleting it
            // would leave that reference without content.
            pictures.push_back(b);
            m_blocks.remove(key);
        }
    m_d.deleteBlocks(pictures);
    if (FindBlockCycle(m_d))
        return refuse(kErrorCycle);
    // The file's point display, when it gives one, replaces the drawing's.
    if (m_havePointMode)
        m_d.pointMode = m_pointMode;
    // A size of zero or less in the file leaves the drawing's own size in place.
    if (m_havePointSize && m_pointSize > 0)
        m_d.pointSize = m_pointSize;
    m_d.touch();
    return true;
}

QString DxfReader::skippedText() const
{
    if (m_skipped.empty())
        return QString();
    QStringList parts;
    for (const auto& [type, count] : m_skipped)
        parts << QString::fromLatin1(type) + u' ' + QString::number(count);
    return QStringLiteral("Entités non lues : ") + parts.join(QStringLiteral(", "));
}

} // namespace dxf

bool ReadDxf(const char* data, size_t size, Drawing& target, FileProgress* progress)
{
    dxf::DxfReader reader(data, size, target, progress);
    if (reader.read()) {
        target.skippedOnRead = reader.skippedText();
        return true;
    }
    TheEngine().setError(reader.error() ? reader.error() : kErrorRead);
    // A refusal can come after layers, blocks and entities were added, so the drawing is emptied
    // rather than handed back half read.
    target.resetAsNew();
    return false;
}

} // namespace engine::io
