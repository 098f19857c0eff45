// dxf_bench.cpp: the DXF export of the shared EDIGEO exchanges: each
// exchange read in mode 1 into a drawing of the real engine and written as
// one DXF file (the copy of the visible entities into the export's own
// drawing, then the engine's save), then the eight sheets of commune 25354
// read together and written one file per exchange; side by side with GDAL's
// `ogr2ogr -f DXF` of the same .THF (archives unpacked first, not timed).
// GDAL's DXF writer takes one layer: every layer of the exchange goes into
// it through one UNION ALL of their geometries (the layer list is read
// beforehand, not timed). After the runs, a table gives per exchange the times, the times per 10^5
// entities and how many times faster the reading and export is.
#include "bench/DrawnSheets.h"
#include "drawing/binding/EngineBinding.h"
#include "drawing/document/Document.h"
#include "edigeo/Reader.h"
#include "export_other/dxf/FormDXF.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string kCommune = "qgiscadastre-25354-";

// The SQL that gathers every layer's geometries of an exchange, for
// ogr2ogr's one DXF layer.
QString UnionSql(const QString& thf)
{
    QProcess ogrinfo;
    ogrinfo.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-q"), thf});
    ogrinfo.waitForFinished(60000);
    QStringList selects;
    for (const QString& line : QString::fromUtf8(ogrinfo.readAllStandardOutput()).split(u'\n')) {
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        if (colon <= 0)
            continue;
        bool number = false;
        line.left(colon).trimmed().toInt(&number);
        if (number)
            selects.append(QStringLiteral("SELECT GEOMETRY FROM \"%1\"").arg(line.mid(colon + 2).section(u' ', 0, 0)));
    }
    return selects.join(QStringLiteral(" UNION ALL "));
}

// ogr2ogr of one exchange into one DXF file.
bool OgrToDxf(const QString& out, const QString& thf, const QString& sql)
{
    return RunQuiet(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("DXF"), QStringLiteral("-dialect"),
                                                QStringLiteral("SQLite"), QStringLiteral("-sql"), sql, out, thf});
}

// The model space's entities.
qint64 Entities(const Session& session)
{
    qint64 n = 0;
    const LcHandle model = session.document->GetModelSpace();
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
        ++n;
    return n;
}

// The session's drawing as one file: the batch's preparation (the copy into
// the window's own drawing) and the engine's save.
bool ExportOne(Session& session, const QString& file)
{
    TFormDXF form(*session.reader);
    const LcHandle prepared = form.PrepareExport();
    return prepared != 0 && lcDrwSave(prepared, file, 0, 0) != 0;
}

void ReadAndExport(benchmark::State& state, const Sheet* sheet, const QString& scratch, qint64* entities)
{
    const QString file = scratch + QStringLiteral("/one-") + QString::fromStdString(sheet->name) + QStringLiteral(".DXF");
    for (auto _ : state) {
        Session session;
        session.Read({sheet});
        if (!ExportOne(session, file)) {
            state.SkipWithError("nothing written");
            break;
        }
        state.PauseTiming();
        *entities = Entities(session);
        session.document.reset(); // the drawing's deletion is not part of the work
        state.ResumeTiming();
    }
    QFile::remove(file);
    state.SetItemsProcessed(state.iterations());
    state.counters["entities"] = double(*entities);
}

// The eight sheets read together, then one file per exchange.
void ReadAndExportPerExchange(benchmark::State& state, std::vector<const Sheet*> sheets, const QString& scratch,
                              qint64* entities)
{
    const QString folder = scratch + QStringLiteral("/per-exchange");
    for (auto _ : state) {
        state.PauseTiming();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        state.ResumeTiming();
        Session session;
        session.Read(sheets);
        QString result;
        TFormDXF form(*session.reader);
        form.SetBatchParameters(folder, QString(), result, 0, QStringLiteral(".DXF"));
        state.PauseTiming();
        const int written = int(QDir(folder).entryList(QDir::Files).size());
        *entities = Entities(session);
        state.ResumeTiming();
        if (written != int(sheets.size())) {
            state.SkipWithError("not every file written");
            break;
        }
        state.PauseTiming();
        session.document.reset();
        state.ResumeTiming();
    }
    QDir(folder).removeRecursively();
    state.SetItemsProcessed(state.iterations());
    state.counters["entities"] = double(*entities);
}

