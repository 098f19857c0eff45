// MifExport.cpp: the run of the MIF/MID export, its pair names and the rows
// of its class grid.
#include "export_gis/mif/MifExport.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/Geometry.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/Selection.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/Attributes.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/Reader.h"
#include "edigeo/TmpFiles.h"
#include "export_gis/ExportFeedback.h"
#include "export_gis/ExportNames.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Bar 2 moves by steps of 5 entities.
constexpr int kBarStep = 5;
} // namespace

// Suffix of the names shown in the class grid, in lower case; WithKindSuffix adds the capitalised
// one to pair names. Kind 5 has its suffix whatever the option: 4 gives " (surf)" or nothing, 5
// gives " (texte)" both ways.
QString MifRowKindSuffix(int kind, bool kindSuffix)
{
    switch (kind) {
    case 2:
        return kindSuffix ? QStringLiteral(" (point)") : QString();
    case 3:
        return kindSuffix ? QStringLiteral(" (ligne)") : QString();
    case 4:
        return kindSuffix ? QStringLiteral(" (surf)") : QString();
    case 5:
        return QStringLiteral(" (texte)");
    default:
        return QString();
    }
}

// Builds one row per LAB. The first definition met in key order gives the row its name, its tick
// and its Definition; later ones with the same LAB only add their objects, so 12 and 5 objects
// make one row of 17. Definitions without objects are left out.
std::vector<stMifRow> MifClassRows(cEDIGEO& reader, const stMifParameters& options)
{
    std::vector<stMifRow> rows;
    QHash<QString, size_t> byLabel;
    for (cDefinition* definition : reader.Classes.InKeyOrder()) {
        if (definition->ObjectCount < 1)
            continue;
        // VIS is written into the reader's own definition, before the merge below, so merged
        // definitions get theirs too. In mode 1 it follows the layer, and a definition without a
        // layer counts as not visible; in other modes it is 1.
        if (reader.GetMode() == 1)
            definition->VIS = definition->Layer && cLayer(definition->Layer).GetVisible() ? 1 : 0;
        else
            definition->VIS = 1;
        const auto found = byLabel.constFind(definition->LAB);
        if (found != byLabel.constEnd()) {
            rows[*found].Count += definition->ObjectCount;
            continue;
        }
        stMifRow row;
        row.Code = definition->LAB;
        row.Count = definition->ObjectCount;
        row.Name = definition->LIB;
        row.TextName = definition->LIB + QStringLiteral(" (texte)");
        row.Definition = definition;
        row.Ticked = definition->VIS != 0;
        if (!options.Names2)
            row.Name += MifRowKindSuffix(definition->Kind, options.KindSuffix);
        // The size before push_back is the index of the new row. An index is kept rather than a
        // pointer, because the vector may move its rows as it grows.
        byLabel.insert(row.Code, rows.size());
        rows.push_back(row);
    }
    return rows;
}

// Lists the rows by Definition->VIS, the same test by which Run skips a row, and not by Ticked: a
// changed tick must have reached VIS before the call.
QString MifConfirmationText(const std::vector<stMifRow>& rows, const QString& outputFolder)
{
    QString list;
    for (const stMifRow& row : rows)
        if (row.Definition && row.Definition->VIS != 0)
            list += row.Name + QStringLiteral(".MIF / .MID\n");
    return QStringLiteral("Les fichiers suivants vont être créés dans le répertoire\n") + outputFolder
           + QStringLiteral("\n\n") + list
           + QStringLiteral("\n\nATTENTION les fichiers existants seront écrasés\nOn Continue ?");
}

cMifExport::cMifExport(cEDIGEO& reader, cExportFeedback& feedback)
    : Writer(reader, feedback), Reader(reader), Feedback(feedback)
{
}

bool cMifExport::ShowProgress() const
{
    return Reader.ShowProgress != 0;
}

// ---- Names

