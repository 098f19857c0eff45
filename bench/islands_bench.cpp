// islands_bench.cpp: the island geometry (shared edges cancelled, the rest
// chained) on a grid of unit squares and on every parcel of the shared
// exchanges together, beside GEOS's union of the same parcels through
// ogrinfo (the GDAL command that builds the same outlines). Those rows are
// warm rounds in one process over parcels GDAL read; beside them each sheet
// in a fresh process (Fresh/, FreshProcess.h) as a user meets it: our start
// apart, the sheet read from its archive into a drawing, then the island
// recognition window run on its parcels, against `tar -xjf` of the archive
// and the same union by ogrinfo, a fresh process too (Union/).
#include "app/islands/FRecon.h"
#include "app/islands/IslandSegments.h"
#include "bench/BenchSmoke.h"
#include "bench/DrawnSheets.h"
#include "bench/ProcessTimes.h"
#include "bench/SharedExchanges.h"
#include "edigeo/Reader.h"
#include "platform/ScriptedMessages.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Ring = std::vector<stIslandPoint>;

// ogrinfo's options for GEOS's union of an exchange's parcels.
QStringList UnionOptions()
{
    return {QStringLiteral("-q"), QStringLiteral("-dialect"), QStringLiteral("sqlite"), QStringLiteral("-sql"),
            QStringLiteral("SELECT ST_Union(GEOMETRY) FROM PARCELLE_id")};
}

std::vector<Ring> Grid(int n)
{
    std::vector<Ring> rings;
    rings.reserve(std::size_t(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = i, y = j;
            rings.push_back({{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}, {x, y}});
        }
    return rings;
}

std::size_t Recognize(const std::vector<Ring>& rings)
{
    cIslandSegments segments;
    for (const Ring& ring : rings)
        for (std::size_t k = 1; k < ring.size(); ++k)
            segments.AddSegment(ring[k - 1].x, ring[k - 1].y, ring[k].x, ring[k].y);
    return segments.ChainSegments().size();
}

void BM_IslandGrid(benchmark::State& state)
{
    const std::vector<Ring> rings = Grid(int(state.range(0)));
    std::size_t chains = 0;
    for (auto _ : state)
        chains = Recognize(rings);
    if (chains != 1)
        state.SkipWithError("a grid is one island");
    state.counters["squares"] = double(rings.size());
}
BENCHMARK(BM_IslandGrid)->Arg(CaseSize(300, 10))->Unit(benchmark::kMillisecond)->Apply(OnceInSmokeRun);

// The exterior and interior rings of every parcel of the shared exchanges,
// as GDAL reads them (made once).
struct Parcels {
    std::vector<Ring> rings;
    std::vector<QString> exchanges;
};

const Parcels& SharedParcels()
{
    static const std::unique_ptr<Parcels> parcels = [] {
        auto made = std::make_unique<Parcels>();
        static QTemporaryDir scratch;
        // A smoke run takes the smallest exchange only.
        for (const stSharedExchange& exchange : SmallestInSmokeRun(
                 SharedExchanges(scratch.path()), [](const stSharedExchange& e) { return ExchangeBytes(e.thf); })) {
            made->exchanges.push_back(exchange.thf);
            QProcess dump;
            dump.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"),
                        QStringLiteral("import sys\nfrom osgeo import ogr\n"
                                       "ds = ogr.Open(sys.argv[1])\nlayer = ds.GetLayerByName('PARCELLE_id')\n"
                                       "for f in (layer or []):\n"
                                       "    g = f.GetGeometryRef()\n"
                                       "    polys = [g] if g.GetGeometryType() % 1000 == 3 else "
                                       "[g.GetGeometryRef(i) for i in range(g.GetGeometryCount())]\n"
                                       "    for p in polys:\n"
                                       "        for r in range(p.GetGeometryCount()):\n"
                                       "            ring = p.GetGeometryRef(r)\n"
                                       "            print(' '.join('%.3f %.3f' % ring.GetPoint_2D(i) "
                                       "for i in range(ring.GetPointCount())))\n"),
                        exchange.thf});
            dump.waitForFinished(300000);
            for (const QByteArray& line : dump.readAllStandardOutput().split('\n')) {
                const QList<QByteArray> values = line.split(' ');
                Ring ring;
                for (int i = 0; i + 1 < values.size(); i += 2)
                    ring.push_back({values[i].toDouble(), values[i + 1].toDouble()});
                if (ring.size() > 1)
                    made->rings.push_back(std::move(ring));
            }
        }
        return made;
    }();
    return *parcels;
}

