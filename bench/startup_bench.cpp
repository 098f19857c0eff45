// startup_bench.cpp: what a user waits for at the program's start: from the
// process's launch to the main window shown (its first paint), then to the
// first drawing of a shared sheet (the archive read as "Ajoute" reads it,
// until the drawing area has painted what the reading left to paint). Each
// run is a
// process of its own: this executable started again in the child role,
// which runs the program's start-up (RunProgram, the same as main's) in the
// program folder of the build, with per-user folders in scratch (seeded by
// a first run beforehand, so that every timed start finds them as a user
// does). The child prints when each step ended, counted from its launch:
// its main entered (the process start and the loading of the libraries),
// the application object made, each step of the start-up (StartupSteps.h:
// user folders, windows, engine, nomenclature, representation table,
// conversion library ...), the main window shown, the sheet read, the
// drawing painted. The parent times the whole child, wall and CPU, and
// prints after the runs the start-up's breakdown: what each step takes, on
// average over every start.
#include "bench/BenchSmoke.h"
#include "bench/ProcessTimes.h"
#include "bench/SharedExchanges.h"

#include "app/mainwindow/MainForm.h"
#include "app/startup/Startup.h"
#include "app/startup/StartupSteps.h"
#include "app/startup/VelquenApplication.h"
#include "drawing/document/Document.h"
#include "edigeo/Archive.h"
#include "edigeo/Reader.h"
#include "platform/Folders.h"
#include "platform/ProgramDir.h"
#include "platform/ScriptedMessages.h"

#include <QDir>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kChildSheet = "VELQUEN_BENCH_STARTUP_SHEET";    // archive the child reads
const char* const kChildLaunch = "VELQUEN_BENCH_STARTUP_LAUNCH";  // steady clock at launch, ns
const char* const kChildDocuments = "VELQUEN_BENCH_STARTUP_DOCUMENTS";

qint64 SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// ---- The child

qint64 ChildLaunch = 0;
std::vector<std::pair<std::string, double>> ChildSteps; // step, ms since launch

void RecordStep(const char* step)
{
    ChildSteps.emplace_back(step, double(SteadyNs() - ChildLaunch) / 1e6);
}

// Watches the paints: the main window's first one, then the drawing area's
// since the reading began; prints the steps and ends the process once the
// reading's paints are done.
class cStepWatch : public QObject {
public:
    cStepWatch(qint64 launch, QString archive) : launch_(launch), archive_(std::move(archive)) {}

    double Since() const { return double(SteadyNs() - launch_) / 1e6; }

    double mainMs = 0;
    double applicationMs = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (shownMs_ == 0 && watched == StartupWindows.MainForm) {
            shownMs_ = Since();
            QTimer::singleShot(0, this, [this] { ReadSheet(); });
        } else if (reading_ && QByteArray(watched->metaObject()->className()).endsWith("CanvasWidget")) {
            ++paints_;
        }
        return false;
    }

private:
    // What "Ajoute" does once the user chose the archive's exchange.
    void ReadSheet()
    {
        cEDIGEO* reader = EdigeoReader;
        auto* main = qobject_cast<TMainForm*>(StartupWindows.MainForm);
        const QStringList members = cBZ2(archive_).FilesWithExt(QStringLiteral(".THF"));
        if (!reader || !main || members.isEmpty())
            End(1);
        reader->ExchangePaths.append(members.first());
        reader->ExchangeArchives.append(archive_);
        reader->ExchangeStates.append(u'0');
        reading_ = true;
        reader->SetMode(1);
        main->ReadChosenExchanges();
        readMs_ = Since();
        readingPaints_ = paints_;
        entities_ = reader->GraphicsCreated;
        // The drawing is shown once the area has painted what the reading
        // left to paint: when the event loop has nothing more to do. A timer
        // of its own fires after the posted events, the area's paint request
        // among them (a single shot of no delay would be one of them, and
        // come before that request, which waits at a lower priority).
        idle_.setSingleShot(true);
        idle_.callOnTimeout(this, [this] {
            drawnMs_ = Since();
            End(paints_ > 0 ? 0 : 1);
        });
        idle_.start(0);
    }

    void End(int code) const
    {
        std::printf("main %.2f application %.2f shown %.2f read %.2f drawn %.2f entities %d paints %d\n", mainMs,
                    applicationMs, shownMs_, readMs_, drawnMs_, entities_, readingPaints_);
        for (const auto& [step, ms] : ChildSteps)
            std::printf("step %.3f %s\n", ms, step.c_str());
        std::fflush(stdout);
        // The program's own end (its windows freed) is not what the user
        // waits for.
        std::_Exit(code);
    }

    qint64 launch_;
    QString archive_;
    double shownMs_ = 0;
    double readMs_ = 0;
    double drawnMs_ = 0;
    bool reading_ = false;
    QTimer idle_;
    int paints_ = 0;        // the drawing area's paints since the reading began
    int readingPaints_ = 0; // of those, during the reading
    int entities_ = 0;
};

