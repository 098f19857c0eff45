// ProgressWindow.cpp: the progress window TJauge.
#include "drawing/common/ProgressWindow.h"

#include "platform/EventLoop.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

TJauge* Jauge = nullptr;

namespace {
// The window heights of the layout count the caption and the frame, which
// the window system adds around the client area this class lays out.
constexpr int kCaptionAllowance = 30;
constexpr int kClientWidth = 262;
// The title bar's icon and three buttons with their margins.
constexpr int kTitleButtonsAllowance = 110;
// The window frame's left and right borders together.
constexpr int kFrameAllowance = 16;
constexpr int kClientHeight = 315;
// The memo keeps these distances to the right and bottom edges.
constexpr int kMemoLeft = 8, kMemoTop = 144, kMemoRight = 18, kMemoBottom = 20;

// Bar colour by how full the value makes it: red below 70 percent, yellow up
// to 90, then green. Set when the bar is to be painted with the value: a
// palette changed at every move would have each pass's bar repolished three
// times for paints that do not happen.
void ColourByLevel(QProgressBar* bar, int value)
{
    const int span = bar->maximum() - bar->minimum();
    const int percent = span > 0 ? static_cast<int>(100LL * (value - bar->minimum()) / span) : 0;
    const QColor colour = percent < 70 ? QColor(Qt::red) : percent < 90 ? QColor(Qt::yellow) : QColor(Qt::green);
    QPalette palette = bar->palette();
    if (palette.color(QPalette::Highlight) != colour) {
        palette.setColor(QPalette::Highlight, colour);
        bar->setPalette(palette);
    }
}

QProgressBar* MakeBar(QWidget* parent, int top)
{
    auto* bar = new QProgressBar(parent);
    bar->setGeometry(54, top, 128, 18);
    bar->setTextVisible(false);
    ColourByLevel(bar, bar->value());
    return bar;
}
} // namespace

TJauge::TJauge(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                         | Qt::WindowContextHelpButtonHint)
{
    setWindowTitle(QStringLiteral("Progression"));
    setModal(false);
    Label1 = new QLabel(this);
    Label1->move(16, 8);
    Label1->resize(kClientWidth - 32, 13);
    Label2 = new QLabel(this);
    Label2->move(16, 21);
    Label2->resize(kClientWidth - 32, 13);
    CGauge1 = MakeBar(this, 34);
    CGauge2 = MakeBar(this, 58);
    CGauge2->hide();
    Button1 = new QPushButton(QStringLiteral("Annuler"), this);
    Button1->setGeometry(80, 82, 75, 25);
    Button1->setAutoDefault(false);
    Memo = new QPlainTextEdit(this);
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Button2 = new QPushButton(QStringLiteral("détail >>"), this);
    Button2->setGeometry(8, 113, 57, 25);
    Button2->setAutoDefault(false);
    BarPaint = new QTimer(this);
    BarPaint->setSingleShot(true);
    BarPaint->setInterval(kBarPaintIntervalMs);
    // Updates on again: a bar or line held back is painted with its last value.
    connect(BarPaint, &QTimer::timeout, this, [this] {
        for (QProgressBar* bar : {CGauge1, CGauge2})
            if (!bar->updatesEnabled()) {
                ColourByLevel(bar, bar->value());
                bar->setUpdatesEnabled(true);
            }
        Label1->setUpdatesEnabled(true);
        Label2->setUpdatesEnabled(true);
    });
    connect(Button1, &QPushButton::clicked, this, [this] { CancelFlag = 1; });
    connect(Button2, &QPushButton::clicked, this, [this] { ToggleDetail(); });

    resize(kClientWidth, kClientHeight);
    LayOutMemo();
    PlaceAtHome(width());
}

