// X11Session.cpp: the X server helpers of the tests, over xprop and
// xdotool, and over the program's own connection to the server for the
// window manager's answers.
#include "tests/X11Session.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace x11test {
namespace {

// Asks the X server and the window manager about windows in two ways: xprop and xdotool processes
// for window lists, keys and clicks, and the program's own xcb connection for geometry and for the
// manager's answers. The waits poll while running the event loop, because the answers counted by
// ManagerAnswers arrive only through Qt's native event filter. WaitUntilFramed joins both ways: it
// polls Framed, lets SyncWithWindowManager catch up, then checks Framed again. Without an xcb
// application the connection is null, and the geometry comes back empty and the synchronising
// fails.
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Also false when the program could not be started, so a missing tool reads as empty output.
    if (!process.waitForFinished(kPatience)) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Keeps the order in which xprop prints the ids: "window id # 0x1a00007" gives one entry,
// 0x1a00007. A property that is not set prints no hexadecimal number and gives an empty list.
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
    // A manager that writes 0x0 for "no active window" and one that sets no property both end as 0
    // here.
    return ids.isEmpty() ? 0 : ids.first();
}

WId TopmostWindow()
{
    const QList<WId> ids = StackingOrder();
    // The list runs from the bottom window to the top one, hence the last.
    return ids.isEmpty() ? 0 : ids.last();
}

bool PressKey(const QString& keys)
{
    // Waiting for the process does not run this program's event loop, so what is pending is
    // handled before the key is sent, and what the key brought afterwards.
    QCoreApplication::processEvents();
    QProcess process;
    process.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
    // True means that xdotool ended with status 0, not that a widget has handled the key; a caller
    // interested in the effect has to wait for it.
    const bool done = process.waitForFinished(kPatience) && process.exitCode() == 0;
    QCoreApplication::processEvents();
    return done;
}

bool ActivateAsTheUser(const QWidget* window)
{
    if (!window)
        return false;
    QCoreApplication::processEvents();
    QProcess process;
    // The manager activates top-level windows only, so a child widget stands for the window it
    // lies in.
    process.start(QStringLiteral("xdotool"),
                  {QStringLiteral("windowactivate"), QString::number(window->window()->winId())});
    const bool done = process.waitForFinished(kPatience) && process.exitCode() == 0;
    QCoreApplication::processEvents();
    return done;
}

bool ClickAt(const QPoint& global)
{
    QCoreApplication::processEvents();
    QProcess process;
    // Move and click go in one xdotool call, so button 1 is pressed where the pointer was just
    // put.
    process.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(global.x()),
                                              QString::number(global.y()), QStringLiteral("click"), QStringLiteral("1")});
    const bool done = process.waitForFinished(kPatience) && process.exitCode() == 0;
    QCoreApplication::processEvents();
    return done;
}

// The condition is tried before the clock is looked at, so one that already holds succeeds without
// any event being processed. The deadline is checked only between tries: a slow condition, such as
// one running xprop, can overrun it.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns at once when nothing is pending; the pause keeps the loop from
        // spinning.
        QThread::msleep(10);
    }
    return true;
}

namespace {

// The program's own connection to the X server.
xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// A reply of the server, freed with it.
template <class Reply>
using Answer = std::unique_ptr<Reply, decltype(&free)>;
template <class Reply>
Answer<Reply> Take(Reply* reply)
{
    // xcb hands out replies made with malloc, to be freed by the caller. A failed request gives
    // null, which the pointer holds without calling free, so callers test the result.
    return Answer<Reply>(reply, &free);
}

// The window of the helpers' own that the window manager is asked about,
// never mapped (so never managed), and the answers seen for it: the
// manager's _NET_FRAME_EXTENTS written on it, each a PropertyNotify on the
// program's connection, which comes after the events of what the manager
// did before.
class ManagerAnswers : public QAbstractNativeEventFilter {
public:
    static ManagerAnswers* Get()
    {
        // Made at the first call and kept until the process ends, since the application holds it
        // as a filter. A null is remembered too: the first call must come once the xcb application
        // exists.
        static ManagerAnswers* answers = [] {
            xcb_connection_t* connection = Connection();
            return connection ? new ManagerAnswers(connection) : nullptr;
        }();
        return answers;
    }

