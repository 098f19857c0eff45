// Units.cpp: stored drawing settings of the window layer and number formats.
#include "engine/ui/Units.h"

#include "engine/model/Drawing.h"
#include "engine/model/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Null covers three cases alike: no drawing, no property store, or a number never written. The
// readers below then use their fallback.
const Value* Stored(const Drawing* d, int number)
{
    const PropertyStore* s = d ? d->extra() : nullptr;
    return s ? s->find(number) : nullptr;
}

// Factor from the drawing's unit to radians: 100 grads times pi / 200 is pi / 2. An unknown unit
// number counts as degrees.
double RadiansPerUnit(const Drawing* d)
{
    switch (SettingInt(d, kAngleUnit, 0)) {
    case 1: return kPi / 200;
    case 2: return 1;
    default: return kPi / 180;
    }
}

} // namespace

int SettingInt(const Drawing* d, int number, int fallback)
{
    const Value* v = Stored(d, number);
    return v ? v->toInt() : fallback;
}

double SettingFloat(const Drawing* d, int number, double fallback)
{
    const Value* v = Stored(d, number);
    const double x = v ? v->toFloat() : fallback;
    // A stored infinity or NaN is replaced too, so it cannot spread into geometry.
    return std::isfinite(x) ? x : fallback;
}

QString SettingText(const Drawing* d, int number, const QString& fallback)
{
    const Value* v = Stored(d, number);
    return v ? v->toText() : fallback;
}

QString FormatLength(const Drawing* d, double value)
{
    // The stored count is limited to 0 to 12. With the default of 3, 2.5 becomes "2.500".
    return QString::number(value, 'f', std::clamp(SettingInt(d, kLengthDecimals, 3), 0, 12));
}

QString FormatAngle(const Drawing* d, double radians)
{
    const int decimals = std::clamp(SettingInt(d, kAngleDecimals, 4), 0, 12);
    // With the defaults, pi / 2 becomes "90.0000°".
    return QString::number(radians / RadiansPerUnit(d), 'f', decimals) + AngleUnitName(d);
}

bool ParseAngle(const Drawing* d, const QString& text, double& radians)
{
    double v = 0;
    // On failure `radians` keeps its old value.
    if (!ParseReal(text, v) || !std::isfinite(v))
        return false;
    radians = v * RadiansPerUnit(d);
    return true;
}

QString AngleUnitName(const Drawing* d)
{
    // Names made of letters begin with a space because FormatAngle appends them directly to the
    // number.
    switch (SettingInt(d, kAngleUnit, 0)) {
    case 1: return QStringLiteral(" gr");
    case 2: return QStringLiteral(" rad");
    default: return QStringLiteral("°");
    }
}

} // namespace engine::ui
