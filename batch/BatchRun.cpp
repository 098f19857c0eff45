// BatchRun.cpp: the unattended run of TFRecord: the run list, the entries
// (report, model, reading phase), the series folders and the run report.
#include "batch/BatchWindow.h"

#include "batch/ModelFile.h"
#include "drawing/binding/EngineBinding.h"
#include "drawing/common/CoordConversion.h"
#include "drawing/common/ProgressWindow.h"
#include "drawing/common/RunState.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "edigeo/Archive.h"
#include "edigeo/ExchangeHeader.h"
#include "edigeo/NothingExported.h"
#include "edigeo/Reader.h"
#include "edigeo/RecordLine.h"
#include "edigeo/RefSystems.h"
#include "edigeo/representation/Aspect.h"
#include "edigeo/selection/FilterFile.h"
#include "export_gis/mif/FMIFMID.h"
#include "export_gis/shape/FSHP.h"
#include "export_other/dxf/FormDXF.h"
#include "platform/DialogParent.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/TextCodec.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

const QString kDashes = QStringLiteral("-------------------------------------------------------");
const QString kNoExchange = QStringLiteral("Aucun fichier THF à lire, vérifiez le répertoire et les données !!");

// The user's short date and long time.
QString NowText()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), QLocale::LongFormat);
}

// A path compared with others: absolute, links resolved when it exists.
QString SamePathKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Sets the main window's batch-entry flag when the program has one.
void SetEntryRunning(int32_t value)
{
    if (BatchEntryRunningFlag)
        *BatchEntryRunningFlag = value;
}

void SetApplicationTitle(const QString& title)
{
    QApplication::setApplicationDisplayName(title);
}

// While a run goes, nobody answers boxes: each one becomes a line of the
// entry's report and of the standard error, questions are answered No. The
// box that refuses a user's command meanwhile is the user's.
class cRunMessages : public platform::MessageSink {
public:
    explicit cRunMessages(TFRecord& window) : window_(window), previous_(platform::SetMessageSink(this)) {}
    ~cRunMessages() override { Restore(); }
    cRunMessages(const cRunMessages&) = delete;
    cRunMessages& operator=(const cRunMessages&) = delete;
    // The user's boxes again (the final question, a run that cannot go on).
    void Restore()
    {
        if (installed_)
            platform::SetMessageSink(previous_);
        installed_ = false;
    }
    void Beep() override {}
    int Show(const platform::Message& message) override
    {
        if (message.caption == RunRefusalCaption()) {
            // Through the sink the run found (the program's boxes).
            platform::SetMessageSink(previous_);
            platform::ShowInfo(message.text, message.caption);
            platform::SetMessageSink(this);
            return platform::mrOk;
        }
        for (const QString& line : message.text.split(QLatin1Char('\n')))
            window_.AddReportLine(line);
        std::fprintf(stderr, "%s\n", message.text.toLocal8Bit().constData());
        return message.kind == platform::MessageKind::Question ? platform::mrNo : platform::mrOk;
    }
    // The refusal of a command during the run reaches the user as the
    // program shows it, without holding the run up; any other such box is a
    // report line.
    void ShowNotice(const platform::Message& message) override
    {
        if (message.caption != RunRefusalCaption() || !previous_) {
            Show(message);
            return;
        }
        previous_->ShowNotice(message);
    }

private:
    TFRecord& window_;
    platform::MessageSink* previous_;
    bool installed_ = true;
};

// The free pages of the heap given back to the system: an entry's reading
// and exports take far more memory for a while than stays of them, and the
// allocator keeps what it frees inside its heap, so that a process running
// entries for hours would otherwise hold the pages of its largest entries.
void ReturnFreePages()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

// ---- Run list

void TFRecord::ExpandRunList(const QStringList& paths)
{
    RunList.clear();
    RunOrigins.clear();
    ckInVisible->setChecked(false);
    for (const QString& path : paths) {
        if (!QFileInfo(path).isFile())
            continue;
        const QString extension = ModelExtension(path).toUpper();
        if (extension == QLatin1String(".THF") || extension == QLatin1String(".BZ2")) {
            RunList.append(path);
            RunOrigins.append(QStringList());
            continue;
        }
        QStringList lines;
        if (!ReadModelLines(path, lines) || lines.isEmpty())
            continue;
        const QString firstKey = lines.first().section(QLatin1Char('='), 0, 0).toUpper();
        if (firstKey == QLatin1String("VERCHAINE")) {
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QString& line = lines[i];
                if (line.section(QLatin1Char('='), 0, 0).toUpper() != QLatin1String("MODELE"))
                    continue;
                // The whole value: a model path may hold "=".
                RunList.append(line.mid(line.indexOf(QLatin1Char('=')) + 1));
                RunOrigins.append(QStringList{SamePathKey(path)});
            }
        } else if (firstKey == QLatin1String("VER")) {
            RunList.append(path);
            RunOrigins.append(QStringList());
        }
    }
}

// ---- Run

QString TFRecord::EntryReportPath(const QString& entry, QSet<QString>& used) const
{
    const QString base = QStringLiteral("Rapport-") + QFileInfo(entry).completeBaseName();
    QString name = base;
    for (int n = 2;; ++n) {
        const QString path = OutputFileName(TempFolder, name, QStringLiteral(".TXT"), QStringLiteral("Rapport"));
        if (path.isEmpty() || !used.contains(path.toUpper())) {
            if (!path.isEmpty())
                used.insert(path.toUpper());
            return path;
        }
        name = base + QLatin1Char('-') + QString::number(n);
    }
}

