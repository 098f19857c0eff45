#pragma once
// Rotation.h: ccRotation, the "Rotation" command: a copy of the selection
// turns about a clicked centre after the cursor, and stays in the drawing
// beside the originals when the command ends.
#include "app/commands/Command.h"

class ccRotation : public ccIdle {
public:
    ccRotation();

    void Start(int32_t parameter) override;
    void Finish() override;
    void MouseDown(int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel, double x, double y) override;
    void MouseMove(LcDeviceContext dc, int32_t flags, int32_t xPixel, int32_t yPixel, double x, double y) override;

    int32_t State = 0;
    LcHandle TempBlock = 0;
    LcHandle Reference = 0;
    double CentreX = 0;
    double CentreY = 0;
    // The angle the reference is turned by (radians): lcEntRotate turns
    // relative to it.
    double Applied = 0;
};
