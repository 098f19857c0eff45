#pragma once
// Mesure.h: ccMesure, the "MESURE" command: points entered with the mouse,
// the lengths (or the area of the polygon they close) shown next to the
// cursor while it moves. It makes nothing.
#include "app/commands/Command.h"

class ccMesure : public ccIdle {
public:
    ccMesure();
    bool OnlyLooks() const override { return true; }

    // A non-zero parameter measures a closed polygon.
    void Start(int32_t parameter) override;
    void Finish() override;
    void MouseDown(int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel, double x, double y) override;
    void MouseMove(LcDeviceContext dc, int32_t flags, int32_t xPixel, int32_t yPixel, double x, double y) override;
    void TextEntered(const QString& text) override;

    int32_t Count = 0;
    double TotalLength = 0;
    double AreaSum = 0;
    double CurrentLength = 0;
    QString Prompt;
    // The text shown at the cursor by the last move.
    QString LastText;
};
