/* partial_engine_stub.c: a stand-in engine that exports only a few entry
 * points: a small store of integer and text properties, a constant real
 * property, the interface-text loader and the entity update. Every other name
 * is missing, so the binding must answer its defaults for them.
 *
 * What the tests read back through the exported getters:
 * - lcStrFileLoad keeps the path it was given as text property 10000 of handle 0;
 * - lcEntUpdate adds 1 to integer property 10001 of the entity;
 * - lcPropGetFloat answers 1.5 for everything. */
#include "engine/lcapi.h"

#include <string.h>

enum { kMaxProps = 64, kMaxText = 512 };
enum { kPropLoadedTexts = 10000, kPropUpdates = 10001 };

typedef struct {
    LcHandle handle;
    int32_t prop;
    int32_t value;
    char16_t text[kMaxText];
} Prop;

static Prop props[kMaxProps];
static int propCount = 0;

static Prop* Find(LcHandle handle, int32_t prop, int create)
{
    for (int i = 0; i < propCount; ++i)
        if (props[i].handle == handle && props[i].prop == prop)
            return &props[i];
    if (!create || propCount == kMaxProps)
        return 0;
    Prop* p = &props[propCount++];
    memset(p, 0, sizeof *p);
    p->handle = handle;
    p->prop = prop;
    return p;
}

static void CopyText(char16_t* target, LcText text)
{
    int n = 0;
    if (text)
        for (; text[n] && n < kMaxText - 1; ++n)
            target[n] = text[n];
    target[n] = 0;
}

LCAPI LcBool lcInitialize(void)
{
    propCount = 0;
    return 1;
}

LCAPI LcBool lcStrFileLoad(LcText fileName)
{
    Prop* p = Find(0, kPropLoadedTexts, 1);
    if (p)
        CopyText(p->text, fileName);
    return 1;
}

LCAPI int32_t lcPropGetInt(LcHandle hObject, int32_t prop)
{
    const Prop* p = Find(hObject, prop, 0);
    return p ? p->value : 0;
}

LCAPI LcBool lcPropPutInt(LcHandle hObject, int32_t prop, int32_t value)
{
    Prop* p = Find(hObject, prop, 1);
    if (!p)
        return 0;
    p->value = value;
    return 1;
}

LCAPI double lcPropGetFloat(LcHandle hObject, int32_t prop)
{
    (void)hObject;
    (void)prop;
    return 1.5;
}

LCAPI LcText lcPropGetStr(LcHandle hObject, int32_t prop)
{
    const Prop* p = Find(hObject, prop, 0);
    return p ? p->text : u"";
}

LCAPI LcBool lcPropPutStr(LcHandle hObject, int32_t prop, LcText value)
{
    Prop* p = Find(hObject, prop, 1);
    if (!p)
        return 0;
    CopyText(p->text, value);
    return 1;
}

LCAPI LcBool lcEntUpdate(LcHandle hEnt)
{
    Prop* p = Find(hEnt, kPropUpdates, 1);
    if (!p)
        return 0;
    ++p->value;
    return 1;
}
