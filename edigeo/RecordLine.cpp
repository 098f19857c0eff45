// RecordLine.cpp: loading EDIGEO files into lines and handing out their
// records, continuation lines joined and empty lines skipped.
#include "edigeo/RecordLine.h"

#include "edigeo/Archive.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

UneLigneEdigeo Ligne;

namespace {

// Replaces the text of target by text, reusing target's buffer when it owns
// one large enough (the reader parses one record per line; this keeps it
// from allocating for every Code and Value).
void AssignTo(QString& target, QStringView text)
{
    if (target.isDetached() && target.capacity() >= text.size()) {
        target.resize(text.size());
        std::copy(text.begin(), text.end(), target.begin());
    } else {
        target = text.toString();
    }
}

void SplitLines(QStringView text, QStringList& lines)
{
    lines.clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\r') {
            lines.append(text.mid(start, i - start).toString());
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start).toString());
}

} // namespace

UneLigneEdigeo::UneLigneEdigeo() = default;
UneLigneEdigeo::~UneLigneEdigeo() = default;

cBZ2& UneLigneEdigeo::Archive()
{
    if (!ArchiveAccess)
        ArchiveAccess = std::make_unique<cBZ2>();
    return *ArchiveAccess;
}

void UneLigneEdigeo::DecodeMarkedLines(QStringList& lines)
{
    // The archive hands members over as ISO-8859-1 lines, where a byte-order
    // mark shows as its bytes. Each byte maps back to itself, so the member
    // is decoded again from them; line breaks are found again in the decoded
    // text (a UTF-16 CR LF may leave an empty line, which records skip).
    if (lines.isEmpty())
        return;
    const QString& first = lines.first();
    const bool marked = first.startsWith(QStringLiteral(u"\u00EF\u00BB\u00BF"))
                        || first.startsWith(QStringLiteral(u"\u00FF\u00FE"))
                        || first.startsWith(QStringLiteral(u"\u00FE\u00FF"));
    if (marked)
        DecodeLines(lines.join(u'\n').toLatin1(), lines);
}

int UneLigneEdigeo::DeclaredLength(QStringView line)
{
    // Leading blanks and a sign are accepted as an integer reader takes them;
    // anything else in the two columns makes the length 0.
    const QStringView digits = line.mid(5, 2);
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == u' ')
        ++i;
    bool negative = false;
    if (i < digits.size() && (digits[i] == u'+' || digits[i] == u'-')) {
        negative = digits[i] == u'-';
        ++i;
    }
    if (i == digits.size())
        return 0;
    int value = 0;
    for (; i < digits.size(); ++i) {
        const char16_t c = digits[i].unicode();
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

void UneLigneEdigeo::DecodeLines(const QByteArray& bytes, QStringList& lines)
{
    const auto starts = [&](std::initializer_list<unsigned char> mark) {
        if (bytes.size() < qsizetype(mark.size()))
            return false;
        qsizetype i = 0;
        for (unsigned char b : mark)
            if (static_cast<unsigned char>(bytes[i++]) != b)
                return false;
        return true;
    };
    if (starts({0xEF, 0xBB, 0xBF})) {
        SplitLines(QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3), lines);
    } else if (starts({0xFF, 0xFE}) || starts({0xFE, 0xFF})) {
        QStringDecoder decoder(starts({0xFF, 0xFE}) ? QStringConverter::Utf16LE
                                                     : QStringConverter::Utf16BE);
        const QString text = decoder(QByteArrayView(bytes).sliced(2));
        SplitLines(text, lines);
    } else {
        SplitLines(QString::fromLatin1(bytes), lines);
    }
}

bool UneLigneEdigeo::LoadLines(const QString& path, QStringList& lines)
{
    QFile file(path);
    if (!file.exists() || file.size() > MaxFileSize || !file.open(QIODevice::ReadOnly))
        return false;
    DecodeLines(file.readAll(), lines);
    return true;
}

void UneLigneEdigeo::Open(const QString& fileName, const QString& archive)
{
    FileName.clear();
    EndFlag = 1;
    Found = 0;
    if (!archive.isEmpty()) {
        cBZ2& access = Archive();
        access.SetArchive(archive);
        Found = access.FindMember(fileName) ? 1 : 0;
        access.ExtractToStrings(fileName, Lines);
        DecodeMarkedLines(Lines);
    } else {
        const QFileInfo info(fileName);
        if (!info.exists() || !info.isFile())
            return;
        Found = 1;
        if (!LoadLines(fileName, Lines))
            Lines.clear();
    }
    if (Lines.isEmpty())
        return;
    FileName = fileName;
    LineIndex = 0;
    EndFlag = 0;
    NextLine();
}

int UneLigneEdigeo::NextLine()
{
    Line = Lines.at(LineIndex);
    ++LineIndex;
    if (Line.startsWith(QLatin1String("EOM")))
        EndFlag = 1;
    if (LineIndex >= Lines.size())
        EndFlag = 1;
    return LineIndex;
}

int UneLigneEdigeo::NextRecord()
{
    AssignTo(Code, QStringView(Line).left(3));
    const int n = DeclaredLength(Line);
    AssignTo(Value, n > 0 ? QStringView(Line).mid(8, n) : QStringView());
    for (;;) {
        NextLine();
        if (EndFlag == 1)
            return 1;
        if (Line.isEmpty())
            continue;
        if (!Line.startsWith(QLatin1String("NEX")))
            return 1;
        const int m = DeclaredLength(Line);
        if (m > 0)
            Value.append(QStringView(Line).mid(8, m));
    }
}
