// ShapeExport.cpp: the run of the shapefile export, its class rows and its
// sets.
#include "export_gis/shape/ShapeExport.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/BlockRefs.h"
#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/Selection.h"
#include "drawing/wrappers/TableObjects.h"
#include "drawing/wrappers/Texts.h"
#include "edigeo/Attributes.h"
#include "edigeo/Dictionary.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/Reader.h"
#include "edigeo/RefSystems.h"
#include "export_gis/ExportFeedback.h"
#include "export_gis/ExportNames.h"
#include "export_gis/ExportSystem.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kBarStep = 5;
const QString kSeparator = QStringLiteral("|");
const QString kBackslash = QStringLiteral("\\");
// The widest string field the format has room for.
constexpr int kMaxTextWidth = 254;

// Field kind of an attribute by its dictionary value type: E and R numbers
// 10.2, I and N integers, every other type (and no entry) strings.
int FieldKind(const cDIC* entry)
{
    if (!entry)
        return 1;
    switch (entry->TYP) {
    case 4:
    case 8:
        return 3;
    case 5:
    case 6:
        return 2;
    default:
        return 1;
    }
}

// The trimmed text must be an integer as a whole: " 14 " gives 14, while an empty text, "A5" or a
// number too large for an int gives the fallback.
int IntegerOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// An engine angle (radians) in degrees from 0 to 360, "0.00".
QString AngleText(double radians)
{
    const double degrees = radians * 180.0 / std::numbers::pi;
    // Adding one turn before fmod handles angles down to -360: -90 becomes 270, and 450 becomes
    // 90. fmod keeps the sign of its operand, so -450 still leaves -90 here and needs the second
    // turn below to reach 270.
    double a = std::fmod(degrees + 360.0, 360.0);
    if (a < 0)
        a += 360.0;
    // The value is under 360 by now, but rounding to two decimals can bring it back: 359.997
    // prints as "360.00". That is why the test is made on the text and not on the number.
    QString text = FixedNumberText(a, 2);
    if (text == QLatin1String("360.00") || text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    return text;
}

int32_t ShapeTypeOfKind(int kind)
{
    // Only kinds 3 and 4 have a line or surface type. Every other kind gives points, which also
    // decides whether AddClassFields adds the ANGLE column.
    switch (kind) {
    case 3:
        return kShpPolyline;
    case 4:
        return kShpPolygon;
    default:
        return kShpPoint;
    }
}

} // namespace

// ---- Class rows

std::vector<stShpRow> ShpClassRows(cEDIGEO& reader, bool byAttribute)
{
    std::vector<stShpRow> rows;
    // Holds positions in rows, not pointers, because push_back can move the rows in memory.
    QHash<QString, size_t> byLabel;
    const bool drawing = reader.GetMode() == 1;
    // The entities of every layer counted in one walk of the model space (as
    // cLayer::CountEntities counts them: those without layer count for each).
    QHash<LcHandle, int> perLayer;
    // Entities whose layer handle is 0 are kept apart and added to every class's count further
    // down.
    int withoutLayer = 0;
    if (drawing && V) {
        const LcHandle model = V->GetModelSpace();
        for (LcHandle e = lcBlockGetFirstEnt(model); e != 0; e = lcBlockGetNextEnt(model, e)) {
            const LcHandle layer = lcPropGetHandle(e, LC_PROP_ENT_LAYER);
            if (layer == 0)
                ++withoutLayer;
            else
                ++perLayer[layer];
        }
    }
    for (cDefinition* definition : reader.Classes.InKeyOrder()) {
        // Classes without objects get no row and are passed over before VIS is set, so their flag
        // keeps the value it had.
        if (definition->ObjectCount < 1)
            continue;
        int count = definition->ObjectCount;
        if (drawing) {
            cLayer layer(definition->Layer);
            definition->VIS = definition->Layer && layer.GetVisible() ? 1 : 0;
            // With 12 entities on the class's layer and 3 without layer the count is 15. A class
            // without layer, or a run without document, counts 0.
            count = definition->Layer && V ? perLayer.value(definition->Layer) + withoutLayer : 0;
        } else {
            definition->VIS = 1;
        }
        if (!byAttribute) {
            // A further class of a label already listed adds its count and nothing else: the row
            // keeps the label text, definition and tick of the first class. Its own VIS has been
            // set above all the same, so classes of one row can differ until ApplyShpTicks gives
            // them one value.
            const auto found = byLabel.constFind(definition->LAB);
            if (found != byLabel.constEnd()) {
                rows[*found].Count += count;
                continue;
            }
        }
        stShpRow row;
        row.Code = definition->LAB;
        row.Count = count;
        row.Label = definition->LIB;
        if (byAttribute) {
            row.Label += u' ' + definition->GetAttl();
            if (definition->Kind == 5)
                row.Label += QStringLiteral(" (Texte)");
        }
        row.Definition = definition;
        row.Ticked = definition->VIS != 0;
        // The position is taken before push_back, when rows.size() is still the index the new row
        // will get.
        byLabel.insert(row.Code, rows.size());
        rows.push_back(row);
    }
    return rows;
}

