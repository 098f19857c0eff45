// Utilities.cpp: texts, numbers, colours, files, messages and network queries
// shared by the whole program.
#include "drawing/binding/EngineBinding.h"
#include "drawing/common/Utilities.h"
#include "drawing/common/NumberText.h"

#include "platform/EventLoop.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Network.h"
#include "platform/ProgramDir.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString SettingsFolder;
QString ModelsFolder;
QString TempFolder;
QString LastSelectionFolder;

// ---- Messages and cursor ----

void ShowError(const QString& text)
{
    platform::ShowError(text);
}

void ShowInfo(const QString& text, const QString& /*caption*/)
{
    platform::ShowInfo(text);
}

int AskYesNo(const QString& text)
{
    return ModalResultToCode(platform::AskYesNo(text));
}

int ModalResultToCode(int modalResult)
{
    switch (modalResult) {
    case platform::mrNone: return -1;
    case platform::mrOk:
    case platform::mrYes: return 1;
    case platform::mrNo: return 2;
    case platform::mrRetry: return 3;
    case platform::mrIgnore: return 4;
    case platform::mrYesToAll: return 10;
    case platform::mrNoToAll: return 20;
    default: return 0;
    }
}

void SetWaitCursor(int flag)
{
    platform::SetWaitCursor(flag != 0);
}

// ---- Fields and texts ----

namespace {
bool IsBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20;
}

QString TrimLeftBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && IsBlankOrControl(text[i]))
        ++i;
    return text.mid(i);
}

QString TrimRightBlanks(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && IsBlankOrControl(text[n - 1]))
        --n;
    return text.left(n);
}

QString ReplaceAll(QString text, QChar from, QChar to)
{
    return text.replace(from, to);
}
} // namespace

QString TrimBlanks(const QString& text)
{
    return TrimRightBlanks(TrimLeftBlanks(text));
}

QString GetField(const QString& text, int n, const QString& separator)
{
    if (separator.isEmpty())
        return QString();
    const QChar c = separator[0];
    const bool blank = c == QLatin1Char(' ');
    int field = 1;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != c) {
            ++i;
            continue;
        }
        if (field == n)
            return text.mid(start, i - start);
        ++i;
        if (blank) {
            while (i < text.size() && text[i] == c)
                ++i;
        }
        ++field;
        start = i;
    }
    return field == n ? text.mid(start) : QString();
}

QString FieldsFrom(const QString& text, int n, const QString& separator)
{
    if (text.isEmpty() || separator.isEmpty() || n < 1)
        return QString();
    const QChar c = separator[0];
    const bool blank = c == QLatin1Char(' ');
    const QString t = blank ? TrimBlanks(text) : text;
    if (n == 1)
        return t;
    int counter = 1;
    qsizetype i = 0;
    while (i < t.size()) {
        if (t[i] != c) {
            ++i;
            continue;
        }
        ++counter;
        ++i;
        if (blank) {
            while (i < t.size() && t[i] == c)
                ++i;
        }
        if (counter == n)
            return t.mid(i);
    }
    return QString();
}

int SplitText(const QString& text, const QString& separator, QStringList& list)
{
    if (text.isEmpty())
        return 0;
    const bool blank = separator == QLatin1String(" ");
    QString t = blank ? TrimBlanks(text) : text;
    list.clear();
    if (!separator.isEmpty()) {
        qsizetype p;
        while ((p = t.indexOf(separator)) >= 0) {
            list << t.left(p);
            // One character is passed: the callers' separators are one character.
            t = TrimLeftBlanks(t.mid(p + 1));
            if (blank)
                t = TrimRightBlanks(t);
        }
    }
    list << t;
    return static_cast<int>(list.size());
}

QString WrapText(const QString& text, int width)
{
    QString result;
    int sum = 0;
    for (int n = 1;; ++n) {
        const QString word = GetField(text, n, QStringLiteral(" "));
        if (word.isEmpty())
            break;
        if (sum > width) {
            result += QLatin1Char('\n') + word;
            sum = 0;
        } else {
            result += QLatin1Char(' ') + word;
            sum += static_cast<int>(word.size());
        }
    }
    return result;
}

