// shape_bench.cpp: the shapefile export of the shared EDIGEO exchanges: each
// exchange read in mode 1 into a drawing of the real engine and every class
// and the toponyms exported (default options, with .prj), timed alone (the
// drawing made beforehand, beside one plain write of the same bytes) and
// with the reading (from the sheet's archive where it has one), side by
// side with GDAL's `ogr2ogr -f "ESRI Shapefile"` of the same .THF after
// `tar -xjf` of that archive. After the runs, the table of ExportSideBySide
// gives per exchange the wall and CPU times and how many times faster the
// reading and export is, with and without the process starts.
#include "bench/DrawnSheets.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "edigeo/Reader.h"
#include "export_gis/ExportFeedback.h"
#include "export_gis/shape/ShapeExport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Every class of the session's reading and its texts into the folder; the
// number of sets.
size_t ExportAll(Session& session, const QString& folder)
{
    cExportFeedback silent;
    cShapeExport run(*session.reader, silent);
    run.OutputFolder = folder;
    run.FindProjection(V);
    std::vector<stShpRow> rows = ShpClassRows(*session.reader, false);
    run.Run(rows);
    return run.Sets.size();
}

} // namespace

int main(int argc, char** argv)
{
    return RunExportBenchmarks(argc, argv, ExportAll, OgrFormat(QStringLiteral("ESRI Shapefile")));
}