// The label is looked up again among all the classes, so the answer also holds those without
// objects that ShpClassRows left out of the count. A row without definition stands for no class.
std::vector<cDefinition*> ShpRowClasses(const stShpRow& row, cEDIGEO& reader, bool byAttribute)
{
    if (!row.Definition)
        return {};
    if (byAttribute)
        return {row.Definition};
    std::vector<cDefinition*> classes;
    for (cDefinition* definition : reader.Classes.InKeyOrder())
        if (definition->LAB == row.Code)
            classes.push_back(definition);
    return classes;
}

void ApplyShpTicks(const std::vector<stShpRow>& rows, cEDIGEO& reader, bool byAttribute)
{
    // Classes that no row stands for are not touched and keep their flag.
    for (const stShpRow& row : rows)
        for (cDefinition* definition : ShpRowClasses(row, reader, byAttribute))
            definition->VIS = row.Ticked ? 1 : 0;
}

QString ShpConfirmationText(const std::vector<stShpRow>& rows, const QString& outputFolder, bool nameTable,
                            bool subFolder)
{
    QString list;
    for (const stShpRow& row : rows) {
        // The flag is read and not row.Ticked, so ApplyShpTicks has to run first for the question
        // to match the grid. Reading the first class is enough then, since every class of the row
        // has the same flag.
        if (!row.Definition || row.Definition->VIS == 0)
            continue;
        const QString name = nameTable && !row.Name.trimmed().isEmpty() ? row.Name : row.Label;
        list += name + QStringLiteral(".SHP / .SHX .MDB\n");
    }
    return QStringLiteral("Les fichiers suivants vont être créés dans le répertoire\n") + outputFolder
           + (subFolder ? QStringLiteral("/SHP\n\n") : QStringLiteral("\n\n")) + list
           + QStringLiteral("\n\nATTENTION les fichiers existants seront écrasés\nOn Continue ?");
}

// ---- The run

cShapeExport::cShapeExport(cEDIGEO& reader, cExportFeedback& feedback) : Reader(reader), Feedback(feedback) {}

cShapeExport::~cShapeExport()
{
    // A set still open is completed here, which may write notes: the feedback object must still
    // exist when the export is destroyed.
    CloseShape();
}

bool cShapeExport::ShowProgress() const
{
    return Reader.ShowProgress != 0;
}

QString cShapeExport::TargetFolder() const
{
    // cleanPath drops a trailing separator, so "C:/out/" and "C:/out" both give "C:/out/SHP" with
    // the option.
    const QString folder = QDir::cleanPath(OutputFolder);
    return Options.SubFolder ? folder + QStringLiteral("/SHP") : folder;
}

int cShapeExport::FailedSets() const
{
    // CloseShape is where file failures reach the Failed flag, so a set that is still open can
    // count as good here.
    int failed = 0;
    for (const stShpSet& set : Sets)
        failed += set.Failed ? 1 : 0;
    return failed;
}

void cShapeExport::Note(const QString& line)
{
    Feedback.Detail(line);
    Feedback.Report(line);
}

