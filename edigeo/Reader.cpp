// Reader.cpp: the reader's state, the reading loop over the exchange list,
// the reference system of the .GEO member and the import filter.
#include "edigeo/Reader.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/CoordConversion.h"
#include "drawing/common/ProgressWindow.h"
#include "drawing/common/RunState.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/DataString.h"
#include "drawing/wrappers/Selection.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/ReadFeedback.h"
#include "edigeo/RecordLine.h"
#include "edigeo/RefSystems.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <optional>

cEDIGEO* EdigeoReader = nullptr;

cEDIGEO::cEDIGEO() : Classes(*this), Dictionary(*this), Model(*this), Vectors(*this)
{
    Progress = std::make_unique<TJauge>();
    ProgressFeedback = std::make_unique<cJaugeFeedback>(*Progress);
    Feedback = ProgressFeedback.get();
    if (MakeBatchWindow)
        BatchWindow = MakeBatchWindow(*this);
    QDir().mkpath(TempFolderPath());
    PurgeTmpFiles();
}

cEDIGEO::~cEDIGEO()
{
    if (EdigeoReader == this)
        EdigeoReader = nullptr;
    // The holders of the reading are gone before the reader (the windows
    // it owns go with it): nobody is told of the last Reset.
    Notice.blockSignals(true);
    Reset();
    ForgetKeptTmp();
    Feedback = nullptr;
}

void cEDIGEO::Reset()
{
    ForgetExchanges();
    Dictionary.Clear();
    Model.Clear();
    LoadedFrom = ModelSource();
    ModelKept = false;
    PendingDictionary.clear();
    TellClassesChanged();
}

void cEDIGEO::TellClassesChanged()
{
    emit Notice.ClassesChanged();
}

bool cEDIGEO::GaveObjects(int graphicsBefore, int recordsBefore) const
{
    if (Mode == 1)
        return GraphicsCreated > graphicsBefore;
    if (Mode == 2 || Mode == 3)
        return RecordsRead > recordsBefore;
    return true;
}

void cEDIGEO::ForgetExchanges()
{
    DepartementCode.clear();
    CommuneText.clear();
    SectionText.clear();
    // Entities of the forgotten records may stay in the drawing: their Ids
    // are never given again.
    AttributeIdBase += int(AttributeRecords.size());
    AttributeRecords.clear();
    // The store points into the model and classes: it goes first.
    Vectors.Clear();
    Classes.Clear();
    ExchangePaths.clear();
    ExchangeArchives.clear();
    FilterName.clear();
    ExchangeStates.clear();
    Mode = 0;
    Filter.clear();
    OptInsee = OptForceNames = OptConcat = OptUnderscore = 0;
    OptDropDuplicateCommunes = OptSplitIdu = OptPlanNumber = 0;
    TargetSystem.clear();
    SourceSystem.clear();
    TmpConversion = nullptr;
    SystemHeld = 0;
    CurrentHeader = nullptr;
    Headers.clear();
    SheetNames.clear();
    DepartFieldName = QStringLiteral("DEPART");
    CommuneFieldName = QStringLiteral("CINSEE");
    CloseTmpFile();
    TmpFilesStarted.clear();
    ForgetKeptTmp();
    if (V && V->GetDrawing()) {
        cTextStyle style;
        if (style.First(V->GetDrawing())) {
            style.SetFont(QStringLiteral("Arial"));
            V->Regen(style.GetHandle());
        }
    }
}

QString NothingReadText()
{
    return QStringLiteral("Aucun objet lu : rien n'a été ajouté au dessin");
}

namespace {

// The bytes of a plain member file; empty when it cannot be read.
QByteArray MemberBytes(const QString& path)
{
    QByteArray bytes;
    ReadPlainFile(path, bytes, UneLigneEdigeo::MaxFileSize);
    return bytes;
}

} // namespace