// ogr2ogr of each sheet in turn.
void Ogr2ogrAll(benchmark::State& state, std::vector<const Sheet*> sheets, const QString& scratch)
{
    QStringList sql;
    for (const Sheet* sheet : sheets)
        sql.append(UnionSql(sheet->thf));
    int n = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < sheets.size(); ++k) {
            state.PauseTiming();
            const QString out = scratch + QStringLiteral("/ogr-all-%1.dxf").arg(n++);
            state.ResumeTiming();
            if (!OgrToDxf(out, sheets[k]->thf, sql.at(qsizetype(k)))) {
                state.SkipWithError("ogr2ogr failed");
                return;
            }
            state.PauseTiming();
            QFile::remove(out);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// ogr2ogr of one sheet into one DXF file.
void Ogr2ogrDxf(benchmark::State& state, const Sheet* sheet, const QString& scratch)
{
    const QString sql = UnionSql(sheet->thf);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString out = scratch + QStringLiteral("/ogr-%1-%2.dxf").arg(QString::fromStdString(sheet->name)).arg(n++);
        state.ResumeTiming();
        if (!OgrToDxf(out, sheet->thf, sql)) {
            state.SkipWithError("ogr2ogr failed");
            break;
        }
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

class SideBySide : public TimesReporter {
public:
    SideBySide(const std::vector<Sheet>& sheets, const std::map<std::string, qint64>& entities)
        : TimesReporter(sheets), entities_(entities)
    {
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %9s %12s %15s %11s %7s\n", "exchange", "entities", "read+exp ms", "ms/1e5 entities",
                    "ogr2ogr ms", "faster");
        double ours = 0, theirs = 0;
        qint64 count = 0;
        for (const Sheet& s : sheets_) {
            if (!ms_.count("ReadAndExport/" + s.name))
                continue;
            const double read = ms_["ReadAndExport/" + s.name];
            const double ogr = ms_["Ogr2ogr/" + s.name];
            const qint64 n = entities_.count(s.name) ? entities_.at(s.name) : 0;
            ours += read;
            theirs += ogr;
            count += n;
            Row(s.name, n, read, ogr);
        }
        Row("sum", count, ours, theirs);
        if (ms_.count("PerExchange/25354")) {
            const qint64 n = entities_.count("25354") ? entities_.at("25354") : 0;
            Row("25354, 8 sheets, per exchange", n, ms_["PerExchange/25354"], ms_["Ogr2ogr/25354"]);
        }
    }

private:
    static void Row(const std::string& name, qint64 n, double ours, double theirs)
    {
        std::printf("%-28s %9lld %12.1f %15.1f %11.1f %7.2f\n", name.c_str(), (long long)n, ours,
                    n ? ours * 1e5 / double(n) : 0.0, theirs, ours > 0 ? theirs / ours : 0.0);
    }
    const std::map<std::string, qint64>& entities_;
};

} // namespace

int main(int argc, char** argv)
{
    return RunWithEngine(argc, argv, [&](const QString& scratch) {
        const std::vector<Sheet> sheets =
            SmallestInSmokeRun(FindSheets(scratch), [](const Sheet& s) { return ExchangeBytes(s.thf); });
        std::map<std::string, qint64> entities;
        for (const Sheet& s : sheets)
            entities[s.name] = 0;
        entities["25354"] = 0;
        std::vector<const Sheet*> commune;
        for (const Sheet& s : sheets) {
            benchmark::RegisterBenchmark(("ReadAndExport/" + s.name).c_str(), ReadAndExport, &s, scratch,
                                         &entities[s.name])
                ->Unit(benchmark::kMillisecond)->Apply(OnceInSmokeRun);
            benchmark::RegisterBenchmark(("Ogr2ogr/" + s.name).c_str(), Ogr2ogrDxf, &s, scratch)
                ->Unit(benchmark::kMillisecond)->Apply(OnceInSmokeRun);
            if (s.name.rfind(kCommune, 0) == 0)
                commune.push_back(&s);
        }
        if (!commune.empty()) {
            benchmark::RegisterBenchmark("PerExchange/25354", ReadAndExportPerExchange, commune, scratch,
                                         &entities["25354"])
                ->Unit(benchmark::kMillisecond)->Apply(OnceInSmokeRun);
            benchmark::RegisterBenchmark("Ogr2ogr/25354", Ogr2ogrAll, commune, scratch)->Unit(benchmark::kMillisecond)->Apply(OnceInSmokeRun);
        }
        SideBySide reporter(sheets, entities);
        return RunRegisteredBenchmarks(argc, argv, &reporter);
    });
}
