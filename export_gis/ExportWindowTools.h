#pragma once
// ExportWindowTools.h: small pieces the export windows share: controls made
// with their object names, folder and file-name texts, and the translation
// of the whole drawing by a fixed offset.
#include <QCheckBox>
#include <QPushButton>
#include <QString>

class QLabel;
class QLineEdit;
class QTabWidget;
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

// Moves every entity of the active drawing's model space by (dx, dy): the
// gathered entities are selected in the engine, moved, unselected, and the
// view zoomed to the extents. Nothing without a drawing.
void TranslateDrawing(double dx, double dy);
// The four extents labels ("X mini : " ...) from the active view, "0.000".
void ShowViewExtents(QLabel* xMin, QLabel* yMin, QLabel* xMax, QLabel* yMax);

} // namespace exportwindow
