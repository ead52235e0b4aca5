// Start-up of the real jacketeer program, on the offscreen platform and on a
// virtual X server (Xvfb, through the X11 platform), with a settled
// installation (started and ended twice, so no first-start work is left):
//
//   BM_Ready      from process start to the "ready" line of the test log
//                 (and to the "Loading...Load Complete" stage), shown as
//                 counters only: the bare window has no "ready", and the
//                 whole run below carries the start's aim;
//   BM_WholeRun   a whole run in the scripted test mode (start, "ready",
//                 File > Exit) against our bare Qt program (bare_window: a
//                 1024 x 768 QMainWindow, shown, quitting once its first
//                 exposure has been painted, as jacketeer's start paints
//                 before it ends), in pairs, the order changing from one
//                 pair to the next, each from process start to process end.
//   BM_FirstMappedWindow  under Xvfb, from process start to the X server's
//                 report that the program's first top-level window is
//                 mapped, jacketeer against bare_window in pairs as above
//                 (the server's own notice, so neither program has to say
//                 when it showed its window).
//   BM_FirstPaint from process start to the program's word that its first
//                 window has painted its first exposure ("painted: frm_main"
//                 in the test log; bare_window --painted writes
//                 "painted: bare_window" to a file likewise), jacketeer
//                 against bare_window in pairs as above, offscreen (where no
//                 server tells of a mapped window) and under Xvfb.
//
//   BM_WholeRun also takes the CPU time (user and system) of each run: of
//                 jacketeer with the companions it started, against the bare
//                 window's. The benchmark makes itself the reaper of the
//                 companions that jacketeer leaves behind (a child
//                 subreaper), so each ends as a child of ours and its
//                 resource use comes with its end; a companion that jacketeer
//                 waited for itself is already in jacketeer's.
//
// The companions a run started are waited for before the next run, so no
// run pays for the one before. After the benchmarks the medians are printed,
// one line per figure:
//   peer: start-up xvfb ... ms | bare window ... ms | ratio (aim <= 1.50 x)
//   peer: start-up cpu xvfb ... ms | bare window ... ms | ratio (aim <= 1.50 x)
//   peer: first mapped window xvfb ... ms | bare window ... ms | ratio (aim <= 1.50 x)
//   peer: first painted window offscreen ... ms | bare window ... ms | ratio (aim <= 1.50 x)
//
// JK_BENCH_PROFILE runs BM_WholeRun's pair once each under a command
// instead, for a profile of where the whole run's work goes beside the bare
// window's: the command's words, then the program; "{}" in a word stands for
// the run's name (jacketeer-offscreen, bare_window-xvfb, ...). Both end by
// themselves, so the profiler writes out at their end; no figures are
// taken. For example
//   JK_BENCH_PROFILE='valgrind --tool=callgrind --callgrind-out-file=/tmp/cg.{}'

#include "peer_report.h"
#include "whole_process.h"
#include "support/file_contents.h"
#include "support/installation.h"
#include "support/xvfb_display.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <poll.h>

