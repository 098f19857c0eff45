// ModelIO.cpp: the batch window's models (.MDL) and chains (.MDC): writing
// the window's settings as a model, reading a model back into the window
// and the reader, examining and writing chains, and the folder searches
// that a model's reading lines call.
#include "batch/BatchWindow.h"

#include "batch/ModelFile.h"
#include "drawing/common/CoordConversion.h"
#include "drawing/common/ProgressWindow.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "edigeo/Reader.h"
#include "edigeo/selection/ExchangeSearch.h"
#include "edigeo/selection/SelectionDialog.h"
#include "platform/Folders.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>

#include <set>

namespace {

// SplitModelLine turns this line into the key "VER" and the value "QRX1.01"; ApplyModelLine
// accepts a model by the first three letters of that value.
const QString kModelVersion = QStringLiteral("Ver=QRX1.01");
// LoadChain looks at the key of this line, "VERCHAINE", and not at its value.
const QString kChainVersion = QStringLiteral("VerChaine=QRX1.01");
// The item mark of every exchange member of an archive.
const QString kAllMembers = QStringLiteral("|>");

// The form of the Invisible and Jauge lines, which ApplyModelLine compares with "OUI".
QString YesNo(const QCheckBox* box)
{
    return box->isChecked() ? QStringLiteral("OUI") : QStringLiteral("NON");
}

// The form of the lines that ApplyModelLine reads through Number(), where nonzero means ticked.
QString Flag(const QCheckBox* box)
{
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// ---- Writing a model

void TFRecord::CheckOutputFolder(QString& folder)
{
    // A folder given by the caller is kept as it is. Otherwise RepertClick is run and its result
    // taken from Label2, and if that is still empty the documents folder is used, with a message.
    // The result goes back through the reference and that last fallback is not written to Label2.
    if (!folder.isEmpty())
        return;
    RepertClick();
    folder = Label2->text();
    if (!folder.isEmpty())
        return;
    // No folder: the documents folder stands for the drive root of old.
    folder = platform::DocumentsFolder();
    platform::ShowInfo(QStringLiteral("ATTENTION : le repertoire de sortie n'est pas défini, export dans ") + folder,
                       QStringLiteral("Modèles"));
}

QStringList TFRecord::ExportBlock(QString& folder)
{
    // Builds the lines of the chosen export format. The folder is both input and output:
    // CheckOutputFolder may fill it in, and SaveModel writes it afterwards in its own Repertoire
    // line, so this must run before that line is built.
    QStringList lines;
    // Without an export the folder is not checked, so nothing is asked and the Repertoire line may
    // stay empty.
    if (rbSansExport->isChecked()) {
        lines << QStringLiteral("Export=Sans");
    } else if (rbMIFMID->isChecked()) {
        lines << QStringLiteral("Export=MIF-MID");
        CheckOutputFolder(folder);
        CorrectParamFile(QStringLiteral(".MFI"), QStringLiteral("ParamMIFMID.MFI"));
    } else if (rbShape->isChecked()) {
        lines << QStringLiteral("Export=SHAPE");
        CheckOutputFolder(folder);
        lines << QStringLiteral("Repertoire=") + folder;
        CorrectParamFile(QStringLiteral(".SHI"), QStringLiteral("ParamSHAPE.SHI"));
    } else {
        // The names written here come back through ExportRadio when the model is read, so both
        // must agree.
        const std::pair<QRadioButton*, const char*> drawings[] = {
            {rbDXF12, "DXF12"}, {rbDXF14, "DXF14"}, {rbDXF2000, "DXF2000"},
            {rbDWG12, "DWG12"}, {rbDWG14, "DWG14"}, {rbDWG2000, "DWG2000"}};
        for (const auto& [radio, kind] : drawings) {
            if (!radio->isChecked())
                continue;
            lines << QStringLiteral("Export=") + QLatin1String(kind);
            lines << QStringLiteral("Fichier=") + aeFichier->text();
            CheckOutputFolder(folder);
            // DXF kinds get their folder here and again from SaveModel, with the same value; DWG
            // kinds get the one from SaveModel alone.
            if (QLatin1String(kind).startsWith(QLatin1String("DXF")))
                lines << QStringLiteral("Repertoire=") + folder;
        }
    }
    return lines;
}

bool TFRecord::SaveModel(const QString& path, const QString& outputFolder)
{
    // Lines are applied in file order when the model is read back, so the order here matters, as
    // with INSEE before DEPART. The window is the source of the settings written, apart from the
    // output folder, which the caller passes in.
    QStringList lines{kModelVersion};
    if (rbNormal->isChecked())
        lines << QStringLiteral("Mode=NORMAL");
    else if (rbReduit->isChecked())
        lines << QStringLiteral("Mode=REDUIT");
    else if (rbExpress->isChecked())
        lines << QStringLiteral("Mode=EXPRESS");
    lines << QStringLiteral("Invisible=") + YesNo(ckInVisible);
    lines << QStringLiteral("Jauge=") + YesNo(ckJauge);
    // Blank lines just separate the groups; they have an empty key and are skipped on reading.
    lines << QString();
    // What the window shows: the document's conversion may hold a system
    // of an interactive conversion or export that the user never chose here.
    lines << QStringLiteral("SYS=") + ShownSystem();
    for (int i = 0; i < lbFic->count(); ++i) {
        const QString entry = lbFic->item(i)->text();
        // The list's prefixes become keys: "Rep :" is 5 characters long, so "Rep :/d/lots" is
        // written as "LireRep=/d/lots". "SerieRep :" is 10 characters long and becomes LireSerie.
        // When a model is opened in the window, ApplyModelLine puts the same prefixes back.
        if (entry.left(5).toUpper() == QLatin1String("REP :"))
            lines << QStringLiteral("LireRep=") + entry.mid(5);
        else if (entry.left(10).toUpper() == QLatin1String("SERIEREP :"))
            lines << QStringLiteral("LireSerie=") + entry.mid(10);
        else
            lines << QStringLiteral("Lire=") + entry;
    }
    lines << QString();
    // A copy, because ExportBlock may replace an empty folder and the caller's string is const.
    QString folder = outputFolder;
    lines << ExportBlock(folder);
    // INSEE must come before DEPART: on reading, the DEPART line enables its field according to
    // the box that INSEE has just set.
    lines << QStringLiteral("INSEE=") + Flag(ckDepart);
    lines << QStringLiteral("DEPART=") + (ckDepart->isChecked() ? aeDepart->text() : QString());
    lines << QStringLiteral("Force=") + Flag(ckForce);
    lines << QStringLiteral("Souligne=") + Flag(ckSouligne);
    lines << QStringLiteral("Concat=") + Flag(ckConcat);
    lines << QStringLiteral("COMMUNE=") + Flag(ckCommune);
    lines << QStringLiteral("Decompose=") + Flag(ckDecompose);
    lines << QStringLiteral("NUMERO_PLAN=") + Flag(ckNoplan);
    // Written after ExportBlock, so it holds the folder that CheckOutputFolder settled on.
    lines << QStringLiteral("Repertoire=") + folder;
    // The default is put into the window too, so that the window and the saved model name the same
    // file.
    if (FileDLX->text().isEmpty())
        FileDLX->setText(QDir(SettingsFolder).filePath(QStringLiteral("Defaut.dlx")));
    lines << QStringLiteral("FileDLX=") + FileDLX->text();
    lines << QStringLiteral("FicParam=") + eFicParam->text();
    lines << QStringLiteral("FiltreOk=") + Flag(ckFiltre);
    if (ckFiltre->isChecked())
        lines << QStringLiteral("Filtre=") + aeFiltre->text();
    if (ckPrecodee->isChecked())
        lines << QStringLiteral("INDEXPRECODE=1");
    // The error is shown here; callers need only stop on false.
    if (!WriteModelLines(path, lines)) {
        ShowError(CannotWriteText(path));
        return false;
    }
    return true;
}

QString TFRecord::ShownSystem() const
{
    // Entry 0 is "Non défini".
    if (cbSysDest->currentIndex() <= 0)
        return QString();
    // The name is the text before the first "_", so an entry "LT 2_zone" gives "LT 2". An entry
    // without "_" is taken whole, which is what ShowSystem relies on when it adds a bare name.
    return cbSysDest->currentText().section(QLatin1Char('_'), 0, 0).trimmed();
}

void TFRecord::FillSystemDestinations()
{
    // Taken before the list is cleared, since clearing loses the selection.
    const QString shown = ShownSystem();
    GeoConversion::SystemList systems;
    FillSystemList(PointConversion(), systems);
    // Blocks the box's signals until the function returns, ShowSystem included, so that clearing
    // and refilling do not look like a choice by the user.
    const QSignalBlocker blocker(cbSysDest);
    cbSysDest->clear();
    cbSysDest->addItem(kNoSystem);
    for (const GeoConversion::SystemListItem& item : systems)
        cbSysDest->addItem(item.text, item.object);
    // Selects by name, not by index, because the new list may have another order. A name that the
    // new list lacks is appended again.
    ShowSystem(shown);
}

void TFRecord::ShowSystem(const QString& name)
{
    const QString wanted = name.trimmed();
    // Entry 0, no system, is the answer for an empty name.
    int shown = 0;
    if (!wanted.isEmpty()) {
        // The entry of that very name: "LT 2" is part of "LT 2+" too.
        shown = -1;
        // Starts at 1 to leave out the "no system" entry and stops at the first match.
        for (int i = 1; i < cbSysDest->count() && shown < 0; ++i)
            if (cbSysDest->itemText(i).section(QLatin1Char('_'), 0, 0).trimmed() == wanted)
                shown = i;
        // A system the list does not hold joins it, so that the window
        // shows what the model names and saves it again.
        if (shown < 0) {
            cbSysDest->addItem(wanted);
            // The added entry is the last one: with 5 entries before, the count becomes 6 and the
            // index 5.
            shown = cbSysDest->count() - 1;
        }
    }
    cbSysDest->setCurrentIndex(shown);
}

// ---- Reading a model

int TFRecord::LoadModel(const QString& path)
{
    // 1. The job settings of the last model go, whatever follows.
    lbFic->clear();
    // The second to fourth exports live in these fields, so values left from one model would
    // otherwise carry over into the next.
    Folder2.clear();
    Folder3.clear();
    Folder4.clear();
    Export2.clear();
    Export3.clear();
    Export4.clear();
    Corel = 0;
    OnePerExchange = 0;
    // LIRESERIE lines append to this list during a run, so without clearing it the series of the
    // previous model would be read again.
    SeriesList.clear();
    ClearExportChoice();
    UpdateFileCount();
    // The destination is the model's own: without a SYS line, none.
    Reader.TargetSystem.clear();
    ShowSystem(QString());

    // A missing file is reported in the report, not in a message box, and answers 0 with the job
    // settings already cleared. An unreadable one answers -1.
    if (!QFileInfo::exists(path)) {
        AddReportLine(QStringLiteral("Fichier ") + path + QStringLiteral(" non trouvé"));
        return 0;
    }
    // An exchange or an archive opened as a model is the one entry; its
    // content is not model text (an archive may be large), so it is not read.
    const QString extension = ModelExtension(path).toUpper();
    const bool exchange = extension == QLatin1String(".THF") || extension == QLatin1String(".BZ2");
    QStringList lines;
    // The test of exchange comes first, so that ReadModelLines is not called for an exchange or
    // archive.
    if (!exchange && !ReadModelLines(path, lines)) {
        ShowError(CannotReadText(path));
        return -1;
    }
    // Starting values for models that lack these lines: no filter, gauge shown, invisible off. An
    // unreadable file returns before this point and leaves these boxes as they were.
    ckFiltre->setChecked(false);
    aeFiltre->setEnabled(false);
    ckJauge->setChecked(true);
    ckInVisible->setChecked(false);
    if (exchange) {
        // An archive "/d/x.tar.bz2" is entered as "/d/x.tar.bz2|>", all its members; a .THF goes
        // in as its plain path.
        AddEntry(extension == QLatin1String(".BZ2") ? path + kAllMembers : path);
        UpdateFileCount();
        return 0;
    }
    // The version line may stand anywhere in the file. Lines are applied even when it is absent,
    // so an answer of -1 can come with the window already changed.
    bool isModel = false;
    for (const QString& line : lines)
        ApplyModelLine(line, isModel);
    // Done after the lines, so that a Repertoire line takes precedence over the documents folder.
    if (Label2->text().isEmpty())
        Label2->setText(platform::DocumentsFolder());
    UpdateFileCount();
    return isModel ? 0 : -1;
}

void TFRecord::ApplyModelLine(const QString& line, bool& isModel)
{
    // Applies one line to the window and, where it has an equivalent, to the reader. Reading lines
    // behave differently in a run: folders are searched at once, while in the window they stay as
    // list entries that SaveModel can write back. Unknown keys change nothing.
    const stModelLine parsed = SplitModelLine(line);
    const QString& key = parsed.key;
    const QString& value = parsed.value;
    const QString upper = parsed.Upper();
    const bool running = Reader.BatchRunning != 0;
    // Covers blank lines and lines that begin with "=".
    if (key.isEmpty())
        return;
    // The reading options: the box, then the reader's option from the box.
    const struct {
        const char* key;
        QCheckBox* box;
        // A pointer to member lets one loop set a different field of Reader for each row.
        int cEDIGEO::*option; // null: no reader option (the MIF/MID export takes the box)
    } options[] = {{"INSEE", ckDepart, &cEDIGEO::OptInsee},
                   {"NUMERO_PLAN", ckNoplan, &cEDIGEO::OptPlanNumber},
                   {"FORCE", ckForce, &cEDIGEO::OptForceNames},
                   {"SOULIGNE", ckSouligne, &cEDIGEO::OptUnderscore},
                   {"CONCAT", ckConcat, &cEDIGEO::OptConcat},
                   {"COMMUNE", ckCommune, &cEDIGEO::OptDropDuplicateCommunes},
                   {"DECOMPOSE", ckDecompose, &cEDIGEO::OptSplitIdu},
                   {"INDEXPRECODE", ckPrecodee, nullptr}};
    for (const auto& option : options) {
        if (key != QLatin1String(option.key))
            continue;
        // Number() decides, so "1" ticks the box and "OUI", which is not a number, clears it.
        option.box->setChecked(parsed.Number() != 0);
        // Taken from the box and not from the number, so the reader gets 0 or 1 even when the line
        // says "2".
        if (option.option)
            Reader.*option.option = option.box->isChecked() ? 1 : 0;
        return;
    }
    if (key == QLatin1String("VER")) {
        // The comparison is case-sensitive and ignores what follows the first three letters.
        if (value.left(3) == QLatin1String("QRX"))
            isModel = true;
    } else if (key == QLatin1String("MODE")) {
        // An unknown mode leaves the present choice as it is.
        if (upper == QLatin1String("NORMAL"))
            rbNormal->setChecked(true);
        else if (upper == QLatin1String("REDUIT"))
            rbReduit->setChecked(true);
        else if (upper == QLatin1String("EXPRESS"))
            rbExpress->setChecked(true);
    } else if (key == QLatin1String("INVISIBLE")) {
        // Here the word counts: anything but "OUI", even "1", clears the box.
        ckInVisible->setChecked(upper == QLatin1String("OUI"));
    } else if (key == QLatin1String("JAUGE")) {
        ckJauge->setChecked(upper == QLatin1String("OUI"));
    } else if (key == QLatin1String("LIRE+")) {
        // Outside a run this line adds nothing to the list.
        if (!running)
            return;
        CurrentFolder = value;
        // The folder scan comes first, then the file search or the archive entry. Both searches
        // add through AddFoundEntry, which drops what the other has already found.
        SelectFolderFiles(value);
        const QString extension = ModelExtension(value);
        if (extension.isEmpty() || extension.contains(u'*'))
            SearchFolder(value);
        else if (extension.toUpper() == QLatin1String(".BZ2"))
            AddEntry(value + kAllMembers);
    } else if (key == QLatin1String("LIRE")) {
        const QString extension = ModelExtension(value);
        if (extension.contains(u'*'))
            SearchFolder(value);
        else if (extension.toUpper() == QLatin1String(".BZ2"))
            AddEntry(value + kAllMembers);
        else
            AddEntry(value);
    } else if (key == QLatin1String("LIRESERIE")) {
        // A run keeps the folder in SeriesList; the window shows it with the prefix that SaveModel
        // recognises.
        if (running)
            SeriesList.append(value);
        else
            AddEntry(QStringLiteral("SerieRep :") + value);
    } else if (key == QLatin1String("LIREREP")) {
        // Set in both cases, in a run or in the window.
        CurrentFolder = value;
        if (running)
            SelectFolderFiles(value);
        else
            AddEntry(QStringLiteral("Rep :") + value);
    } else if (key == QLatin1String("EXPORT") || key == QLatin1String("EXPORT1")) {
        // ExportRadio gives null for a name without a button; the choice then stays as it was.
        if (QRadioButton* radio = ExportRadio(upper))
            radio->setChecked(true);
    } else if (key == QLatin1String("EXPORT2")) {
        // Further exports are kept in upper case in fields, without touching the radio buttons.
        Export2 = upper;
    } else if (key == QLatin1String("EXPORT3")) {
        Export3 = upper;
    } else if (key == QLatin1String("EXPORT4")) {
        Export4 = upper;
    } else if (key == QLatin1String("REPERTOIRE") || key == QLatin1String("REPERTOIRE1")) {
        CurrentFolder = value;
        Label2->setText(value);
    } else if (key == QLatin1String("REPERTOIRE2")) {
        Folder2 = value;
    } else if (key == QLatin1String("REPERTOIRE3")) {
        Folder3 = value;
    } else if (key == QLatin1String("REPERTOIRE4")) {
        Folder4 = value;
    } else if (key == QLatin1String("FICHIER")) {
        aeFichier->setText(value);
    } else if (key == QLatin1String("MODELE")) {
        // Appended: LoadModel does not empty RunList, so the names add to those it already holds.
        RunList.append(value);
    } else if (key == QLatin1String("FILEDLX")) {
        // The field and the box are set together so that they agree; FICPARAM does the same.
        DlxFile = value;
        FileDLX->setText(value);
    } else if (key == QLatin1String("FICPARAM")) {
        ParamFile = value;
        eFicParam->setText(value);
    } else if (key == QLatin1String("FILTREOK")) {
        ckFiltre->setChecked(parsed.Number() != 0);
    } else if (key == QLatin1String("COREL")) {
        Corel = parsed.Number();
    } else if (key == QLatin1String("PARLOT")) {
        OnePerExchange = parsed.Number();
    } else if (key == QLatin1String("PREFIXE")) {
        Prefix = value;
    } else if (key == QLatin1String("FILTRE")) {
        aeFiltre->setText(value);
    } else if (key == QLatin1String("DEPART")) {
        aeDepart->setText(value);
        // Uses the state of the box at this moment, hence the need for the INSEE line to come
        // earlier.
        aeDepart->setEnabled(ckDepart->isChecked());
        // Read back from the box, so the reader gets exactly the text shown.
        Reader.DepartementCode = aeDepart->text();
    } else if (key == QLatin1String("SYS")) {
        // The converted name goes to both the reader and the list. An empty value selects entry 0,
        // no system.
        Reader.TargetSystem = QuotesToSpaces(value);
        ShowSystem(Reader.TargetSystem);
    }
}

// ---- The folder searches of the reading lines

void TFRecord::SearchFolder(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QDir folder(slash < 0 ? QStringLiteral(".") : path.left(slash + 1));
    // Sorted by name for a steady order. Hidden and system entries are included; sub-folders are
    // listed but not entered.
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    int count = 0;
    for (const QFileInfo& entry : entries) {
        // Counts folders and other files too, as the number shown is that of entries looked at,
        // not of exchanges found.
        ++count;
        if (!entry.isDir()) {
            const QString file = folder.filePath(entry.fileName());
            const QString extension = ModelExtension(file).toUpper();
            if (extension == QLatin1String(".THF"))
                AddFoundEntry(file);
            else if (extension == QLatin1String(".BZ2"))
                for (const QString& member : ThfMembersOf(file))
                    AddFoundEntry(file + QStringLiteral("|-->") + member);
        }
        // The progress window may be absent, hence the null test.
        if (ckJauge->isChecked() && Reader.Progress)
            Reader.Progress->SetLabel1(QStringLiteral("Recherche : ") + QString::number(count));
        // Keeps the window responding during a long search. Event handlers may run here; the loop
        // goes over a list taken beforehand, so changes in the folder do not disturb it.
        QCoreApplication::processEvents();
    }
    UpdateFileCount();
}

int TFRecord::SelectFolderFiles(const QString& folder)
{
    // The dialog is used for its scan and its entries and is not shown from here.
    TFOuvre dialog(Reader);
    dialog.ScanFolder(folder);
    for (const stExchangeItem& item : dialog.Entries)
        AddFoundEntry(item.Text());
    UpdateFileCount();
    // The number of exchanges the scan found, including those AddFoundEntry left out as already
    // listed.
    return int(dialog.Entries.size());
}

void TFRecord::AddFoundEntry(const QString& entry)
{
    // A folder read both by its sub-folder scan and by its own file search
    // (LIRE+, a series folder) meets its own exchanges twice, a loose
    // header once as "|>" + path and once as its path.
    const auto plain = [](const QString& text) { return text.startsWith(QLatin1String("|>")) ? text.mid(2) : text; };
    // Both sides are compared without a leading "|>": after "|>/d/x.THF", the entry "/d/x.THF" is
    // dropped. The one met first stays, with its mark. A "|>" at the end of an archive entry is
    // not removed and still counts in the comparison.
    const QString wanted = plain(entry);
    // Goes through the whole list for each new entry, so the time grows with the square of the
    // number of entries.
    for (int i = 0; i < lbFic->count(); ++i)
        if (plain(lbFic->item(i)->text()) == wanted)
            return;
    AddEntry(entry);
}

// ---- Chains

int TFRecord::LoadChain(const QString& path)
{
    // Examines a chain without adding it to the list. The answer is 3 when already listed, tested
    // before the file is read, -1 when unreadable, 0 when not a chain, 2 when it has a LIRE line
    // and 1 otherwise.
    for (int i = 0; i < lbModele->count(); ++i)
        if (lbModele->item(i)->text() == path)
            return 3;
    QStringList lines;
    if (!ReadModelLines(path, lines)) {
        ShowError(CannotReadText(path));
        return -1;
    }
    // The version must be the very first line; a blank line before it makes the answer 0. The
    // empty test guards first().
    if (lines.isEmpty() || SplitModelLine(lines.first()).key != QLatin1String("VERCHAINE"))
        return 0;
    // The key must be exactly LIRE: LIRE+, LIREREP and LIRESERIE do not count.
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty() && SplitModelLine(line).key == QLatin1String("LIRE"))
            return 2;
    return 1;
}

void TFRecord::SauveChaineClick()
{
    // An empty path means that no file was chosen, and nothing is saved.
    const QString file = ChoosePath(SaveDialog2, true);
    if (file.isEmpty())
        return;

    // The model of each folder entry, named after the folder's last part
    // and kept inside the models folder. A model that this save does not
    // make itself is replaced only when the user agrees; a refusal saves
    // nothing.
    struct Generated {
        // The list entry with its "Rep :" prefix, as AddEntry and SaveModel expect it.
        QString entry;
        QString model;
    };
    std::vector<Generated> generated;
    // Models already taken by this save, so that the question is not asked twice for one name.
    std::set<QString> names;
    QStringList lines{kChainVersion};
    // First pass: names and questions, without writing a file. This is why a refusal or an
    // unusable name can still stop the whole save with nothing changed on disk.
    for (int i = 0; i < lbModele->count(); ++i) {
        const QString entry = lbModele->item(i)->text();
        if (entry.left(3) != QLatin1String("Rep")) {
            lines << QStringLiteral("Modele=") + entry;
            continue;
        }
        // Skips the 5 characters of "Rep :", so "Rep :/d/lots" gives "/d/lots", whose last part
        // names the model.
        const QString folder = entry.mid(5);
        const QString model =
            OutputFileName(ModelsFolder, LastPathPart(folder), QStringLiteral(".MDL"), QStringLiteral("Repertoire"));
        if (model.isEmpty()) {
            ShowError(CannotWriteText(QDir(ModelsFolder).filePath(LastPathPart(folder) + QStringLiteral(".MDL"))));
            return;
        }
        // Answers other than 1 count as a refusal.
        if (!names.count(model) && QFileInfo::exists(model)
            && AskYesNo(QStringLiteral("Le modèle ") + model + QStringLiteral(" existe déjà. On le remplace ?")) != 1)
            return;
        names.insert(model);
        generated.push_back({entry, model});
        lines << QStringLiteral("Modele=") + model;
    }
    // Second pass: the window's file list is set to one folder at a time and saved with the other
    // settings as they stand, so all these models share them. Afterwards the list holds the last
    // folder's entry.
    for (const Generated& g : generated) {
        lbFic->clear();
        AddEntry(g.entry);
        UpdateFileCount();
        // SaveModel has already shown its error. Models written before it remain, but the chain is
        // not written.
        if (!SaveModel(g.model, Label2->text()))
            return;
    }
    // The chain comes last, so that it is not saved naming a generated model that failed to be
    // written.
    if (!WriteModelLines(file, lines)) {
        ShowError(CannotWriteText(file));
        return;
    }
    ShowInfo(QStringLiteral("Enchainement ") + file + QStringLiteral(" enregistré"));
}
