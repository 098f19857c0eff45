#pragma once
// PictureTool.h: what the small programs that save pictures of windows for
// review share (they are built beside the tests, not run by them):
//
//   int main(int argc, char** argv)
//   {
//       return picturetool::Run(argc, argv, [](const QString& out) {
//           ...
//           return picturetool::SaveWidget(window, out, QStringLiteral("window.png"));
//       });
//   }
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace picturetool {

// The offscreen platform, unless QT_QPA_PLATFORM names one: before the
// application is made.
inline void PreferOffscreen()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The tool's one argument, its output folder (made when missing); empty, after
// the usage is printed, when the argument is missing or the folder cannot be made.
inline QString OutputFolder(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argc > 0 ? argv[0] : "tool");
        return QString();
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return QString();
    }
    return folder;
}

// Saves the picture as folder/name (its suffix gives the format) and says
// which file was written or could not be.
inline bool SavePicture(const QPixmap& picture, const QString& folder, const QString& name)
{
    const QString path = folder + u'/' + name;
    const bool saved = picture.save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// The widget's picture once the event loop has had that many passes.
inline bool SaveWidget(QWidget* widget, const QString& folder, const QString& name, int passes = 1)
{
    for (int i = 0; i < passes; ++i)
        QApplication::processEvents();
    return SavePicture(widget->grab(), folder, name);
}

// Events handled for that long: on a real X server the window manager maps,
// frames and stacks what was just shown meanwhile.
inline void Settle(int milliseconds = 700)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The whole tool: the application on the offscreen platform (unless one is
// named), then the pictures into the one argument's folder. 0 when every
// picture was written, 1 when one was not, 2 on a wrong call.
inline int Run(int argc, char** argv, const std::function<bool(const QString& out)>& pictures)
{
    PreferOffscreen();
    QApplication application(argc, argv);
    const QString out = OutputFolder(argc, argv);
    if (out.isEmpty())
        return 2;
    return pictures(out) ? 0 : 1;
}

} // namespace picturetool
