#pragma once
// ShapeNameTable.h: cShpNameTable, the output-name table of the shapefile
// export ("Options avancées" tab): one row per class-grid row, the output
// name of its set. Saved as the CSV grid TableSHAPE.tbl (platform/
// CsvGridFile.h), heading row first:
//
//   ,Code,Libelle,Attribut,Nom
//   ,PARCELLE_id,PARCELLE,IDU SUPF,Parcelles
//
// Columns: 0 marker (unused here), 1 class code, 2 class label, 3 the
// class's attribute-list text ("Texte" for a text class row), 4 output name.
// A file row applies to the row of the same code and attribute text.
#include "export_gis/shape/ShapeExport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class cShpNameTable {
public:
    enum { kMarker = 0, kCode = 1, kLabel = 2, kAttribute = 3, kName = 4, kColumns = 5 };
    // "", "Code", "Libelle", "Attribut", "Nom".
    static QStringList Heading();

    QList<QStringList> Rows;

    // One row per class row (LoadNameTable steps 1-2); then the file's names
    // when it can be read (step 3); then each class row takes the name of
    // the first row of its code (step 4). Answers whether the file was read.
    bool Load(const QString& path, std::vector<stShpRow>& classRows);
    // The heading and every row; false when the file cannot be written.
    bool Save(const QString& path) const;
    // The names into the class rows (RefreshOutputNames): per row, the class
    // rows of its code get the name, then the name + "_1", "_2" ..., until
    // one already holds the name.
    void RefreshOutputNames(std::vector<stShpRow>& classRows) const;
    // Every row whose name is blank takes its label,
    // blanks replaced by "_" with underline ("Automatique").
    void AutoNames(bool underline);
    // The code of the first row other than row whose column 3 or 4 equals
    // text whatever the case; "" when none does.
    QString DuplicateOf(int row, const QString& text) const;
    // True when another row holds exactly this non-empty value in column.
    bool SameValueElsewhere(int row, int column, const QString& value) const;
};