TFRecord::stRunSettings TFRecord::TakeRunSettings() const
{
    stRunSettings s;
    s.mode = rbReduit->isChecked() ? 2 : rbExpress->isChecked() ? 3 : rbNormal->isChecked() ? 1 : 0;
    s.precoded = ckPrecodee->isChecked();
    s.fileName = aeFichier->text();
    s.paramText = eFicParam->text();
    s.paramFile = ParamFile;
    s.filterTicked = ckFiltre->isChecked();
    s.filterFile = aeFiltre->text();
    s.outputFolder = Label2->text();
    s.prefix = Prefix;
    return s;
}

void TFRecord::RestoreRunSettings(const stRunSettings& s)
{
    rbNormal->setChecked(s.mode == 1);
    rbReduit->setChecked(s.mode == 2);
    rbExpress->setChecked(s.mode == 3);
    ckPrecodee->setChecked(s.precoded);
    aeFichier->setText(s.fileName);
    eFicParam->setText(s.paramText);
    ParamFile = s.paramFile;
    ckFiltre->setChecked(s.filterTicked);
    aeFiltre->setText(s.filterFile);
    Label2->setText(s.outputFolder);
    Prefix = s.prefix;
}

void TFRecord::MinimiseApplication(bool minimised)
{
    if (minimised) {
        for (const platform::WindowGivenBack& shown : RunShownWindows) {
            QWidget* w = shown.window;
            if (w && w->isVisible() && !w->isMinimized() && !MinimisedWindows.contains(w)) {
                w->setWindowState(w->windowState() | Qt::WindowMinimized);
                MinimisedWindows.append(w);
            }
        }
        return;
    }
    if (MinimisedWindows.isEmpty())
        return;
    GiveBackRunWindows();
}

void TFRecord::GiveBackRunWindows()
{
    // Every window in the state it had when the run started: the window
    // system may have lost a minimised window's maximised state meanwhile.
    platform::GiveBackWindows(RunShownWindows, MinimisedWindows, RunKeyboardWindow);
    MinimisedWindows.clear();
}

void TFRecord::NewRunDrawing()
{
    if (!V)
        return;
    V->NewDrawing(QString());
    V->Regen(0);
    ReturnFreePages();
}

void TFRecord::ResetReaderKeepingOptions()
{
    const int options[7] = {Reader.OptInsee,
                            Reader.OptForceNames,
                            Reader.OptConcat,
                            Reader.OptUnderscore,
                            Reader.OptDropDuplicateCommunes,
                            Reader.OptSplitIdu,
                            Reader.OptPlanNumber};
    const QString departement = Reader.DepartementCode;
    const QString target = Reader.TargetSystem;
    Reader.Reset();
    Reader.OptInsee = options[0];
    Reader.OptForceNames = options[1];
    Reader.OptConcat = options[2];
    Reader.OptUnderscore = options[3];
    Reader.OptDropDuplicateCommunes = options[4];
    Reader.OptSplitIdu = options[5];
    Reader.OptPlanNumber = options[6];
    Reader.DepartementCode = departement;
    Reader.TargetSystem = target;
}

void TFRecord::StartProgress(const QString& caption)
{
    TJauge* jauge = Reader.Progress.get();
    Reader.ShowProgress = ckJauge->isChecked() ? 1 : 0;
    if (!jauge)
        return;
    jauge->SetRange1(0, 0);
    if (!caption.isEmpty())
        jauge->setWindowTitle(caption);
    if (Reader.ShowProgress)
        jauge->show();
    jauge->SetLabel1(QStringLiteral("Recherche fichiers..."));
}

void TFRecord::HideProgress()
{
    if (Reader.Progress)
        Reader.Progress->hide();
}

bool TFRecord::CancelRequested() const
{
    return RunCancelled || (Reader.Progress && Reader.Progress->CancelFlag != 0);
}

void TFRecord::AddMemoLine(const QString& text)
{
    if (Reader.Progress)
        Reader.Progress->AddDetailLine(text);
}

