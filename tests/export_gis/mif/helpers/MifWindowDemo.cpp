// MifWindowDemo.cpp: pictures of the MIF/MID export window for review, made
// offscreen: the EDAB01 exchange read into a drawing, the window filled as
// the main window shows it (the shipped FormatMIF.dat, the default name
// table from the nomenclature), on each of its three tabs.
//
//   velquen_mif_window_demo <output folder>
//
// The program folder and the exchange are those of the tests.
//
// It writes mifmid-export.png, mifmid-options.png and mifmid-translation.png.
#include "drawing/binding/EngineBinding.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "edigeo/Reader.h"
#include "export_gis/mif/FMIFMID.h"
#include "platform/ProgramDir.h"
#include "platform/ScriptedMessages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

bool Save(QWidget* widget, const QString& folder, const QString& name)
{
    QApplication::processEvents();
    const bool saved = widget->grab().save(folder + u'/' + name);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(folder + u'/' + name));
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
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

        TFMIFMID window(reader);
        window.resize(820, 660);
        window.show();
        const char* names[] = {"mifmid-export.png", "mifmid-options.png", "mifmid-translation.png"};
        for (int tab = 0; tab < 3; ++tab) {
            window.pc1->setCurrentIndex(tab);
            if (!Save(&window, out, QString::fromLatin1(names[tab])))
                status = 1;
        }
        window.hide();
        document.reset();
        V = nullptr;
    }
    lcUninitialize(0);
    UnloadCadEngine();
    return status;
}