QString BlankToSpace(const QString& text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

QString ReplaceChar(const QString& text, char a, char b)
{
    const auto from = static_cast<unsigned char>(a);
    if (from >= 0x80)
        return text;
    return ReplaceAll(text, QChar(from), QChar(static_cast<unsigned char>(b)));
}

QString SpacesToUnderscores(const QString& text)
{
    return ReplaceAll(text, QLatin1Char(' '), QLatin1Char('_'));
}

QString SpacesToUnderscores2(const QString& text)
{
    return SpacesToUnderscores(text);
}

QString NameToIdentifier(const QString& text)
{
    return SpacesToUnderscores(TrimBlanks(text));
}

QString QuotesToSpaces(const QString& text)
{
    return ReplaceAll(text, QLatin1Char('"'), QLatin1Char(' '));
}

// ---- Numbers ----

namespace {
// The "C" locale of the conversions, made once for the process.
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}
} // namespace

double TextToFloat(const QString& text, double defaultValue)
{
    if (text.isEmpty())
        return 0.0;
    const QByteArray bytes = text.toUtf8();
    const char* begin = bytes.constData();
    char* end = nullptr;
    const double value = strtod_l(begin, &end, CLocale());
    // A NUL inside the text also stops the conversion short of the end.
    if (end == begin || end != begin + bytes.size())
        return defaultValue;
    return value;
}

QString FormatNumber(int decimals, int plus, double value)
{
    QString text;
    if (decimals >= 0 && decimals <= 6) {
        text = QString::number(value, 'f', decimals);
        // A value that rounds to zero is shown without a minus sign.
        if (text.startsWith(QLatin1Char('-'))
            && std::all_of(text.cbegin() + 1, text.cend(), [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); }))
            text.remove(0, 1);
    } else {
        AppendGeneral15(text, value);
    }
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    if (plus != 0 && value >= 0)
        text.prepend(QLatin1Char('+'));
    return text;
}

bool IsBetween(double a, double b, double x)
{
    return (a <= b) ? (a <= x && x <= b) : (b <= x && x <= a);
}

int32_t SwapBytes32(int32_t value)
{
    const auto u = static_cast<uint32_t>(value);
    return static_cast<int32_t>(((u & 0xFFu) << 24) | ((u & 0xFF00u) << 8) | ((u >> 8) & 0xFF00u) | (u >> 24));
}

// ---- Colours ----

QString RgbIntToText(int32_t colour)
{
    const auto u = static_cast<uint32_t>(colour);
    return QStringLiteral("%1,%2,%3").arg(u & 0xFF).arg((u >> 8) & 0xFF).arg((u >> 16) & 0xFF);
}

QString ColorIntToText(int32_t colour)
{
    const int64_t c = colour;
    const int64_t r = c % 256;
    const int64_t t = (c - r) / 256;
    const int64_t g = t % 256;
    const int64_t b = ((t - g) / 256) % 256;
    return QStringLiteral("%1,%2,%3").arg(r).arg(g).arg(b);
}

int32_t ColorTextToInt(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("ByLayer") || text == QLatin1String("ByBlock"))
        return 0;
    int32_t o1 = 0, o2 = 0, red = 0, green = 0, blue = 0;
    lcColorToVal(text, &o1, &o2, &red, &green, &blue);
    return blue * 65536 + green * 256 + red;
}

int32_t ColorIntToIndex(int32_t colour)
{
    int32_t index = 0, kind = 0, red = 0, green = 0, blue = 0;
    lcColorToVal(ColorIntToText(colour), &index, &kind, &red, &green, &blue);
    if (kind == 0)
        return 0;
    if (kind == 256)
        return 256;
    return index;
}

int32_t PaletteToRgb(int32_t index)
{
    int32_t red = 0, green = 0, blue = 0;
    lcColorGetPalette(index, &red, &green, &blue);
    return blue * 65536 + green * 256 + red;
}

QString KmlColor(int32_t colour, int percent)
{
    // The percent and the colour come from settings files (a hand-edited .KNI
    // may hold any number): a percent outside 0..100 counts as the nearer end
    // and only the colour's three low bytes are written, so the text is always
    // the eight digits aabbggrr and the product stays an int.
    const auto alpha = static_cast<uint32_t>(std::clamp(percent, 0, 100) * 255 / 100);
    return QString::number(alpha, 16).toUpper().rightJustified(2, QLatin1Char('0'))
           + QString::number(static_cast<uint32_t>(colour) & 0xFFFFFFu, 16).toUpper().rightJustified(6, QLatin1Char('0'));
}

// ---- Files, folders and settings ----

