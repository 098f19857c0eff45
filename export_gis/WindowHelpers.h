#pragma once
// WindowHelpers.h: small pieces the export windows share: controls made
// with their object name, and path texts.
#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QString>

class QLabel;
class QLineEdit;
class QTabWidget;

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

inline QString WithoutTrailingSeparator(QString path)
{
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

// The path with its extension (after the last "." of its file name)
// replaced by the given one.
inline QString WithExtension(const QString& path, const QString& extension)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString folder = path.left(path.size() - name.size());
    return folder + base + extension;
}

// The controls of the "Translation" tab.
struct stTranslationTab {
    QWidget* tab = nullptr; // TabSheet1
    QLabel* lXMin = nullptr;
    QLabel* lYMin = nullptr;
    QLabel* lXMax = nullptr;
    QLabel* lYMax = nullptr;
    QLineEdit* edTransX = nullptr;
    QLineEdit* edTransY = nullptr;
    QPushButton* Button5 = nullptr; // "Ok"
    QPushButton* Button6 = nullptr; // "Annuler"
};
// Adds the tab "Translation" to the page control: "Emprise du dessin en
// cours" and its four extents labels, the two offset edits, "Ok" and
// "Annuler".
stTranslationTab BuildTranslationTab(QTabWidget* pages);
// The four labels show the current view's extents of the active document
// with three decimals.
void ShowDrawingExtents(const stTranslationTab& tab);

} // namespace exportwindow
