// RunDetails.cpp: the window of an export run's detail lines.
#include "export_gis/RunDetails.h"

#include "platform/DialogParent.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kWidth = 380;
constexpr int kHeight = 300;
// Distance to the main window's right edge, and below its top: its caption,
// menus and toolbar stay visible.
constexpr int kMargin = 16;
constexpr int kBelowTop = 110;
} // namespace

TRunDetails::TRunDetails(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("RunDetails"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(Memo);
    auto* buttons = new QHBoxLayout;
    bFermer = new QPushButton(QStringLiteral("Fermer"), this);
    bFermer->setObjectName(QStringLiteral("bFermer"));
    buttons->addStretch(1);
    buttons->addWidget(bFermer);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(bFermer, &QPushButton::clicked, this, &QDialog::close);
    resize(kWidth, kHeight);
}

QPoint TRunDetails::PlaceBeside(const QSize& frameSize, const QWidget* mainWindow, const QRect& screen)
{
    QRect area = screen;
    if (mainWindow && mainWindow->isVisible())
        area = mainWindow->frameGeometry().intersected(screen);
    if (area.isEmpty())
        area = screen;
    int x = area.right() + 1 - kMargin - frameSize.width();
    int y = area.top() + kBelowTop;
    // The main window's drawing area is its central widget; the window
    // stays at its right, or as far right as the screen allows.
    if (const auto* main = qobject_cast<const QMainWindow*>(mainWindow); main && main->isVisible()) {
        if (const QWidget* central = main->centralWidget()) {
            const QPoint centre = central->mapToGlobal(central->rect().center());
            if (x <= centre.x())
                x = std::max(x, centre.x() + kMargin);
        }
    }
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - frameSize.width()));
    y = std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - frameSize.height()));
    return {x, y};
}

TRunDetails* TRunDetails::ShowLines(QWidget* owner, const QString& caption, const QStringList& lines)
{
    TRunDetails* window = owner ? owner->findChild<TRunDetails*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!window) {
        window = new TRunDetails(owner);
        if (!owner)
            window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->setWindowTitle(caption);
    window->Memo->setPlainText(lines.join(u'\n'));
    const QWidget* main = platform::MainWindow();
    const QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen();
    if (!window->isVisible() && screen) {
        // The frame is not known before the first showing: the caption's
        // usual height stands for it.
        const QSize frame = window->frameGeometry().size().expandedTo(window->size() + QSize(0, 30));
        window->move(PlaceBeside(frame, main, screen->availableGeometry()));
    }
    platform::KeepAboveStayOnTopWindows(*window);
    window->show();
    window->raise();
    return window;
}
