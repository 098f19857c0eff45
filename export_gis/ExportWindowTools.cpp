// ExportWindowTools.cpp: pieces shared by the export windows.
#include "export_gis/ExportWindowTools.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/Selection.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/Reader.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"

#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QGridLayout>
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVariant>
#include <QVBoxLayout>

namespace exportwindow {

namespace {
// The property that marks a window shown again after a change of its flags.
constexpr const char* kReshowing = "ExportWindowReshowing";

// Calls its action on a click of the left button in the watched field.
class cClickFilter : public QObject {
public:
    // As a child of the field it watches, the filter is deleted with it and needs no other owner.
    cClickFilter(QWidget* field, std::function<void()> action) : QObject(field), Action(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Action();
            // True keeps the press from the field, so a line edit neither moves its cursor nor
            // starts a selection. Releases and other buttons go on to the field.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> Action;
};
} // namespace

QString WithoutTrailingSeparator(QString path)
{
    // Each pass drops one separator and the size test keeps the last character: "out//" gives
    // "out", "//" gives "/".
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

QString WithExtension(const QString& path, const QString& extension)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place begins the name rather than an extension. With ".SHI", "plan.v2.txt"
    // gives "plan.v2.SHI", ".conf" (dot 0) gives ".conf.SHI", and "plan" (dot -1) gives
    // "plan.SHI".
    const QString base = dot > 0 ? name.left(dot) : name;
    // The folder is cut off by length, so its separators stay as they were written and a dot in a
    // folder name plays no part.
    const QString folder = path.left(path.size() - name.size());
    return folder + base + extension;
}

void BuildTranslationTab(QTabWidget* tabs, stTranslationTab& t)
{
    // Only the widgets are made here: the clicks of Button5 and Button6 are left to be connected,
    // and the extents labels hold bare captions until ShowViewExtents fills them.
    t.TabSheet1 = Named(new QWidget(tabs), "TabSheet1");
    QWidget* tab = t.TabSheet1;
    tabs->addTab(tab, QStringLiteral("Translation"));
    auto* layout = new QGridLayout(tab);
    layout->addWidget(new QLabel(QStringLiteral("Emprise du dessin en cours"), tab), 0, 0, 1, 2);
    t.lXMin = Named(new QLabel(QStringLiteral("X mini : "), tab), "lXMin");
    t.lYMin = Named(new QLabel(QStringLiteral("Y mini : "), tab), "lYMin");
    t.lXMax = Named(new QLabel(QStringLiteral("X maxi : "), tab), "lXMax");
    t.lYMax = Named(new QLabel(QStringLiteral("Y maxi : "), tab), "lYMax");
    layout->addWidget(t.lXMin, 1, 0);
    layout->addWidget(t.lYMin, 1, 1);
    layout->addWidget(t.lXMax, 2, 0);
    layout->addWidget(t.lYMax, 2, 1);
    // By the pattern set below, "-12,5" and "3." can be typed but "1.234" cannot, as two digits at
    // most may follow the separator.
    t.edTransX = Named(new QLineEdit(QStringLiteral("0.00"), tab), "edTransX");
    t.edTransY = Named(new QLineEdit(QStringLiteral("0.00"), tab), "edTransY");
    // Signed decimals with two decimals at most, "." or "," whatever the
    // locale (the offsets are read with either).
    for (QLineEdit* edit : {t.edTransX, t.edTransY})
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[-+]?[0-9]*([.,][0-9]{0,2})?")), edit));
    layout->addWidget(new QLabel(QStringLiteral("Translation en X "), tab), 3, 0);
    layout->addWidget(t.edTransX, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("Translation en Y "), tab), 4, 0);
    layout->addWidget(t.edTransY, 4, 1);
    t.Button5 = NewButton(tab, "Button5", QStringLiteral("Ok"));
    t.Button6 = NewButton(tab, "Button6", QStringLiteral("Annuler"));
    layout->addWidget(t.Button5, 5, 0);
    layout->addWidget(t.Button6, 5, 1);
    // Row 6 and column 2 hold nothing; they take the spare room so that the controls stay together
    // at the top left.
    layout->setRowStretch(6, 1);
    layout->setColumnStretch(2, 1);
}

void AddFormatRow(QWidget* page, QBoxLayout* layout, QLabel* format, bool formatFirst, stExportControls& c)
{
    auto* top = new QHBoxLayout;
    c.Edit1 = Named(new QLineEdit(page), "Edit1");
    c.Edit1->setReadOnly(true);
    c.CbFormat = Named(new QComboBox(page), "CbFormat");
    c.Button7 = NewButton(page, "Button7", QStringLiteral("Sauve"));
    c.bCharge = NewButton(page, "bCharge", QStringLiteral("Charge"));
    if (format && formatFirst)
        top->addWidget(format);
    // The label also decides which control grows: without it Edit1 takes the free width, with it
    // CbFormat does.
    top->addWidget(c.Edit1, format ? 0 : 1);
    if (format && !formatFirst)
        top->addWidget(format);
    top->addWidget(c.CbFormat, format ? 1 : 0);
    top->addWidget(c.Button7);
    top->addWidget(c.bCharge);
    layout->addLayout(top);
}

void AddClassGrid(QWidget* page, QBoxLayout* layout, const QString& column3, QTableWidget*& Table, QMenu** menu,
                  QAction** invert)
{
    Table = Named(new QTableWidget(0, 7, page), "Table");
    Table->setHorizontalHeaderLabels({QString(), QStringLiteral("Code"), QStringLiteral("Fichier"), column3,
                                      QStringLiteral("Nbre"), QStringLiteral("Def"), QStringLiteral("Ok")});
    // The column is hidden, not left out, so the indexes after it hold: "Ok" is column 6.
    Table->setColumnHidden(5, true);
    // invert is written whenever menu is non-null, so the two must be given together. The custom
    // policy set here is what makes the table emit the signal that ConnectClassGrid ties to the
    // menu.
    if (menu) {
        Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        Table->setContextMenuPolicy(Qt::CustomContextMenu);
        *menu = Named(new QMenu(Table), "PopupMenu1");
        *invert = (*menu)->addAction(QStringLiteral("Inverser la sélection"));
        (*invert)->setObjectName(QStringLiteral("Inverserlaslection1"));
    }
    layout->addWidget(Table, 1);
}

QCheckBox* NewAllNoneBox(QWidget* page)
{
    QCheckBox* box = NewBox(page, "CheckBox1", QStringLiteral("Tous/Aucun"));
    // Ticked before a caller can connect a handler, so this first state runs none.
    box->setChecked(true);
    return box;
}

QString AskParameterFile(const QString& title, const QString& filter, const QString& extension)
{
    const QString chosen = platform::AskOpenFile(title, SettingsFolder, filter);
    if (chosen.isEmpty())
        return QString();
    // The extension is put on before the test, so the file checked and answered may not be the one
    // picked: with ".SHI", choosing "a.txt" leads to "a.SHI".
    const QString path = WithExtension(chosen, extension);
    if (!QFileInfo(path).isFile()) {
        ShowInfo(QStringLiteral("Impossible d'ouvrir le fichier ") + path);
        return QString();
    }
    return path;
}

namespace {

void AddFolderRow(QWidget* page, QBoxLayout* layout, QLineEdit*& aeDir, QToolButton*& aeDirButton)
{
    auto* folder = new QHBoxLayout;
    aeDir = Named(new QLineEdit(page), "aeDir");
    aeDirButton = Named(new QToolButton(page), "aeDirButton");
    aeDirButton->setText(QStringLiteral("..."));
    aeDirButton->setToolTip(QStringLiteral("Sélection du répertoire destination"));
    folder->addWidget(new QLabel(QStringLiteral("Répertoire "), page));
    folder->addWidget(aeDir, 1);
    folder->addWidget(aeDirButton);
    layout->addLayout(folder);
}

void AddMainButtons(QWidget* page, QBoxLayout* layout, QPushButton*& Button1, QPushButton*& Button3,
                    QPushButton** bEnregistre, QPushButton*& BitBtn1, QPushButton*& transfer,
                    const char* transferName)
{
    auto* buttons = new QHBoxLayout;
    Button1 = NewButton(page, "Button1", QStringLiteral("&Sauve Défaut"));
    Button3 = NewButton(page, "Button3", QStringLiteral("Charge Défaut"));
    // A null bEnregistre means that the window has no such button. Otherwise it is made hidden but
    // placed in the row, where it takes no room until it is shown.
    if (bEnregistre) {
        *bEnregistre = NewButton(page, "bEnregistre", QStringLiteral("Enregistrer Comme Modèle"));
        (*bEnregistre)->setVisible(false);
    }
    BitBtn1 = NewButton(page, "BitBtn1", QStringLiteral("&Fermer"));
    transfer = NewButton(page, transferName, QStringLiteral("Transfert"));
    buttons->addWidget(Button1);
    buttons->addWidget(Button3);
    if (bEnregistre)
        buttons->addWidget(*bEnregistre);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(transfer);
    layout->addLayout(buttons);
}

void AddTableFileRow(QWidget* page, QBoxLayout* layout, const QString& caption, const QString& pattern,
                     QLineEdit*& OpenTbl, QToolButton*& OpenTblButton)
{
    auto* file = new QHBoxLayout;
    // The pattern becomes the field's text, which TakeSharedChoices reads as the table file if
    // nothing replaces it.
    OpenTbl = Named(new QLineEdit(pattern, page), "OpenTbl");
    OpenTblButton = Named(new QToolButton(page), "OpenTblButton");
    OpenTblButton->setText(QStringLiteral("..."));
    file->addWidget(new QLabel(caption, page));
    file->addWidget(OpenTbl, 1);
    file->addWidget(OpenTblButton);
    layout->addLayout(file);
}

void AddNameOptionsRow(QWidget* page, QBoxLayout* layout, QCheckBox*& ckUnderline, QCheckBox*& ckNomAuto)
{
    auto* options = new QHBoxLayout;
    ckUnderline = NewBox(page, "ckUnderline", QStringLiteral("Insère des '_' à la place des espaces"));
    ckNomAuto = NewBox(page, "ckNomAuto", QStringLiteral("Automatique"));
    options->addWidget(ckUnderline);
    options->addWidget(ckNomAuto);
    options->addStretch(1);
    layout->addLayout(options);
}

} // namespace

void AddFolderAndButtons(QWidget* page, QBoxLayout* layout, stExportControls& c, QPushButton** bEnregistre,
                         QPushButton*& transfer, const char* transferName)
{
    // Both rows go to the end of the layout, so whatever belongs above them on the page must be
    // added before this call.
    AddFolderRow(page, layout, c.aeDir, c.aeDirButton);
    AddMainButtons(page, layout, c.Button1, c.Button3, bEnregistre, c.BitBtn1, transfer, transferName);
}

QBoxLayout* AddOptionsTab(stExportControls& c, const QString& heading, const QString& tableCaption,
                          const QString& pattern)
{
    // c.pc1 must exist by now, and AddTab has to come first: it sets c.tOptions, the parent of
    // everything made below.
    QBoxLayout* layout = AddTab(c.pc1, c.tOptions, "tOptions", QStringLiteral("Options avancées"));
    layout->addWidget(new QLabel(heading, c.tOptions));
    AddTableFileRow(c.tOptions, layout, tableCaption, pattern, c.OpenTbl, c.OpenTblButton);
    AddNameOptionsRow(c.tOptions, layout, c.ckUnderline, c.ckNomAuto);
    return layout;
}

void AddTableButtons(QWidget* page, QBoxLayout* layout, const QString& applyCaption, QPushButton*& Button4,
                     QPushButton*& Button2, QPushButton*& BitBtn2)
{
    auto* buttons = new QHBoxLayout;
    Button4 = NewButton(page, "Button4", QStringLiteral("&Sauve table"));
    Button2 = NewButton(page, "Button2", applyCaption);
    BitBtn2 = NewButton(page, "BitBtn2", QStringLiteral("Annuler"));
    buttons->addStretch(1);
    buttons->addWidget(Button4);
    buttons->addWidget(Button2);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
}

void TranslationOk(stTranslationTab& t, QTabWidget* tabs)
{
    // Another window's run reads the entities the translation would move.
    if (RefusedDuringRun())
        return;
    // Any answer but 1 moves nothing, yet the typed offsets are dropped all the same by the
    // TranslationCancel that follows.
    if (AskYesNo(QStringLiteral("On translate tous les objets du dessin ?")) == 1) {
        const auto value = [](const QLineEdit* edit) {
            return TextToFloat(QString(edit->text()).replace(QLatin1Char(','), QLatin1Char('.')).trimmed(), 0.0);
        };
        // Both offsets are read here, before TranslationCancel overwrites the fields; "12,50"
        // reaches TextToFloat as "12.50".
        TranslateDrawing(value(t.edTransX), value(t.edTransY));
    }
    TranslationCancel(t, tabs);
}

void TranslationCancel(stTranslationTab& t, QTabWidget* tabs)
{
    t.edTransX->setText(QStringLiteral("0"));
    t.edTransY->setText(QStringLiteral("0"));
    // When another tab was shown, this emits currentChanged, so a handler connected to it runs
    // before the call returns.
    tabs->setCurrentIndex(0);
}

bool RefuseTranslationTab(QTabWidget* tabs, int index, const stTranslationTab& t, int readingMode)
{
    // False tells the caller to go on with the tab: it is another one, or the reading mode allows
    // the translation.
    if (index != tabs->indexOf(t.TabSheet1) || readingMode == 1)
        return false;
    ShowInfo(QStringLiteral("La translation n'est possible qu'en mode NORMAL"));
    // This emits currentChanged again, with index 0. A handler that calls this function is then
    // stopped by the test above, as long as the translation tab is not the first one.
    tabs->setCurrentIndex(0);
    return true;
}

void ShowEveryClass(cEDIGEO& reader, bool on)
{
    for (cDefinition* definition : reader.Classes.InKeyOrder()) {
        // VIS is the flag AnyClassToExport tests, so one tick settles both what is exported and
        // what is seen. A class without a layer changes its flag alone.
        definition->VIS = on ? 1 : 0;
        if (definition->Layer)
            cLayer(definition->Layer).SetVisible(on);
    }
    // One redraw after the loop serves all the classes; without a drawing the flags are set all
    // the same.
    if (V)
        V->Redraw();
}

QString AskModelFile(const QString& outputFolder)
{
    if (outputFolder.isEmpty()) {
        ShowInfo(QStringLiteral("Pour enregistrer un modèle vous devez sélectionner le répertoire de sortie"));
        return QString();
    }
    // The output folder is only tested for being given: the dialog itself starts in ModelsFolder.
    return platform::AskSaveFile(QString(), ModelsFolder, QString(), QStringLiteral("Traitement batch Modele|*.MDL"),
                                 QStringLiteral("MDL"));
}

QBoxLayout* AddTab(QTabWidget* tabs, QWidget*& page, const char* name, const QString& caption)
{
    page = Named(new QWidget(tabs), name);
    // The first page added becomes the current one, which emits currentChanged; a handler
    // connected before that would run while the window is half built.
    tabs->addTab(page, caption);
    return new QVBoxLayout(page);
}

void ConnectClassGrid(QWidget* window, QTableWidget* table, const bool& filling, std::function<void(int, bool)> ticked,
                      QMenu* menu)
{
    // filling is held by reference so that each change reads its value of the moment; a copy would
    // stay as it was at connection. The caller's flag must therefore live as long as the
    // connection, which ends with window or table.
    QObject::connect(table, &QTableWidget::itemChanged, window, [&filling, ticked](QTableWidgetItem* item) {
        // The signal also comes when the program sets an item, so the caller has to raise filling
        // around its own changes, or ticked would run for them too.
        if (!filling && item->column() == 0)
            ticked(item->row(), item->checkState() == Qt::Checked);
    });
    // The position is relative to the viewport, not to the whole table; mapped through the table,
    // the menu would be off by the size of the headers.
    if (menu)
        QObject::connect(table, &QWidget::customContextMenuRequested, window,
                         [table, menu](const QPoint& at) { menu->popup(table->viewport()->mapToGlobal(at)); });
}

void TranslateDrawing(double dx, double dy)
{
    if (!V)
        return;
    const LcHandle model = V->GetModelSpace();
    cSelect all;
    all.SelectBlock(model, 0, false, false);
    // The engine moves its selection: the gathered entities are selected,
    // moved, and unselected again.
    for (int32_t i = 0; i < all.Count(); ++i)
        lcBlockSelectEnt(model, all.Item(i), 1);
    lcBlockSelMove(model, dx, dy, 0, 0);
    // Left selected, these entities would be moved again by the next lcBlockSelMove on the block.
    lcBlockUnselect(model);
    all.Clear();
    // After a large offset the old view would look at an empty place, so it is fitted to where the
    // entities now are.
    V->ZoomExtents();
}

void ShowViewExtents(QLabel* xMin, QLabel* yMin, QLabel* xMax, QLabel* yMax)
{
    // Without a drawing the zeros are shown, so the labels do not keep the extents of an earlier
    // one.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (V) {
        // The figures are the view's own, not gathered from the entities.
        const cView view = V->GetView();
        x1 = view.GetXMin();
        y1 = view.GetYMin();
        x2 = view.GetXMax();
        y2 = view.GetYMax();
    }
    xMin->setText(QStringLiteral("X mini : ") + FormatNumber(3, 0, x1));
    yMin->setText(QStringLiteral("Y mini : ") + FormatNumber(3, 0, y1));
    xMax->setText(QStringLiteral("X maxi : ") + FormatNumber(3, 0, x2));
    yMax->setText(QStringLiteral("Y maxi : ") + FormatNumber(3, 0, y2));
}

