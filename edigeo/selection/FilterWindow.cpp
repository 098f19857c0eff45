// FilterWindow.cpp: the import filter window TFFiltre.
#include "edigeo/selection/FilterWindow.h"

#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "edigeo/Reader.h"
#include "edigeo/selection/FilterFile.h"
#include "edigeo/selection/Controls.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <vector>

using selection::FileNameOf;
using selection::Named;
using selection::UpperCaseValidator;

namespace {

// Lets the user tick which class labels an import reads, and keeps the choice in a .FIL file and
// in the reader's Filter. The constructor loads the default filter; showing the window reads the
// models of the chosen exchanges and fills the tree from the reader's classes, ticked according to
// that filter. Ticks stay in the tree until SaveFilter collects them. FillingTable mutes ticks set
// by code, and InOpenCSVChange keeps the name handler from re-entering itself. Both done and the
// destructor go through FormCloseQuery, which removes the classes the models added.
const QString kDialogTitle = QStringLiteral("Filtre pour importation");
const QString kFilterExtension = QStringLiteral(".FIL");
// Marks the group rows of the table.
constexpr int kGroupRole = Qt::UserRole;

// The path with its extension (from the last "." of its file name)
// replaced, or added when it has none.
QString ChangeFileExt(const QString& path, const QString& extension)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder: "/a.b/f" becomes "/a.b/f.FIL". Without
    // slash or dot both positions are -1 and the extension is simply added.
    return (dot > slash ? path.left(dot) : path) + extension;
}

bool IsGroup(const QTreeWidgetItem* row)
{
    // FillFilterTable sets this role on group rows alone; on a label row the data is empty and
    // reads as false. The test therefore also holds after Ungroup, when label rows stand at the
    // top level.
    return row->data(TFFiltre::kExpandColumn, kGroupRole).toBool();
}

} // namespace


TFFiltre::TFFiltre(cEDIGEO& reader, QWidget* owner) : QDialog(owner), Reader(reader)
{
    setObjectName(QStringLiteral("FFiltre"));
    setWindowTitle(QStringLiteral("Filtrer l'import"));

    auto* pages = new QTabWidget(this);
    auto* page = new QWidget(pages);
    pages->addTab(page, QStringLiteral("Filtre des données"));

    OpenCSV = Named(new QLineEdit(QString::fromLatin1(kDefaultFilterName), page), "OpenCSV");
    QAction* browse = OpenCSV->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    browse->setObjectName(QStringLiteral("OpenCSVButton"));
    auto* nameLabel = new QLabel(QStringLiteral("Nom de la Table "), page);
    nameLabel->setBuddy(OpenCSV);
    bSauve = Named(new QPushButton(QStringLiteral("&Sauve "), page), "bSauve");
    Table = Named(new QTreeWidget(page), "Table");
    Table->setColumnCount(4);
    Table->setHeaderLabels({QString(), QString(), QStringLiteral("Code"), QStringLiteral("Libellé")});
    Table->setRootIsDecorated(true);
    Table->setExpandsOnDoubleClick(false);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setUniformRowHeights(true);
    QHeaderView* header = Table->header();
    header->setStretchLastSection(true);
    for (int column : {kExpandColumn, kCheckColumn, kLabelColumn})
        header->setSectionResizeMode(column, QHeaderView::Fixed);
    header->setSectionResizeMode(kDescriptionColumn, QHeaderView::Interactive);
    Table->setColumnWidth(kExpandColumn, 48);
    Table->setColumnWidth(kCheckColumn, 28);
    Table->setColumnWidth(kLabelColumn, 96);
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Tous/Aucun"), page), "CheckBox1");
    CheckBox1->setTristate(true);
    // Set before stateChanged is connected, so that opening the window does not run CheckBox1Click
    // and change the VIS of the classes.
    CheckBox1->setCheckState(Qt::Checked);
    CkEnvoi = Named(new QCheckBox(QStringLiteral("Charge les textes liés"), page), "CkEnvoi");
    CkEnvoi->setChecked(true);
    Edit1 = Named(new QLineEdit(page), "Edit1");
    Edit1->setValidator(new UpperCaseValidator(Edit1));
    BitBtn2 = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtn2");
    BitBtn2->setDefault(true);
    BitBtn3 = Named(new QPushButton(QStringLiteral("Sans filtre"), this), "BitBtn3");
    // A dialog's push buttons are auto-default: one holding the focus would take the Enter key
    // from OK. Turning this off leaves Enter to BitBtn2.
    bSauve->setAutoDefault(false);
    BitBtn3->setAutoDefault(false);

    auto* pageLayout = new QVBoxLayout(page);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(nameLabel);
    fileRow->addWidget(OpenCSV, 1);
    fileRow->addWidget(bSauve);
    pageLayout->addLayout(fileRow);
    pageLayout->addWidget(Table, 1);
    auto* checkRow = new QHBoxLayout;
    checkRow->addWidget(CheckBox1);
    checkRow->addWidget(CkEnvoi);
    checkRow->addStretch();
    checkRow->addWidget(Edit1);
    pageLayout->addLayout(checkRow);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    layout->addLayout(buttons);
    resize(520, 560);

    connect(browse, &QAction::triggered, this, [this] { OpenCSVClickBtn(); });
    // Typed names are taken once the user is done with them, never at each
    // key: a half-typed name would show the "inconnu" box.
    connect(OpenCSV, &QLineEdit::editingFinished, this, [this] {
        // setText clears the modified mark, so a name put in by code, or one left untouched, is
        // not loaded again when the edit loses the focus.
        if (OpenCSV->isModified())
            OpenCSVChange();
    });
    connect(bSauve, &QPushButton::clicked, this, [this] { bSauveClick(); });
    connect(Table, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
        // itemChanged also comes for texts, colours and ticks set by code, and for edited label
        // texts. The flag drops the former, the column test the latter.
        if (!FillingTable && column == kCheckColumn)
            TableCheckBoxClick(row);
    });
    connect(Table, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* row, int column) { TableClickCell(row, column); });
    connect(Table, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row, int column) {
        // The edit triggers are off, so this call is what opens a cell editor.
        if (TableCanEditCell(column) && !IsGroup(row))
            Table->editItem(row, column);
    });
    connect(Table, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* group) { TableExpandNode(group); });
    connect(CheckBox1, &QCheckBox::stateChanged, this, [this] { CheckBox1Click(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });

    // Taken before FormShow reads the models, so that FormCloseQuery can tell the classes those
    // readings add from the ones already there.
    for (const cDefinition* definition : Reader.Classes.InKeyOrder())
        ClassesBefore.insert(definition);
    // Loaded before the window shows, because FillFilterTable takes its ticks from Reader.Filter.
    LoadFilter(SettingsFolder + u'/' + QLatin1String(kDefaultFilterName));
}

