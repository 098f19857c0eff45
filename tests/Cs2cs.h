// Cs2cs.h: points converted by PROJ's own command-line tool cs2cs, the
// independent reference of the program's coordinate conversions, and the
// largest distance between two lists of points.
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace cs2cs {

using Points = std::vector<std::pair<double, double>>;

// The points through cs2cs from one system to another ("EPSG:27562");
// empty when cs2cs could not be run.
inline Points Through(const Points& points, const QString& from, const QString& to)
{
    QProcess process;
    process.start(QStringLiteral("cs2cs"), {QStringLiteral("-f"), QStringLiteral("%.6f"), from, to});
    if (!process.waitForStarted())
        return {};
    QByteArray input;
    for (const auto& [x, y] : points)
        input += QByteArray::number(x, 'f', 6) + ' ' + QByteArray::number(y, 'f', 6) + '\n';
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return {};
    Points result;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() >= 2)
            result.emplace_back(parts[0].toDouble(), parts[1].toDouble());
    }
    return result;
}

// The largest distance between the points of two lists of the same size.
inline double WorstDistance(const Points& a, const Points& b)
{
    double worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        worst = std::max(worst, std::hypot(a[i].first - b[i].first, a[i].second - b[i].second));
    return worst;
}

} // namespace cs2cs
