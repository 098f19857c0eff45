// Value.cpp: conversions between property types and the generic store.
#include "engine/model/Value.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <limits>

namespace engine {

namespace {

// Converts one tagged property value between integer, boolean, real, text and handle, and keeps
// numbered values in a flat list. Text wanted as a number goes through ParseReal, and a real
// wanted as an integer goes through the clamp below. The accessors switch on m_type first because
// the numeric members share a union, so the tag decides which one may be read.
int32_t ClampToInt(double v)
{
    // NaN would fail both comparisons below and reach the cast, which is undefined for it.
    if (std::isnan(v))
        return 0;
    // Saturates, since casting an out-of-range double is undefined: 3e9 gives 2147483647.
    if (v >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(v); // truncation towards zero
}

} // namespace

bool ParseReal(const QString& text, double& out)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.isEmpty())
        return false;
    char* end = nullptr;
    // A "," never counts as a decimal separator. The conversion runs in the
    // C locale: strtod follows LC_NUMERIC, which a client of the library may
    // have taken from the user's environment (a French one would stop at the
    // ".", so that "0.5" of a linetype file read as no number).
    if (bytes.contains(','))
        return false;
    // Created on the first call and kept for the life of the process, leaving the process-wide
    // locale untouched.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const double v = strtod_l(bytes.constData(), &end, c);
    // strtod_l stops at the first character it cannot use, so "12abc" fails here, with out left
    // unwritten.
    if (end != bytes.constData() + bytes.size())
        return false;
    out = v;
    return true;
}

int32_t Value::toInt() const
{
    switch (m_type) {
    case ValueType::Int:
    case ValueType::Bool: return m_int;
    case ValueType::Float: return ClampToInt(m_float);
    case ValueType::Handle: return int32_t(m_handle);
    case ValueType::Text: {
        double v = 0;
        return ParseReal(m_text, v) ? ClampToInt(v) : 0;
    }
    case ValueType::None: break;
    }
    return 0;
}

bool Value::toBool() const
{
    switch (m_type) {
    // Tested before truncation: 0.5 is true here, though toInt gives 0.
    case ValueType::Float: return m_float != 0.0;
    case ValueType::Handle: return m_handle != 0;
    default: return toInt() != 0;
    }
}

double Value::toFloat() const
{
    switch (m_type) {
    case ValueType::Int:
    case ValueType::Bool: return double(m_int);
    case ValueType::Float: return m_float;
    case ValueType::Handle: return double(m_handle);
    case ValueType::Text: {
        double v = 0;
        return ParseReal(m_text, v) ? v : 0.0;
    }
    case ValueType::None: break;
    }
    return 0.0;
}

Handle Value::toHandle() const
{
    switch (m_type) {
    case ValueType::Handle: return m_handle;
    // A negative integer would wrap to a huge handle, so it names none.
    case ValueType::Int: return m_int > 0 ? Handle(m_int) : 0;
    default: return 0;
    }
}

QString Value::toText() const
{
    switch (m_type) {
    case ValueType::Int:
    case ValueType::Bool: return QString::number(m_int);
    // 17 significant digits let a finite double read back exactly; 0.1 is written as
    // 0.10000000000000001.
    case ValueType::Float: return QString::number(m_float, 'g', 17);
    case ValueType::Text: return m_text;
    case ValueType::Handle:
    case ValueType::None: break;
    }
    return QString();
}

bool Value::operator==(const Value& o) const
{
    // No conversion takes place: Int 1 and Bool true differ, though both hold 1 in m_int.
    if (m_type != o.m_type)
        return false;
    switch (m_type) {
    case ValueType::None: return true;
    case ValueType::Int:
    case ValueType::Bool: return m_int == o.m_int;
    case ValueType::Float: return m_float == o.m_float || (std::isnan(m_float) && std::isnan(o.m_float));
    case ValueType::Handle: return m_handle == o.m_handle;
    case ValueType::Text: return m_text == o.m_text;
    }
    return false;
}

const Value* PropertyStore::find(int number) const
{
    for (const auto& item : m_items)
        if (item.first == number)
            return &item.second;
    return nullptr;
}

void PropertyStore::put(int number, const Value& value)
{
    for (auto& item : m_items)
        if (item.first == number) {
            item.second = value;
            return;
        }
    // May reallocate the vector, so a pointer obtained from find must not be kept across a put.
    m_items.emplace_back(number, value);
}

void PropertyStore::erase(int number)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if (it->first == number) {
            m_items.erase(it);
            return;
        }
}

} // namespace engine