void cShapeExport::IndexDrawing()
{
    // Set even when there is no document, so that callers testing Indexed do not try again. Run
    // puts it back to false to have the drawing read afresh.
    Indexed = true;
    LayerEntities.clear();
    LayerOrder.clear();
    if (!V)
        return;
    // The layer order is kept in its own list because the hash of entities has no order of its
    // own; ExportTexts follows this list.
    cLayer layer;
    for (LcHandle h = layer.First(V->GetDrawing()); h; h = layer.Next(V->GetDrawing()))
        LayerOrder.push_back(h);
    // One walk of the model space for every layer.
    LayerEntities = EntitiesByLayer(V->GetModelSpace());
}

const std::vector<LcHandle>& cShapeExport::EntitiesOf(const cDefinition& definition) const
{
    // The answer is a reference, either to this shared empty list or into LayerEntities, so the
    // index must not be rebuilt while a caller walks it. A class whose layer is 0 gets the empty
    // list.
    static const std::vector<LcHandle> none;
    const auto it = LayerEntities.constFind(definition.Layer);
    return definition.Layer && it != LayerEntities.constEnd() ? *it : none;
}

void cShapeExport::FindProjection(ccVec* document)
{
    // Both results are cleared first, so that a second call cannot leave the WKT or the note of an
    // earlier system behind.
    ProjectionWkt.clear();
    ProjectionNote.clear();
    Degrees = ExportInDegrees(Reader, document);
    const QString code = ExportSystemCode(Reader, document);
    const QString name = code == QLatin1String("WGS84") ? code : ProjectionName(code, 0);
    if (document && !name.isEmpty())
        ProjectionWkt = document->Conversion.GetEsriWkt(name);
    // The note is only stored here; Run writes it once the feedback has been started.
    if (ProjectionWkt.isEmpty())
        ProjectionNote = QStringLiteral("Système de coordonnées inconnu (") + code
                         + QStringLiteral(") : pas de fichier .prj");
}

void cShapeExport::Run(std::vector<stShpRow>& rows)
{
    Cancelled = false;
    Sets.clear();
    // Names are unique within one run: without this a second run would give "_2" to sets that
    // should replace those of the first.
    UsedBases.Clear();
    Indexed = false;
    const QString folder = TargetFolder();
    // A folder that cannot be made is noted and the run goes on; it does not stop here.
    if (!QDir().mkpath(folder))
        Note(QStringLiteral("Création du répertoire ") + folder + QStringLiteral(" impossible"));
    Feedback.Start(int(rows.size()) + 1, QStringLiteral("Transfert SHP"), ShowProgress());
    if (!ProjectionNote.isEmpty())
        Note(ProjectionNote);
    IndexDrawing();
    // Marks of an earlier run are wiped, otherwise its rows would be skipped below as already
    // done.
    for (stShpRow& row : rows)
        row.Done = 0;
    for (size_t r = 0; r < rows.size() && !Feedback.Cancelled(); ++r) {
        Feedback.SetOuterPosition(int(r) + 1);
        stShpRow& row = rows[r];
        if (!row.Definition || row.Definition->VIS == 0 || row.Done == 1)
            continue;
        // In the other modes no class set is written, yet the row is still marked done.
        if (Reader.GetMode() == 1)
            ExportClass(row, row.Code);
        row.Done = 1;
    }
    // Called outside the loop, so a cancel during the rows does not prevent it.
    ExportTexts(rows);
    Feedback.Hide();
    Cancelled = Feedback.Cancelled();
}

// ---- Sets

QString cShapeExport::UniqueBase(const QString& base)
{
    QString note;
    const QString unique = UsedBases.Unique(base, note);
    if (!note.isEmpty())
        Note(note);
    return unique;
}

