/* fake_shapes_engine.c: a stand-in engine holding a few fixed entities and a
 * fixed colour reading, for the tests of the polyline reader and of the colour
 * functions. Entities (handle: what it is):
 *   1: a line (type 101)
 *   2: an open polyline of 3 vertices
 *   3: a closed polyline of 10 vertices, breaks on vertices 3 and 7, 3 paths
 *   4: a closed polyline of 4 vertices whose path count is 0
 *   5: a closed polyline of 4 vertices, no break, 1 path
 * Vertex i of entity e has the handle e * 1000 + i + 1 and the point
 * (i, e, 0.5 * i). */
#include "engine/lcapi.h"

#include <stddef.h>

static int entity_of(LcHandle h) { return (int)(h / 1000); }
static int vertex_of(LcHandle h) { return (int)(h % 1000) - 1; }

static int vertex_count(LcHandle e)
{
    switch (e) {
    case 2: return 3;
    case 3: return 10;
    case 4:
    case 5: return 4;
    default: return 0;
    }
}

LCAPI int32_t lcPropGetInt(LcHandle h, int32_t prop)
{
    if (h < 1 || h > 5)
        return 0;
    switch (prop) {
    case 3026: return h == 1 ? 101 : 102;
    case 3302: return vertex_count(h);
    case 3303: return h == 3 ? 3 : (h == 4 ? 0 : 1);
    default: return 0;
    }
}

LCAPI LcBool lcPropGetBool(LcHandle h, int32_t prop)
{
    if (prop == 3310)
        return h >= 3 && h <= 5;
    if (prop == 5005 && entity_of(h) == 3)
        return vertex_of(h) == 3 || vertex_of(h) == 7;
    return 0;
}

LCAPI double lcPropGetFloat(LcHandle h, int32_t prop)
{
    if (h < 1000)
        return 0.0;
    switch (prop) {
    case 5001: return (double)vertex_of(h);
    case 5002: return (double)entity_of(h);
    case 5003: return 0.5 * vertex_of(h);
    default: return 0.0;
    }
}

LCAPI LcHandle lcPlineGetVer(LcHandle hPline, int32_t index)
{
    if (index < 0 || index >= vertex_count(hPline))
        return 0;
    return hPline * 1000 + (LcHandle)index + 1;
}

/* Reads "r,g,b" in decimal. Index o1 := 40 + r % 10; kind o2 := 0 for
 * "0,0,0", 256 for "255,255,255", otherwise 1. Answers the packed value. */
LCAPI int32_t lcColorToVal(LcText color, int32_t* o1, int32_t* o2, int32_t* o3, int32_t* o4, int32_t* o5)
{
    int32_t parts[3] = {0, 0, 0};
    int k = 0;
    if (!color)
        return 0;
    for (const char16_t* c = color; *c && k < 3; ++c) {
        if (*c == u',')
            ++k;
        else if (*c >= u'0' && *c <= u'9')
            parts[k] = parts[k] * 10 + (int32_t)(*c - u'0');
    }
    *o1 = 40 + parts[0] % 10;
    *o2 = (parts[0] == 0 && parts[1] == 0 && parts[2] == 0) ? 0
          : (parts[0] == 255 && parts[1] == 255 && parts[2] == 255) ? 256 : 1;
    *o3 = parts[0];
    *o4 = parts[1];
    *o5 = parts[2];
    return parts[2] * 65536 + parts[1] * 256 + parts[0];
}

LCAPI LcBool lcColorGetPalette(int32_t index, int32_t* red, int32_t* green, int32_t* blue)
{
    *red = index;
    *green = (index * 2) % 256;
    *blue = 255 - index;
    return 1;
}
