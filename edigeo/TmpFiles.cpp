// TmpFiles.cpp: writing the per-class intermediate files of the reading
// modes without drawing, and reading them back (layout in TmpFiles.h).
#include "edigeo/TmpFiles.h"

#include "drawing/common/NumberText.h"
#include "drawing/common/Utilities.h"
#include "edigeo/Attributes.h"
#include "edigeo/ConceptualModel.h"
#include "edigeo/Dictionary.h"
#include "edigeo/Fields.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/ObjectGeometry.h"
#include "edigeo/ReadFeedback.h"
#include "edigeo/Reader.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kNewLine = QStringLiteral("\r\n");

bool IsTextLabel(const QString& label)
{
    return label == QLatin1String("Z_1_2_1") || label == QLatin1String("Z_1_2_2");
}

// A key written before its colon that a reader splits off again unchanged:
// not empty, plain ASCII, no colon or line break, not an object's start.
bool KeyReadsBack(const QString& key)
{
    if (key.isEmpty() || key.startsWith(QLatin1String("---")))
        return false;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || u == u':' || u == u'\n' || u == u'\r')
            return false;
    }
    return true;
}

} // namespace

QString TmpNumber(double value)
{
    return QString::number(value, 'f', 3);
}


QString cEDIGEO::TempFolderPath() const
{
    return TempFolder.isEmpty() ? ProgramFolder() + QStringLiteral("Temp") : TempFolder;
}

QString cEDIGEO::TmpFileOf(const cDefinition& definition, bool refuseLink) const
{
    const QString folder = QDir::cleanPath(QFileInfo(TempFolderPath()).absoluteFilePath());
    const QString path = QDir::cleanPath(folder + u'/' + definition.GetName() + kTmpExtension);
    // The name is made of safe characters only; the check stands for the
    // day it is not, and refuses a link planted in the folder.
    const QFileInfo info(path);
    if (info.absolutePath() != folder || (refuseLink && info.isSymLink()))
        return QString();
    return path;
}

void cEDIGEO::PurgeTmpFiles()
{
    ForgetKeptTmp();
    const QDir folder(TempFolderPath());
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.suffix().compare(QLatin1String("tmp"), Qt::CaseInsensitive) == 0)
            QFile::remove(entry.filePath());
}

bool cEDIGEO::OpenTmpFile(const QString& path)
{
    CloseTmpFile();
    const QByteArray local = QFile::encodeName(path);
    // Within one reading the exchanges add to the class file; the first
    // write of a new reading (a new batch model) starts it again, so that no
    // object of an earlier model is exported twice.
    // A file started again is written over and cut to its new length at its
    // close, never emptied first: the file system writes an emptied file's
    // contents out at its close, and a reading closes one file per class.
    struct stat status {};
    const bool append = TmpFilesStarted.contains(path) && ::stat(local.constData(), &status) == 0;
    if (!append)
        ForgetKeptTmp(path);
    // An appended file is kept only when all of it was kept so far.
    const bool keeping = !append || TmpKept.contains(path);
    // Opened without following a link: one planted at the name is removed
    // and the file made anew, never written through. A file that cannot be
    // opened for writing is made anew as every export does it.
    const int flags = O_CREAT | O_CLOEXEC | O_NOFOLLOW | (append ? O_WRONLY | O_APPEND : O_RDWR);
    int fd = ::open(local.constData(), flags, 0666);
    if (fd < 0 && errno == ELOOP && ReplaceLinkAt(path))
        fd = ::open(local.constData(), flags, 0666);
    if (fd < 0 && !append) {
        QFile file(path);
        if (OpenReplacingLink(file))
            fd = ::dup(file.handle());
    }
    if (fd < 0) {
        ForgetKeptTmp(path);
        return false;
    }
    TmpFilesStarted.insert(path);
    TmpFd = fd;
    TmpPath = path;
    // Only a file longer than its new bytes needs cutting.
    const bool known = !append && ::fstat(fd, &status) == 0;
    TmpOldSize = known ? status.st_size : 0;
    TmpDevice = known ? status.st_dev : 0;
    TmpInode = known ? status.st_ino : 0;
    TmpKeeping = keeping;
    return true;
}