namespace {

enum class Screen { offscreen, xvfb };

const char* screen_name(Screen screen)
{
    return screen == Screen::xvfb ? "xvfb" : "offscreen";
}

constexpr double k_whole_run_aim = 1.5;  // x the bare window

// One X server for the whole benchmark program, ended with the application.
// It keeps its state between clients, as the server of a desktop session
// does: a bare server that starts over whenever its last client goes would
// charge that to the next program's start.
std::unique_ptr<XvfbDisplay>& xvfb_server()
{
    static std::unique_ptr<XvfbDisplay> server;
    return server;
}

QString xvfb_display()
{
    if (!xvfb_server()) {
        xvfb_server() = std::make_unique<XvfbDisplay>(QStringList{QStringLiteral("-noreset")});
        qAddPostRoutine([] { xvfb_server().reset(); });
    }
    return xvfb_server()->display();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The medians are printed once every benchmark has run.
struct Figures {
    std::vector<double> ours;
    std::vector<double> bare;
    std::vector<double> ours_cpu;
    std::vector<double> bare_cpu;
    std::vector<double> ours_mapped;
    std::vector<double> bare_mapped;
    std::vector<double> ours_painted;
    std::vector<double> bare_painted;
};

struct Collector {
    std::map<Screen, Figures> figures;

    void report() const
    {
        for (const auto& [screen, f] : figures) {
            const QByteArray name = QByteArray("start-up ") + screen_name(screen);
            if (!f.ours.empty())
                report_peer(name.constData(), median(f.ours), "bare window", median(f.bare), k_whole_run_aim);
        }
        for (const auto& [screen, f] : figures) {
            const QByteArray name = QByteArray("start-up cpu ") + screen_name(screen);
            if (!f.ours_cpu.empty())
                report_peer(name.constData(), median(f.ours_cpu), "bare window", median(f.bare_cpu), k_whole_run_aim);
        }
        for (const auto& [screen, f] : figures) {
            const QByteArray name = QByteArray("first mapped window ") + screen_name(screen);
            if (!f.ours_mapped.empty())
                report_peer(name.constData(), median(f.ours_mapped), "bare window", median(f.bare_mapped),
                            k_whole_run_aim);
        }
        for (const auto& [screen, f] : figures) {
            const QByteArray name = QByteArray("first painted window ") + screen_name(screen);
            if (!f.ours_painted.empty())
                report_peer(name.constData(), median(f.ours_painted), "bare window", median(f.bare_painted),
                            k_whole_run_aim);
        }
    }
};

Collector collector;
const AfterRuns startup_report([] { collector.report(); });


// Waits (up to 5 s) for the companions the runs so far started, then starts
// a new log.
void settle(const Installation& inst)
{
    QElapsedTimer clock;
    clock.start();
    for (const QString& line : lines_with_prefix(inst.log_lines(), QStringLiteral("started: "))) {
        const auto pid = static_cast<pid_t>(line.section(' ', 1, 1).toLongLong());
        while (process_still_running(pid) && clock.elapsed() < 5000)
            QThread::msleep(2);
    }
    QFile::remove(inst.log_path());
}

// A whole run (whole_process.h): from the process start to its end, and the
// CPU time of the process with the companions it started. Not ok when it
// failed or did not end within 30 s.
whole_process::Run whole_run(const QString& program, const QProcessEnvironment& env, const Installation* companions_of,
                             const QStringList& args = {});

// The installation on its screen, run twice to its end; false (the state
// told why) when that did not work.
bool prepare(Installation& inst, Screen screen, benchmark::State& state)
{
    if (screen == Screen::xvfb) {
        const QString display = xvfb_display();
        if (display.isEmpty()) {
            state.SkipWithError("Xvfb is missing or did not start");
            return false;
        }
        inst.use_display(display);
    }
    inst.set_script({QStringLiteral("do: menu mnu_file_exit")});
    for (int i = 0; i < 2; ++i) {
        if (!whole_run(inst.program_dir() + QStringLiteral("/jacketeer"), inst.environment(), &inst).ok) {
            state.SkipWithError("jacketeer did not run to its end");
            return false;
        }
    }
    settle(inst);
    return true;
}

// The program set up to run in env; what it prints goes nowhere (the
// offscreen platform's warnings would bury the figures).
void set_up(QProcess& p, const QString& program, const QProcessEnvironment& env)
{
    p.setProcessEnvironment(env);
    p.setProgram(program);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
}

// A whole run of program, its output going nowhere. With companions_of,
// the companions that the run names in that installation's test log are
// waited for too, and their CPU time added: one still running became our
// child when jacketeer ended (while a CompanionReaper lives); one that
// jacketeer reaped is no child of ours, and its time is in jacketeer's
// already.
whole_process::Run whole_run(const QString& program, const QProcessEnvironment& env, const Installation* companions_of,
                             const QStringList& args)
{
    std::vector<std::string> argv{QFile::encodeName(program).toStdString()};
    for (const QString& arg : args)
        argv.push_back(arg.toLocal8Bit().toStdString());
    std::vector<std::string> envp;
    for (const QString& line : env.toStringList())
        envp.push_back(line.toLocal8Bit().toStdString());
    whole_process::Run run = whole_process::run(argv, envp, "/dev/null", 30000);
    if (companions_of)
        for (const pid_t companion : started_pids(companions_of->log_lines()))
            run.cpu_ms += whole_process::reap_companion(companion);
    return run;
}

// The words of JK_BENCH_PROFILE with "{}" replaced by name; none when unset.
QStringList profile_command(const QString& name)
{
    QStringList words = QProcess::splitCommand(QString::fromLocal8Bit(qgetenv("JK_BENCH_PROFILE")));
    for (QString& word : words)
        word.replace(QStringLiteral("{}"), name);
    return words;
}

// One whole run of program under the profile command; its output goes to
// nowhere, the profiler's own files where its words say.
bool profiled_run(const QStringList& command, const QString& program, const QProcessEnvironment& env,
                  const QStringList& args = {})
{
    std::vector<std::string> argv;
    for (const QString& word : command + QStringList{program} + args)
        argv.push_back(word.toLocal8Bit().toStdString());
    // The first word is found on the path, as a shell would.
    const QString path = QStandardPaths::findExecutable(command.first());
    if (path.isEmpty())
        return false;
    argv.front() = QFile::encodeName(path).toStdString();
    std::vector<std::string> envp;
    for (const QString& line : env.toStringList())
        envp.push_back(line.toLocal8Bit().toStdString());
    // A profiler slows a run down many times.
    return whole_process::run(argv, envp, "/dev/null", 600000).ok;
}

// Milliseconds until a log line with prefix appears, -1 after 20 s.
double wait_ms(const Installation& inst, const QString& prefix, const QElapsedTimer& clock)
{
    while (clock.elapsed() < 20000) {
        if (index_of_prefix(inst.log_lines(), prefix) >= 0)
            return static_cast<double>(clock.nsecsElapsed()) / 1e6;
        QThread::usleep(500);
    }
    return -1;
}

void BM_Ready(benchmark::State& state, Screen screen)
{
    Installation inst;
    if (!prepare(inst, screen, state))
        return;
    inst.set_script({});
    const QProcessEnvironment env = inst.environment();
    const QString jacketeer = inst.program_dir() + QStringLiteral("/jacketeer");

    std::vector<double> load_complete;
    std::vector<double> ready_times;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QProcess p;
        set_up(p, jacketeer, env);
        p.start();
        const double stage = wait_ms(inst, QStringLiteral("stage: Loading...Load Complete"), clock);
        const double ready = wait_ms(inst, QStringLiteral("ready: "), clock);
        p.kill();
        p.waitForFinished(5000);
        settle(inst);
        if (stage < 0 || ready < 0) {
            state.SkipWithError("the program did not become ready");
            break;
        }
        load_complete.push_back(stage);
        ready_times.push_back(ready);
        state.SetIterationTime(ready / 1000.0);
    }
    state.counters["load_complete_ms"] = median(load_complete);
    state.counters["ready_median_ms"] = median(ready_times);
}

void BM_WholeRun(benchmark::State& state, Screen screen)
{
    const whole_process::CompanionReaper reaper;
    Installation inst;
    if (!prepare(inst, screen, state))
        return;
    const QProcessEnvironment env = inst.environment();
    const QString jacketeer = inst.program_dir() + QStringLiteral("/jacketeer");
    const QString bare = QStringLiteral(JK_BARE_WINDOW);
    // Jacketeer's start paints its window before File > Exit: the peer
    // stays until its own window has painted too.
    const QStringList bare_args{QStringLiteral("--painted"), inst.root() + QStringLiteral("/bare_window_whole.log")};
    if (!qEnvironmentVariableIsEmpty("JK_BENCH_PROFILE")) {
        const QString suffix = QLatin1Char('-') + QLatin1String(screen_name(screen));
        const bool ours_ok = profiled_run(profile_command(QStringLiteral("jacketeer") + suffix), jacketeer, env);
        settle(inst);
        const bool peer_ok =
            profiled_run(profile_command(QStringLiteral("bare_window") + suffix), bare, env, bare_args);
        for (auto _ : state)
            state.SetIterationTime(0);
        if (!ours_ok || !peer_ok)
            state.SkipWithError(!ours_ok ? "jacketeer did not run to its end under the profiler"
                                         : "bare_window did not run to its end under the profiler");
        return;
    }

    Figures& f = collector.figures[screen];
    bool bare_first = false;
    for (auto _ : state) {
        whole_process::Run ours;
        whole_process::Run peer;
        // Each run starts from a settled machine: the companions that
        // jacketeer started are waited for before the bare window runs.
        if (bare_first) {
            peer = whole_run(bare, env, nullptr, bare_args);
            ours = whole_run(jacketeer, env, &inst);
            settle(inst);
        } else {
            ours = whole_run(jacketeer, env, &inst);
            settle(inst);
            peer = whole_run(bare, env, nullptr, bare_args);
        }
        bare_first = !bare_first;
        if (!ours.ok || !peer.ok) {
            state.SkipWithError(!ours.ok ? "jacketeer did not run to its end" : "bare_window failed");
            break;
        }
        f.ours.push_back(ours.wall_ms);
        f.bare.push_back(peer.wall_ms);
        f.ours_cpu.push_back(ours.cpu_ms);
        f.bare_cpu.push_back(peer.cpu_ms);
        state.SetIterationTime(ours.wall_ms / 1000.0);
    }
    const double ours = median(f.ours);
    const double peer = median(f.bare);
    state.counters["median_ms"] = ours;
    state.counters["bare_ms"] = peer;
    state.counters["ratio"] = peer > 0 ? ours / peer : 0;
    state.counters["cpu_ms"] = median(f.ours_cpu);
    state.counters["bare_cpu_ms"] = median(f.bare_cpu);
}

// Milliseconds from the start of program to the server's notice that a
// top-level window was mapped on display; -1 when none came within 20 s. The
// program is then ended (it was started only to show its window) and its
// companions waited for by the caller.
double first_mapped_ms(const QString& program, const QProcessEnvironment& env, const QString& display)
{
    Display* x = XOpenDisplay(display.toLocal8Bit().constData());
    if (!x)
        return -1;
    const Window root = DefaultRootWindow(x);
    XSelectInput(x, root, SubstructureNotifyMask);
    XSync(x, False);
    QProcess p;
    set_up(p, program, env);
    QElapsedTimer clock;
    clock.start();
    p.start();
    double ms = -1;
    while (ms < 0 && clock.elapsed() < 20000) {
        while (ms < 0 && XPending(x) > 0) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type == MapNotify && event.xmap.event == root)
                ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        }
        if (ms < 0) {
            pollfd fd{ConnectionNumber(x), POLLIN, 0};
            ::poll(&fd, 1, 5);
        }
    }
    XCloseDisplay(x);
    p.kill();
    p.waitForFinished(5000);
    return ms;
}

