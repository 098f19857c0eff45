// WindowHelpers.cpp: the translation tab the export windows share.
#include "export_gis/WindowHelpers.h"

#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/TableObjects.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace exportwindow {

// Lays out the tab where an X and Y translation is typed and writes the drawing's extents on it.
// BuildTranslationTab makes the controls as children of the new page, so Qt frees them with it,
// and hands back plain pointers that own nothing. It connects no click: the two buttons do nothing
// until the caller connects them. ShowDrawingExtents takes the filled structure and rewrites its
// four labels without checking the pointers, so the tab must have been built first.
stTranslationTab BuildTranslationTab(QTabWidget* pages)
{
    stTranslationTab t;
    t.tab = Named(new QWidget(pages), "TabSheet1");
    pages->addTab(t.tab, QStringLiteral("Translation"));
    auto* layout = new QGridLayout(t.tab);
    layout->addWidget(new QLabel(QStringLiteral("Emprise du dessin en cours"), t.tab), 0, 0, 1, 2);
    t.lXMin = Named(new QLabel(QStringLiteral("X mini : "), t.tab), "lXMin");
    t.lYMin = Named(new QLabel(QStringLiteral("Y mini : "), t.tab), "lYMin");
    t.lXMax = Named(new QLabel(QStringLiteral("X maxi : "), t.tab), "lXMax");
    t.lYMax = Named(new QLabel(QStringLiteral("Y maxi : "), t.tab), "lYMax");
    layout->addWidget(t.lXMin, 1, 0);
    layout->addWidget(t.lYMin, 1, 1);
    layout->addWidget(t.lXMax, 2, 0);
    layout->addWidget(t.lYMax, 2, 1);
    t.edTransX = Named(new QLineEdit(QStringLiteral("0.00"), t.tab), "edTransX");
    t.edTransY = Named(new QLineEdit(QStringLiteral("0.00"), t.tab), "edTransY");
    layout->addWidget(new QLabel(QStringLiteral("Translation en X "), t.tab), 3, 0);
    layout->addWidget(t.edTransX, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("Translation en Y "), t.tab), 4, 0);
    layout->addWidget(t.edTransY, 4, 1);
    t.Button5 = NewButton(t.tab, "Button5", QStringLiteral("Ok"));
    t.Button6 = NewButton(t.tab, "Button6", QStringLiteral("Annuler"));
    layout->addWidget(t.Button5, 5, 0);
    layout->addWidget(t.Button6, 5, 1);
    // Row 6 and column 2 hold no control: they take the spare space and keep the controls packed
    // at the top left.
    layout->setRowStretch(6, 1);
    layout->setColumnStretch(2, 1);
    return t;
}

// Each text is rebuilt whole, caption included, so repeated calls don't pile up values. Without an
// active document the four extents are shown as zero.
void ShowDrawingExtents(const stTranslationTab& tab)
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (V) {
        const cView view = V->GetView();
        x1 = view.GetXMin();
        y1 = view.GetYMin();
        x2 = view.GetXMax();
        y2 = view.GetYMax();
    }
    tab.lXMin->setText(QStringLiteral("X mini : ") + FormatNumber(3, 0, x1));
    tab.lYMin->setText(QStringLiteral("Y mini : ") + FormatNumber(3, 0, y1));
    tab.lXMax->setText(QStringLiteral("X maxi : ") + FormatNumber(3, 0, x2));
    tab.lYMax->setText(QStringLiteral("Y maxi : ") + FormatNumber(3, 0, y2));
}

} // namespace exportwindow
