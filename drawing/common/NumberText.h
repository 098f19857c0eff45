#pragma once
// NumberText.h: the number texts the exporters write by the hundred thousand
// (vertex coordinates), made in a stack buffer without a temporary QString:
// the same characters as Qt's QString::number, whose few cases that cannot
// be decided from the double's product alone (a value exactly or nearly
// halfway between two texts, very large or very small magnitudes, infinities
// and NaN) are handed to Qt itself.

#include <QByteArray>
#include <QString>

// Appends the text of QString::number(value, 'f', 3), "." whatever the
// locale, except that a value which rounds to zero is written without sign
// ("0.000", never "-0.000").
void AppendFixedThree(QByteArray& out, double value);
// The same, with readBack set to the value the text reads back as; false
// (readBack untouched) when the text came from Qt and must be read.
bool AppendFixedThree(QByteArray& out, double value, double& readBack);
void AppendFixedThree(QString& out, double value);
// The same text as a string of its own.
QString FixedThreeString(double value);

// A coordinate: three decimals (AppendFixedThree) in metres; with degrees,
// nine (about 0.1 mm on the ground), "." whatever the locale, a value that
// rounds to zero without sign.
void AppendCoordinate(QByteArray& out, double value, bool degrees);
void AppendCoordinate(QString& out, double value, bool degrees);

// Appends the text of QString::number(value, 'g', 15): at most 15
// significant digits, trailing zeros dropped, "." always.
void AppendGeneral15(QByteArray& out, double value);
void AppendGeneral15(QString& out, double value);

// True when text is a number as the attribute rows write it: an optional
// sign, digits with at most one "." (at least one digit), an optional
// exponent; nothing else, not even a blank, but one line feed may end it.
// (The rule the pattern ^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$ gives.)
bool IsPlainNumber(QStringView text);