QString cMifExport::NameForKind(const QString& definition, int kind)
{
    // Kinds 2 to 4 share the bare name, so nothing in it tells points, lines and surfaces apart. A
    // kind outside 2 to 5 gives an empty name.
    if (kind >= 2 && kind <= 4)
        return definition;
    if (kind == 5)
        return definition + QStringLiteral(" (texte)");
    return QString();
}

// With Names2 the name comes from the definition alone. Otherwise LIB is the default, a non-empty
// row name replaces it when NameTable is on, and the row's code serves when the result is still
// empty; the kind suffix is added last.
QString cMifExport::PairName(const stMifRow& row, const cDefinition& definition) const
{
    if (Writer.Options.Names2)
        return NameForKind(definition.LIB, definition.Kind);
    QString name = definition.LIB;
    if (Writer.Options.NameTable && !row.Name.isEmpty())
        name = row.Name;
    if (name.isEmpty())
        name = row.Code;
    return WithKindSuffix(name, definition.Kind);
}

// With KindSuffix off, "X" stays "X" for kinds 2 to 4; with it on, kind 4 gives "X (Surf)". Kind 5
// gives "X (Texte)" in both cases, which keeps a text class apart from a class of the same name.
QString cMifExport::WithKindSuffix(const QString& name, int kind) const
{
    switch (kind) {
    case 2:
        return Writer.Options.KindSuffix ? name + QStringLiteral(" (Point)") : name;
    case 3:
        return Writer.Options.KindSuffix ? name + QStringLiteral(" (Ligne)") : name;
    case 4:
        return Writer.Options.KindSuffix ? name + QStringLiteral(" (Surf)") : name;
    case 5:
        return name + QStringLiteral(" (Texte)");
    default:
        return name;
    }
}

QString cMifExport::TextsPairName(const stMifRow& row, const cDefinition& definition) const
{
    if (Writer.Options.Names2) {
        // The search is case-sensitive and matches the lower-case suffix of the grid. With LIB
        // "Borne", a row "Borne (point)" gives "Borne (texte) (Textes)", while a row "Borne" gives
        // "Borne (Textes)".
        if (row.Name.contains(QLatin1String("(point)")))
            return definition.LIB + QStringLiteral(" (texte) (Textes)");
        return row.Name + QStringLiteral(" (Textes)");
    }
    return TextsPairLabel(row, definition);
}

// Name of the texts pair without Names2, and the progress label of that pair in both cases. It
// falls back in the same order as PairName, but takes the row's TextName: with NameTable off, LIB
// "Rue" gives "Rue (texte)".
QString cMifExport::TextsPairLabel(const stMifRow& row, const cDefinition& definition) const
{
    QString name = definition.LIB;
    if (Writer.Options.NameTable && !row.TextName.isEmpty())
        name = row.TextName;
    if (name.isEmpty())
        name = row.Code;
    return name + QStringLiteral(" (texte)");
}

// ---- The drawing

void cMifExport::IndexDrawing()
{
    // Set before the early return, so a run from intermediate files counts as indexed too: it has
    // its classes by label and no entities. Run rebuilds the index each time; the row exports
    // build it only when there is none yet.
    Indexed = true;
    LayerEntities.clear();
    LabelClasses.clear();
    for (cDefinition* definition : Reader.Classes.InKeyOrder())
        LabelClasses[definition->LAB].push_back(definition);
    if (!V || Reader.GetMode() != 1)
        return;
    // One walk of the model space, with the filters of a selection of the
    // block, instead of one walk per class.
    LayerEntities = EntitiesByLayer(V->GetModelSpace());
    for (const std::vector<LcHandle>& entities : LayerEntities)
        for (LcHandle entity : entities)
            if (cAttribut* record = Reader.AttributesOf(entity))
                record->Exported = 0;
}

const std::vector<LcHandle>& cMifExport::EntitiesOf(const cDefinition& definition) const
{
    // A shared empty list lets the method answer a reference when nothing is found. References
    // into the index hold only until IndexDrawing clears it again.
    static const std::vector<LcHandle> none;
    const auto it = LayerEntities.constFind(definition.Layer);
    // The layer is tested as well as the lookup, so a definition without one gets no entities even
    // if some are indexed under a null layer.
    return definition.Layer && it != LayerEntities.constEnd() ? *it : none;
}