QString cEDIGEO::ReadingOptions() const
{
    // The options the dictionary and model readers consult.
    return QString::number(OptInsee) + QString::number(OptForceNames) + QString::number(OptConcat)
           + QString::number(OptSplitIdu) + QString::number(OptPlanNumber);
}

void cEDIGEO::ResetKeepingModel()
{
    // From now on the readings note what their model was read from.
    NotesModelSource = true;
    const bool keep = LoadedFrom.valid && Headers.size() == 1 && Dictionary.Count() == LoadedFrom.dictionaryCount
                      && Model.Count() == LoadedFrom.modelCount;
    if (!keep) {
        Reset();
        return;
    }
    ForgetExchanges();
    ModelKept = true;
    PendingDictionary.clear();
    TellClassesChanged();
}

void cEDIGEO::ReadModelFresh(const QString& dicFile, const QString& scdFile)
{
    ModelKept = false;
    ModelReadFresh = false;
    PendingDictionary.clear();
    LoadedFrom = ModelSource();
    // Records of nothing yet: the classes and store are empty.
    Dictionary.Clear();
    Model.Clear();
    if (!dicFile.isEmpty())
        ReadDictionaryMember(dicFile);
    if (!scdFile.isEmpty())
        ReadModelMember(scdFile);
}

void cEDIGEO::ReadDictionaryMember(const QString& file)
{
    if (ModelKept) {
        if (CurrentArchive.isEmpty() && file == LoadedFrom.dicPath
            && FileHolds(file, LoadedFrom.dicBytes, &ModelCompareBuffer)) {
            PendingDictionary = file;
            return;
        }
        ReadModelFresh(QString(), QString());
    }
    ModelReadFresh = NotesModelSource && Dictionary.Count() == 0 && Model.Count() == 0 && CurrentArchive.isEmpty()
                     && Headers.empty();
    LoadedFrom = ModelSource();
    Dictionary.Read(file);
    if (ModelReadFresh) {
        LoadedFrom.dicPath = file;
        LoadedFrom.dicBytes = MemberBytes(file);
    }
}

void cEDIGEO::ReadModelMember(const QString& file)
{
    if (ModelKept) {
        if (!PendingDictionary.isEmpty() && CurrentArchive.isEmpty() && file == LoadedFrom.scdPath
            && LoadedFrom.options == ReadingOptions() && FileHolds(file, LoadedFrom.scdBytes, &ModelCompareBuffer)) {
            ModelKept = false;
            PendingDictionary.clear();
            return;
        }
        ReadModelFresh(PendingDictionary, file);
        return;
    }
    const bool fresh = ModelReadFresh && !LoadedFrom.dicPath.isEmpty() && CurrentArchive.isEmpty();
    ModelReadFresh = false;
    Model.Read(file);
    if (fresh) {
        LoadedFrom.scdPath = file;
        LoadedFrom.scdBytes = MemberBytes(file);
        LoadedFrom.options = ReadingOptions();
        LoadedFrom.dictionaryCount = Dictionary.Count();
        LoadedFrom.modelCount = Model.Count();
        LoadedFrom.valid = true;
    } else {
        LoadedFrom = ModelSource();
    }
}

void cEDIGEO::SettleModel()
{
    // A header without both members does not take the kept ones.
    if (ModelKept)
        ReadModelFresh(PendingDictionary, QString());
    ModelReadFresh = false;
}

void cEDIGEO::SetExchangeNumber(int index)
{
    ExchangeNumber = QString::number(index).left(4);
}

QString cEDIGEO::CurrentLon() const
{
    return CurrentHeader ? CurrentHeader->LON : QString();
}