QPoint TJauge::HomePlace(int width) const
{
    const QScreen* screen = this->screen();
    if (!screen)
        return geometry().topLeft();
    const QRect available = screen->availableGeometry();
    // Its top where a window of the design's size centred on the screen
    // has it, its middle on the screen's middle, its frame (once known) on
    // the screen. The client area's place, not the frame's: the frame is
    // known only once the window manager has framed the window, and the
    // place asked at the first showing would otherwise differ from the
    // others by the title bar's height.
    const QPoint centre = available.center();
    const int left = geometry().left() - frameGeometry().left();
    const int right = frameGeometry().right() - geometry().right();
    int x = centre.x() - (width - 1) / 2;
    x = std::max(available.left() + left, std::min(x, available.right() - right - width + 1));
    return QPoint(x, centre.y() - (kClientHeight - 1) / 2);
}

void TJauge::PlaceAtHome(int width)
{
    setGeometry(QRect(HomePlace(width), QSize(width, height())));
}

TJauge::~TJauge()
{
    if (Jauge == this)
        Jauge = nullptr;
}

void TJauge::Start(int minimum, int maximum, const QString& caption)
{
    CGauge2->hide();
    SetRange1(minimum, maximum);
    setWindowTitle(caption);
    repaint();
    CancelFlag = 0;
    Step1 = 1;
    Step2 = 1;
}

void TJauge::HoldPaint(QWidget* control)
{
    if (BarPaint->isActive()) {
        control->setUpdatesEnabled(false);
    } else if (control->updatesEnabled()) {
        BarPaint->start();
    }
}

void TJauge::SetBarValue(QProgressBar* bar, int value)
{
    HoldPaint(bar);
    if (bar->updatesEnabled())
        ColourByLevel(bar, value);
    bar->setValue(value);
}

void TJauge::SetRange1(int minimum, int maximum)
{
    CGauge1->setRange(minimum, maximum);
    SetBarValue(CGauge1, minimum);
    // A click on "Annuler" holds until the work has seen it: a new range is
    // a step of the same work.
    ProcessEvents();
}

void TJauge::SetRange2(int minimum, int maximum)
{
    CGauge2->show();
    CGauge2->setRange(minimum, maximum);
    SetBarValue(CGauge2, minimum);
    ProcessEvents();
}

void TJauge::MoveBar(QProgressBar* bar, int position, int step)
{
    if (!isVisible() || static_cast<long long>(position) - bar->value() < step)
        return;
    SetBarValue(bar, std::clamp(position, bar->minimum(), bar->maximum()));
    if (SinceEvents.isValid() && !SinceEvents.hasExpired(kEventIntervalMs))
        QCoreApplication::sendPostedEvents();
    else
        ProcessEvents();
}

void TJauge::ProcessEvents()
{
    platform::ProcessPendingEvents();
    SinceEvents.start();
}

void TJauge::SetPos1(int position)
{
    MoveBar(CGauge1, position, Step1);
}

void TJauge::SetPos2(int position)
{
    MoveBar(CGauge2, position, Step2);
}

void TJauge::FillBar2()
{
    if (!isVisible())
        return;
    SetBarValue(CGauge2, CGauge2->maximum());
    ProcessEvents();
}

void TJauge::SetStep2Percent(int percent)
{
    Step2 = ((CGauge2->maximum() - CGauge2->minimum()) / 100) * percent;
}

int TJauge::CaptionRoom() const
{
    return std::max(80, width() - kTitleButtonsAllowance);
}

void TJauge::SetCaptionKeepingCount(const QString& caption)
{
    static const QRegularExpression counts(QStringLiteral("^(.*?)(\\s*\\d+/\\d+(\\s*\\(\\d+/\\d+\\))?)$"));
    const QRegularExpressionMatch parts = counts.match(caption);
    const QString head = parts.hasMatch() ? parts.captured(1) : caption;
    const QString tail = parts.hasMatch() ? parts.captured(2) : QString();
    // What the caption says ("Lecture de : ") stays, and so does the file's
    // own name: only a folder before it may go short.
    const qsizetype colon = head.indexOf(QStringLiteral(": "));
    const QString lead = colon >= 0 ? head.left(colon + 2) : QString();
    const QString name = head.mid(lead.size());
    const QString folder = name.left(name.lastIndexOf(u'/') + 1);
    const QString file = name.mid(folder.size());
    // Window managers write captions in bold: measured so, the text fits.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    WidenForCaption(metrics.horizontalAdvance(lead + name + tail));
    const int room = CaptionRoom() - metrics.horizontalAdvance(lead + file + tail);
    setWindowTitle(lead + metrics.elidedText(folder, Qt::ElideMiddle, std::max(room, 0)) + file + tail);
}

