#pragma once
// Units.h: the drawing settings that the window layer's dialogs keep as
// stored numbers of the drawing (so they travel with the drawing file), and
// the number formats and parsers that follow them.
//
// Units ("Unités"): i446 decimals of lengths (3), i447 angle unit (0 degrees,
// 1 grads, 2 radians), i448 decimals of angles (4).
// Dimensions ("Cotations"): f441 text height in drawing units (0: 12 pixels),
// f442 arrow size in drawing units (0: 12 pixels), i443 decimals (2),
// f444 extension of the extension lines beyond the dimension line (0: 4 pixels).
// Limits ("Limites"): b455 on, f451-454 minimum x, y, maximum x, y.
// Multilines ("Multilignes"): s461 offsets of the lines from the centre line,
// separated by ";" ("0.5;-0.5"), f462 scale (1).
#include <QString>

namespace engine {
class Drawing;
}

namespace engine::ui {

enum DrawingSetting : int {
    kDimTextHeight = 441, kDimArrowSize = 442, kDimDecimals = 443, kDimExtension = 444,
    kLengthDecimals = 446, kAngleUnit = 447, kAngleDecimals = 448,
    kLimitsMinX = 451, kLimitsMinY = 452, kLimitsMaxX = 453, kLimitsMaxY = 454, kLimitsOn = 455,
    kMlineOffsets = 461, kMlineScale = 462,
};

// A stored number of the drawing, or `fallback` when never written.
int SettingInt(const Drawing* drawing, int number, int fallback);
double SettingFloat(const Drawing* drawing, int number, double fallback);
QString SettingText(const Drawing* drawing, int number, const QString& fallback);

QString FormatLength(const Drawing* drawing, double value);
// An angle given in radians, in the drawing's unit, with its sign.
QString FormatAngle(const Drawing* drawing, double radians);
// A typed angle in the drawing's unit; false when not a number.
bool ParseAngle(const Drawing* drawing, const QString& text, double& radians);
// The unit's name ("°", "gr", "rad").
QString AngleUnitName(const Drawing* drawing);

} // namespace engine::ui
