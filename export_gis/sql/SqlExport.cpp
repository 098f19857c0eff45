// SqlExport.cpp: the script writer of the PostGIS SQL export and its run.
#include "export_gis/sql/SqlExport.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/NumberText.h"
#include "drawing/common/RingNesting.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/Selection.h"
#include "drawing/wrappers/TableObjects.h"
#include "drawing/wrappers/Texts.h"
#include "edigeo/Attributes.h"
#include "edigeo/Dictionary.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/Reader.h"
#include "export_gis/DrawingIndex.h"
#include "export_gis/ExportFeedback.h"
#include "export_gis/sql/SqlText.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <numbers>

namespace {

// Appends "x y", each with three decimals (nine in degrees).
void AppendPair(QString& text, double x, double y, bool degrees)
{
    AppendCoordinate(text, x, degrees);
    text += u' ';
    AppendCoordinate(text, y, degrees);
}

// AttributeSpec is cut at this separator into one item per attribute, and each item at the
// backslash into its fields (see WriteCreateTable).
const QString kSeparator = QStringLiteral("|");
const QString kBackslash = QStringLiteral("\\");
// Bar 2 moves by steps of 5 entities.
constexpr int kBarStep = 5;
// The lines a script starts with.
constexpr int kOpeningLines = 3;

// The fallback also covers an empty text and a number too large for int, since toInt reports both
// as not ok.
int IntegerOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// The column type of a dictionary value type (index of "ABCDEINPRT"):
// E 4 and R 8 real, I 5 and N 6 integer, the others text.
char ColumnType(const cDIC* entry)
{
    // A code the dictionary doesn't know becomes a text column, which takes a value of any form.
    if (!entry)
        return 'T';
    switch (entry->TYP) {
    case 4:
    case 8:
        return 'R';
    case 5:
    case 6:
        return 'I';
    default:
        return 'T';
    }
}

// Appends "POINT(x y)".
void AppendPoint(QString& out, double x, double y, bool degrees)
{
    out += QLatin1String("POINT(");
    AppendPair(out, x, y, degrees);
    out += u')';
}

// Appends "(x y,x y,...)" of the vertices; with closed, the first vertex
// again at the end when the last one differs from it (CloseRing).
void AppendVertexList(QString& out, const gRing& vertices, bool closed, bool degrees)
{
    out += u'(';
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (i > 0)
            out += u',';
        AppendPair(out, vertices[i].x, vertices[i].y, degrees);
    }
    // WKT wants a polygon ring to end on its first vertex. Vertices (0,0) (1,0) (1,1) get a fourth
    // pair 0.000 0.000, while a ring that already ends on (0,0) is left alone. Lines pass closed =
    // false and stay open.
    if (closed && !vertices.empty() && !(vertices.back() == vertices.front())) {
        out += u',';
        AppendPair(out, vertices.front().x, vertices.front().y, degrees);
    }
    out += u')';
}

// Room for the text of the vertices of these rings.
qsizetype TextSizeOf(const std::vector<gRing>& rings)
{
    qsizetype vertices = 0;
    for (const gRing& ring : rings)
        vertices += qsizetype(ring.size()) + 1;
    // An estimate for reserving memory only: a longer text still fits, it just reallocates. The
    // extra vertex per ring above is the repeated closing one. One ring of 4 vertices gives 5 * 24
    // + 256 = 376 characters.
    return vertices * 24 + 256;
}

} // namespace

