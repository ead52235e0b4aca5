// The updater's record run, the run the main program starts at every start
// of its own, against the least program that does the same work: the peer
// record_peer (bench/record_peer.cpp), without Qt, writing the same record
// through SQLite's C API with the store's journal settings. Whole process
// against whole process, from the start until it has been reaped, the two
// alternating which goes first, each on a store of its own that the run
// before it left. Wall time and CPU time (user and system, of the process
// as the kernel counts it) are compared as medians. Aim: the updater within
// 1.2 x the peer in both.

#include "peer_report.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

std::vector<Sample> g_updater;
std::vector<Sample> g_peer;
std::string g_load_before;
std::string g_load_after;

const AfterRuns record_report([] {
    if (g_updater.empty() || g_peer.empty())
        return;
    const auto medians = [](const std::vector<Sample>& samples, double Sample::*part) {
        std::vector<double> v;
        v.reserve(samples.size());
        for (const Sample& s : samples)
            v.push_back(s.*part);
        return median_ms(v);
    };
    std::printf("updater record run: %zu pairs, load before %s, after %s\n", g_updater.size(), g_load_before.c_str(),
                g_load_after.c_str());
    report_peer("updater record run, wall", medians(g_updater, &Sample::wall), "Qt-free record_peer",
                medians(g_peer, &Sample::wall), k_record_aim);
    report_peer("updater record run, CPU", medians(g_updater, &Sample::cpu), "Qt-free record_peer",
                medians(g_peer, &Sample::cpu), k_record_aim);
});

void BM_UpdaterRecordRun(benchmark::State& state)
{
    char folder_template[] = "/tmp/companions-bench-XXXXXX";
    const char* folder = ::mkdtemp(folder_template);
    if (!folder) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string root = folder;
    const std::string updater_store = root + "/updater.db";
    const std::string peer_store = root + "/peer.db";
    // The updater's places: nothing staged in its shared folder, no test log.
    ::setenv("JACKETEER_COMMON_FILES", (root + "/common").c_str(), 1);
    ::unsetenv("JACKETEER_TEST_LOG");
    ::unsetenv("JACKETEER_TEST_SCRIPT");
    const auto updater_on = [&](const std::string& store) {
        ::setenv("JACKETEER_REGISTRY", store.c_str(), 1);
        return run_whole({UPDATER_PATH});
    };
    // Both stores laid out and holding the record, as at every start but
    // the first.
    if (!updater_on(updater_store) || !updater_on(peer_store) || !run_whole({RECORD_PEER_PATH, peer_store})) {
        state.SkipWithError("a first run failed");
        return;
    }
    g_updater.clear();
    g_peer.clear();
    g_load_before = load_average();
    int pair = 0;
    for (auto _ : state) {
        std::optional<Sample> ours;
        std::optional<Sample> peer;
        if (pair++ % 2 == 0) {
            ours = updater_on(updater_store);
            peer = run_whole({RECORD_PEER_PATH, peer_store});
        } else {
            peer = run_whole({RECORD_PEER_PATH, peer_store});
            ours = updater_on(updater_store);
        }
        if (!ours || !peer) {
            state.SkipWithError("a run failed");
            break;
        }
        g_updater.push_back(*ours);
        g_peer.push_back(*peer);
        state.SetIterationTime(ours->wall);
    }
    g_load_after = load_average();
    (void)!std::system(("rm -rf '" + root + "'").c_str());
}
BENCHMARK(BM_UpdaterRecordRun)->Iterations(k_pairs)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return figures_status();
}
