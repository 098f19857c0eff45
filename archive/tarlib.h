/* tarlib.h: C interface of the archive library (libveltar.so), read access to
 * bzip2-compressed tar archives (EDIGEO sheet archives, "xxx.tar.bz2").
 *
 * The program loads the library by absolute path and binds every entry point
 * by name, so nothing here is C++: plain types, no overloads, no exceptions.
 * Every entry point catches every failure and answers its documented failure
 * value; TarGetLastError and TarGetLastErrorText tell what went wrong in the
 * last call made on the calling thread.
 *
 * Nothing ever writes to the disk: members are read into the caller's memory.
 * The library keeps the last archive it read (member list, and member data up
 * to 32 MiB) so that the calls for one exchange decompress it once; the copy
 * is dropped as soon as the file's identity, size, modification or change time change.
 * Entry points may be called from several threads.
 */
#ifndef VELQUEN_TARLIB_H
#define VELQUEN_TARLIB_H

#include <stddef.h>
#include <stdint.h>
#include <time.h>

#if defined(VELQUEN_TARLIB_BUILD)
#define TARLIB_API __attribute__((visibility("default")))
#else
#define TARLIB_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Size of a member record in bytes, and room for a member name (NUL included). */
#define TAR_MEMBER_RECORD_SIZE 558
#define TAR_MEMBER_NAME_SIZE 532

/* Largest member the library extracts (256 MiB): EDIGEO members are text files
 * of a few MB; a header announcing more is refused rather than trusted. */
#define TAR_MAX_MEMBER_SIZE (256u * 1024u * 1024u)

/* Codes of TarGetLastError and results of the extraction entry points. */
#define TAR_OK 0
#define TAR_ERROR_ARGUMENT 1     /* null or malformed argument */
#define TAR_ERROR_COMMAND_LINE 2 /* command line refused by the strict parser */
#define TAR_ERROR_OPEN 3         /* the archive cannot be opened */
#define TAR_ERROR_FORMAT 4       /* not a bzip2-compressed tar archive */
#define TAR_ERROR_READ 5         /* damaged or truncated archive */
#define TAR_ERROR_NOT_FOUND 6    /* no member of that name */
#define TAR_ERROR_TOO_LARGE 7    /* member above TAR_MAX_MEMBER_SIZE */
#define TAR_ERROR_NAME 8         /* member name holding '"' or a control character */
#define TAR_ERROR_INTERNAL 9     /* out of memory or an unexpected failure */

/* One member as TarFindFirst and TarFindNext describe it: 558 bytes, packed.
 * The caller allocates it (zero-filled is customary); the library fills it. */
#pragma pack(push, 1)
typedef struct TarMemberRecord {
    uint32_t size;                       /* offset 0: uncompressed size in bytes (clamped to 4 GiB - 1) */
    uint8_t reserved[22];                /* offsets 4-25: zero */
    char name[TAR_MEMBER_NAME_SIZE];     /* offset 26: stored path, 8-bit, NUL-terminated */
} TarMemberRecord;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(TarMemberRecord) == TAR_MEMBER_RECORD_SIZE, "member record must be 558 bytes");
static_assert(offsetof(TarMemberRecord, name) == 26, "member name must start at offset 26");
#else
_Static_assert(sizeof(TarMemberRecord) == TAR_MEMBER_RECORD_SIZE, "member record must be 558 bytes");
_Static_assert(offsetof(TarMemberRecord, name) == 26, "member name must start at offset 26");
#endif

/* Opaque enumeration handle made by TarOpenArchive, freed by TarCloseArchive. */
typedef struct TarArchive TarArchive;

/* Type of the file at `archive` (a path, 8-bit): 1 for a bzip2-compressed tar
 * archive; 0 for anything else (missing file, plain bzip2 file, tar without
 * bzip2, unknown format, null path). */
TARLIB_API int TarGetArchiveType(const char* archive);

/* Number of members that TarFindFirst/TarFindNext enumerate for this archive:
 * regular files whose stored name has 1 to 531 bytes. -1 on any failure,
 * including a damaged or truncated archive. */
TARLIB_API int TarGetFileCount(const char* archive);

/* Reads the member list of `archive` for enumeration. `window` is ignored
 * (pass null); `mode` is ignored (pass 1). Answers a handle to free with
 * TarCloseArchive, or null on failure (the archive is then not usable). */
TARLIB_API TarArchive* TarOpenArchive(void* window, const char* archive, uint32_t mode);

/* Fills `record` with the first member and rewinds the enumeration.
 * `wildcard` must ask for every member: null, "", "*" or "*.*". 0 on success;
 * -1 when there is no member, the handle or record is null, or another
 * wildcard is given. */
TARLIB_API int TarFindFirst(TarArchive* handle, const char* wildcard, TarMemberRecord* record);

/* Fills `record` with the next member. 0 on success; -1 at the end (the record
 * is left as it was) or with a null handle or record. */
TARLIB_API int TarFindNext(TarArchive* handle, TarMemberRecord* record);

/* Frees a handle of TarOpenArchive. Null is accepted. Answers 0. */
TARLIB_API int TarCloseArchive(TarArchive* handle);

/* Extracts one member into memory from a command line of exactly this form:
 *     --display-dialog=0 --use-directory=0 "<archive path>" "<member name>"
 * The two options, in that order, then two double-quoted strings, separated by
 * single blanks; no escapes, no other option, nothing after the second string.
 * Anything else is refused (TAR_ERROR_COMMAND_LINE), as is a member name that
 * holds a control character (TAR_ERROR_NAME).
 * `window`, `time` and `attributes` are ignored (pass null). At most `size`
 * bytes of the member are written into `buffer`; `*written` (required) gets
 * the number written. Answers TAR_OK, or an error code with `*written` 0; an
 * archive damaged anywhere fails as a whole (as TarGetFileCount does). */
TARLIB_API int TarExtractMem(void* window, const char* command_line, uint8_t* buffer, uint32_t size,
                             time_t* time, uint16_t* attributes, uint32_t* written);

/* Same as TarExtractMem with the archive path and the stored member name given
 * as two arguments; the member name must match a stored name exactly. */
TARLIB_API int TarExtractMemByName(const char* archive, const char* member, uint8_t* buffer,
                                   uint32_t size, uint32_t* written);

/* Code of the last failure on this thread (TAR_OK after a successful call). */
TARLIB_API int TarGetLastError(void);

/* English text of the last failure on this thread ("" after a success). The
 * text belongs to the library and lives until the next call on this thread. */
TARLIB_API const char* TarGetLastErrorText(void);

#ifdef __cplusplus
}
#endif

#endif /* VELQUEN_TARLIB_H */
