// ExportWindowTools.cpp: pieces shared by the export windows.
#include "export_gis/ExportWindowTools.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/Selection.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace exportwindow {

QString WithoutTrailingSeparator(QString path)
{
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

QString WithExtension(const QString& path, const QString& extension)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString folder = path.left(path.size() - name.size());
    return folder + base + extension;
}

stTranslationTab BuildTranslationTab(QTabWidget* tabs)
{
    stTranslationTab t;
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
    t.edTransX = Named(new QLineEdit(QStringLiteral("0.00"), tab), "edTransX");
    t.edTransY = Named(new QLineEdit(QStringLiteral("0.00"), tab), "edTransY");
    layout->addWidget(new QLabel(QStringLiteral("Translation en X "), tab), 3, 0);
    layout->addWidget(t.edTransX, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("Translation en Y "), tab), 4, 0);
    layout->addWidget(t.edTransY, 4, 1);
    t.Button5 = NewButton(tab, "Button5", QStringLiteral("Ok"));
    t.Button6 = NewButton(tab, "Button6", QStringLiteral("Annuler"));
    layout->addWidget(t.Button5, 5, 0);
    layout->addWidget(t.Button6, 5, 1);
    layout->setRowStretch(6, 1);
    layout->setColumnStretch(2, 1);
    return t;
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
    lcBlockUnselect(model);
    all.Clear();
    V->ZoomExtents();
}

void ShowViewExtents(QLabel* xMin, QLabel* yMin, QLabel* xMax, QLabel* yMax)
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (V) {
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

} // namespace exportwindow
