// A picture printed to PDF from the command line, as a file manager's
// "Print" runs it: `jacketeer /p cover.jpg` (a settled installation whose
// settings print DVD full covers on the saved PDF printer without asking and
// end the program after the print), against `img2pdf cover.jpg -o out.pdf`
// on the same 3000 x 2000 JPEG, jacketeer on the offscreen platform and on
// a virtual X server (Xvfb, kept running between runs as a desktop's is).
// Both are whole processes, from their start to their end, in pairs whose
// order changes from one pair to the next; jacketeer's processor time
// includes the companions it started. Aim: at most img2pdf's, wall and
// processor time.
//
// Then, with JK_BENCH_PHASES set, one more jacketeer run's test log, each
// line after the milliseconds from the process start to the moment it was
// written (told by inotify, so the watching costs next to nothing), and the
// process's end: where its time goes. A value other than 1 is a command that
// run goes under, its words split at blanks (JK_BENCH_PHASES='perf record
// -g -o /tmp/print.perf'), for a profile of the same run.

#include "app/settings.h"
#include "app/settings_file.h"
#include "covers/cover_types.h"
#include "peer_report.h"
#include "support/file_contents.h"
#include "support/installation.h"
#include "support/xvfb_display.h"
#include "whole_process.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double k_aim = 1.0;  // x img2pdf

enum class Screen { offscreen, xvfb };

struct PrintFigures {
    std::vector<double> ours_wall, ours_cpu, peer_wall, peer_cpu;
};

std::map<Screen, PrintFigures>& print_figures()
{
    static std::map<Screen, PrintFigures> f;
    return f;
}

const AfterRuns print_report([] {
    for (const auto& [screen, f] : print_figures()) {
        if (f.ours_wall.empty())
            continue;
        const std::string on = screen == Screen::xvfb ? " xvfb" : " offscreen";
        report_peer(("jacketeer /p cover.jpg" + on + ", wall").c_str(), median_ms(f.ours_wall),
                    "img2pdf cover.jpg, wall", median_ms(f.peer_wall), k_aim);
        report_peer(("jacketeer /p cover.jpg" + on + ", cpu").c_str(), median_ms(f.ours_cpu), "img2pdf cover.jpg, cpu",
                    median_ms(f.peer_cpu), k_aim);
    }
});

// One X server for the whole program, ended with the application.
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

// A picture with the detail of a scanned cover: gradients and noise, so the
// JPEG is as large as a real one.
QImage scanned_cover(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 27);
            line[x] = qRgb((x * 255 / width + noise) & 255, (y * 255 / height + noise) & 255, ((x ^ y) + noise) & 255);
        }
    }
    return image;
}

// The installation's settings as a user who prints from the file manager
// keeps them: DVD full covers, the saved PDF printer without its dialog, the
// program ending after a command-line print, no cover downloads.
void save_print_settings()
{
    const SettingsRecord saved = settings;
    load_settings();
    settings.Mode = cover_mode::dvd_full_cover;
    settings.Case_Type = case_size::one_or_two;
    settings.Download_Mode = QStringLiteral("DVD");
    settings.Save_Printer = true;
    settings.Selected_Printer = QStringLiteral("Test PDF");
    settings.Print_Copies = 1;
    settings.DVD_Template = QStringLiteral("Alpha Single DVD Case [Legal]");
    settings.DVD_Paper = QStringLiteral("8 1/2 x 14");
    settings.CMD_Close_Print_Success = true;
    settings.Downloads = false;
    save_settings();
    settings = saved;
}

std::vector<std::string> environment_of(const Installation& inst)
{
    std::vector<std::string> env;
    for (const QString& line : inst.environment().toStringList())
        env.push_back(line.toStdString());
    return env;
}

// The PDF files in folder, removed; how many there were.
int take_pdfs(const QString& folder)
{
    int n = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
        n += f.size() > 0 ? 1 : 0;
        QFile::remove(f.filePath());
    }
    return n;
}

// One `jacketeer /p` run with its companions' processor time; not ok when
// it failed or printed nothing.
whole_process::Run print_run(const Installation& inst, const std::vector<std::string>& args,
                             const std::vector<std::string>& env, const QString& pdf_dir)
{
    QFile::remove(inst.log_path());
    whole_process::Run run = whole_process::run(args, env);
    for (const QString& line : lines_with_prefix(inst.log_lines(), QStringLiteral("started: ")))
        run.cpu_ms += whole_process::reap_companion(static_cast<pid_t>(line.section(' ', 1, 1).toLongLong()));
    if (take_pdfs(pdf_dir) != 1)
        run.ok = false;
    return run;
}