const std::vector<cDefinition*>& cMifExport::ClassesOf(const QString& code) const
{
    static const std::vector<cDefinition*> none;
    const auto it = LabelClasses.constFind(code);
    return it != LabelClasses.constEnd() ? *it : none;
}

// ---- The run

void cMifExport::Run(std::vector<stMifRow>& rows)
{
    Cancelled = false;
    Writer.StartRun();
    Feedback.Start(int(rows.size()), QStringLiteral("Transfert MIFMID"), ShowProgress());
    IndexDrawing();
    // Every row is reset before the first export, because ExportFromTmp also reads Done: a value
    // left from an earlier run would make it skip the row's texts.
    for (stMifRow& row : rows)
        row.Done = 0;
    for (size_t r = 0; r < rows.size() && !Feedback.Cancelled(); ++r) {
        Feedback.SetOuterPosition(int(r) + 1);
        stMifRow& row = rows[r];
        // VIS of the row's first definition decides for the whole row; the other definitions with
        // the same label are exported along with it.
        if (!row.Definition || row.Definition->VIS == 0 || row.Done == 1)
            continue;
        if (Reader.GetMode() == 1)
            ExportFromDrawing(row, row.Code);
        else
            ExportFromTmp(row, row.Code);
        row.Done = 1;
    }
    // Closes whatever pair is still open when the loop ends, whether by cancelling or after the
    // last row.
    Writer.CloseFiles();
    Feedback.Hide();
    Cancelled = Feedback.Cancelled();
}

