#pragma once
// Utilities.h: the small free functions every part of the program uses:
// message boxes, separated fields, number and colour texts, file-name and
// folder functions, the shared settings writer, the one-file ZIP writer and
// the network queries. Texts are QString; field numbers count from 1.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <string>

class QDateTime;
class QFile;
struct z_stream_s;

// The per-user settings folder ("general"), without a trailing separator; set
// at start-up.
extern QString SettingsFolder;
// The per-user models folder ("Modeles") of the batch models and chains,
// without a trailing separator; set at start-up.
extern QString ModelsFolder;
// The per-user temporary folder ("Temp"), without a trailing separator; set at
// start-up. While it is empty the program folder's "Temp" stands for it.
extern QString TempFolder;
// The folder, with its trailing separator, of the first file picked with the
// exchange-selection dialog's file button; the export windows offer it.
extern QString LastSelectionFolder;

// ---- Messages and cursor (through the platform message seam) ----

// A beep, then a modal error box with the text and OK.
void ShowError(const QString& text);
// Processes pending events, then a modal information box with the text and
// OK; the caption is not shown (the box carries the standard caption).
void ShowInfo(const QString& text, const QString& caption = QString());
// A modal Yes/No box; answers ModalResultToCode of the button pressed
// (1 Yes, 2 No, -1 closed without an answer). Callers go on only on 1.
int AskYesNo(const QString& text);
// Maps a modal result (platform::ModalResult) to the program's answer codes:
// 0 → -1, OK or Yes → 1, No → 2, Retry → 3, Ignore → 4, Yes to all → 10,
// No to all → 20, anything else → 0.
int ModalResultToCode(int modalResult);
// The hourglass cursor when flag is not 0, the normal one when 0; then
// processes pending events.
void SetWaitCursor(int flag);

// ---- Fields and texts ----

// Field n of the text split on the first character of the separator; a run
// of blanks counts as one blank separator. Empty for a missing field.
// GetField("a||b", 3, "|") is "b"; GetField("  x  y ", 2, " ") is "x".
QString GetField(const QString& text, int n, const QString& separator);
// The rest of the text from field n on, separators kept; with a blank
// separator the text is trimmed first. FieldsFrom("a|b|c", 2, "|") is "b|c".
QString FieldsFrom(const QString& text, int n, const QString& separator);
// Fills the list with the fields of the text and answers their number; every
// field after the first loses its leading blanks (and its trailing ones with a
// blank separator). An empty text answers 0 and leaves the list as it was.
int SplitText(const QString& text, const QString& separator, QStringList& list);
// Word wrap: a line break before the next word once a line's words exceed the
// width. The result begins with a blank; a text beginning with a blank gives "".
QString WrapText(const QString& text, int width);
// An empty text becomes " "; any other text comes back unchanged.
QString BlankToSpace(const QString& text);
// Every character a replaced by b; a is an 8-bit character, so a character
// of code 128 or above never matches.
QString ReplaceChar(const QString& text, char a, char b);
// Every blank replaced by "_".
QString SpacesToUnderscores(const QString& text);
QString SpacesToUnderscores2(const QString& text);
// Trimmed of blanks and control characters, then every blank replaced by "_".
QString NameToIdentifier(const QString& text);
// Every double quote replaced by a blank.
QString QuotesToSpaces(const QString& text);
// The text without its leading and trailing blanks and control characters
// (every character up to U+0020).
QString TrimBlanks(const QString& text);

// ---- Numbers ----

// The number written in the text with "." as decimal point, whatever the
// user's locale: leading blanks and a sign allowed, exponent allowed. The
// default when anything follows the number (blanks, a "," ...) or when the
// text is no number; 0 for an empty text.
double TextToFloat(const QString& text, double defaultValue);
// The value with k decimals (0 to 6; rounded, no thousands separator, the
// user's decimal separator), or the general text for any other k; preceded by
// "+" when plus is not 0 and the value is not negative. For display only.
QString FormatNumber(int decimals, int plus, double value);
// True when x lies between a and b inclusive, a and b in either order.
bool IsBetween(double a, double b, double x);
// The four bytes in reverse order.
int32_t SwapBytes32(int32_t value);

// ---- Colours (packed 0x00BBGGRR; colour texts "R,G,B") ----

// Red, green and blue bytes of the packed colour joined by ",": 255 → "255,0,0".
QString RgbIntToText(int32_t colour);
// The same text through truncating remainders (negative values give
// components that are negative or 0).
QString ColorIntToText(int32_t colour);
// The packed colour of a colour text as the engine reads it: 0 for "",
// "ByLayer" and "ByBlock"; 0 as well without the engine.
int32_t ColorTextToInt(const QString& text);
// The engine colour index of a packed colour: 0 for a colour the engine reads
// as "ByBlock", 256 for "ByLayer", otherwise its index.
int32_t ColorIntToIndex(int32_t colour);
// The packed colour of an engine palette index (0 without the engine).
int32_t PaletteToRgb(int32_t index);
// Opacity percent · 255 / 100 as two upper-case hexadecimal digits, then the
// packed colour on at least six: KmlColor(255, 50) is "7F0000FF".
QString KmlColor(int32_t colour, int percent);

// ---- Files, folders and settings ----

// The program folder with a trailing "/".
QString ProgramFolder();
// The file name without its folder, cut at its first ".": "/d/a.b.c" → "a".
QString FileNameNoExt(const QString& path);
// ---- Output names built from data (every exporter names its files here)

// The most bytes (UTF-8) of a base name that OutputBaseName keeps.
inline constexpr int kOutputBaseNameMaxBytes = 200;