QString ProgramFolder()
{
    QString folder = platform::ProgramDir();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

namespace {
QString FileNamePart(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}
} // namespace

QString FileNameNoExt(const QString& path)
{
    const QString name = FileNamePart(path);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

namespace {
bool IsForbiddenInName(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c)
           || c.category() == QChar::Other_Control;
}

// The name with its forbidden characters replaced and its leading dots and
// blanks dropped, cut as asked; "" when nothing is left.
QString CleanBaseName(const QString& name, bool cutAtFirstDot)
{
    QString base;
    base.reserve(name.size());
    for (QChar c : name)
        base += IsForbiddenInName(c) ? QLatin1Char('_') : c;
    qsizetype start = 0;
    while (start < base.size() && (base[start] == QLatin1Char('.') || base[start] == QLatin1Char(' ')))
        ++start;
    base = base.mid(start);
    if (cutAtFirstDot) {
        const qsizetype dot = base.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            base.truncate(dot);
    }
    // Cut between characters (a surrogate pair stays whole) once the UTF-8
    // form would exceed the limit.
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < base.size(); ++i) {
        const bool pair = base[i].isHighSurrogate() && i + 1 < base.size() && base[i + 1].isLowSurrogate();
        const qsizetype size = pair ? 4 : base[i].unicode() < 0x80 ? 1 : base[i].unicode() < 0x800 ? 2 : 3;
        if (bytes + size > kOutputBaseNameMaxBytes) {
            base.truncate(i);
            break;
        }
        bytes += size;
        if (pair)
            ++i;
    }
    return base;
}
} // namespace

QString OutputBaseName(const QString& name, const QString& fallback, bool cutAtFirstDot)
{
    QString base = CleanBaseName(name, cutAtFirstDot);
    if (base.isEmpty())
        base = CleanBaseName(fallback, cutAtFirstDot);
    return base.isEmpty() ? QStringLiteral("_") : base;
}

QString OutputFileName(const QString& folder, const QString& name, const QString& extension,
                       const QString& fallback, bool cutAtFirstDot)
{
    const QString dir = QDir::cleanPath(folder);
    const QString file = OutputBaseName(name, fallback, cutAtFirstDot) + extension;
    const QString path = dir + QLatin1Char('/') + file;
    // What stands at one plain component and is no link (or nothing at all)
    // lies in the folder itself, whatever the folder's real path: only a
    // link needs its target, and the folder's real path, resolved.
    struct stat entry {};
    const QByteArray local = QFile::encodeName(path);
    if (::lstat(local.constData(), &entry) != 0 || !S_ISLNK(entry.st_mode)) {
        const bool plain = !file.contains(QLatin1Char('/')) && file != QLatin1String(".") && file != QLatin1String("..");
        return plain ? path : QString();
    }
    QString canonicalDir = QFileInfo(dir).canonicalFilePath();
    if (canonicalDir.isEmpty())
        canonicalDir = QDir::cleanPath(QDir(dir).absolutePath());
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return QString();
    return QFileInfo(target).absolutePath() == canonicalDir ? path : QString();
}

bool FileHolds(const QString& path, const QByteArray& bytes, std::string* buffer)
{
    const QByteArray local = QFile::encodeName(path);
    // A link at the name is not the file.
    const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat status {};
    const bool same = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == bytes.size()
                      && DescriptorHolds(fd, bytes, buffer);
    ::close(fd);
    return same;
}