// Exports one label in two passes over the same entities, geometry first and texts second. The
// pair is opened only when a first entity needs it, so a label without entities makes no files in
// the geometry pass.
void cMifExport::ExportFromDrawing(stMifRow& row, const QString& code)
{
    if (!Indexed)
        IndexDrawing();
    const std::vector<cDefinition*>& classes = ClassesOf(code);
    // The marks of this row's objects start cleared, as after a clearing of
    // every mark: the other rows' objects never meet this row's walk.
    for (cDefinition* definition : classes)
        for (LcHandle entity : EntitiesOf(*definition))
            if (cAttribut* record = Reader.AttributesOf(entity))
                record->Exported = 0;

    const bool progress = ShowProgress();
    bool pairMade = false;
    // Geometry pass.
    for (cDefinition* definition : classes) {
        const std::vector<LcHandle>& entities = EntitiesOf(*definition);
        if (progress) {
            // The breaks in this pass only leave their own loop; the test after the pass closes
            // the files and keeps the texts pass from starting.
            if (Feedback.Cancelled())
                break;
            Feedback.SetRange(int(entities.size()), kBarStep);
        }
        for (size_t i = 0; i < entities.size(); ++i) {
            if (progress) {
                Feedback.SetPosition(int(i));
                if (Feedback.Cancelled())
                    break;
            }
            const LcHandle entity = entities[i];
            cAttribut* record = Reader.AttributesOf(entity);
            // An entity without a record cannot carry the mark, so it is not skipped here.
            if (record && record->Exported)
                continue;
            // The first unmarked entity opens the pair whatever its type, even a text that the
            // switch below passes over. A label holding only texts therefore has an open pair
            // without objects when the texts pass begins.
            if (!pairMade) {
                const QString name = PairName(row, *definition);
                if (progress)
                    Feedback.SetLabel(name);
                // OpenFiles answers 0 on success, and only then is the last element of Pairs the
                // new one. pairMade is set after a failure too, so the opening is not tried again
                // for each entity.
                if (Writer.OpenFiles(name, definition) == 0)
                    Writer.Pairs.back().Code = code;
                pairMade = true;
            }
            // A closed polyline becomes a region and an open one a line; block references and
            // points are both written as points. Other types are passed over, and texts wait for
            // the next pass.
            switch (EntType(entity)) {
            case LC_ENT_POLYLINE:
                if (cPline(entity).IsClosed())
                    Writer.WriteRegion(entity);
                else
                    Writer.WritePline(entity);
                break;
            case LC_ENT_BLOCKREF:
            case LC_ENT_POINT:
                Writer.WritePoint(entity);
                break;
            default:
                break;
            }
        }
    }
    if (Feedback.Cancelled()) {
        Writer.CloseFiles();
        return;
    }
    if (progress)
        Feedback.FillBar();

    // Texts pass.
    if (Writer.Options.SendTexts) {
        // With TextsApart off and a pair already made, the texts go into that pair. In the other
        // cases the first text opens one of its own: TextsApart on, or no pair yet.
        bool textsPairNeeded = Writer.Options.TextsApart || !pairMade;
        for (cDefinition* definition : classes) {
            const std::vector<LcHandle>& entities = EntitiesOf(*definition);
            if (progress) {
                Feedback.SetLabel(definition->LIB + QStringLiteral(" (texte)"));
                Feedback.SetRange(int(entities.size()), kBarStep);
            }
            for (size_t i = 0; i < entities.size(); ++i) {
                if (Feedback.Cancelled()) {
                    Writer.CloseFiles();
                    return;
                }
                const LcHandle entity = entities[i];
                if (EntType(entity) != LC_ENT_TEXT)
                    continue;
                if (progress) {
                    Feedback.SetPosition(int(i));
                    if (Feedback.Cancelled())
                        break;
                }
                cAttribut* record = Reader.AttributesOf(entity);
                if (record && record->Exported)
                    continue;
                // The pair is made at the first text to be written, then shared by all classes of
                // the label; a label without texts makes no texts pair.
                if (textsPairNeeded) {
                    const QString name = TextsPairName(row, *definition);
                    if (progress)
                        Feedback.SetLabel(TextsPairLabel(row, *definition));
                    // Where file names ignore case the texts pair of a text
                    // class replaces its empty class pair of the same name:
                    // here too there is one pair, not two.
                    if (Writer.PairOpen() && Writer.PairObjects() == 0
                        && cMifWriter::BaseOf(name, definition).compare(Writer.PairRequestedBase(), Qt::CaseInsensitive) == 0)
                        Writer.DeletePair();
                    if (Writer.OpenTextFiles(name, definition) == 0)
                        Writer.Pairs.back().Code = code;
                    textsPairNeeded = false;
                }
                Writer.WriteText(entity);
            }
            if (progress)
                Feedback.FillBar();
        }
    }
    Writer.CloseFiles();
}

// ---- The intermediate files

const std::vector<stTmpObject>* cMifExport::LoadTmpObjects(const cDefinition& definition,
                                                           std::vector<stTmpObject>& read, int& lineCount)
{
    // Both results are reset first, so a null answer leaves nothing of the class loaded before.
    read.clear();
    lineCount = 0;
    // TmpFileOf answers "" for a path that would leave the temporary folder.
    // A kept file holds its identity line at least; the comparison of its
    // bytes tells that it is a plain file, no link. Any other is looked at.
    const QString keptPath = Reader.TmpFileOf(definition, false);
    if (keptPath.isEmpty())
        return nullptr;
    // The answer points either to the reader's kept list or to the caller's read. The caller must
    // not free it, and must be done with it before the next call, which clears read.
    if (const std::vector<stTmpObject>* kept = Reader.KeptTmpObjects(keptPath, &lineCount))
        return kept;
    const QString path = Reader.TmpFileOf(definition);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    QStringList lines;
    if (!LoadTmpFile(path, lines))
        return nullptr;
    lineCount = int(lines.size());
    QString error;
    if (!ParseTmpLines(lines, read, &error)) {
        // What was read before the line is written.
        const QString line = QStringLiteral("Fichier ") + path + QStringLiteral(" illisible à partir de la ") + error;
        Feedback.Detail(line);
        Feedback.Report(line);
    }
    return &read;
}

