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

// Appends "x y", each with three decimals.
void AppendPair(QString& text, double x, double y)
{
    AppendFixedThree(text, x);
    text += u' ';
    AppendFixedThree(text, y);
}

const QString kSeparator = QStringLiteral("|");
const QString kBackslash = QStringLiteral("\\");
// Bar 2 moves by steps of 5 entities.
constexpr int kBarStep = 5;
// The lines a script starts with.
constexpr int kOpeningLines = 3;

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

QString Pair(double x, double y)
{
    QString text;
    AppendPair(text, x, y);
    return text;
}

} // namespace

std::vector<stSqlRow> SqlClassRows(cEDIGEO& reader, bool perClass)
{
    std::vector<stSqlRow> rows;
    QHash<QString, size_t> byLabel;
    for (cDefinition* definition : reader.Classes.InKeyOrder()) {
        if (definition->ObjectCount < 1)
            continue;
        SetExportFlagFromLayer(reader, *definition);
        if (!perClass) {
            const auto found = byLabel.constFind(definition->LAB);
            if (found != byLabel.constEnd()) {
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
    QString folder = QDir::cleanPath(OutputFolder);
    if (Options.SubFolder)
        folder += QStringLiteral("/WKT");
    return OutputFileName(folder, NameToIdentifier(table), QStringLiteral(".sql"), QStringLiteral("_"));
}

bool cSqlExport::OpenSqlFile(const QString& name)
{
    if (!FlushSqlFile())
        return false;
    ScriptPath = Options.OneFilePerCode ? ScriptName(name) : name;
    if (ScriptPath.isEmpty()) {
        // A name that would lead out of the output folder.
        FailedScript = QDir::cleanPath(OutputFolder) + u'/' + name;
        Feedback.Error(QStringLiteral("Impossible d'écrire le fichier ") + FailedScript);
        Failed = true;
        return false;
    }
    Lines = {QStringLiteral("BEGIN;"), QStringLiteral("SET CLIENT_ENCODING TO 'WIN1252';"),
             QStringLiteral("SET standard_conforming_strings TO on;")};
    Tables.clear();
    CurrentTable = -1;
    return true;
}

void cSqlExport::DropSqlFile()
{
    Lines.clear();
    Tables.clear();
    CurrentTable = -1;
    ScriptPath.clear();
}

bool cSqlExport::FlushSqlFile()
{
    if (Lines.isEmpty()) {
        DropSqlFile();
        return true;
    }
    for (const Table& table : Tables)
        Lines[table.createLine] = CreateTableLine(table);
    Lines.append(QStringLiteral("COMMIT;"));
    const QString path = ScriptPath;
    QFile file(path);
    const bool written = !path.isEmpty() && OpenReplacingLink(file)
                         && file.write(SqlScriptBytes(Lines)) >= 0 && file.flush();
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
    const QString base = SqlIdentifier(name.trimmed());
    QString suffix;
    QString candidate = base;
    int counter = 0;
    while (UsedNames.contains(candidate)) {
        if (definition && definition->Kind == 5 && !candidate.contains(QLatin1String("_texte")))
            suffix += QStringLiteral("_texte");
        else
            suffix += u'_' + QString::number(++counter);
        candidate = base.left(std::max<qsizetype>(1, kSqlTableNameMaxBytes - suffix.size())) + suffix;
    }
    UsedNames.insert(candidate);
    return candidate;
}

void cSqlExport::WriteCreateTable(cDefinition* definition)
{
    if (Lines.size() > kOpeningLines) {
        // Each table in a transaction of its own.
        Lines.append(QStringLiteral("COMMIT;"));
        Lines.append(QStringLiteral("BEGIN;"));
    }
    Lines.append(QString());
    Table table;
    table.name = TableName;
    table.text = definition && definition->Kind == 5;
    QSet<QString> names{QStringLiteral("gid")};
    auto addColumn = [&](Column column) {
        QString name = column.name;
        for (int k = 2; names.contains(name); ++k)
            name = column.name + u'_' + QString::number(k);
        column.name = name;
        names.insert(name);
        table.columns.push_back(column);
    };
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
            const QString code = GetField(items[i], 1, kBackslash).trimmed();
            const char type = ColumnType(Reader.Dictionary.FindByLabel(NameToIdentifier(code)));
            const int width = IntegerOr(GetField(items[i], 2, kBackslash), 10);
            addColumn({SqlIdentifier(code, 63), code, type, std::max(1, width)});
        }
    }
    table.columnList = u'(';
    for (const Column& column : table.columns)
        table.columnList += QuoteIdentifier(column.name) + u',';
    table.columnList += QuoteIdentifier(table.geometryColumn) + u')';
    table.createLine = int(Lines.size());
    Lines.append(QString()); // completed when the script is finished
    Lines.append(QStringLiteral("SELECT AddGeometryColumn('public',") + SqlLiteral(table.name) + u','
                 + SqlLiteral(table.geometryColumn) + u',' + QString::number(Srid) + u','
                 + SqlLiteral(table.geometryType) + QStringLiteral(",2);"));
    if (table.text || Options.PostGis)
        Lines.append(QStringLiteral("CREATE INDEX ") + QuoteIdentifier(table.name + QStringLiteral("_gist"))
                     + QStringLiteral(" ON ") + QuoteIdentifier(table.name) + QStringLiteral(" USING GIST (")
                     + QuoteIdentifier(table.geometryColumn) + QStringLiteral(");"));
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

QString cSqlExport::Cell(Column& column, const QString& text, bool filled)
{
    if (column.type == 'T') {
        // An attribute the object lacks (no text at all) is NULL; an
        // unfilled one has the missing-value text.
        if (text.isEmpty() && !filled)
            return QStringLiteral("NULL");
        const QString value = ReplaceCharacters(text, Options.Replaced, Options.Replacements);
        column.width = std::max(column.width, int(value.size()));
        return SqlLiteral(value);
    }
    QString number;
    if (!filled || !SqlNumber(text, column.type == 'I', number))
        return QStringLiteral("NULL");
    return number;
}

QString cSqlExport::AttributeValues(cAttribut* record)
{
    if (CurrentTable < 0)
        return QString();
    Table& table = Tables[CurrentTable];
    std::vector<cAttribut::Cell> list;
    const std::vector<int>* cellOfColumn = nullptr;
    if (record && record->Class) {
        list = record->ColumnCells(0);
        cellOfColumn = &CellsOfColumns(table, record->Class);
    }
    QString values;
    for (size_t c = 0; c < table.columns.size(); ++c) {
        Column& column = table.columns[c];
        if (table.text && column.code.isEmpty())
            continue; // the text's own columns
        const int at = cellOfColumn ? (*cellOfColumn)[c] : -1;
        if (!values.isEmpty())
            values += u',';
        if (at < 0 || size_t(at) >= list.size())
            values += QStringLiteral("NULL");
        else
            values += Cell(column, list[size_t(at)].text, list[size_t(at)].filled);
    }
    return values;
}

const std::vector<int>& cSqlExport::CellsOfColumns(Table& table, const cDefinition* objectClass)
{
    // Per class, once per table: the first attribute of the column's code
    // gives its cell (-1: the class has none).
    auto found = table.cellsOfClass.find(objectClass);
    if (found != table.cellsOfClass.end())
        return found->second;
    const QStringList items = objectClass->AttributeSpec.split(kSeparator);
    std::vector<int> cells(table.columns.size(), -1);
    for (size_t c = 0; c < table.columns.size(); ++c)
        for (qsizetype i = 0; i < items.size(); ++i)
            if (GetField(items[i], 1, kBackslash).trimmed() == table.columns[c].code) {
                cells[c] = int(i);
                break;
            }
    return table.cellsOfClass.emplace(objectClass, std::move(cells)).first->second;
}

QString cSqlExport::Geometry(const QString& wkt) const
{
    return QStringLiteral("ST_GeomFromText('") + wkt + QStringLiteral("',") + QString::number(Srid) + u')';
}

void cSqlExport::AppendInsert(const QString& values, const QString& geometry)
{
    const Table& table = Tables[CurrentTable];
    Lines.append(QStringLiteral("INSERT INTO ") + QuoteIdentifier(table.name) + u' ' + table.columnList
                 + QStringLiteral(" VALUES (") + (values.isEmpty() ? QString() : values + u',') + geometry
                 + QStringLiteral(");"));
}

// ---- Objects

std::vector<cSqlExport::Path> cSqlExport::PathsOf(LcHandle entity, cAttribut* record, bool& missing)
{
    missing = false;
    std::vector<LcHandle> entities;
    if (record && !record->Entities.empty())
        entities = record->Entities;
    else
        entities.push_back(entity);
    std::vector<Path> paths;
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
        for (Path& path : PolylinePaths(part))
            paths.push_back(std::move(path));
    }
    return paths;
}

void cSqlExport::WritePolygonRow(LcHandle entity)
{
    cAttribut* record = Reader.AttributesOf(entity);
    bool missing = false;
    const std::vector<Path> paths = PathsOf(entity, record, missing);
    if (missing)
        return;
    std::vector<gRing> rings;
    for (const Path& path : paths) {
        gRing ring;
        for (const auto& [x, y] : path)
            ring.push_back({x, y});
        if (DistinctVertexCount(ring) >= 3)
            rings.push_back(std::move(ring));
    }
    if (record)
        record->Exported = 1;
    if (rings.empty()) {
        Note(QStringLiteral("Contour de moins de 3 sommets ignoré : ") + TableName);
        return;
    }
    auto ringText = [&](int index) {
        gRing ring = rings[size_t(index)];
        CloseRing(ring);
        QString text = QStringLiteral("(");
        text.reserve(qsizetype(ring.size()) * 24 + 2);
        for (size_t i = 0; i < ring.size(); ++i) {
            if (i > 0)
                text += u',';
            AppendPair(text, ring[i].x, ring[i].y);
        }
        return text + u')';
    };
    QString wkt = QStringLiteral("MULTIPOLYGON(");
    bool firstPolygon = true;
    for (const gNestedPolygon& polygon : NestRings(rings)) {
        if (!firstPolygon)
            wkt += u',';
        firstPolygon = false;
        wkt += u'(' + ringText(polygon.outer);
        for (int hole : polygon.holes)
            wkt += u',' + ringText(hole);
        wkt += u')';
    }
    wkt += u')';
    AppendInsert(AttributeValues(record), Geometry(wkt));
}

void cSqlExport::WriteLineRow(LcHandle entity)
{
    cAttribut* record = Reader.AttributesOf(entity);
    std::vector<LcHandle> entities;
    if (record && !record->Entities.empty())
        entities = record->Entities;
    else
        entities.push_back(entity);
    // One row per object, as the other formats give it: the lines of all
    // its entities in one MULTILINESTRING.
    std::vector<QString> lines;
    for (LcHandle part : entities) {
        bool missing = false;
        const std::vector<Path> paths = PathsOf(part, nullptr, missing);
        if (missing)
            break;
        for (const Path& path : paths) {
            if (path.size() < 2)
                continue;
            QString text = QStringLiteral("(");
            text.reserve(qsizetype(path.size()) * 24 + 2);
            for (size_t i = 0; i < path.size(); ++i) {
                if (i > 0)
                    text += u',';
                AppendPair(text, path[i].first, path[i].second);
            }
            lines.push_back(text + u')');
        }
    }
    if (lines.empty()) {
        Note(QStringLiteral("Ligne de moins de 2 sommets ignorée : ") + TableName);
    } else {
        QString wkt = QStringLiteral("MULTILINESTRING(");
        for (size_t i = 0; i < lines.size(); ++i)
            wkt += (i > 0 ? QStringLiteral(",") : QString()) + lines[i];
        AppendInsert(AttributeValues(record), Geometry(wkt + u')'));
    }
    if (record)
        record->Exported = 1;
}

void cSqlExport::WritePointRow(LcHandle entity)
{
    double x = 0, y = 0, z = 0;
    cEnt(entity).GetInsertPoint(x, y, z);
    cAttribut* record = Reader.AttributesOf(entity);
    AppendInsert(AttributeValues(record), Geometry(QStringLiteral("POINT(") + Pair(x, y) + u')'));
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
    double degrees = std::fmod(text.GetAngle() * 180.0 / std::numbers::pi + 360.0, 360.0);
    if (degrees < 0)
        degrees += 360.0;
    QString values;
    for (Column& column : table.columns) {
        if (!values.isEmpty())
            values += u',';
        if (!column.code.isEmpty()) {
            // The INSEE columns: the record's values, NULL without.
            const QString value = record ? record->FindValue(column.code) : QString();
            values += value.isEmpty() ? QStringLiteral("NULL") : Cell(column, value, true);
        } else if (column.name == QLatin1String("text")) {
            values += Cell(column, text.GetText(), true);
        } else if (column.name == QLatin1String("haut")) {
            values += SqlLiteral(SqlFixed(text.GetHeight()));
        } else {
            values += SqlLiteral(SqlFixed(degrees));
        }
    }
    AppendInsert(values, Geometry(QStringLiteral("POINT(") + Pair(text.GetX(), text.GetY()) + u')'));
    if (record)
        record->Exported = 1;
}

// ---- The run

bool cSqlExport::Stop()
{
    if (!Cancelled && Feedback.Cancelled())
        Cancelled = true;
    return Cancelled || Failed;
}

void cSqlExport::WalkClass(cDefinition* definition, bool geometry, bool texts)
{
    if (CurrentTable < 0 || Stop())
        return;
    const std::vector<LcHandle>& entities = Index.EntitiesOf(*definition);
    const bool progress = Reader.ShowProgress != 0;
    if (progress)
        Feedback.SetRange(int(entities.size()), kBarStep);
    const QString& type = Tables[CurrentTable].geometryType;
    const bool textTable = Tables[CurrentTable].text;
    for (size_t i = 0; i < entities.size(); ++i) {
        if (progress)
            Feedback.SetPosition(int(i));
        if (Stop())
            return;
        const LcHandle entity = entities[i];
        cAttribut* record = Reader.AttributesOf(entity);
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
    if (!Options.OneFilePerCode)
        OpenSqlFile(SingleScript);
    for (size_t r = 0; r < rows.size() && !Stop(); ++r) {
        Feedback.SetOuterPosition(int(r) + 1);
        stSqlRow& row = rows[r];
        Feedback.SetLabel(row.Name);
        if (!row.Definition || row.Definition->VIS == 0 || row.Done == 1)
            continue;
        ExportClass(row);
        row.Done = 1;
    }
    Feedback.Hide();
    Stop();
    if (Cancelled || Failed)
        DropSqlFile();
    else
        FlushSqlFile();
}