void cShapeExport::CloseShape()
{
    if (!Current)
        return;
    // Read while the table is still there: the shape object and its table are gone after the reset
    // below.
    const int nonNumeric = Current->Table() ? Current->Table()->NonNumericValues : 0;
    const bool ok = Current->Close();
    // The last entry of Sets is the one of Current, because OpenSet closes the previous set before
    // it adds an entry. Adding to Sets anywhere else would put these results on the wrong set.
    stShpSet& set = Sets.back();
    set.Records = Current->Records();
    if (nonNumeric > 0)
        Note(QStringLiteral("Valeurs non numériques laissées vides : ") + QFileInfo(set.Path).fileName()
             + QStringLiteral(", ") + QString::number(nonNumeric));
    if (!ok) {
        set.Failed = true;
        for (const QString& file : Current->Failures)
            Note(QStringLiteral("Création ") + file + QStringLiteral(" impossible"));
    }
    Current.reset();
    // Both lists describe the fields of this set. FieldColumns is keyed by class but its sources
    // follow the order of FieldCodes, so entries kept for the next set would fill the wrong
    // columns.
    FieldCodes.clear();
    FieldColumns.clear();
}

void cShapeExport::OpenSet(const QString& name, const QString& fallback, int32_t shapeType, const QString& code)
{
    // The previous set is completed first, while Sets.back() is still its own entry.
    CloseShape();
    const QString folder = TargetFolder();
    const QString base = UniqueBase(OutputBaseName(name, fallback));
    // OutputFileName answers "" for a name it refuses (a link out of the
    // folder): the set is then made nowhere and reported under its plain path.
    const QString plain = folder + QLatin1Char('/') + base + QStringLiteral(".shp");
    const QString path = OutputFileName(folder, base, QStringLiteral(".shp"), fallback);
    Current = std::make_unique<cShape>();
    Sets.push_back({code, plain, 0, false});
    if (path.isEmpty()) {
        Sets.back().Failed = true;
        Note(QStringLiteral("Création ") + plain + QStringLiteral(" impossible"));
        // Current stays null after a refused name. The field and write methods test it, so the
        // rest of the set passes without output while its failed entry remains in Sets.
        Current.reset();
        return;
    }
    Current->Open(path, shapeType);
    Feedback.Report(QStringLiteral("Création de :") + path + QStringLiteral(" /DBF /SHX"));
    if (!ProjectionWkt.isEmpty()) {
        // The name is taken from the path really used and not from base, since the .prj must share
        // the name of the .shp. completeBaseName cuts the last suffix only: "A.B.shp" gives
        // "A.B.prj".
        const QString prjPath =
            QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".prj");
        const QByteArray wkt = ProjectionWkt.toLatin1();
        cWholeFile prj;
        // A .prj that cannot be written does not stop the set; its path joins the failures that
        // CloseShape lists when closing fails.
        if (!prj.Open(prjPath) || !prj.Write(wkt.constData(), wkt.size()))
            Current->Failures.append(prjPath);
    }
}

void cShapeExport::AddClassFields(cDefinition* definition, int32_t shapeType)
{
    FieldCodes.clear();
    FieldColumns.clear();
    // The table may be missing; the codes are still collected then, and only the fields are left
    // out.
    cShpDbf* table = Current ? Current->Table() : nullptr;
    if (definition && definition->Object) {
        const int n = definition->CountAttributes();
        // The list holds items parted by "|", each with its code, then "\" and its width. The loop
        // stops at the shorter of the attribute count and the items present.
        const QStringList items = definition->AttributeSpec.split(kSeparator);
        for (int i = 0; i < n && i < items.size(); ++i) {
            const QString code = GetField(items[i], 1, kBackslash);
            const QString name = NameToIdentifier(code.trimmed());
            // An item "SUPF\12" asks for 12; a width that is not a number becomes 10. A text field
            // with a dictionary entry can then grow: a longest description of 43 bytes gives 43,
            // one of 300 bytes gives 254. The length is measured in ANSI bytes because accents may
            // take more in other encodings.
            int width = IntegerOr(GetField(items[i], 2, kBackslash), 10);
            const cDIC* entry = Reader.Dictionary.FindByLabel(name);
            const int kind = FieldKind(entry);
            // Coded values are written as their descriptions: the field
            // holds the longest one.
            if (kind == 1 && entry)
                for (const QString& description : entry->AVD)
                    width = std::max(width, std::min(int(platform::ToAnsi(description).size()), kMaxTextWidth));
            // The code is kept as the list has it, only trimmed, and not as the identifier used
            // for the field name: ColumnsOfFields compares it with codes trimmed the same way. Its
            // position here is the column's position in the table.
            FieldCodes.append(code.trimmed());
            if (table)
                table->AddField(name, kind, 0, width);
        }
    }
    // ANGLE comes last and has no entry in FieldCodes; WritePointObject adds its cell after the
    // attribute cells to match.
    if (shapeType == kShpPoint && table)
        table->AddField(QStringLiteral("ANGLE"), 3, 2, 10);
}