// Exports one label from its intermediate files. Classes whose name starts with T are left to the
// texts pass, the others make the geometry pair. Unlike the drawing's export, the pair is opened
// as soon as a file is loaded, even if it holds no object.
void cMifExport::ExportFromTmp(stMifRow& row, const QString& code)
{
    using Kind = stTmpObject::Kind;
    if (!Indexed)
        IndexDrawing();
    const std::vector<cDefinition*>& classes = ClassesOf(code);
    const bool progress = ShowProgress();
    int withoutGeometry = 0;
    // Called at each way out after the loading starts, cancelled or complete, so the objects left
    // out are reported once per row, as one total for both passes.
    const auto countEmpty = [&] {
        if (withoutGeometry == 0)
            return;
        const QString line = QStringLiteral("Objets sans géométrie ignorés : ") + QString::number(withoutGeometry);
        Feedback.Detail(line);
        Feedback.Report(line);
    };
    std::vector<stTmpObject> read;
    // Bar 2 counts the lines of the file, each object at its first line.
    int lineCount = 0;

    // Geometry pass: every class file but the texts'.
    bool pairNeeded = true;
    for (cDefinition* definition : classes) {
        if (definition->GetName().startsWith(u'T'))
            continue;
        const std::vector<stTmpObject>* loaded = LoadTmpObjects(*definition, read, lineCount);
        if (!loaded)
            continue;
        const std::vector<stTmpObject>& objects = *loaded;
        if (progress) {
            if (Feedback.Cancelled())
                break;
            Feedback.SetRange(lineCount, kBarStep);
        }
        if (pairNeeded) {
            const QString name = WithKindSuffix(definition->LIB, definition->Kind);
            if (progress)
                Feedback.SetLabel(name);
            if (Writer.OpenFiles(name, definition) == 0)
                Writer.Pairs.back().Code = code;
            pairNeeded = false;
        }
        for (size_t i = 0; i < objects.size(); ++i) {
            if (progress) {
                Feedback.SetPosition(objects[i].line);
                if (Feedback.Cancelled())
                    break;
            }
            const stTmpObject& object = objects[i];
            // Empty objects are counted before their kind is looked at. A text found in a geometry
            // file is neither written nor counted.
            if (object.empty)
                ++withoutGeometry;
            else if (object.kind != Kind::Text)
                Writer.WriteTmpObject(object, *definition);
        }
    }
    if (Feedback.Cancelled()) {
        Writer.CloseFiles();
        countEmpty();
        return;
    }
    if (progress)
        Feedback.FillBar();

    // Texts pass: the texts always go to a texts pair, one text file at most
    // per row.
    if (Writer.Options.SendTexts) {
        // Asked for again even when the geometry pair is open, so texts never go into it.
        pairNeeded = true;
        for (cDefinition* definition : classes) {
            // Done is 0 on entry and becomes 1 once a text file is loaded, which closes the row to
            // further ones. With T1 and T2, T2 is skipped after T1 loads, but is tried when T1 has
            // no readable file.
            if (!definition->GetName().startsWith(u'T') || row.Done == 1)
                continue;
            const std::vector<stTmpObject>* loaded = LoadTmpObjects(*definition, read, lineCount);
            if (!loaded)
                continue;
            const std::vector<stTmpObject>& objects = *loaded;
            row.Done = 1;
            const QString name = definition->LIB + QStringLiteral(" (Textes)");
            if (progress) {
                Feedback.SetLabel(name);
                Feedback.SetRange(lineCount, kBarStep);
            }
            // A file without lines opens no pair, and the need for one stays set.
            if (pairNeeded && lineCount > 0) {
                if (Writer.OpenTextFiles(name, definition) == 0)
                    Writer.Pairs.back().Code = code;
                pairNeeded = false;
            }
            for (size_t i = 0; i < objects.size(); ++i) {
                if (Feedback.Cancelled()) {
                    Writer.CloseFiles();
                    countEmpty();
                    return;
                }
                if (progress)
                    Feedback.SetPosition(objects[i].line);
                const stTmpObject& object = objects[i];
                if (object.empty)
                    ++withoutGeometry;
                else if (object.kind == Kind::Text)
                    WriteTmpTextObject(object);
            }
            if (progress)
                Feedback.FillBar();
        }
    }
    Writer.CloseFiles();
    countEmpty();
}

