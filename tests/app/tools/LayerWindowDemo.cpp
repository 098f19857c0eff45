// LayerWindowDemo.cpp: pictures of the layer table window for review, made
// offscreen (or on the screen the platform gives) over the main window that
// read a real exchange (geotools-EDAB01), with a group of two plain layers
// made by the grouping button: the window with its layer grid open, and with
// its tree, one class layer of a few entities expanded to them. Not a test.
//
//   velquen_layer_window_demo <output folder>
//
// It writes layers-grid.png and layers-tree.png.
#include "app/cadview/FormG.h"
#include "app/layers/LayerWindow.h"
#include "tests/app/tools/AppDemo.h"

#include "drawing/binding/EngineIds.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/TableObjects.h"

#include <QToolButton>
#include <QTreeWidget>

namespace {

// The pictures over a main window of the demo; 0 when all were written.
int Pictures(const cAppDemo& demo)
{
    int status = 0;
    {
        TMainForm main;
        cAppDemo::ReadEdab01(main);
        auto* window = dynamic_cast<TTFLayer*>(TFLayer);
        if (!window || !V) {
            std::fprintf(stderr, "no layer window\n");
            return 1;
        }
        const LcHandle drawing = V->GetDrawing();
        for (const char* name : {"BATIMENTS", "CLOTURES"})
            cLayer().FindOrAdd(drawing, QString::fromLatin1(name), QStringLiteral("7"), 0, 0);
        static const QString groupName = QStringLiteral("Plans");
        window->AskGroupName = [](QWidget*) { return groupName; };
        window->bGrouper->click();
        const int32_t group = cLayer(FindTableObject(drawing, groupName, LC_OBJ_LAYER)).GetId();
        for (const char* name : {"BATIMENTS", "CLOTURES"})
            cLayer(FindTableObject(drawing, QString::fromLatin1(name), LC_OBJ_LAYER)).SetParentId(group);
        cLayer(FindTableObject(drawing, QStringLiteral("CLOTURES"), LC_OBJ_LAYER)).SetVisible(false);

        window->resize(460, 640);
        window->show();
        window->move(0, 0);
        window->ddLayer->setChecked(true);
        status |= demo.Save(window, QStringLiteral("layers-grid.png")) ? 0 : 1;

        window->ddLayer->setChecked(false);
        window->resize(460, 1000);
        window->FillTree();
        // The groups open, and the first class layer of a few entities.
        QTreeWidgetItem* small = nullptr;
        for (int i = 0; i < window->TVLayer->topLevelItemCount(); ++i) {
            QTreeWidgetItem* top = window->TVLayer->topLevelItem(i);
            window->TVLayer->expandItem(top);
            for (int k = 0; k < top->childCount() && !small; ++k) {
                const QString text = top->child(k)->text(0);
                const int count = text.section(u'(', -1).chopped(1).toInt();
                if (count > 0 && count <= 4)
                    small = top->child(k);
            }
        }
        if (small)
            window->TVLayer->expandItem(small);
        status |= demo.Save(window, QStringLiteral("layers-tree.png")) ? 0 : 1;
        window->hide();
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    cAppDemo demo(argc, argv);
    return demo.Ready() ? Pictures(demo) : 2;
}