void cEDIGEO::CloseTmpFile()
{
    if (TmpFd >= 0) {
        const size_t size = size_t(TmpBytes.size());
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(TmpFd, TmpBytes.constData() + done, size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += size_t(n);
        }
        bool written = done == size;
        if (TmpOldSize > TmpBytes.size())
            written = ::ftruncate(TmpFd, off_t(size)) == 0 && written;
        const bool keep = written && TmpKeeping && TmpKeptBytes + TmpBytes.size() <= kTmpKeptBudget;
        if (keep) {
            stTmpKept& kept = TmpKept[TmpPath];
            kept.bytes += TmpBytes;
            kept.lines += int(TmpBytes.count('\n'));
            for (stTmpObject& object : TmpObjects)
                kept.objects.push_back(std::move(object));
            TmpKeptBytes += TmpBytes.size();
            // The file started here is read back through this descriptor.
            if (kept.fd < 0 && TmpInode != 0 && TmpKeptFds < kTmpKeptDescriptors) {
                kept.fd = TmpFd;
                kept.device = TmpDevice;
                kept.inode = TmpInode;
                ++TmpKeptFds;
                TmpFd = -1;
            }
        }
        if (TmpFd >= 0 && ::close(TmpFd) != 0)
            written = false;
        TmpFd = -1;
        if (!keep || !written)
            ForgetKeptTmp(TmpPath);
    }
    TmpBytes.clear();
    TmpObjects.clear();
    TmpKeeping = false;
}

void cEDIGEO::ForgetKeptTmp(const QString& path)
{
    const auto kept = TmpKept.find(path);
    if (kept == TmpKept.end())
        return;
    TmpKeptBytes -= kept->bytes.size();
    if (kept->fd >= 0) {
        ::close(kept->fd);
        --TmpKeptFds;
    }
    TmpKept.erase(kept);
}

void cEDIGEO::ForgetKeptTmp()
{
    for (const stTmpKept& kept : std::as_const(TmpKept))
        if (kept.fd >= 0)
            ::close(kept.fd);
    TmpKeptFds = 0;
    TmpKept.clear();
    TmpKeptBytes = 0;
    TmpCompareBuffer = std::string();
}

const std::vector<stTmpObject>* cEDIGEO::KeptTmpObjects(const QString& path, int* lines) const
{
    const auto kept = TmpKept.constFind(path);
    if (kept == TmpKept.constEnd())
        return nullptr;
    if (lines)
        *lines = kept->lines;
    // The objects stand for the file only while it holds the bytes written.
    if (kept->fd < 0)
        return FileHolds(path, kept->bytes, &TmpCompareBuffer) ? &kept->objects : nullptr;
    // The name still stands for the file written (no link, no other file:
    // an inode stays in use, so never given to another file, while the
    // descriptor is open), and the file holds exactly the bytes written.
    struct stat entry {};
    const QByteArray local = QFile::encodeName(path);
    const bool same = ::lstat(local.constData(), &entry) == 0 && S_ISREG(entry.st_mode)
                      && entry.st_dev == kept->device && entry.st_ino == kept->inode
                      && entry.st_size == kept->bytes.size() && DescriptorHolds(kept->fd, kept->bytes, &TmpCompareBuffer);
    return same ? &kept->objects : nullptr;
}

// ---- The lines of the objects
//
// Each line goes into TmpBytes as the file gets it; the object it describes
// goes into TmpObjects as a reader of the file gets it back (the numbers as
// their text reads, the texts through the code page). What a reader would
// not get back as written (a text with a line break, a number that does not
// read back) leaves the class file to be read back from the file itself.

void cEDIGEO::EndTmpLine()
{
    TmpBytes += "\r\n";
}