int RunChild(int argc, char** argv)
{
    ChildLaunch = qgetenv(kChildLaunch).toLongLong();
    startup::StepObserverSlot() = RecordStep;
    cStepWatch watch(ChildLaunch, QString::fromLocal8Bit(qgetenv(kChildSheet)));
    watch.mainMs = watch.Since();
    cVelquenApplication application(argc, argv);
    watch.applicationMs = watch.Since();
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_BENCH_PROGRAM_DIR));
    platform::SetDocumentsFolderOverride(QString::fromLocal8Bit(qgetenv(kChildDocuments)));
    platform::ScriptedMessages messages;
    messages.fallbackAnswer = platform::mrYes;
    application.installEventFilter(&watch);
    RunProgram();
    return 1; // the watch ends the process; the event loop ending first is a failure
}

// ---- The parent

struct stSteps {
    double main = 0, application = 0, shown = 0, read = 0, drawn = 0;
    double wallMs = 0, cpuMs = 0;
    int entities = 0;
    int paints = 0; // the drawing area's paints during the reading
    std::vector<std::pair<std::string, double>> startup; // step, ms since launch, in order
};

bool RunStart(const QString& archive, const QString& documents, stSteps& steps)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildSheet), archive);
    environment.insert(QString::fromLatin1(kChildDocuments), documents);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setStandardErrorFile(QProcess::nullDevice());
    const double cpu = ProcessCpuMs();
    const qint64 launch = SteadyNs();
    environment.insert(QString::fromLatin1(kChildLaunch), QString::number(launch));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return false;
    steps.wallMs = double(SteadyNs() - launch) / 1e6;
    steps.cpuMs = ProcessCpuMs() - cpu;
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    for (const QByteArray& line : lines.mid(1)) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 2 && fields[0] == "step")
            steps.startup.emplace_back(line.mid(fields[0].size() + fields[1].size() + 2).toStdString(),
                                       fields[1].toDouble());
    }
    return !lines.isEmpty()
           && std::sscanf(lines[0].constData(),
                          "main %lf application %lf shown %lf read %lf drawn %lf entities %d paints %d", &steps.main,
                          &steps.application, &steps.shown, &steps.read, &steps.drawn, &steps.entities,
                          &steps.paints) == 7;
}

struct stSheet {
    std::string name;
    QString archive;
};

// The start-up's breakdown over every timed start: per step (in the order of
// the first start) the sum of the times it took, from the end of the step
// before it.
struct stBreakdown {
    std::vector<std::string> order;
    std::map<std::string, double> sums;
    int starts = 0;

    void Add(const stSteps& steps)
    {
        std::vector<std::pair<std::string, double>> marks;
        marks.emplace_back("process start, libraries linked (to main)", steps.main);
        marks.emplace_back("application object (Qt platform plugin, fonts)", steps.application);
        marks.insert(marks.end(), steps.startup.begin(), steps.startup.end());
        marks.emplace_back("main window's first paint", steps.shown);
        marks.emplace_back("sheet read (\"Ajoute\")", steps.read);
        marks.emplace_back("drawing painted", steps.drawn);
        double since = 0;
        for (const auto& [step, at] : marks) {
            if (!sums.count(step))
                order.push_back(step);
            sums[step] += at - since;
            since = at;
        }
        ++starts;
    }

