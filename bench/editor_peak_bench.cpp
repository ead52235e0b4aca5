// The peak memory of the editor as the user opens it: the real jacketeer of
// a temporary installation (the end-to-end tests' fixture, scripted mode on
// the offscreen platform) started, View > Image Tool, File > Open > Open in
// Editor of a 6000 x 4000 JPEG (quality 90) answered by the scripted open
// dialog, the image window reported, File > Exit. Its peer is the least Qt
// program holding that picture beside a window (bench/peers/
// bare_picture_window: the file decoded through a QImageReader, one
// 1024 x 768 QMainWindow shown). Whole process against whole process, the
// two in pairs whose order changes from one pair to the next, 16 pairs.
//
// Each side's peak is its own process's high-water mark (VmHWM): every run
// is started traced, and its high-water mark is read from /proc as its main
// thread exits, before its memory is taken down (the trace's exit stop).
// Not wait4's ru_maxrss: the kernel folds into it the peak of the address
// space the child was forked from, this program's. A run that did not end
// with 0, or a jacketeer run whose log does not report the picture's window
// at its size, fails the benchmark; a measurement that read one process
// twice, or this one, refuses the figure. The companions a jacketeer run
// started are waited for before the next run. After the runs the medians,
// with the load before and after:
//   peer: editor open 6000 x 4000 JPEG peak OURS MiB | bare window + picture PEER MiB | RATIO x (aim <= 1.20 x)
// and beside it, with no aim, where the rest goes: the same program's peak
// without the open (started, View > Image Tool, File > Exit) against the
// bare window without a picture (bench/peers/bare_window), in pairs alike:
//   beside: editor base without a picture OURS MiB | bare window PEER MiB | RATIO x (...; no aim)

#include "peer_report.h"
#include "support/installation.h"
#include "support/log_wait.h"
#include "support/site_files.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double k_aim = 1.2;  // x the bare window's peak
constexpr int k_pairs = 16;
constexpr int k_run_timeout_ms = 120000;
const QSize k_picture_size(6000, 4000);

// The loaded figures, printed once the benchmark ran.
struct PeakFigure {
    std::vector<double> ours;
    std::vector<double> peer;
    std::vector<double> ours_base;
    std::vector<double> peer_base;
    std::vector<long> pids;
    std::string load_before;
    std::string load_after;
};

PeakFigure& figure()
{
    static PeakFigure f;
    return f;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t mid = v.size() / 2;
    return v.size() % 2 != 0 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

std::string load_now()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return "unknown";
    return f.readAll().trimmed().split(' ').mid(0, 3).join(' ').toStdString();
}

// Why the measurements cannot tell the sides apart, "" when each read a
// process of its own.
std::string shared_process(std::vector<long> pids)
{
    std::sort(pids.begin(), pids.end());
    if (std::adjacent_find(pids.begin(), pids.end()) != pids.end())
        return "two measurements read the same process";
    if (std::find(pids.begin(), pids.end(), static_cast<long>(::getpid())) != pids.end())
        return "a measurement read the benchmark's own process";
    return {};
}

void report()
{
    const PeakFigure& f = figure();
    if (f.ours.empty() || f.peer.empty())
        return;
    std::printf("load before the editor peak pairs: %s; after: %s\n", f.load_before.c_str(), f.load_after.c_str());
    const char* name = "editor open 6000 x 4000 JPEG peak";
    if (const std::string why = shared_process(f.pids); !why.empty()) {
        refuse_figure(name, why);
        return;
    }
    report_peer(name, median(f.ours), "bare window + picture", median(f.peer), k_aim, "MiB");
    if (!f.ours_base.empty() && !f.peer_base.empty())
        report_beside("editor base without a picture", median(f.ours_base), "bare window", median(f.peer_base),
                      "the program with its image tool, before any picture", "MiB");
}

const AfterRuns editor_peak_report(report);

// The process's high-water mark in KiB, -1 when it cannot be read.
long high_water_kib(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

struct PeakRun {
    double mib = -1;  // -1: the run failed
    pid_t pid = 0;
};

// Runs program with args in env, its output going nowhere, traced: its
// high-water mark is read as its main thread exits.
PeakRun traced_peak(const QString& program, const QStringList& args, const QStringList& env)
{
    // Everything the child needs is made before the fork: it only calls
    // what is safe between fork and exec.
    std::vector<QByteArray> words{QFile::encodeName(program)};
    words.reserve(std::size_t(args.size()) + 1);
    for (const QString& a : args)
        words.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> env_lines;
    env_lines.reserve(std::size_t(env.size()));
    for (const QString& line : env)
        env_lines.push_back(line.toLocal8Bit());
    std::vector<char*> envp;
    envp.reserve(env_lines.size() + 1);
    for (QByteArray& line : env_lines)
        envp.push_back(line.data());
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0)
        return {};
    if (pid == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        const int nowhere = ::open("/dev/null", O_WRONLY);
        ::dup2(nowhere, STDOUT_FILENO);
        ::dup2(nowhere, STDERR_FILENO);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    PeakRun run;
    run.pid = pid;
    long kib = -1;
    bool options_set = false;
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    for (;;) {
        const pid_t got = ::waitpid(pid, &status, WNOHANG);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {};
        if (got == 0) {
            if (clock.elapsed() > k_run_timeout_ms) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                return {};
            }
            QThread::usleep(500);
            continue;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status))
            break;
        if (!WIFSTOPPED(status))
            continue;
        int deliver = 0;
        if (!options_set && WSTOPSIG(status) == SIGTRAP) {
            // The stop after the exec: from here on the exit stops too.
            options_set = true;
            // ptrace takes its options and signals in its pointer argument.
            ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
                     reinterpret_cast<void*>(  // NOLINT(performance-no-int-to-ptr)
                         PTRACE_O_TRACEEXIT | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL));
        } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            kib = high_water_kib(pid);
        } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXEC << 8))) {
            // A program that runs another in its place: the peak is the
            // last one's.
        } else {
            deliver = WSTOPSIG(status);
        }
        ::ptrace(PTRACE_CONT, pid, nullptr,
                 reinterpret_cast<void*>(static_cast<long>(deliver)));  // NOLINT(performance-no-int-to-ptr)
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || kib <= 0)
        return {};
    run.mib = static_cast<double>(kib) / 1024.0;
    return run;
}

