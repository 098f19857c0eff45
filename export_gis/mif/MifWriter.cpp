// MifWriter.cpp: pairs, headers, objects and rows of the MIF/MID export.
#include "export_gis/mif/MifWriter.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/CoordConversion.h"
#include "drawing/common/NumberText.h"
#include "drawing/common/Utilities.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/Texts.h"
#include "edigeo/Attributes.h"
#include "edigeo/Dictionary.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/Reader.h"
#include "edigeo/TmpFiles.h"
#include "export_gis/DrawingIndex.h"
#include "export_gis/ExportFeedback.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns drawing entities and intermediate-file objects into the lines of a MIF file and the rows
// of its MID file. OpenPair creates the files and writes the header, whose column list then
// decides the form of each row until CloseFiles. An object's lines go into MifBytes and its row
// into MidBytes; both buffers reach the disk in blocks through EndLine, and CloseFiles writes what
// is left and stores the object count in Pairs. StartRun has to come before the first pair of a
// run, since used names, failures and the once-only error message are kept from pair to pair.
const QString kSeparator = QStringLiteral("|");
const QString kBackslash = QStringLiteral("\\");
// The texts column holds at most this many characters (one byte each in the
// file's code page).
constexpr int kTextColumnWidth = 254;
// A Char column holds 1 to 254 characters (wider ones are refused by
// readers): the dictionaries' widths of 255 are declared 254.
constexpr int kMaxCharWidth = 254;

// Value-type letters of the dictionary (ValueTypeOf): E 4 and R 8 are
// decimals, I 5 and N 6 integers; every other type is text.
char ColumnType(const cDIC* entry)
{
    // A code the dictionary does not hold still gets a column, as text, so the header and the rows
    // keep the same number of fields.
    if (!entry)
        return 'C';
    switch (entry->TYP) {
    case 4:
    case 8:
        return 'D';
    case 5:
    case 6:
        return 'I';
    default:
        return 'C';
    }
}

// An empty or non-numeric field of an attribute list gives the fallback, as does a number too
// large for an int.
int IntegerOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// The buffered bytes of a file go to it once they pass this size.
constexpr qsizetype kFlushBytes = 1 << 16;

void AppendInteger(QByteArray& out, qsizetype value)
{
    // 24 characters hold any 64-bit value with its sign (20 at most). to_chars writes no
    // terminating zero, so the length comes from the end pointer it returns.
    char text[24];
    const auto written = std::to_chars(text, text + sizeof text, value);
    out.append(text, written.ptr - text);
}

QString TextJustification(int32_t alignment)
{
    // The remainder by 3 decides: 1, 4 and 7 are centred, 2, 5 and 8 are right-justified. Any
    // other value, 0, 3 and 6 included, falls to left.
    switch (alignment) {
    case 1:
    case 4:
    case 7:
        return QStringLiteral("Justify Center");
    case 2:
    case 5:
    case 8:
        return QStringLiteral("Justify Right");
    default:
        return QStringLiteral("Justify Left");
    }
}

// The mode QFile::setPermissions(permissions() | ReadOwner | WriteOwner)
// gives the open file, from one fstat instead of a stat and three access
// calls: the owner may read and write it; set-id and sticky bits go.
void LetOwnerReadAndWrite(QFile& file)
{
    struct stat status {};
    // Without a status there is no mode to start from, so the Qt calls do the whole job.
    if (::fstat(file.handle(), &status) != 0) {
        file.setPermissions(file.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return;
    }
    // The mask keeps the nine permission bits alone: 0444 becomes 0644, and 0600 stays as it is.
    mode_t mode = (status.st_mode & 0777) | S_IRUSR | S_IWUSR;
    // Qt adds the owner's execute bit when access() lets this user execute
    // it, which another execute bit can do for the superuser.
    if (!(mode & S_IXUSR) && (mode & (S_IXGRP | S_IXOTH))
        && ::access(QFile::encodeName(file.fileName()).constData(), X_OK) == 0)
        mode |= S_IXUSR;
    // The comparison takes in the set-id and sticky bits that the mask above dropped, so a file
    // carrying one of them is changed even when its nine permission bits already fit. In the usual
    // case no second system call is made.
    if (mode != (status.st_mode & 07777))
        ::fchmod(file.handle(), mode);
}

} // namespace

QString MifNumber(double value)
{
    // A value that rounds to zero is written without its sign.
    return FixedThreeString(value);
}