// Lists the classes that have objects, in key order. Without perClass, the classes of one label
// share a row: the first one met gives its name, tick and Definition, and the later ones only add
// their count, so counts of 3 and 2 under one label give one row of 5.
std::vector<stSqlRow> SqlClassRows(cEDIGEO& reader, bool perClass)
{
    std::vector<stSqlRow> rows;
    QHash<QString, size_t> byLabel;
    for (cDefinition* definition : reader.Classes.InKeyOrder()) {
        if (definition->ObjectCount < 1)
            continue;
        // Done before the merge below, so it also runs for a class that gets no row of its own,
        // and before VIS is read for the tick.
        SetExportFlagFromLayer(reader, *definition);
        if (!perClass) {
            const auto found = byLabel.constFind(definition->LAB);
            if (found != byLabel.constEnd()) {
                // The map holds row numbers rather than pointers, because push_back may move the
                // rows.
                rows[*found].Count += definition->ObjectCount;
                continue;
            }
        }
        stSqlRow row;
        row.Code = definition->LAB;
        row.Count = definition->ObjectCount;
        row.Name = definition->LIB;
        if (perClass) {
            row.Name += u' ' + definition->ATTL;
            if (definition->Kind == 5)
                row.Name += QStringLiteral(" (Texte)");
        }
        row.Definition = definition;
        row.Ticked = definition->VIS != 0;
        byLabel.insert(row.Code, rows.size());
        rows.push_back(row);
    }
    return rows;
}

cSqlExport::cSqlExport(cEDIGEO& reader, cExportFeedback& feedback) : Reader(reader), Feedback(feedback) {}

void cSqlExport::Note(const QString& line)
{
    Feedback.Detail(line);
    Feedback.Report(line);
}

// ---- Scripts

QString cSqlExport::ScriptName(const QString& table) const
{
    // With one file per table, this builds the script's path from the table name. The result is
    // empty when the name is refused, which OpenSqlFile treats as a failure.
    QString folder = QDir::cleanPath(OutputFolder);
    if (Options.SubFolder)
        folder += QStringLiteral("/WKT");
    return OutputFileName(folder, NameToIdentifier(table), QStringLiteral(".sql"), QStringLiteral("_"));
}

bool cSqlExport::OpenSqlFile(const QString& name)
{
    // Opening a script finishes the one before it, so with one file per table each script is
    // written when the next table starts. On the first call there are no lines yet and the flush
    // does nothing.
    if (!FlushSqlFile())
        return false;
    // The meaning of name depends on the option: a table name with one file per table, otherwise
    // the full path of the single script.
    ScriptPath = Options.OneFilePerCode ? ScriptName(name) : name;
    if (ScriptPath.isEmpty()) {
        // A name that would lead out of the output folder.
        FailedScript = QDir::cleanPath(OutputFolder) + u'/' + name;
        Feedback.Error(QStringLiteral("Impossible d'écrire le fichier ") + FailedScript);
        Failed = true;
        return false;
    }
    // The number of these lines must equal kOpeningLines, by which WriteCreateTable knows whether
    // a table is the first of its script. The encoding named here must be that of the bytes
    // SqlScriptBytes produces. With standard_conforming_strings on, a backslash in a literal is an
    // ordinary character.
    Lines = {QStringLiteral("BEGIN;"), QStringLiteral("SET CLIENT_ENCODING TO 'WIN1252';"),
             QStringLiteral("SET standard_conforming_strings TO on;")};
    Tables.clear();
    CurrentTable = -1;
    return true;
}

// Forgets the script held in memory without writing it. Scripts already on disk and listed in
// Scripts stay.
void cSqlExport::DropSqlFile()
{
    Lines.clear();
    Tables.clear();
    CurrentTable = -1;
    ScriptPath.clear();
}

bool cSqlExport::FlushSqlFile()
{
    // No lines means no script is open, which counts as success.
    if (Lines.isEmpty()) {
        DropSqlFile();
        return true;
    }
    // Only now are the text widths final, since AppendCell widens a column as values arrive. Each
    // table's reserved line is therefore filled here, just before writing.
    for (const Table& table : Tables)
        Lines[table.createLine] = CreateTableLine(table);
    Lines.append(QStringLiteral("COMMIT;"));
    // Copied because DropSqlFile clears ScriptPath, while the error message and the list of
    // scripts still need it.
    const QString path = ScriptPath;
    QFile file(path);
    // The tests run left to right and stop at the first failure, so EndRewrite is reached only
    // after a full open and write. Whatever the outcome, the script leaves memory; a failure sets
    // Failed, which makes Stop end the run.
    const bool written = !path.isEmpty() && OpenForRewrite(file) && file.write(SqlScriptBytes(Lines)) >= 0
                         && EndRewrite(file);
    file.close();
    DropSqlFile();
    if (!written) {
        FailedScript = path;
        Feedback.Error(QStringLiteral("Impossible d'écrire le fichier ") + path);
        Failed = true;
        return false;
    }
    Scripts.append(path);
    return true;
}