// A picture of many details, as a scanned cover has: every pixel differs
// from its neighbours, so the JPEG is as large as a photograph's.
QImage detailed_picture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x * 7 + y) & 0xff, (x ^ y) & 0xff, (y * 3) & 0xff);
    }
    return image;
}

// The settings of a user who has run the program before: the catalogue
// fetched just now, no update interval, no version check, the image tool
// off at the start.
void write_editor_settings()
{
    write_settings("[REGISTRATION]\r\nLast_Update=" +
                   QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                   "\r\n\r\n[SETTINGS]\r\nImgTool=False\r\nCheck_Update=False\r\nList_Frequency=0\r\n\r\n"
                   "[Languages]\r\nEnglish=True\r\n");
}

// Waits for the companions a run started, then starts a new log.
void settle(const Installation& inst)
{
    started_programs_end(inst.log_lines(), 5000);
    QFile::remove(inst.log_path());
}

// A jacketeer run that opened the picture in its window: the log reports
// the window at the picture's size.
bool opened(const Installation& inst, const QString& picture)
{
    const QStringList images = lines_with_prefix(inst.log_lines(), QStringLiteral("image: ") + picture);
    return images.size() == 1 &&
           images.first().contains(
               QStringLiteral(" | %1x%2 | ").arg(k_picture_size.width()).arg(k_picture_size.height()));
}

// A user's picture was written well before it is opened (a file changed
// just before it is read is hashed whole, should it be printed later).
void wait_until_settled(const QString& path)
{
    const QDateTime written = QFileInfo(path).lastModified();
    while (QDateTime::currentDateTime() < written.addSecs(3))
        QThread::msleep(50);
}

void BM_EditorOpenPeak(benchmark::State& state)
{
    Installation inst;
    write_editor_settings();
    const QString picture = inst.root() + QStringLiteral("/cover scan.jpg");
    if (!detailed_picture(k_picture_size).save(picture, "JPEG", 90)) {
        state.SkipWithError("the JPEG could not be written");
        return;
    }
    const QStringList opening = {
        QStringLiteral("open: ") + picture,
        QStringLiteral("do: menu mnu_view_imgtool"),
        QStringLiteral("do: menu mnu_file_open_in_editor"),
        QStringLiteral("do: report image"),
        QStringLiteral("do: menu mnu_file_exit"),
    };
    inst.set_script(opening);
    const QString jacketeer = inst.program_dir() + QStringLiteral("/jacketeer");
    const QString bare = QStringLiteral(JK_BARE_PICTURE_WINDOW);
    const QString bare_window = QStringLiteral(JK_BARE_WINDOW);
    const QStringList env = inst.environment().toStringList();
    wait_until_settled(picture);

    // Two runs first: what a first start leaves to do is done.
    for (int i = 0; i < 2; ++i) {
        const PeakRun run = traced_peak(jacketeer, {}, env);
        const bool ok = run.mib > 0 && opened(inst, picture);
        settle(inst);
        if (!ok) {
            state.SkipWithError("jacketeer did not open the picture and end");
            return;
        }
    }
    if (traced_peak(bare, {picture}, env).mib <= 0) {
        state.SkipWithError("the bare window did not hold the picture and end");
        return;
    }

    PeakFigure& f = figure();
    f.load_before = load_now();
    bool bare_first = false;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            const bool ours_now = (side == 0) != bare_first;
            const PeakRun run = ours_now ? traced_peak(jacketeer, {}, env) : traced_peak(bare, {picture}, env);
            const bool ok = run.mib > 0 && (!ours_now || opened(inst, picture));
            if (ours_now)
                settle(inst);
            if (!ok) {
                state.SkipWithError(ours_now ? "a jacketeer run did not open the picture and end"
                                             : "a bare window run failed");
                return;
            }
            (ours_now ? f.ours : f.peer).push_back(run.mib);
            f.pids.push_back(run.pid);
        }
        bare_first = !bare_first;
    }

    // Where the rest goes: the program and the bare window, no picture.
    inst.set_script({QStringLiteral("do: menu mnu_view_imgtool"), QStringLiteral("do: menu mnu_file_exit")});
    for (int pair = 0; pair < k_pairs; ++pair) {
        for (int side = 0; side < 2; ++side) {
            const bool ours_now = (side == 0) == (pair % 2 == 0);
            const PeakRun run = ours_now ? traced_peak(jacketeer, {}, env) : traced_peak(bare_window, {}, env);
            if (ours_now)
                settle(inst);
            if (run.mib <= 0) {
                state.SkipWithError("a run without a picture failed");
                return;
            }
            (ours_now ? f.ours_base : f.peer_base).push_back(run.mib);
            f.pids.push_back(run.pid);
        }
    }
    inst.set_script(opening);
    f.load_after = load_now();
    state.counters["ours_MiB"] = median(f.ours);
    state.counters["peer_MiB"] = median(f.peer);
}
BENCHMARK(BM_EditorOpenPeak)->Iterations(k_pairs)->Unit(benchmark::kMillisecond);

}  // namespace
