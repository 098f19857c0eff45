// DataString.cpp: reading and writing the items of a data string.
#include "drawing/wrappers/DataString.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/common/Utilities.h"

#include <QStringList>

namespace {

// The items of the text; the list ends with an empty item when the text ends
// with a separator, and the first empty item ends the string.
QStringList Items(const QString& text)
{
    return text.split(QChar(kDataStringSeparator), Qt::KeepEmptyParts);
}

// The text of the item before its first "=" (the whole item without one).
QStringView ItemKey(QStringView item)
{
    const qsizetype equal = item.indexOf(u'=');
    return equal < 0 ? item : item.left(equal);
}

// The text of the item between its first and its second "=".
QString ItemValue(QStringView item)
{
    const qsizetype first = item.indexOf(u'=');
    if (first < 0)
        return QString();
    const qsizetype second = item.indexOf(u'=', first + 1);
    const QStringView value = second < 0 ? item.mid(first + 1) : item.mid(first + 1, second - first - 1);
    return value.toString();
}

} // namespace

QString cXData::Get(const QString& key) const
{
    const QString wanted = TrimBlanks(key);
    for (const QString& item : Items(text_)) {
        if (ItemKey(item) == wanted)
            return ItemValue(item);
        if (item.isEmpty())
            break;
    }
    return QString();
}

QString cXData::ItemsWithout(const QString& trimmedKey) const
{
    QString result;
    for (const QString& item : Items(text_)) {
        if (item.isEmpty())
            break;
        if (ItemKey(item) != trimmedKey) {
            result += item;
            result += QChar(kDataStringSeparator);
        }
    }
    return result;
}

QString cXData::Set(const QString& key, const QString& value)
{
    const QString trimmed = TrimBlanks(key);
    QString result = ItemsWithout(trimmed);
    result += trimmed;
    result += u'=';
    result += value;
    result += QChar(kDataStringSeparator);
    text_ = result;
    return text_;
}

QString cXData::Delete(const QString& key)
{
    text_ = ItemsWithout(TrimBlanks(key));
    return text_;
}

QString EntGetXData(LcHandle entity, const QString& key)
{
    return cXData(lcPropGetQString(entity, LC_PROP_ENT_DATA)).Get(key);
}

QString EntGetXDataValue(LcHandle entity, const QString& key)
{
    return EntGetXData(entity, key);
}

QString EntGetXDataByIndex(LcHandle entity, int n)
{
    return EntGetXData(entity, QChar(kDataStringColumnMark) + QString::number(n));
}

void EntSetXData(LcHandle entity, const QString& key, const QString& value)
{
    cXData data(lcPropGetQString(entity, LC_PROP_ENT_DATA));
    EntWriteXData(entity, data.Set(key, value));
    lcEntUpdate(entity);
}

QString EntDeleteXData(LcHandle entity, const QString& key)
{
    cXData data(lcPropGetQString(entity, LC_PROP_ENT_DATA));
    const QString text = data.Delete(key);
    EntWriteXData(entity, text);
    return text;
}

void EntWriteXData(LcHandle entity, const QString& text)
{
    // The engine is never given an empty data string: an emptied one is " ".
    lcPropPutStr(entity, LC_PROP_ENT_DATA, text.isEmpty() ? QStringLiteral(" ") : text);
}

QString GetObjectText(LcHandle object)
{
    return lcPropGetQString(object, LC_PROP_TABLE_DATA);
}

QString FindKeyValue(LcHandle object, const QString& key)
{
    return cXData(GetObjectText(object)).Get(key);
}