// ---- Tables

QString cSqlExport::UniqueTableName(const cDefinition* definition, const QString& name)
{
    // Names stay unique over the whole run, across scripts too, because only Run empties
    // UsedNames. The suffix accumulates: when "voie" is taken, a text class tries "voie_texte",
    // then "voie_texte_1", then "voie_texte_1_2"; another class tries "voie_1", then "voie_1_2".
    const QString base = SqlIdentifier(name.trimmed());
    QString suffix;
    QString candidate = base;
    int counter = 0;
    while (UsedNames.contains(candidate)) {
        if (definition && definition->Kind == 5 && !candidate.contains(QLatin1String("_texte")))
            suffix += QStringLiteral("_texte");
        else
            suffix += u'_' + QString::number(++counter);
        // The base is shortened, never the suffix, so the part that tells two long names apart
        // survives the length limit. At least one character of the base is kept.
        candidate = base.left(std::max<qsizetype>(1, kSqlTableNameMaxBytes - suffix.size())) + suffix;
    }
    UsedNames.insert(candidate);
    return candidate;
}

// Appends the statements that make the table named TableName and makes it the current one for the
// row writers. A null definition gives a GEOMETRY table without attributes. The script must be
// open and TableName already unique.
void cSqlExport::WriteCreateTable(cDefinition* definition)
{
    // The first table uses the BEGIN of the opening lines; a later one closes the transaction of
    // the table before it.
    if (Lines.size() > kOpeningLines) {
        // Each table in a transaction of its own.
        Lines.append(QStringLiteral("COMMIT;"));
        Lines.append(QStringLiteral("BEGIN;"));
    }
    Lines.append(QString());
    Table table;
    table.name = TableName;
    table.text = definition && definition->Kind == 5;
    // Holds the names already taken in this table. Starting with gid keeps an attribute off the
    // key's name: a second "gid" becomes "gid_2", the next "gid_3".
    QSet<QString> names{QStringLiteral("gid")};
    auto addColumn = [&](Column column) {
        QString name = column.name;
        for (int k = 2; names.contains(name); ++k)
            name = column.name + u'_' + QString::number(k);
        column.name = name;
        names.insert(name);
        table.columns.push_back(column);
    };
    // A column with an empty code takes its value from the text entity itself, one with a code
    // from the attribute record. WriteTextRow and AppendAttributeValues both rely on this
    // distinction.
    if (table.text) {
        table.geometryColumn = QStringLiteral("the_geom");
        table.geometryType = QStringLiteral("POINT");
        names.insert(table.geometryColumn);
        addColumn({QStringLiteral("text"), QString(), 'T', 80});
        addColumn({QStringLiteral("haut"), QString(), 'R', 0});
        addColumn({QStringLiteral("angle"), QString(), 'R', 0});
        if (Reader.OptInsee) {
            addColumn({QStringLiteral("depart"), Reader.DepartFieldName, 'T', 3});
            addColumn({QStringLiteral("cinsee"), Reader.CommuneFieldName, 'T', 3});
            addColumn({QStringLiteral("code_insee"), QStringLiteral("CODE_INSEE"), 'T', 5});
        }
    } else {
        table.geometryColumn = Options.PostGis ? QStringLiteral("the_geom") : QStringLiteral("geom");
        // Reserved before the attributes are added, so that an attribute of the same name gets the
        // suffix and not the geometry.
        names.insert(table.geometryColumn);
        switch (definition ? definition->Kind : 0) {
        case 2:
            table.geometryType = QStringLiteral("POINT");
            break;
        case 3:
            // A line object of several entities is one row: MULTILINESTRING
            // with or without PostGIS compatibility, as surfaces are
            // MULTIPOLYGON in both.
            table.geometryType = QStringLiteral("MULTILINESTRING");
            break;
        case 4:
            table.geometryType = QStringLiteral("MULTIPOLYGON");
            break;
        default:
            table.geometryType = QStringLiteral("GEOMETRY");
            break;
        }
        const int n = definition ? definition->CountAttributes() : 0;
        const QStringList items = definition ? definition->AttributeSpec.split(kSeparator) : QStringList();
        for (int i = 0; i < n && i < items.size(); ++i) {
            // In an item, field 1 is the attribute's code and field 2 its width. A width that is
            // no number counts as 10, and one below 1 as 1. It is only a starting width for text
            // columns and has no effect on numeric ones.
            const QString code = GetField(items[i], 1, kBackslash).trimmed();
            const char type = ColumnType(Reader.Dictionary.FindByLabel(NameToIdentifier(code)));
            const int width = IntegerOr(GetField(items[i], 2, kBackslash), 10);
            addColumn({SqlIdentifier(code, 63), code, type, std::max(1, width)});
        }
    }
    // The geometry comes last and gid is left out, as SERIAL numbers the rows by itself. Row
    // writers must give their values in the order of table.columns, then the geometry.
    table.columnList = u'(';
    for (const Column& column : table.columns)
        table.columnList += QuoteIdentifier(column.name) + u',';
    table.columnList += QuoteIdentifier(table.geometryColumn) + u')';
    table.insertHead = QStringLiteral("INSERT INTO ") + QuoteIdentifier(table.name) + u' ' + table.columnList
                       + QStringLiteral(" VALUES (");
    // Remembers the place of the reserved line. The index stays right because lines are only ever
    // appended to a script; inserting or removing one before it would put the CREATE TABLE in the
    // wrong place.
    table.createLine = int(Lines.size());
    Lines.append(QString()); // completed when the script is finished
    // AddGeometryColumn alters a table that exists, so it must follow the CREATE TABLE, which for
    // the same reason doesn't list the geometry column. The final 2 is the number of dimensions.
    Lines.append(QStringLiteral("SELECT AddGeometryColumn('public',") + SqlLiteral(table.name) + u','
                 + SqlLiteral(table.geometryColumn) + u',' + QString::number(Srid) + u','
                 + SqlLiteral(table.geometryType) + QStringLiteral(",2);"));
    if (table.text || Options.PostGis)
        Lines.append(QStringLiteral("CREATE INDEX ") + QuoteIdentifier(table.name + QStringLiteral("_gist"))
                     + QStringLiteral(" ON ") + QuoteIdentifier(table.name) + QStringLiteral(" USING GIST (")
                     + QuoteIdentifier(table.geometryColumn) + QStringLiteral(");"));
    // Recorded before the move below, which empties table.name.
    TablesMade.push_back({definition ? definition->LAB : QString(), table.name, definition ? definition->Kind : 0, ScriptPath});
    Tables.push_back(std::move(table));
    CurrentTable = int(Tables.size()) - 1;
}

