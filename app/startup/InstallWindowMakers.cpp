// InstallWindowMakers.cpp: one line per folder that builds windows.
#include "app/startup/InstallWindowMakers.h"

#include "app/WindowMakers.h"
#include "app/definitions/Proto.h"
#include "app/islands/FRecon.h"
#include "app/layers/LayerWindow.h"
#include "app/mainwindow/MainForm.h"
#include "batch/BatchWindow.h"
#include "edigeo/Reader.h"
#include "export_gis/mif/FMIFMID.h"
#include "export_gis/shape/FSHP.h"
#include "export_gis/sql/FWKT.h"
#include "export_other/dxf/FormDXF.h"
#include "export_other/kml/FKML.h"
#include "export_other/kml/FWImage.h"

#include <QComboBox>

void InstallWindowMakers()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    InstallBatchWindow(); // TFRecord, the reader's batch window (batch/)
    BatchEntryRunningFlag = &BatchEntryRunning;
    WindowMakers.RunBatch = [](const QStringList& files) {
        if (auto* batch = EdigeoReader ? dynamic_cast<TFRecord*>(EdigeoReader->BatchWindow.get()) : nullptr)
            batch->RunBatch(files);
    };
    InstallIslandWindow(); // TFRecon, the island recognition (app/islands/)
    WindowMakers.LayerWindow = &MakeLayerWindow; // TTFLayer, the layer table window (app/layers/)
    WindowMakers.DefinitionsEditor = &MakeDefinitionsEditor; // TFProto, the definitions editor (app/definitions/)
    // TFWImage (export_other/kml/): the start-up's KML icon picker, FWImage.
    WindowMakers.IconList = []() -> QWidget* { return FWImage = new TFWImage; };
    WindowMakers.MifMid = &ShowMifMidWindow; // TFMIFMID (export_gis/mif/)
    // TFSHP (export_gis/shape/) and TFWKT (export_gis/sql/): kept modeless by
    // the main window until it closes.
    WindowMakers.Shape = [](QWidget* owner) -> QDialog* {
        return EdigeoReader ? new TFSHP(*EdigeoReader, owner) : nullptr;
    };
    WindowMakers.Sql = [](QWidget* owner) -> QDialog* {
        return EdigeoReader ? FWKT = new TFWKT(*EdigeoReader, owner) : nullptr;
    };
    WindowMakers.Dxf = [](QWidget* owner, bool oneFilePerExchange) -> QDialog* { // TFormDXF (export_other/dxf/)
        return MakeDxfWindow(EdigeoReader, owner, oneFilePerExchange);
    };
    DxfInfoFollowsSelection = &InfoFollowsSelection;
    // TFKML (export_other/kml/): one modal use per KML command, and the
    // start-up's hidden FKML; the source systems are the main window's.
    WindowMakers.Kml = [](QWidget* owner) -> QDialog* { return new TFKML(EdigeoReader, owner); };
    WindowMakers.KmlSettings = []() -> QWidget* { return FKML = new TFKML; };
    KmlSourceSystems = [](QComboBox* combo) {
        if (!MainForm)
            return false;
        for (int i = 0; i < MainForm->cbSysSource->count(); ++i)
            combo->addItem(MainForm->cbSysSource->itemText(i), MainForm->cbSysSource->itemData(i));
        MainForm->SelectLotSystem(combo);
        return true;
    };
}
