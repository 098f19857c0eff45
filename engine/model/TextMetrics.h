#pragma once
// TextMetrics.h: width of a line of text in drawing units. The renderer uses
// the same measure, so boxes and drawn texts agree.
//
// A text of height h (the height of capitals) in font f measures
// advance(f, text) / capHeight(f) * h * widthFactor. The font is a QFont of
// the style's family (a sans font when the family is unknown or empty).
// Without a running QGuiApplication (no font database), an estimate of 0.6 h
// per character is answered.
#include <QFont>
#include <QString>

namespace engine {

double TextWidth(const QString& fontFamily, const QString& text, double height, double widthFactor);
// A width that |TextWidth| of the same arguments never exceeds, found
// without shaping the text: from the number of characters and the font's
// widest one, with room to spare for kerning and a substituted font. -1
// when the text holds a character outside printable Latin-1, for which no
// such bound is sure.
double TextWidthBound(const QString& fontFamily, const QString& text, double height, double widthFactor);
// The font to draw a style's texts with (pixel size 100; scale by
// height / CapHeight(font)).
QFont StyleFont(const QString& fontFamily);
double CapHeight(const QFont& font);
// Forgets the advances measured so far (a drawing's content cleared); the
// fonts stay.
void ForgetTextAdvances();
// Drops the cached fonts (engine shut-down).
void ReleaseFonts();

} // namespace engine