TFFiltre::~TFFiltre()
{
    // Covers a window destroyed without passing through done; after done the Closed flag makes
    // this do nothing.
    FormCloseQuery();
}

// ---- The filter file

void TFFiltre::FilterChanged()
{
    ApplyFilterFlags(Reader);
}

void TFFiltre::LoadFilter(const QString& path)
{
    QStringList lines;
    switch (ReadFilterFile(path, lines)) {
    case FilterFileStatus::Read:
        Reader.Filter = lines;
        CkEnvoi->setChecked(LinkedTextsFlagOf(lines) != 0);
        FilterChanged();
        break;
    // Silent, so a first run without a default filter shows no box; OpenCSVChange checks for the
    // file itself and reports an unknown name.
    case FilterFileStatus::Missing:
        break;
    case FilterFileStatus::TooLarge:
        ShowError(QStringLiteral("Le fichier ") + path + QStringLiteral(" est trop grand pour être un filtre : il n'est pas chargé"));
        break;
    case FilterFileStatus::Unreadable:
        ShowError(QStringLiteral("Lecture impossible du fichier ") + path);
        break;
    }
}

void TFFiltre::SaveFilter(const QString& path)
{
    // The table is flattened by a save and stays so until FillFilterTable runs again.
    Ungroup();
    Reader.Filter = {CkEnvoi->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
    for (const QTreeWidgetItem* row : LabelRows())
        Reader.Filter.append(row->text(kLabelColumn) + u'|' + (Ticked(row) ? u'1' : u'0'));
    // Reader.Filter is already replaced at this point, so the choice holds for the reader even
    // when the file cannot be written.
    if (!WriteFilterFile(path, Reader.Filter))
        ShowError(QStringLiteral("Écriture impossible du fichier ") + path);
    FilterChanged();
}

// ---- The table

bool TFFiltre::Ticked(const QTreeWidgetItem* row)
{
    return row->checkState(kCheckColumn) == Qt::Checked;
}

void TFFiltre::SetTicked(QTreeWidgetItem* row, bool ticked)
{
    // The earlier value is put back rather than false, since FillFilterTable calls this through
    // UpdateGroupTick with the flag already on and needs it to stay on.
    const bool filling = FillingTable;
    FillingTable = true;
    row->setCheckState(kCheckColumn, ticked ? Qt::Checked : Qt::Unchecked);
    FillingTable = filling;
}

void TFFiltre::UpdateGroupTick(QTreeWidgetItem* group)
{
    // A group is ticked when all its labels are: two of three leaves it unticked, as does a group
    // without labels. Going through SetTicked keeps this change from spreading back down to the
    // members.
    bool all = group->childCount() > 0;
    for (int i = 0; i < group->childCount(); ++i)
        all = all && Ticked(group->child(i));
    SetTicked(group, all);
}

QList<QTreeWidgetItem*> TFFiltre::LabelRows() const
{
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < Table->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = Table->topLevelItem(i);
        // A group row repeats the label of its first member, so listing it too would write that
        // label twice into the filter. Top-level rows that are no groups are the labels of a
        // flattened table.
        if (!IsGroup(top)) {
            rows.append(top);
            continue;
        }
        for (int k = 0; k < top->childCount(); ++k)
            rows.append(top->child(k));
    }
    return rows;
}

