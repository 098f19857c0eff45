#pragma once
// SqlText.h: the pieces of SQL text the script writer builds from data:
// identifiers, literals, numbers, the character replacement of text values
// and the bytes of a script file.
//
// Nothing read from an exchange, a name grid or a setting reaches a script
// but through these: a name becomes an identifier of [a-z0-9_] written
// between double quotes, a text value one literal between single quotes
// with every quote doubled (the script sets standard_conforming_strings, so
// a backslash is an ordinary character), a numeric value a number in C form
// or NULL.
#include <QByteArray>
#include <QString>
#include <QStringList>

// The most bytes of a table name: "<name>_pk" and "<name>_gist" stay within
// PostgreSQL's 63.
inline constexpr int kSqlTableNameMaxBytes = 58;

// A name as an identifier: accents dropped ("é" gives "e", "œ" "oe"),
// lower case, every other character outside [a-z0-9_] becomes "_", "_" put
// before a leading digit, at most maxBytes characters; "_" for an empty name.
QString SqlIdentifier(const QString& name, int maxBytes = kSqlTableNameMaxBytes);
// The identifier between double quotes (a double quote inside doubled).
QString QuoteIdentifier(const QString& identifier);
// The text as one literal between single quotes, every quote doubled.
QString SqlLiteral(const QString& text);
// The same literal appended to out.
void AppendSqlLiteral(QString& out, QStringView text);
// A number with "0.000": three decimals, "." whatever the locale.
QString SqlFixed(double value);
// A value of a numeric column: the whole text (blanks around it aside) read
// as a finite number in C form; false for anything else. integer asks for a
// whole number within 32 bits.
bool SqlNumber(const QString& text, bool integer, QString& number);
// Each character of from (by position) that to also has becomes the
// character of to at that position, the pairs one after the other.
QString ReplaceCharacters(QString text, const QString& from, const QString& to);
// The lines of a script as the file holds them: Windows-1252, each line
// ended by CR LF. A character the code page lacks, a C1 control included,
// becomes "?"; NUL is dropped.
QByteArray SqlScriptBytes(const QStringList& lines);
