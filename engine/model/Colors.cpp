// Colors.cpp: colour texts and the index palette.
#include "engine/model/Colors.h"

#include <QStringList>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Turns colour texts into components and palette indices and back, over a fixed table of 256
// colours. BuildPalette computes the table on the first call of Palette(), from which PaletteColor
// and NearestIndex read. ParseColor tries the two names first, then a comma for a true colour,
// then a plain index, and fills a ColorInfo; a text that fits none of them gives a default one
// with valid false.
struct Rgb { int r, g, b; };

// The index palette: 1-9 the named colours and greys, 10-249 a hue wheel of
// 24 hues in steps of 15 degrees, each with five shades at full and half
// saturation, 250-255 a grey ramp.
std::array<Rgb, 256> BuildPalette()
{
    std::array<Rgb, 256> p{};
    p[0] = {0, 0, 0};
    p[1] = {255, 0, 0};
    p[2] = {255, 255, 0};
    p[3] = {0, 255, 0};
    p[4] = {0, 255, 255};
    p[5] = {0, 0, 255};
    p[6] = {255, 0, 255};
    p[7] = {255, 255, 255};
    p[8] = {128, 128, 128};
    p[9] = {192, 192, 192};
    static const double kShade[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    // The tens give the hue and the units the shade: j / 2 picks the brightness, an odd j halves
    // the saturation. Index 31 has hueStep 2 and j 1, so hue 30, value 1 and saturation 0.5. Then
    // c is 0.5, x is 0.25 and m is 0.5, which gives 255, 191, 128.
    for (int i = 10; i < 250; ++i) {
        const int hueStep = (i - 10) / 10;
        const int j = (i - 10) % 10;
        const double hue = hueStep * 15.0;
        const double value = kShade[j / 2];
        const double saturation = (j % 2 == 0) ? 1.0 : 0.5;
        // HSV to RGB
        const double c = value * saturation;
        const double hp = hue / 60.0;
        const double x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
        double r = 0, g = 0, b = 0;
        if (hp < 1) { r = c; g = x; }
        else if (hp < 2) { r = x; g = c; }
        else if (hp < 3) { g = c; b = x; }
        else if (hp < 4) { g = x; b = c; }
        else if (hp < 5) { r = x; b = c; }
        else { r = c; b = x; }
        // Raises all three components equally, so that the largest one equals `value`.
        const double m = value - c;
        p[size_t(i)] = {int(std::lround((r + m) * 255)), int(std::lround((g + m) * 255)),
                        int(std::lround((b + m) * 255))};
    }
    static const int kGreys[6] = {51, 91, 132, 173, 214, 255};
    for (int i = 0; i < 6; ++i)
        p[size_t(250 + i)] = {kGreys[i], kGreys[i], kGreys[i]};
    return p;
}

const std::array<Rgb, 256>& Palette()
{
    static const std::array<Rgb, 256> palette = BuildPalette();
    return palette;
}

// Writes `out` only on success. Blanks around the number are accepted, so "255, 128, 0" parses; an
// empty part fails.
bool ReadComponent(const QString& text, int& out)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < 0 || v > 255)
        return false;
    out = v;
    return true;
}

} // namespace

bool PaletteColor(int index, int& red, int& green, int& blue)
{
    if (index < 0 || index > 255)
        return false;
    const Rgb& c = Palette()[size_t(index)];
    red = c.r;
    green = c.g;
    blue = c.b;
    return true;
}

// An index outside the palette gives 0, the same value as the black of index 0. Index 5 (0, 0,
// 255) packs to 16711680.
int PalettePacked(int index)
{
    int r = 0, g = 0, b = 0;
    if (!PaletteColor(index, r, g, b))
        return 0;
    return r | (g << 8) | (b << 16);
}

// Smallest squared distance, with index 0 left out. Only a strictly smaller distance replaces the
// best, so the lowest index wins a tie: pure red is 1, although entry 10 has the same colour.
int NearestIndex(int red, int green, int blue)
{
    int best = 7;
    long bestDistance = -1;
    for (int i = 1; i < 256; ++i) {
        const Rgb& c = Palette()[size_t(i)];
        const long d = long(c.r - red) * (c.r - red) + long(c.g - green) * (c.g - green)
                       + long(c.b - blue) * (c.b - blue);
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return best;
}

QString PackedToText(int packed)
{
    return QStringLiteral("%1,%2,%3").arg(packed & 0xFF).arg((packed >> 8) & 0xFF).arg((packed >> 16) & 0xFF);
}

ColorInfo ParseColor(const QString& source)
{
    ColorInfo info;
    const QString text = source.trimmed();
    if (text.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0) {
        info.valid = true;
        info.kind = text.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0 ? 256 : 0;
        info.index = 7;
        PaletteColor(7, info.red, info.green, info.blue);
        return info;
    }
    if (text.contains(QLatin1Char(','))) {
        const QStringList parts = text.split(QLatin1Char(','));
        // Returns a fresh ColorInfo because ReadComponent may already have filled red or green.
        // Empty parts count in the split, so "1,2,3," has four and is refused.
        if (parts.size() != 3 || !ReadComponent(parts[0], info.red) || !ReadComponent(parts[1], info.green)
            || !ReadComponent(parts[2], info.blue))
            return ColorInfo();
        info.valid = true;
        info.kind = 2;
        info.index = NearestIndex(info.red, info.green, info.blue);
        return info;
    }
    bool ok = false;
    const int index = text.toInt(&ok);
    if (!ok || index < 0 || index > 256)
        return ColorInfo();
    info.valid = true;
    if (index == 0 || index == 256) {
        // Both cases carry white as a stand-by colour, so only `kind` tells them from a real index
        // 7.
        info.kind = index;   // "0" = ByBlock, "256" = ByLayer
        info.index = 7;
        PaletteColor(7, info.red, info.green, info.blue);
        return info;
    }
    info.kind = 1;
    info.index = index;
    PaletteColor(index, info.red, info.green, info.blue);
    return info;
}

} // namespace engine