void cEDIGEO::AppendTmpNumber(double value, double& back)
{
    const qsizetype start = TmpBytes.size();
    // The fast text writes "0.000" for a value that rounds to zero from
    // below, where the layout has "-0.000": Qt's text is written for those.
    if (std::isfinite(value) && std::abs(value) < 1e15 && !(std::signbit(value) && value > -0.001)) {
        if (AppendFixedThree(TmpBytes, value, back))
            return;
    } else {
        TmpBytes += TmpNumber(value).toLatin1();
    }
    const char* first = TmpBytes.constData() + start;
    const char* last = TmpBytes.constData() + TmpBytes.size();
    const auto [end, error] = std::from_chars(first, last, back);
    if (error != std::errc() || end != last || !std::isfinite(back) || last - first >= 64)
        TmpKeeping = false;
}

void cEDIGEO::AppendTmpPoint(const stEDIPoint& point, stEDIPoint& back, bool withZ)
{
    AppendTmpNumber(point.x, back.x);
    TmpBytes += ' ';
    AppendTmpNumber(point.y, back.y);
    if (withZ) {
        TmpBytes += ' ';
        AppendTmpNumber(point.z, back.z);
    }
}

QString cEDIGEO::AppendTmpString(const QString& text)
{
    const qsizetype start = TmpBytes.size();
    platform::AppendAnsi(TmpBytes, text);
    // Only a line break of the text gives a line break byte.
    bool plain = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r')
            TmpKeeping = false;
        else if (u >= 0x80)
            plain = false;
    }
    return plain ? text : platform::FromAnsi(TmpBytes.mid(start));
}

void cEDIGEO::WriteTmpLine(const char* line)
{
    TmpBytes += line;
    EndTmpLine();
}

void cEDIGEO::WriteTmpChains(const std::vector<std::vector<stEDIPoint>>& chains, stTmpObject& object)
{
    for (const auto& chain : chains) {
        if (chain.empty())
            TmpKeeping = false;
        TmpBytes += QByteArray::number(qsizetype(chain.size()));
        EndTmpLine();
        std::vector<stEDIPoint> back(chain.size());
        for (size_t i = 0; i < chain.size(); ++i) {
            AppendTmpPoint(chain[i], back[i], false);
            EndTmpLine();
        }
        object.parts.push_back(std::move(back));
    }
}

void cEDIGEO::WriteTmpTextObject(cVEC& record, const stEDIPoint& point, stTmpObject& object)
{
    TmpBytes += "XYZ:";
    AppendTmpPoint(point, object.point, true);
    EndTmpLine();
    static const QString textKey = QStringLiteral("TEX");
    object.items.reserve(size_t(std::max(record.AttributeCount(), 0)));
    for (int slot = 0; slot < record.AttributeCount(); ++slot) {
        const QString code = record.AttributeCode(slot);
        const QString value = record.AttributeValue(slot, false);
        const bool pointer = code == QLatin1String("ATR");
        const QString& key = pointer || code == QLatin1String("WRI") ? textKey : code;
        if (KeyReadsBack(key)) {
            // The key reads back as written and ends at the colon: the
            // item is the key and what the text reads back as.
            platform::AppendAnsi(TmpBytes, key);
            TmpBytes += ':';
            QString text = AppendTmpString(pointer ? record.TextOf(value, Model) : value);
            EndTmpLine();
            object.items.emplace_back(key, std::move(text));
            continue;
        }
        const QString line = key + u':' + (pointer ? record.TextOf(value, Model) : value);
        const QString back = AppendTmpString(line);
        EndTmpLine();
        // Read back, the item is split at its first colon and ends the
        // object when it looks like the start of another.
        const qsizetype colon = back.indexOf(u':');
        if (colon <= 0 || back.startsWith(QLatin1String("---")))
            TmpKeeping = false;
        object.items.emplace_back(back.left(colon), back.mid(colon + 1));
    }
}