void BM_IslandSharedParcels(benchmark::State& state)
{
    const Parcels& parcels = SharedParcels();
    if (parcels.rings.empty()) {
        state.SkipWithError("no parcel read");
        return;
    }
    std::size_t chains = 0;
    QElapsedTimer ours;
    ours.start();
    for (auto _ : state)
        chains = Recognize(parcels.rings);
    const double ourSeconds = ours.nsecsElapsed() / 1e9 / double(std::max<int64_t>(1, state.iterations()));
    state.counters["rings"] = double(parcels.rings.size());
    state.counters["islands"] = double(chains);
    // GEOS's union of each exchange's parcels, the same outlines, once.
    bool ran = false;
    const stWallCpu ogr = TimeCall(
        [&] {
            for (const QString& thf : parcels.exchanges)
                RunQuiet(QStringLiteral("/usr/bin/ogrinfo"), UnionOptions() + QStringList{thf});
            return true;
        },
        ran);
    const double ogrSeconds = ogr.wallMs / 1e3;
    state.counters["ogrinfo_union_s"] = ogrSeconds;
    state.counters["ogrinfo_cpu_s"] = ogr.cpuMs / 1e3;
    state.counters["ogr_over_ours"] = ourSeconds > 0 ? ogrSeconds / ourSeconds : 0.0;
}
BENCHMARK(BM_IslandSharedParcels)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(OnceInSmokeRun);

// In a fresh process: the sheet read into a drawing (step "read"), then what
// the user does in "Reconnaissance d'Ilots": the window made, the parcel
// class ticked, OK, the result kept (step "islands"). False when no island
// was made.
bool FreshIslands(const stFreshCase& fresh, const QString&, cFreshMarks& marks)
{
    platform::ScriptedMessages messages;
    messages.fallbackAnswer = platform::mrYes; // "On conserve les données générées ?"
    Session session;
    EdigeoReader = session.reader.get();
    const bool read = FreshReading(session, fresh, marks);
    std::unique_ptr<TFRecon> window(TFRecon::CreateInPanel(nullptr, nullptr));
    for (int i = 0; i < window->ckBox->count(); ++i) {
        const cDefinition* definition =
            session.reader->Classes.FindByKey(window->ckBox->item(i)->data(Qt::UserRole).toString());
        if (definition && definition->Model && definition->Model->RID == QLatin1String("PARCELLE_id"))
            window->ckBox->item(i)->setCheckState(Qt::Checked);
    }
    window->BitBtn1Click();
    marks.Mark("islands");
    const bool made = !window->IslandPolylines.empty();
    window.reset();
    EdigeoReader = nullptr;
    return read && made;
}

// The console report, then the warm row's comparison and per sheet the fresh
// process beside tar + ogrinfo's union.
class IslandsSideBySide : public TimesReporter {
public:
    using TimesReporter::TimesReporter;

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::string warm = "BM_IslandSharedParcels";
        if (Has(warm))
            std::printf("\nwarm rounds in one process (the parcels GDAL read, chained again): %.1f ms over %.0f "
                        "rings; ogrinfo's union of the same exchanges, a process each: %.1f ms (%.2f times ours)\n",
                        Ms(warm), Counter(warm, "rings"), Counter(warm, "ogrinfo_union_s") * 1e3,
                        Counter(warm, "ogr_over_ours"));
        PrintProcessStarts();
        PrintFresh("fresh process per sheet (our start apart, the first reading, the islands of its parcels, the "
                   "whole process; GDAL: tar -xjf and ogrinfo's union):",
                   "Fresh", {"read", "islands"}, "Union");
        PrintLoad();
    }
};

} // namespace

int main(int argc, char** argv)
{
    FreshWorkOf() = FreshIslands;
    return RunWithEngine(argc, argv, [&](const QString& scratch) {
        const std::vector<Sheet> sheets =
            SmallestInSmokeRun(FindSheets(scratch), [](const Sheet& s) { return ExchangeBytes(s.thf); });
        for (const Sheet& s : sheets) {
            RegisterFreshSheet("Fresh", QStringLiteral("islands"), s, scratch);
            RegisterGdalCommand("Union", s, scratch, QStringLiteral("ogrinfo"), OgrinfoOptions(UnionOptions()));
        }
        IslandsSideBySide reporter(sheets, QStringLiteral("ogrinfo"));
        return RunRegisteredBenchmarks(argc, argv, &reporter);
    });
}
