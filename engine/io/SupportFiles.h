#pragma once
// SupportFiles.h: the engine's support files: hatch patterns (PAT format)
// and linetypes (LIN format).
//
// PAT: "*NAME, description" opens a pattern; each following line
//   "angle, x-origin, y-origin, delta-x, delta-y [, dash ...]" is one family
//   of parallel lines (angles in degrees; delta-x along the line, delta-y
//   across it; dashes > 0 drawn, < 0 gaps, 0 dots).
// LIN: "*NAME, description" then "A, dash, ..." (same dash convention).
// ";" starts a comment line. Lines longer than 4096 characters and anything
// beyond 10,000 definitions are ignored; the files are read as UTF-8.
#include <QString>
#include <QVector>

namespace engine::io {

struct PatternLine {
    double angle = 0;                 // degrees
    double baseX = 0, baseY = 0;
    double offsetX = 0, offsetY = 0;  // along and across the line
    QVector<double> dashes;
};

struct HatchPattern {
    QString name;
    QString description;
    QVector<PatternLine> lines;
};

struct LinetypeDefinition {
    QString name;
    QString description;
    QVector<double> dashes;
};

QVector<HatchPattern> ReadPatFile(const QString& path);
QVector<LinetypeDefinition> ReadLinFile(const QString& path);

// The pattern of that name (case ignored), or null.
const HatchPattern* FindPattern(const QVector<HatchPattern>& patterns, const QString& name);

} // namespace engine::io