int ReadPlainFile(const QString& path, QByteArray& bytes, qint64 maxSize)
{
    // Emptied, its buffer kept: a reader of file after file reuses it.
    bytes.resize(0);
    // A name with a null character names no file (Qt's rule as well).
    if (path.isEmpty() || path.contains(QChar(0)))
        return -1;
    const QByteArray local = QFile::encodeName(path);
    struct stat status {};
    // Looked at before it is opened: opening a device or a pipe could wait.
    if (::stat(local.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    if (status.st_size > maxSize)
        return 0;
    const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    // Read to its end, whatever its size has become since it was looked at.
    bytes.resize(qsizetype(status.st_size) + 1);
    qsizetype got = 0;
    bool failed = false;
    for (;;) {
        if (got == bytes.size()) {
            if (got > maxSize)
                break;
            bytes.resize(got + qMax<qsizetype>(got, 4096));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed = n < 0;
            break;
        }
        got += n;
    }
    ::close(fd);
    if (failed || got > maxSize) {
        bytes.resize(0);
        return 0;
    }
    bytes.truncate(got);
    return 1;
}

bool DescriptorHolds(int fd, const QByteArray& bytes, std::string* buffer)
{
    const size_t size = size_t(bytes.size());
    if (size == 0)
        return true;
    std::string own;
    std::string& read = buffer ? *buffer : own;
    if (read.size() < size)
        read.resize(size);
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, read.data() + got, size - got, off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    return got == size && std::memcmp(read.data(), bytes.constData(), size) == 0;
}

bool ReplaceLinkAt(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isSymLink())
        return true;
    // Removing a link removes the link itself, never its target.
    return QFile::remove(path);
}

bool OpenReplacingLink(QFile& file)
{
    const QString path = file.fileName();
    if (!ReplaceLinkAt(path))
        return false;
    // Truncating a file whose last contents are still being written out
    // makes the file system settle them first (about a millisecond a file
    // here, most of a re-export's time): a plain file of our own, with no
    // other name, that we may write is removed and made again instead, with
    // its former permissions, which is the same file to every reader.
    const QByteArray name = QFile::encodeName(path);
    struct stat old {};
    const bool renew = !name.isEmpty() && ::lstat(name.constData(), &old) == 0 && S_ISREG(old.st_mode)
                       && old.st_nlink == 1 && old.st_uid == ::geteuid() && ::access(name.constData(), W_OK) == 0
                       && ::unlink(name.constData()) == 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (renew)
        ::fchmod(file.handle(), old.st_mode & 07777);
    return true;
}

bool OpenForRewrite(QFile& file)
{
    if (!ReplaceLinkAt(file.fileName()))
        return false;
    // A write-only open empties the file (QFile); read and write does not.
    if (file.open(QIODevice::ReadWrite))
        return true;
    return OpenReplacingLink(file);
}

bool EndRewrite(QFile& file)
{
    if (!file.isOpen() || !file.flush())
        return false;
    struct stat status {};
    const qint64 end = file.pos();
    if (::fstat(file.handle(), &status) == 0 && (!S_ISREG(status.st_mode) || status.st_size == end))
        return true;
    return ::ftruncate(file.handle(), end) == 0;
}

QString ShortPathText(const QString& path)
{
    if (path.size() < 20)
        return path;
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    return path.left(6) + QStringLiteral(".../") + FileNameNoExt(path) + extension;
}

QString LastPathPart(const QString& path)
{
    const QString sep = QStringLiteral("/");
    // The root of an absolute path plays the part of a drive name.
    const QString rest = path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
    QString last;
    for (int n = 1;; ++n) {
        const QString part = GetField(rest, n, sep);
        if (part.isEmpty())
            return last;
        last = part;
    }
}

QString UrlLastPart(const QString& text)
{
    QString last;
    for (int n = 1;; ++n) {
        const QString part = FieldsFrom(text, n, QStringLiteral("/"));
        if (part.isEmpty())
            return last;
        last = part;
    }
}

QString ListSubFolders(const QString& folder)
{
    QString names;
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        names += entry.fileName() + QLatin1Char('|');
    }
    return names;
}

void WriteSettings(const QString& section, const QString& key, const QString& value)
{
    platform::IniFile ini(SettingsFolder + QStringLiteral("/Talvoren.ini"));
    ini.WriteString(section, key, value);
}

// ---- Network ----

int InternetConnected()
{
    return platform::MachineIsOnline() ? 1 : 0;
}

QString LocalAddress(int flag)
{
    return flag == 1 ? platform::HostName() : platform::LocalIPv4Address();
}

// ---- ZIP archive of one file ----

