#pragma once
// DrawingIndex.h: what the exporters that work from the drawing need of it:
// the entities of each class layer and the classes of each label, gathered
// in one walk of the model space per run, and the paths of a polyline.
#include "engine/lcapi.h"

#include <QHash>
#include <QString>
#include <utility>
#include <vector>

class cDefinition;
class cEDIGEO;

class cDrawingIndex {
public:
    // One walk of the active document's model space, with the filters of a
    // selection of the block: the entities by layer in drawing order, the
    // reader's classes by label in key order; every entity's record has its
    // export mark cleared.
    void Build(cEDIGEO& reader);
    bool Built() const { return built; }
    // The entities on the class's layer (none without layer).
    const std::vector<LcHandle>& EntitiesOf(const cDefinition& definition) const;
    // The classes of a label in key order.
    const std::vector<cDefinition*>& ClassesOf(const QString& code) const;

private:
    bool built = false;
    QHash<LcHandle, std::vector<LcHandle>> layerEntities;
    QHash<QString, std::vector<cDefinition*>> labelClasses;
};

// The export flag (VIS) of a class as the class grids set it when they
// are filled: its layer's visibility in reading mode 1, 1 otherwise.
void SetExportFlagFromLayer(const cEDIGEO& reader, cDefinition& definition);

// Where a table column of attribute code takes its cells from in the
// records of one class: the first item of the class's list whose code
// (blanks aside) is the column's, by its code as the list writes it, to ask
// cAttribut::ColumnCell for. None when no item has that code, or when the
// item lies past the list's first empty item (ColumnCells gives no cell
// there).
struct gColumnSource {
    bool present = false;
    QString code;
};
std::vector<gColumnSource> ColumnSources(const cDefinition& objectClass, const std::vector<QString>& columnCodes);

// The vertices (x, y) of one path of a polyline.
using gPath = std::vector<std::pair<double, double>>;
// The paths of a polyline in order: a vertex with the break flag ends its
// path. A polyline without vertex gives one empty path.
std::vector<gPath> PolylinePaths(LcHandle polyline);