void TJauge::WidenForCaption(int captionWidth)
{
    int wanted = std::max(kClientWidth, captionWidth + kTitleButtonsAllowance);
    const QScreen* screen = this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (screen)
        wanted = std::min(wanted, available.width() - kFrameAllowance);
    if (wanted == width())
        return;
    // Wider or narrower about its middle, which stays where it is at every
    // showing: the window manager's idea of its place, read back, comes late
    // while it frames the window again, and moves it a little each time.
    PlaceAtHome(wanted);
}

void TJauge::SetLabel1(const QString& text)
{
    if (text != Label1->text())
        HoldPaint(Label1);
    Label1->setText(text);
}

void TJauge::SetLabel2(const QString& text)
{
    if (text != Label2->text())
        HoldPaint(Label2);
    Label2->setText(text);
}

void TJauge::AddDetailLine(const QString& line)
{
    if (Memo->isHidden())
        WaitingDetail.append(line);
    else
        Memo->appendPlainText(line);
}

void TJauge::ClearDetail()
{
    WaitingDetail.clear();
    if (!Memo->document()->isEmpty())
        Memo->clear();
}

QString TJauge::DetailText() const
{
    const QString shown = Memo->toPlainText();
    if (WaitingDetail.isEmpty())
        return shown;
    return Memo->document()->isEmpty() ? WaitingDetail.join(u'\n') : shown + u'\n' + WaitingDetail.join(u'\n');
}

void TJauge::SetControlText(QWidget* control, const QString& text)
{
    if (!control)
        return;
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        // The lines a progress window holds back would come after the text.
        if (auto* jauge = qobject_cast<TJauge*>(memo->parentWidget()); jauge && jauge->Memo == memo)
            jauge->WaitingDetail.clear();
        memo->setPlainText(text);
    }
    else
        control->setWindowTitle(text);
}

int TJauge::FormHeight() const
{
    return height() + kCaptionAllowance;
}

void TJauge::SetFormHeight(int formHeight)
{
    resize(width(), formHeight - kCaptionAllowance);
}

void TJauge::ToggleDetail()
{
    SetFormHeight(FormHeight() > kFoldedHeight ? kFoldedHeight : kUnfoldedHeight);
}

void TJauge::showEvent(QShowEvent* event)
{
    // Every showing where the first was: a window manager places a window
    // mapped again by its own rules (over the top-left corner, for one).
    if (!event->spontaneous())
        PlaceAtHome(width());
    Label1->clear();
    Label2->clear();
    SetFormHeight(kFoldedHeight);
    ClearDetail();
    QDialog::showEvent(event);
    repaint();
}

void TJauge::resizeEvent(QResizeEvent* event)
{
    LayOutMemo();
    QDialog::resizeEvent(event);
}

void TJauge::LayOutMemo()
{
    // The lines take the window's width; the bars and "Annuler" keep to its
    // middle when a caption widened it.
    const int shift = (width() - kClientWidth) / 2;
    Label1->resize(width() - 32, Label1->height());
    Label2->resize(width() - 32, Label2->height());
    CGauge1->move(54 + shift, CGauge1->y());
    CGauge2->move(54 + shift, CGauge2->y());
    Button1->move(80 + shift, Button1->y());
    // The memo is anchored to the four sides; folded, nothing of it is left.
    const int memoHeight = height() - kMemoTop - kMemoBottom;
    Memo->setGeometry(kMemoLeft, kMemoTop, width() - kMemoLeft - kMemoRight, std::max(memoHeight, 0));
    Memo->setVisible(memoHeight > 0);
    if (memoHeight > 0 && !WaitingDetail.isEmpty()) {
        Memo->appendPlainText(WaitingDetail.join(u'\n'));
        WaitingDetail.clear();
    }
}