void cShapeExport::CreateClassFiles(const QString& name, const QString& fallback, cDefinition* definition,
                                    int32_t shapeType, const QString& code)
{
    OpenSet(name, fallback, shapeType, code);
    if (!Current)
        return;
    // The fields go in before any row is written, since a dBASE file describes its columns in the
    // header ahead of the rows.
    AddClassFields(definition, shapeType);
    Feedback.Detail(FileNameNoExt(Current->BaseName()) + QStringLiteral(".SHP /DBF /SHX"));
}

void cShapeExport::CreateTextFiles(const QString& name)
{
    OpenSet(name, QStringLiteral("TOPONYMES"), kShpPoint, QString());
    FieldCodes.clear();
    FieldColumns.clear();
    if (!Current)
        return;
    cShpDbf* table = Current->Table();
    // The order and the two option tests from here on must stay the same as in TextCells, which
    // fills the cells by position.
    table->AddField(QStringLiteral("TYPE"), 1, 0, 32);
    table->AddField(QStringLiteral("ANGLE"), 4, 2, 10);
    // A height in degrees needs the nine decimals of their coordinates.
    if (Degrees)
        table->AddField(QStringLiteral("HAUT"), 5, 9, 16);
    else
        table->AddField(QStringLiteral("HAUT"), 4, 2, 10);
    table->AddField(QStringLiteral("POSITION"), 2, 0, 2);
    table->AddField(QStringLiteral("TEXTE"), 1, 0, 255);
    if (Reader.OptInsee) {
        table->AddField(QStringLiteral("DEPART"), 1, 0, 2);
        table->AddField(QStringLiteral("CINSEE"), 1, 0, 3);
        table->AddField(QStringLiteral("CODE_INSEE"), 1, 0, 7);
    }
    if (Reader.OptSplitIdu)
        table->AddField(QStringLiteral("SECTION"), 1, 0, 5);
    Feedback.Detail(FileNameNoExt(Current->BaseName()) + QStringLiteral(".SHP /DBF /SHX"));
}

// ---- Rows and objects

void cShapeExport::Mark(cAttribut* record)
{
    // The mark is on the record and not on the entity. An object made of three polylines is
    // written whole at the first one, and ExportEntities then skips the other two.
    if (record)
        record->Exported = 1;
}

const std::vector<cShapeExport::FieldSource>& cShapeExport::ColumnsOfFields(const cAttribut& record) const
{
    // The caller must have checked that the record has a class; AttributeCells does so.
    const cDefinition* definition = record.Class;
    auto found = FieldColumns.find(definition);
    if (found != FieldColumns.end())
        return found->second;
    // A class sharing the set's label gives the fields it shares: the first
    // of its columns with the field's code. A row's cells stop at the first
    // empty item of the list.
    const QStringList items = definition->AttributeSpec.split(kSeparator);
    QHash<QString, int> byCode;
    // Index of the first empty item, with the list's size meaning none found yet. For "A\5||B\3"
    // it becomes 1, so A at 0 can give cells and B at 2 cannot.
    qsizetype leading = items.size();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].isEmpty() && leading == items.size())
            leading = i;
        const QString code = GetField(items[i], 1, kBackslash).trimmed();
        if (!byCode.contains(code))
            byCode.insert(code, int(i));
    }
    std::vector<FieldSource> sources(size_t(FieldCodes.size()));
    for (qsizetype j = 0; j < FieldCodes.size(); ++j) {
        // -1 means the class has no such code. That field keeps a source with given false, so the
        // following fields stay in their places.
        const int column = byCode.value(FieldCodes[j], -1);
        if (column < 0 || column >= leading)
            continue;
        FieldSource& source = sources[size_t(j)];
        const QString& item = items[column];
        const qsizetype end = item.indexOf(u'\\');
        // The code is not trimmed here, unlike the key used for the search, because ColumnCell is
        // asked with the code as the list writes it.
        source.code = end < 0 ? item : item.left(end);
        // Looked up through the first record met and then reused for all records of the class in
        // this set.
        source.coded = record.CodedEntry(source.code);
        source.given = true;
    }
    // References to elements of an unordered_map stay valid when others are added, so the answer
    // can be used while further classes are worked out.
    return FieldColumns.emplace(definition, std::move(sources)).first->second;
}

