#pragma once
// ExportWindowTools.h: small pieces the export windows share: controls made
// with their object names, folder and file-name texts, and the translation
// of the whole drawing by a fixed offset.
#include <QCheckBox>
#include <QPushButton>
#include <QString>

class QBoxLayout;
class QLabel;
class QLineEdit;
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

} // namespace exportwindow
