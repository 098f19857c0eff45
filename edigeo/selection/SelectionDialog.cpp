// SelectionDialog.cpp: the exchange-selection dialog TFOuvre.
#include "edigeo/selection/SelectionDialog.h"

#include "drawing/common/ProgressWindow.h"
#include "drawing/common/Utilities.h"
#include "edigeo/MainWindowService.h"
#include "edigeo/Reader.h"
#include "edigeo/selection/ReadingOptions.h"
#include "platform/EventLoop.h"
#include "edigeo/selection/Controls.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The dialog gathers exchanges in Entries and gives each listed one a line that carries its index
// there. OK copies the items of the ticked lines into the reader's lists. The option controls work
// differently: they write to the reader at each change, so Cancel does not take them back, and
// "Sauve param" saves what the reader holds. Each showing reloads the options from the settings
// file, and each end passes through done(), which empties Entries. Whatever a caller needs must
// therefore be in the reader before done() runs.
QString SelectionInitialDir;

using selection::FileNameOf;
using selection::Named;
using selection::UpperCaseValidator;

namespace {

const QString kRootLine = QStringLiteral("Répertoire racine :");
// Captions and patterns alternate between "|" marks, which makes three filters here. A caption
// with a "|" of its own would shift every pair after it.
const QString kFileFilter = QStringLiteral(
    "Fichiers EDIGEO (*.THF)|*.THF|Archives TAR..BZ2 (*.BZ2)|*.BZ2|THF et Archives (THF et BZ2)|*.THF;*.BZ2");
// The longest path part shown on a line of the folder search.
constexpr int kMaxLinePath = 256;

// The folder part of a path with its trailing "/"; "" when it has none.
QString FolderOf(const QString& path)
{
    // For "C:/plans/a.THF" the last separator is at 8, so the first 9 characters, "C:/plans/", are
    // kept. Without a separator lastIndexOf gives -1 and the length becomes 0.
    return path.left(path.lastIndexOf(u'/') + 1);
}

QCheckBox* OptionBox(QWidget* parent, const char* name, const QString& caption)
{
    return Named(new QCheckBox(caption, parent), name);
}

} // namespace


