// tarlib.cpp: the archive library's entry points over libarchive (bzip2 + tar only).
#include "archive/tarlib.h"

#include "archive/Bzip2Blocks.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct TarArchive {
    struct Member {
        std::string name;
        uint64_t size = 0;
    };
    std::vector<Member> members;
    size_t next = 0; // index of the member TarFindNext gives
};

namespace {

thread_local int lastError = TAR_OK;
thread_local std::string lastErrorText;

int fail(int code, std::string text)
{
    lastError = code;
    lastErrorText = std::move(text);
    return code;
}

void succeed()
{
    lastError = TAR_OK;
    lastErrorText.clear();
}

// A stored name holding a control character (C0 or DEL) is never a real
// EDIGEO member; refusing it keeps such bytes away from every command line.
bool hasControlCharacter(std::string_view name)
{
    return std::any_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// Regular files with a name that fits the member record are listed; folders,
// links and other entries are not. Listing and extraction use the same rule,
// so the count always equals what the enumeration gives.
bool isListed(archive_entry* entry)
{
    if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) != nullptr)
        return false;
    const char* name = archive_entry_pathname(entry);
    if (name == nullptr)
        return false;
    const size_t length = std::strlen(name);
    return length > 0 && length < TAR_MEMBER_NAME_SIZE;
}

struct ReaderDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};
using Reader = std::unique_ptr<archive, ReaderDeleter>;

std::string errorText(archive* a, const char* what)
{
    const char* detail = archive_error_string(a);
    return std::string(what) + (detail ? std::string(": ") + detail : std::string());
}

// Opens `path` for reading as a bzip2-compressed tar. Null on failure, with
// the error recorded. Only the built-in bzip2 decoder is accepted: libarchive
// would otherwise fall back to running an external program.
Reader openReader(const char* path)
{
    if (path == nullptr || *path == '\0') {
        fail(TAR_ERROR_ARGUMENT, "no archive path");
        return nullptr;
    }
    Reader reader(archive_read_new());
    if (!reader) {
        fail(TAR_ERROR_INTERNAL, "out of memory");
        return nullptr;
    }
    if (archive_read_support_filter_bzip2(reader.get()) != ARCHIVE_OK
        || archive_read_support_format_tar(reader.get()) != ARCHIVE_OK) {
        fail(TAR_ERROR_INTERNAL, "bzip2 or tar support missing in libarchive");
        return nullptr;
    }
    if (archive_read_open_filename(reader.get(), path, 64 * 1024) != ARCHIVE_OK) {
        fail(TAR_ERROR_OPEN, errorText(reader.get(), "cannot open archive"));
        return nullptr;
    }
    return reader;
}