int cEDIGEO::ReadLots(int showProgress)
{
    if (ValidateOnly) {
        ShowInfo(QStringLiteral("Lecture impossible pendant la modification d'un modèle : aucun échange lu"));
        return 1;
    }
    // The progress window processes events: until the reading ends, no
    // command frees the reader or replaces the drawing it fills.
    const cRunUnderWay run(QStringLiteral("Lecture"));
    // The reading shows its exchange and count in the application's title.
    const cApplicationTitleKeeper title;
    // The files not read that the box lists are this reading's: a batch
    // entry's, told in its report, are not told again.
    if (ProgressFeedback)
        ProgressFeedback->Warnings.clear();
    // The captions and bar 1 count the list as it was chosen: an exchange
    // that gave nothing leaves the list, yet keeps its place in the count.
    const int chosen = int(ExchangePaths.size());
    if (Feedback)
        Feedback->SetOuterRange(chosen);
    std::optional<cEngineEventsOff> eventsOff(std::in_place);
    // A cancelled exchange empties the lists, an exchange that gave nothing
    // leaves them (the next one takes its place): the bounds are taken again
    // at every turn.
    int tried = 0;
    int held = 0;
    int left = 0;
    for (int i = 0; i < ExchangePaths.size() && i < ExchangeStates.size();) {
        if (ExchangeStates.at(i) != u'0') {
            ++i;
            continue;
        }
        const qsizetype before = ExchangePaths.size();
        ++tried;
        ReadLot(ExchangePaths.at(i), i, showProgress, i + left + 1, chosen);
        if (ExchangePaths.size() == before) {
            ++held;
            ++i;
        } else {
            ++left;
        }
    }
    eventsOff.reset();
    ZoomExtents();
    TellClassesChanged();
    // A reading that gave nothing says so after what it could not read (a
    // stopped one has said it already).
    if (tried > 0 && held == 0 && Feedback && !Feedback->Cancelled())
        Feedback->Warning(NothingReadText());
    if (showProgress && Feedback == ProgressFeedback.get() && !ProgressFeedback->Warnings.isEmpty()) {
        ShowInfo(ProgressFeedback->Warnings.join(u'\n'));
        ProgressFeedback->Warnings.clear();
    }
    return 1;
}

int cEDIGEO::ReadLot(const QString& path, int index, int showProgress, int shown, int shownOf)
{
    if (shown <= 0)
        shown = index + 1;
    if (shownOf <= 0)
        shownOf = int(ExchangePaths.size());
    auto header = std::make_unique<cTHF>(*this);
    CurrentHeader = header.get();
    if (Feedback && showProgress) {
        Feedback->ShowProgress(true);
        Feedback->SetOuterPosition(shown);
    }
    const QString counted = QFileInfo(path).fileName() + QStringLiteral("   ") + QString::number(shown) + u'/'
                            + QString::number(shownOf);
    if (Feedback)
        Feedback->SetCaptions(QStringLiteral("Lecture de : ") + counted, counted,
                              QStringLiteral("Velquen Lecture : ") + counted);
    const QString archive = ExchangeArchives.value(index);
    SetExchangeNumber(index);
    CurrentArchive = archive;

    const int drawn = GraphicsCreated;
    const int records = RecordsRead;
    const int read = header->Read(path, showProgress);
    if (read == -1)
        ShowError(QStringLiteral("Lecture du Fichier ") + path + QStringLiteral(" impossible")
                  + (header->SystemNote.isEmpty() ? QString() : QStringLiteral("\n") + header->SystemNote));
    // Only what the drawing (or, without one, the class files) holds stays
    // listed: an exchange not read, refused for its system, or that gave no
    // object leaves the lists, so that they, the caption's count and the
    // exports name no sheet that is not there.
    const bool gave = GaveObjects(drawn, records);
    if (read != -1 && gave) {
        // A member is listed with its archive, in the item form the batch
        // run reads back, so that a model saved afterwards finds it again.
        if (BatchWindow)
            BatchWindow->AddFile(ExchangeItem(index));
        Headers.push_back(std::move(header));
        SheetNames.append(PlanText);
        if (index < ExchangeStates.size())
            ExchangeStates[index] = u'1';
    } else if (index < ExchangePaths.size()) {
        ExchangePaths.removeAt(index);
        if (index < ExchangeArchives.size())
            ExchangeArchives.removeAt(index);
        if (index < ExchangeStates.size())
            ExchangeStates.remove(index, 1);
        CurrentHeader = Headers.empty() ? nullptr : Headers.back().get();
    }

    if (Feedback && Feedback->Cancelled()) {
        Feedback->ShowProgress(false);
        // What the warnings kept for the end said of the exchanges read so
        // far goes with them: a stopped reading says only that it stopped.
        if (ProgressFeedback)
            ProgressFeedback->Warnings.clear();
        ShowInfo(QStringLiteral("Interruption de la lecture "));
        // The drawing goes first: the holders the Reset tells find the empty
        // drawing, not the entities of the reading forgotten.
        NewDrawing();
        Reset();
    }
    if (Feedback)
        Feedback->ShowProgress(false);
    return 1;
}

