#pragma once
// MifNameTable.h: cMifNameTable, the output-name table of the MIF/MID
// export ("Options avancées" tab): for each object label the name of its
// class pair and of its texts pair, which replace the default names of the
// class grid when the table is used. Saved as the CSV grid TableMIFMID.tbl
// in the settings folder (platform/CsvGridFile.h), heading row first:
//
//   ,Code,Libelle,Objet,Texte
//   X,H_11_4_0,PARCELLE,Parcelles,Numeros
//   ,A_1_0_0,TRONROUTE,,
//
// Columns: 0 used mark ("X" for the labels of the classes loaded, and marks
// saved earlier), 1 code (the class label), 2 label (the nomenclature name,
// or the class row's output name for a row added for a loaded class), 3
// output name of the class pair, 4 of the texts pair. Rows are expected in
// code order (the search relies on it).
#include "export_gis/mif/MifExport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class cMifNameTable {
public:
    enum { kUsed = 0, kCode = 1, kLabel = 2, kObject = 3, kText = 4, kColumns = 5 };
    // "", "Code", "Libelle", "Objet", "Texte".
    static QStringList Heading();

    // The rows below the heading, each of kColumns cells.
    QList<QStringList> Rows;

    // Rows from the file when it can be read (its first row is the heading),
    // else Defaults; answers whether the file was read.
    bool Load(const QString& path, const QStringList& objectNames);
    // One row per nomenclature line "LABEL|NAME|DESCRIPTION": the label
    // normalised (FormatValue) and the name.
    void Defaults(const QStringList& objectNames);
    // The heading and every row; false when the file cannot be written.
    bool Save(const QString& path) const;

    // "X" on the first row of each class row's label; a label without row
    // gets a new row at the end with "X", the label and the class row's
    // output name. Marks already there stay.
    void MarkUsedNames(const std::vector<stMifRow>& classRows);
    // The table's names into the class rows: column 3 (when not blank) as
    // the output name, column 4 (when not blank) as the texts name, else the
    // output name followed by " (texte)". Rows without a match keep theirs.
    void RefreshOutputNames(std::vector<stMifRow>& classRows) const;
    // 1 when another row has, whatever the case, the same non-blank name in
    // column 3, or in column 4; else 0.
    int IsNameTaken(int row) const;
    // IsNameTaken of every row at once.
    std::vector<bool> TakenRows() const;
    // The code of the first row other than row whose column 3 or 4 equals
    // text whatever the case; "" when none does.
    QString DuplicateOf(int row, const QString& text) const;
    // The first used row after (before) from; -1 when none. from -1 stands
    // for the heading.
    int NextUsed(int from) const;
    int PreviousUsed(int from) const;
    // The row the search text selects ("H_11": the first row whose code
    // starts with H and whose second field is at least 11, or whose prefix
    // sorts after H); -1 when none.
    int Search(const QString& text) const;
    // Every row whose column 3 is blank takes its column 2, blanks replaced
    // by "_" with underline.
    void AutoNames(bool underline);
    // The first row of that code; -1 when none.
    int FindCode(const QString& code) const;

private:
    static QStringList Normalised(QStringList row);
};
