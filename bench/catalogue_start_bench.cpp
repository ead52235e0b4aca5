// The start of the real jacketeer program with a large catalogue beside the
// same start with the installation's tiny one, on the offscreen platform:
//
//   BM_CatalogueStart/<titles>/<downloads>
//                                from process start to the "ready" line of
//                                the test log, and the process's peak
//                                resident memory (VmHWM) at that line, for a
//                                generated catalogue of that many titles
//                                (spread over the six media types, one in 25
//                                a new cover), against the tiny catalogue in
//                                pairs whose order changes from one pair to
//                                the next; downloads 1 starts both with the
//                                Download Module on (the whole list shown
//                                in the side pane), 0 with the saved modes
//                                off.
//
// After the benchmarks the medians are printed, one line per figure:
//   peer: catalogue 1000000 start ... ms | tiny catalogue ... ms | ratio (aim <= 1.20 x)
//   peer: catalogue 1000000 peak ... KiB | tiny catalogue ... KiB | ratio (aim <= 1.30 x)
// the figures of the Download Module's start named "catalogue 1000000
// downloads start" and "... downloads peak".
//
// JK_BENCH_JACKETEER names another jacketeer binary to run in the same
// installations, so that an older build can be measured beside this one.
//
// JK_BENCH_PROFILE runs each start once under a command instead, for a
// profile of where the large catalogue's start differs from the tiny one's:
// the command's words, then the program; "{}" in a word stands for the
// run's name (catalogue-1000000-downloads-large, ...-tiny). At the "ready"
// line the command and its children are sent SIGINT, on which callgrind and
// perf write out what they gathered; no figures are taken. For example
//   JK_BENCH_PROFILE='valgrind --tool=callgrind --callgrind-out-file=/tmp/cg.{}'
//   JK_BENCH_PROFILE='perf record -g -o /tmp/perf.{}'

#include "library/media_types.h"
#include "peer_report.h"
#include "platform/codec1252.h"
#include "support/installation.h"
#include "support/site_files.h"
#include "platform/program_clock.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include <sys/types.h>

