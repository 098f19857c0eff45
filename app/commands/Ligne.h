#pragma once
// Ligne.h: ccLigne, the "LIGNE" and "CONTOUR" commands: points entered with
// the mouse make one polyline at the end, open or closed, styled after the
// prototype entity the definitions editor chose.
#include "app/commands/Command.h"

class ccLigne : public ccIdle {
public:
    // 30009 "LIGNE" or 30010 "CONTOUR".
    explicit ccLigne(int32_t id);

    void Start(int32_t parameter) override;
    void Finish() override;
    void MouseDown(int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel, double x, double y) override;
    void MouseMove(LcDeviceContext dc, int32_t flags, int32_t xPixel, int32_t yPixel, double x, double y) override;
    void TextEntered(const QString& text) override;

private:
    // Puts the polyline on the document's layer of the prototype's layer name.
    void StyleAfterPrototype(LcHandle polyline);
};
