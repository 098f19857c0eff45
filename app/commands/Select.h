#pragma once
// Select.h: ccSelect, the "Select" command: one entity of the kind the mode
// asks for, a polyline segment, or every entity under the pick square marked.
// What was picked stays readable on the command after the run (5140, 5141).
#include "app/commands/Command.h"

class ccSelect : public ccIdle {
public:
    ccSelect();
    bool OnlyLooks() const override { return true; }

    // The mode: 1 polyline, 2 point, 3 block reference, 4 text, 5 closed
    // polyline, 6 block reference or point, 7 any entity, 10 marks only,
    // 11 a polyline segment, 12 dimension; any other picks nothing.
    void Start(int32_t mode) override;
    void Finish() override;
    void MouseDown(int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel, double x, double y) override;
    void MouseMove(LcDeviceContext dc, int32_t flags, int32_t xPixel, int32_t yPixel, double x, double y) override;

    // The prompt shown at the start of a mode, and the message of a click
    // that found nothing of its kind (empty for the modes without one).
    static QString ModePrompt(int32_t mode);
    static QString ModeMessage(int32_t mode);

private:
    // Marks the segment that starts at the vertex in the document's overlay list.
    void MarkSegment(LcHandle polyline, LcHandle vertex);
};