QList<QTreeWidgetItem*> TFFiltre::VisibleRows() const
{
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < Table->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = Table->topLevelItem(i);
        rows.append(top);
        // Unlike LabelRows, this lists the group rows and skips the members of closed groups, in
        // the order seen on screen. Callers must ask again after opening or closing a group.
        if (top->isExpanded())
            for (int k = 0; k < top->childCount(); ++k)
                rows.append(top->child(k));
    }
    return rows;
}

void TFFiltre::ReadSelectedModels()
{
    // A header of the window's own: the reader's current header keeps the
    // entities of the last exchange read.
    // Archive exchanges give no class: their models are not read.
    cTHF header(Reader);
    const QString archive = Reader.CurrentArchive;
    // The paths read below are plain files, so no archive may be current meanwhile; the former one
    // is put back after the loop.
    Reader.CurrentArchive.clear();
    // value(i) gives an empty string when ExchangeArchives is shorter than ExchangePaths, so such
    // a path counts as a plain file.
    for (int i = 0; i < Reader.ExchangePaths.size(); ++i)
        if (Reader.ExchangeArchives.value(i).isEmpty())
            header.ReadModel(Reader.ExchangePaths[i], 1);
    Reader.CurrentArchive = archive;
    FillFilterTable();
}

void TFFiltre::FillFilterTable()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Stays on until the ticks of the groups are set; otherwise each tick set here would run
    // TableCheckBoxClick on a half-built tree.
    FillingTable = true;
    Table->setUpdatesEnabled(false);
    Table->clear();

    struct Row {
        QString key, label, description;
        bool ticked;
    };
    std::vector<Row> rows;
    std::set<QString> labels;
    for (cDefinition* definition = Reader.Classes.First(); definition; definition = Reader.Classes.Next()) {
        // Classes sharing a label give one row, with the description of the first one met, since
        // the filter has one line per label.
        if (!labels.insert(definition->LAB).second)
            continue;
        rows.push_back({GetField(definition->LAB, 1, QStringLiteral("_")), definition->LAB, definition->LIB,
                        Reader.FilterFlag(definition->LAB) != 0});
    }
    // Edit1Change takes the first row whose label is not below the typed text, which relies on
    // this ascending order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.label < b.label; });

    // One group per key, in the order of its first label.
    std::map<QString, QTreeWidgetItem*> groups;
    for (const Row& row : rows) {
        // A new key creates a null pointer in the map; the reference lets the group made below be
        // stored there directly.
        QTreeWidgetItem*& group = groups[row.key];
        if (!group) {
            group = new QTreeWidgetItem(Table);
            group->setData(kExpandColumn, kGroupRole, true);
            group->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            group->setText(kLabelColumn, row.label);
            group->setText(kDescriptionColumn, row.description);
        }
        auto* member = new QTreeWidgetItem(group);
        member->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
        member->setText(kLabelColumn, row.label);
        member->setText(kDescriptionColumn, row.description);
        member->setCheckState(kCheckColumn, row.ticked ? Qt::Checked : Qt::Unchecked);
    }
    // Done once all members are in, because a group's tick is worked out from all of them.
    for (int i = 0; i < Table->topLevelItemCount(); ++i)
        UpdateGroupTick(Table->topLevelItem(i));
    IsGrouped = true;
    Table->collapseAll();
    Table->setUpdatesEnabled(true);
    FillingTable = false;
    QApplication::restoreOverrideCursor();
    Table->viewport()->update();
}

