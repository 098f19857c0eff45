// DxfExtents.cpp: the extents correction of written DXF files.
#include "export_other/dxf/DxfExtents.h"

#include "drawing/common/Utilities.h"

#include <QFile>
#include <QSaveFile>

#include <array>
#include <vector>

namespace {

// One line of the file: where its text starts and ends (line end excluded).
struct stLine {
    qsizetype begin = 0;
    qsizetype end = 0;
};

QByteArray Trimmed(const QByteArray& bytes, const stLine& line)
{
    return bytes.mid(line.begin, line.end - line.begin).trimmed();
}

} // namespace

QString DxfExtentText(double value)
{
    // QString::number never follows the locale.
    QString text = QString::number(value, 'f', 3);
    return text == QLatin1String("-0.000") ? QStringLiteral("0.000") : text;
}

DxfPatchResult PatchDxfExtentsFile(const QString& path, const stDxfExtents& extents)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DxfPatchResult::Failed;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return DxfPatchResult::Failed;
    file.close();

    // The lines up to the end of the header are enough: the scan stops once
    // both variables were met.
    std::vector<stLine> lines;
    // The replacements: line index and new text, in line order.
    std::vector<std::pair<size_t, QByteArray>> replaced;
    bool minimum = false, maximum = false;
    const auto value = [](double v) { return DxfExtentText(v).toLatin1(); };
    size_t pending = 0; // index of a variable line whose groups are not read yet
    enum { None, Min, Max } waiting = None;
    const auto settle = [&] {
        // The variable at index pending, once its six following lines exist.
        if (waiting == None || lines.size() < pending + 7)
            return;
        const std::array<const char*, 3> codes{"10", "20", "30"};
        bool shaped = true;
        for (size_t k = 0; k < 3; ++k)
            shaped = shaped && Trimmed(bytes, lines[pending + 1 + 2 * k]) == codes[k];
        if (shaped) {
            const bool low = waiting == Min;
            replaced.push_back({pending + 2, value(low ? extents.MinX : extents.MaxX)});
            replaced.push_back({pending + 4, value(low ? extents.MinY : extents.MaxY)});
            replaced.push_back({pending + 6, QByteArrayLiteral("0.000")});
        }
        (waiting == Min ? minimum : maximum) = true;
        waiting = None;
    };
    for (qsizetype at = 0; at < bytes.size() && !(minimum && maximum && waiting == None);) {
        qsizetype end = bytes.indexOf('\n', at);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        if (end > at && bytes[end - 1] == '\r')
            --end;
        lines.push_back({at, end});
        at = next;
        settle();
        if (waiting == None) {
            const QByteArray text = Trimmed(bytes, lines.back());
            if (!minimum && text == "$EXTMIN")
                waiting = Min;
            else if (!maximum && text == "$EXTMAX")
                waiting = Max;
            pending = lines.size() - 1;
        }
    }
    settle();
    if (replaced.empty())
        return DxfPatchResult::NotFound;

    QByteArray patched;
    patched.reserve(bytes.size() + 64);
    qsizetype copied = 0;
    for (const auto& [index, text] : replaced) {
        patched.append(bytes.constData() + copied, lines[index].begin - copied);
        patched.append(text);
        copied = lines[index].end;
    }
    patched.append(bytes.constData() + copied, bytes.size() - copied);

    // QSaveFile writes into a link's target: the link goes first.
    QSaveFile out(path);
    if (!ReplaceLinkAt(path) || !out.open(QIODevice::WriteOnly) || out.write(patched) != patched.size() || !out.commit())
        return DxfPatchResult::Failed;
    return DxfPatchResult::Patched;
}
