// ShapeNameTable.cpp: the output-name table of the shapefile export.
#include "export_gis/shape/ShapeNameTable.h"

#include "edigeo/ObjectClasses.h"
#include "platform/CsvGridFile.h"

#include <QFile>

// Holds the output names as rows of text cells addressed by the column constants. Load makes one
// row per class row, lays the names of a saved file over them and copies the result to the class
// rows; Save writes the rows back under the heading. AutoNames fills blank names, and two lookups
// find clashes. Rows is public, and edits to it reach the class rows through RefreshOutputNames.
QStringList cShpNameTable::Heading()
{
    return {QString(), QStringLiteral("Code"), QStringLiteral("Libelle"), QStringLiteral("Attribut"),
            QStringLiteral("Nom")};
}

bool cShpNameTable::Load(const QString& path, std::vector<stShpRow>& classRows)
{
    Rows.clear();
    for (const stShpRow& row : classRows) {
        const cDefinition* definition = row.Definition;
        // The fixed word keeps a text row apart from the other row of the same code.
        const QString attribute = row.Label.contains(QLatin1String("(Texte)"))
                                      ? QStringLiteral("Texte")
                                      : (definition ? definition->GetAttl() : QString());
        Rows.append({QString(), row.Code, definition ? definition->LIB : row.Label, attribute, QString()});
    }
    bool read = false;
    QList<QStringList> file;
    if (!path.isEmpty() && QFile::exists(path) && platform::CsvGridFile::Read(path, file)) {
        read = true;
        // Starts past the heading. When two file rows match the same table row, the later one
        // wins.
        for (qsizetype i = 1; i < file.size(); ++i) {
            const QStringList& cells = file[i];
            // Shorter rows are skipped, so the cell accesses below stay in range.
            if (cells.size() <= kName || platform::CsvGridFile::IsBlankRow(cells))
                continue;
            for (QStringList& row : Rows)
                if (row[kCode] == cells[kCode] && row[kAttribute] == cells[kAttribute]) {
                    row[kName] = cells[kName];
                    break;
                }
        }
    }
    for (stShpRow& classRow : classRows)
        for (const QStringList& row : Rows)
            if (row[kCode] == classRow.Code) {
                // Matched by code alone, so class rows sharing a code get the same name; without a
                // file the name becomes empty.
                classRow.Name = row[kName];
                break;
            }
    return read;
}

bool cShpNameTable::Save(const QString& path) const
{
    QList<QStringList> file{Heading()};
    file.append(Rows);
    if (QFile::exists(path))
        QFile::remove(path);
    return platform::CsvGridFile::Write(path, file);
}

void cShpNameTable::RefreshOutputNames(std::vector<stShpRow>& classRows) const
{
    for (const QStringList& row : Rows) {
        const QString name = row[kName].trimmed();
        int n = 0;
        for (stShpRow& classRow : classRows) {
            if (classRow.Code != row[kCode])
                continue;
            // Stops a second call from renaming: three class rows become Parcelles, Parcelles_1
            // and Parcelles_2, and next time the first already matches.
            if (classRow.Name == name)
                break;
            classRow.Name = n == 0 ? name : name + QLatin1Char('_') + QString::number(n);
            ++n;
        }
    }
}

void cShpNameTable::AutoNames(bool underline)
{
    for (QStringList& row : Rows) {
        // A name of spaces counts as blank; other names are kept.
        if (!row[kName].trimmed().isEmpty())
            continue;
        QString name = row[kLabel];
        if (underline)
            name.replace(u' ', u'_');
        row[kName] = name;
    }
}

QString cShpNameTable::DuplicateOf(int row, const QString& text) const
{
    const QString upper = text.toUpper();
    for (qsizetype i = 0; i < Rows.size(); ++i) {
        if (i == row)
            continue;
        // The attribute text counts as taken too, so "texte" clashes with a text row.
        if (Rows[i][kAttribute].toUpper() == upper || Rows[i][kName].toUpper() == upper)
            return Rows[i][kCode];
    }
    return QString();
}

bool cShpNameTable::SameValueElsewhere(int row, int column, const QString& value) const
{
    // Blank cells may repeat without counting as duplicates.
    if (value.isEmpty())
        return false;
    for (qsizetype i = 0; i < Rows.size(); ++i)
        if (i != row && Rows[i].value(column) == value)
            return true;
    return false;
}