QString cEDIGEO::ExchangeItem(int index) const
{
    const QString path = ExchangePaths.value(index);
    const QString archive = ExchangeArchives.value(index);
    return archive.isEmpty() ? path : archive + QStringLiteral("|-->") + path;
}

void cEDIGEO::ListLots(QStringList& lines, int index)
{
    lines.clear();
    const int count = int(ExchangePaths.size());
    for (int i = 0; i < count; ++i) {
        if (index >= 0 && index != i)
            continue;
        lines.append(QStringLiteral("----- ") + QString::number(i + 1) + u'/' + QString::number(count)
                     + QStringLiteral("  ") + QString(53, u'-'));
        if (i < int(Headers.size()))
            Headers[size_t(i)]->Describe(ExchangePaths.at(i), lines);
    }
}

void cEDIGEO::ReadGeo(const QString& path)
{
    if (CurrentArchive.isEmpty()) {
        QStringList lines;
        if (!UneLigneEdigeo::LoadLines(path, lines))
            return;
        // "RELSA05:LAMB2": code from the part before the first ":", value up
        // to the second one.
        const QString separator = QStringLiteral(":");
        bool data = false;
        for (const QString& line : lines) {
            const QString code = GetField(line, 1, separator).left(3);
            if (!data)
                data = code == QLatin1String("BOM");
            else if (code == QLatin1String("REL"))
                DataSystem = GetField(line, 2, separator);
        }
        return;
    }
    Ligne.Open(path, CurrentArchive);
    bool data = false;
    while (Ligne.EndFlag == 0) {
        Ligne.NextRecord();
        if (!data)
            data = Ligne.Code == QLatin1String("BOM");
        else if (Ligne.Code == QLatin1String("REL"))
            DataSystem = Ligne.Value;
    }
}

int cEDIGEO::FilterFlag(const QString& label) const
{
    const QString separator = QStringLiteral("|");
    for (const QString& line : Filter) {
        if (GetField(line, 1, separator) != label)
            continue;
        bool ok = false;
        const int flag = GetField(line, 2, separator).trimmed().toInt(&ok);
        return ok ? flag : 1;
    }
    return 1;
}

void cEDIGEO::SetMissingValueText(const QString& text)
{
    MissingValueText = text.isEmpty() ? QStringLiteral(" ") : text;
}

void cEDIGEO::ReadNomenclature(const QString& programFolder)
{
    // The dictionary takes its names from the nomenclature as it is read.
    LoadedFrom = ModelSource();
    ReadNomenclatureFiles(programFolder, ObjectNames, AttributeNames, RelationNames);
}

void cEDIGEO::RemoveDuplicates()
{
    if (!OptDropDuplicateCommunes || !V)
        return;
    const cDefinition* communes = nullptr;
    for (const cDefinition* definition : Classes.InKeyOrder())
        if (definition->LAB == QLatin1String("H_1_6_0")) {
            communes = definition;
            break;
        }
    if (!communes || !communes->Layer)
        return;
    cSelect entities;
    entities.SelectBlock(V->GetModelSpace(), communes->Layer, false, true);
    // The rings of one commune object share its record: only the entities
    // of a later object of the same IDU are repeats.
    QHash<QString, const cAttribut*> first;
    for (int32_t i = 0; i < entities.Count(); ++i) {
        const LcHandle entity = entities.Item(i);
        const cAttribut* attributes = AttributesOf(entity);
        if (!attributes)
            continue;
        const QString idu = attributes->GetValue(QStringLiteral("IDU"));
        if (idu.isEmpty())
            continue;
        const auto it = first.constFind(idu);
        if (it == first.constEnd()) {
            first.insert(idu, attributes);
        } else if (*it != attributes) {
            ForgetEntity(entity);
            lcEntErase(entity, 1);
        }
    }
}