// The base name of an output file made from a text of the data (a class
// definition, a cell of a name table): every "/ \ : * ? \" < > |" and every
// control character becomes "_"; leading dots and blanks are dropped; with
// cutAtFirstDot everything from the first remaining "." on goes ("ZONE.A
// (Surf)" gives "ZONE"); at most kOutputBaseNameMaxBytes bytes stay, cut
// between characters. An empty result takes the fallback (the row's label)
// made safe the same way, and "_" when that is empty too. "A/B" gives "A_B",
// ".hidden" gives "hidden", "..." gives the fallback.
QString OutputBaseName(const QString& name, const QString& fallback, bool cutAtFirstDot = false);
// The path of an output file: folder + "/" + OutputBaseName(...) + extension
// (folder without its trailing "/"), provided that file lies inside the
// folder once links are resolved: an existing link to a file elsewhere, or a
// dangling link, answers "" and the caller writes nothing there.
QString OutputFileName(const QString& folder, const QString& name, const QString& extension,
                       const QString& fallback, bool cutAtFirstDot = false);

// Makes room for a file of its own at path: a symbolic link there (to a
// file, a folder or nothing) is removed, so that the file written next
// replaces the link instead of writing through it into its target. Answers
// false when a link stays there. Every exporter calls it (or
// OpenReplacingLink) before writing a file.
bool ReplaceLinkAt(const QString& path);
// Whether the plain file at path (no link) holds exactly bytes: its size looked at
// first, then its bytes read in one call (into *buffer when given, kept by
// the caller from one file to the next) and compared.
bool FileHolds(const QString& path, const QByteArray& bytes, std::string* buffer = nullptr);
// The bytes of the regular file at path (a link followed): 1 when read; 0,
// bytes empty, for a regular file that cannot be opened for reading or is
// larger than maxSize; -1, bytes empty, when nothing there is a regular file
// (missing, a folder, a device). One look at the file and one descriptor,
// with none of a QFile's buffering: readers of many small files call it,
// bytes keeping its buffer from one file to the next.
int ReadPlainFile(const QString& path, QByteArray& bytes, qint64 maxSize);
// Whether the first bytes.size() bytes of the open file fd are bytes, read
// from its start whatever its offset (the caller has checked its size).
bool DescriptorHolds(int fd, const QByteArray& bytes, std::string* buffer = nullptr);
// Opens file for writing after ReplaceLinkAt on its name: an existing file
// is emptied (a plain file of the user's own made anew with its
// permissions, any other truncated), a link is replaced by a new file.
bool OpenReplacingLink(QFile& file);
// Opens file for writing new contents over its old ones, after ReplaceLinkAt
// on its name: an existing file keeps its place on disk, its permissions
// and its other names, and EndRewrite cuts off what is left of its old
// contents, so that it ends as a truncated file would. Neither emptied nor
// removed first, the file does not make the file system settle its old
// contents or find room for a new file. A file this user may not read is
// opened by OpenReplacingLink instead.
bool OpenForRewrite(QFile& file);
// Ends a rewrite: what is buffered is written and the file cut at the
// current position. False when either fails.
bool EndRewrite(QFile& file);

// A path of fewer than 20 characters unchanged; a longer one as its first 6
// characters, ".../", the file name without extension and the extension.
QString ShortPathText(const QString& path);
// The last non-empty "/"-separated part before the first empty one, the root
// "/" of an absolute path skipped: "/data/lots/" → "lots".
QString LastPathPart(const QString& path);
// The part after the last "/" (a text ending in "/" gives its last part with
// that "/"; a text without "/" comes back whole).
QString UrlLastPart(const QString& text);
// The names of the folder's sub-folders, each followed by "|", sorted by
// name; symbolic links and names beginning with "." are left out.
QString ListSubFolders(const QString& folder);
// Writes key = value into the section of SettingsFolder + "/Talvoren.ini"
// (created when missing).
void WriteSettings(const QString& section, const QString& key, const QString& value);
// Creates (or replaces) the ZIP archive holding the file as its only member,
// named member (by default the file's name without folder) and compressed
// with deflate. A KMZ names its document "doc.kml": readers look for a
// lower-case ".kml" member. When the file does not exist: the information
// box "Fichier '<file>' inconnu" and nothing is written. Answers whether the
// archive was written.
bool ZipOneFile(const QString& file, const QString& archive, const QString& member = QString());

// The bytes of one ZIP member deflated as ZipOneFile deflates them (a raw
// stream, the default level and strategy), given piece by piece: the same
// compressed bytes however the pieces are cut.
class cZipDeflate {
public:
    cZipDeflate();
    ~cZipDeflate();
    cZipDeflate(const cZipDeflate&) = delete;
    cZipDeflate& operator=(const cZipDeflate&) = delete;
    // False once the stream failed (nothing more is taken).
    bool Add(const char* data, qsizetype size);
    // Ends the stream; false when it failed.
    bool Finish();
    const QByteArray& Compressed() const { return compressed; }

private:
    bool Deflate(const char* data, qsizetype size, int flush);
    std::unique_ptr<z_stream_s> stream;
    QByteArray compressed;
    bool ok = false;
};

// Creates (or replaces, through a temporary file) the ZIP archive of one
// member deflated by cZipDeflate: its name, the date of its file, the CRC-32
// and size of its bytes. False when the archive could not be written or
// the member is too large for a ZIP file without ZIP64 records.
bool WriteZipOfOneMember(const QString& archive, const QString& member, const QDateTime& modified, uint32_t crc,
                         qint64 size, const QByteArray& compressed);

// ---- Network ----

// 1 when the machine has an up, non-loopback network interface, else 0.
int InternetConnected();
// Flag 1: the host name; any other flag: the local IPv4 address. Empty when
// unknown.
QString LocalAddress(int flag);