void TFFiltre::Ungroup()
{
    if (!IsGrouped)
        return;
    // The rows are changed and moved by code, which must not count as the user's ticking.
    FillingTable = true;
    const QBrush note = palette().toolTipBase();
    QList<QTreeWidgetItem*> members;
    while (Table->topLevelItemCount() > 0) {
        QTreeWidgetItem* group = Table->takeTopLevelItem(0);
        // The group carries the label of its first member, so this gives the same key
        // FillFilterTable grouped by.
        const QString key = GetField(group->text(kLabelColumn), 1, QStringLiteral("_"));
        // takeChildren hands the members over before the group is deleted; those still inside
        // would be deleted with it. Their ticks and their order are kept, and the key moves into
        // the column freed by the expand button.
        for (QTreeWidgetItem* member : group->takeChildren()) {
            member->setText(kExpandColumn, key);
            member->setBackground(kDescriptionColumn, note);
            members.append(member);
        }
        delete group;
    }
    Table->addTopLevelItems(members);
    IsGrouped = false;
    FillingTable = false;
}

void TFFiltre::TableCheckBoxClick(QTreeWidgetItem* row)
{
    // A group's tick goes down to all its labels, and a label's tick makes its group work out its
    // own again. After Ungroup a label has no parent, and nothing else changes.
    if (IsGroup(row)) {
        const bool ticked = Ticked(row);
        for (int i = 0; i < row->childCount(); ++i)
            SetTicked(row->child(i), ticked);
    } else if (QTreeWidgetItem* group = row->parent()) {
        UpdateGroupTick(group);
    }
}

void TFFiltre::TableClickCell(QTreeWidgetItem* row, int column)
{
    // A click on the expand button or on a check box is no pointing at a
    // label.
    if (row && column != kExpandColumn && column != kCheckColumn)
        Edit1->setText(row->text(kLabelColumn));
}

// Keeps at most one group open. Closing the others does not emit itemExpanded, so this handler is
// not entered again.
void TFFiltre::TableExpandNode(QTreeWidgetItem* group)
{
    for (int i = 0; i < Table->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = Table->topLevelItem(i);
        if (other != group && other->isExpanded())
            other->setExpanded(false);
    }
}

void TFFiltre::CheckBox1Click()
{
    const Qt::CheckState state = CheckBox1->checkState();
    // The box has three states and a click from unticked passes through this middle one, which
    // leaves classes and ticks as they are.
    if (state == Qt::PartiallyChecked)
        return;
    // The box acts on two things at once: the VIS of every class in the reader, and the ticks in
    // the tree. The ticks reach Reader.Filter at the next save.
    const int visible = state == Qt::Checked ? 1 : 0;
    for (cDefinition* definition : Reader.Classes.InKeyOrder())
        definition->VIS = visible;
    for (int i = 0; i < Table->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = Table->topLevelItem(i);
        // Groups and members are each set here, since SetTicked mutes the handler that would pass
        // a group's tick down.
        SetTicked(top, visible != 0);
        for (int k = 0; k < top->childCount(); ++k)
            SetTicked(top->child(k), visible != 0);
    }
    Table->collapseAll();
    if (V)
        V->Regen(0);
}

void TFFiltre::Edit1Change()
{
    const QString wanted = Edit1->text().toUpper();
    // With all groups closed, the search below compares top-level rows alone: the groups, or every
    // label once the table is flat. With labels "AB" and "CD", typing "B" finds "CD".
    Table->collapseAll();
    QTreeWidgetItem* found = nullptr;
    for (QTreeWidgetItem* row : VisibleRows())
        if (row->text(kLabelColumn) >= wanted) {
            found = row;
            break;
        }
    // Text beyond the last label finds nothing; the current row stays, but the groups remain
    // closed.
    if (!found)
        return;
    Table->setCurrentItem(found);
    found->setExpanded(true);
    // Asked for again, because opening the found group has put its members into the list right
    // after it.
    const QList<QTreeWidgetItem*> rows = VisibleRows();
    for (qsizetype i = rows.indexOf(found) + 1; i < rows.size(); ++i)
        if (rows[i]->text(kDescriptionColumn) >= wanted) {
            Table->setCurrentItem(rows[i]);
            Table->scrollToItem(rows[i], QAbstractItemView::PositionAtCenter);
            break;
        }
    Table->viewport()->update();
}