void BM_FirstMappedWindow(benchmark::State& state)
{
    Installation inst;
    if (!prepare(inst, Screen::xvfb, state))
        return;
    inst.set_script({});
    const QProcessEnvironment env = inst.environment();
    const QString display = xvfb_display();
    const QString jacketeer = inst.program_dir() + QStringLiteral("/jacketeer");
    const QString bare = QStringLiteral(JK_BARE_WINDOW);

    Figures& f = collector.figures[Screen::xvfb];
    bool bare_first = false;
    for (auto _ : state) {
        double ours = 0;
        double peer = 0;
        if (bare_first) {
            peer = first_mapped_ms(bare, env, display);
            ours = first_mapped_ms(jacketeer, env, display);
            settle(inst);
        } else {
            ours = first_mapped_ms(jacketeer, env, display);
            settle(inst);
            peer = first_mapped_ms(bare, env, display);
        }
        bare_first = !bare_first;
        if (ours < 0 || peer < 0) {
            state.SkipWithError(ours < 0 ? "jacketeer mapped no window" : "bare_window mapped no window");
            break;
        }
        f.ours_mapped.push_back(ours);
        f.bare_mapped.push_back(peer);
        state.SetIterationTime(ours / 1000.0);
    }
    state.counters["median_ms"] = median(f.ours_mapped);
    state.counters["bare_ms"] = median(f.bare_mapped);
}

