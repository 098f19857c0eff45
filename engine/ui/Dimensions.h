#pragma once
// Dimensions.h: what a dimension (131-136) or a leader (137) looks like,
// built from its defining points: the lines, the arrows and the measured
// text, in drawing units.
//
// Points (pairs of stored reals x, y):
// - 131 rotated: 4122 first and 4124 second measured point, 4126 a point of
//   the dimension line, f4121 the line's angle (0 horizontal);
// - 132 aligned: 4051, 4053 measured points, 4055 a point of the line;
// - 133 ordinate: 4102 the feature, 4104 the end of the leader (a leader
//   more vertical than horizontal gives the x ordinate);
// - 134 radius: 4086 centre, 4088 point of the curve, 4090 text position;
// - 135 diameter: 4071, 4073 opposite points of the curve, 4077 text position;
// - 136 angular, with b4011: 4013 vertex, 4015 and 4017 points of the two
//   lines, 4029 a point of the dimension arc; with b4012 (and not 4011): the
//   two lines 4021-4023 and 4025-4027 (the vertex where they meet), 4029;
// - 137 leader: 4505 the arrow's point, 4507 the end.
// A text of the dimension's own (s4001, kDimensionText) replaces the measure,
// "<>" in it standing for the measure; an ordinate dimension measures from
// its origin (f4106, 0 0 when unset), x or y as b4110 says.
// Sizes come from the drawing's dimension settings (Units.h); a size of 0
// means a number of pixels at the current scale.
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector>

namespace engine {
class Drawing;
class GenericEntity;
}

namespace engine::ui {

struct DimensionArrow {
    QPointF tip;
    QPointF direction;   // unit, pointing at the tip
};

struct DimensionGraphic {
    QVector<QPolygonF> lines;
    QVector<DimensionArrow> arrows;
    double arrowSize = 0;
    QString text;
    QPointF textAt;          // centre of the text's baseline
    double textAngle = 0;    // radians
    double textHeight = 0;
};

bool IsDimensionType(int type);
// Whether an ordinate dimension gives x: b4110 when written, otherwise a
// leader more vertical than horizontal.
bool OrdinateMeasuresX(const GenericEntity& entity);
// False when the points the kind needs are missing. `unitsPerPixel` turns
// sizes given in pixels into drawing units (0: no pixel sizes, arrows and
// text left out).
bool BuildDimension(const GenericEntity& entity, const Drawing* drawing, double unitsPerPixel,
                    DimensionGraphic& out);

} // namespace engine::ui
