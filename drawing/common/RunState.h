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

signals:
    // The outermost run began (true) or ended (false).
    void Changed(bool underWay);

private:
    friend class cRunUnderWay;
    cRunState() = default;
    void Enter(const QString& name);
    void Leave();

    int Depth = 0;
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
bool RefusedDuringRun();
