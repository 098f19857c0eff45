#pragma once
// Colors.h: colour texts and the 256-entry index palette.
//
// Colour texts: "ByLayer", "ByBlock", "1".."255" (palette index; "7" is
// drawn in the drawing's i416 colour), "r,g,b" (true colour). Packed values
// are 0x00BBGGRR.
#include <QString>

namespace engine {

struct ColorInfo {
    bool valid = false;
    int kind = -1;      // 0 ByBlock, 256 ByLayer, 1 index, 2 true colour, -1 invalid
    int index = 0;      // exact index, or the nearest for a true colour
    int red = 0, green = 0, blue = 0;
    int packed() const { return red | (green << 8) | (blue << 16); }
};

// Parses a colour text. By* read as white (index 7).
ColorInfo ParseColor(const QString& text);
// Palette colour of an index 0-255 (0 black); false outside.
bool PaletteColor(int index, int& red, int& green, int& blue);
int PalettePacked(int index);
// Nearest palette index (1-255) of a colour.
int NearestIndex(int red, int green, int blue);
QString PackedToText(int packed);   // "r,g,b"

} // namespace engine