    void Print() const
    {
        if (starts == 0)
            return;
        double total = 0;
        for (const std::string& step : order)
            total += sums.at(step);
        std::printf("\nwhat the user waits for, averaged over %d starts (each step from the end of the one before):\n",
                    starts);
        for (const std::string& step : order)
            std::printf("  %-58s %8.2f ms %5.1f%%\n", step.c_str(), sums.at(step) / starts,
                        total > 0 ? 100.0 * sums.at(step) / total : 0.0);
        std::printf("  %-58s %8.2f ms\n", "launch to the first drawing of the sheet", total / starts);
    }
};
stBreakdown Breakdown;

void StartAndDraw(benchmark::State& state, const stSheet* sheet, const QString& documents)
{
    stSteps sum;
    for (auto _ : state) {
        stSteps steps;
        if (!RunStart(sheet->archive, documents, steps)) {
            state.SkipWithError("the program's start failed");
            break;
        }
        state.SetIterationTime(steps.drawn / 1e3);
        sum.main += steps.main;
        sum.application += steps.application;
        sum.shown += steps.shown;
        sum.read += steps.read;
        sum.cpuMs += steps.cpuMs;
        sum.wallMs += steps.wallMs;
        sum.entities = steps.entities;
        sum.paints = steps.paints;
        Breakdown.Add(steps);
    }
    const auto average = [](double value) { return benchmark::Counter(value, benchmark::Counter::kAvgIterations); };
    state.counters["main_ms"] = average(sum.main);
    state.counters["app_ms"] = average(sum.application);
    state.counters["shown_ms"] = average(sum.shown);
    state.counters["read_ms"] = average(sum.read);
    state.counters["process_ms"] = average(sum.wallMs);
    state.counters["cpu_ms"] = average(sum.cpuMs);
    state.counters["entities"] = double(sum.entities);
    state.counters["paints"] = double(sum.paints);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kChildLaunch))
        return RunChild(argc, argv);

    QCoreApplication application(argc, argv);
    QTemporaryDir scratch;
    std::vector<stSheet> sheets;
    const QDir root(QStringLiteral(VELQUEN_BENCH_TESTDATA_DIR "/edigeo"));
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir folder(root.filePath(name));
        const QStringList archives = folder.entryList({QStringLiteral("*.tar.bz2")}, QDir::Files);
        if (!archives.isEmpty())
            sheets.push_back({name.toStdString(), folder.filePath(archives.first())});
    }
    sheets = SmallestInSmokeRun(sheets, [](const stSheet& s) { return QFileInfo(s.archive).size(); });
    const QString documents = scratch.path() + QStringLiteral("/Documents");
    QDir().mkpath(documents);
    // The first start of a user seeds the per-user folders: not timed.
    stSteps seeding;
    if (sheets.empty() || !RunStart(sheets.front().archive, documents, seeding)) {
        std::fprintf(stderr, "the program's start failed\n");
        return 1;
    }
    for (const stSheet& s : sheets)
        benchmark::RegisterBenchmark(("StartAndDraw/" + s.name).c_str(), StartAndDraw, &s, documents)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5)
            ->Apply(OnceInSmokeRun);
    const std::string load = LoadAverage();
    const int code = RunRegisteredBenchmarks(argc, argv);
    std::printf("Time: launch to the sheet's first drawing; main_ms: to main entered (process start, libraries); "
                "app_ms: application object made; shown_ms: main window's first paint; read_ms: sheet read; "
                "process_ms and cpu_ms: the whole child process, wall and CPU; paints: the drawing area's paints "
                "during the reading\n");
    Breakdown.Print();
    std::printf("load average: %s at the start, %s at the end\n", load.c_str(), LoadAverage().c_str());
    return code;
}