stMifBox MifTextBox(double x, double y, double degrees, double width, double height)
{
    // The angle as written, brought into [0, 360) as the readers take it.
    double written = std::fmod(MifNumber(degrees).toDouble(), 360.0);
    // fmod keeps the sign of its first operand, so -30 arrives here as -30 and becomes 330. An
    // angle of 359.9996 is written 360.000 and has already become 0.
    if (written < 0.0)
        written += 360.0;
    const double a = written * std::numbers::pi / 180.0;
    const double s = std::sin(a), c = std::cos(a);
    stMifBox box;
    if (s > 0.0 && c > 0.0) {
        box.x1 = x - height * s;
        box.y1 = y;
    } else if (s > 0.0 && c < 0.0) {
        // A text running to the left has its point at the right edge. At 180 degrees the cosine is
        // -1, so the box lies one width to the left of the point and one height below it.
        box.x1 = x - width;
        box.y1 = y + height * c;
    } else if (s < 0.0 && c < 0.0) {
        box.x1 = x - height * s - width;
        box.y1 = y - height;
    } else {
        // Also takes the unturned text, whose sine is exactly 0: the cosine is 1, the two heights
        // cancel and the box starts at (x, y).
        box.x1 = x;
        box.y1 = y + height * c - height;
    }
    box.x2 = box.x1 + width;
    box.y2 = box.y1 + height;
    return box;
}

void AppendMifCell(QByteArray& out, QStringView text)
{
    out += '"';
    qsizetype from = 0;
    // Stretches without special characters are converted in one piece; from marks the start of the
    // stretch not yet written. A CR LF pair gives two blanks, one for each character.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'"' && c != u'\r' && c != u'\n')
            continue;
        platform::AppendAnsi(out, text.sliced(from, i - from));
        out += c == u'"' ? "\"\"" : " ";
        from = i + 1;
    }
    platform::AppendAnsi(out, text.sliced(from));
    out += '"';
}

cMifWriter::cMifWriter(cEDIGEO& reader, cExportFeedback& feedback) : Reader(reader), Feedback(feedback) {}

cMifWriter::~cMifWriter()
{
    // Lines still in the buffers would be lost if the streams were destroyed without this call.
    CloseFiles();
}

// ---- Lines

void cMifWriter::WriteMif(const QString& line)
{
    // An empty CoordSysClause ends here, which is how a header goes without that line. The name
    // alone does not show that a file is open, because the names outlive CloseFiles.
    if (line.isEmpty() || MifName.isEmpty() || !MifStream)
        return;
    MifBytes += platform::ToAnsi(line);
    EndLine(MifBytes, *MifStream);
}

void cMifWriter::WriteMid(const QString& line)
{
    if (line.isEmpty() || MidName.isEmpty() || !MidStream)
        return;
    MidBytes += platform::ToAnsi(line);
    EndLine(MidBytes, *MidStream);
}

void cMifWriter::EndLine(QByteArray& bytes, QFile& file)
{
    bytes += '\n';
    // The size is looked at only after a whole line, so a buffer can pass 65536 bytes by the
    // length of its last line.
    if (bytes.size() >= kFlushBytes)
        FlushBytes(bytes, file);
}

void cMifWriter::FlushBytes(QByteArray& bytes, QFile& file)
{
    file.write(bytes);
    bytes.clear();
}

bool cMifWriter::MifLineWanted() const
{
    return !MifName.isEmpty() && MifStream;
}

// Uses MifStream without a test: the caller must have had true from MifLineWanted() first, as for
// the other helpers that append straight to MifBytes.
void cMifWriter::WriteVertexLine(double x, double y)
{
    AppendCoordinate(MifBytes, x, Degrees);
    MifBytes += ' ';
    AppendCoordinate(MifBytes, y, Degrees);
    EndLine(MifBytes, *MifStream);
}

// ---- Pairs

void cMifWriter::StartRun()
{
    // Comes before the lists are emptied, because closing a pair still open writes its object
    // count into the last entry of Pairs.
    CloseFiles();
    UsedBases.Clear();
    Pairs.clear();
    FailedFiles.clear();
    IdentifierErrorShown = false;
}

bool cMifWriter::PairOpen() const
{
    return Open;
}

int cMifWriter::PairObjects() const
{
    return Open ? Objects : 0;
}

