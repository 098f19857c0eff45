// ModelFile.cpp: reading, writing and parsing the lines of models and chains.
#include "batch/ModelFile.h"

#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Models and chains are a few hundred lines; anything far larger is no model.
constexpr qint64 kMaxModelFileSize = 64ll * 1024 * 1024;

// Marks are compared as raw bytes and cut off before decoding, 3 bytes for UTF-8 and 2 for UTF-16,
// so that no mark ends up in the first key. Text without a mark goes through the ANSI conversion.
QString DecodeModelText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    return platform::FromAnsi(bytes);
}

} // namespace

int stModelLine::Number() const
{
    // toInt also fails on overflow, so "3000000000" gives 0 just as text does.
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : 0;
}

stModelLine SplitModelLine(const QString& line)
{
    stModelLine parsed;
    const qsizetype equal = line.indexOf(u'=');
    if (equal < 0) {
        // A blank line gives an empty key, which ApplyModelLine skips.
        parsed.key = line.trimmed().toUpper();
        return parsed;
    }
    parsed.key = line.left(equal).trimmed().toUpper();
    parsed.value = line.mid(equal + 1).trimmed();
    return parsed;
}

QString ModelExtension(const QString& path)
{
    // Without a "/", lastIndexOf gives -1 and the name starts at 0, the whole path. Cutting the
    // folders off first keeps a dot in a folder name from counting.
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

bool ReadModelLines(const QString& path, QStringList& lines)
{
    lines.clear();
    QFile file(path);
    // The size is tested before readAll, so an oversized file is never loaded into memory.
    if (!QFileInfo(path).isFile() || file.size() > kMaxModelFileSize || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // readAll returns what it got before an error; this test keeps a partial text from passing as
    // a whole model.
    if (file.error() != QFileDevice::NoError)
        return false;
    lines = platform::SplitLines(DecodeModelText(bytes));
    return true;
}

bool WriteModelLines(const QString& path, const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    // The conversion is checked by converting back: "é" survives the round trip, while a character
    // outside the code page does not, and then the text is written as UTF-8.
    QByteArray bytes = platform::ToAnsi(text);
    if (platform::FromAnsi(bytes) != text)
        bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Without commit the target file is not touched.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString CannotReadText(const QString& path)
{
    return QStringLiteral("Impossible de lire le fichier ") + path;
}

QString CannotWriteText(const QString& path)
{
    return QStringLiteral("Impossible d'écrire le fichier ") + path;
}
