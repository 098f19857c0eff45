// MessagesX11Test.cpp: the message boxes under a real X server and window
// manager, over a plain window and over windows that stay on top: the box
// (or folder dialog) opens over the window the user works in, is the topmost
// window, holds the keyboard, and a real Return (Escape) closes it.
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "tests/X11Session.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <ostream>

namespace {

// What a test saw of the box while it was open.
struct BoxSeen {
    bool shown = false;
    bool onTopWithKeyboard = false;
    bool framed = false;          // as the window manager leaves it
    bool keySent = false;
    bool centredOnWindow = false; // its centre within its parent window's frame
    QString how;                  // the stacking, when it was not on top
};

// Watches for the modal box (or dialog) from inside its own event loop,
// records how it stands, then closes it with a real key.
void WatchNextBox(BoxSeen& seen, const QString& key)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &seen, key] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        timer->stop();
        seen.shown = true;
        seen.onTopWithKeyboard = x11test::WaitUntil([box] { return x11test::IsOnTopWithKeyboard(box); });
        if (!seen.onTopWithKeyboard)
            seen.how = x11test::Describe(box);
        // Where the window manager leaves it, not where it was mapped.
        seen.framed = x11test::WaitUntilFramed(box);
        const QWidget* owner = box->parentWidget();
        seen.centredOnWindow =
            owner && x11test::FrameOnScreen(owner).contains(x11test::FrameOnScreen(box).center());
        seen.keySent = x11test::PressKey(key);
        timer->deleteLater();
    });
    timer->start();
}

// The window the user works in, and what the seam opens over it.
struct OverCase {
    const char* name;
    Qt::WindowFlags flags; // of the user's window
    bool folderDialog;     // a folder dialog (closed by Escape) instead of a box
};
void PrintTo(const OverCase& over, std::ostream* out)
{
    *out << over.name;
}

class MessagesX11 : public ::testing::TestWithParam<OverCase> {};

TEST_P(MessagesX11, OverItsWindowTakesTheKeyboardAndAKeyClosesIt)
{
    QWidget window(nullptr, GetParam().flags);
    window.setWindowTitle(QStringLiteral("Fenêtre"));
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(x11test::WaitUntil([&] { return x11test::IsOnTopWithKeyboard(&window); }))
        << qPrintable(x11test::Describe(&window));

    BoxSeen seen;
    WatchNextBox(seen, GetParam().folderDialog ? QStringLiteral("Escape") : QStringLiteral("Return"));
    if (GetParam().folderDialog)
        EXPECT_EQ(platform::AskFolder(QStringLiteral("Répertoire des données"), QString()), QString());
    else
        platform::ShowInfo(QStringLiteral("Transfert terminé"));

    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.onTopWithKeyboard) << qPrintable(seen.how);
    EXPECT_TRUE(seen.framed);
    EXPECT_TRUE(seen.keySent);
    EXPECT_TRUE(seen.centredOnWindow);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, MessagesX11,
    ::testing::Values(OverCase{"PlainWindowBox", Qt::Window, false},
                      OverCase{"StayOnTopWindowBox", Qt::Window | Qt::WindowStaysOnTopHint, false},
                      OverCase{"StayOnTopDialogBox", Qt::Dialog | Qt::WindowStaysOnTopHint, false},
                      OverCase{"StayOnTopWindowFolderDialog", Qt::Window | Qt::WindowStaysOnTopHint, true}),
    [](const ::testing::TestParamInfo<OverCase>& info) { return info.param.name; });

// A box with a short text, as the SQL window's last one ("Transfert WKT"):
// wide enough for its title bar to show "Information" whole, the title in
// bold as window managers write it beside their icon and three buttons.
TEST(MessagesX11Title, AShortBoxKeepsItsTitleWhole)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(x11test::WaitUntil([&] { return x11test::IsOnTopWithKeyboard(&window); }));
    int width = 0, needed = 0;
    bool framed = false;
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &width, &needed, &framed] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        // As the user meets it: given the keyboard, framed, and sized as the
        // window manager leaves it (a loaded machine may still be sizing it
        // when it turns visible).
        x11test::WaitUntil([box] { return x11test::IsOnTopWithKeyboard(box); });
        framed = x11test::WaitUntilFramed(box);
        QFont bold = box->font();
        bold.setBold(true);
        width = box->width();
        needed = QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 110;
        static_cast<QDialog*>(box)->accept();
    });
    timer->start(20);
    platform::ShowInfo(QStringLiteral("Transfert WKT"));
    ASSERT_GT(width, 0) << "no box came";
    EXPECT_TRUE(framed);
    EXPECT_GE(width, needed);
}

} // namespace