void TFRecord::RunBatch(const QStringList& paths)
{
    // One run at a time: another one (an export, a batch) holds the reader.
    if (RefusedDuringRun())
        return;
    const cRunUnderWay underWay(QStringLiteral("Traitement par lot"));
    // A model being edited would keep the reader from reading: its window
    // closes first, which ends the editing.
    if (BatchMifMidInstance && BatchMifMidInstance->isVisible())
        BatchMifMidInstance->close();
    Reader.EndModelEditing();

    // 1.
    Reader.BatchRunning = 1;
    const cApplicationTitleKeeper title;
    cRunMessages runMessages(*this);
    // A click on "Annuler" holds for the rest of the run: the reading's
    // next steps reset the progress window's own flag.
    RunCancelled = false;
    // A click of an earlier reading or export is not this run's.
    if (Reader.Progress)
        Reader.Progress->CancelFlag = 0;
    EmptyEntries.clear();
    FilledReadings = 0;
    QStringList entriesDone;
    bool stopped = false;
    // The windows the user sees now are the ones "Fenetre Invisible" hides
    // and gives back; the progress window stays where "Annuler" can be hit.
    RunShownWindows.clear();
    MinimisedWindows.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized() && w != Reader.Progress.get())
            RunShownWindows.append({w, w->windowState()});
    // The window the user started the run from comes back on top with the
    // keyboard: the one that has it now, else the main window.
    RunKeyboardWindow = nullptr;
    for (QWidget* candidate : {QApplication::activeWindow(), platform::MainWindow()})
        if (candidate && !RunKeyboardWindow &&
            std::any_of(RunShownWindows.begin(), RunShownWindows.end(),
                        [candidate](const platform::WindowGivenBack& shown) { return shown.window == candidate; }))
            RunKeyboardWindow = candidate;
    // However the run ends (an error, a refusal of the platform included),
    // the windows come back.
    const auto giveBack = qScopeGuard([this] { MinimiseApplication(false); });
    QMetaObject::Connection cancelClick;
    if (Reader.Progress && Reader.Progress->Button1)
        cancelClick = connect(Reader.Progress->Button1, &QPushButton::clicked, this, [this] { RunCancelled = true; });
    QStringList runReport;
    NewRunDrawing();
    Reader.Reset();
    // 2.
    ExpandRunList(paths);
    // What the entries inherit from the window is what it held when the run
    // started, whatever the entries before them set.
    const stRunSettings start = TakeRunSettings();
    QSet<QString> usedReports;
    bool failed = false;
    QString failure;

    // 3.
    for (qsizetype i = 0; i < RunList.size(); ++i) {
        // A click on "Annuler" during the last entry's exports or between
        // entries ends the run here: no entry starts after it.
        if (CancelRequested()) {
            stopped = true;
            break;
        }
        const QString entry = RunList[i];
        RunningEntry = entry;
        SetEntryRunning(1);
        NewRunDrawing();
        MinimiseApplication(ckInVisible->isChecked());
        QCoreApplication::processEvents();
        if (CancelRequested()) {
            stopped = true;
            break;
        }
        const QString count = QString::number(i + 1) + QLatin1Char('/') + QString::number(RunList.size());
        SetApplicationTitle(count);

        const QString reportPath = EntryReportPath(entry, usedReports);
        if (reportPath.isEmpty() || !StartReport(reportPath)) {
            const QString shown = reportPath.isEmpty() ? QDir(TempFolder).filePath(QStringLiteral("Rapport-") +
                                                                                  QFileInfo(entry).completeBaseName() +
                                                                                  QStringLiteral(".TXT"))
                                                       : reportPath;
            // Told once the windows are back.
            failure = QStringLiteral("Impossible de créer le fichier ") + shown;
            failed = true;
            break;
        }
        runReport.append(QStringLiteral("Tranfert : ") + entry + QStringLiteral(" ==>Rapport :") + reportPath);
        AddReportLine(kDashes);
        AddReportLine(QStringLiteral("Chargement de ") + entry + QStringLiteral("      ") + NowText());

        Reader.Reset();
        StartProgress(QStringLiteral("Fichier : ") + LastPathPart(entry) + QStringLiteral("  (") + count +
                      QLatin1Char(')'));

        RestoreRunSettings(start);
        const qsizetype before = RunList.size();
        const int loaded = LoadModel(entry);
        DropModelLoops(i, before);
        if (loaded != -1) {
            const QString outputFolder = Label2->text();
            ResetReaderKeepingOptions();
            if (SeriesList.isEmpty()) {
                if (ReadLots() == 0) {
                    AddReportLine(QStringLiteral("ARRET utilisateur"));
                    stopped = true;
                    break;
                }
            } else {
                const QStringList series = SeriesList;
                for (const QString& folder : series) {
                    // Each series folder is an output of its own: it starts
                    // from an empty drawing.
                    NewRunDrawing();
                    ResetReaderKeepingOptions();
                    StartProgress(QString());
                    lbFic->clear();
                    AddReportLine(QStringLiteral("Lecture en série de : ") + folder);
                    const QString last = LastPathPart(folder);
                    if (Reader.Progress) {
                        Reader.Progress->SetRange1(0, 0);
                        Reader.Progress->setWindowTitle(QStringLiteral("Dossier : ") + last);
                    }
                    SelectFolderFiles(folder);
                    SearchFolder(QDir(folder).filePath(QStringLiteral("*.*")));
                    if (Reader.Progress)
                        Reader.Progress->SetRange1(0, lbFic->count());
                    Label2->setText(QDir(OutputFolderPath(outputFolder)).filePath(last));
                    aeFichier->setText(last);
                    RunningEntry = entry + QStringLiteral(" : ") + folder;
                    if (ReadLots() == 0) {
                        AddReportLine(QStringLiteral("ARRET utilisateur"));
                        stopped = true;
                        break;
                    }
                }
            }
            if (!stopped)
                entriesDone.append(entry);
        }
        if (stopped) {
            // The stopped entry's report stays open for the run's last line.
            HideProgress();
            break;
        }
        HideProgress();
        SetEntryRunning(0);
        EndReport();
    }

    // 4. The application as it was: its windows shown as they were, the
    // one the run was started from on top, its title back.
    title.Restore();
    GiveBackRunWindows();
    HideProgress();
    SetEntryRunning(0);
    AddReportLine(QStringLiteral("Terminé ") + NowText());

    // 5.
    runMessages.Restore();
    if (failed) {
        platform::ShowError(failure);
    } else {
        const QString runReportPath = QDir(TempFolder).filePath(QStringLiteral("Rapport.txt"));
        QFile::remove(runReportPath);
        for (const QString& empty : EmptyEntries)
            runReport.append(QStringLiteral("Aucun fichier THF à lire : ") + empty);
        QString text;
        for (const QString& line : runReport)
            text += line + QStringLiteral("\r\n");
        // Written in place, without the forced write to disk a saved-file
        // commit makes: the run is not the worse for a report lost in a
        // power cut, and the wait for the disk would cost each run more than
        // its smaller sheets take to read.
        QFile file(runReportPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(platform::ToAnsi(text)) < 0 || !file.flush())
            platform::ShowError(QStringLiteral("Impossible de créer le fichier ") + runReportPath);

        // 6.
        const QString reports =
            QStringLiteral("Les rapports sur les transferts sont dans le répertoire\n") + TempFolder;
        Reader.BatchRunning = 0; // the last box is the user's
        if (stopped || CancelRequested()) {
            // A stopped run says so, and how far it went.
            QString done = QStringLiteral("Aucune entrée terminée");
            if (!entriesDone.isEmpty()) {
                done = QStringLiteral("Entrées terminées :");
                for (const QString& entry : entriesDone)
                    done += QStringLiteral("\n   ") + LastPathPart(entry);
            }
            platform::ShowInfo(QStringLiteral("Transfert interrompu par l'utilisateur\n") + done +
                               QLatin1Char('\n') + reports);
        } else {
            // "Aucun fichier THF" heads only a run in which nothing was
            // found to read; otherwise the entries that found nothing are
            // named below the usual headline.
            QString headline = QStringLiteral("Transfert terminé");
            if (FilledReadings == 0 && !EmptyEntries.isEmpty()) {
                headline = kNoExchange;
            } else if (!EmptyEntries.isEmpty()) {
                headline += QStringLiteral("\nAucun fichier THF à lire pour :");
                for (const QString& empty : EmptyEntries)
                    headline += QStringLiteral("\n   ") + empty;
            }
            if (platform::AskYesNo(headline + QLatin1Char('\n') + reports + QStringLiteral("\n\nVoir le Rapport ?")) ==
                platform::mrYes)
                platform::ShellOpenOrSay(runReportPath);
        }
    }
    // 7.
    disconnect(cancelClick);
    RunShownWindows.clear();
    RunningEntry.clear();
    EndReport();
    Reader.BatchRunning = 0;
    SetEntryRunning(0);
    // What the last entry's exports took for a while.
    ReturnFreePages();
}