QString cMifWriter::BaseOf(const QString& name, const cDefinition* definition)
{
    return OutputBaseName(name, definition ? definition->LAB : QString(), true);
}

QString cMifWriter::UniqueBase(const QString& base)
{
    QString note;
    // The note is filled only when the base had to be changed; a base that was free passes without
    // a message.
    const QString unique = UsedBases.Unique(base, note);
    if (!note.isEmpty())
        Note(note);
    return unique;
}

void cMifWriter::Note(const QString& line)
{
    Feedback.Detail(line);
    Feedback.Report(line);
}

bool cMifWriter::CreateFile(const QString& path, const QString& shown, std::unique_ptr<QFile>& stream)
{
    auto file = std::make_unique<QFile>(path);
    // The path can be empty when the name was refused, so the messages and FailedFiles use shown,
    // which always names the file. The stream is left untouched on failure.
    if (path.isEmpty() || !OpenForRewrite(*file)) {
        const QString line = QStringLiteral("Création ") + shown + QStringLiteral(" impossible");
        Feedback.Report(line);
        Feedback.Detail(line);
        FailedFiles.append(shown);
        return false;
    }
    LetOwnerReadAndWrite(*file);
    Feedback.Report(QStringLiteral("Création ") + shown + QStringLiteral(" OK"));
    stream = std::move(file);
    return true;
}

int cMifWriter::OpenPair(const QString& name, cDefinition* definition, bool texts)
{
    // The previous pair must be finished first: its count belongs to the last entry of Pairs, and
    // its buffered lines must not end up in the new files.
    CloseFiles();
    RequestedBase = BaseOf(name, definition);
    Base = UniqueBase(RequestedBase);
    const QString fallback = definition ? definition->LAB : QString();
    // OutputFileName answers "" for a name it refuses (a link leading out
    // of the folder); the file is then reported under its plain path.
    const QString plain = QDir::cleanPath(OutputFolder) + QLatin1Char('/') + Base;
    MifName = plain + QStringLiteral(".MIF");
    MidName = plain + QStringLiteral(".MID");
    if (!CreateFile(OutputFileName(OutputFolder, Base, QStringLiteral(".MIF"), fallback), MifName, MifStream))
        return -1;
    // A class pair always has a MID file; a texts pair has one only when the texts are also wanted
    // as data.
    const bool withMid = !texts || Options.TextData;
    if (withMid && !CreateFile(OutputFileName(OutputFolder, Base, QStringLiteral(".MID"), fallback), MidName, MidStream)) {
        // Half a pair is no pair: the MIF file just made goes again.
        MifStream.reset();
        QFile::remove(MifName);
        return -1;
    }
    // Set only once every wanted file exists, so after a failed creation PairOpen() answers false
    // and nothing has been added to Pairs.
    Open = true;
    TextsPair = texts;
    PairClass = texts ? nullptr : definition;
    Objects = 0;
    Handed = 0;
    // The grid label is left empty and the object count at 0 here; CloseFiles fills in the count.
    Pairs.push_back({QString(), MifName, withMid ? MidName : QString(), texts, 0});
    if (!texts)
        Feedback.Detail(Base + QStringLiteral(".MIF / MID"));
    WriteHeaderFor(texts ? nullptr : definition, texts && Options.TextData);
    return 0;
}

int cMifWriter::OpenFiles(const QString& name, cDefinition* definition)
{
    return OpenPair(name, definition, false);
}

int cMifWriter::OpenTextFiles(const QString& name, cDefinition* definition)
{
    return OpenPair(name, definition, true);
}

void cMifWriter::CloseFiles()
{
    // Has to run while Open is still true. The test also keeps a second call, with no pair open,
    // from overwriting the count of a finished pair.
    if (Open && !Pairs.empty())
        Pairs.back().Objects = Objects;
    if (MifStream) {
        // The buffer must be written before EndRewrite, which ends the file that was opened over
        // its former contents.
        FlushBytes(MifBytes, *MifStream);
        EndRewrite(*MifStream);
    }
    if (MidStream) {
        FlushBytes(MidBytes, *MidStream);
        EndRewrite(*MidStream);
    }
    MifBytes.clear();
    MidBytes.clear();
    MifStream.reset();
    MidStream.reset();
    // Both caches belong to this pair: the entries of RowColumns follow the order of Columns, and
    // both are keyed by class address, so they may not serve the next pair.
    RowColumns.clear();
    TmpRowItems.clear();
    Open = false;
    PairClass = nullptr;
    Columns.clear();
    NumberColumn = false;
    TextColumn = false;
}

