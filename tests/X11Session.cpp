// X11Session.cpp: the X server helpers of the tests, over xprop and xdotool.
#include "tests/X11Session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>

namespace x11test {
namespace {

QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QList<WId> RootWindowList(const char* property)
{
    QList<WId> ids;
    const QString text = Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(property)});
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = hex.globalMatch(text); it.hasNext();)
        ids << WId(it.next().captured().toULongLong(nullptr, 16));
    return ids;
}

} // namespace

QList<WId> StackingOrder()
{
    return RootWindowList("_NET_CLIENT_LIST_STACKING");
}

WId ActiveWindow()
{
    const QList<WId> ids = RootWindowList("_NET_ACTIVE_WINDOW");
    return ids.isEmpty() ? 0 : ids.first();
}

WId TopmostWindow()
{
    const QList<WId> ids = StackingOrder();
    return ids.isEmpty() ? 0 : ids.last();
}

bool PressKey(const QString& keys)
{
    QCoreApplication::processEvents();
    QProcess process;
    process.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
    const bool done = process.waitForFinished(5000) && process.exitCode() == 0;
    QCoreApplication::processEvents();
    return done;
}

bool ClickAt(const QPoint& global)
{
    QCoreApplication::processEvents();
    QProcess process;
    process.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(global.x()),
                                              QString::number(global.y()), QStringLiteral("click"), QStringLiteral("1")});
    const bool done = process.waitForFinished(5000) && process.exitCode() == 0;
    QCoreApplication::processEvents();
    return done;
}

bool WaitUntil(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

bool IsOnTopWithKeyboard(const QWidget* window)
{
    if (!window)
        return false;
    const WId id = window->window()->winId();
    return TopmostWindow() == id && ActiveWindow() == id && window->window()->isActiveWindow();
}

QString Describe(const QWidget* window)
{
    const WId id = window ? window->window()->winId() : 0;
    return QStringLiteral("window 0x%1, topmost 0x%2, active 0x%3, Qt active %4")
        .arg(id, 0, 16)
        .arg(TopmostWindow(), 0, 16)
        .arg(ActiveWindow(), 0, 16)
        .arg(window && window->window()->isActiveWindow() ? QStringLiteral("yes") : QStringLiteral("no"));
}

bool SaveScreen(const QString& path)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->grabWindow(0).save(path, "PNG");
}

} // namespace x11test