QString cSqlExport::CreateTableLine(const Table& table) const
{
    QString line = QStringLiteral("CREATE TABLE ") + QuoteIdentifier(table.name)
                   + QStringLiteral(" (gid SERIAL NOT NULL CONSTRAINT ") + QuoteIdentifier(table.name + QStringLiteral("_pk"))
                   + QStringLiteral(" PRIMARY KEY");
    for (const Column& column : table.columns) {
        line += QStringLiteral(", ") + QuoteIdentifier(column.name) + u' ';
        switch (column.type) {
        case 'R':
            line += QStringLiteral("REAL");
            break;
        case 'I':
            line += QStringLiteral("integer");
            break;
        default:
            line += QStringLiteral("character varying(") + QString::number(std::max(1, column.width)) + u')';
            break;
        }
    }
    return line + QStringLiteral(");");
}

// ---- Values

QString cSqlExport::QuoteText(const QString& text) const
{
    return SqlLiteral(ReplaceCharacters(text, Options.Replaced, Options.Replacements));
}

// Writes one value and, for text, widens its column. An empty text is NULL when unfilled and ''
// when filled; an unfilled cell that has a text is written with it. A numeric column gets NULL
// when the cell is unfilled or its text is no number.
void cSqlExport::AppendCell(QString& line, Column& column, const QString& text, bool filled)
{
    if (column.type == 'T') {
        // An attribute the object lacks (no text at all) is NULL; an
        // unfilled one has the missing-value text.
        if (text.isEmpty() && !filled) {
            line += QLatin1String("NULL");
            return;
        }
        const QString value = ReplaceCharacters(text, Options.Replaced, Options.Replacements);
        // Measured after the replacements but before quoting, since the doubled quotes of a
        // literal aren't stored. A column declared with 10 that meets a value of 14 characters
        // ends as character varying(14).
        column.width = std::max(column.width, int(value.size()));
        AppendSqlLiteral(line, value);
        return;
    }
    QString number;
    if (!filled || !SqlNumber(text, column.type == 'I', number))
        line += QLatin1String("NULL");
    else
        line += number;
}