QString CodeBalloon(const QStringList& objectNames, const QString& code)
{
    const QString separator = QStringLiteral("|");
    // The comparison is exact, case included, and the first matching line ends the search.
    for (const QString& line : objectNames)
        if (GetField(line, 1, separator) == code) {
            // Wrapping comes before escaping, so that "&lt;" counts as one character and is not
            // cut in two. The line breaks become tags only afterwards, as escaping would turn
            // those tags into visible text.
            const QString text = WrapText(GetField(line, 3, separator), 50).trimmed().toHtmlEscaped();
            return QStringLiteral("<b>") + code.toHtmlEscaped() + QStringLiteral("</b><br>")
                   + QString(text).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        }
    return QString();
}

void ShowCodeBalloons(QTableWidget* grid, int codeColumn, const QStringList& objectNames)
{
    // A cell without an item is skipped. A code that is not in the list gets an empty text, which
    // also clears an older balloon.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (QTableWidgetItem* item = grid->item(r, codeColumn))
            item->setToolTip(CodeBalloon(objectNames, item->text()));
}

void ShowCountHint(QTableWidget* grid, int column, bool entities)
{
    // The header item has to exist already, as it does once AddClassGrid has set the labels;
    // otherwise nothing is done.
    if (QTableWidgetItem* header = grid->horizontalHeaderItem(column))
        header->setToolTip(entities ? QStringLiteral("Nombre d'entités du dessin sur les calques des classes du code")
                                    : QStringLiteral("Nombre d'objets lus des classes du code, textes compris"));
}

