#pragma once
// ExportWindowTools.h: small pieces the export windows share: controls made
// with their object names, folder and file-name texts, and the translation
// of the whole drawing by a fixed offset, and the guard of a run.
#include "drawing/common/RunState.h"
#include "platform/AllNoneBox.h"

#include <QCheckBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTabWidget>

#include <functional>
#include <vector>

class QAction;
class QBoxLayout;
class QComboBox;
class QLabel;
class QMenu;
class QLineEdit;
class QTableWidget;
class QTabWidget;
class QToolButton;
class QWidget;
class cEDIGEO;

namespace exportwindow {

template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

inline QCheckBox* NewBox(QWidget* parent, const char* name, const QString& caption)
{
    return Named(new QCheckBox(caption, parent), name);
}

inline QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption)
{
    return Named(new QPushButton(caption, parent), name);
}

// The path without its trailing "/" or "\" (a lone one stays).
QString WithoutTrailingSeparator(QString path);
// The path with its extension (after the last "." of its file name)
// replaced by the given one (".SHI").
QString WithExtension(const QString& path, const QString& extension);

// The tab "Translation" of the export windows: the drawing's extents, the
// two offsets ("0.00") and "Ok" / "Annuler", with their object names.
// The windows inherit it: its members are theirs.
struct stTranslationTab {
    QWidget* TabSheet1 = nullptr;
    QLabel* lXMin = nullptr;
    QLabel* lYMin = nullptr;
    QLabel* lXMax = nullptr;
    QLabel* lYMax = nullptr;
    QLineEdit* edTransX = nullptr;
    QLineEdit* edTransY = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
};
// Adds the tab to the tabs and sets the window's members.
void BuildTranslationTab(QTabWidget* tabs, stTranslationTab& window);
// The controls the MIF/MID, shapefile and SQL windows share, with their
// object names as here. The windows inherit it: its members are theirs.
struct stExportControls {
    QTabWidget* pc1 = nullptr;
    QWidget* tOptions = nullptr;
    QLineEdit* Edit1 = nullptr;
    QComboBox* CbFormat = nullptr;
    QPushButton* Button7 = nullptr; // "Sauve"
    QPushButton* bCharge = nullptr; // "Charge"
    QTableWidget* Table = nullptr;  // the class grid
    QCheckBox* CheckBox1 = nullptr; // "Tous/Aucun"
    QCheckBox* CkNom = nullptr;
    QCheckBox* ckRep = nullptr;
    QLineEdit* aeDir = nullptr;
    QToolButton* aeDirButton = nullptr;
    QPushButton* Button1 = nullptr; // "&Sauve Défaut"
    QPushButton* Button3 = nullptr; // "Charge Défaut"
    QPushButton* BitBtn1 = nullptr; // close
    QLineEdit* OpenTbl = nullptr;
    QToolButton* OpenTblButton = nullptr;
    QCheckBox* ckUnderline = nullptr;
    QCheckBox* ckNomAuto = nullptr;
    QTableWidget* TableO = nullptr; // the name grid
    QPushButton* Button4 = nullptr; // "&Sauve table"
    QPushButton* Button2 = nullptr; // applies the names
    QPushButton* BitBtn2 = nullptr; // cancel of the names tab
};
// The row of the system: Edit1 (read-only), CbFormat, then "Sauve" and
// "Charge"; format: the label "Format" or null, placed before Edit1 when
// formatFirst, else between Edit1 and CbFormat.
void AddFormatRow(QWidget* page, QBoxLayout* layout, QLabel* format, bool formatFirst, stExportControls& c);
// The class grid Table with its seven headings (column 3's given), column 5
// (the class) hidden and its cells not editable in place, added to the
// layout; with a pop-up menu (menu non-null) holding "Inverser la
// sélection".
void AddClassGrid(QWidget* page, QBoxLayout* layout, const QString& column3, QTableWidget*& Table, QMenu** menu,
                  QAction** invert);