// Writes one value per attribute column, in table order, to match the column list of the INSERT.
// Objects of several classes may share a table: a column their own class lacks, or an object
// without a record, gives NULL, so the count of values stays right.
void cSqlExport::AppendAttributeValues(QString& line, cAttribut* record)
{
    if (CurrentTable < 0)
        return;
    Table& table = Tables[CurrentTable];
    const std::vector<gColumnSource>* sources = nullptr;
    if (record && record->Class)
        sources = &SourcesOfColumns(table, record->Class);
    bool first = true;
    for (size_t c = 0; c < table.columns.size(); ++c) {
        Column& column = table.columns[c];
        if (table.text && column.code.isEmpty())
            continue; // the text's own columns
        if (!first)
            line += u',';
        first = false;
        if (!sources || !(*sources)[c].present) {
            line += QLatin1String("NULL");
            continue;
        }
        const cAttribut::Cell cell = record->ColumnCell((*sources)[c].code, 0);
        AppendCell(line, column, cell.text, cell.filled);
    }
}

// The result runs parallel to table.columns, the same index meaning the same column. Since it is
// kept, the columns mustn't change once rows are being written.
const std::vector<gColumnSource>& cSqlExport::SourcesOfColumns(Table& table, const cDefinition* objectClass)
{
    // Per class, once per table.
    auto found = table.sourcesOfClass.find(objectClass);
    if (found != table.sourcesOfClass.end())
        return found->second;
    std::vector<QString> codes;
    for (const Column& column : table.columns)
        codes.push_back(column.code);
    return table.sourcesOfClass.emplace(objectClass, ColumnSources(*objectClass, codes)).first->second;
}

// Needs a current table. The reference points into Lines and holds only until another line is
// appended, so a row must be finished with EndInsert before the next one starts. The size is a
// reserve for the values and geometry; 0 is allowed.
QString& cSqlExport::StartInsert(qsizetype size)
{
    const Table& table = Tables[CurrentTable];
    QString line;
    line.reserve(table.insertHead.size() + size);
    line += table.insertHead;
    Lines.append(std::move(line));
    return Lines.back();
}

// valuesStart is the length of the line just after StartInsert, so the caller must take it before
// adding values. If the line hasn't grown since, the table has no attributes and a comma would
// break the statement.
void cSqlExport::StartGeometry(QString& line, qsizetype valuesStart) const
{
    // The values, when there are any, and the geometry are separated.
    if (line.size() > valuesStart)
        line += u',';
    line += QLatin1String("ST_GeomFromText('");
}

// Ends the WKT literal, adds the SRID, then closes both ST_GeomFromText and VALUES.
void cSqlExport::EndInsert(QString& line) const
{
    line += QLatin1String("',");
    line += QString::number(Srid);
    line += QLatin1String("));");
}

// ---- Objects

std::vector<gRing> cSqlExport::PathsOf(LcHandle entity, cAttribut* record, bool& missing)
{
    // Gathers the paths of all the record's entities, or of this entity alone without a record.
    // When missing is set, the paths returned are incomplete. The error message appears once per
    // run, while each case is noted in the report.
    missing = false;
    const std::vector<LcHandle> alone{entity};
    const std::vector<LcHandle>& entities = record && !record->Entities.empty() ? record->Entities : alone;
    std::vector<gRing> paths;
    for (LcHandle part : entities) {
        // An entry that is no live polyline (erased since: 3027) is missing.
        if (EntType(part) != LC_ENT_POLYLINE || lcPropGetBool(part, LC_PROP_ENT_FLAG_3027)) {
            missing = true;
            if (!IdentifierErrorShown) {
                IdentifierErrorShown = true;
                Feedback.Error(QStringLiteral("Erreur identifiant"));
            }
            Note(QStringLiteral("Erreur identifiant : ") + TableName);
            return paths;
        }
        AppendPolylinePaths(part, paths);
    }
    return paths;
}