QString TFRecord::OutputFolderPath(const QString& folder) const
{
    const QString lowered = folder.toLower();
    if (lowered == QLatin1String("c:\\") || lowered == QLatin1String("c:"))
        return platform::DocumentsFolder();
    return folder;
}

void TFRecord::DropModelLoops(qsizetype entryIndex, qsizetype firstAdded)
{
    while (RunOrigins.size() < RunList.size())
        RunOrigins.append(QStringList());
    QStringList lineage = RunOrigins[entryIndex];
    lineage.append(SamePathKey(RunList[entryIndex]));
    for (qsizetype k = firstAdded; k < RunList.size();) {
        if (lineage.contains(SamePathKey(RunList[k]))) {
            AddReportLine(QStringLiteral("Boucle de modèles : ") + RunList[k] + QStringLiteral(" ignoré"));
            RunList.removeAt(k);
            RunOrigins.removeAt(k);
            continue;
        }
        RunOrigins[k] = lineage;
        ++k;
    }
    if (RunList.size() > kMaxRunEntries) {
        AddReportLine(QStringLiteral("Liste d'exécution arrêtée à ") + QString::number(kMaxRunEntries) +
                      QStringLiteral(" entrées"));
        RunList.resize(kMaxRunEntries);
        RunOrigins.resize(kMaxRunEntries);
    }
}

// ---- Reading phase

