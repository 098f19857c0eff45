// AspectDemo.cpp: pictures of the representation window for review, made
// offscreen: the EDAB01 exchange read with the shipped table and prototype
// into a drawing, the window on each of its tabs, with each pick panel
// open, with the write-mode panel and with the prototype panel, and the
// drawing itself.
//
//   velquen_aspect_window_demo <program folder> <EDAB01 .THF> <output folder>
//
// It writes aspect-<tab>.png for the five tabs, aspect-couleur.png,
// aspect-bordure.png, aspect-layers.png, aspect-blocs.png,
// aspect-fichiers.png, aspect-prototype.png and dessin.png.
#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "edigeo/Reader.h"
#include "edigeo/representation/Aspect.h"
#include "platform/ProgramDir.h"
#include "platform/ScriptedMessages.h"

#include "tests/PictureTool.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// The first row of the grid that holds a class of that label.
int RowOfLabel(TAspect& window, const QString& label)
{
    for (int row = 0; row < window.Table->rowCount(); ++row)
        if (const cDefinition* definition = window.ClassOfRow(row); definition && definition->LAB == label)
            return row;
    return 0;
}

// The view fitted to the entities of one layer (the exchange's SECTION has
// faces far from its parcels, which a zoom to the extents would show too).
void ZoomOnLayer(cV& document, const QString& name)
{
    const LcHandle model = document.GetModelSpace();
    const LcHandle layer = lcDrwGetObjectByName(document.GetDrawing(), LC_OBJ_LAYER, name);
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
        if (lcPropGetHandle(e, LC_PROP_ENT_LAYER) == layer)
            lcBlockSelectEnt(model, e, 1);
    lcWndExeCommand(document.GetWindow(), 406, 0);
    lcBlockSelectEnt(model, 0, 0);
    document.Redraw();
}

void Click(TAspect& window, int row, int column)
{
    const QRect cell = window.Table->visualRect(window.Table->model()->index(row, column));
    QTest::mouseClick(window.Table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <program folder> <EDAB01 .THF> <output folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString programFolder = QString::fromLocal8Bit(argv[1]);
    const QString thf = QString::fromLocal8Bit(argv[2]);
    const QString out = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(out);
    platform::SetProgramDirOverride(programFolder);
    platform::ScriptedMessages quiet;
    if (LoadCadEngine() != 1)
        return 3;
    lcInitialize();

    QTemporaryDir settings;
    SettingsFolder = settings.path();
    for (const char* name : {"Defaut.dlx", "proto.lcd"})
        QFile::copy(programFolder + QStringLiteral("/general/") + QString::fromLatin1(name),
                    settings.filePath(QString::fromLatin1(name)));

    int status = 0;
    {
        QWidget main;
        main.resize(900, 700);
        cV document(&main);
        V = &document;
        document.CreateWindowAndDrawing(&main, 0, 0, 900, 700, 0);
        main.show();

        cEDIGEO reader;
        reader.Feedback = nullptr;
        EdigeoReader = &reader;
        {
            TAspect window(nullptr);
            window.LoadDefaultRepresentation();
            reader.ExchangePaths.append(thf);
            reader.ExchangeArchives.append(QString());
            reader.ExchangeStates.append(u'0');
            reader.SetMode(1);
            reader.ReadLots(0);
            ZoomOnLayer(document, QStringLiteral("PARCELLE"));
            if (!picturetool::SaveWidget(&main, out, QStringLiteral("dessin.png")))
                status = 1;

            window.show();
            const char* tabs[] = {"surfaces", "lignes", "textes", "ponctuels", "autre"};
            for (int tab = 4; tab >= 0; --tab) {
                window.tsDef->setCurrentIndex(tab);
                if (!picturetool::SaveWidget(&window, out, QStringLiteral("aspect-%1.png").arg(QString::fromLatin1(tabs[tab]))))
                    status = 1;
            }
            const int buildings = RowOfLabel(window, QStringLiteral("E_2_1_0"));
            Click(window, buildings, TAspect::ColColor);
            picturetool::SaveWidget(&window, out, QStringLiteral("aspect-couleur.png"));
            Click(window, buildings, TAspect::ColBorder);
            picturetool::SaveWidget(&window, out, QStringLiteral("aspect-bordure.png"));
            window.TableRightClickCell(RowOfLabel(window, QStringLiteral("H_11_4_0")), TAspect::ColLayer);
            picturetool::SaveWidget(&window, out, QStringLiteral("aspect-layers.png"));
            window.HidePickPanels();
            window.tsDef->setCurrentIndex(3);
            window.TableRightClickCell(RowOfLabel(window, QStringLiteral("I_2_4_0")), TAspect::ColBlock);
            picturetool::SaveWidget(&window, out, QStringLiteral("aspect-blocs.png"));
            window.HidePickPanels();
            window.pnFichiers->ShowAt(QPoint(200, 120));
            picturetool::SaveWidget(&window, out, QStringLiteral("aspect-fichiers.png"));
            window.pnFichiers->hide();
            window.tsDef->setCurrentIndex(0);
            window.ckVoir->click();
            window.twProto->move(window.Table->width() - window.twProto->width() - 10, 30);
            lcWndExeCommand(window.PrototypeDocument()->GetWindow(), 403, 0);
            picturetool::SaveWidget(&window, out, QStringLiteral("aspect-prototype.png"));
            window.hide();
        }
        EdigeoReader = nullptr;
        V = nullptr;
    }
    lcUninitialize(0);
    UnloadCadEngine();
    return status;
}