// ---- The buttons and the file-name edit

void TFFiltre::bSauveClick()
{
    const QString chosen = platform::AskSaveFile(kDialogTitle, SettingsFolder, QStringLiteral("Filtre Import"),
                                                 QStringLiteral("Filtre import * FIL|*.FIL"), QStringLiteral("CSV"),
                                                 true);
    // A cancelled dialog leaves the filter, its file and its name untouched.
    if (chosen.isEmpty())
        return;
    // Whatever extension the dialog gives is replaced: "x.CSV" is saved as "x.FIL".
    const QString path = ChangeFileExt(chosen, kFilterExtension);
    // Saving comes before SetOpenCSVText, which looks the file up by name and loads it.
    SaveFilter(path);
    Reader.FilterName = path;
    SetOpenCSVText(path);
}

void TFFiltre::BitBtn2Click()
{
    // When the save dialog is cancelled, the steps below still run, with the name standing in the
    // edit.
    bSauveClick();
    SetOpenCSVText(ChangeFileExt(FileNameOf(OpenCSV->text()), kFilterExtension));
    // Replaces the full path bSauveClick stored by the bare file name, such as "x.FIL".
    Reader.FilterName = OpenCSV->text();
    // Read after SetOpenCSVText, as the file loaded there may have changed the box through its
    // first line.
    Reader.LoadLinkedTexts = CkEnvoi->isChecked() ? 1 : 0;
    done(platform::mrOk);
}

void TFFiltre::BitBtn3Click()
{
    CheckBox1->setCheckState(Qt::Checked);
    // An empty filter has no line for any label, so every class is read. FilterChanged must follow
    // the clearing, or the classes would keep the import flags of the old filter.
    Reader.Filter.clear();
    Reader.FilterName.clear();
    Reader.LoadLinkedTexts = 1;
    FilterChanged();
    // The caller gets mrCancel although the reader's filter has been changed.
    done(platform::mrCancel);
}

void TFFiltre::SetOpenCSVText(const QString& text)
{
    OpenCSV->setText(text);
    // setText does not emit editingFinished, so the handler is called directly.
    OpenCSVChange();
}

void TFFiltre::OpenCSVChange()
{
    // The handler sets the text itself.
    if (InOpenCSVChange)
        return;
    InOpenCSVChange = true;
    // Folders are dropped and the name is looked up in SettingsFolder: "/x/Plan.fil" shows as
    // "Plan.fil" and is looked for there as "Plan.FIL".
    OpenCSV->setText(FileNameOf(OpenCSV->text()));
    OpenCSV->setModified(false);
    const QString name = ChangeFileExt(OpenCSV->text(), kFilterExtension);
    const QString path = SettingsFolder + u'/' + name;
    if (QFileInfo::exists(path))
        LoadFilter(path);
    else
        ShowError(QStringLiteral("Fichier ") + SettingsFolder + u'/' + name + QStringLiteral(" inconnu"));
    InOpenCSVChange = false;
}

void TFFiltre::OpenCSVClickBtn()
{
    platform::FileDialogRequest request;
    request.title = kDialogTitle;
    request.initialFolder = SettingsFolder;
    request.filter = QStringLiteral("*.FIL|*.FIL");
    request.defaultExtension = QStringLiteral("FIL");
    request.fileMustExist = true;
    const platform::FileDialogAnswer answer = platform::ShowFileDialog(request);
    if (answer.accepted && !answer.paths.isEmpty())
        SetOpenCSVText(answer.paths.first());
}

// ---- Showing and closing

void TFFiltre::FormShow()
{
    ReadSelectedModels();
}

void TFFiltre::FormCloseQuery()
{
    // done and the destructor both come here; the classes are removed once.
    if (Closed)
        return;
    Closed = true;
    // The classes the model reading added go; every other class stays with
    // its records, entities and layer.
    for (cDefinition* definition : Reader.Classes.InKeyOrder())
        if (definition->FromModel && !ClassesBefore.count(definition))
            Reader.Classes.Delete(definition);
}

void TFFiltre::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window. Filling the table again then would lose ticks not yet saved.
    if (!event->spontaneous())
        FormShow();
}

void TFFiltre::done(int result)
{
    // The added classes go before QDialog::done ends the dialog and emits its signals, so whoever
    // reacts to the result no longer finds them. Escape and the close button come this way too,
    // through reject.
    FormCloseQuery();
    QDialog::done(result);
}
