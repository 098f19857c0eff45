// RepresentationFile.cpp: reading, matching and writing the representation
// table (.DLX) of the object classes.
#include "edigeo/RepresentationFile.h"

#include "drawing/binding/EngineIds.h"
#include "drawing/common/Utilities.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/Fields.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/representation/Representation.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <iterator>

namespace {

const QString kBar = QStringLiteral("|");

int IntegerOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// The fields SameRepresentationKey compares, in one text: each blank-trimmed
// field with its length in front, so that no two keys run together.
QString RepresentationKey(const cDefinition& definition)
{
    // Built in one buffer: a table's rows and each class looked up make one.
    using edigeo::AppendNumber;
    QString key;
    key.reserve(definition.LAB.size() + definition.LATT.size() + definition.ATTV.size() + 24);
    AppendNumber(key, definition.Kind);
    for (const QString* field : {&definition.LAB, &definition.LATT, &definition.ATTV}) {
        const QStringView trimmed = QStringView(*field).trimmed();
        key.append(u'|');
        AppendNumber(key, trimmed.size());
        key.append(u':').append(trimmed);
    }
    return key;
}

// The fields a .DLX header names, as column positions (from 0) of its lines;
// -1 for a field the header lacks. Columns after the first empty name do not
// count, and a name given twice takes its last column.
struct DlxColumns {
    enum Field { LAB, TYP, LATT, ATTV, LIB, LITT, ATTL, LAY, COU, TRA, BOR, BLO, VIS, Count };
    int column[Count];

    explicit DlxColumns(const QString& header)
    {
        static const char* const kNames[Count] = {"LAB", "TYP",  "LATT", "ATTV", "LIB", "LITT", "ATTL",
                                                  "LAY", "COU", "TRA",  "BOR",  "BLO", "VIS"};
        std::fill(std::begin(column), std::end(column), -1);
        const QList<QStringView> names = QStringView(header).split(u'|');
        for (qsizetype c = 0; c < names.size() && !names[c].isEmpty(); ++c)
            for (int f = 0; f < Count; ++f)
                if (names[c] == QLatin1String(kNames[f]))
                    column[f] = int(c);
    }
};

// Fills a row from one line, the line split once, so that a header or a
// line of any length costs time in proportion to it.
void FillDlxRow(cDefinition& row, const QString& line, const DlxColumns& columns)
{
    row.Reset();
    const QList<QStringView> values = QStringView(line).split(u'|');
    const auto value = [&](DlxColumns::Field field, bool* present = nullptr) {
        const int c = columns.column[field];
        if (present)
            *present = c >= 0;
        if (c < 0)
            return QString();
        const QString text = c < values.size() ? values[c].toString() : QString();
        return c == 0 ? TrimBlanks(text) : text;
    };
    bool present = false;
    const auto text = [&](DlxColumns::Field field, QString& target) {
        const QString v = value(field, &present);
        if (present)
            target = v;
    };
    const auto number = [&](DlxColumns::Field field, int& target, int fallback) {
        const QString v = value(field, &present);
        if (present)
            target = IntegerOr(v, fallback);
    };
    text(DlxColumns::LAB, row.LAB);
    number(DlxColumns::TYP, row.Kind, 2);
    text(DlxColumns::LATT, row.LATT);
    text(DlxColumns::ATTV, row.ATTV);
    text(DlxColumns::LIB, row.LIB);
    text(DlxColumns::LITT, row.LITT);
    text(DlxColumns::ATTL, row.ATTL);
    text(DlxColumns::LAY, row.LAY);
    number(DlxColumns::COU, row.COU, 7);
    number(DlxColumns::TRA, row.TRA, 0);
    number(DlxColumns::BOR, row.BOR, -1);
    text(DlxColumns::BLO, row.BLO);
    number(DlxColumns::VIS, row.VIS, 1);
}

// The first four fields of a class line, as the save modes match them.
QString LineKey(const cDefinition& definition)
{
    return definition.LAB + kBar + QString::number(definition.Kind) + kBar + definition.LATT + kBar
           + definition.ATTV + kBar;
}

} // namespace