int cMifExport::WriteTmpText(const QStringList& lines, int index)
{
    const QString marker = QStringLiteral("---TEXTE");
    int end = std::max(index, 0);
    while (end < lines.size() && lines[end] != marker)
        ++end;
    // The block with its marker, read by the one reader of the layout.
    QStringList block{marker};
    block.append(lines.mid(index, end - index));
    std::vector<stTmpObject> objects;
    ParseTmpLines(block, objects);
    for (const stTmpObject& object : objects)
        if (object.kind == stTmpObject::Kind::Text && !object.empty)
            WriteTmpTextObject(object);
    return end;
}

void cMifExport::WriteTmpTextObject(const stTmpObject& object)
{
    // Without HEI the height is 1; without a direction (no DI3 and DI4, or
    // both 0) the text is horizontal, as in the drawing.
    double height = 1.0, di3 = 0.0, di4 = 0.0;
    int hta = 0, vta = 0;
    QString text;
    // A value that is not a whole number counts as 0, which leads to left justification below.
    const auto integer = [](const QString& value) {
        bool ok = false;
        const int n = value.trimmed().toInt(&ok);
        return ok ? n : 0;
    };
    // The items may come in any order; when a key is repeated, its last value holds.
    for (const auto& [key, value] : object.items) {
        if (key == QLatin1String("HEI"))
            height = TextToFloat(value, 1.0);
        else if (key == QLatin1String("DI3"))
            di3 = TextToFloat(value, 0.0);
        else if (key == QLatin1String("DI4"))
            di4 = TextToFloat(value, 0.0);
        else if (key == QLatin1String("HTA"))
            hta = integer(value);
        else if (key == QLatin1String("VTA"))
            vta = integer(value);
        else if (key == QLatin1String("TEX"))
            text = value;
    }
    const double grads = di3 == 0.0 && di4 == 0.0 ? 0.0 : AngleGrads(di3, di4);
    double x = object.point.x, y = object.point.y;
    // Through a conversion the box keeps its size on the ground.
    stPlacement box;
    // The angle goes from grads to radians here and from radians to degrees when written: 100
    // grads give pi/2, then 90 if the conversion does not turn the box. Only the size of the
    // height is passed, without its sign.
    const bool converted = Writer.ConvertTmpBox(x, y, std::fabs(height), grads * std::numbers::pi / 200.0, box);
    const double a = box.Angle;
    // The width counts one height per character and must be taken before the height is scaled, or
    // both factors would apply. With 8 characters, height 2, Along 1.01 and Across 0.99, the box
    // is 16.16 wide and 1.98 high.
    const double width = double(text.size()) * height * box.Along;
    height *= box.Across;
    // A text whose position cannot be converted is reported with its content and not written; the
    // sizes worked out above are then dropped.
    if (!converted) {
        const QString line = QStringLiteral("Texte non converti ignoré : ") + text;
        Feedback.Detail(line);
        Feedback.Report(line);
        return;
    }
    // Centre and right need both codes: hta 3 with vta 2 is centred, hta 3 with vta 0 falls back
    // to left, as does any other hta.
    const bool middle = vta >= 1 && vta <= 6;
    const QString justification = hta == 3 && middle   ? QStringLiteral("Justify Center")
                                  : hta == 4 && middle ? QStringLiteral("Justify Right")
                                                       : QStringLiteral("Justify Left");
    Writer.WriteTextObject(text, x, y, width, height, justification, a * 180.0 / std::numbers::pi, nullptr);
}