void cMifWriter::DeletePair()
{
    if (!Open)
        return;
    const QString mif = MifName;
    // Both paths are taken before CloseFiles, since afterwards MidStream is null and would no
    // longer tell whether the pair had a MID file.
    const QString mid = MidStream ? MidName : QString();
    CloseFiles();
    QFile::remove(mif);
    if (!mid.isEmpty())
        QFile::remove(mid);
    // With the base forgotten and the entry taken off, a later pair of the same name can have it
    // without a "_2".
    UsedBases.Forget(Base);
    if (!Pairs.empty())
        Pairs.pop_back();
}

void cMifWriter::WriteHeader(cDefinition* definition)
{
    WriteHeaderFor(definition, false);
}

void cMifWriter::WriteHeaderFor(cDefinition* definition, bool textColumn)
{
    WriteMif(QStringLiteral("Version 300"));
    WriteMif(QStringLiteral("Charset \"WindowsLatin1\""));
    WriteMif(QStringLiteral("Index 1"));
    WriteMif(CoordSysClause);
    Columns.clear();
    RowColumns.clear();
    TextColumn = textColumn;
    // A class without attributes counts as 0 columns, just like no class at all, and so gets the
    // column NO with running numbers.
    const int n = definition && !textColumn ? definition->CountAttributes() : 0;
    NumberColumn = n == 0 && !textColumn;
    if (textColumn) {
        WriteMif(QStringLiteral("Columns 1"));
        WriteMif(QStringLiteral("  TEXTE  Char(254)"));
        Columns.push_back({QStringLiteral("TEXTE"), 'C'});
    } else if (n == 0) {
        WriteMif(QStringLiteral("Columns 1"));
        WriteMif(QStringLiteral("  NO  Integer"));
    } else {
        WriteMif(QStringLiteral("Columns ") + QString::number(n));
        const QStringList items = definition->AttributeSpec.split(kSeparator);
        // The second bound keeps the loop inside the list should it hold fewer items than the
        // class counts.
        for (int i = 0; i < n && i < items.size(); ++i) {
            const QString& item = items[i];
            const QString code = GetField(item, 1, kBackslash);
            const QString name = NameToIdentifier(code);
            // A missing or unreadable width counts as 10 and missing decimals as 3, so a decimal
            // attribute without either is declared Decimal(10,3).
            const int width = IntegerOr(GetField(item, 2, kBackslash), 10);
            const int decimals = IntegerOr(GetField(item, 3, kBackslash), 3);
            const char type = ColumnType(Reader.Dictionary.FindByLabel(name));
            // The attribute code is kept for finding values in the records, while the header shows
            // the identifier made from it. The type kept here also decides whether WriteRow puts
            // quotes round the cell.
            Columns.push_back({code.trimmed(), type});
            if (type == 'D')
                WriteMif(QStringLiteral("  ") + name + QStringLiteral("  Decimal(") + QString::number(width) + u','
                         + QString::number(decimals) + u')');
            else if (type == 'I')
                WriteMif(QStringLiteral("  ") + name + QStringLiteral("  Integer"));
            else
                WriteMif(QStringLiteral("  ") + name + QStringLiteral("  Char(")
                         + QString::number(std::clamp(width, 1, kMaxCharWidth)) + u')');
        }
    }
    WriteMif(QStringLiteral("Data"));
}

// ---- Rows

void cMifWriter::Mark(cAttribut* record)
{
    if (record)
        record->Exported = 1;
}

bool cMifWriter::WriteOwnRow(const QString* text)
{
    // Counted before any test, so the objects of a pair without a MID file are counted too, and
    // the first row of a NO column is 1.
    ++Objects;
    if (!Open || !MidStream)
        return true;
    // False hands the row back to WriteRow, which fills it column by column. The object is already
    // counted by then and must not be counted again.
    if (!NumberColumn && !TextColumn)
        return false;
    if (MidName.isEmpty())
        return true;
    if (NumberColumn)
        AppendInteger(MidBytes, Objects);
    else
        AppendMifCell(MidBytes, text ? QStringView(*text).left(kTextColumnWidth) : QStringView());
    EndLine(MidBytes, *MidStream);
    return true;
}

