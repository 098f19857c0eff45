#pragma once
// RunState.h: the program-wide state "a run is under way". An export run
// (MIF/MID, shapefile, SQL, DXF, KML) or a batch run holds the reader's
// classes, the drawing's entities and the export windows by plain pointers
// while its progress window processes events; for as long as it does, the
// commands that would free or replace what it holds (a new drawing, a
// reading, a whole-drawing conversion, another run, quitting) are refused
// or disabled, in every window that offers them.
//
// A run marks itself with a cRunUnderWay for its whole length; runs nest (a
// batch run calls the export runs), the state lasts until the outermost
// ends. Windows follow cRunState::Changed to disable and enable again their
// commands; the commands themselves ask RefusedDuringRun first, so that no
// way of reaching them (a shortcut, a button of another window, a call from
// code) gets through.
//
// During a run only the run changes the drawing. The run changes it from its
// own code; everything the application delivers meanwhile from the window
// system or its queue (a key, a click, a timer, a queued call: the user's
// turn) is someone else's. The document holds its drawing in the engine for
// the run (HoldChanged): the engine then refuses every change asked through
// its windows, and during the user's turn every change asked through its
// entry points as well, and tells the program, which shows the refusal box
// once for the user's action.
#include <QObject>
#include <QString>

class cRunState : public QObject {
    Q_OBJECT
public:
    // The one state of the program.
    static cRunState& Instance();

    // True from the start of the outermost run to its end.
    bool UnderWay() const { return Depth > 0; }
    // What the outermost run is ("Transfert SHP", "Traitement par lot");
    // empty when none is under way.
    QString RunName() const { return UnderWay() ? OuterName : QString(); }

    // True while the application delivers an event of the user's turn (see
    // above).
    bool UsersTurn() const { return TurnDepth > 0; }
    // How the document's drawing is held: 0 no run, 1 a run under way, 2
    // the user's turn inside it (the engine's lcDrwSetBusy levels).
    int HoldLevel() const { return UsersTurn() ? 2 : (UnderWay() ? 1 : 0); }

    // The refusal box of a command during the run, once for what one
    // delivery of the user's turn asked however many of its changes are
    // refused; it does not stop the run. False without a run.
    bool ShowRefusal();

signals:
    // The outermost run began (true) or ended (false).
    void Changed(bool underWay);
    // HoldLevel() changed.
    void HoldChanged(int level);

private:
    friend class cRunUnderWay;
    cRunState();
    void Enter(const QString& name);
    void Leave();
    static bool EnterTurn();
    static void LeaveTurn();

    int Depth = 0;
    int TurnDepth = 0;
    bool RefusalShown = false;
    QString OuterName;
};

// A run under way for the object's life (on the stack of the run).
class cRunUnderWay {
public:
    // name: what the refusal box names ("Transfert MIF-MID").
    explicit cRunUnderWay(const QString& name);
    ~cRunUnderWay();
    cRunUnderWay(const cRunUnderWay&) = delete;
    cRunUnderWay& operator=(const cRunUnderWay&) = delete;
};

// The application title that a run or a reading changes (its entry count,
// the file it reads; the window captions show it), given back when it ends,
// however it ends. A title never set reads as the application's name but
// adds nothing to the captions: it comes back as an empty title, which adds
// nothing either.
class cApplicationTitleKeeper {
public:
    cApplicationTitleKeeper();
    ~cApplicationTitleKeeper() { Restore(); }
    void Restore() const;
    cApplicationTitleKeeper(const cApplicationTitleKeeper&) = delete;
    cApplicationTitleKeeper& operator=(const cApplicationTitleKeeper&) = delete;

private:
    QString title_;
};

// True while a run is under way.
bool RunUnderWay();

// The text of the box that refuses a command during the run named name.
QString RunRefusalText(const QString& name);
// Its caption: a batch run, which turns its own boxes into report lines,
// lets the boxes of this caption reach the user.
QString RunRefusalCaption();

// When a run is under way: the box saying the command waits for its end,
// and true (the caller does nothing more). False otherwise, without a box.
// The box does not hold the run up; one user's action shows it once.
bool RefusedDuringRun();

// The program's own changes of the document's drawing ask this gate, as the
// engine refuses its entry points then: during the user's turn inside a run
// (HoldLevel 2), the run box once for the action, and true (the caller
// changes nothing, of the drawing or of its own state). False otherwise: a
// run's own code passes.
bool ChangeRefusedDuringRun();
