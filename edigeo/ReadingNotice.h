#pragma once
// ReadingNotice.h: cReadingNotice, what the reader tells the windows and
// lists that keep pointers into its reading (its classes, their indexes,
// the attribute records and entities of the exchanges read) when its
// classes change: a Reset forgot them all, a reading (interactive or a
// batch entry's) added to them. Each holder connects to the reader's
// Notice and, on ClassesChanged, refills from what the reader holds now or
// lets go of what it kept; the signal is delivered before the reader goes
// on, so that nothing is left holding what a Reset freed.
#include <QObject>
#include <QWidget>

#include <utility>

class cReadingNotice : public QObject {
    Q_OBJECT
public:
    cReadingNotice() = default;

signals:
    // The reader's classes are no longer those listed before: every
    // cDefinition*, class position and entity of the reading taken before
    // may be gone (clDefinition::Generation tells whether a Reset came).
    void ClassesChanged();
};

// Makes a window follow the notice for as long as it lives: shown, refill
// runs (the window lists the classes held now, the user's choices kept);
// hidden, forget runs (the window lets go of what it listed, and its next
// showing fills it again).
template <class Refill, class Forget>
void FollowReading(cReadingNotice& notice, QWidget* window, Refill refill, Forget forget)
{
    QObject::connect(&notice, &cReadingNotice::ClassesChanged, window,
                     [window, refill = std::move(refill), forget = std::move(forget)] {
                         if (window->isVisible())
                             refill();
                         else
                             forget();
                     });
}