void ResizableColumns(QTableWidget* grid, int first, int last)
{
    QHeaderView* header = grid->horizontalHeader();
    // Every column gets its mode, so a second call with other bounds fully replaces the first.
    // With first above last, all of them are fixed. Fixed only stops the user: code can still set
    // the widths.
    for (int c = 0; c < grid->columnCount(); ++c)
        header->setSectionResizeMode(c, c >= first && c <= last ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void CallOnClick(QWidget* field, std::function<void()> action)
{
    // Each call adds a filter instead of replacing the one before. Qt asks the latest first, and
    // since it keeps the left press, an earlier action no longer runs.
    field->installEventFilter(new cClickFilter(field, std::move(action)));
}

void SetStaysOnTop(QWidget* window, bool onTop)
{
    // Nothing to change, so the window is spared being hidden and shown again.
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Read before the flag changes, because setWindowFlag hides the window and isVisible would
    // then answer false.
    const bool shown = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown) {
        // The mark is set around show() alone, since the show handler runs inside that call.
        window->setProperty(kReshowing, true);
        window->show();
        // An invalid QVariant removes the property, and IsReshowing reads a missing one as false.
        window->setProperty(kReshowing, QVariant());
    }
}

bool IsReshowing(const QWidget* window)
{
    return window->property(kReshowing).toBool();
}

// The guard becomes a child of the window, which is how Running finds it. UnderWay is built here
// too, so the run is declared before the controls are disabled.
cRunGuard::cRunGuard(QWidget* window, QWidget* controls, const QString& runName)
    : QObject(window), Window(window), Controls(controls), UnderWay(runName)
{
    setObjectName(QStringLiteral("RunGuard"));
    if (Controls) {
        // The state is kept, not taken to be enabled: controls that were already disabled stay so
        // after the run.
        WasEnabled = Controls->isEnabled();
        Controls->setEnabled(false);
    }
    if (Window)
        Window->installEventFilter(this);
}

cRunGuard::~cRunGuard()
{
    // Both pointers are QPointers and turn null when their widget is destroyed, so a window that
    // went away during the run is not touched. UnderWay ends after this body, once the controls
    // are back.
    if (Window)
        Window->removeEventFilter(this);
    if (Controls)
        Controls->setEnabled(WasEnabled);
}

bool cRunGuard::Running(const QWidget* window)
{
    // The class declares no Q_OBJECT, so the object name is what singles the guard out. Only
    // direct children are searched: a guard held by a window nested in this one does not count.
    return window && window->findChild<cRunGuard*>(QStringLiteral("RunGuard"), Qt::FindDirectChildrenOnly);
}

bool cRunGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Window) {
        if (event->type() == QEvent::Close) {
            // Returning true keeps the event from the window, but a close event starts out
            // accepted: without ignore(), QWidget::close would go on and hide the window.
            event->ignore();
            return true;
        }
        // Escape would reject the dialog.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
    }
    // All other events take their usual way, so the window still repaints and can be moved during
    // the run.
    return QObject::eventFilter(watched, event);
}

} // namespace exportwindow
