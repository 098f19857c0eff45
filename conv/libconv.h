/* libconv.h - public C interface of the coordinate conversion library (libvelconv.so).
 *
 * The library converts single points between the coordinate reference systems
 * listed in a projection file (the French Lambert zones, the conic conformal
 * zones, Lambert 93 ...) and the geographic system "WGS84", which is always
 * known and never listed. It works over PROJ.
 *
 * The program loads the library by absolute path and binds the entry points by
 * name. Texts are 8-bit: system names, coordinates and results are Latin-1 (the
 * degree sign is the byte 0xB0); the projection file path is in the file
 * system's encoding. No entry point throws; every one answers its documented
 * failure value. The library keeps one state for the whole process and
 * serialises the calls.
 */
#ifndef VELQUEN_LIBCONV_H
#define VELQUEN_LIBCONV_H

#if defined(VELQUEN_CONV_BUILDING)
#define LIBCONV_API __attribute__((visibility("default")))
#else
#define LIBCONV_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Codes of the last failure, answered by Conv_DerniereErreur. */
enum {
    LIBCONV_NO_ERROR = 0,
    LIBCONV_FILE_UNREADABLE = 1,   /* the projection file cannot be opened or read */
    LIBCONV_FILE_INVALID = 2,      /* a line of the projection file is malformed, or PROJ refuses its definition */
    LIBCONV_UNKNOWN_SYSTEM = 3,    /* a system name that is neither listed nor "WGS84" */
    LIBCONV_BAD_COORDINATE = 4,    /* a coordinate text that is not a number or an angle */
    LIBCONV_OUT_OF_DOMAIN = 5,     /* the point lies outside the domain of its system */
    LIBCONV_TRANSFORM_FAILED = 6,  /* PROJ found no operation, or gave no finite result */
    LIBCONV_RESULT_TOO_LONG = 7,   /* a result text does not fit in its buffer */
    LIBCONV_BAD_ARGUMENT = 8,      /* a null buffer or a size below 1 */
    LIBCONV_INTERNAL = 9           /* anything else (out of memory ...) */
};

/* Reads the projection file `path` (its first `length` bytes, or up to its
 * first NUL byte when that comes first) and makes its systems the active list,
 * in file order. The format: one system per line,
 *     "NAME" "Description" "PROJ definition"
 * where the definition is an authority code ("EPSG:2154") or a PROJ string of a
 * CRS; lines starting with "#" and blank lines are ignored. A name is not empty,
 * holds no "_", is not "WGS84" and is not listed twice.
 * Answers 0 when the file was taken. On failure (unreadable file, a bad line, a
 * definition PROJ refuses) answers the failure code and keeps the previous list.
 * Reading the same contents again changes nothing. */
LIBCONV_API int LitFichier(const char* path, int length);

/* Number of systems in the active list (0 before a projection file was read). */
LIBCONV_API int Nb_Projection_Active(void);

/* Writes the name of active system `index` into `buffer`, NUL-ended and cut to
 * size - 1 bytes, and answers its length. An index outside 0 .. count - 1
 * writes "" and answers 0; a null buffer or a size below 1 writes nothing and
 * answers 0. */
LIBCONV_API int Nom_Projection_Active(int index, char* buffer, int size);

/* Converts one point from system `source` to system `destination` (names of
 * the active list, or "WGS84"). Every text is given with its size, its length
 * plus one; a text ends at its first NUL byte or at size - 1 bytes.
 *   projected system:  first = easting, second = northing, as decimals with "."
 *                      or ",".
 *   "WGS84" source:    first = latitude, second = longitude, in decimal degrees
 *                      with an optional trailing degree sign, or as
 *                      degrees-minutes-seconds (48\xB051'24.5'').
 * On success answers 1 and writes resultA and resultB, NUL-ended within their
 * sizes:
 *   projected destination: A = easting, B = northing, "%.4f" with ".".
 *   "WGS84" destination:   A = latitude, B = longitude, as [-]D\xB0M'S.ssssss''
 *                          (at most 19 bytes).
 * On any failure (unknown name, unreadable text, a point outside the domain of
 * either system, a non-finite result, a result that does not fit) answers 0
 * and writes nothing. A point's domain is the area of use that PROJ gives its
 * system, widened by a few degrees; "WGS84" takes latitudes -90 .. 90 and
 * longitudes -180 .. 180. `unused` is never read or written (it may be null);
 * `zero` and `one` are ignored. Equal names convert to the same point. */
LIBCONV_API int Conversion(const char* source, int sourceSize, const char* destination, int destinationSize,
                           const char* first, int firstSize, const char* second, int secondSize, int zero,
                           char* unused, char* resultA, int sizeA, char* resultB, int sizeB, int one);

/* Index of "WGS84" for Conv_Point. */
enum { LIBCONV_WGS84 = -2 };

/* Conversion without its texts: the point as numbers, the systems as indexes
 * of the active list (LIBCONV_WGS84 for "WGS84"), the results as the numbers
 * Conversion's result texts stand for. `first` and `second` are what
 * Conversion reads from its texts (easting and northing, or latitude and
 * longitude in decimal degrees). On success answers 1 and writes
 *   projected destination: A = easting, B = northing, the values of their
 *                          "%.4f" texts;
 *   "WGS84" destination:   A = latitude, B = longitude, the values of their
 *                          degrees-minutes-seconds texts, D + M * (1/60) +
 *                          S * (1/3600) evaluated in that order in double
 *                          precision, S the seconds with their six decimals,
 *                          negative for every negative angle.
 * Failures are Conversion's with 20-byte result buffers: a non-finite
 * coordinate fails as an unreadable text, an index outside the list as an
 * unknown name. For the callers that convert points by the thousand, which
 * made and read texts for nothing. */
LIBCONV_API int Conv_Point(int source, int destination, double first, double second, double* resultA,
                           double* resultB);

/* Answers 1 when PROJ converts NTF points to RGF93 through the IGN grid
 * (hgridshift over fr_ign_ntf_r93.tif, sub-metre), 0 when only the
 * three-parameter shift (1 to 2 m) is available. */
LIBCONV_API int GrilleNTFDisponible(void);

/* Writes into `buffer` the system `name` (a name of the active list, or
 * "WGS84", ended by its first NUL, nameSize bytes at most) as ESRI WKT 1 on
 * one line, the text of a shapefile's .prj (ASCII), NUL-ended, and answers
 * its length. "WGS84" gives the WKT of EPSG:4326. Answers 0 and writes
 * nothing for an unknown name, a system PROJ cannot write so, a null buffer
 * or a text that does not fit in size bytes (a .prj is a few hundred bytes;
 * 2048 is always enough for the systems of the file). */
LIBCONV_API int Conv_WktEsri(const char* name, int nameSize, char* buffer, int size);

/* Answers 1 when the system `name` (a name of the active list, or "WGS84",
 * ended by its first NUL, nameSize bytes at most) gives its points in degrees
 * (a geographic system: longitude and latitude), 0 when it gives them in
 * metres (a projected one), -1 for an unknown name or a null text. */
LIBCONV_API int Conv_Geographique(const char* name, int nameSize);

/* Answers the code of the last failure of any entry point (LIBCONV_NO_ERROR
 * after a success) and writes its text, Latin-1, NUL-ended and cut to size - 1
 * bytes, into `buffer` when it is not null and size is at least 1. */
LIBCONV_API int Conv_DerniereErreur(char* buffer, int size);

#ifdef __cplusplus
}
#endif

#endif /* VELQUEN_LIBCONV_H */