void cEDIGEO::WriteTmpAttributes(const cVEC& record, stTmpObject& object)
{
    if (Mode == 1)
        return;
    cAttribut attributes(*this);
    attributes.Class = record.Class;
    for (int slot = 0; slot < record.AttributeCount(); ++slot)
        attributes.AddValue(record.AttributeCode(slot), record.AttributeValue(slot, false));
    // A missing value is written as the one blank whatever text an earlier
    // export left: the MIF/MID export gives it the text of its own run.
    const QString missing = MissingValueText;
    MissingValueText = QStringLiteral(" ");
    const QString row = attributes.GetValues();
    MissingValueText = missing;
    if (row.isEmpty())
        return;
    TmpBytes += "ATT:";
    object.row = AppendTmpString(row);
    object.hasRow = true;
    EndTmpLine();
}

int cEDIGEO::WriteTmpClass(cDefinition& definition)
{
    std::vector<cVEC*> records;
    for (auto& [key, record] : Vectors.Features)
        if (record->Class == &definition)
            records.push_back(record.get());
    return WriteTmpClass(definition, records);
}

int cEDIGEO::WriteTmpClass(cDefinition& definition, const std::vector<cVEC*>& records)
{
    // A link at the name is replaced by the file, as every output is
    // (OpenTmpFile opens without following it).
    const QString path = TmpFileOf(definition, false);
    if (path.isEmpty() || !OpenTmpFile(path)) {
        ShowError(QStringLiteral("création de ") + (path.isEmpty() ? definition.GetName() + kTmpExtension : path)
                  + QStringLiteral(" impossible"));
        return 0;
    }
    using Kind = stTmpObject::Kind;
    // Every line of the file ends in EndTmpLine's LF: an object's marker
    // line is preceded by the lines of the portions kept so far and by the
    // LFs of this one.
    const auto kept = TmpKept.constFind(path);
    int line = kept == TmpKept.constEnd() ? 0 : kept->lines;
    qsizetype counted = 0;
    TmpBytes += QByteArray::number(definition.Id);
    EndTmpLine();
    const auto start = [&](Kind kind) -> stTmpObject& {
        line += int(std::count(TmpBytes.cbegin() + counted, TmpBytes.cend(), '\n'));
        counted = TmpBytes.size();
        stTmpObject& object = TmpObjects.emplace_back();
        object.kind = kind;
        object.classId = definition.Id;
        object.line = line;
        return object;
    };
    const auto empty = [&](Kind kind, const char* marker, const cVEC& record) {
        stTmpObject& object = start(kind);
        object.empty = true;
        TmpBytes += "---VIDE ";
        WriteTmpLine(marker);
        WriteTmpAttributes(record, object);
        ++TmpObjectsWithoutGeometry;
    };
    for (cVEC* record : records) {
        if (record->Class != &definition || !record->Model || definition.ImportFlag != 1)
            continue;
        switch (record->Model->Kind) {
        case 2: {
            if (!record->Model->Dic)
                break;
            const bool text = IsTextLabel(record->Model->Dic->LAB);
            stEDIPoint point;
            if (!ObjectPoint(*record, point)) {
                if (text)
                    empty(Kind::Text, "TEXTE", *record);
                else
                    empty(Kind::Point, "POINT", *record);
                break;
            }
            if (text) {
                stTmpObject& object = start(Kind::Text);
                WriteTmpLine("---TEXTE");
                WriteTmpTextObject(*record, point, object);
            } else {
                stTmpObject& object = start(Kind::Point);
                WriteTmpLine("---POINT");
                TmpBytes += "POINT ";
                AppendTmpPoint(point, object.point, true);
                EndTmpLine();
                WriteTmpAttributes(*record, object);
            }
            ++GraphicsCreated;
            break;
        }
        case 3: {
            const auto chains = ArcChainsOf(*record);
            if (chains.empty()) {
                empty(Kind::Line, "LIGNE", *record);
                break;
            }
            stTmpObject& object = start(Kind::Line);
            WriteTmpLine("---LIGNE");
            WriteTmpLine("PLINE");
            WriteTmpChains(chains, object);
            WriteTmpAttributes(*record, object);
            break;
        }
        case 4: {
            std::vector<cVEC*> faces;
            record->LinkedOfKind(faces, 3);
            std::vector<std::vector<stEDIPoint>> rings;
            for (const cVEC* face : faces)
                for (auto& ring : ArcChainsOf(*face))
                    rings.push_back(std::move(ring));
            if (rings.empty()) {
                empty(Kind::Surface, "CONTOUR", *record);
                break;
            }
            stTmpObject& object = start(Kind::Surface);
            WriteTmpLine("---CONTOUR");
            TmpBytes += "Region ";
            TmpBytes += QByteArray::number(qsizetype(rings.size()));
            EndTmpLine();
            WriteTmpChains(rings, object);
            WriteTmpAttributes(*record, object);
            break;
        }
        default:
            break;
        }
    }
    CloseTmpFile();
    return 0;
}