std::vector<cShpDbf::Cell> cShapeExport::AttributeCells(cAttribut* record) const
{
    // One cell per class field from the start: an object without record or class still gives a row
    // of full length, with its cells left as they are created.
    std::vector<cShpDbf::Cell> cells(size_t(FieldCodes.size()));
    if (!record || !record->Class)
        return cells;
    const std::vector<FieldSource>& sources = ColumnsOfFields(*record);
    for (size_t j = 0; j < sources.size(); ++j) {
        if (!sources[j].given)
            continue;
        cAttribut::Cell cell = record->ColumnCell(sources[j].code, sources[j].coded);
        cells[j] = {std::move(cell.text), cell.filled};
    }
    return cells;
}

void cShapeExport::WriteDbfRow(const std::vector<cShpDbf::Cell>& cells)
{
    // A shapefile ties a row to its shape by position alone, so this must be called once for each
    // record written and in the same order.
    if (Current && Current->Table())
        Current->Table()->WriteCells(cells);
}

void cShapeExport::WritePolylineObject(LcHandle entity)
{
    if (!Current)
        return;
    cAttribut* record = Reader.AttributesOf(entity);
    std::vector<LcHandle> parts;
    // All the entities of the record go into one shape record, whichever of them led here. An
    // entity without record is written alone.
    if (record && !record->Entities.empty())
        parts = record->Entities;
    else
        parts.push_back(entity);
    const int answer = Current->WriteEntities(parts.data(), int(parts.size()));
    // On -1 the object gets no row and no mark.
    if (answer == -1)
        return;
    // Parts may be dropped even when the record is written. The number told is the object's place
    // in the set: with 4 records before it, a written object gives 5 + 0 and one not written gives
    // 4 + 1.
    if (Current->LastDropped > 0) {
        const bool surface = Current->GetShapeType() == kShpPolygon;
        Note((surface ? QStringLiteral("Contour de moins de 3 sommets ignoré : ")
                      : QStringLiteral("Ligne de moins de 2 sommets ignorée : "))
             + QFileInfo(Current->BaseName()).fileName() + QStringLiteral(".shp, objet ")
             + QString::number(Current->Records() + (answer == 1 ? 0 : 1)));
    }
    if (answer == 1)
        WriteDbfRow(AttributeCells(record));
    // Marked even when no record came out of it, so that the object's other entities do not try
    // again and repeat the note.
    Mark(record);
}

void cShapeExport::WritePointObject(LcHandle entity)
{
    if (!Current)
        return;
    cAttribut* record = Reader.AttributesOf(entity);
    if (Current->WriteEntities(&entity, 1) == -1)
        return;
    std::vector<cShpDbf::Cell> cells = AttributeCells(record);
    // A block reference has an angle of its own; a plain point gets 0, printed as "0.00".
    const double angle = EntType(entity) == LC_ENT_BLOCKREF ? cBlockRef(entity).GetAngle() : 0.0;
    cells.push_back({AngleText(angle), true});
    WriteDbfRow(cells);
    Mark(record);
}