namespace {
void PutLe16(QByteArray& out, uint32_t v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

void PutLe32(QByteArray& out, uint32_t v)
{
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

// Date and time of a file in the MS-DOS form of ZIP headers (from 1980 on).
void DosDateTime(const QDateTime& when, uint32_t& dosDate, uint32_t& dosTime)
{
    const QDate d = when.date();
    const QTime t = when.time();
    if (!d.isValid() || d.year() < 1980) {
        dosDate = (0u << 9) | (1u << 5) | 1u;
        dosTime = 0;
        return;
    }
    dosDate = (static_cast<uint32_t>(std::min(d.year(), 2107) - 1980) << 9) | (static_cast<uint32_t>(d.month()) << 5)
              | static_cast<uint32_t>(d.day());
    dosTime = (static_cast<uint32_t>(t.hour()) << 11) | (static_cast<uint32_t>(t.minute()) << 5)
              | static_cast<uint32_t>(t.second() / 2);
}

QByteArray FileHeader(bool central, const QByteArray& name, bool utf8Name, uint32_t dosDate, uint32_t dosTime,
                      uint32_t crc, uint32_t compressed, uint32_t size)
{
    QByteArray h;
    PutLe32(h, central ? 0x02014b50u : 0x04034b50u);
    if (central)
        PutLe16(h, 20); // made by: MS-DOS attributes, version 2.0
    PutLe16(h, 20);     // needed to extract: 2.0 (deflate)
    PutLe16(h, utf8Name ? 0x0800u : 0u);
    PutLe16(h, 8); // deflate
    PutLe16(h, dosTime);
    PutLe16(h, dosDate);
    PutLe32(h, crc);
    PutLe32(h, compressed);
    PutLe32(h, size);
    PutLe16(h, static_cast<uint32_t>(name.size()));
    PutLe16(h, 0); // extra field
    if (central) {
        PutLe16(h, 0); // comment
        PutLe16(h, 0); // disk
        PutLe16(h, 0); // internal attributes
        PutLe32(h, 0); // external attributes
        PutLe32(h, 0); // offset of the local header: the member is the first
    }
    h.append(name);
    return h;
}
} // namespace

cZipDeflate::cZipDeflate() : stream(std::make_unique<z_stream_s>())
{
    *stream = z_stream_s{};
    // Negative window bits: a raw deflate stream, as ZIP members hold it.
    ok = deflateInit2(stream.get(), Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

cZipDeflate::~cZipDeflate()
{
    deflateEnd(stream.get());
}

bool cZipDeflate::Deflate(const char* data, qsizetype size, int flush)
{
    if (!ok)
        return false;
    char outBuffer[65536];
    stream->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream->avail_in = static_cast<uInt>(size);
    do {
        stream->next_out = reinterpret_cast<Bytef*>(outBuffer);
        stream->avail_out = sizeof outBuffer;
        if (deflate(stream.get(), flush) == Z_STREAM_ERROR) {
            ok = false;
            break;
        }
        compressed.append(outBuffer, static_cast<qsizetype>(sizeof outBuffer - stream->avail_out));
    } while (stream->avail_out == 0);
    return ok;
}

bool cZipDeflate::Add(const char* data, qsizetype size)
{
    return Deflate(data, size, Z_NO_FLUSH);
}

bool cZipDeflate::Finish()
{
    return Deflate(nullptr, 0, Z_FINISH);
}

bool WriteZipOfOneMember(const QString& archive, const QString& member, const QDateTime& modified, uint32_t crc,
                         qint64 size, const QByteArray& compressed)
{
    // The member lies in one ZIP file of at most 4 GiB (no ZIP64 records).
    if (size >= 0xFFFFFFFFLL || compressed.size() >= 0xFFFFFFFFLL)
        return false;
    const bool ascii = std::all_of(member.cbegin(), member.cend(), [](QChar c) { return c.unicode() < 0x80; });
    const QByteArray name = member.toUtf8();
    uint32_t dosDate = 0, dosTime = 0;
    DosDateTime(modified, dosDate, dosTime);

    const auto packed = static_cast<uint32_t>(compressed.size());
    const auto plain = static_cast<uint32_t>(size);
    const QByteArray local = FileHeader(false, name, !ascii, dosDate, dosTime, crc, packed, plain);
    const QByteArray central = FileHeader(true, name, !ascii, dosDate, dosTime, crc, packed, plain);
    QByteArray end;
    PutLe32(end, 0x06054b50u);
    PutLe16(end, 0); // this disk
    PutLe16(end, 0); // disk of the central directory
    PutLe16(end, 1); // entries on this disk
    PutLe16(end, 1); // entries in all
    PutLe32(end, static_cast<uint32_t>(central.size()));
    PutLe32(end, static_cast<uint32_t>(local.size() + compressed.size()));
    PutLe16(end, 0); // comment

    // QSaveFile writes into a link's target: the link goes first.
    QSaveFile out(archive);
    if (!ReplaceLinkAt(archive) || !out.open(QIODevice::WriteOnly))
        return false;
    out.write(local);
    out.write(compressed);
    out.write(central);
    out.write(end);
    return out.commit();
}

bool ZipOneFile(const QString& file, const QString& archive, const QString& member)
{
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile()) {
        ShowInfo(QStringLiteral("Fichier '") + file + QStringLiteral("' inconnu"));
        return false;
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    if (in.size() >= 0xFFFFFFFFLL)
        return false;
    cZipDeflate deflated;
    uLong crc = crc32(0L, Z_NULL, 0);
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk.constData()), static_cast<uInt>(chunk.size()));
        if (!deflated.Add(chunk.constData(), chunk.size()))
            return false;
    }
    if (!deflated.Finish())
        return false;
    return WriteZipOfOneMember(archive, member.isEmpty() ? info.fileName() : member, info.lastModified(),
                               static_cast<uint32_t>(crc), in.size(), deflated.Compressed());
}