void cEDIGEO::ZoomExtents()
{
    if (V)
        V->ZoomExtents();
}

void cEDIGEO::NewDrawing()
{
    if (V)
        V->NewDrawing(QString());
}

void cEDIGEO::SelectLot(int index, cSelect* target)
{
    if (index < 0 || index >= int(Headers.size()) || !V)
        return;
    const LcHandle model = V->GetModelSpace();
    const QString lot = QString::number(index);
    for (LcHandle entity = lcBlockGetFirstEnt(model); entity; entity = lcBlockGetNextEnt(model, entity))
        if (EntGetXData(entity, QStringLiteral("LOT")) == lot)
            lcBlockSelectEnt(model, entity, 1);
    if (target)
        target->AddEngineSelection(model);
    V->Redraw();
}

void cEDIGEO::DeleteEmptyLayers()
{
    if (!V)
        return;
    const LcHandle drawing = V->GetDrawing();
    const LcHandle model = V->GetModelSpace();
    std::vector<LcHandle> empty;
    cLayer layer;
    for (LcHandle handle = layer.First(drawing); handle; handle = layer.Next(drawing))
        if (layer.GetName() != QLatin1String("0") && layer.CountEntities(model) == 0)
            empty.push_back(handle);
    // Deleted after the walk, which would otherwise lose its place.
    for (LcHandle handle : empty) {
        cLayer(handle).Delete();
        for (cDefinition* definition : Classes.InKeyOrder())
            if (definition->Layer == handle) {
                definition->Layer = 0;
                definition->LayerId = 0;
            }
    }
}

void cEDIGEO::ClearExportMarks()
{
    if (!V)
        return;
    const LcHandle drawing = V->GetDrawing();
    const LcHandle model = V->GetModelSpace();
    cLayer layer;
    for (LcHandle handle = layer.First(drawing); handle; handle = layer.Next(drawing)) {
        cSelect entities;
        entities.SelectBlock(model, handle, false, true);
        for (int32_t i = 0; i < entities.Count(); ++i)
            if (cAttribut* attributes = AttributesOf(entities.Item(i)))
                attributes->Exported = 0;
    }
}

cDefinition* cEDIGEO::ClassOfLayer(LcHandle layer) const
{
    if (!layer)
        return nullptr;
    for (cDefinition* definition : Classes.InKeyOrder())
        if (definition->Layer == layer)
            return definition;
    return nullptr;
}

cDefinition* cEDIGEO::ClassOfEntity(LcHandle entity) const
{
    if (Mode != 1 || !entity)
        return nullptr;
    // Two classes may draw on one layer (a table row moves a class onto an
    // existing layer): the record knows the class of its object.
    if (const cAttribut* attributes = AttributesOf(entity))
        if (attributes->Class)
            return attributes->Class;
    return ClassOfLayer(lcPropGetHandle(entity, LC_PROP_ENT_LAYER));
}

QString cEDIGEO::ClassCodeOf(LcHandle entity) const
{
    const cDefinition* definition = ClassOfEntity(entity);
    return definition ? definition->LAB : QString();
}

QString cEDIGEO::ClassDefinitionOf(LcHandle entity) const
{
    const cDefinition* definition = ClassOfEntity(entity);
    return definition && definition->Object ? definition->Object->DEF : QString();
}

int cEDIGEO::ClassKindOf(LcHandle entity) const
{
    const cDefinition* definition = ClassOfEntity(entity);
    return definition ? definition->Kind : 0;
}