    // Asks once more; answers the number of answers that will mean it was answered.
    quint64 Ask()
    {
        xcb_client_message_event_t message;
        std::memset(&message, 0, sizeof message);
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window_;
        message.type = request_;
        // Sent to the root window with the substructure masks, which is how a window manager
        // receives requests from clients.
        xcb_send_event(connection_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        // xcb buffers requests; without the flush the message could stay here while the caller
        // waits for its answer.
        xcb_flush(connection_);
        // Counts on one property change per request: the third call returns 3, and a late answer
        // to the second raises the count only to 2, so it is not taken for the third.
        return ++asked_;
    }
    quint64 Answers() const { return answers_; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks events sent by another client; masking it off makes 0x9c and 0x1c both
        // read as 28, PropertyNotify.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (property->window == window_ && property->atom == extents_)
                ++answers_;
        }
        // The event is only observed; Qt goes on handling it.
        return false;
    }

private:
    explicit ManagerAnswers(xcb_connection_t* connection) : connection_(connection)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        root_ = screen->root;
        window_ = xcb_generate_id(connection);
        // The server reports property changes only to clients that selected them on the window.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window_, root_, -100, -100, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        request_ = Atom("_NET_REQUEST_FRAME_EXTENTS");
        extents_ = Atom("_NET_FRAME_EXTENTS");
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    xcb_atom_t Atom(const char* name) const
    {
        const auto reply = Take(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_window_t window_ = 0;
    xcb_atom_t request_ = XCB_ATOM_NONE;
    xcb_atom_t extents_ = XCB_ATOM_NONE;
    quint64 asked_ = 0;
    quint64 answers_ = 0;
};

// The window's rectangle on the screen as the server has it: the window
// itself (inside), and its ancestor just below the root window, which is the
// window manager's frame once it has framed it (framed).
struct OnServer {
    QRect inside;
    QRect framed;
    bool viewable = false; // mapped, its ancestors too
};

OnServer ServerGeometry(const QWidget* widget)
{
    OnServer seen;
    xcb_connection_t* connection = Connection();
    // winId() would create a native window for a widget that has none yet; the attribute test
    // avoids that side effect.
    if (!connection || !widget || !widget->window()->testAttribute(Qt::WA_WState_Created))
        return seen;
    const auto window = xcb_window_t(widget->window()->winId());
    // Up to the window just below the root.
    xcb_window_t top = window;
    xcb_window_t root = XCB_WINDOW_NONE;
    // Climbs one parent per round trip. With window, frame, root it stops at the frame; a window
    // directly below the root stops at once, leaving top equal to window and framed empty.
    for (;;) {
        const auto tree = Take(xcb_query_tree_reply(connection, xcb_query_tree(connection, top), nullptr));
        if (!tree)
            return seen;
        root = tree->root;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        top = tree->parent;
    }
    const auto own = Take(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    // The window's own x and y are relative to its parent, the frame, so its corner (0, 0) is
    // translated to the root instead.
    const auto place = Take(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
    if (own && place)
        seen.inside = QRect(place->dst_x, place->dst_y, own->width, own->height);
    const auto frame = Take(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, top), nullptr));
    // X gives the size without the border but the position with it: a width of 400 with a border
    // of 1 covers 402 pixels.
    if (frame && top != window)
        seen.framed = QRect(frame->x, frame->y, frame->width + 2 * frame->border_width,
                            frame->height + 2 * frame->border_width);
    const auto attributes = Take(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    seen.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    return seen;
}

bool Framed(const QWidget* window)
{
    if (!window->isVisible())
        return false;
    const OnServer seen = ServerGeometry(window);
    // A parent of exactly the window's size does not count as a frame. The stacking order is asked
    // last because it starts an xprop process, which the cheaper tests often spare.
    return seen.viewable && !seen.framed.isEmpty() && seen.framed != seen.inside && seen.framed.contains(seen.inside)
           && StackingOrder().contains(window->winId());
}

} // namespace

QRect FrameOnScreen(const QWidget* window)
{
    return ServerGeometry(window).framed;
}

bool SyncWithWindowManager(int milliseconds)
{
    ManagerAnswers* answers = ManagerAnswers::Get();
    if (!answers)
        return false;
    // What the program still has to ask of the server (a layout's new
    // size, a move) goes first.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The server takes one connection's requests in order, so the moves and resizes flushed above
    // reach it before this question.
    const quint64 asked = answers->Ask();
    const bool answered = WaitUntil([answers, asked] { return answers->Answers() >= asked; }, milliseconds);
    // The moves and resizes that came before the answer reach the widgets.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return answered;
}

bool WaitUntilFramed(const QWidget* window, int milliseconds)
{
    if (!window)
        return false;
    const QWidget* top = window->window();
    QElapsedTimer timer;
    timer.start();
    // Both waits share one budget: if framing took 1200 of 5000 ms, 3800 are left for the answer.
    // It never goes below 0.
    const auto left = [&timer, milliseconds] { return std::max(0, milliseconds - int(timer.elapsed())); };
    // Framed is checked again because the events handled while synchronising may have changed the
    // window.
    return WaitUntil([top] { return Framed(top); }, milliseconds) && SyncWithWindowManager(left())
           && Framed(top);
}

bool IsOnTopWithKeyboard(const QWidget* window)
{
    if (!window)
        return false;
    const WId id = window->window()->winId();
    // The stacking, the manager's active window and Qt's own view are separate and can change at
    // different moments, so all three must agree.
    return TopmostWindow() == id && ActiveWindow() == id && window->window()->isActiveWindow();
}

QString Describe(const QWidget* window)
{
    const WId id = window ? window->window()->winId() : 0;
    // Ids are written in base 16 to compare with xprop's output; a null window shows as 0x0 and
    // "no".
    return QStringLiteral("window 0x%1, topmost 0x%2, active 0x%3, Qt active %4")
        .arg(id, 0, 16)
        .arg(TopmostWindow(), 0, 16)
        .arg(ActiveWindow(), 0, 16)
        .arg(window && window->window()->isActiveWindow() ? QStringLiteral("yes") : QStringLiteral("no"));
}

bool SaveScreen(const QString& path)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Window 0 means the whole screen, so frames and other programs' windows are in the picture.
    // It is PNG whatever the path's suffix.
    return screen && screen->grabWindow(0).save(path, "PNG");
}

} // namespace x11test