int TFRecord::ReadLots()
{
    // 1.
    const QString baseTitle = QApplication::applicationDisplayName();
    // The phase's first header. Each further exchange gets one of its own
    // and its number, as in an interactive reading: the entities of
    // exchange i carry i, which the per-exchange DXF export selects by.
    Reader.Headers.push_back(std::make_unique<cTHF>(Reader));
    Reader.CurrentHeader = Reader.Headers.back().get();
    bool headerUsed = false;
    const auto nextHeader = [this, &headerUsed]() -> cTHF& {
        if (headerUsed) {
            Reader.Headers.push_back(std::make_unique<cTHF>(Reader));
            Reader.CurrentHeader = Reader.Headers.back().get();
        }
        headerUsed = true;
        Reader.SetExchangeNumber(int(Reader.Headers.size()) - 1);
        return *Reader.Headers.back();
    };
    // A member that could not be read leaves no exchange: its header is
    // replaced by a fresh one for the next.
    const auto dropHeader = [this, &headerUsed] {
        Reader.Headers.back() = std::make_unique<cTHF>(Reader);
        Reader.CurrentHeader = Reader.Headers.back().get();
        headerUsed = false;
    };

    // 2. The files not read are told in this reading's report; none of an
    // earlier reading is kept for a box to tell again.
    if (Reader.ProgressFeedback)
        Reader.ProgressFeedback->Warnings.clear();
    if (V && V->GetDrawing())
        lcDrwPurge(V->GetDrawing());
    if (Aspect)
        Aspect->LoadDefaultRepresentation();
    Reader.ExchangePaths.clear();
    Reader.ExchangeArchives.clear();
    Reader.ExchangeStates.clear();
    Reader.Filter.clear();
    const bool filterFile = ckFiltre->isChecked() && QFileInfo(aeFiltre->text()).isFile();
    if (filterFile) {
        QStringList lines;
        if (ReadFilterFile(aeFiltre->text(), lines) == FilterFileStatus::Read)
            Reader.Filter = lines;
    }

    // 3.
    const int count = lbFic->count();
    if (Reader.Progress)
        Reader.Progress->SetRange1(0, count);
    const int mode = rbNormal->isChecked() ? 1 : rbReduit->isChecked() ? 2 : rbExpress->isChecked() ? 3 : 0;
    Reader.SetMode(mode);
    if (QRadioButton* radio = mode == 1 ? rbNormal : mode == 2 ? rbReduit : mode == 3 ? rbExpress : nullptr)
        radio->setChecked(true);
    MinimiseApplication(ckInVisible->isChecked());
    Reader.ShowProgress = ckJauge->isChecked() ? 1 : 0;
    const int show = Reader.ShowProgress;

    // 4.
    if (count == 0) {
        AddMemoLine(kNoExchange);
        AddReportLine(kNoExchange);
        EmptyEntries.append(RunningEntry);
        HideProgress();
        return 1;
    }
    ++FilledReadings;

    // 5.
    // An exchange named more than once (a model may repeat its lines, or an
    // archive be listed whole and by member) is read once: every further
    // reading would add all its objects again to the drawing and memory.
    QSet<QString> readExchanges;
    const auto alreadyRead = [this, &readExchanges](const QString& key, const QString& shown) {
        if (!readExchanges.contains(key))
            return false;
        AddReportLine(QStringLiteral("Lecture de ") + shown + QStringLiteral(" : échange déjà lu, ignoré"));
        AddMemoLine(shown + QStringLiteral(" déjà lu"));
        return true;
    };
    // Only what was read is listed, as in a reading of the main window: an
    // exchange that could not be read or gave no object leaves no path, no
    // state and no header, and a phase that gave nothing says so. The
    // holders of the reading's classes are told once the phase's reading
    // ends, however it ends.
    auto told = qScopeGuard([this] { Reader.TellClassesChanged(); });
    for (int k = 0; k < count; ++k) {
        if (CancelRequested())
            return 0;
        const QString item = lbFic->item(k)->text();
        const QString position = QString::number(k + 1) + QLatin1Char('/') + QString::number(count);
        if (Reader.Progress) {
            Reader.Progress->SetPos1(k);
            const QString fileName = item.section(QLatin1Char('/'), -1);
            Reader.Progress->SetCaptionKeepingCount(fileName.section(QLatin1Char('|'), 0, 0) + QStringLiteral("   ")
                                                    + position);
        }
        SetApplicationTitle(baseTitle + QStringLiteral(" (") + position + QLatin1Char(')'));

        QString name = item;
        QString archive;
        if (item.contains(QLatin1Char('>'))) {
            name = item.section(QLatin1Char('>'), 1, 1);
            if (ModelExtension(name).toUpper() != QLatin1String(".THF"))
                name.clear();
            archive = item.section(QLatin1Char('|'), 0, 0);
        }
        const QString itemFileName = item.section(QLatin1Char('/'), -1);
        if (!archive.isEmpty()) {
            QStringList members;
            if (!name.isEmpty()) {
                members.append(name);
            } else {
                // Through the reader's own archive access: the members read
                // next come from the list made here, so a chained entry lists
                // its archive once rather than three times.
                cBZ2& access = Ligne.Archive();
                access.SetArchive(archive);
                members = access.FilesWithExt(QStringLiteral(".THF"));
            }
            const int n = int(members.size());
            if (Reader.Progress)
                Reader.Progress->SetRange1(0, n);
            for (int m = 1; m <= n; ++m) {
                const QString& member = members[m - 1];
                AddMemoLine(QStringLiteral("BZ2 ==>") + member);
                if (Reader.Progress) {
                    Reader.Progress->SetLabel1(QStringLiteral("BZ2 ==>") + member + QStringLiteral("  (") +
                                               QString::number(m) + QLatin1Char('/') + QString::number(n) +
                                               QLatin1Char(')'));
                    Reader.Progress->SetPos1(m);
                }
                if (CancelRequested())
                    return 0;
                const QString key = SamePathKey(archive) + QStringLiteral("|-->") + member.trimmed().toUpper();
                if (alreadyRead(key, item + QStringLiteral(" ==>") + member))
                    continue;
                Reader.CurrentArchive = archive;
                cTHF& header = nextHeader();
                const int graphics = Reader.GraphicsCreated;
                const int records = Reader.RecordsRead;
                const bool read = header.Read(member, show) != -1;
                const bool listed = read && Reader.GaveObjects(graphics, records);
                if (!read) {
                    AddReportLine(QStringLiteral("Lecture de ") + item + QStringLiteral(" ==>") + member +
                                  QStringLiteral(" impossible"));
                    AddMemoLine(itemFileName + QStringLiteral(" ==>") + member + QStringLiteral(" impossible"));
                } else {
                    AddReportLine(QStringLiteral("Lecture de ") + item + ReadStatus(header));
                    AddMemoLine(itemFileName + ReadStatus(header));
                    if (listed) {
                        Reader.ExchangePaths.append(member);
                        Reader.ExchangeArchives.append(archive);
                        // Read: an exchange the user adds afterwards keeps
                        // its own state at its own place.
                        Reader.ExchangeStates.append(u'1');
                    }
                    readExchanges.insert(key);
                }
                ReportProblems(header);
                if (!listed)
                    dropHeader();
            }
        } else if (const QString key = SamePathKey(name); !alreadyRead(key, name)) {
            Reader.CurrentArchive.clear();
            cTHF& header = nextHeader();
            const int graphics = Reader.GraphicsCreated;
            const int records = Reader.RecordsRead;
            const bool read = header.Read(name, show) != -1;
            if (!read) {
                AddMemoLine(name + QStringLiteral(" impossible"));
                AddReportLine(QStringLiteral("Lecture de ") + name + QStringLiteral(" impossible"));
                ReportProblems(header);
            } else {
                AddMemoLine(name + ReadStatus(header));
                AddReportLine(QStringLiteral("Lecture de ") + name + ReadStatus(header));
                ReportProblems(header);
                readExchanges.insert(key);
            }
            if (read && Reader.GaveObjects(graphics, records)) {
                Reader.ExchangePaths.append(name);
                Reader.ExchangeArchives.append(QString());
                Reader.ExchangeStates.append(u'1');
            } else {
                dropHeader();
            }
        }
        if (ckFiltre->isChecked()) {
            if (filterFile)
                AddReportLine(QStringLiteral("Filtre : ") + aeFiltre->text());
        } else {
            AddReportLine(QStringLiteral("Aucun filtre"));
        }
        if (CancelRequested())
            return 0;
    }
    // The header the next exchange would have read into belongs to none.
    if (!headerUsed) {
        Reader.Headers.pop_back();
        Reader.CurrentHeader = Reader.Headers.empty() ? nullptr : Reader.Headers.back().get();
    }
    told.dismiss();
    Reader.TellClassesChanged();
    if (Reader.ExchangePaths.isEmpty()) {
        AddMemoLine(NothingReadText());
        AddReportLine(NothingReadText());
    }

    // 6. A click on "Annuler" while the system changes or an export runs
    // stops the exports that follow.
    ChangeCoordSystem();
    if (CancelRequested())
        return 0;
    ExportLots(baseTitle);
    // The later exports tick their radio for ExportLots only, without the
    // handlers of a click: those put the settings folder's file of the
    // format in the parameter field, in place of the model's own, beside
    // which each export finds the file of its format. The window shows the
    // model's first export again afterwards.
    QAbstractButton* const firstExport = ExportRadios->checkedButton();
    const auto tick = [this](QAbstractButton* radio) {
        ClearExportChoice();
        if (radio) {
            const QSignalBlocker blocker(radio);
            radio->setChecked(true);
        }
    };
    const QString exports[3] = {Export2, Export3, Export4};
    const QString folders[3] = {Folder2, Folder3, Folder4};
    // The window shows, and a model saved from it writes, the model as it
    // was loaded: its first export with that export's folder.
    const QString firstFolder = Label2->text();
    const QString firstCurrentFolder = CurrentFolder;
    bool cancelled = false;
    for (int e = 0; e < 3; ++e) {
        if (exports[e].isEmpty())
            continue;
        cancelled = CancelRequested();
        if (cancelled)
            break;
        CurrentFolder = folders[e];
        Label2->setText(folders[e]);
        tick(ExportRadio(exports[e].toUpper()));
        ExportLots(baseTitle);
    }
    if (ExportRadios->checkedButton() != firstExport)
        tick(firstExport);
    CurrentFolder = firstCurrentFolder;
    Label2->setText(firstFolder);
    if (cancelled)
        return 0;
    HideProgress();
    return 1;
}

