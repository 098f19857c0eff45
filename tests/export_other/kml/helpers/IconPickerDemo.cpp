// IconPickerDemo.cpp: pictures of the KML icon picker for review (not a
// test): its dialog with icons served by a loopback server of its own.
//   velquen_icon_picker_demo <output folder>
// writes icon_picker.png (the first page, an icon preselected) and
// icon_picker_page2.png (the next page, the pointer hint over a button).
#include "IconServer.h"

#include "export_other/kml/ButtonStatusBar.h"
#include "export_other/kml/FWImage.h"
#include "export_other/kml/IconInputDialog.h"

#include "drawing/common/Utilities.h"

#include "tests/PictureTool.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Turns the event loop by hand until the icon list is in and no request is pending. After ten
// seconds it returns anyway, without telling the caller, so a picture may then show whatever has
// arrived.
void WaitForPictures(TFWImage& picker)
{
    QElapsedTimer clock;
    clock.start();
    while ((!picker.ListReceived() || picker.PendingRequests() > 0) && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char** argv)
{
    // Comes before QApplication, whose constructor picks the platform plugin.
    picturetool::PreferOffscreen();
    QApplication app(argc, argv);
    const QString output = picturetool::OutputFolder(argc, argv);
    if (output.isEmpty())
        return 2;

    cIconServer server;
    const QString folder = server.Address(QStringLiteral("/icons/"));
    const char* names[] = {"maison", "eglise", "mairie", "ecole", "puits", "borne", "arbre", "pont", "gare",
                           "croix", "moulin", "source", "stade", "poste", "phare", "usine", "tour", "lavoir"};
    QByteArray list = "<html><body>\n";
    int i = 0;
    for (const char* name : names) {
        // The modulo keeps the hue within 0 to 359: the ninth name, i = 8, gives 376 and so 16.
        const QColor colour = QColor::fromHsv((i * 47) % 360, 190, 215);
        // Indexes 3, 7, 11 and 15 become GIFs; "puits" at index 4 stays a PNG, the name PickIcon
        // asks for below.
        const bool gif = i % 4 == 3;
        const QString file = QString::fromLatin1(name) + (gif ? QStringLiteral(".gif") : QStringLiteral(".png"));
        server.Set(QStringLiteral("/icons/") + file,
                   gif ? GifIcon(30, 30, colour) : PngIcon(32, 32, colour, QChar(QLatin1Char(name[0])).toUpper()));
        list += "<a href=\"" + (folder + file).toUtf8() + "\">" + file.toUtf8() + "</a><br>\n";
        ++i;
    }
    server.Set(QStringLiteral("/icons/liste_img.txt"), list + "</body></html>\n");

    QTemporaryDir settings;
    SettingsFolder = settings.path();
    QFile ini(settings.path() + QStringLiteral("/Icones.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write("[ICONES]\r\nAdresse=" + folder.toUtf8() + "\r\n");
    // Closing flushes the buffered text, so the settings are whole on disk before the picker is
    // created.
    ini.close();

    TFWImage picker;
    WaitForPictures(picker);
    bool saved = true;
    // Queued before PickIcon, so that it fires while the dialog is open.
    QTimer::singleShot(200, [&] {
        // SavePicture stands left of && so that an earlier failure, kept in saved, does not skip a
        // later picture.
        saved = picturetool::SavePicture(picker.inpIcone->grab(), output, QStringLiteral("icon_picker.png")) && saved;
        picker.bDroiteDroiteClick();
        WaitForPictures(picker);
        const QRect button = picker.stBar->PanelRect(4);
        picker.stBarPanelClick(4);
        picker.stBarMouseMove(button.center().x());
        // Returning to the event loop for 200 ms lets the hint appear before the grab.
        QTimer::singleShot(200, [&] {
            saved = picturetool::SavePicture(picker.inpIcone->grab(), output, QStringLiteral("icon_picker_page2.png")) && saved;
            // Cancelling ends the dialog once both pictures are taken, letting main reach its exit
            // code.
            picker.inpIcone->bCancel->click();
        });
    });
    picker.PickIcon(QStringLiteral("puits.png"));
    return saved ? 0 : 1;
}
