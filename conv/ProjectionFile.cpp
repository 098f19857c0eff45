// ProjectionFile.cpp - the reader of the projection file that lists the library's systems.
#include "conv/ProjectionFile.h"

#include <fstream>
#include <set>

namespace velconv {
namespace {

bool IsBlank(char c)
{
    // The carriage return counts as a blank because the file is opened in binary mode, where a
    // line ending in CR LF keeps its CR.
    return c == ' ' || c == '\t' || c == '\r';
}

std::size_t SkipBlanks(const std::string& line, std::size_t at)
{
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    return at;
}

// Reads one line of at most MaxLineLength bytes, without its end of line.
// Answers false at the end of the file; sets tooLong for a longer line.
bool ReadLine(std::istream& in, std::string& line, bool& tooLong)
{
    line.clear();
    tooLong = false;
    // An int, not a char, so that the byte 0xFF stays distinct from EOF.
    int c;
    bool any = false;
    while ((c = in.get()) != EOF) {
        any = true;
        if (c == '\n')
            return true;
        if (line.size() >= MaxLineLength) {
            // The excess bytes are dropped but still read up to the line feed, so the next call
            // starts on a new line.
            tooLong = true;
            continue;
        }
        line.push_back(static_cast<char>(c));
    }
    // True for a last line without a line feed. After a final line feed nothing more is read, so
    // no extra empty line is reported.
    return any;
}

} // namespace

// Reads name, description and definition in that order. entry is filled only after every check has
// passed, and its line number is left to the caller.
bool ParseSystemLine(const std::string& line, SystemEntry& entry, std::string& error)
{
    std::string fields[3];
    std::size_t at = 0;
    for (std::string& field : fields) {
        at = SkipBlanks(line, at);
        if (at >= line.size() || line[at] != '"') {
            error = "trois textes entre guillemets attendus";
            return false;
        }
        // A field ends at the next quotation mark, with no escape, so a field cannot contain one.
        // The blanks between fields may be left out.
        const std::size_t close = line.find('"', at + 1);
        if (close == std::string::npos) {
            error = "guillemet fermant manquant";
            return false;
        }
        field = line.substr(at + 1, close - at - 1);
        at = close + 1;
    }
    // Only blanks may follow the third text; a "#" remark there is refused.
    if (SkipBlanks(line, at) != line.size()) {
        error = "texte en trop apr\xE8s la d\xE9" "finition";
        return false;
    }
    if (fields[0].empty()) {
        error = "nom vide";
        return false;
    }
    if (fields[0].find('_') != std::string::npos) {
        error = "nom contenant \"_\"";
        return false;
    }
    // Converter::Find answers this name with its built-in system, so a listed one could not be
    // reached by name. The description may be empty, unlike the name and the definition.
    if (fields[0] == "WGS84") {
        error = "le nom \"WGS84\" est r\xE9serv\xE9";
        return false;
    }
    if (fields[2].empty()) {
        error = "d\xE9" "finition vide";
        return false;
    }
    entry.name = fields[0];
    entry.description = fields[1];
    entry.definition = fields[2];
    return true;
}

// All or nothing: systems gather in a local list that replaces entries only when the whole file
// was read. The first faulty line stops the reading with its number in the message. A file with no
// systems is accepted and gives an empty list.
FileStatus ReadProjectionFile(const std::string& path, std::vector<SystemEntry>& entries, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "fichier de projections illisible : " + path;
        return FileStatus::Unreadable;
    }
    std::vector<SystemEntry> read;
    std::set<std::string> names;
    std::string line;
    bool tooLong = false;
    for (int number = 1; ReadLine(in, line, tooLong); ++number) {
        const std::string where = path + ", ligne " + std::to_string(number) + " : ";
        if (tooLong) {
            error = where + "ligne trop longue";
            return FileStatus::Invalid;
        }
        const std::size_t first = SkipBlanks(line, 0);
        // Skipped lines still count in number, so the messages match what a text editor shows.
        if (first == line.size() || line[first] == '#')
            continue;
        SystemEntry entry;
        std::string reason;
        if (!ParseSystemLine(line, entry, reason)) {
            error = where + reason;
            return FileStatus::Invalid;
        }
        // insert reports false when the name is already there. The set holds its own copy, so the
        // entry can be moved into the list afterwards.
        if (!names.insert(entry.name).second) {
            error = where + "syst\xE8me \"" + entry.name + "\" d\xE9j\xE0 d\xE9" "fini";
            return FileStatus::Invalid;
        }
        // Kept with the entry so that Converter::SetSystems can name the line when PROJ refuses
        // its definition.
        entry.line = number;
        read.push_back(std::move(entry));
    }
    // ReadLine answers false for a read error as well as for the end of the file. Without this
    // test a list cut short by an error would pass for complete.
    if (in.bad()) {
        error = "erreur de lecture : " + path;
        return FileStatus::Unreadable;
    }
    entries = std::move(read);
    return FileStatus::Read;
}

} // namespace velconv