void clVEC::WriteTmpFiles()
{
    // The records of each class, in store order, gathered in one pass.
    std::map<const cDefinition*, std::vector<cVEC*>> byClass;
    for (auto& [key, record] : Features)
        if (record->Class)
            byClass[record->Class].push_back(record.get());
    cReadFeedback* feedback = Reader.Feedback;
    if (feedback)
        feedback->SetRange(Reader.Classes.Count(), 1);
    int n = 0;
    static const std::vector<cVEC*> none;
    for (cDefinition* definition = Reader.Classes.First(); definition; definition = Reader.Classes.Next()) {
        if (feedback)
            feedback->SetPosition(n);
        ++n;
        const auto it = byClass.find(definition);
        Reader.WriteTmpClass(*definition, it == byClass.end() ? none : it->second);
    }
}

// ---- Reading the layout back

bool LoadTmpFile(const QString& path, QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = platform::FromAnsi(file.readAll());
    text.replace(kNewLine, QStringLiteral("\n"));
    lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return true;
}

namespace {

class TmpParser {
public:
    TmpParser(const QStringList& lines, std::vector<stTmpObject>& objects, QList<int>* portions)
        : Lines(lines), Objects(objects), Portions(portions)
    {
    }

    bool Run()
    {
        int classId = 0;
        while (At < Lines.size()) {
            const QString& line = Lines.at(At);
            bool isNumber = false;
            const int id = line.toInt(&isNumber);
            if (isNumber) {
                classId = id;
                if (Portions)
                    Portions->append(id);
                ++At;
                continue;
            }
            stTmpObject object;
            object.classId = classId;
            object.line = int(At);
            if (!Object(object))
                return false;
            Objects.push_back(std::move(object));
        }
        return true;
    }

    QString Error() const
    {
        return QStringLiteral("ligne %1 : %2").arg(At + 1).arg(Lines.value(At));
    }

private:
    bool Object(stTmpObject& object)
    {
        using Kind = stTmpObject::Kind;
        const QString marker = Lines.at(At);
        if (marker.startsWith(QLatin1String("---VIDE "))) {
            const QString kind = marker.mid(8);
            if (kind == QLatin1String("POINT"))
                object.kind = Kind::Point;
            else if (kind == QLatin1String("TEXTE"))
                object.kind = Kind::Text;
            else if (kind == QLatin1String("LIGNE"))
                object.kind = Kind::Line;
            else if (kind == QLatin1String("CONTOUR"))
                object.kind = Kind::Surface;
            else
                return false;
            object.empty = true;
            ++At;
            Row(object);
            return true;
        }
        if (marker == QLatin1String("---POINT")) {
            object.kind = Kind::Point;
            ++At;
            if (!Point(QStringLiteral("POINT "), u' ', object.point))
                return false;
            Row(object);
            return true;
        }
        if (marker == QLatin1String("---TEXTE")) {
            object.kind = Kind::Text;
            ++At;
            if (!Point(QStringLiteral("XYZ:"), u' ', object.point))
                return false;
            while (At < Lines.size() && !IsObjectStart(Lines.at(At))) {
                const QString& item = Lines.at(At);
                const qsizetype colon = item.indexOf(u':');
                if (colon <= 0)
                    return false;
                object.items.emplace_back(item.left(colon), item.mid(colon + 1));
                ++At;
            }
            return true;
        }
        if (marker == QLatin1String("---LIGNE")) {
            object.kind = Kind::Line;
            ++At;
            if (At >= Lines.size() || Lines.at(At) != QLatin1String("PLINE"))
                return false;
            ++At;
            // A part is a count line followed by a coordinate line; the
            // identity line of a next portion is followed by a marker.
            while (At + 1 < Lines.size() && IsCount(Lines.at(At)) && IsCoordinates(Lines.at(At + 1)))
                if (!Chain(object))
                    return false;
            if (object.parts.empty())
                return false;
            Row(object);
            return true;
        }
        if (marker == QLatin1String("---CONTOUR")) {
            object.kind = Kind::Surface;
            ++At;
            if (At >= Lines.size() || !Lines.at(At).startsWith(QLatin1String("Region ")))
                return false;
            bool ok = false;
            const int rings = Lines.at(At).mid(7).toInt(&ok);
            if (!ok || rings < 1)
                return false;
            ++At;
            for (int r = 0; r < rings; ++r)
                if (!Chain(object))
                    return false;
            Row(object);
            return true;
        }
        return false;
    }