void cMifWriter::WriteRow(cAttribut* record, const QString* text)
{
    if (WriteOwnRow(text))
        return;
    // The object's cells by attribute code: its own class's columns are the
    // header's; another class of the same label gives the columns it shares.
    // A text of another class than the pair's gives empty fields.
    if (MidName.isEmpty())
        return;
    const std::vector<gColumnSource>* sources = nullptr;
    // ckNom2 takes the values with their codes, as does ckPrecodee.
    const int precoded = Options.Names2 || Options.Precoded ? 1 : 0;
    // Sources stay null for an object without a record or class, and for a text whose class is not
    // the pair's. The loop below then still writes each field, but empty.
    if (record && record->Class && (!text || record->Class == PairClass))
        sources = &SourcesOfColumns(record->Class);
    // The row goes straight into the file's buffer, cell by cell.
    const qsizetype start = MidBytes.size();
    // Separators depend on the position alone, never on whether a cell is filled. For Char,
    // Decimal and Integer columns with A, 12.5 and nothing, the row is "A", a TAB, 12.5, a TAB and
    // an empty end.
    for (size_t i = 0; i < Columns.size(); ++i) {
        if (i > 0)
            MidBytes += '\t';
        const bool present = sources && (*sources)[i].present;
        const cAttribut::Cell cell = present ? record->ColumnCell((*sources)[i].code, precoded) : cAttribut::Cell();
        // A Char cell keeps its quotes even when empty, which tells it apart from an empty numeric
        // field.
        if (Columns[i].type == 'C') {
            AppendMifCell(MidBytes, cell.text);
        } else if (cell.filled) {
            const QStringView value = QStringView(cell.text).trimmed();
            if (IsPlainNumber(value))
                platform::AppendAnsi(MidBytes, value);
        }
    }
    // One empty numeric field alone would make an empty line, which the
    // files never hold: a blank reads the same.
    if (MidBytes.size() == start)
        MidBytes += ' ';
    EndLine(MidBytes, *MidStream);
}

const std::vector<gColumnSource>& cMifWriter::SourcesOfColumns(const cDefinition* objectClass)
{
    // Per class, once per pair.
    auto found = RowColumns.find(objectClass);
    if (found != RowColumns.end())
        return found->second;
    std::vector<QString> codes;
    for (const Column& column : Columns)
        codes.push_back(column.code);
    // The reference stays valid while other classes are added, because an unordered_map does not
    // move its elements; it ends when the map is cleared.
    return RowColumns.emplace(objectClass, ColumnSources(*objectClass, codes)).first->second;
}

// ---- Objects

std::vector<cMifWriter::Path> cMifWriter::GatherPaths(LcHandle entity, cAttribut* record, int minimum,
                                                      bool distinct)
{
    // A record that lists entities replaces the entity handed in: one with three polylines gives a
    // single object holding the paths of all three.
    std::vector<LcHandle> entities;
    if (record && !record->Entities.empty())
        entities = record->Entities;
    else
        entities.push_back(entity);
    std::vector<Path> paths;
    for (LcHandle part : entities) {
        // An entry that is no live polyline (erased since: 3027) is missing.
        if (EntType(part) != LC_ENT_POLYLINE || lcPropGetBool(part, LC_PROP_ENT_FLAG_3027)) {
            // Each bad entry gets its own line, but the error itself is raised once per run. The
            // remaining entries are still gathered.
            Note(QStringLiteral("Erreur identifiant : ") + ObjectName());
            if (!IdentifierErrorShown) {
                IdentifierErrorShown = true;
                Feedback.Error(QStringLiteral("Erreur identifiant"));
            }
            continue;
        }
        for (Path& path : PolylinePaths(part))
            paths.push_back(std::move(path));
    }
    return KeepPaths(std::move(paths), minimum, distinct);
}

std::vector<cMifWriter::Path> cMifWriter::KeepPaths(std::vector<Path> paths, int minimum, bool distinct)
{
    std::vector<Path> kept;
    for (Path& path : paths) {
        // For surfaces the distinct count matters: a ring A, B, A has three vertices but only two
        // different ones, and is left out. For lines the plain size is enough, so a closed or
        // doubled line stays.
        const int size = distinct ? DistinctVertexTexts(path, minimum) : int(path.size());
        if (size >= minimum) {
            kept.push_back(std::move(path));
            continue;
        }
        Note((minimum >= 3 ? QStringLiteral("Contour de moins de 3 sommets ignoré : ")
                           : QStringLiteral("Ligne de moins de 2 sommets ignorée : "))
             + ObjectName());
    }
    return kept;
}

