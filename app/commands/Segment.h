#pragma once
// Segment.h: ccSegment, the "CALCULS" command: the land surveyor's small
// constructions, one prompt at a time. Bearing and distance between two
// points, the crossing of two lines, of a line and a circle, of a circle and
// a line, of two circles, the point at an abscissa and an ordinate from a
// line, the foot of a perpendicular, a placed point. Angles are in grads
// (400 a turn), bearings from +y toward +x; an offset is positive on the
// right of a line seen from its first point toward its second. While the
// cursor moves the command draws its construction lines and circles, shows
// the current bearing, distance or radius and marks the live results. It
// makes no entity: the results go into properties of the command.
//
// Properties of the command: 5131 E1 (offset of line 1 or radius of circle
// B) and 5132 E2 (offset of line 2 or radius of circle A), kept from one run
// to the next; 5129 the number of results of the last computation; 5133,
// 5134 result 1; 5135, 5136 result 2.
#include "app/commands/Command.h"
#include "drawing/common/Geometry.h"

#include <array>

class ccSegment : public ccIdle {
public:
    ccSegment();
    bool OnlyLooks() const override { return true; }

    // A non-zero parameter chooses the operation (1 to 8).
    void Start(int32_t parameter) override;
    void Finish() override;
    void MouseDown(int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel, double x, double y) override;
    void MouseMove(LcDeviceContext dc, int32_t flags, int32_t xPixel, int32_t yPixel, double x, double y) override;
    void TextEntered(const QString& text) override;

    // Allowed keys := keys, the prompt shown, state, undo state and goto
    // table (groups of ":", a letter and a state, e.g. ":P4:E6") set.
    void SetStep(int32_t state, int32_t undoState, const QString& keys, const QString& prompt,
                 const QString& gotoTable);
    // The results of the operation for the cursor (x, y) (0, 0 from the
    // result states), published in 5129 and 5133 to 5136; answers their number.
    int32_t ComputeResults(double x, double y);

    double E1() const;
    double E2() const;
    void SetE1(double value);
    void SetE2(double value);
    // Construction point i (0 to 4) of the point list.
    gPoint& P(int i) const;

    int32_t State = 0;
    int32_t UndoState = 0;
    // How far the lines are defined: 0 none, 1 first point of line 1, 2 line
    // 1 complete, 3 first point of line 2, 4 line 2 complete, 5 everything.
    int32_t Level = 0;
    // 0 no circle, 1 centre of circle A, 2 circle A complete, 3 centre of
    // circle B (or, for an instant, circle A's radius typed), 4 circle B
    // complete, 5 circle B's radius typed.
    int32_t CircleStatus = 0;
    std::array<int32_t, 10> StepCodes{};
    int32_t StepIndex = 0;
    gPoint Result1;
    gPoint Result2;
    QString Prompt;
    QString AllowedKeys;
    QString GotoTable;
    std::array<QString, 10> StepTitles;

private:
    // Runs the current state for a click at (x, y).
    void RunState(double x, double y);
    // The current state again, at once (a click of button 1 at (0, 0)).
    void ReEnter();
    // Step index + 1, then state := its step code.
    void Advance();
    QString Title() const;
    // The CAD view window's number dialog; true on OK with a number.
    bool AskValue(const QString& title, const QString& text, int decimals, double initial, double& value);
    // A bearing dialog for line 1 or 2: the point 1000 units from `from` at
    // the bearing typed into `to`. Answers 1 when set, 0 refused, 2 cancelled.
    int AskBearing(const QString& title, const gPoint& from, gPoint& to);
    void Publish(int32_t count);
};