// "Tous/Aucun", ticked.
QCheckBox* NewAllNoneBox(QWidget* page);
// The open dialog of a parameter file: the chosen name with the extension
// (".SHI"); empty when the dialog is cancelled, or when that file does not
// exist ("Impossible d'ouvrir le fichier " and its name said).
QString AskParameterFile(const QString& title, const QString& filter, const QString& extension);

// The choices the MIF/MID and shapefile windows share, in the order of their
// parameter files' keys: CkTextes, CkEnvoi, the window's "Donnees" box,
// CkNom, OpenTbl and ckRep (fields of ExportParameters.h).
template <class W, class P>
void TakeSharedChoices(const W& window, const QCheckBox* dataBox, P& p, bool& data)
{
    p.TextsApart = window.CkTextes->isChecked();
    p.SendTexts = window.CkEnvoi->isChecked();
    data = dataBox->isChecked();
    p.NameTable = window.CkNom->isChecked();
    p.TableFile = window.OpenTbl->text();
    p.SubFolder = window.ckRep->isChecked();
}
// Sets those controls; each box that changes runs its handler, as when the
// user ticks it.
template <class W, class P>
void ShowSharedChoices(W& window, QCheckBox* dataBox, const P& p, bool data)
{
    window.CkTextes->setChecked(p.TextsApart);
    window.CkEnvoi->setChecked(p.SendTexts);
    dataBox->setChecked(data);
    window.CkNom->setChecked(p.NameTable);
    window.OpenTbl->setText(p.TableFile);
    window.ckRep->setChecked(p.SubFolder);
}

// The end of the first tab: the row "Répertoire " (the destination folder
// aeDir and its button aeDirButton "..."), then the buttons Button1
// "&Sauve Défaut", Button3 "Charge Défaut", the hidden bEnregistre when
// asked for, BitBtn1 "&Fermer" and the window's "Transfert" button named
// transferName.
void AddFolderAndButtons(QWidget* page, QBoxLayout* layout, stExportControls& c, QPushButton** bEnregistre,
                         QPushButton*& transfer, const char* transferName);
// The tab "Options avancées" (tOptions) begun: its heading, the row of the
// name-table file (its caption, OpenTbl holding the pattern, OpenTblButton
// "...") and the row ckUnderline / ckNomAuto; answers its layout.
QBoxLayout* AddOptionsTab(stExportControls& c, const QString& heading, const QString& tableCaption,
                          const QString& pattern);
// The handlers of the tabs and of the parameter buttons: pc1Change,
// Button7Click ("Sauve"), bChargeClick, Button1Click and Button3Click.
template <class W>
void ConnectParameterButtons(W* w)
{
    QObject::connect(w->pc1, &QTabWidget::currentChanged, w, [w](int index) { w->pc1Change(index); });
    QObject::connect(w->Button7, &QPushButton::clicked, w, [w] { w->Button7Click(); });
    QObject::connect(w->bCharge, &QPushButton::clicked, w, [w] { w->bChargeClick(); });
    QObject::connect(w->Button1, &QPushButton::clicked, w, [w] { w->Button1Click(); });
    QObject::connect(w->Button3, &QPushButton::clicked, w, [w] { w->Button3Click(); });
}
// The buttons of the names tab: Button4 "&Sauve table", Button2 (its caption
// given) and BitBtn2 "Annuler".
void AddTableButtons(QWidget* page, QBoxLayout* layout, const QString& applyCaption, QPushButton*& Button4,
                     QPushButton*& Button2, QPushButton*& BitBtn2);

// The translation tab's "Ok": asks "On translate tous les objets du dessin
// ?" and on Yes moves the drawing by the two offsets ("," or "." as the
// separator); then, as its "Annuler" always does, both offsets back to "0"
// and the first tab shown.
void TranslationOk(stTranslationTab& t, QTabWidget* tabs);
void TranslationCancel(stTranslationTab& t, QTabWidget* tabs);