void cSqlExport::WritePolygonRow(LcHandle entity)
{
    cAttribut* record = Reader.AttributesOf(entity);
    bool missing = false;
    std::vector<gRing> rings = PathsOf(entity, record, missing);
    // A missing part drops the whole surface: without one of its rings, a hole could turn into
    // filled area.
    if (missing)
        return;
    // Such a ring encloses no area. This comes before the row is started, so a surface with no
    // ring left leaves no unfinished INSERT in the script.
    std::erase_if(rings, [](const gRing& ring) { return !HasThreeDistinctVertices(ring); });
    if (record)
        record->Exported = 1;
    if (rings.empty()) {
        Note(QStringLiteral("Contour de moins de 3 sommets ignoré : ") + TableName);
        return;
    }
    QString& line = StartInsert(TextSizeOf(rings));
    const qsizetype valuesStart = line.size();
    AppendAttributeValues(line, record);
    StartGeometry(line, valuesStart);
    line += QLatin1String("MULTIPOLYGON(");
    bool firstPolygon = true;
    // NestRings gives positions in rings, so rings must stay unchanged here. With ring 1 a hole of
    // ring 0 and ring 2 apart, the text is MULTIPOLYGON(((ring 0),(ring 1)),((ring 2))).
    for (const gNestedPolygon& polygon : NestRings(rings)) {
        if (!firstPolygon)
            line += u',';
        firstPolygon = false;
        line += u'(';
        AppendVertexList(line, rings[size_t(polygon.outer)], true, Degrees);
        for (int hole : polygon.holes) {
            line += u',';
            AppendVertexList(line, rings[size_t(hole)], true, Degrees);
        }
        line += u')';
    }
    line += u')';
    EndInsert(line);
}

void cSqlExport::WriteLineRow(LcHandle entity)
{
    cAttribut* record = Reader.AttributesOf(entity);
    const std::vector<LcHandle> alone{entity};
    const std::vector<LcHandle>& entities = record && !record->Entities.empty() ? record->Entities : alone;
    // One row per object, as the other formats give it: the lines of all
    // its entities in one MULTILINESTRING.
    std::vector<gRing> lines;
    for (LcHandle part : entities) {
        // Each part is asked for alone, with a null record, so a missing one doesn't discard the
        // lines gathered before it: they still make the row. Paths of a single vertex are skipped
        // below, as a line needs two.
        bool missing = false;
        std::vector<gRing> paths = PathsOf(part, nullptr, missing);
        if (missing)
            break;
        for (gRing& path : paths)
            if (path.size() >= 2)
                lines.push_back(std::move(path));
    }
    if (lines.empty()) {
        Note(QStringLiteral("Ligne de moins de 2 sommets ignorée : ") + TableName);
    } else {
        QString& line = StartInsert(TextSizeOf(lines));
        const qsizetype valuesStart = line.size();
        AppendAttributeValues(line, record);
        StartGeometry(line, valuesStart);
        line += QLatin1String("MULTILINESTRING(");
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                line += u',';
            AppendVertexList(line, lines[i], false, Degrees);
        }
        line += u')';
        EndInsert(line);
    }
    // Marked even when no row was written, so that the record's other entities don't bring
    // WalkClass back here to note the same line again.
    if (record)
        record->Exported = 1;
}

