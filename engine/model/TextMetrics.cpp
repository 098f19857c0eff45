// TextMetrics.cpp: text widths from the fonts of the text styles.
#include "engine/model/TextMetrics.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>

#include <cmath>

namespace engine {

namespace {

struct FontMeasure {
    explicit FontMeasure(const QFont& f) : font(f), metrics(f), capHeight(CapHeight(f)) {}
    QFont font;
    QFontMetricsF metrics;
    double capHeight;
    // Advances already measured, by text: a text box is asked for its
    // width several times (its extents, its corners, its lower left).
    // Emptied with the drawing's content: its keys share the texts'
    // memory, which would otherwise stay scattered among the next
    // drawings' objects, and a long-lived process would keep every text it
    // ever measured.
    QHash<QString, double> advances;
};

// Heap-held and emptied by ReleaseFonts, so no font outlives the engine's
// shut-down (the library may be unloaded while Qt still runs, or after).
QHash<QString, FontMeasure*>* g_cache = nullptr;

FontMeasure& MeasureOf(const QString& family)
{
    if (!g_cache)
        g_cache = new QHash<QString, FontMeasure*>;
    auto it = g_cache->find(family);
    if (it == g_cache->end())
        it = g_cache->insert(family, new FontMeasure(StyleFont(family)));
    return **it;
}

} // namespace

void ForgetTextAdvances()
{
    if (g_cache)
        for (FontMeasure* m : std::as_const(*g_cache))
            m->advances = QHash<QString, double>();
}

void ReleaseFonts()
{
    if (g_cache)
        qDeleteAll(*g_cache);
    delete g_cache;
    g_cache = nullptr;
}

QFont StyleFont(const QString& fontFamily)
{
    QFont font;
    QString family = fontFamily.trimmed();
    // Style fonts may be given as files ("txt.shx", "arial.ttf"): keep the stem.
    const int dot = family.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        family.truncate(dot);
    if (!family.isEmpty())
        font.setFamily(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(100);
    return font;
}

double CapHeight(const QFont& font)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 70.0;
    QFontMetricsF metrics(font);
    double cap = metrics.capHeight();
    if (cap <= 0)
        cap = metrics.ascent() * 0.75;
    return cap > 0 ? cap : 70.0;
}

double TextWidth(const QString& fontFamily, const QString& text, double height, double widthFactor)
{
    if (text.isEmpty() || height == 0)
        return 0;
    const double factor = widthFactor > 0 ? widthFactor : 1.0;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0.6 * height * text.size() * factor;
    FontMeasure& m = MeasureOf(fontFamily);
    auto advance = m.advances.constFind(text);
    if (advance == m.advances.constEnd())
        advance = m.advances.insert(text, m.metrics.horizontalAdvance(text));
    return *advance / m.capHeight * height * factor;
}

double TextWidthBound(const QString& fontFamily, const QString& text, double height, double widthFactor)
{
    if (text.isEmpty() || height == 0)
        return 0;
    const double factor = widthFactor > 0 ? widthFactor : 1.0;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::fabs(0.6 * height * text.size() * factor);
    for (const QChar c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) || c.unicode() > 0xFF)
            return -1;
    FontMeasure& m = MeasureOf(fontFamily);
    const auto known = m.advances.constFind(text);
    if (known != m.advances.constEnd())
        return std::fabs(*known / m.capHeight * height * factor);
    // No glyph of these characters advances by more than twice the font's
    // widest, kerning included, nor a substitute's by more than one more
    // em (the pixel size).
    const double widest = m.metrics.maxWidth();
    if (!(widest > 0))
        return -1;   // a font that does not say
    const double perCharacter = 2 * widest + m.font.pixelSize();
    return text.size() * perCharacter / m.capHeight * std::fabs(height) * factor;
}

} // namespace engine