QString TFRecord::ReadStatus(const cTHF& header)
{
    // An exchange with members missing is not "OK": the lines that follow
    // name what is missing.
    return header.Problems.isEmpty() ? QStringLiteral(" OK") : QStringLiteral(" incomplète");
}

void TFRecord::ReportProblems(const cTHF& header)
{
    for (const QString& line : header.Problems) {
        AddReportLine(line);
        AddMemoLine(line);
    }
    if (!header.SystemNote.isEmpty()) {
        AddReportLine(header.SystemNote);
        AddMemoLine(header.SystemNote);
    }
}

// ---- Coordinate system

void TFRecord::ChangeCoordSystem()
{
    // 1.
    if (Reader.SourceSystem.isEmpty())
        Reader.SourceSystem = ProjectionName(Reader.DataSystem, 0);
    const QString source = Reader.SourceSystem;
    const QString destination = Reader.TargetSystem;
    // 2.
    AddReportLine(QStringLiteral("Sys Coord Source =") + source + QStringLiteral("  Sys Coord Destination =") +
                  destination);
    // 3.
    if (destination == source || source.isEmpty() || destination.isEmpty())
        return;
    // The reduced modes draw nothing: the MIF/MID export converts each
    // point of the intermediate files through the document's conversion (or,
    // without a document, the window's own), and declares the destination.
    if (Reader.GetMode() == 2 || Reader.GetMode() == 3) {
        GeoConversion::CConversion& conversion = PointConversion();
        conversion.SetSourceSystem(source);
        conversion.SetDestSystem(destination);
        if (conversion.SourceIndex == -1 || conversion.DestIndex == -1) {
            const QString line = QStringLiteral("Changement de système de coordonnées impossible : système ") +
                                 (conversion.SourceIndex == -1 ? source : destination) + QStringLiteral(" inconnu");
            AddReportLine(line);
            AddMemoLine(line);
            return;
        }
        AddReportLine(QStringLiteral("Changement de système de coordonnées de ") + source + QStringLiteral(" vers ") +
                      destination);
        Reader.TmpConversion = &conversion;
        Reader.DataSystem = EdigeoToLibConvSystem(conversion, conversion.GetDestSystem());
        return;
    }
    if (!V)
        return;
    // 4.
    V->Regen(0);
    GeoConversion::CConversion& conversion = V->Conversion;
    conversion.SetSourceSystem(source);
    conversion.SetDestSystem(destination);
    // 5.
    AddReportLine(QStringLiteral("Changement de système de coordonnées de ") + source + QStringLiteral(" vers ") +
                  destination);
    // 6. and 7.
    V->ConvertDrawing();
    if (!V->LastConversion.Unconverted.empty())
        AddReportLine(QString::number(V->LastConversion.Unconverted.size()) + QStringLiteral(" entités non converties"));
    V->Regen(0);
    V->ZoomExtents();
    // 8.
    Reader.TakeConvertedSystem(conversion);
    // 9.
    if (Aspect)
        Aspect->RebuildSurfaceFills();
}

