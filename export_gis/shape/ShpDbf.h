#pragma once
// ShpDbf.h: cShpDbf, the dBASE table (.dbf) of one shapefile set, written
// through shapelib's dBASE functions: the fields (kinds 1 string, 2 integer,
// 3 and 4 number 10.2), then one row per record of the .shp, in record
// order. The table is made in code page 1252 (a .cpg holding "1252" beside
// it, LDID 0), so that readers decode its strings as Windows-1252.
//
// Rows come as lists of cells, one per field: an unfilled cell is null; a
// string field takes the text in Windows-1252; a numeric field takes the
// number the text is ("12.5", "7"; "." as separator whatever the locale)
// and null when the text is not entirely a number (counted in
// NonNumericValues). WriteRows takes the older form, one text split on "|"
// (records) and TAB (values), and passes through the cells.
#include <QFile>
#include <QString>
#include <QStringList>

#include <shapefil.h>

#include <string>
#include <vector>

// One output file written whole in one go: opened (made) when the set is
// created, so that a file that cannot be created is known at once, and
// written when it is complete, over the old contents of an existing file
// and cut to its new length (OpenForRewrite); a link there is replaced.
class cWholeFile {
public:
    cWholeFile() = default;
    ~cWholeFile();
    cWholeFile(const cWholeFile&) = delete;
    cWholeFile& operator=(const cWholeFile&) = delete;
    bool Open(const QString& path);
    bool IsOpen() const { return file.isOpen(); }
    // The whole contents, then the file closed; false when any of it
    // failed (or the file was not open).
    bool Write(const char* bytes, qint64 size);
    // Closed without writing.
    void Abandon();

private:
    QFile file;
};

// QString::number(value, 'f', decimals), the same text made faster: for
// the cells of numeric fields.
QString FixedNumberText(double value, int decimals);

class cShpDbf {
public:
    // One value of a row: its text and whether there is one (false: null).
    struct Cell {
        QString text;
        bool filled = false;
    };

    // Creates the table (Create).
    explicit cShpDbf(const QString& fileName);
    // Closes the table (Close).
    ~cShpDbf();
    cShpDbf(const cShpDbf&) = delete;
    cShpDbf& operator=(const cShpDbf&) = delete;

    // Deletes an existing file of the name and creates the empty table
    // (name with its extension replaced by .dbf). Answers 0; -1 when the
    // table cannot be created (Failed then holds its path).
    int Create(const QString& fileName);
    // Adds a field of kind 1 (string of width), 2 (integer of width), 3 or 4
    // (number of width 10, 2 decimals, whatever the arguments), 5 (number of
    // width and decimals, for lengths in degrees). Answers the
    // library's answer: the field's index, -1 when refused (the field is
    // then not counted).
    int AddField(const QString& name, int kind, int decimals, int width);
    // One row of cells: cell j fills field j, missing cells are null,
    // surplus cells are ignored. Answers false when a value could not be
    // written.
    bool WriteCells(const std::vector<Cell>& cells);
    // The bytes WriteCells stores for a row of cells: the deletion mark (a
    // space), then each field at its place, as wide as the field: a string
    // in Windows-1252 cut to the width and padded with spaces, a number
    // right-aligned, a null value the field type's null byte ("*" for
    // numbers, spaces for strings), a number too wide for its field "*"
    // (complete then false). Valid until the next row; empty before the
    // table is created.
    const std::string& RowBytes(const std::vector<Cell>& cells, bool& complete);
    // n rows from a row text: record i is the i-th "|" field of the text,
    // value j its (j + 1)-th TAB field; an empty value is null. Answers the
    // library's answer for the last value written, -1 when nothing was.
    int WriteRows(const QString& rowText, int n);
    // Closes the table (its header gets the row count). Answers false when
    // the table was not created or its file is not complete on disk.
    bool Close();

    int FieldCount() const { return fieldCount; }
    int RowCount() const { return nextRow; }
    const QString& FileName() const { return fileName; }
    // True once a create, a write or the close failed.
    bool Failed() const { return failed; }
    // Values of numeric fields written null because they were not a number.
    int NonNumericValues = 0;

private:
    // Puts the bytes of one value into its field's place in the row; false
    // when the number was too wide for the field.
    bool PutValue(int field, const Cell& cell, char* bytes);

    DBFHandle handle = nullptr;
    cWholeFile dbfFile;
    cWholeFile cpgFile;
    QString cpgName;
    int nextRow = 0;
    int fieldCount = 0;
    QString fileName;
    bool failed = false;
    std::string row;  // the row RowBytes made
    QByteArray ansi;  // a string value in the code page
};
