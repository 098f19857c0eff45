#pragma once
// TextCodec.h: the 8-bit code pages of the files the program exchanges with
// other programs: Windows-1252 ("ANSI" files) and UTF-8 detection.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// Decodes Windows-1252 bytes. The five bytes that code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same
// number, as the Windows converter does.
QString FromAnsi(const QByteArray& bytes);

// Encodes to Windows-1252; a character the code page lacks becomes "?".
QByteArray ToAnsi(const QString& text);
// The same bytes appended to out, for writers that build a file's lines in
// one buffer.
void AppendAnsi(QByteArray& out, QStringView text);

// True when the bytes are valid UTF-8 (plain ASCII included).
bool IsValidUtf8(const QByteArray& bytes);

// Decodes a text file's bytes: UTF-8 when they start with the UTF-8
// byte-order mark (which is dropped) or are valid UTF-8, Windows-1252 otherwise.
QString DecodeUtf8OrAnsi(const QByteArray& bytes);

// The lines of a text, each without its line end ("\n" or "\r\n"); a text
// ending with a line break gives no empty line after it, an empty text none.
QStringList SplitLines(const QString& text);

} // namespace platform