QString cMifWriter::ObjectName() const
{
    // Its identifier, else its rank among the objects the pair was given.
    const QString identifier = CurrentRecord ? CurrentRecord->FindValue(QStringLiteral("IDU")).trimmed() : QString();
    if (!identifier.isEmpty())
        return Base + QStringLiteral(".MIF, objet IDU ") + identifier;
    // The rank counts objects handed over, dropped ones included, so it can run ahead of the
    // number of objects written.
    return Base + QStringLiteral(".MIF, objet ") + QString::number(Handed);
}

void cMifWriter::StartObject(cAttribut* record)
{
    // Must come before the paths are gathered, since the messages about dropped parts take the
    // object's name from these two members.
    ++Handed;
    CurrentRecord = record;
}

int cMifWriter::DistinctVertexTexts(const Path& path, int enough) const
{
    // Vertices are told apart by their written texts; counting stops at
    // enough, which is all the callers ask.
    std::vector<QByteArray> seen;
    // Without degrees, x values of 1.0001 and 1.0002 are both written 1.000 and count as one. The
    // plain search stays short because no more than enough texts are kept.
    for (const auto& [x, y] : path) {
        QByteArray text;
        AppendCoordinate(text, x, Degrees);
        text += ' ';
        AppendCoordinate(text, y, Degrees);
        if (std::find(seen.begin(), seen.end(), text) != seen.end())
            continue;
        seen.push_back(std::move(text));
        if (int(seen.size()) >= enough)
            break;
    }
    return int(seen.size());
}

void cMifWriter::WritePathVertices(const Path& path)
{
    AppendInteger(MifBytes, qsizetype(path.size()));
    EndLine(MifBytes, *MifStream);
    for (const auto& [x, y] : path)
        WriteVertexLine(x, y);
}

void cMifWriter::MifLiteral(const char* line)
{
    MifBytes += line;
    EndLine(MifBytes, *MifStream);
}

void cMifWriter::AppendMifNumber(const char* before, double value)
{
    MifBytes += before;
    AppendFixedThree(MifBytes, value);
}

void cMifWriter::AppendMifCoordinate(const char* before, double value)
{
    MifBytes += before;
    AppendCoordinate(MifBytes, value, Degrees);
}

void cMifWriter::WriteRegionPaths(const std::vector<Path>& paths)
{
    if (!MifLineWanted())
        return;
    MifBytes += "Region ";
    AppendInteger(MifBytes, qsizetype(paths.size()));
    EndLine(MifBytes, *MifStream);
    for (const Path& path : paths)
        WritePathVertices(path);
    // The centre is the mean of the last path's listed vertices, a repeated closing vertex
    // counting twice: (0,0), (10,0), (10,10), (0,10), (0,0) gives 20 / 5 = 4 for both x and y. The
    // division relies on the callers' refusal of an empty list.
    double cx = 0, cy = 0;
    for (const auto& [x, y] : paths.back()) {
        cx += x;
        cy += y;
    }
    const double count = double(paths.back().size());
    MifLiteral("  Pen (1,2,0)");
    MifLiteral("  Brush (1,0,16777215)");
    AppendMifCoordinate("  Center ", cx / count);
    AppendMifCoordinate(" ", cy / count);
    EndLine(MifBytes, *MifStream);
}

void cMifWriter::WritePlinePaths(const std::vector<Path>& paths)
{
    if (!MifLineWanted())
        return;
    MifBytes += "PLINE";
    // A single path has its vertex count on the line after PLINE; two paths start with "PLINE
    // MULTIPLE 2", then each brings its own count.
    if (paths.size() != 1) {
        MifBytes += " MULTIPLE ";
        AppendInteger(MifBytes, qsizetype(paths.size()));
    }
    EndLine(MifBytes, *MifStream);
    for (const Path& path : paths)
        WritePathVertices(path);
    MifLiteral("  Pen (1,2,0)");
}

void cMifWriter::WriteRegion(LcHandle entity)
{
    cAttribut* record = Reader.AttributesOf(entity);
    StartObject(record);
    const std::vector<Path> paths = GatherPaths(entity, record, 3, true);
    // Marked even when every path was dropped. The early return below then leaves both files
    // alone, so no row stands without its object.
    Mark(record);
    if (paths.empty())
        return;
    WriteRegionPaths(paths);
    WriteRow(record, nullptr);
}

