#pragma once
// ProgressWindow.h: TJauge, the one progress window of the program: two bars,
// two text lines, a cancel button and a detail memo that unfolds below them.
//
// A long operation shows the window, calls Start with its outer range, moves
// bar 1 with SetPos1 and the lines with SetLabel1/SetLabel2, uses SetRange2,
// SetPos2 and FillBar2 for an inner count, reads CancelFlag between steps and
// hides the window at the end. The bars move only forward and only by at
// least their step. Every range, every filled bar 2 and the first move after
// kEventIntervalMs processes pending events, which is when the user's click
// on "Annuler" is handled; the moves in between deliver only the events
// posted meanwhile (a queued click among them): a reading moves its bar a
// hundred times in a few milliseconds, and each look at the window system
// would cost more than the move. Callers must expect re-entry in all of them.
// A bar or a text line takes every value at once but is painted at most
// every kBarPaintIntervalMs: a reading or an export moves them thousands of
// times (a line names each member and class), and each paint would cost
// more than the step it shows.
#include <QDialog>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

class TJauge : public QDialog {
    Q_OBJECT
public:
    // Window heights, frame and caption included: the memo folded and unfolded.
    static constexpr int kFoldedHeight = 174;
    static constexpr int kUnfoldedHeight = 340;
    // Least time between two paints of the bars.
    static constexpr int kBarPaintIntervalMs = 50;
    // Least time between two looks of a bar move at the window system's
    // events: a frame of a 60 Hz screen.
    static constexpr int kEventIntervalMs = 16;

    // Builds the window; bar 2 hidden, CancelFlag 0, both steps 1.
    explicit TJauge(QWidget* owner = nullptr);
    ~TJauge() override;

    // Hides bar 2, sets bar 1's range (SetRange1) and the caption, repaints;
    // CancelFlag 0, both steps 1.
    void Start(int minimum, int maximum, const QString& caption);
    // Bar 1: range and position := minimum; processes pending events.
    void SetRange1(int minimum, int maximum);
    // Shows bar 2 with that range, position := minimum; processes pending
    // events. Neither forgets a click on "Annuler": a range is a step of the
    // same work.
    void SetRange2(int minimum, int maximum);
    // While the window is visible and the position exceeds the bar's by at
    // least Step1 (Step2): moves the bar there and delivers the posted
    // events, processing all pending ones when kEventIntervalMs went by since
    // they last were; otherwise nothing.
    void SetPos1(int position);
    void SetPos2(int position);
    // While the window is visible: bar 2 to its maximum, then pending events.
    void FillBar2();
    // Step2 := ((maximum − minimum of bar 2) / 100, integer division) × percent.
    void SetStep2Percent(int percent);
    void SetLabel1(const QString& text);
    void SetLabel2(const QString& text);
    // The window's caption, its trailing counts ("3/15", "1/1 (1/6)") kept
    // whole, and so are a lead ending in ": " ("Lecture de : ") and the
    // file's own name: the window widens to the caption, within the screen,
    // and only a folder part before the name ("dossier/") is shortened in
    // its middle when even the screen's width is too narrow.
    void SetCaptionKeepingCount(const QString& caption);
    // The width the title bar leaves for the caption: the window's less its
    // icon and buttons.
    int CaptionRoom() const;
    // A line at the end of the detail memo. While the memo is folded away
    // the lines wait and go in together once it unfolds: an export adds one
    // per file, and each laid out at once would cost more than its file.
    void AddDetailLine(const QString& line);
    // The detail memo emptied, lines waiting included.
    void ClearDetail();
    // The detail lines, those waiting included, one a line.
    QString DetailText() const;
    // Sets the text of any control: label, button, line or memo, else the
    // window title of the widget.
    static void SetControlText(QWidget* control, const QString& text);

    // The window height as kFoldedHeight and kUnfoldedHeight count it.
    int FormHeight() const;

    // 1 once "Annuler" was pressed since the last start (a reading clears it
    // when it begins); 0 otherwise.
    int32_t CancelFlag = 0;
    // Least advance of bar 1 that is shown; always 1.
    int32_t Step1 = 1;
    // Least advance of bar 2 that is shown; callers may set it directly (the
    // exporters use 5).
    int32_t Step2 = 1;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QProgressBar* CGauge1 = nullptr;
    QProgressBar* CGauge2 = nullptr;
    QPushButton* Button1 = nullptr; // "Annuler"
    QPlainTextEdit* Memo = nullptr;
    QPushButton* Button2 = nullptr; // "détail >>"

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetFormHeight(int height);
    // The window's width made to hold a caption that wide, never below the
    // layout's and never past the screen; the window keeps its middle and
    // stays on the screen.
    void WidenForCaption(int captionWidth);
    // The place of the client area of the window that wide: the same top
    // at every showing, its middle on its screen's middle, its frame inside
    // the screen; PlaceAtHome gives it that place and width.
    QPoint HomePlace(int width) const;
    void PlaceAtHome(int width);
    void LayOutMemo();
    void MoveBar(QProgressBar* bar, int position, int step);
    // The bar's value; painted now, or with the first paint due (BarPaint).
    void SetBarValue(QProgressBar* bar, int value);
    // The control's next paint now, or with the first paint due (BarPaint).
    void HoldPaint(QWidget* control);
    void ToggleDetail();
    // Pending events processed, and the time of it noted.
    void ProcessEvents();

    // Since events were last processed.
    QElapsedTimer SinceEvents;
    // The detail lines not in the memo yet (AddDetailLine).
    QStringList WaitingDetail;

    // Running from a paint of a bar or line for kBarPaintIntervalMs; one
    // given a value meanwhile keeps its updates off until it ends.
    QTimer* BarPaint = nullptr;
};

// The progress window of the program, created at start-up.
extern TJauge* Jauge;
