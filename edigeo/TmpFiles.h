#pragma once
// TmpFiles.h: the per-class intermediate files (.TMP) that the reading modes
// without drawing (2 and 3) write in the temporary folder, one per object
// class, and that the MIF/MID export turns into MIF/MID pairs. The writer is
// cEDIGEO::WriteTmpClass (TmpFiles.cpp); ParseTmpLines below reads the same
// layout back.
//
// File: <temporary folder>/<cDefinition::GetName()>.TMP, Windows-1252 text,
// every line ended by CR LF, no blank line, no end marker. The first write
// to a class file after the reader's construction or Reset creates it
// afresh; every further exchange of that reading appends one portion.
//
//   file       = *portion
//   portion    = class-id *object
//   class-id   = decimal integer line: the class's Id, unique in the running
//                program ("17")
//   object     = point / text / line / surface / empty
//   point      = "---POINT" "POINT " x " " y " " z [att]
//   text       = "---TEXTE" "XYZ:" x " " y " " z *item
//   item       = code ":" value: one line per attribute of the record, in
//                record order; the shown text, given by WRI or by the
//                attribute ATR points to, is written under the code "TEX"
//                ("TEX:343", "HEI:+2.000000", "DI3:+1.000000")
//   line       = "---LIGNE" "PLINE" 1*chain [att]
//   surface    = "---CONTOUR" "Region " k k*chain [att]
//                one Region for the whole object: k counts the rings of
//                every face of the object, so an object of several faces is
//                still one MIF object
//   chain      = n, then n lines x " " y: the arcs of the object (of the
//                face for a surface) chained end to end; a closed ring ends
//                on its first point
//   empty      = "---VIDE " ("POINT" / "TEXTE" / "LIGNE" / "CONTOUR") [att]
//                an object without node, arc or face: it keeps its data row
//                so that it can be reported, and a reader skips it whole
//   att        = "ATT:" row: cAttribut::GetValues of the object, one column
//                per attribute of the class, each ended by a TAB (a coded
//                value as "code label", a missing one as one blank); the
//                line is left out when the row is empty
//   x, y, z    = fixed with three decimals and "." as decimal separator,
//                whatever the user's locale ("877171.280", "-0.500")
//
// Each item above is one line. A reader that knows only the markers
// "---POINT", "---TEXTE", "---LIGNE" and "---CONTOUR" passes over the lines
// of an empty object, since none of them is one of those markers.
#include "edigeo/VectorData.h"

#include <QString>
#include <QList>
#include <QStringList>
#include <utility>
#include <vector>

inline const QString kTmpExtension = QStringLiteral(".TMP");

// One object of an intermediate file.
struct stTmpObject {
    enum class Kind { Point, Text, Line, Surface };
    Kind kind = Kind::Point;
    // Written as "---VIDE <kind>": the object has no geometry.
    bool empty = false;
    // Identity line of the portion the object belongs to.
    int classId = 0;
    // Index (from 0) of the object's marker line among the lines of its file.
    int line = 0;
    // Point and text: the point (z included).
    stEDIPoint point;
    // Line: its chains; surface: its rings (z is 0).
    std::vector<std::vector<stEDIPoint>> parts;
    // Text: the code and value of each item line, in file order.
    std::vector<std::pair<QString, QString>> items;
    // The data row after "ATT:", and whether there was one.
    QString row;
    bool hasRow = false;
};

// Reads the objects of the lines of an intermediate file, and the identity
// of each portion in file order when portions is given. False on the first
// line that does not follow the layout, with error set to its number (from
// 1) and text; what was read before it is kept.
bool ParseTmpLines(const QStringList& lines, std::vector<stTmpObject>& objects, QString* error = nullptr,
                   QList<int>* portions = nullptr);

// Loads an intermediate file into lines (Windows-1252, CR LF or LF); false
// when it cannot be read.
bool LoadTmpFile(const QString& path, QStringList& lines);

// The fixed three-decimal text of a coordinate, "." as separator.
QString TmpNumber(double value);