// True when the reader decodes bzip2 and parses tar (checked after a header).
bool isBzip2Tar(archive* a)
{
    return archive_filter_code(a, 0) == ARCHIVE_FILTER_BZIP2
        && (archive_format(a) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_TAR;
}

// Steps to the next header. 1 with a header, 0 at the regular end, -1 on a
// damaged archive or a format other than bzip2 + tar (error recorded).
int nextHeader(archive* a, archive_entry** entry, bool decoded = false)
{
    const int r = archive_read_next_header(a, entry);
    if (r == ARCHIVE_EOF)
        return 0;
    if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
        fail(TAR_ERROR_READ, errorText(a, "damaged archive"));
        return -1;
    }
    // A tar already decoded from its bzip2 stream has no filter left.
    const bool tar = decoded ? (archive_format(a) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_TAR : isBzip2Tar(a);
    if (!tar) {
        fail(TAR_ERROR_FORMAT, "not a bzip2-compressed tar archive");
        return -1;
    }
    return 1;
}

// The last archive read, kept whole in memory: bzip2 has no index, so every
// count, listing and extraction would otherwise decompress the archive from
// its start again (an exchange asks for its members one by one). The entry is
// valid while the file keeps its identity, size, modification and change
// times: a new download put under the old name with its time kept, even of
// the same size and on the same inode, has another change time.
struct ArchiveImage {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t fileSize = 0;
    timespec modified{};
    timespec changed{};
    std::vector<TarArchive::Member> members;
    std::vector<std::string> data; // parallel to members; empty when not kept
    bool holdsData = false;
};

// Member data kept for one archive at most; a larger archive keeps only its
// member list and is streamed for each extraction.
constexpr size_t kImageDataLimit = 32u * 1024u * 1024u;

std::mutex imageMutex;
std::shared_ptr<const ArchiveImage> lastImage;

bool sameFile(const ArchiveImage& image, const std::string& path, const struct stat& info)
{
    return image.path == path && image.device == info.st_dev && image.inode == info.st_ino
        && image.fileSize == info.st_size && image.modified.tv_sec == info.st_mtim.tv_sec
        && image.modified.tv_nsec == info.st_mtim.tv_nsec && image.changed.tv_sec == info.st_ctim.tv_sec
        && image.changed.tv_nsec == info.st_ctim.tv_nsec;
}

// Reads every header of the archive, and the member data while they fit the
// limit, into image. False on failure (error recorded), including any damage
// anywhere in the archive, so that the list never depends on which member is
// asked for. `decoded`: the reader parses a tar decoded beforehand.
bool fillImage(archive* reader, ArchiveImage& image, bool decoded)
{
    image.holdsData = true;
    size_t held = 0;
    archive_entry* entry = nullptr;
    for (;;) {
        const int r = nextHeader(reader, &entry, decoded);
        if (r < 0)
            return false;
        if (r == 0)
            break;
        if (!isListed(entry))
            continue;
        const la_int64_t size = archive_entry_size(entry);
        image.members.push_back({archive_entry_pathname(entry), size > 0 ? static_cast<uint64_t>(size) : 0u});
        std::string bytes;
        if (image.holdsData && size > 0 && size <= static_cast<la_int64_t>(TAR_MAX_MEMBER_SIZE)
            && held + static_cast<size_t>(size) <= kImageDataLimit) {
            bytes.resize(static_cast<size_t>(size));
            size_t total = 0;
            while (total < bytes.size()) {
                const la_ssize_t n = archive_read_data(reader, bytes.data() + total, bytes.size() - total);
                if (n < 0) {
                    fail(TAR_ERROR_READ, errorText(reader, "damaged member data"));
                    return false;
                }
                if (n == 0)
                    break;
                total += static_cast<size_t>(n);
            }
            if (total != bytes.size()) {
                fail(TAR_ERROR_READ, "truncated member data");
                return false;
            }
            held += bytes.size();
        } else if (size > 0) {
            // Too large to keep: the data are skipped (still decoded, so a
            // damaged member fails here as well).
            image.holdsData = false;
            image.data.clear();
            if (archive_read_data_skip(reader) != ARCHIVE_OK) {
                fail(TAR_ERROR_READ, errorText(reader, "damaged member data"));
                return false;
            }
        }
        if (image.holdsData)
            image.data.push_back(std::move(bytes));
    }
    return true;
}

// Compressed archives read whole for the block decoding; a larger one (no
// sheet comes near) is read the ordinary way.
constexpr size_t kPackedLimit = 64u * 1024u * 1024u;

// The tar inside the archive, its bzip2 blocks decoded side by side on the
// processor's cores (a sheet's few blocks otherwise decode one after the
// other, most of its reading time); a sheet of one block is decoded into
// memory all the same, sparing libarchive's decoding filter. False whenever
// the archive is not a plain single stream that decodes cleanly: the
// ordinary reading then judges it and tells what is wrong.
bool decodeWhole(const char* path, const struct stat& info, std::string& tar)
{
    if (info.st_size <= 0 || static_cast<size_t>(info.st_size) > kPackedLimit)
        return false;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string packed(static_cast<size_t>(info.st_size), '\0');
    size_t got = 0;
    while (got < packed.size()) {
        const ssize_t n = ::read(fd, packed.data() + got, packed.size() - got);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // The decoded tar may hold a little more than the kept data (headers,
    // a member too large to keep is then streamed the ordinary way).
    return got == packed.size() && tarlib::DecodeBzip2Blocks(packed, kImageDataLimit + kImageDataLimit / 8, tar);
}

// A reader of the tar decoded in memory, or null.
Reader openDecodedReader(const std::string& tar)
{
    Reader reader(archive_read_new());
    if (!reader || archive_read_support_format_tar(reader.get()) != ARCHIVE_OK
        || archive_read_open_memory(reader.get(), tar.data(), tar.size()) != ARCHIVE_OK)
        return nullptr;
    return reader;
}

std::shared_ptr<const ArchiveImage> readImage(const char* path)
{
    struct stat info {};
    if (path == nullptr || *path == '\0') {
        fail(TAR_ERROR_ARGUMENT, "no archive path");
        return nullptr;
    }
    if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) {
        fail(TAR_ERROR_OPEN, std::string("cannot open archive: ") + path);
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(imageMutex);
        if (lastImage && sameFile(*lastImage, path, info)) {
            succeed();
            return lastImage;
        }
    }
    const auto fresh = [&] {
        auto image = std::make_shared<ArchiveImage>();
        image->path = path;
        image->device = info.st_dev;
        image->inode = info.st_ino;
        image->fileSize = info.st_size;
        image->modified = info.st_mtim;
        image->changed = info.st_ctim;
        return image;
    };
    std::shared_ptr<ArchiveImage> image;
    {
        std::string tar;
        if (decodeWhole(path, info, tar)) {
            if (Reader reader = openDecodedReader(tar)) {
                image = fresh();
                // A member too large to keep is streamed later from the
                // file: that reading decodes it the ordinary way.
                if (!fillImage(reader.get(), *image, true) || !image->holdsData)
                    image.reset();
            }
        }
    }
    if (!image) {
        Reader reader = openReader(path);
        if (!reader)
            return nullptr;
        image = fresh();
        if (!fillImage(reader.get(), *image, false))
            return nullptr;
    }
    std::lock_guard<std::mutex> lock(imageMutex);
    lastImage = image;
    succeed();
    return image;
}

void fillRecord(const TarArchive::Member& member, TarMemberRecord* record)
{
    std::memset(record, 0, sizeof(*record));
    record->size = static_cast<uint32_t>(std::min<uint64_t>(member.size, UINT32_MAX));
    std::memcpy(record->name, member.name.data(), member.name.size());
}

// Streams member `member` out of the archive into the buffer (archives whose
// data are not kept in memory).
int streamMember(const char* path, const char* member, uint8_t* buffer, uint32_t size, uint32_t* written)
{
    Reader reader = openReader(path);
    if (!reader)
        return lastError;
    archive_entry* entry = nullptr;
    for (;;) {
        const int r = nextHeader(reader.get(), &entry);
        if (r < 0)
            return lastError;
        if (r == 0)
            return fail(TAR_ERROR_NOT_FOUND, std::string("no member named ") + member);
        if (isListed(entry) && std::strcmp(archive_entry_pathname(entry), member) == 0)
            break;
    }
    uint32_t total = 0;
    while (total < size) {
        const la_ssize_t n = archive_read_data(reader.get(), buffer + total, size - total);
        if (n < 0)
            return fail(TAR_ERROR_READ, errorText(reader.get(), "damaged member data"));
        if (n == 0)
            break;
        total += static_cast<uint32_t>(n);
    }
    *written = total;
    succeed();
    return TAR_OK;
}

int extractByName(const char* path, const char* member, uint8_t* buffer, uint32_t size, uint32_t* written)
{
    if (written == nullptr)
        return fail(TAR_ERROR_ARGUMENT, "no count of written bytes");
    *written = 0;
    if (member == nullptr || *member == '\0' || (buffer == nullptr && size > 0))
        return fail(TAR_ERROR_ARGUMENT, "no member name or no buffer");
    if (hasControlCharacter(member))
        return fail(TAR_ERROR_NAME, "member name holds a control character");
    const std::shared_ptr<const ArchiveImage> image = readImage(path);
    if (!image)
        return lastError;
    const auto found = std::find_if(image->members.begin(), image->members.end(),
                                    [member](const TarArchive::Member& m) { return m.name == member; });
    if (found == image->members.end())
        return fail(TAR_ERROR_NOT_FOUND, std::string("no member named ") + member);
    if (found->size > TAR_MAX_MEMBER_SIZE)
        return fail(TAR_ERROR_TOO_LARGE, std::string("member too large: ") + member);
    if (!image->holdsData)
        return streamMember(path, member, buffer, size, written);
    const std::string& bytes = image->data[static_cast<size_t>(found - image->members.begin())];
    const size_t count = std::min<size_t>(bytes.size(), size);
    if (count > 0)
        std::memcpy(buffer, bytes.data(), count);
    *written = static_cast<uint32_t>(count);
    succeed();
    return TAR_OK;
}

// Parses the one command line the program builds:
//   --display-dialog=0 --use-directory=0 "<archive>" "<member>"
// Quoted strings end at the next double quote; there is no escape, so a name
// holding a quote cannot be written and anything left over is refused.
bool parseCommandLine(std::string_view line, std::string& archivePath, std::string& member)
{
    constexpr std::string_view options = "--display-dialog=0 --use-directory=0 ";
    if (line.substr(0, options.size()) != options)
        return false;
    line.remove_prefix(options.size());
    auto quoted = [&line](std::string& out) {
        if (line.empty() || line.front() != '"')
            return false;
        const size_t end = line.find('"', 1);
        if (end == std::string_view::npos || end == 1)
            return false;
        out.assign(line.substr(1, end - 1));
        line.remove_prefix(end + 1);
        return true;
    };
    if (!quoted(archivePath) || line.empty() || line.front() != ' ')
        return false;
    line.remove_prefix(1);
    return quoted(member) && line.empty();
}

template <typename F>
auto guarded(F&& body, decltype(body()) failure) noexcept -> decltype(body())
{
    try {
        return body();
    } catch (const std::exception& e) {
        fail(TAR_ERROR_INTERNAL, e.what());
    } catch (...) {
        fail(TAR_ERROR_INTERNAL, "unexpected failure");
    }
    return failure;
}

} // namespace