GeoConversion::CConversion& TFRecord::PointConversion()
{
    if (V)
        return V->Conversion;
    if (!OwnConversion) {
        OwnConversion = std::make_unique<GeoConversion::CConversion>();
        OwnConversion->LoadProjectionFile(ProgramFolder() + QStringLiteral("france.txt"));
    }
    return *OwnConversion;
}

// ---- Exports

TFMIFMID* TFRecord::MifMidWindow()
{
    if (!BatchMifMidInstance) {
        BatchMifMidInstance = new TFMIFMID(Reader, this);
        BatchMifMidInstance->setObjectName(QStringLiteral("BatchMifMidInstance"));
        BatchMifMidInstance->installEventFilter(this);
    }
    return BatchMifMidInstance;
}

TFSHP* TFRecord::ShapeWindow()
{
    if (!BatchShapeInstance) {
        BatchShapeInstance = new TFSHP(Reader, this);
        BatchShapeInstance->setObjectName(QStringLiteral("BatchShapeInstance"));
    }
    return BatchShapeInstance;
}

QString TFRecord::ExportFilePath(const QString& outputFolder, const QString& extension) const
{
    // Only the file-name part of aeFichier: the file stays in its folder.
    return QDir(outputFolder).filePath(QFileInfo(aeFichier->text()).completeBaseName() + extension);
}

QString TFRecord::FormatParamFile(const QString& extension) const
{
    if (ParamFile.isEmpty())
        return QString();
    if (ModelExtension(ParamFile).toUpper() == extension)
        return ParamFile;
    const QFileInfo named(ParamFile);
    return QDir(named.path()).filePath(named.completeBaseName() + extension);
}

void TFRecord::ReportExportFiles(const QString& file)
{
    AddReportLine(QStringLiteral("Représentation : ") + DlxFile);
    AddReportLine(QStringLiteral("Paramètres     : ") + file +
                  (QFileInfo(file).isFile() ? QString() : QStringLiteral(" (non trouvé)")));
}

bool TFRecord::ModelParamFileFound(const QString& file)
{
    if (QFileInfo(file).isFile())
        return true;
    // A named file that is missing would read as empty, whose defaults
    // differ from the window's (no texts): the window's own defaults stand.
    const QString line = QStringLiteral("Fichier de paramètres ") + file +
                         QStringLiteral(" non trouvé : paramètres par défaut de la fenêtre");
    AddReportLine(line);
    AddMemoLine(line);
    return false;
}