    static bool IsObjectStart(const QString& line)
    {
        bool number = false;
        line.toInt(&number);
        return number || line.startsWith(QLatin1String("---"));
    }

    static bool IsCount(const QString& line)
    {
        bool ok = false;
        return line.toInt(&ok) >= 0 && ok;
    }

    bool IsCoordinates(const QString& line) const
    {
        double x = 0.0, y = 0.0;
        const QStringView view(line);
        return Number(edigeo::FieldOf(view, 1, u' '), x) && Number(edigeo::FieldOf(view, 2, u' '), y);
    }

    bool Number(QStringView text, double& value) const
    {
        value = edigeo::FieldToFloat(text, qQNaN());
        return !text.isEmpty() && !qIsNaN(value);
    }

    bool Point(const QString& prefix, QChar separator, stEDIPoint& point)
    {
        if (At >= Lines.size() || !Lines.at(At).startsWith(prefix))
            return false;
        const QStringView rest = QStringView(Lines.at(At)).mid(prefix.size());
        if (!Number(edigeo::FieldOf(rest, 1, separator), point.x) || !Number(edigeo::FieldOf(rest, 2, separator), point.y)
            || !Number(edigeo::FieldOf(rest, 3, separator), point.z))
            return false;
        ++At;
        return true;
    }

    bool Chain(stTmpObject& object)
    {
        if (At >= Lines.size() || !IsCount(Lines.at(At)))
            return false;
        const int count = Lines.at(At).toInt();
        ++At;
        std::vector<stEDIPoint> chain;
        for (int i = 0; i < count; ++i) {
            if (At >= Lines.size())
                return false;
            const QStringView line(Lines.at(At));
            stEDIPoint p;
            if (!Number(edigeo::FieldOf(line, 1, u' '), p.x) || !Number(edigeo::FieldOf(line, 2, u' '), p.y)
                || !edigeo::FieldOf(line, 3, u' ').isEmpty())
                return false;
            chain.push_back(p);
            ++At;
        }
        object.parts.push_back(std::move(chain));
        return true;
    }

    void Row(stTmpObject& object)
    {
        if (At < Lines.size() && Lines.at(At).startsWith(QLatin1String("ATT:"))) {
            object.row = Lines.at(At).mid(4);
            object.hasRow = true;
            ++At;
        }
    }

    const QStringList& Lines;
    std::vector<stTmpObject>& Objects;
    QList<int>* Portions;
    qsizetype At = 0;
};

} // namespace

bool ParseTmpLines(const QStringList& lines, std::vector<stTmpObject>& objects, QString* error,
                   QList<int>* portions)
{
    TmpParser parser(lines, objects, portions);
    if (parser.Run())
        return true;
    if (error)
        *error = parser.Error();
    return false;
}
