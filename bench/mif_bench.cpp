// mif_bench.cpp: the MIF/MID export of the shared EDIGEO exchanges: each
// exchange read in mode 1 into a drawing of the real engine and every class
// exported with its texts (default options), timed alone (the drawing made
// beforehand, beside one plain write of the same bytes) and with the reading
// (from the sheet's archive where it has one), side by side with GDAL's
// `ogr2ogr -f "MapInfo File"` of the same .THF after `tar -xjf` of that
// archive. After the runs, the table of ExportSideBySide gives per exchange
// the wall and CPU times and how many times faster the reading and export
// is, with and without the process starts.
#include "bench/DrawnSheets.h"
#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/Entity.h"
#include "edigeo/Reader.h"
#include "export_gis/ExportFeedback.h"
#include "export_gis/mif/MifExport.h"
#include "platform/ProgramDir.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString kLambert93 = QStringLiteral("CoordSys Earth Projection 3, 33, \"m\", 3, 46.5, 44, 49, 700000, 6600000");

// Every class of the session's reading with its texts into the folder;
// the number of pairs.
size_t ExportAll(Session& session, const QString& folder)
{
    QDir().mkpath(folder);
    cExportFeedback silent;
    cMifExport run(*session.reader, silent);
    run.Writer.OutputFolder = folder;
    run.Writer.CoordSysClause = kLambert93;
    std::vector<stMifRow> rows = MifClassRows(*session.reader, run.Writer.Options);
    run.Run(rows);
    return run.Writer.Pairs.size();
}

} // namespace

int main(int argc, char** argv)
{
    return RunExportBenchmarks(argc, argv, ExportAll, OgrFormat(QStringLiteral("MapInfo File")));
}
