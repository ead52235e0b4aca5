// The companions' record runs, the runs the main program starts at every
// start of its own (the updater's, Varevu's), each against the least
// program that does the same work: the peer record_peer
// (bench/record_peer.cpp), without Qt, writing the same record through
// SQLite's C API with the store's journal settings (for Varevu, after
// reading the main program's version, as Varevu does). Whole process
// against whole process, from the start until it has been reaped, the two
// alternating which goes first, each on a store of its own that the run
// before it left. Wall time and CPU time (user and system, of the process
// as the kernel counts it) are compared as medians. Aim: each companion
// within 1.2 x the peer in both.

#include "peer_report.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr double k_record_aim = 1.2;
constexpr int k_pairs = 21;

struct Sample {
    double wall = 0;  // seconds
    double cpu = 0;   // seconds
};

// The run of argv[0] with its arguments, timed; nothing when it did not end
// with 0.
std::optional<Sample> run_whole(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    Sample s;
    s.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    s.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return s;
}

std::string load_average()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// The samples of one companion's figure, with the load around its runs.
struct RecordFigure {
    const char* name;  // "updater record run"
    std::vector<Sample> ours;
    std::vector<Sample> peer;
    std::string load_before;
    std::string load_after;
};

RecordFigure g_updater{"updater record run", {}, {}, {}, {}};
RecordFigure g_varevu{"varevu record run", {}, {}, {}, {}};

void report(const RecordFigure& f)
{
    if (f.ours.empty() || f.peer.empty())
        return;
    const auto medians = [](const std::vector<Sample>& samples, double Sample::*part) {
        std::vector<double> v;
        v.reserve(samples.size());
        for (const Sample& s : samples)
            v.push_back(s.*part);
        return median_ms(v);
    };
    std::printf("%s: %zu pairs, load before %s, after %s\n", f.name, f.ours.size(), f.load_before.c_str(),
                f.load_after.c_str());
    const std::string wall = std::string(f.name) + ", wall";
    const std::string cpu = std::string(f.name) + ", CPU";
    report_peer(wall.c_str(), medians(f.ours, &Sample::wall), "Qt-free record_peer", medians(f.peer, &Sample::wall),
                k_record_aim);
    report_peer(cpu.c_str(), medians(f.ours, &Sample::cpu), "Qt-free record_peer", medians(f.peer, &Sample::cpu),
                k_record_aim);
}

const AfterRuns record_report([] {
    report(g_updater);
    report(g_varevu);
});

// The companion (program, run on a store named by JACKETEER_REGISTRY) and
// record_peer (the store its first word, then peer_mode) in pairs, each on a
// store of its own that the run before it left. set_up readies a new store
// as an installation leaves it (false: it could not).
void record_pairs(benchmark::State& state, RecordFigure& figure, const char* program, const char* peer_mode,
                  const std::function<bool(const std::string& store)>& set_up)
{
    char folder_template[] = "/tmp/companions-bench-XXXXXX";
    const char* folder = ::mkdtemp(folder_template);
    if (!folder) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string root = folder;
    const std::string our_store = root + "/ours.db";
    const std::string peer_store = root + "/peer.db";
    // The companions' places: nothing staged in the shared folder, no test
    // log.
    ::setenv("JACKETEER_COMMON_FILES", (root + "/common").c_str(), 1);
    ::unsetenv("JACKETEER_TEST_LOG");
    ::unsetenv("JACKETEER_TEST_SCRIPT");
    const auto ours_on = [&](const std::string& store) {
        ::setenv("JACKETEER_REGISTRY", store.c_str(), 1);
        return run_whole({program});
    };
    std::vector<std::string> peer_words{RECORD_PEER_PATH, peer_store};
    if (peer_mode)
        peer_words.emplace_back(peer_mode);
    // Both stores laid out and holding the record, as at every start but
    // the first.
    if (!set_up(our_store) || !set_up(peer_store) || !ours_on(our_store) || !ours_on(peer_store) ||
        !run_whole(peer_words)) {
        state.SkipWithError("a first run failed");
        (void)!std::system(("rm -rf '" + root + "'").c_str());
        return;
    }
    figure.ours.clear();
    figure.peer.clear();
    figure.load_before = load_average();
    int pair = 0;
    for (auto _ : state) {
        std::optional<Sample> ours;
        std::optional<Sample> peer;
        if (pair++ % 2 == 0) {
            ours = ours_on(our_store);
            peer = run_whole(peer_words);
        } else {
            peer = run_whole(peer_words);
            ours = ours_on(our_store);
        }
        if (!ours || !peer) {
            state.SkipWithError("a run failed");
            break;
        }
        figure.ours.push_back(*ours);
        figure.peer.push_back(*peer);
        state.SetIterationTime(ours->wall);
    }
    figure.load_after = load_average();
    (void)!std::system(("rm -rf '" + root + "'").c_str());
}

void BM_UpdaterRecordRun(benchmark::State& state)
{
    // The updater lays out a new store itself.
    record_pairs(state, g_updater, UPDATER_PATH, nullptr, [](const std::string&) { return true; });
}
BENCHMARK(BM_UpdaterRecordRun)->Iterations(k_pairs)->UseManualTime()->Unit(benchmark::kMillisecond);

// Varevu's record run is its road without Qt only beside a main program
// that is not too old for it: the store holds the main program's record,
// written by jreg as the main program's first start would.
void BM_VarevuRecordRun(benchmark::State& state)
{
    record_pairs(state, g_varevu, VAREVU_PATH, "varevu", [](const std::string& store) {
        ::setenv("JACKETEER_REGISTRY", store.c_str(), 1);
        return run_whole({JREG_PATH, "create", "HKLM", "Software\\Tessaly\\Jacketeer"}) &&
               run_whole({JREG_PATH, "set", "HKLM", "Software\\Tessaly\\Jacketeer", "version", "4.0.0"});
    });
}
BENCHMARK(BM_VarevuRecordRun)->Iterations(k_pairs)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return figures_status();
}