std::vector<cShpDbf::Cell> cShapeExport::TextCells(LcHandle entity, const QString& className) const
{
    const cText text(entity);
    // The class name becomes one word: "Nom de rue" is written as "Nom_de_rue".
    QString type = className.trimmed();
    type.replace(u' ', u'_');
    std::vector<cShpDbf::Cell> cells{{type, true},
                                     {AngleText(text.GetAngle()), true},
                                     {FixedNumberText(text.GetHeight(), Degrees ? 9 : 3), true},
                                     {QString::number(text.GetAlign()), true},
                                     {text.GetText(), true}};
    // A text may have no record. Its extra cells are still added, empty and flagged as not filled,
    // so that the row keeps its length.
    const cAttribut* record = Reader.AttributesOf(entity);
    if (Reader.OptInsee) {
        const QString depart = record ? record->FindValue(Reader.DepartFieldName) : QString();
        const QString commune = record ? record->FindValue(Reader.CommuneFieldName) : QString();
        cells.push_back({depart, record != nullptr});
        cells.push_back({commune, record != nullptr});
        // The two codes end to end: "77" and "123" give "77123".
        cells.push_back({depart + commune, record != nullptr});
    }
    if (Reader.OptSplitIdu)
        cells.push_back({record ? record->FindValue(QStringLiteral("CSECTION")) : QString(), record != nullptr});
    return cells;
}

void cShapeExport::WriteTextRecord(LcHandle entity, const QString& className)
{
    // The shape record comes first; when it is refused there is no row either, which keeps the two
    // files in step.
    if (!Current || Current->WriteEntities(&entity, 1) == -1)
        return;
    WriteDbfRow(TextCells(entity, className));
    Mark(Reader.AttributesOf(entity));
}

// ---- Rows of the grid

void cShapeExport::OpenRowSet(stShpRow& row, const QString& code, cDefinition* definition)
{
    // The name is the first that is not empty among the grid's name (with the option), the row's
    // label and its code.
    QString name = Options.NameTable ? row.Name.trimmed() : QString();
    if (name.isEmpty())
        name = row.Label;
    if (name.isEmpty())
        name = row.Code;
    // Stored before the underscores are put in, so the grid shows "Nom de rue" while the files are
    // named "Nom_de_rue".
    row.Name = name;
    name = name.trimmed();
    if (Reader.OptUnderscore)
        name.replace(u' ', u'_');
    // The shape type comes from the class that opens the set; further classes of the row are added
    // to it with that type.
    CreateClassFiles(name, row.Code, definition, ShapeTypeOfKind(definition->Kind), code);
    if (ShowProgress() && !Sets.empty())
        Feedback.SetLabel(ShortPathText(Sets.back().Path));
}

void cShapeExport::WriteObject(LcHandle entity)
{
    switch (EntType(entity)) {
    case LC_ENT_POLYLINE:
        WritePolylineObject(entity);
        break;
    case LC_ENT_BLOCKREF:
    case LC_ENT_POINT:
        WritePointObject(entity);
        break;
    // Other types write nothing here. Texts have their own path through ExportTexts.
    default:
        break;
    }
}

bool cShapeExport::ExportEntities(stShpRow& row, const QString& code, cDefinition* definition, bool recordsOnly,
                                  bool& open, int outerPosition)
{
    // Held by reference during the whole loop, so nothing called from it may rebuild the index.
    const std::vector<LcHandle>& entities = EntitiesOf(*definition);
    const bool progress = ShowProgress();
    // Cancel is looked at only when progress is shown; without it the loop runs to the end.
    if (progress) {
        if (Feedback.Cancelled())
            return false;
        if (outerPosition > 0)
            Feedback.SetOuterPosition(outerPosition);
        Feedback.SetRange(int(entities.size()), kBarStep);
    }
    for (size_t i = 0; i < entities.size(); ++i) {
        if (progress) {
            Feedback.SetPosition(int(i));
            if (Feedback.Cancelled())
                return false;
        }
        const LcHandle entity = entities[i];
        cAttribut* record = Reader.AttributesOf(entity);
        // Skips objects already written through another of their entities and, with recordsOnly,
        // entities without record.
        if ((record && record->Exported) || (recordsOnly && !record))
            continue;
        // The flag belongs to the caller. ExportClass passes the same one for all its classes, so
        // the second class adds to the set the first one opened.
        if (!open) {
            OpenRowSet(row, code, definition);
            open = true;
        }
        WriteObject(entity);
    }
    if (progress)
        Feedback.FillBar();
    return true;
}

