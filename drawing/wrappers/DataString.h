#pragma once
// DataString.h: the data string that every engine entity and table object
// carries for the program's own named values ("LOT", "COL", "SCO", ...), and
// the functions that read and write it on an entity (text property 3033) or a
// table object (text property 1015).
//
// Format: items "KEY=VALUE", each followed by the character U+00FF (ÿ):
// "LOT=0ÿCOL=...ÿ". The key of an item is its text before the first "="; the
// value is the text between the first and the second "=". A key asked for is
// trimmed of the characters up to U+0020; stored keys are compared as they
// are. The first empty item ends the string: nothing after two separators in
// a row, or after a separator at the start, is read, and writing drops it.
#include "engine/lcapi.h"

#include <QString>

// The separator that ends every item.
inline constexpr char16_t kDataStringSeparator = u'\u00FF';
// The first character of the keys under which the layer data table keeps its
// column values: the key of column n is U+00FA followed by n in decimal.
inline constexpr char16_t kDataStringColumnMark = u'\u00FA';

class cXData {
public:
    cXData() = default;
    explicit cXData(const QString& text) : text_(text) {}

    // The value of the first item whose key equals the trimmed key; empty
    // when there is none. The held text is unchanged.
    QString Get(const QString& key) const;
    // Removes every item of the trimmed key and appends "key=value" and the
    // separator at the end; the value is written as given, blanks included.
    // The held text becomes the new text, which is also answered.
    QString Set(const QString& key, const QString& value);
    // Removes every item of the trimmed key; the held text becomes the new
    // text, which is also answered.
    QString Delete(const QString& key);

    const QString& Text() const { return text_; }

private:
    // The items that stay, each with its separator, up to the first empty
    // item, without those of the (already trimmed) key.
    QString ItemsWithout(const QString& trimmedKey) const;

    QString text_;
};

// ---- On an entity (engine handle; 0 passes the calls to the engine as they are)

// The value of the key in the entity's data string.
QString EntGetXData(LcHandle entity, const QString& key);
// The same operation under a second name (the reader's exchange selection).
QString EntGetXDataValue(LcHandle entity, const QString& key);
// The value of column n of the layer data table: the key U+00FA followed by n.
QString EntGetXDataByIndex(LcHandle entity, int n);
// Sets the key to the value in the entity's data string, writes it back
// (EntWriteXData) and has the engine update the entity.
void EntSetXData(LcHandle entity, const QString& key, const QString& value);
// Removes the key from the entity's data string and writes it back, without
// an update; answers the new text.
QString EntDeleteXData(LcHandle entity, const QString& key);
// Writes the text as the entity's data string; an empty text is written as " ".
void EntWriteXData(LcHandle entity, const QString& text);

// ---- On a table object (layer, text style, block, ...)

// The object's data string.
QString GetObjectText(LcHandle object);
// The value of the key in the object's data string ("COL" on layers).
QString FindKeyValue(LcHandle object, const QString& key);