QString DefaultDlxPath()
{
    return SettingsFolder + QStringLiteral("/Defaut.dlx");
}

namespace {

// The bytes of a table file; false when it cannot be read.
bool LoadDlxBytes(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A table is a few hundred lines; anything far larger is no table.
    if (file.size() > 64ll * 1024 * 1024)
        return false;
    bytes = file.readAll();
    return true;
}

QStringList DlxLinesOf(const QByteArray& bytes)
{
    QString text = platform::DecodeUtf8OrAnsi(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

bool LoadDlxLines(const QString& path, QStringList& lines)
{
    QByteArray bytes;
    if (!LoadDlxBytes(path, bytes))
        return false;
    lines = DlxLinesOf(bytes);
    return true;
}

// What a row holds once read: every field a row's reset and its line set.
struct clDefinition::DlxRead {
    struct Row {
        int Kind = 0, LayerId = 0, COU = 7, TRA = 0, BOR = -1, VIS = 1, ImportFlag = 0, ObjectCount = 0;
        LcHandle Layer = 0;
        QString ATTV, AttributeSpec, LAY, BLO, LAB, LIB, LATT, LITT, ATTL;
    };
    QString path;
    QByteArray bytes;
    std::vector<Row> rows;
    int count = 0;
    QHash<QString, size_t> positions;
    size_t indexed = 0;
    int64_t keysMade = 0;
};

namespace {

// The fields of DlxRead::Row, from a row to its copy and back.
template <typename To, typename From>
void CopyReadFields(To& to, const From& from)
{
    to.Kind = from.Kind;
    to.LayerId = from.LayerId;
    to.COU = from.COU;
    to.TRA = from.TRA;
    to.BOR = from.BOR;
    to.VIS = from.VIS;
    to.ImportFlag = from.ImportFlag;
    to.ObjectCount = from.ObjectCount;
    to.Layer = from.Layer;
    to.ATTV = from.ATTV;
    to.AttributeSpec = from.AttributeSpec;
    to.LAY = from.LAY;
    to.BLO = from.BLO;
    to.LAB = from.LAB;
    to.LIB = from.LIB;
    to.LATT = from.LATT;
    to.LITT = from.LITT;
    to.ATTL = from.ATTL;
}

} // namespace

void clDefinition::KeepDlxRead(const QString& path, const QByteArray& bytes, int count)
{
    auto read = std::make_shared<DlxRead>();
    read->path = path;
    read->bytes = bytes;
    read->count = count;
    read->rows.reserve(Rows.size());
    for (const auto& row : Rows)
        CopyReadFields(read->rows.emplace_back(), *row);
    IndexRows();
    read->positions = Index.positions;
    read->indexed = Index.count;
    read->keysMade = Index.keysMade;
    LastDlxRead = std::move(read);
}

bool clDefinition::RowsOfLastDlxRead(const QString& path, const QByteArray& bytes, int& count)
{
    const DlxRead* read = LastDlxRead.get();
    if (!read || read->path != path || read->bytes != bytes)
        return false;
    // New rows, made in the order a reading makes them.
    Rows.reserve(read->rows.size());
    for (const DlxRead::Row& kept : read->rows) {
        auto row = std::make_unique<cDefinition>();
        row->Reset();
        CopyReadFields(*row, kept);
        Rows.push_back(std::move(row));
    }
    Index.positions = read->positions;
    Index.count = read->indexed;
    Index.keysMade = read->keysMade;
    Index.first = Rows.empty() ? nullptr : Rows.front().get();
    Index.last = Index.count == 0 ? nullptr : Rows[Index.count - 1].get();
    count = read->count;
    return true;
}

int clDefinition::ReadDlx(const QString& fileName)
{
    const QString path = fileName.isEmpty() ? DefaultDlxPath() : fileName;
    Rows.clear();
    Index = RowIndex();
    if (!QFileInfo(path).isFile())
        return -1;
    QByteArray bytes;
    if (!LoadDlxBytes(path, bytes))
        return -1;
    int count = 0;
    if (RowsOfLastDlxRead(path, bytes, count))
        return count;
    const QStringList lines = DlxLinesOf(bytes);
    if (lines.isEmpty() || !lines.first().startsWith(QLatin1String("QRX"))) {
        ShowError(QStringLiteral("Fichier incompatible"));
        return 0;
    }
    const DlxColumns columns(lines.value(1));
    for (int i = 2; i < lines.size(); ++i) {
        auto row = std::make_unique<cDefinition>();
        FillDlxRow(*row, lines.at(i), columns);
        cDefinition* added = row.get();
        Rows.push_back(std::move(row));
        ++count;
        // A later line for the same class updates the first row (not its
        // visibility); both rows stay.
        cDefinition* first = RowFor(*added);
        if (first && first != added) {
            first->LAY = added->LAY;
            first->COU = added->COU;
            first->TRA = added->TRA;
            first->BOR = added->BOR;
            first->BLO = added->BLO;
            added->LayerId = first->LayerId;
            added->Layer = first->Layer;
        }
    }
    KeepDlxRead(path, bytes, count);
    return count;
}

int clDefinition::WriteDlxLine(QStringList& lines, const cDefinition& definition)
{
    if (lines.isEmpty())
        lines << kDlxTag << kDlxHeader;
    const QString fields[] = {definition.LAB,
                              QString::number(definition.Kind),
                              definition.LATT,
                              definition.ATTV,
                              definition.LIB,
                              definition.LITT,
                              definition.ATTL,
                              definition.LAY,
                              QString::number(definition.COU),
                              QString::number(definition.TRA),
                              QString::number(definition.BOR),
                              definition.BLO,
                              QString::number(definition.VIS)};
    QString line;
    for (const QString& field : fields)
        line += field + kBar;
    lines.append(line);
    return int(lines.size());
}

void cDefinition::TakeLook(const cDefinition& row)
{
    LAY = row.LAY;
    COU = row.COU;
    TRA = row.TRA;
    BOR = row.BOR;
    VIS = row.VIS;
    BLO = row.BLO;
}

void cDefinition::TakeBaseLook(const cDefinition& base)
{
    TakeLook(base);
    LAY = base.LAY + u'_' + LATT + u' ' + ATTV;
}

int cDefinition::LayerColour() const
{
    // Only a surface class has a fill colour; the others are drawn in COU.
    return Kind == 4 && BOR >= 0 ? BOR : COU;
}

void clDefinition::IndexRows() const
{
    // Rows replaced as a whole (read again, moved away) start a new index.
    const bool same = Index.count <= Rows.size()
                      && (Index.count == 0
                          || (Rows.front().get() == Index.first && Rows[Index.count - 1].get() == Index.last));
    if (!same) {
        Index.positions.clear();
        Index.count = 0;
    }
    for (; Index.count < Rows.size(); ++Index.count) {
        const QString key = RepresentationKey(*Rows[Index.count]);
        if (!Index.positions.contains(key))
            Index.positions.insert(key, Index.count);
        ++Index.keysMade;
    }
    Index.first = Rows.empty() ? nullptr : Rows.front().get();
    Index.last = Rows.empty() ? nullptr : Rows.back().get();
}

cDefinition* clDefinition::RowFor(const cDefinition& definition) const
{
    IndexRows();
    ++Index.keysMade;
    const auto it = Index.positions.constFind(RepresentationKey(definition));
    return it == Index.positions.constEnd() ? nullptr : Rows[*it].get();
}

cDefinition* clDefinition::BaseRowFor(const cDefinition& definition) const
{
    if (definition.ATTV.trimmed().isEmpty())
        return nullptr;
    for (const auto& row : Rows)
        if (row->Kind == definition.Kind && row->LAB.trimmed() == definition.LAB.trimmed()
            && row->LATT.trimmed().isEmpty() && row->ATTV.trimmed().isEmpty())
            return row.get();
    return nullptr;
}

bool clDefinition::TakeTableLook(cDefinition& definition) const
{
    if (const cDefinition* row = RowFor(definition)) {
        definition.TakeLook(*row);
        return true;
    }
    if (const cDefinition* base = BaseRowFor(definition)) {
        definition.TakeBaseLook(*base);
        return true;
    }
    return false;
}

void clDefinition::ApplyRepresentation(cDefinition& definition)
{
    cDefinition* row = RowFor(definition);
    if (!row) {
        // A split value the table lacks takes its unsplit class's look; it
        // gets a row of its own, so that a saved table covers it.
        const cDefinition* base = BaseRowFor(definition);
        if (base)
            definition.TakeBaseLook(*base);
        auto made = std::make_unique<cDefinition>();
        made->CopyFrom(definition);
        Rows.push_back(std::move(made));
        if (!base)
            return;
        row = Rows.back().get();
    }
    definition.TakeLook(*row);
    row->LayerId = definition.LayerId;
    row->Layer = definition.Layer;
    ApplyRowLayer(definition, *row);
    // The first view shows the table's colours, as applying the row in the
    // representation window does.
    if (definition.Layer)
        cLayer(definition.Layer).SetColor(ColorNumberText(definition.LayerColour()));
}

void clDefinition::ApplyRowLayer(cDefinition& definition, cDefinition& row)
{
    // Without a layer there is nothing to move or rename.
    if (!definition.Layer)
        return;
    cLayer own(definition.Layer);
    const LcHandle drawing = own.GetDrawing();
    const LcHandle named = drawing ? FindTableObject(drawing, definition.LAY, LC_OBJ_LAYER) : 0;
    if (named) {
        // The class's entities go to the layer the row names; the class keeps
        // the id of its own layer.
        definition.Layer = named;
        row.Layer = named;
        row.LayerId = cLayer(named).GetId();
    } else {
        own.SetName(definition.LAY);
    }
}

QStringList MergeDlxLines(const clDefinition& classes, const QStringList& existing, DlxSaveMode mode)
{
    QStringList lines;
    if (mode == DlxSaveMode::Replace || existing.isEmpty()) {
        for (const cDefinition* definition : classes.InKeyOrder())
            clDefinition::WriteDlxLine(lines, *definition);
        if (lines.isEmpty())
            lines << kDlxTag << kDlxHeader;
        return lines;
    }
    lines = existing;
    for (const cDefinition* definition : classes.InKeyOrder()) {
        const QString key = LineKey(*definition);
        bool matched = false;
        for (int i = 0; i < lines.size(); ++i) {
            if (!lines.at(i).startsWith(key))
                continue;
            matched = true;
            if (mode == DlxSaveMode::AddAndModify)
                lines.removeAt(i);
            break;
        }
        if (!matched || mode == DlxSaveMode::AddAndModify)
            clDefinition::WriteDlxLine(lines, *definition);
    }
    return lines;
}

bool SaveDlx(const clDefinition& classes, const QString& path, DlxSaveMode mode)
{
    QStringList existing;
    // A table that is there but cannot be read must not be replaced by a
    // file holding only the loaded classes: the save stops.
    if (mode != DlxSaveMode::Replace && QFileInfo(path).isFile() && !LoadDlxLines(path, existing)) {
        ShowError(QStringLiteral("Lecture de ") + path + QStringLiteral(" impossible : la table n'a pas été écrite."));
        return false;
    }
    const QStringList lines = MergeDlxLines(classes, existing, mode);
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        written = file.commit();
    }
    if (!written) {
        ShowError(QStringLiteral("Écriture de ") + path + QStringLiteral(" impossible"));
        return false;
    }
    ShowInfo(QStringLiteral("Table de paramètres ") + path + QStringLiteral(" sauvegardée"));
    return true;
}