void cMifWriter::WritePline(LcHandle entity)
{
    cAttribut* record = Reader.AttributesOf(entity);
    StartObject(record);
    // Two vertices are enough and may be equal, unlike the three different ones a Region needs.
    const std::vector<Path> paths = GatherPaths(entity, record, 2, false);
    Mark(record);
    if (paths.empty())
        return;
    WritePlinePaths(paths);
    WriteRow(record, nullptr);
}

void cMifWriter::WriteText(LcHandle entity)
{
    const cText text(entity);
    const QString s = text.GetText();
    const double a = text.GetAngle();
    const double w = text.GetWidth();
    const double h = text.GetHeight();
    const double x = text.GetX();
    const double y = text.GetY();
    // The box is 1.7 times as high as the text itself, and the angle goes from radians to degrees.
    WriteTextObject(s, x, y, w, 1.7 * h, TextJustification(text.GetAlign()), a * 180.0 / std::numbers::pi,
                    Reader.AttributesOf(entity));
}

void cMifWriter::WriteTextObject(const QString& s, double x, double y, double width, double height,
                                 const QString& justification, double degrees, cAttribut* record)
{
    if (MifLineWanted()) {
        const auto [x1, y1, x2, y2] = MifTextBox(x, y, degrees, width, height);
        MifBytes += "TEXT \"";
        platform::AppendAnsi(MifBytes, s);
        MifLiteral("\"");
        AppendMifCoordinate("", x1);
        AppendMifCoordinate("  ", y1);
        AppendMifCoordinate(" ", x2);
        AppendMifCoordinate(" ", y2);
        EndLine(MifBytes, *MifStream);
        WriteMif(justification);
        AppendMifNumber("Angle ", degrees);
        EndLine(MifBytes, *MifStream);
    }
    // Stands outside the test above, so the object is counted and its row written by the same
    // rules as for other objects. Passing the string is what marks it as a text for WriteRow.
    WriteRow(record, &s);
    Mark(record);
}

void cMifWriter::WritePointLines(double x, double y)
{
    if (!MifLineWanted())
        return;
    AppendMifCoordinate("POINT ", x);
    AppendMifCoordinate(" ", y);
    EndLine(MifBytes, *MifStream);
    MifLiteral("SYMBOL (51,255,5)");
}

void cMifWriter::WritePoint(LcHandle entity)
{
    double x = 0, y = 0, z = 0;
    cEnt(entity).GetInsertPoint(x, y, z);
    WritePointLines(x, y);
    cAttribut* record = Reader.AttributesOf(entity);
    WriteRow(record, nullptr);
    Mark(record);
}

// ---- Objects of the intermediate files

bool cMifWriter::WriteTmpObject(const stTmpObject& object, cDefinition& objectClass)
{
    using Kind = stTmpObject::Kind;
    // The object's record as read, so that its row takes the value options
    // of the run exactly as a drawn object's does.
    cAttribut record(Reader);
    record.Class = &objectClass;
    // Without a row the record stays empty, and its columns come out as empty fields.
    if (object.hasRow)
        AddTmpRowValues(object.row, record);
    // CurrentRecord now points to a local variable. The guard below sets it back to null on every
    // way out, early returns included; otherwise a later message would read a destroyed record.
    StartObject(&record);
    // The record lives only as long as this call.
    const std::unique_ptr<const cAttribut*, void (*)(const cAttribut**)> forget(
        &CurrentRecord, [](const cAttribut** current) { *current = nullptr; });
    std::vector<Path> paths;
    const auto refused = [this] {
        Note(QStringLiteral("Objet non converti ignoré : ") + ObjectName());
        return false;
    };
    // All points are converted before the first line is written, so one refused point drops the
    // whole object and leaves no half-written lines in the MIF file.
    if (object.kind == Kind::Line || object.kind == Kind::Surface) {
        for (const std::vector<stEDIPoint>& part : object.parts) {
            Path path;
            path.reserve(part.size());
            for (const stEDIPoint& p : part) {
                double x = p.x, y = p.y;
                if (!ConvertTmpPoint(x, y))
                    return refused();
                path.emplace_back(x, y);
            }
            paths.push_back(std::move(path));
        }
        const bool surface = object.kind == Kind::Surface;
        paths = KeepPaths(std::move(paths), surface ? 3 : 2, surface);
        if (paths.empty())
            return false;
        if (surface)
            WriteRegionPaths(paths);
        else
            WritePlinePaths(paths);
    } else if (object.kind == Kind::Point) {
        double x = object.point.x, y = object.point.y;
        if (!ConvertTmpPoint(x, y))
            return refused();
        WritePointLines(x, y);
    } else {
        // Any other kind writes nothing, though it has already taken a rank in StartObject.
        return false;
    }
    WriteRow(&record, nullptr);
    return true;
}

