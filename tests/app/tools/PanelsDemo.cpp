// PanelsDemo.cpp: pictures of the main window's panels for review, made
// offscreen over the EDAB01 exchange read into the drawing: "Informations"
// with a parcel highlighted, "Système de Coordonnées" after the drawing was
// converted to Lambert 93, "Reconnaissance d'Ilôts" after a run over the
// parcels.
//
//   velquen_panels_demo <output folder>
//
// The program folder and the exchange are those of the tests. It writes
// panel-info.png, panel-coordinates.png and panel-islands.png.
#include "tests/app/SelectionScript.h"

#include "app/islands/FRecon.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/NavBar.h"
#include "app/startup/Startup.h"
#include "tests/app/tools/AppDemo.h"

#include "drawing/binding/EntityIds.h"
#include "drawing/document/Document.h"
#include "edigeo/Reader.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    cAppDemo demo(argc, argv, platform::mrYes);
    if (!demo.Ready())
        return 2;
    bool ok = true;
    {
        auto main = std::make_unique<TMainForm>();
        cAppDemo::ReadEdab01(*main);
        main->resize(1216, 800);
        main->show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        apptest::ZoomOnParcels(*main, apptest::ExchangeParcels(*main->Reader, 0));

        // A parcel drawn as several rings, or the first one.
        LcHandle chosen = 0;
        for (const auto& record : main->Reader->AttributeRecords) {
            if (!record->Class || record->Class->LAB != QLatin1String("H_11_4_0")
                || record->FindValue(QStringLiteral("IDU")).isEmpty())
                continue;
            for (LcHandle e : record->Entities)
                if (lcPropGetInt(e, 3026) == LC_ENT_POLYLINE) {
                    chosen = e;
                    break;
                }
            if (chosen)
                break;
        }
        main->bActive->setText(QStringLiteral("Désactiver"));
        lcBlockSelectEnt(V->GetModelSpace(), chosen, 1);
        TMainForm::OnSelectionEvent(V->GetDrawing(), int32_t(V->GetModelSpace()), 1, int32_t(chosen),
                                    int32_t(V->GetWindow()), 0);
        ok &= demo.Save(main.get(), QStringLiteral("panel-info.png"));

        main->navBar->SetActivePanel(2);
        for (int i = 0; i < main->cbSysDest->count(); ++i)
            if (main->cbSysDest->itemText(i).startsWith(QStringLiteral("LT 93 "))) {
                main->cbSysDest->setCurrentIndex(i);
                main->cbSysDestChange();
            }
        main->Button17Click();
        main->navBar->SetActivePanel(2);
        apptest::ZoomOnParcels(*main, apptest::ExchangeParcels(*main->Reader, 0));
        ok &= demo.Save(main.get(), QStringLiteral("panel-coordinates.png"));

        main->navBar->SetActivePanel(3);
        if (auto* islands = qobject_cast<TFRecon*>(IslandInstance.data())) {
            for (int i = 0; i < islands->ckBox->count(); ++i)
                if (islands->ckBox->item(i)->data(Qt::UserRole).toString() == QLatin1String("H_11_4_0|4"))
                    islands->ckBox->item(i)->setCheckState(Qt::Checked);
            islands->BitBtn1Click();
        }
        ok &= demo.Save(main.get(), QStringLiteral("panel-islands.png"));
    }
    return ok ? 0 : 1;
}
