// ApiEngine.cpp: start-up, shut-down, interface texts, error code and
// colours (the event entry points belong to the window layer, engine/ui).
#include "engine/api/ApiCommon.h"

#include <QFile>

using namespace engine;
using namespace engine::api;

extern "C" {

LCAPI LcBool lcInitialize(void)
{
    return Guard<LcBool>(0, [] {
        TheEngine().initialized = true;
        TheEngine().errorCode = kErrorNone;
        return 1;
    });
}

LCAPI LcBool lcUninitialize(int32_t)
{
    return Guard<LcBool>(0, [] {
        TheEngine().shutdown();
        return 1;
    });
}

LCAPI LcBool lcStrFileLoad(LcText fileName)
{
    return Guard<LcBool>(0, [&] {
        QString path = FromText(fileName);
        // Backslashes become slashes so that paths written the Windows way open on other platforms
        // too.
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            TheEngine().setError(kErrorFileNotFound);
            return 0;
        }
        // key=text lines in UTF-8; "#" and ";" start comments. Bounded.
        int lines = 0;
        // A line over 64 KiB is read in pieces, each then treated and counted as a line of its
        // own. Reaching the line limit just ends the reading; the call still returns 1.
        while (!file.atEnd() && lines++ < 100000) {
            const QString line = QString::fromUtf8(file.readLine(64 * 1024)).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
                continue;
            const int eq = line.indexOf(QLatin1Char('='));
            // Skips lines without "=" (-1) and those with nothing before it (0). The first "="
            // splits, so "a=b=c" gives key "a" and text "b=c".
            if (eq <= 0)
                continue;
            TheEngine().interfaceTexts.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
        }
        return 1;
    });
}

// Reading the code does not reset it.
LCAPI int32_t lcGetErrorCode(void)
{
    return TheEngine().errorCode;
}

// Any of the out pointers may be null. An invalid colour gives index 0 and returns 0.
LCAPI int32_t lcColorToVal(LcText color, int32_t* o1, int32_t* o2, int32_t* o3, int32_t* o4, int32_t* o5)
{
    return Guard<int32_t>(0, [&] {
        const ColorInfo c = ParseColor(FromText(color));
        if (o1) *o1 = c.valid ? c.index : 0;
        if (o2) *o2 = c.kind;
        if (o3) *o3 = c.red;
        if (o4) *o4 = c.green;
        if (o5) *o5 = c.blue;
        return c.valid ? c.packed() : 0;
    });
}

LCAPI LcBool lcColorGetPalette(int32_t index, int32_t* red, int32_t* green, int32_t* blue)
{
    return Guard<LcBool>(0, [&] {
        int r = 0, g = 0, b = 0;
        const bool ok = PaletteColor(index, r, g, b);
        // The components are written even when the index is refused, so the caller's variables
        // never stay unset.
        if (red) *red = r;
        if (green) *green = g;
        if (blue) *blue = b;
        return ok ? 1 : 0;
    });
}

} // extern "C"