bool TFRecord::ExportLots(const QString& baseTitle)
{
    // 2. Only the last level; the exporters report the files they cannot make.
    const QString folder = Label2->text();
    const QString outputFolder = OutputFolderPath(folder);
    if (!outputFolder.isEmpty())
        QDir().mkdir(outputFolder);
    // 3.
    Reader.Classes.ReadDlx(DlxFile);
    const QString files = QString::number(lbFic->count()) + QStringLiteral(" fichiers lus)");

    if (rbMIFMID->isChecked()) {
        AddReportLine(QStringLiteral("\n"));
        AddReportLine(QStringLiteral("\n"));
        AddMemoLine(QStringLiteral("MIF-MID =>") + folder);
        AddReportLine(QStringLiteral("Transfert au format MIF MID dans le répertoire ") + folder);
        // Each format reads its own file: a MIF/MID file has no shapefile
        // section, and the other way round.
        const QString params = FormatParamFile(QStringLiteral(".MFI"));
        ReportExportFiles(params);
        TFMIFMID* mif = MifMidWindow();
        mif->InitForm();
        if (ModelParamFileFound(params))
            mif->LoadParamFile(params);
        mif->ckPrecodee->setChecked(ckPrecodee->isChecked());
        SetApplicationTitle(baseTitle + QStringLiteral("   MIFMID  (") + files);
        mif->OutputFolder = outputFolder;
        mif->TransMIFMIDClick(nullptr);
    } else if (rbShape->isChecked()) {
        AddReportLine(QStringLiteral("\n"));
        AddReportLine(QStringLiteral("\n"));
        AddMemoLine(QStringLiteral("SHAPE =>") + folder);
        AddReportLine(QStringLiteral("Transfert au format SHAPE dans le répertoire ") + folder);
        TFSHP* shape = ShapeWindow();
        const QString params = FormatParamFile(QStringLiteral(".SHI"));
        ReportExportFiles(params);
        shape->LoadDefaults();
        if (ModelParamFileFound(params))
            shape->LoadParamFile(params);
        // The name table the parameters name, as the window loads it.
        shape->LoadNameTable();
        SetApplicationTitle(baseTitle + QStringLiteral("   SHAPE  (") + files);
        shape->OutputFolder = outputFolder;
        shape->TransSHPClick(nullptr);
    } else if (rbDXF12->isChecked() || rbDXF14->isChecked() || rbDXF2000->isChecked()) {
        ExportDxf(baseTitle, folder, outputFolder, files);
    } else if (rbDWG12->isChecked() || rbDWG14->isChecked() || rbDWG2000->isChecked()) {
        // The engine writes no DWG: nothing is written, and the report says so.
        const QString version = rbDWG12->isChecked() ? QStringLiteral("12")
                                : rbDWG14->isChecked() ? QStringLiteral("14")
                                                       : QStringLiteral("2000");
        const QString file = ExportFilePath(outputFolder, QStringLiteral(".DWG"));
        AddReportLine(QStringLiteral("\n"));
        AddReportLine(QStringLiteral("\n"));
        AddMemoLine(QStringLiteral("DWG ") + version + QStringLiteral(" =>") + folder);
        if (Reader.Progress)
            Reader.Progress->SetLabel1(QStringLiteral("Transfert au format DWG ") + version);
        AddReportLine(QStringLiteral("Transfert au format DWG ") + version + QStringLiteral(" dans le répertoire ") +
                      folder);
        AddReportLine(kDwgRefused);
        AddMemoLine(file + QStringLiteral(" impossible"));
        AddReportLine(QStringLiteral("Fichier :") + file + QStringLiteral(" création impossible"));
        SetApplicationTitle(baseTitle + QStringLiteral("   DWG  (") + files);
    }
    return true;
}

void TFRecord::ExportDxf(const QString& baseTitle, const QString& folder, const QString& outputFolder,
                         const QString& files)
{
    // 1. The cleaning window: it copies what is to be written into a drawing
    // of its own, which alone is saved; the main drawing stays as read.
    TFormDXF cleaning(Reader, this);
    const QString params = FormatParamFile(QStringLiteral(".DXI"));
    const bool paramsFound = QFileInfo(params).isFile();
    if (paramsFound)
        cleaning.LoadParameters(params);
    const LcHandle copy = cleaning.PrepareExport();
    // 2.
    const QString file = ExportFilePath(outputFolder, QStringLiteral(".DXF"));
    // 3.
    AddReportLine(QStringLiteral("\n"));
    AddReportLine(QStringLiteral("\n"));
    ReportExportFiles(params);
    // 4.
    const QString version = rbDXF12->isChecked() ? QStringLiteral("12")
                            : rbDXF14->isChecked() ? QStringLiteral("14")
                                                   : QStringLiteral("2000");
    AddMemoLine(QStringLiteral("DXF ") + version + QStringLiteral(" =>") + folder);
    if (Reader.Progress)
        Reader.Progress->SetLabel1(QStringLiteral("Transfert au format DXF ") + version);
    AddReportLine(QStringLiteral("Transfert au format DXF ") + version + QStringLiteral(" dans le répertoire ") +
                  folder);
    // 5.
    SetApplicationTitle(baseTitle + QStringLiteral("   DXF  (") + files);
    // No class to export: no file, and the report says so.
    if (cleaning.NoClassSelected()) {
        AddMemoLine(kNoClassSelected);
        AddReportLine(kNoClassSelected);
        return;
    }
    // 6.
    if (OnePerExchange != 0) {
        auto perExchange = std::make_unique<TFormDXF>(Reader, this);
        if (paramsFound)
            perExchange->LoadParameters(params);
        FormDXF = perExchange.get();
        QString result;
        perExchange->SetBatchParameters(outputFolder, Prefix, result, Corel, QStringLiteral(".DXF"));
        AddReportLine(result);
        perExchange.reset();
        FormDXF = nullptr;
        return;
    }
    // 7.
    if (copy && lcDrwSave(copy, file, 0, LC_SAVE_COPY)) {
        const QString done = QStringLiteral("Fichier :") + file + QStringLiteral(" créé avec succes");
        AddMemoLine(done);
        AddReportLine(done);
        if (Corel != 0) {
            TFormDXF corel(Reader, this);
            corel.ckCOREL->setChecked(true);
            corel.PatchDxfExtents(file);
            AddReportLine(QStringLiteral("Correction COREL"));
        }
    } else {
        AddReportLine(QStringLiteral("Fichier :") + file + QStringLiteral(" création impossible"));
    }
}
