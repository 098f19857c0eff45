#pragma once
// ExportWindowTools.h: small pieces the export windows share: controls made
// with their object names, folder and file-name texts, and the translation
// of the whole drawing by a fixed offset, and the guard of a run.
#include <QCheckBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <functional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTabWidget;
class QToolButton;
class QWidget;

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
// Adds the tab to the tabs.
stTranslationTab BuildTranslationTab(QTabWidget* tabs);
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

// The row "Répertoire " of the first tab: the destination folder aeDir and
// its button aeDirButton ("...").
void AddFolderRow(QWidget* page, QBoxLayout* layout, QLineEdit*& aeDir, QToolButton*& aeDirButton);
// The closing buttons of the first tab: Button1 "&Sauve Défaut", Button3
// "Charge Défaut", the hidden bEnregistre when asked for, then BitBtn1
// "&Fermer" and the window's "Transfert" button named transferName.
void AddMainButtons(QWidget* page, QBoxLayout* layout, QPushButton*& Button1, QPushButton*& Button3,
                    QPushButton** bEnregistre, QPushButton*& BitBtn1, QPushButton*& transfer,
                    const char* transferName);
// The row of the name-table file: its caption, OpenTbl holding the pattern
// and OpenTblButton ("...").
void AddTableFileRow(QWidget* page, QBoxLayout* layout, const QString& caption, const QString& pattern,
                     QLineEdit*& OpenTbl, QToolButton*& OpenTblButton);
// The row ckUnderline / ckNomAuto of the names tab.
void AddNameOptionsRow(QWidget* page, QBoxLayout* layout, QCheckBox*& ckUnderline, QCheckBox*& ckNomAuto);
// The buttons of the names tab: Button4 "&Sauve table", Button2 (its caption
// given) and BitBtn2 "Annuler".
void AddTableButtons(QWidget* page, QBoxLayout* layout, const QString& applyCaption, QPushButton*& Button4,
                     QPushButton*& Button2, QPushButton*& BitBtn2);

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
// of those controls.
class cRunGuard : public QObject {
public:
    // window: the export window; controls: the widget holding its controls
    // (its tabs).
    cRunGuard(QWidget* window, QWidget* controls);
    ~cRunGuard() override;
    // True while a guard holds the window: a run of it is going.
    static bool Running(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> Window;
    QPointer<QWidget> Controls;
    bool WasEnabled = true;
};

} // namespace exportwindow
