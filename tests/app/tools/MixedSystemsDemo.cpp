// MixedSystemsDemo.cpp: pictures for review of a reading of two exchanges
// of two systems into one drawing, as "Ajoute" reads them: the Lambert-93
// sheet qgiscadastre-25354-AB01, then the Lambert II sheet geotools-EDAB01,
// which is converted into Lambert-93 as it is read. The main window at
// 1280 x 800 with the drawing, the panel "Système de Coordonnées" and the
// box the reading ends with.
//
//   velquen_mixed_systems_demo <output folder>
//
// Offscreen unless QT_QPA_PLATFORM names a platform (xcb under Xvfb for the
// real screen). The program folder and the exchanges are those of the tests.
// It writes mixed-drawing.png, mixed-coordinates.png and mixed-box.png, and
// prints the box's text.
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/NavBar.h"
#include "tests/app/tools/AppDemo.h"

#include "edigeo/Reader.h"

#include <QMessageBox>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    cAppDemo demo(argc, argv, platform::mrOk);
    if (!demo.Ready())
        return 2;
    bool ok = true;
    {
        auto main = std::make_unique<TMainForm>();
        cAppDemo::ShowMain(*main, 1280, 800);
        cEDIGEO& reader = *main->Reader;
        reader.ExchangePaths << QStringLiteral("E000AB01.THF")
                             << QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/geotools-EDAB01/E000AB01.THF");
        reader.ExchangeArchives
            << QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/qgiscadastre-25354-AB01/edigeo-25354000AB01.tar.bz2")
            << QString();
        reader.ExchangeStates = QStringLiteral("00");
        reader.SetMode(1);
        reader.ReadLots(1);
        main->FormActivate();
        cAppDemo::Settle();
        ok &= demo.Save(main.get(), QStringLiteral("mixed-drawing.png"));

        main->navBar->SetActivePanel(2);
        ok &= demo.Save(main.get(), QStringLiteral("mixed-coordinates.png"));

        // The box the reading showed, as the user saw it.
        const QString text = demo.Boxes.Texts().isEmpty() ? QString() : demo.Boxes.Texts().last();
        std::printf("box: %s\n", qPrintable(text));
        QMessageBox box(QMessageBox::Information, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                        main.get());
        box.show();
        ok &= demo.Save(&box, QStringLiteral("mixed-box.png"));
        box.hide();
    }
    return ok ? 0 : 1;
}
