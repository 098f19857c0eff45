#pragma once
// DxfText.h: texts inside DXF files: the code pages of the group values, the
// "\U+XXXX" escapes, TEXT control codes ("%%d") and MTEXT formatting.
//
// The writer keeps group values in Windows-1252 ($DWGCODEPAGE ANSI_1252):
// characters outside it, and control characters that would break the line
// structure, become "\U+XXXX" escapes, which the readers of the format decode.
#include <QByteArray>
#include <QString>

namespace engine::io::dxf {

enum class CodePage {
    Windows1252,   // ANSI_1252 (and every other ANSI page, see CodePageFromName)
    Latin1,        // ISO-8859-1
    Utf8,          // files of AC1021 (2007) and later
    Guess,         // no header: UTF-8 when the value is valid UTF-8, else 1252
};

// The code page of a $DWGCODEPAGE value ("ANSI_1252", "ISO8859-1", "UTF-8").
CodePage CodePageFromName(const QByteArray& name);

// A group value as bytes of the writer's code page (see above).
QByteArray EncodeText(const QString& text);
// Appends EncodeText(text) to out (no temporary).
void AppendEncodedText(QByteArray& out, const QString& text);

// A group value read from the file: decoded and its "\U+XXXX" escapes
// replaced by their characters.
QString DecodeText(const char* data, int size, CodePage page);

// TEXT and ATTRIB values: "%%d" degree, "%%p" plus-minus, "%%c" diameter,
// "%%%" percent; the underline and overline switches ("%%u", "%%o") dropped.
QString DecodeTextCodes(const QString& text);

// MTEXT content to plain text: "\P" ends a line, formatting groups and codes
// ("{\fArial;...}", "\H2.5;", "\S1^2;") are dropped, "\\", "\{" and "\}"
// stand for the characters themselves.
QString PlainMText(const QString& text);
// Plain text (lines ended by "\n") to MTEXT content.
QString MTextContent(const QString& text);

} // namespace engine::io::dxf
