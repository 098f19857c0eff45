#pragma once
// SupportFiles.h: readers of the engine's support files: linetype
// definitions (LIN form, engine-wide s21) and hatch patterns (PAT form,
// engine-wide s20 or a hatch's s3632).
//
// LIN:  *NAME,description            PAT:  *NAME,description
//       A,dash,gap,dash,...                angle,x,y,dx,dy[,dash,gap,...]
// Lines starting with ";" are comments. Readers are bounded (file size,
// line length, counts) and skip what they cannot read.
#include <QString>
#include <QVector>

namespace engine {

struct LinetypeDefinition {
    QString name;
    QString description;
    QVector<double> dashes;   // > 0 dash, < 0 gap, 0 dot
};

struct HatchLine {
    double angle = 0;          // degrees, as in the file
    double x = 0, y = 0;       // origin
    double dx = 0, dy = 0;     // offset to the next line, along and across
    QVector<double> dashes;    // empty: continuous
};

struct HatchPattern {
    QString name;
    QString description;
    QVector<HatchLine> lines;
};

QVector<LinetypeDefinition> ReadLinFile(const QString& path);
QVector<HatchPattern> ReadPatFile(const QString& path);
// The definition of `name` (case ignored) in a file; false when absent.
bool FindLinetype(const QString& path, const QString& name, LinetypeDefinition& out);
bool FindHatchPattern(const QString& path, const QString& name, HatchPattern& out);

} // namespace engine
