// kml_bench.cpp: the KML export of the shared EDIGEO exchanges: each exchange
// read in mode 1 into a drawing of the real engine and every class layer
// written to one KML document in WGS84 (the export run of the KML window),
// timed alone (the drawing made beforehand, beside one plain write of the
// same bytes), with the reading (from the sheet's archive where it has one),
// and once to a KMZ; the conversion of every vertex alone, for its share of
// the export; and GDAL's `ogr2ogr -f KML` of the same .THF after `tar -xjf`
// of that archive. After the runs, the table of ExportSideBySide gives per
// exchange the wall and CPU times and how many times faster the reading and
// export is, with and without the process starts; then the KMZ time and the
// conversion's share.
#include "bench/DrawnSheets.h"
#include "drawing/common/CoordConversion.h"
#include "drawing/wrappers/Polylines.h"
#include "edigeo/RefSystems.h"
#include "export_other/kml/FKML.h"
#include "export_other/kml/KmlExport.h"

#include <QApplication>
#include <QFileInfo>

namespace {

// The conversion library's list entry of the exchanges' system.
QString SourceEntry(Session& session)
{
    const QString label = ProjectionName(session.reader->DataSystem, 0);
    GeoConversion::SystemList list;
    FillSystemList(session.document->Conversion, list);
    for (const GeoConversion::SystemListItem& item : list)
        if (!label.isEmpty() && item.text.trimmed().contains(label))
            return item.text;
    return QString();
}

// Every class layer of the drawing, ticked, as the window's table gives them.
std::vector<stKmlRow> AllLayers(Session& session)
{
    TFKML window(session.reader.get());
    window.FillLayerTable();
    std::vector<stKmlRow> rows = window.Rows();
    for (stKmlRow& row : rows)
        row.Ok = row.Layer ? 1 : 0;
    return rows;
}

size_t Export(Session& session, const QString& folder, bool kmz)
{
    QDir().mkpath(folder);
    stKmlExportChoice choice;
    choice.Title = QStringLiteral("COMMUNE");
    choice.Path = folder + QStringLiteral("/X.KML");
    choice.Kmz = kmz;
    choice.SourceSystem = SourceEntry(session);
    const stKmlRunResult result = RunKmlExport(*session.reader, *session.document, AllLayers(session), choice);
    return result.Status == KmlRunStatus::Written && !result.ZipFailed ? size_t(result.Placemarks) : 0;
}

size_t ExportKml(Session& session, const QString& folder)
{
    return Export(session, folder, false);
}

size_t ExportKmz(Session& session, const QString& folder)
{
    return Export(session, folder, true);
}

// Every polyline vertex and insertion point of the model space through the
// document's conversion, as the export converts them.
void ConversionOnly(benchmark::State& state, const Sheet* sheet)
{
    Session session;
    session.Read({sheet});
    GeoConversion::CConversion& conversion = session.document->Conversion;
    conversion.SetSourceSystem(SourceEntry(session));
    conversion.SetDestSystem(QStringLiteral("WGS84"));
    std::vector<std::pair<double, double>> points;
    const LcHandle model = session.document->GetModelSpace();
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e)) {
        if (EntType(e) == LC_ENT_POLYLINE) {
            cPline pline(e);
            for (int32_t i = 0; i < pline.GetPointCount(); ++i)
                points.emplace_back(pline.GetVertexX(i), pline.GetVertexY(i));
        } else {
            double x = 0, y = 0, z = 0;
            if (cEnt(e).GetInsertPoint(x, y, z))
                points.emplace_back(x, y);
        }
    }
    for (auto _ : state) {
        double sum = 0, lon = 0, lat = 0;
        for (const auto& [x, y] : points)
            if (conversion.ConvertPoint(x, y, lon, lat) == 1)
                sum += lon;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(points.size()));
}

// The export table, then the KMZ time and the conversion's share of the
// export alone per exchange.
class KmlSideBySide : public ExportSideBySide {
public:
    using ExportSideBySide::ExportSideBySide;

    void Finalize() override
    {
        ExportSideBySide::Finalize();
        std::printf("\n%-28s %10s %10s %8s %9s %8s %12s\n", "exchange", "export ms", "KMZ ms", "CPU ms", "write ms",
                    "x write", "conversion");
        for (const Sheet& s : sheets_) {
            if (!Has("Export/" + s.name))
                continue;
            const double exported = Ms("Export/" + s.name);
            const double share = exported > 0 ? 100.0 * Ms("Conversion/" + s.name) / exported : 0.0;
            const std::string kmz = "Kmz/" + s.name;
            if (Has(kmz)) {
                const double write = Counter(kmz, "ref_ms");
                std::printf("%-28s %10.1f %10.1f %8.1f %9.2f %8.1f %11.0f%%\n", s.name.c_str(), exported, Ms(kmz),
                            Cpu(kmz), write, write > 0 ? Ms(kmz) / write : 0.0, share);
            } else {
                std::printf("%-28s %10.1f %10s %8s %9s %8s %11.0f%%\n", s.name.c_str(), exported, "-", "-", "-", "-",
                            share);
            }
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    FreshExports({{QStringLiteral("export"), ExportKml}, {QStringLiteral("kmz"), ExportKmz}});
    return RunWithEngine(argc, argv, [&](const QString& scratch) {
        const std::vector<Sheet> sheets = CountedSheets(scratch);
        RegisterSheetExports(sheets, scratch, ExportKml, OgrFormat(QStringLiteral("KML")));
        for (const Sheet& s : sheets)
            benchmark::RegisterBenchmark(("Conversion/" + s.name).c_str(), ConversionOnly, &s)
                ->Unit(benchmark::kMillisecond)
                ->Apply(OnceInSmokeRun);
        // Once to a KMZ: the largest exchange (the smallest in a smoke run).
        if (!sheets.empty()) {
            const Sheet* largest = &sheets.front();
            for (const Sheet& s : sheets)
                if (s.vertices > largest->vertices)
                    largest = &s;
            benchmark::RegisterBenchmark(("Kmz/" + largest->name).c_str(), ExportSheetOnly, largest, scratch,
                                         ExportKmz)
                ->Unit(benchmark::kMillisecond)
                ->Apply(OnceInSmokeRun);
            RegisterFreshSheet("FreshKmz", QStringLiteral("kmz"), *largest, scratch);
        }
        KmlSideBySide reporter(sheets);
        return RunRegisteredBenchmarks(argc, argv, &reporter);
    });
}