// The translation tab chosen outside reading mode 1: "La translation n'est
// possible qu'en mode NORMAL" and the first tab shown again; true then.
bool RefuseTranslationTab(QTabWidget* tabs, int index, const stTranslationTab& t, int readingMode);
// Every class of the reader exported or not, its layer shown or hidden as
// well ("Tous/Aucun"), the drawing redrawn.
void ShowEveryClass(cEDIGEO& reader, bool on);
// True when a row of the class grid is to be exported, its class's export
// flag set (the rows of the MIF/MID, shapefile and SQL windows): without one
// the run has nothing to write.
template <class Row>
bool AnyClassToExport(const std::vector<Row>& rows)
{
    for (const Row& row : rows)
        if (row.Definition && row.Definition->VIS != 0)
            return true;
    return false;
}
// "Tous/Aucun" shows the state of the rows' ticks: ticked, unticked or, when
// they differ, its third state (nothing shown without a row).
template <class Row>
void ShowAllNoneOfRows(QCheckBox* box, const std::vector<Row>& rows)
{
    bool anyOn = false, anyOff = false;
    for (const Row& row : rows)
        (row.Ticked ? anyOn : anyOff) = true;
    if (anyOn || anyOff)
        platform::ShowRowsState(box, anyOn, anyOff);
}
// The model file of a batch run, asked for in the models folder; empty,
// after "Pour enregistrer un modèle vous devez sélectionner le répertoire de
// sortie", without output folder.
QString AskModelFile(const QString& outputFolder);

// A page of the tabs, named, with its layout.
QBoxLayout* AddTab(QTabWidget* tabs, QWidget*& page, const char* name, const QString& caption);
// A tick of the class grid's column 0 by the user (not while filling) calls
// ticked with the row and the new state; with a menu, the grid's context
// menu pops it up.
void ConnectClassGrid(QWidget* window, QTableWidget* table, const bool& filling, std::function<void(int, bool)> ticked,
                      QMenu* menu);

// Moves every entity of the active drawing's model space by (dx, dy): the
// gathered entities are selected in the engine, moved, unselected, and the
// view zoomed to the extents. Nothing without a drawing.
void TranslateDrawing(double dx, double dy);
// The four extents labels ("X mini : " ...) from the active view, "0.000".
void ShowViewExtents(QLabel* xMin, QLabel* yMin, QLabel* xMax, QLabel* yMax);

// The balloon of a name grid's code cell: the code as its title and, as its
// text, the third "|"-field of the first nomenclature line whose first field
// is the code, wrapped at 50 characters; empty when no line has the code.
QString CodeBalloon(const QStringList& objectNames, const QString& code);
// Every code cell of the grid's column gets its balloon.
void ShowCodeBalloons(QTableWidget* grid, int codeColumn, const QStringList& objectNames);

// The header hint of a class grid's "Nbre" column: what its counts are, the
// drawing's entities on the layers of the row's classes or the objects read
// of those classes (their texts included).
void ShowCountHint(QTableWidget* grid, int column, bool entities);
// Only the given columns of the grid may be resized.
void ResizableColumns(QTableWidget* grid, int first, int last);

// A click of the left button in the field calls action (a field that opens
// its dialog when clicked).
void CallOnClick(QWidget* field, std::function<void()> action);

// The window kept on top of the others or not. Changing the flag hides a
// shown window: a shown one is shown again, and IsReshowing answers true
// while it is, so that its show handler keeps what the window holds.
void SetStaysOnTop(QWidget* window, bool onTop);
bool IsReshowing(const QWidget* window);

// The guard of an export window's run. The progress window processes
// events whenever a bar moves, so the export window stays live while its run
// goes: for the guard's life the window's controls are disabled (nothing
// starts a second run, refills the grids the run reads or closes the window)
// and its closing is refused. The progress window of the run must not be one
// of those controls. The run is also under way for the whole program
// (RunState.h): the other windows refuse what would free what it reads.
class cRunGuard : public QObject {
public:
    // window: the export window; controls: the widget holding its controls
    // (its tabs); runName: what the other windows' refusal box names.
    cRunGuard(QWidget* window, QWidget* controls, const QString& runName);
    ~cRunGuard() override;
    // True while a guard holds the window: a run of it is going.
    static bool Running(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> Window;
    QPointer<QWidget> Controls;
    bool WasEnabled = true;
    cRunUnderWay UnderWay;
};

} // namespace exportwindow
