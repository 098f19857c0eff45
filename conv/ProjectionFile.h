// ProjectionFile.h - the reader of the projection file that lists the library's systems.
#pragma once

#include <string>
#include <vector>

namespace velconv {

// One system of the projection file, e.g. name "LT 93", description
// "Lambert 93 (RGF93)", definition "EPSG:2154". Texts are Latin-1 bytes.
struct SystemEntry {
    std::string name;
    std::string description;
    std::string definition;
    int line = 0; // 1-based line number in the file

    bool operator==(const SystemEntry& other) const
    {
        return name == other.name && description == other.description && definition == other.definition;
    }
};

// Longest line the reader takes, in bytes.
inline constexpr std::size_t MaxLineLength = 4096;

// Reads one system line `"NAME" "Description" "Definition"` (blanks between
// and around the quoted texts). Answers false with a reason in error.
bool ParseSystemLine(const std::string& line, SystemEntry& entry, std::string& error);

enum class FileStatus { Read, Unreadable, Invalid };

// Reads the projection file at path (file system encoding): every line that is
// neither blank nor starts with "#" must be a system line with a valid,
// unique name (not empty, no "_", not "WGS84"). On failure, error names the
// file, the line and the fault.
FileStatus ReadProjectionFile(const std::string& path, std::vector<SystemEntry>& entries, std::string& error);

} // namespace velconv
