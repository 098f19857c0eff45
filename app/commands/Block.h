#pragma once
// Block.h: ccBlock, the "SYMBOLE" and "SURVOL" commands: a reference to a
// block follows the cursor and stays where the user clicks; a run ended
// without a click leaves nothing behind.
#include "app/commands/Command.h"
#include "drawing/wrappers/BlockRefs.h"

class ccBlock : public ccIdle {
public:
    // 30007 "SYMBOLE" or 30008 "SURVOL".
    explicit ccBlock(int32_t id);

    // The parameter is the handle of the block shown.
    void Start(int32_t block) override;
    void Finish() override;
    void MouseDown(int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel, double x, double y) override;
    void MouseMove(LcDeviceContext dc, int32_t flags, int32_t xPixel, int32_t yPixel, double x, double y) override;

    int32_t Placed = 0;
    int32_t LastXPixel = 0;
    int32_t LastYPixel = 0;
    cBlockRef Reference;

private:
    void PlaceAt(double x, double y);
};
