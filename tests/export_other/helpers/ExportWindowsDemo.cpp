// ExportWindowsDemo.cpp: pictures of the export windows for review, made
// offscreen: the EDAB01 exchange read into a drawing, each window filled as
// the main window shows it (the shipped FormatMIF.dat, the default name
// tables from the nomenclature), on each of its tabs.
//
//   velquen_export_windows_demo <output folder>
//
// The program folder and the exchange are those of the tests.
//
// It writes mifmid-<tab>.png, shape-<tab>.png and sql-<tab>.png (one per tab,
// numbered from 1), dxf.png, and kml-table.png, kml-title.png and
// kml-attributes.png.
#include "drawing/binding/EngineBinding.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "edigeo/Reader.h"
#include "export_gis/mif/FMIFMID.h"
#include "export_gis/shape/FSHP.h"
#include "export_gis/sql/FWKT.h"
#include "edigeo/ConceptualModel.h"
#include "edigeo/ObjectClasses.h"
#include "export_other/dxf/FormDXF.h"
#include "export_other/kml/FKML.h"
#include "platform/ProgramDir.h"
#include "platform/ScriptedMessages.h"

#include "tests/PictureTool.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Every tab of the window's tab set, one picture each: <prefix>-1.png, ...
bool SaveTabs(QWidget* window, QTabWidget* tabs, const QString& folder, const QString& prefix)
{
    window->resize(820, 660);
    window->show();
    bool saved = true;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        saved = picturetool::SaveWidget(window, folder, QStringLiteral("%1-%2.png").arg(prefix).arg(tab + 1)) && saved;
    }
    window->hide();
    return saved;
}

// The KML window as the KML command shows it, a few rows ticked with their
// label, colours, width, opacity, attributes and icon; then the title dialog
// and the attribute dialog of the parcel row.
bool SaveKmlWindow(cEDIGEO& reader, const QString& out)
{
    int status = 0;
    TFKML window(&reader);
    window.show();
    int parcel = -1;
    for (int r = 0; r + 1 < window.Table->rowCount(); ++r) {
        const cDefinition* definition = window.RowClass(r);
        if (definition && definition->Model && definition->Model->RID == QLatin1String("PARCELLE_id")) {
            parcel = r;
            break;
        }
    }
    for (int r = 0; r < 4 && r + 1 < window.Table->rowCount(); ++r)
        window.Table->item(r, kcOk)->setCheckState(Qt::Checked);
    if (parcel >= 0) {
        window.Table->item(parcel, kcOk)->setCheckState(Qt::Checked);
        window.Table->item(parcel, kcLib)->setText(QStringLiteral("IDU"));
        window.Table->item(parcel, kcEpais)->setText(QStringLiteral("2"));
        window.Table->item(parcel, kcOpac)->setText(QStringLiteral("40"));
        window.Table->item(parcel, kcChamps)->setText(QStringLiteral("IDU|SUPF|TEX|"));
        window.TableClickCell(parcel, kcCoul);
        window.aeColorSelect(window.aeColor->findText(QStringLiteral("Rouge")));
        window.TableClickCell(parcel, kcFond);
        window.aeColorSelect(window.aeColor->findText(QStringLiteral("Jaune")));
        window.Table->item(0, kcIcone)->setText(QStringLiteral("maison.png"));
        window.TableClickCell(1, kcVis);
        window.Table->scrollToItem(window.Table->item(parcel, 0));
        window.TableGridHint(parcel, kcCoul);
    }
    if (!picturetool::SaveWidget(&window, out, QStringLiteral("kml-table.png")))
        status = 1;

    window.inpTitre->show();
    if (!picturetool::SaveWidget(window.inpTitre, out, QStringLiteral("kml-title.png")))
        status = 1;
    window.inpTitre->hide();

    if (parcel >= 0) {
        window.cklAtt->clear();
        for (const QString& label : TFKML::AttributeLabelsOf(window.RowClass(parcel))) {
            auto* item = new QListWidgetItem(label, window.cklAtt);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(label == QLatin1String("IDU") || label == QLatin1String("SUPF") ? Qt::Checked
                                                                                                : Qt::Unchecked);
        }
    }
    window.inpAtt->show();
    if (!picturetool::SaveWidget(window.inpAtt, out, QStringLiteral("kml-attributes.png")))
        status = 1;
    window.inpAtt->hide();
    window.hide();
    return status == 0;
}

} // namespace

// Every picture into the folder out; false when one was not written.
bool Pictures(const QString& out)
{
    const QString program = QStringLiteral(VELQUEN_TEST_PROGRAM_DIR);
    const QString thf = QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/geotools-EDAB01/E000AB01.THF");
    platform::SetProgramDirOverride(program);
    if (LoadCadEngine() != 1) {
        std::fprintf(stderr, "no engine in %s\n", qPrintable(program));
        return false;
    }
    lcInitialize();
    QTemporaryDir settings;
    SettingsFolder = settings.path();
    QFile::copy(program + QStringLiteral("/general/FormatMIF.dat"), settings.filePath(QStringLiteral("FormatMIF.dat")));
    platform::ScriptedMessages boxes; // nothing waits on a box
    int status = 0;
    {
        QWidget host;
        host.resize(800, 600);
        auto document = std::make_unique<cV>(&host);
        V = document.get();
        document->CreateWindowAndDrawing(&host, 0, 0, 800, 600, 0);
        cEDIGEO reader;
        reader.Feedback = nullptr;
        reader.SetMode(1);
        reader.ReadNomenclature(program);
        reader.ExchangePaths.append(thf);
        reader.ExchangeArchives.append(QString());
        reader.ExchangeStates.append(u'0');
        reader.ReadLots(0);
        LastSelectionFolder = QFileInfo(thf).absolutePath() + u'/';

        {
            TFMIFMID window(reader);
            if (!SaveTabs(&window, window.pc1, out, QStringLiteral("mifmid")))
                status = 1;
        }
        {
            TFSHP window(reader);
            if (!SaveTabs(&window, window.pc1, out, QStringLiteral("shape")))
                status = 1;
        }
        {
            TFWKT window(reader);
            if (!SaveTabs(&window, window.pc1, out, QStringLiteral("sql")))
                status = 1;
        }
        {
            std::unique_ptr<TFormDXF> window(MakeDxfWindow(&reader, nullptr, false));
            if (!window)
                status = 1;
            else {
                window->show();
                if (!picturetool::SaveWidget(window.get(), out, QStringLiteral("dxf.png")))
                    status = 1;
                window->hide();
            }
        }
        if (!SaveKmlWindow(reader, out))
            status = 1;
        document.reset();
        V = nullptr;
    }
    lcUninitialize(0);
    UnloadCadEngine();
    return status == 0;
}

int main(int argc, char** argv)
{
    return picturetool::Run(argc, argv, Pictures);
}