// One run with the moment each log line appeared, printed.
void print_phases(const Installation& inst, const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    QFile::remove(inst.log_path());
    write_bytes(inst.log_path(), {});
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, QFile::encodeName(inst.log_path()).constData(), IN_MODIFY) < 0)
        return;
    std::vector<std::string> words;
    const QString under = qEnvironmentVariable("JK_BENCH_PHASES");
    if (under != QLatin1String("1"))
        for (const QString& word : under.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            words.push_back(word.toStdString());
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (const std::string& a : words)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const double started = whole_process::now_ms();
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        ::close(watch);
        return;
    }
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    std::vector<std::pair<double, QString>> seen;
    qsizetype lines = 0;
    bool running = true;
    while (running) {
        pollfd fds[2] = {{watch, POLLIN, 0}, {ended, POLLIN, 0}};
        if (::poll(fds, 2, 30000) <= 0)
            break;
        const double at = whole_process::now_ms() - started;
        if (fds[0].revents & POLLIN) {
            char events[4096];
            [[maybe_unused]] const ssize_t n = ::read(watch, events, sizeof events);
        }
        const QStringList now = inst.log_lines();
        for (; lines < now.size(); ++lines)
            seen.emplace_back(at, now[lines]);
        if (fds[1].revents & POLLIN)
            running = false;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double end = whole_process::now_ms() - started;
    ::close(ended);
    ::close(watch);
    std::printf("phases of one jacketeer /p run, ms from its start:\n");
    for (const auto& [at, line] : seen)
        std::printf("  %8.1f  %s\n", at, qPrintable(line.left(120)));
    std::printf("  %8.1f  (process ended, status %d)\n", end, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    std::fflush(stdout);
}

void BM_PrintCommandBesideImg2pdf(benchmark::State& state, Screen screen)
{
    const whole_process::CompanionReaper reaper;
    Installation inst;
    if (screen == Screen::xvfb) {
        const QString display = xvfb_display();
        if (display.isEmpty()) {
            state.SkipWithError("Xvfb is missing or did not start");
            return;
        }
        inst.use_display(display);
    }
    const QString img2pdf = QStandardPaths::findExecutable(QStringLiteral("img2pdf"));
    if (img2pdf.isEmpty()) {
        state.SkipWithError("no img2pdf to compare with (apt-get install img2pdf)");
        return;
    }
    const QString pictures = inst.root() + QStringLiteral("/My Pictures");
    const QString picture = pictures + QStringLiteral("/cover.jpg");
    if (!QDir().mkpath(pictures) || !scanned_cover(3000, 2000).save(picture, "JPEG", 90)) {
        state.SkipWithError("no picture file");
        return;
    }
    save_print_settings();
    // Whatever the start asks (its note on the cover languages), answered.
    inst.set_script({QStringLiteral("message: OK"), QStringLiteral("message: OK"), QStringLiteral("message: OK")});
    const QString pdf_dir = inst.root() + QStringLiteral("/pdf");
    QDir().mkpath(pdf_dir);
    const std::vector<std::string> env = environment_of(inst);
    const std::vector<std::string> ours = {(inst.program_dir() + QStringLiteral("/jacketeer")).toStdString(), "/p",
                                           picture.toStdString()};
    const std::string peer_out = (inst.root() + QStringLiteral("/img2pdf.pdf")).toStdString();
    const std::vector<std::string> peer = {img2pdf.toStdString(), picture.toStdString(), "-o", peer_out};

    // Settled: two runs first, so no first-start work is left.
    for (int i = 0; i < 2; ++i) {
        if (!print_run(inst, ours, env, pdf_dir).ok) {
            std::fprintf(stderr, "%s\n", qPrintable(inst.log_lines().join('\n')));
            state.SkipWithError("jacketeer /p did not print one PDF and end with 0");
            refuse_figure("jacketeer /p cover.jpg", "it did not print one PDF and end with 0");
            return;
        }
    }
    PrintFigures& f = print_figures()[screen];
    bool peer_first = false;
    for (auto _ : state) {
        whole_process::Run o;
        whole_process::Run p;
        const auto run_peer = [&] {
            p = whole_process::run(peer);
            p.ok = p.ok && QFileInfo(QString::fromStdString(peer_out)).size() > 0;
            QFile::remove(QString::fromStdString(peer_out));
        };
        if (peer_first) {
            run_peer();
            o = print_run(inst, ours, env, pdf_dir);
        } else {
            o = print_run(inst, ours, env, pdf_dir);
            run_peer();
        }
        peer_first = !peer_first;
        if (!o.ok || !p.ok) {
            const char* why = !o.ok ? "jacketeer /p did not print one PDF and end with 0" : "img2pdf failed";
            state.SkipWithError(why);
            refuse_figure("jacketeer /p cover.jpg", why);
            return;
        }
        f.ours_wall.push_back(o.wall_ms / 1000);
        f.ours_cpu.push_back(o.cpu_ms / 1000);
        f.peer_wall.push_back(p.wall_ms / 1000);
        f.peer_cpu.push_back(p.cpu_ms / 1000);
        state.SetIterationTime(o.wall_ms / 1000);
    }
    state.counters["ours_ms"] = median_ms(f.ours_wall);
    state.counters["img2pdf_ms"] = median_ms(f.peer_wall);

    if (qEnvironmentVariableIsSet("JK_BENCH_PHASES")) {
        print_phases(inst, ours, env);
        take_pdfs(pdf_dir);
    }
}
BENCHMARK_CAPTURE(BM_PrintCommandBesideImg2pdf, offscreen, Screen::offscreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21);
BENCHMARK_CAPTURE(BM_PrintCommandBesideImg2pdf, xvfb, Screen::xvfb)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21);

}  // namespace