TFOuvre::TFOuvre(cEDIGEO& reader, QWidget* owner) : QDialog(owner), Reader(reader)
{
    setObjectName(QStringLiteral("FOuvre"));
    setWindowTitle(QStringLiteral("Sélection des fichiers THF"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    Button1 = Named(new QPushButton(QStringLiteral("Ajouter des fichiers "), this), "Button1");
    Button3 = Named(new QPushButton(QStringLiteral("Répertoire et sous rep."), this), "Button3");
    Button4 = Named(new QPushButton(QStringLiteral("Extraire"), this), "Button4");
    Button4->hide();
    Memo1 = Named(new QPlainTextEdit(this), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFixedHeight(65);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #FFFBF0; }"));
    clbFic = Named(new QListWidget(this), "clbFic");
    LabNb = Named(new QLabel(this), "LabNb");
    Jauge = Named(new QProgressBar(this), "Jauge");
    Jauge->hide();
    ckTous = Named(new QCheckBox(QStringLiteral("Select/Deselect"), this), "ckTous");
    ckTous->setChecked(true);
    Button2 = Named(new QPushButton(QStringLiteral("Filtre"), this), "Button2");
    Button2->hide();
    BitBtn2 = Named(new QPushButton(QStringLiteral("Annuler"), this), "BitBtn2");
    BitBtn1 = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtn1");
    BitBtn1->setDefault(true);
    ckDepart = OptionBox(this, "ckDepart", QStringLiteral("Ajoute Depart et INSEE (ref IDU)"));
    ckForce = OptionBox(this, "ckForce", QStringLiteral("Forcer les libelles de la nomenclature"));
    aeDepart = Named(new QLineEdit(this), "aeDepart");
    aeDepart->setMaxLength(3);
    aeDepart->setValidator(new UpperCaseValidator(aeDepart));
    aeDepart->setEnabled(false);
    aeDepart->setFixedWidth(48);
    auto* departLabel = new QLabel(QStringLiteral("Departement "), this);
    departLabel->setBuddy(aeDepart);
    ckSouligne = OptionBox(this, "ckSouligne", QStringLiteral("Soulignement des blancs dans les noms de fichier"));
    Button5 = Named(new QPushButton(QStringLiteral("Sauve param"), this), "Button5");
    ckConcat = OptionBox(this, "ckConcat", QStringLiteral("Concatenation des champs TEX, TEX1, ..."));
    ckCommune = OptionBox(this, "ckCommune", QStringLiteral("Supprimer les doublons 'COMMUNE'"));
    ckDecompose = OptionBox(this, "ckDecompose", QStringLiteral("Décompose IDU en INSEE, Section,"));
    Button6 = Named(new QPushButton(QStringLiteral("Batch"), this), "Button6");
    ckNoplan = OptionBox(this, "ckNoplan", QStringLiteral("Génère champ NUMEO_PLAN pour les parcelles"));
    // Buttons in a QDialog are auto-default, so Enter would press whichever has the focus.
    // Switching that off here leaves Enter to OK.
    for (QPushButton* button : {Button1, Button3, Button4, Button2, BitBtn2, Button5, Button6})
        button->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(Button1);
    top->addWidget(Button3);
    top->addWidget(Button4);
    top->addStretch();
    layout->addLayout(top);
    layout->addWidget(Memo1);
    layout->addWidget(clbFic, 1);
    auto* count = new QHBoxLayout;
    count->addWidget(LabNb, 1);
    count->addWidget(Jauge, 1);
    layout->addLayout(count);
    auto* choice = new QHBoxLayout;
    choice->addWidget(ckTous);
    choice->addWidget(Button2);
    choice->addStretch();
    choice->addWidget(BitBtn2);
    choice->addWidget(BitBtn1);
    layout->addLayout(choice);
    auto* depart = new QHBoxLayout;
    depart->addWidget(ckDepart);
    depart->addStretch();
    depart->addWidget(departLabel);
    depart->addWidget(aeDepart);
    layout->addLayout(depart);
    layout->addWidget(ckForce);
    auto* souligne = new QHBoxLayout;
    souligne->addWidget(ckSouligne);
    souligne->addStretch();
    souligne->addWidget(Button5);
    layout->addLayout(souligne);
    layout->addWidget(ckConcat);
    layout->addWidget(ckCommune);
    auto* decompose = new QHBoxLayout;
    decompose->addWidget(ckDecompose);
    decompose->addStretch();
    decompose->addWidget(Button6);
    layout->addLayout(decompose);
    layout->addWidget(ckNoplan);
    setFixedSize(452, 557);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(clbFic, &QListWidget::itemClicked, this, [this] { clbFicClick(); });
    connect(clbFic, &QListWidget::itemChanged, this, [this] { clbFicClickCheck(); });
    // clicked, unlike toggled, is not emitted by setChecked, so only a real click on this box
    // changes the ticks of the whole list.
    connect(ckTous, &QCheckBox::clicked, this, [this] { ckTousClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(aeDepart, &QLineEdit::textChanged, this, [this] { aeDepartChange(); });
    // A box set by the program runs its handler as a click would, so each
    // option follows its box whoever ticks it.
    connect(ckDepart, &QCheckBox::toggled, this, [this] { ckDepartClick(); });
    const std::vector<QCheckBox*> boxes = OptionBoxes();
    // Starts at 1 because entry 0 belongs to ckDepart, whose handler above also enables the
    // département edit.
    for (int i = 1; i < kReadingOptionCount; ++i) {
        // The lambda copies this member pointer, so each box keeps its own field after the loop
        // has moved on.
        int cEDIGEO::*field = kReadingOptions[i].field;
        connect(boxes[size_t(i)], &QCheckBox::toggled, this,
                [this, field](bool checked) { Reader.*field = checked ? 1 : 0; });
    }

    Memo1->setPlainText(kRootLine);
}

TFOuvre::~TFOuvre() = default;

std::vector<QCheckBox*> TFOuvre::OptionBoxes() const
{
    // The order of kReadingOptions.
    return {ckDepart, ckForce, ckSouligne, ckConcat, ckCommune, ckDecompose, ckNoplan};
}

// The item goes in first, so size() - 1 is its index: the first one gets 0. This stored index is
// the sole link from a line to its exchange, so removing or reordering Entries while lines exist
// would make them point to the wrong items.
void TFOuvre::AddLine(const stExchangeItem& item, const QString& text)
{
    Entries.push_back(item);
    auto* line = new QListWidgetItem(text);
    line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
    line->setCheckState(Qt::Checked);
    line->setData(kItemRole, int(Entries.size()) - 1);
    const QSignalBlocker quiet(clbFic);
    clbFic->addItem(line);
}

// The search calls this while it runs. Pending events are processed even without a progress
// window, so that the windows go on repainting during a long search.
void TFOuvre::ShowCount(int lines)
{
    if (Reader.Progress)
        Reader.Progress->SetLabel2(QString::number(lines) + QStringLiteral(" fichiers"));
    platform::ProcessPendingEvents();
}

// The search fills a local list first, and only items whose text form is faithful move on to
// Entries. As no lines are added, Entries can grow longer than clbFic; the result is the line
// count, not the number of exchanges found.
int TFOuvre::ScanFolder(const QString& folder)
{
    SetWaitCursor(1);
    std::vector<stExchangeItem> found;
    ScanFolderAndSubFolders(folder, found, [this](int count) { ShowCount(count); });
    for (const stExchangeItem& item : found) {
        if (item.TextIsFaithful())
            Entries.push_back(item);
        else
            ++SkippedNames;
    }
    SetWaitCursor(0);
    return clbFic->count();
}

int TFOuvre::ScanTree(const QString& folder)
{
    Memo1->appendPlainText(folder);
    SetWaitCursor(1);
    const size_t first = Entries.size();
    std::vector<stExchangeItem> found;
    // The count goes on from the items already listed: with 5 in Entries and 3 found so far, the
    // window shows 8.
    ScanFolderAndSubFolders(folder, found, [this, first](int count) { ShowCount(int(first) + count); });
    // The lines show each path from the separator that follows the root.
    QString root = QDir::cleanPath(folder);
    // cleanPath drops a trailing "/" except at a root. "C:/data" has 7 characters, so
    // "C:/data/a/b.THF" is cut at 7 and shows ".../a/b.THF". "C:/" keeps its separator, so the cut
    // is at 2 and "C:/b.THF" shows ".../b.THF".
    const int from = root.endsWith(u'/') ? int(root.size()) - 1 : int(root.size());
    for (const stExchangeItem& item : found) {
        // For an archive member the archive's path comes first, since that is the part that starts
        // with the searched root and can be cut at the same place.
        const QString shown = item.archive.isEmpty() ? item.path : item.archive + QStringLiteral("|-->") + item.path;
        AddLine(item, QStringLiteral("...") + shown.mid(from, kMaxLinePath));
    }
    SetWaitCursor(0);
    const int lines = clbFic->count();
    LabNb->setText(QString::number(lines) + QStringLiteral(" Fichiers trouvé(s)"));
    return lines;
}

void TFOuvre::UpdateCountLabel()
{
    int ticked = 0;
    for (int i = 0; i < clbFic->count(); ++i)
        if (clbFic->item(i)->checkState() == Qt::Checked)
            ++ticked;
    LabNb->setText(QString::number(clbFic->count()) + QStringLiteral(" Fichiers trouvé(s)  ") + QString::number(ticked)
                   + QStringLiteral(" sélectionné(s)"));
}

// The flags and SelectionInitialDir are set by LoadReadingOptions itself; the rest brings the
// controls in line. A box already in the right state emits nothing, which does no harm because the
// reader holds the loaded value by then.
void TFOuvre::LoadOptions()
{
    QString departement;
    LoadReadingOptions(Reader, departement, SelectionInitialDir);
    aeDepart->setText(departement.toUpper());
    // Read back from the edit, not from the file, because the edit cuts the text to 3 characters:
    // a saved "2a" gives "2A", "0751" gives "075". The assignment is needed because textChanged
    // stays silent when the text is the same as before.
    Reader.DepartementCode = aeDepart->text();
    const std::vector<QCheckBox*> boxes = OptionBoxes();
    // Setting the box runs its handler, which sets the flag again from it.
    for (int i = 0; i < kReadingOptionCount; ++i)
        boxes[size_t(i)]->setChecked(Reader.*kReadingOptions[i].field != 0);
}

// New files are added to those already listed. A .BZ2 archive gives one line per member found,
// perhaps none; another file gives one line if ThfPathOf answers a path for it.
void TFOuvre::Button1Click()
{
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Sélection des fichiers EDIGEO");
    request.initialFolder = SelectionInitialDir;
    request.filter = kFileFilter;
    request.filterIndex = 3;
    request.multiSelect = true;
    request.fileMustExist = true;
    const platform::FileDialogAnswer answer = platform::ShowFileDialog(request);
    if (answer.accepted) {
        const QStringList& files = answer.paths;
        Jauge->setMaximum(int(files.size()));
        Jauge->show();
        // The loop below does not return to the event loop, so the gauge just shown is painted
        // now.
        repaint();
        SetWaitCursor(1);
        if (!files.isEmpty())
            LastSelectionFolder = FolderOf(files.first());
        for (int i = 0; i < files.size(); ++i) {
            if (MainWindowService)
                MainWindowService->SetJaugePosition(i);
            Jauge->setValue(i);
            const QString& file = files[i];
            if (UpperExtension(file) == QLatin1String(".BZ2")) {
                for (const QString& member : ThfMembersOf(file))
                    AddLine({file, member}, FileNameOf(file) + QStringLiteral("==>") + member);
            } else if (!ThfPathOf(file).isEmpty()) {
                // An empty archive marks a plain file. ScanTree and BitBtn1Click tell the two
                // kinds apart by it.
                AddLine({QString(), file}, FileNameOf(file));
            }
        }
    }
    SetWaitCursor(0);
    Jauge->hide();
}

void TFOuvre::Button3Click()
{
    Memo1->setPlainText(kRootLine);
    // Entries and lines are emptied together, since a line that stayed would carry an index into a
    // list that is gone. This comes before the folder question, so cancelling that question leaves
    // the list empty.
    Entries.clear();
    clbFic->clear();
    const QString folder = platform::AskFolder(QStringLiteral("Sélection du répertoire racine"), QString());
    if (!folder.isEmpty())
        ScanTree(folder);
}

void TFOuvre::clbFicClick()
{
    const QListWidgetItem* line = clbFic->currentItem();
    if (!line)
        return;
    bool valid = false;
    const int index = line->data(kItemRole).toInt(&valid);
    // The index is checked before use, so a line without one, or with one past the end of Entries,
    // leaves the tooltip as it was.
    if (valid && index >= 0 && index < int(Entries.size()))
        clbFic->setToolTip(Entries[size_t(index)].Text());
}

void TFOuvre::clbFicClickCheck()
{
    UpdateCountLabel();
}

void TFOuvre::ckTousClick()
{
    const Qt::CheckState state = ckTous->isChecked() ? Qt::Checked : Qt::Unchecked;
    {
        // Without the blocker each changed line would run clbFicClickCheck, which counts the whole
        // list: 500 lines would mean up to 500 counts of 500 lines. One count after the loop is
        // enough.
        const QSignalBlocker quiet(clbFic);
        for (int i = 0; i < clbFic->count(); ++i)
            clbFic->item(i)->setCheckState(state);
    }
    UpdateCountLabel();
}

// The département is checked before anything is copied, so a refusal leaves the dialog open with
// its list and the reader's exchange lists untouched. Exchanges are appended in line order to what
// those lists already hold.
void TFOuvre::BitBtn1Click()
{
    if (Reader.OptInsee && Reader.DepartementCode.isEmpty()) {
        ShowInfo(QStringLiteral("Le code Département n'a pas été saisi"));
        aeDepart->setFocus();
        return;
    }
    Reader.BatchRunning = 0;
    for (int i = 0; i < clbFic->count(); ++i) {
        const QListWidgetItem* line = clbFic->item(i);
        if (line->checkState() != Qt::Checked)
            continue;
        bool valid = false;
        const int index = line->data(kItemRole).toInt(&valid);
        if (!valid || index < 0 || index >= int(Entries.size()))
            continue;
        const stExchangeItem& item = Entries[size_t(index)];
        // Each write reaches the file at once: the last one stays.
        if (i == 0)
            SaveInitialFolder(FolderOf(item.path));
        // For a member, item.path is its name inside the archive, which is no folder to start a
        // file dialog in. The archive's folder is therefore written after it and replaces it.
        if (!item.archive.isEmpty())
            SaveInitialFolder(FolderOf(item.archive));
        // These three lists run in parallel: one index describes one exchange, so each must grow
        // by one entry here.
        Reader.ExchangePaths.append(item.path);
        Reader.ExchangeArchives.append(item.archive);
        Reader.ExchangeStates.append(u'0');
    }
    // Must come last: done() runs FormClose, which clears the Entries the loop reads.
    done(platform::mrOk);
}

// Drops the listed exchanges without touching the reader's exchange lists.
void TFOuvre::BitBtn2Click()
{
    Entries.clear();
    done(platform::mrCancel);
}

// Saves from the reader and not from the boxes; both agree because every box and the edit write
// through at once. An oversized settings file is reported the same way as a failed write.
void TFOuvre::Button5Click()
{
    if (!SaveReadingOptions(Reader))
        ShowError(QStringLiteral("Écriture impossible du fichier ") + ReadingOptionsFile());
}

// The ticked lines are not handed to the reader on this path. The batch runs before done(), so
// Entries is still filled meanwhile, and kBatchResult lets the caller tell this end from OK and
// Cancel.
void TFOuvre::Button6Click()
{
    hide();
    if (MainWindowService)
        MainWindowService->MLancerExecute();
    done(kBatchResult);
}

// The edit can be typed in only while the option is on, the one case in which OK insists on a
// code.
void TFOuvre::ckDepartClick()
{
    Reader.OptInsee = ckDepart->isChecked() ? 1 : 0;
    aeDepart->setEnabled(ckDepart->isChecked());
}

void TFOuvre::aeDepartChange()
{
    Reader.DepartementCode = aeDepart->text();
}

void TFOuvre::FormShow()
{
    LoadOptions();
}

void TFOuvre::FormClose()
{
    // The items belong to one use of the dialog; their lines go with them.
    Entries.clear();
    // Emptying the list may emit signals; blocked, they cannot reach the handlers while the dialog
    // is ending.
    const QSignalBlocker quiet(clbFic);
    clbFic->clear();
}

void TFOuvre::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimizing. Loading
    // then would overwrite options changed but not yet saved.
    if (!event->spontaneous())
        FormShow();
}

void TFOuvre::done(int result)
{
    // Runs before QDialog::done because that one emits finished, accepted or rejected: code
    // connected to them already finds Entries and the list empty.
    FormClose();
    QDialog::done(result);
}