void cSqlExport::WritePointRow(LcHandle entity)
{
    double x = 0, y = 0, z = 0;
    // z is read but not written, as the geometry column has two dimensions. A record with several
    // points gives a single row, since the mark below makes WalkClass skip the others.
    cEnt(entity).GetInsertPoint(x, y, z);
    cAttribut* record = Reader.AttributesOf(entity);
    QString& line = StartInsert(0);
    const qsizetype valuesStart = line.size();
    AppendAttributeValues(line, record);
    StartGeometry(line, valuesStart);
    AppendPoint(line, x, y, Degrees);
    EndInsert(line);
    if (record)
        record->Exported = 1;
}

void cSqlExport::WriteTextRow(LcHandle entity)
{
    // A text has a place in a text table only.
    if (CurrentTable < 0 || !Tables[CurrentTable].text)
        return;
    const cText text(entity);
    Table& table = Tables[CurrentTable];
    cAttribut* record = Reader.AttributesOf(entity);
    // Brings the angle in radians to degrees from 0 up to 360. Minus a quarter turn gives -90 +
    // 360 = 270. Below -360, fmod keeps the sign: -450 + 360 = -90, which the next test raises to
    // 270.
    double degrees = std::fmod(text.GetAngle() * 180.0 / std::numbers::pi + 360.0, 360.0);
    if (degrees < 0)
        degrees += 360.0;
    QString& line = StartInsert(0);
    const qsizetype valuesStart = line.size();
    for (Column& column : table.columns) {
        if (line.size() > valuesStart)
            line += u',';
        if (!column.code.isEmpty()) {
            // The INSEE columns: the record's values, NULL without.
            const QString value = record ? record->FindValue(column.code) : QString();
            if (value.isEmpty())
                line += QLatin1String("NULL");
            else
                AppendCell(line, column, value, true);
        } else if (column.name == QLatin1String("text")) {
            // Passed as filled, so an empty text is written as '' and not as NULL.
            AppendCell(line, column, text.GetText(), true);
        } else {
            // Height and angle: three decimals, as literals; a height in
            // degrees has the nine of their coordinates.
            line += u'\'';
            if (column.name == QLatin1String("haut"))
                AppendCoordinate(line, text.GetHeight(), Degrees);
            else
                AppendFixedThree(line, degrees);
            line += u'\'';
        }
    }
    StartGeometry(line, valuesStart);
    AppendPoint(line, text.GetX(), text.GetY(), Degrees);
    EndInsert(line);
    if (record)
        record->Exported = 1;
}

// ---- The run

bool cSqlExport::Stop()
{
    // Once cancelled, always cancelled until the next Run: the feedback is no longer asked. A
    // failed script stops the run in the same way.
    if (!Cancelled && Feedback.Cancelled())
        Cancelled = true;
    return Cancelled || Failed;
}

// Writes the rows of one class into the current table. A text table looks only at texts, any other
// only at geometry, so a caller may set both and let the table decide.
void cSqlExport::WalkClass(cDefinition* definition, bool geometry, bool texts)
{
    if (CurrentTable < 0 || Stop())
        return;
    const std::vector<LcHandle>& entities = Index.EntitiesOf(*definition);
    const bool progress = Reader.ShowProgress != 0;
    if (progress)
        Feedback.SetRange(int(entities.size()), kBarStep);
    // A reference into Tables, valid because the row writers add no table during the loop.
    const QString& type = Tables[CurrentTable].geometryType;
    const bool textTable = Tables[CurrentTable].text;
    for (size_t i = 0; i < entities.size(); ++i) {
        if (progress)
            Feedback.SetPosition(int(i));
        if (Stop())
            return;
        const LcHandle entity = entities[i];
        cAttribut* record = Reader.AttributesOf(entity);
        // A record's entities go out together in one row, so the later ones are passed over. An
        // entity without a record has no such mark and is always considered.
        if (record && record->Exported)
            continue;
        const int32_t kind = EntType(entity);
        if (textTable) {
            if (texts && kind == LC_ENT_TEXT)
                WriteTextRow(entity);
            continue;
        }
        if (!geometry)
            continue;
        // Each table takes the geometry of its type only.
        if (kind == LC_ENT_POLYLINE) {
            // A closed polyline starts the surface, then PathsOf adds the other polylines of its
            // record, holes included. A line table takes open and closed polylines alike.
            const bool closed = cPline(entity).IsClosed() != 0;
            if (type == QLatin1String("MULTIPOLYGON") && closed)
                WritePolygonRow(entity);
            else if (type.endsWith(QLatin1String("LINESTRING")))
                WriteLineRow(entity);
        } else if ((kind == LC_ENT_POINT || kind == LC_ENT_BLOCKREF) && type == QLatin1String("POINT")) {
            WritePointRow(entity);
        }
    }
    if (progress)
        Feedback.FillBar();
}