// Milliseconds from the start of program to the first line with prefix in
// the file at log, -1 when none came within 20 s. The program is then ended
// (it was started only to show its window) and its companions waited for by
// the caller.
double first_painted_ms(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                        const QString& log, const QString& prefix)
{
    QFile::remove(log);
    QProcess p;
    set_up(p, program, env);
    p.setArguments(args);
    QElapsedTimer clock;
    clock.start();
    p.start();
    double ms = -1;
    while (ms < 0 && clock.elapsed() < 20000) {
        if (index_of_prefix(read_lines(log), prefix) >= 0)
            ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        else
            QThread::usleep(500);
    }
    p.kill();
    p.waitForFinished(5000);
    return ms;
}

void BM_FirstPaint(benchmark::State& state, Screen screen)
{
    Installation inst;
    if (!prepare(inst, screen, state))
        return;
    inst.set_script({});
    const QProcessEnvironment env = inst.environment();
    const QString jacketeer = inst.program_dir() + QStringLiteral("/jacketeer");
    const QString bare = QStringLiteral(JK_BARE_WINDOW);
    const QString bare_log = inst.root() + QStringLiteral("/bare_window.log");
    const QString prefix = QStringLiteral("painted: ");
    const auto ours_ms = [&] { return first_painted_ms(jacketeer, {}, env, inst.log_path(), prefix); };
    const auto peer_ms = [&] {
        return first_painted_ms(bare, {QStringLiteral("--painted"), bare_log}, env, bare_log, prefix);
    };

    Figures& f = collector.figures[screen];
    bool bare_first = false;
    for (auto _ : state) {
        double ours = 0;
        double peer = 0;
        if (bare_first) {
            peer = peer_ms();
            ours = ours_ms();
            settle(inst);
        } else {
            ours = ours_ms();
            settle(inst);
            peer = peer_ms();
        }
        bare_first = !bare_first;
        if (ours < 0 || peer < 0) {
            state.SkipWithError(ours < 0 ? "jacketeer told of no painted window"
                                         : "bare_window told of no painted window");
            break;
        }
        f.ours_painted.push_back(ours);
        f.bare_painted.push_back(peer);
        state.SetIterationTime(ours / 1000.0);
    }
    state.counters["median_ms"] = median(f.ours_painted);
    state.counters["bare_ms"] = median(f.bare_painted);
}

BENCHMARK_CAPTURE(BM_Ready, offscreen, Screen::offscreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK_CAPTURE(BM_Ready, xvfb, Screen::xvfb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK_CAPTURE(BM_WholeRun, offscreen, Screen::offscreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK_CAPTURE(BM_WholeRun, xvfb, Screen::xvfb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_FirstMappedWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK_CAPTURE(BM_FirstPaint, offscreen, Screen::offscreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK_CAPTURE(BM_FirstPaint, xvfb, Screen::xvfb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