extern "C" {

TARLIB_API int TarGetArchiveType(const char* archivePath)
{
    return guarded(
        [&]() {
            // The whole archive is read at once, as the listing that always
            // follows would read it: a look at the first header alone costs
            // the decoding of the first bzip2 block, most of a sheet. Only an
            // archive that cannot be read whole, or lists no member, is
            // judged by its first header.
            const std::shared_ptr<const ArchiveImage> image = readImage(archivePath);
            if (image && !image->members.empty()) {
                succeed();
                return 1;
            }
            Reader reader = openReader(archivePath);
            if (!reader)
                return 0;
            archive_entry* entry = nullptr;
            const int r = archive_read_next_header(reader.get(), &entry);
            if ((r == ARCHIVE_OK || r == ARCHIVE_WARN || r == ARCHIVE_EOF) && isBzip2Tar(reader.get())) {
                succeed();
                return 1;
            }
            fail(TAR_ERROR_FORMAT, "not a bzip2-compressed tar archive");
            return 0;
        },
        0);
}

TARLIB_API int TarGetFileCount(const char* archivePath)
{
    return guarded(
        [&]() {
            const std::shared_ptr<const ArchiveImage> image = readImage(archivePath);
            if (!image || image->members.size() > static_cast<size_t>(INT32_MAX))
                return -1;
            return static_cast<int>(image->members.size());
        },
        -1);
}

TARLIB_API TarArchive* TarOpenArchive(void*, const char* archivePath, uint32_t)
{
    return guarded(
        [&]() -> TarArchive* {
            const std::shared_ptr<const ArchiveImage> image = readImage(archivePath);
            if (!image)
                return nullptr;
            auto handle = std::make_unique<TarArchive>();
            handle->members = image->members;
            return handle.release();
        },
        nullptr);
}

TARLIB_API int TarFindFirst(TarArchive* handle, const char* wildcard, TarMemberRecord* record)
{
    return guarded(
        [&]() {
            if (handle == nullptr || record == nullptr) {
                fail(TAR_ERROR_ARGUMENT, "null handle or record");
                return -1;
            }
            if (wildcard != nullptr && *wildcard != '\0' && std::strcmp(wildcard, "*") != 0
                && std::strcmp(wildcard, "*.*") != 0) {
                fail(TAR_ERROR_ARGUMENT, "wildcards other than every member are not supported");
                return -1;
            }
            handle->next = 0;
            if (handle->members.empty()) {
                fail(TAR_ERROR_NOT_FOUND, "the archive has no member");
                return -1;
            }
            fillRecord(handle->members[0], record);
            handle->next = 1;
            succeed();
            return 0;
        },
        -1);
}

TARLIB_API int TarFindNext(TarArchive* handle, TarMemberRecord* record)
{
    return guarded(
        [&]() {
            if (handle == nullptr || record == nullptr) {
                fail(TAR_ERROR_ARGUMENT, "null handle or record");
                return -1;
            }
            if (handle->next >= handle->members.size()) {
                fail(TAR_ERROR_NOT_FOUND, "no further member");
                return -1;
            }
            fillRecord(handle->members[handle->next++], record);
            succeed();
            return 0;
        },
        -1);
}

TARLIB_API int TarCloseArchive(TarArchive* handle)
{
    delete handle;
    succeed();
    return 0;
}

TARLIB_API int TarExtractMem(void*, const char* commandLine, uint8_t* buffer, uint32_t size, time_t*,
                             uint16_t*, uint32_t* written)
{
    return guarded(
        [&]() {
            if (written != nullptr)
                *written = 0;
            if (commandLine == nullptr)
                return fail(TAR_ERROR_ARGUMENT, "no command line");
            std::string archivePath;
            std::string member;
            if (!parseCommandLine(commandLine, archivePath, member))
                return fail(TAR_ERROR_COMMAND_LINE, "command line refused");
            if (hasControlCharacter(archivePath))
                return fail(TAR_ERROR_COMMAND_LINE, "archive path holds a control character");
            return extractByName(archivePath.c_str(), member.c_str(), buffer, size, written);
        },
        TAR_ERROR_INTERNAL);
}

TARLIB_API int TarExtractMemByName(const char* archivePath, const char* member, uint8_t* buffer, uint32_t size,
                                   uint32_t* written)
{
    return guarded([&]() { return extractByName(archivePath, member, buffer, size, written); },
                   TAR_ERROR_INTERNAL);
}

TARLIB_API int TarGetLastError(void)
{
    return lastError;
}

TARLIB_API const char* TarGetLastErrorText(void)
{
    return lastErrorText.c_str();
}

} // extern "C"
