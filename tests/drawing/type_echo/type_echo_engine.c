/* type_echo_engine.c: a stand-in engine for the tests that need what the
 * program's engine never holds: an entity of any type code (handle h below
 * 1000 has the type code h, 106 included) and a block that contains a
 * reference to itself (which the engine refuses to build).
 *   block 900: entity 101 (a line), then entity 105, a block reference whose
 *   block shown (3531) is block 900 itself.
 * Integer writes of property 3010 are kept per handle and read back. */
#include "engine/lcapi.h"

#include <stddef.h>

enum { kHandles = 1000, kSelfBlock = 900 };

static int32_t written3010[kHandles];

LCAPI int32_t lcPropGetInt(LcHandle h, int32_t prop)
{
    if (h == 0 || h >= kHandles)
        return 0;
    if (prop == 3026)
        return (int32_t)h;
    if (prop == 3010)
        return written3010[h];
    return 0;
}

LCAPI LcBool lcPropPutInt(LcHandle h, int32_t prop, int32_t value)
{
    if (h == 0 || h >= kHandles || prop != 3010)
        return 0;
    written3010[h] = value;
    return 1;
}

LCAPI LcHandle lcPropGetHandle(LcHandle h, int32_t prop)
{
    return h == 105 && prop == 3531 ? kSelfBlock : 0;
}

LCAPI LcHandle lcBlockGetFirstEnt(LcHandle hBlock)
{
    return hBlock == kSelfBlock ? 101 : 0;
}

LCAPI LcHandle lcBlockGetNextEnt(LcHandle hBlock, LcHandle hEnt)
{
    return hBlock == kSelfBlock && hEnt == 101 ? 105 : 0;
}