bool cSqlExport::StartTable(stSqlRow& row, QString name)
{
    // The name comes from the first of these that isn't blank: the user's own name when the name
    // table is in use, the name given by the caller, the label. It must be made unique before
    // OpenSqlFile, which names the file after it, and the script must be open before
    // WriteCreateTable adds lines.
    if (Options.NameTable && !row.Custom.trimmed().isEmpty())
        name = row.Custom;
    if (name.trimmed().isEmpty())
        name = row.Code;
    TableName = UniqueTableName(row.Definition, name);
    if (Options.OneFilePerCode && !OpenSqlFile(TableName))
        return false;
    if (Reader.ShowProgress)
        Feedback.SetLabel(TableName);
    WriteCreateTable(row.Definition);
    return true;
}

void cSqlExport::ExportClass(stSqlRow& row)
{
    if (Options.PerClass) {
        ExportClassByAttribute(row);
        return;
    }
    cDefinition* definition = row.Definition;
    if (!StartTable(row, definition->LIB))
        return;
    const std::vector<cDefinition*>& classes = Index.ClassesOf(row.Code);
    for (cDefinition* c : classes) {
        WalkClass(c, true, false);
        if (Stop())
            return;
    }
    // The texts of the label, each class in a text table of its own in the
    // same script.
    const QString main = TableName;
    // main keeps the first table's name, as the loop overwrites TableName. From "voie", the text
    // classes get "voie_texte", then "voie_texte_1". No script is opened here, which keeps them in
    // the same file.
    for (cDefinition* c : classes) {
        if (c->Kind != 5 || c == definition)
            continue;
        TableName = UniqueTableName(c, main);
        WriteCreateTable(c);
        WalkClass(c, false, true);
        if (Stop())
            return;
    }
}

void cSqlExport::ExportClassByAttribute(stSqlRow& row)
{
    cDefinition* definition = row.Definition;
    if (!StartTable(row, definition->LIB + u' ' + definition->ATTL))
        return;
    // Both flags are set because this one class has one table, whose type selects what is written.
    WalkClass(definition, true, true);
}

void cSqlExport::Run(std::vector<stSqlRow>& rows)
{
    Cancelled = false;
    Failed = false;
    IdentifierErrorShown = false;
    FailedScript.clear();
    Scripts.clear();
    TablesMade.clear();
    UsedNames.clear();
    DropSqlFile();
    Index.Build(Reader);
    Feedback.Start(int(rows.size()), QStringLiteral("Transfert GIS-SQL"), Reader.ShowProgress != 0);
    for (stSqlRow& row : rows)
        row.Done = 0;
    // If this fails, Failed is set and the loop below doesn't start. With one file per table,
    // StartTable opens the scripts instead.
    if (!Options.OneFilePerCode)
        OpenSqlFile(SingleScript);
    for (size_t r = 0; r < rows.size() && !Stop(); ++r) {
        Feedback.SetOuterPosition(int(r) + 1);
        stSqlRow& row = rows[r];
        Feedback.SetLabel(row.Name);
        // VIS at 0 is a class left unticked. The row's tick itself isn't consulted.
        if (!row.Definition || row.Definition->VIS == 0 || row.Done == 1)
            continue;
        ExportClass(row);
        row.Done = 1;
    }
    Feedback.Hide();
    // Called for its effect: it catches a cancel asked for after the last row, before the choice
    // below.
    Stop();
    // A stopped run loses only the script in memory; those finished earlier stay on disk.
    // Otherwise this writes the last script, or the single one. With no row exported, the single
    // script holds just the opening lines and COMMIT.
    if (Cancelled || Failed)
        DropSqlFile();
    else
        FlushSqlFile();
}