void cShapeExport::ClearMarks(const std::vector<cDefinition*>& classes)
{
    // Needed because the marks live in the records and outlast a run: without the reset a second
    // export of the row would find its objects already written.
    for (cDefinition* definition : classes)
        for (LcHandle entity : EntitiesOf(*definition))
            if (cAttribut* record = Reader.AttributesOf(entity))
                record->Exported = 0;
}

void cShapeExport::ExportClass(stShpRow& row, const QString& code)
{
    if (Options.ByAttribute) {
        ExportClassByAttribute(row, code);
        return;
    }
    // Lets a caller export one row without going through Run.
    if (!Indexed)
        IndexDrawing();
    // The row's classes with their index in key order: bar 1 goes to
    // index + 1 while a class is written.
    std::vector<std::pair<cDefinition*, int>> classes;
    std::vector<cDefinition*> definitions;
    // Counts all the classes, not just those kept: if the row's classes stand at index 1 and 4,
    // the bar goes to 2 and then 5.
    int index = 0;
    for (cDefinition* definition : Reader.Classes.InKeyOrder()) {
        if (definition->LAB == code && definition->VIS != 0 && definition->Kind != 5) {
            classes.emplace_back(definition, index + 1);
            definitions.push_back(definition);
        }
        ++index;
    }
    // The marks of this row's objects start cleared.
    ClearMarks(definitions);
    bool open = false;
    for (const auto& [definition, position] : classes)
        if (!ExportEntities(row, code, definition, false, open, position))
            break;
    // Reached after a stop too, so the records written so far end up in a completed set. It does
    // nothing when no object opened one.
    CloseShape();
}

void cShapeExport::ExportClassByAttribute(stShpRow& row, const QString& code)
{
    cDefinition* definition = row.Definition;
    if (!definition || definition->VIS == 0)
        return;
    if (!Indexed)
        IndexDrawing();
    ClearMarks({definition});
    // Objects without attribute record are not written one set per class.
    bool open = false;
    // No position is passed, so the outer bar stays where Run put it.
    ExportEntities(row, code, definition, true, open);
    CloseShape();
}

QString cShapeExport::TextClassName(const std::vector<stShpRow>& rows, const cDefinition& definition)
{
    for (const stShpRow& row : rows)
        if (row.Code == definition.LAB)
            return row.Label;
    return QStringLiteral("INCONNU");
}

void cShapeExport::ExportTexts(const std::vector<stShpRow>& rows)
{
    if (!Options.SendTexts)
        return;
    if (!Indexed)
        IndexDrawing();
    // The common set is opened before any text is found, whereas the sets per layer below wait for
    // their first text.
    if (!Options.TextsApart)
        CreateTextFiles(QStringLiteral("TOPONYMES"));
    for (LcHandle layer : LayerOrder) {
        // Texts follow the export flag of their layer's class; a layer that belongs to no class is
        // left out.
        const cDefinition* definition = Reader.Classes.FindByLayerOf(layer);
        if (!definition || definition->VIS == 0)
            continue;
        const QString className = TextClassName(rows, *definition);
        const auto found = LayerEntities.constFind(layer);
        if (found == LayerEntities.constEnd())
            continue;
        // Starts again for each layer. CreateTextFiles closes the set of the layer before, and the
        // call after the loop closes the last one.
        bool open = false;
        // Every text of the layer, whatever else the layer holds.
        for (LcHandle entity : *found) {
            if (EntType(entity) != LC_ENT_TEXT)
                continue;
            if (Options.TextsApart && !open) {
                CreateTextFiles(QStringLiteral("T-") + className.trimmed());
                open = true;
            }
            WriteTextRecord(entity, className);
        }
    }
    CloseShape();
}
