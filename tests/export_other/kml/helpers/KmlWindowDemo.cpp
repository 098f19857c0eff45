// KmlWindowDemo.cpp: pictures of the window "Paramétrage Export KML" for
// review, made offscreen: the EDAB01 exchange read into a drawing, the table
// filled as the KML command shows it, a few rows ticked with their label,
// colours, width, opacity, attributes and icon; then the title dialog and
// the attribute dialog of the parcel row.
//
//   velquen_kml_window_demo <output folder>
//
// The program folder and the exchange are those of the tests.
//
// It writes kml-table.png, kml-title.png and kml-attributes.png.
#include "drawing/binding/EngineBinding.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "edigeo/ConceptualModel.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/Reader.h"
#include "export_other/kml/FKML.h"
#include "platform/ProgramDir.h"
#include "platform/ScriptedMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Renders the export window and its two panels to PNG files from a fixed exchange, with no user at
// hand. main loads the engine, reads the exchange into a document, fills the table through the
// window's own handlers and cells, and passes each widget to Save. The program returns 0 when
// every picture was written, 1 when the engine is missing or a picture failed, and 2 on wrong
// arguments. The engine must be up before the document is made and stay up until the document and
// windows are gone.
bool Save(QWidget* widget, const QString& folder, const QString& name)
{
    // Pending show, layout and paint events are handled first, so the grab catches the widget in
    // its settled state.
    QApplication::processEvents();
    const bool saved = widget->grab().save(folder + u'/' + name);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(folder + u'/' + name));
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    // QApplication picks its platform when constructed, so this comes before it. A value already
    // in the environment wins, which allows a run on a real screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString program = QStringLiteral(VELQUEN_TEST_PROGRAM_DIR);
    const QString thf = QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/geotools-EDAB01/E000AB01.THF");
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    platform::SetProgramDirOverride(program);
    if (LoadCadEngine() != 1) {
        std::fprintf(stderr, "no engine in %s\n", qPrintable(program));
        return 1;
    }
    lcInitialize();
    QTemporaryDir settings;
    // The settings live in a temporary folder that is deleted when main ends, so a run starts
    // without earlier ones.
    SettingsFolder = settings.path();
    platform::ScriptedMessages boxes; // nothing waits on a box
    int status = 0;
    {
        // This block bounds the life of all that may use the engine: window, reader and host are
        // destroyed at its end, before the engine is shut down below.
        QWidget host;
        host.resize(800, 600);
        auto document = std::make_unique<cV>(&host);
        // V only points to the document; the unique_ptr owns it.
        V = document.get();
        document->CreateWindowAndDrawing(&host, 0, 0, 800, 600, 0);
        cEDIGEO reader;
        reader.Feedback = nullptr;
        reader.SetMode(1);
        reader.ReadNomenclature(program);
        // The three lists run in parallel, so the exchange adds one entry to each.
        reader.ExchangePaths.append(thf);
        reader.ExchangeArchives.append(QString());
        reader.ExchangeStates.append(u'0');
        reader.ReadLots(0);

        TFKML window(&reader);
        window.show();
        int parcel = -1;
        // The last row is left out: with 10 rows, r runs from 0 to 8. RowClass may give null, and
        // parcel stays -1 when no row has the class.
        for (int r = 0; r + 1 < window.Table->rowCount(); ++r) {
            const cDefinition* definition = window.RowClass(r);
            if (definition && definition->Model && definition->Model->RID == QLatin1String("PARCELLE_id")) {
                parcel = r;
                break;
            }
        }
        // At most four rows, again without the last one: a table of 3 rows gets rows 0 and 1
        // ticked.
        for (int r = 0; r < 4 && r + 1 < window.Table->rowCount(); ++r)
            window.Table->item(r, kcOk)->setCheckState(Qt::Checked);
        if (parcel >= 0) {
            window.Table->item(parcel, kcOk)->setCheckState(Qt::Checked);
            window.Table->item(parcel, kcLib)->setText(QStringLiteral("IDU"));
            window.Table->item(parcel, kcEpais)->setText(QStringLiteral("2"));
            window.Table->item(parcel, kcOpac)->setText(QStringLiteral("40"));
            window.Table->item(parcel, kcChamps)->setText(QStringLiteral("IDU|SUPF|TEX|"));
            // The cell is clicked before its colour is picked, so Rouge goes with kcCoul and Jaune
            // with kcFond; swapping a click and a pick would mix them up.
            window.TableClickCell(parcel, kcCoul);
            window.aeColorSelect(window.aeColor->findText(QStringLiteral("Rouge")));
            window.TableClickCell(parcel, kcFond);
            window.aeColorSelect(window.aeColor->findText(QStringLiteral("Jaune")));
            window.Table->item(0, kcIcone)->setText(QStringLiteral("maison.png"));
            window.TableClickCell(1, kcVis);
            window.Table->scrollToItem(window.Table->item(parcel, 0));
            window.TableGridHint(parcel, kcCoul);
        }
        // A failed picture only sets the exit status; the others are still tried.
        if (!Save(&window, out, QStringLiteral("kml-table.png")))
            status = 1;

        window.inpTitre->show();
        if (!Save(window.inpTitre, out, QStringLiteral("kml-title.png")))
            status = 1;
        window.inpTitre->hide();

        if (parcel >= 0) {
            // Cleared first, so labels already in the list do not show twice. Without a parcel row
            // the list is left as it is and the panel is still pictured.
            window.cklAtt->clear();
            for (const QString& label : TFKML::AttributeLabelsOf(window.RowClass(parcel))) {
                // Giving the list as parent both adds the item to it and makes the list its owner.
                auto* item = new QListWidgetItem(label, window.cklAtt);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(label == QLatin1String("IDU") || label == QLatin1String("SUPF") ? Qt::Checked
                                                                                                    : Qt::Unchecked);
            }
        }
        window.inpAtt->show();
        if (!Save(window.inpAtt, out, QStringLiteral("kml-attributes.png")))
            status = 1;
        window.inpAtt->hide();
        window.hide();
        // The document goes while host, the parent of its window, still exists; V is then cleared
        // so that it does not dangle.
        document.reset();
        V = nullptr;
    }
    // The engine is closed down while its library is still loaded, then unloaded.
    lcUninitialize(0);
    UnloadCadEngine();
    return status;
}
