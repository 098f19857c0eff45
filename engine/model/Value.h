#pragma once
// Value.h: one property value of the engine (integer, boolean, real, text or
// handle) and the conversions between the five accessors.
//
// Every object keeps the numbers it does not interpret in a PropertyStore and
// reads them back with the type they were written with; a read through another
// accessor converts (int <-> bool <-> double, text parsed with "." whatever the
// locale). A handle read as text is resolved by the caller (it needs the handle
// table): see engine::TextOfValue in Engine.h.
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

using Handle = uint32_t;

enum class ValueType : uint8_t { None, Int, Bool, Float, Text, Handle };

class Value {
public:
    Value() = default;
    static Value ofInt(int32_t v) { Value r; r.m_type = ValueType::Int; r.m_int = v; return r; }
    static Value ofBool(bool v) { Value r; r.m_type = ValueType::Bool; r.m_int = v ? 1 : 0; return r; }
    static Value ofFloat(double v) { Value r; r.m_type = ValueType::Float; r.m_float = v; return r; }
    static Value ofText(const QString& v) { Value r; r.m_type = ValueType::Text; r.m_text = v; return r; }
    static Value ofHandle(Handle v) { Value r; r.m_type = ValueType::Handle; r.m_handle = v; return r; }

    ValueType type() const { return m_type; }
    bool isNone() const { return m_type == ValueType::None; }

    // Conversions used by the accessors. None answers 0 / false / 0.0 / "".
    int32_t toInt() const;      // a real is truncated towards zero
    bool toBool() const;        // non-zero
    double toFloat() const;
    Handle toHandle() const;    // only Handle and Int values name a handle
    // Text of a non-handle value ("12", "1.5", "1"); a Handle value gives "".
    QString toText() const;

    bool operator==(const Value& o) const;

private:
    ValueType m_type = ValueType::None;
    union {
        int32_t m_int = 0;
        double m_float;
        Handle m_handle;
    };
    QString m_text;
};

// The numbers an object keeps without interpreting them, in first-write order.
// Small (a handful of entries per object), so a flat vector beats a hash.
class PropertyStore {
public:
    const Value* find(int number) const;
    void put(int number, const Value& value);
    void erase(int number);
    bool empty() const { return m_items.empty(); }
    const std::vector<std::pair<int, Value>>& items() const { return m_items; }

private:
    std::vector<std::pair<int, Value>> m_items;
};

// Reads a real from text with "." as decimal separator; false when the text
// is not entirely a number (blanks around it allowed).
bool ParseReal(const QString& text, double& out);

} // namespace engine
