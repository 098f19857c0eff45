// MifNameTable.cpp: the output-name table of the MIF/MID export.
#include "export_gis/mif/MifNameTable.h"

#include "drawing/common/Utilities.h"
#include "edigeo/Dictionary.h"
#include "platform/CsvGridFile.h"

#include <QFileInfo>
#include <QHash>

// Keeps a grid of text rows that ties class labels to output names and lends those names to the
// class rows. The rows come from the file or, failing that, from the nomenclature; marking then
// flags or adds the labels in use, and refreshing copies names back into the class rows. Both
// match the exact code and use its first row. Cells are indexed without a size check, so code that
// fills Rows must give each row kColumns cells.
QStringList cMifNameTable::Heading()
{
    return {QString(), QStringLiteral("Code"), QStringLiteral("Libelle"), QStringLiteral("Objet"),
            QStringLiteral("Texte")};
}

QStringList cMifNameTable::Normalised(QStringList row)
{
    while (row.size() < kColumns)
        row.append(QString());
    while (row.size() > kColumns)
        row.removeLast();
    return row;
}

bool cMifNameTable::Load(const QString& path, const QStringList& objectNames)
{
    QList<QStringList> file;
    if (!QFileInfo(path).isFile() || !platform::CsvGridFile::Read(path, file)) {
        Defaults(objectNames);
        return false;
    }
    Rows.clear();
    // Index 0 is the heading. A file holding nothing else leaves the table empty and still counts
    // as read, without falling back to the defaults.
    for (qsizetype i = 1; i < file.size(); ++i)
        if (!platform::CsvGridFile::IsBlankRow(file[i]))
            Rows.append(Normalised(file[i]));
    return true;
}

void cMifNameTable::Defaults(const QStringList& objectNames)
{
    Rows.clear();
    const QString separator = QStringLiteral("|");
    for (const QString& line : objectNames)
        Rows.append({QString(), FormatValue(GetField(line, 1, separator)), GetField(line, 2, separator), QString(),
                     QString()});
}

bool cMifNameTable::Save(const QString& path) const
{
    QList<QStringList> file{Heading()};
    file.append(Rows);
    return platform::CsvGridFile::Write(path, file);
}

int cMifNameTable::FindCode(const QString& code) const
{
    for (int i = 0; i < Rows.size(); ++i)
        if (Rows[i][kCode] == code)
            return i;
    return -1;
}

void cMifNameTable::MarkUsedNames(const std::vector<stMifRow>& classRows)
{
    QHash<QString, int> first;
    // Inserting replaces an earlier value, so walking backwards leaves the lowest index: for a
    // code on rows 2 and 5, 5 goes in first and 2 overwrites it.
    for (int i = int(Rows.size()) - 1; i >= 0; --i)
        first.insert(Rows[i][kCode], i);
    for (const stMifRow& row : classRows) {
        if (row.Code.isEmpty())
            continue;
        const auto it = first.constFind(row.Code);
        if (it != first.constEnd()) {
            Rows[*it][kUsed] = QStringLiteral("X");
            continue;
        }
        Rows.append({QStringLiteral("X"), row.Code, row.Name, QString(), QString()});
        // Registering the new row makes a second class row with the same label mark it instead of
        // adding another.
        first.insert(row.Code, int(Rows.size()) - 1);
    }
}

void cMifNameTable::RefreshOutputNames(std::vector<stMifRow>& classRows) const
{
    QHash<QString, int> first;
    for (int i = int(Rows.size()) - 1; i >= 0; --i)
        first.insert(Rows[i][kCode], i);
    for (stMifRow& row : classRows) {
        const auto it = first.constFind(row.Code);
        if (it == first.constEnd())
            continue;
        const QStringList& names = Rows[*it];
        if (!names[kObject].trimmed().isEmpty())
            row.Name = names[kObject];
        // Runs after the output name is settled, since the fallback builds on it: object name
        // "Parcelles" with a blank text name gives "Parcelles (texte)".
        if (!names[kText].trimmed().isEmpty())
            row.TextName = names[kText];
        else
            row.TextName = row.Name + QStringLiteral(" (texte)");
    }
}

std::vector<bool> cMifNameTable::TakenRows() const
{
    // The columns are counted apart, so an object name equal to a text name is no clash. A row
    // counts itself, hence the test for more than 1.
    QHash<QString, int> objects, texts;
    for (const QStringList& row : Rows) {
        if (!row[kObject].trimmed().isEmpty())
            ++objects[row[kObject].toLower()];
        if (!row[kText].trimmed().isEmpty())
            ++texts[row[kText].toLower()];
    }
    std::vector<bool> taken;
    taken.reserve(size_t(Rows.size()));
    for (const QStringList& row : Rows)
        taken.push_back((!row[kObject].trimmed().isEmpty() && objects.value(row[kObject].toLower()) > 1)
                        || (!row[kText].trimmed().isEmpty() && texts.value(row[kText].toLower()) > 1));
    return taken;
}

int cMifNameTable::IsNameTaken(int row) const
{
    if (row < 0 || row >= Rows.size())
        return 0;
    // Recounts the whole table on each call; a loop over the rows should call TakenRows once.
    return TakenRows()[size_t(row)] ? 1 : 0;
}

QString cMifNameTable::DuplicateOf(int row, const QString& text) const
{
    for (int i = 0; i < Rows.size(); ++i) {
        if (i == row)
            continue;
        if (Rows[i][kObject].compare(text, Qt::CaseInsensitive) == 0
            || Rows[i][kText].compare(text, Qt::CaseInsensitive) == 0)
            return Rows[i][kCode];
    }
    return QString();
}

int cMifNameTable::NextUsed(int from) const
{
    for (int i = from + 1; i < Rows.size(); ++i)
        if (Rows[i][kUsed] == QLatin1String("X"))
            return i;
    return -1;
}

int cMifNameTable::PreviousUsed(int from) const
{
    // The clamp lets a position past the end start at the last row.
    for (int i = std::min(from, int(Rows.size())) - 1; i >= 0; --i)
        if (Rows[i][kUsed] == QLatin1String("X"))
            return i;
    return -1;
}

int cMifNameTable::Search(const QString& text) const
{
    const qsizetype cut = text.indexOf(QLatin1Char('_'));
    const QString prefix = cut < 0 ? text : text.left(cut);
    bool ok = false;
    const int number = cut < 0 ? 0 : text.mid(cut + 1).toInt(&ok);
    const int wanted = ok ? number : 0;
    const QString underscore = QStringLiteral("_");
    for (int i = 0; i < Rows.size(); ++i) {
        const QString& code = Rows[i][kCode];
        const QString rowPrefix = GetField(code, 1, underscore);
        const int order = rowPrefix.compare(prefix);
        if (order < 0)
            continue;
        bool isNumber = false;
        const int rowNumber = GetField(code, 2, underscore).toInt(&isNumber);
        // For "H_11", "H_9_1_0" is passed over since 9 is below 11, and "H_11_4_0" is taken. A
        // second field that is no number ranks as 99999.
        if (order > 0 || (isNumber ? rowNumber : 99999) >= wanted)
            return i;
    }
    return -1;
}

void cMifNameTable::AutoNames(bool underline)
{
    for (QStringList& row : Rows)
        if (row[kObject].trimmed().isEmpty())
            row[kObject] = underline ? SpacesToUnderscores(row[kLabel]) : row[kLabel];
}