namespace {

constexpr double k_start_aim = 1.2;  // x the tiny catalogue's start
constexpr double k_peak_aim = 1.3;   // x the tiny catalogue's peak memory

const char* const k_words[] = {"Alpha", "Bravo", "Crimson", "Delta",   "Echo",   "Falcon", "Ghost",  "Harbour",
                               "Iron",  "Jade",  "Kings",   "Legend",  "Mirror", "Night",  "Orbit",  "Phantom",
                               "Quest", "River", "Shadow",  "Thunder", "Union",  "Vortex", "Winter", "Xeno"};

// A catalogue of that many generated titles, in the shape Varevu writes it.
QByteArray make_catalogue(int titles)
{
    std::uint32_t seed = 20261216;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const QList<MediaType>& types = media_types();
    std::vector<QByteArray> current(static_cast<std::size_t>(types.size()));
    std::vector<QByteArray> fresh(current.size());
    for (int k = 0; k < titles; ++k) {
        const auto t = static_cast<std::size_t>(k % types.size());
        const QByteArray name = QByteArray(k_words[next() % std::size(k_words)]) + '_' +
                                k_words[next() % std::size(k_words)] + '_' + QByteArray::number(k);
        QByteArray& to = k % 25 == 0 ? fresh[t] : current[t];
        for (const QString& suffix : types[static_cast<qsizetype>(t)].images)
            to += name + suffix.toLatin1() + "\r\n";
    }
    QByteArray out;
    for (std::size_t t = 0; t < current.size(); ++t) {
        const QByteArray m = types[static_cast<qsizetype>(t)].name.toLatin1();
        out += "[" + m + "]\r\n" + current[t] + "[/" + m + "]\r\n";
        out += "[NEW" + m + "]\r\n" + fresh[t] + "[/NEW" + m + "]\r\n";
    }
    return out;
}

struct Run {
    double ready_ms = -1;
    double peak_kib = -1;
};

// The peak resident memory of a running process, in KiB; -1 when unknown.
double peak_kib(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return -1;
}

// Waits (up to 5 s) for the companions the run started, then starts a new
// log, so that no run pays for the one before.
void settle_catalogue(const Installation& inst)
{
    started_programs_end(inst.log_lines(), 5000);
    QFile::remove(inst.log_path());
}

// The words of JK_BENCH_PROFILE with "{}" replaced by name; none when unset.
QStringList profile_command(const QString& name)
{
    QStringList words = QProcess::splitCommand(QString::fromLocal8Bit(qgetenv("JK_BENCH_PROFILE")));
    for (QString& word : words)
        word.replace(QStringLiteral("{}"), name);
    return words;
}

// Sends sig to a process and to its children: a profiler such as perf runs
// the program as its child, and ends when the child does.
void signal_with_children(qint64 pid, int sig)
{
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (children.open(QIODevice::ReadOnly))
        for (const QByteArray& child : children.readAll().split(' '))
            if (const qint64 c = child.trimmed().toLongLong(); c > 0)
                ::kill(static_cast<pid_t>(c), sig);
    ::kill(static_cast<pid_t>(pid), sig);
}

// One start to its "ready" line. profile: the command to run it under (see
// above), which is then ended by SIGINT and given time to write out.
Run start_to_ready(const Installation& inst, const QStringList& profile = {})
{
    const QByteArray other = qgetenv("JK_BENCH_JACKETEER");
    const QString program =
        other.isEmpty() ? inst.program_dir() + QStringLiteral("/jacketeer") : QString::fromLocal8Bit(other);
    QProcess p;
    p.setProcessEnvironment(inst.environment());
    if (profile.isEmpty()) {
        p.setProgram(program);
    } else {
        p.setProgram(profile.front());
        p.setArguments(profile.mid(1) << program);
    }
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    p.start();
    Run run;
    // A profiler slows the start many times over.
    const qint64 limit = profile.isEmpty() ? 30000 : 600000;
    while (clock.elapsed() < limit) {
        if (index_of_prefix(inst.log_lines(), QStringLiteral("ready: ")) >= 0) {
            run.ready_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            run.peak_kib = peak_kib(p.processId());
            break;
        }
        QThread::usleep(500);
    }
    if (!profile.isEmpty()) {
        const qint64 pid = p.processId();
        signal_with_children(pid, SIGINT);
        if (p.waitForFinished(120000))
            std::fprintf(stderr, "profiled: %s (ready after %.0f ms)\n", qPrintable(profile.join(u' ')), run.ready_ms);
        else
            signal_with_children(pid, SIGKILL);
    }
    p.kill();
    p.waitForFinished(5000);
    settle_catalogue(inst);
    return run;
}

// The median of values in any unit, in that unit.
double median_of(std::vector<double> v)
{
    return median_ms(std::move(v)) / 1000.0;
}

struct CatalogueFigures {
    std::vector<double> ours_ms, tiny_ms, ours_kib, tiny_kib;
};

struct CatalogueCollector {
    // By titles and whether the Download Module was on.
    std::map<std::pair<int, bool>, CatalogueFigures> figures;
    void report() const
    {
        for (const auto& [key, f] : figures) {
            if (f.ours_ms.empty())
                continue;
            const QByteArray name = "catalogue " + QByteArray::number(key.first) + (key.second ? " downloads" : "");
            const QByteArray start = name + " start";
            const QByteArray peak = name + " peak";
            report_peer(start.constData(), median_of(f.ours_ms), "tiny catalogue", median_of(f.tiny_ms), k_start_aim);
            report_peer(peak.constData(), median_of(f.ours_kib), "tiny catalogue", median_of(f.tiny_kib), k_peak_aim,
                        "KiB");
        }
    }
};

CatalogueCollector catalogue_collector;
const AfterRuns catalogue_report([] { catalogue_collector.report(); });

// The settings of an installation that ran before, the Download Module on,
// for the newest installation (its folders are the ones in the environment).
void start_newest_with_downloads()
{
    write_settings(
        "[REGISTRATION]\r\nLast_Update=" + program_clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
        "\r\n\r\n[SETTINGS]\r\nList_Frequency=0\r\nDownloads=True\r\n\r\n[Languages]\r\nEnglish=True\r\n");
}

void BM_CatalogueStart(benchmark::State& state)
{
    const auto titles = static_cast<int>(state.range(0));
    const bool downloads = state.range(1) != 0;
    Installation tiny;
    if (downloads)
        start_newest_with_downloads();
    Installation large;
    if (downloads)
        start_newest_with_downloads();
    tiny.set_script({});
    large.set_script({});
    {
        QFile out(large.program_dir() + QStringLiteral("/cover_list.dat"));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(make_catalogue(titles)) < 0) {
            state.SkipWithError("the large catalogue could not be written");
            return;
        }
    }
    // A first run of each settles the installations (and the page cache).
    start_to_ready(tiny);
    start_to_ready(large);

    if (!qEnvironmentVariableIsEmpty("JK_BENCH_PROFILE")) {
        const QString name = QStringLiteral("catalogue-%1%2-").arg(titles).arg(downloads ? "-downloads" : "");
        const Run t = start_to_ready(tiny, profile_command(name + QStringLiteral("tiny")));
        const Run l = start_to_ready(large, profile_command(name + QStringLiteral("large")));
        state.SkipWithError(t.ready_ms < 0 || l.ready_ms < 0 ? "jacketeer did not become ready under JK_BENCH_PROFILE"
                                                             : "profiled under JK_BENCH_PROFILE: no figures");
        return;
    }

    CatalogueFigures& f = catalogue_collector.figures[{titles, downloads}];
    bool tiny_first = false;
    for (auto _ : state) {
        Run ours;
        Run peer;
        if (tiny_first) {
            peer = start_to_ready(tiny);
            ours = start_to_ready(large);
        } else {
            ours = start_to_ready(large);
            peer = start_to_ready(tiny);
        }
        tiny_first = !tiny_first;
        if (ours.ready_ms < 0 || peer.ready_ms < 0) {
            state.SkipWithError("jacketeer did not become ready");
            break;
        }
        f.ours_ms.push_back(ours.ready_ms);
        f.tiny_ms.push_back(peer.ready_ms);
        f.ours_kib.push_back(ours.peak_kib);
        f.tiny_kib.push_back(peer.peak_kib);
        state.SetIterationTime(ours.ready_ms / 1000.0);
    }
    state.counters["ready_ms"] = median_of(f.ours_ms);
    state.counters["tiny_ms"] = median_of(f.tiny_ms);
    state.counters["peak_kib"] = median_of(f.ours_kib);
    state.counters["tiny_kib"] = median_of(f.tiny_kib);
}

BENCHMARK(BM_CatalogueStart)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

}  // namespace