bool cMifWriter::ConvertTmpPoint(double& x, double& y) const
{
    if (!Reader.TmpConversion)
        return true;
    double nx = 0, ny = 0;
    const int answer = Reader.TmpConversion->ConvertPoint(x, y, nx, ny);
    // An answer of -2 keeps the point as it is and counts as success; 1 takes the converted
    // values. Any other answer fails and leaves x and y unchanged.
    if (answer == -2)
        return true;
    if (answer != 1)
        return false;
    x = nx;
    y = ny;
    return true;
}

bool cMifWriter::ConvertTmpBox(double& x, double& y, double step, double angle, stPlacement& box) const
{
    // Set first, so that the two returns that leave the point unconverted give the angle as it
    // came and scales of 1.
    box = stPlacement{angle, 1.0, 1.0};
    if (!Reader.TmpConversion)
        return true;
    GeoConversion::CConversion& conversion = *Reader.TmpConversion;
    double nx = 0, ny = 0;
    const int answer = conversion.ConvertPoint(x, y, nx, ny);
    if (answer == -2)
        return true;
    if (answer != 1)
        return false;
    // Stricter than the test above: while the surroundings are measured only an answer of 1 will
    // do, and -2 counts as a failure.
    const PointConverter convert = [&conversion](double px, double py, double& cx, double& cy) {
        return conversion.ConvertPoint(px, py, cx, cy) == 1;
    };
    stLocalMap map;
    if (!stLocalMap::Measure(convert, x, y, nx, ny, step, map))
        return false;
    box = map.Place(angle);
    // The point is replaced only after the measurement succeeded, so on failure the caller still
    // holds the original coordinates.
    x = nx;
    y = ny;
    return true;
}

void cMifWriter::AddTmpRowValues(const QString& row, cAttribut& record)
{
    // One value per attribute of the class list (empty items have none),
    // each ended by a TAB. A coded value is written "code label", a missing
    // one as one blank: the code, or nothing, is what was read.
    const QStringList values = row.split(u'\t');
    // The class's list is read once while its pair is open.
    auto items = TmpRowItems.find(record.Class);
    if (items == TmpRowItems.end()) {
        std::vector<TmpRowItem> made;
        for (const QString& item : record.Class->AttributeSpec.split(kSeparator)) {
            if (item.isEmpty())
                continue;
            TmpRowItem& entry = made.emplace_back();
            entry.code = GetField(item, 1, kBackslash).trimmed();
            const cDIC* coded = Reader.Dictionary.FindByLabel(entry.code);
            entry.coded = coded && coded->AVC > 0 ? coded : nullptr;
        }
        items = TmpRowItems.emplace(record.Class, std::move(made)).first;
    }
    qsizetype next = 0;
    for (const TmpRowItem& item : items->second) {
        // A row shorter than the attribute list leaves the remaining attributes without a value.
        if (next >= values.size())
            break;
        const QString& code = item.code;
        const QString& written = values[next++];
        QString raw = written;
        if (written.isEmpty() || written == QLatin1String(" ")) {
            raw.clear();
        } else if (const cDIC* coded = item.coded) {
            // A code may itself hold blanks, so each blank is tried in turn as the end of the
            // code. For "A 1 Mur", "A" fits only if its label is "1 Mur"; next "A 1" is tried with
            // "Mur". If nothing fits, the whole text stays as the value.
            for (qsizetype blank = written.indexOf(u' '); blank >= 0; blank = written.indexOf(u' ', blank + 1)) {
                const QString candidate = written.left(blank);
                if (written.mid(blank + 1) == coded->DescriptionOf(candidate)) {
                    raw = candidate;
                    break;
                }
            }
        }
        record.AddValue(code, raw);
    }
}
