#pragma once
// Convert.h: ccConvert, the "SYSCONVERT" command: the coordinate-system
// toolbar of the CAD view window, its lists filled, docked over the drawing
// while the command runs.
#include "app/commands/Command.h"
#include "drawing/common/CoordConversion.h"

class ccConvert : public ccIdle {
public:
    ccConvert();

    void Start(int32_t parameter) override;
    void Finish() override;

    // Fills the system lists only.
    GeoConversion::CConversion Conversion;
};
