// The registry store beside raw SQLite on the same file: 100,000 text values
// under one key (Software\Tessaly\Jacketeer\Bench below HKCU), a few keys
// around it.
//
// Each benchmark runs ours and its peer in the same loop, one batch of each
// per iteration, the side that goes first changing every iteration; the
// medians of the batches are printed after all benchmarks ran:
//   get        1,000 reads of values picked across the key, against a reused
//              prepared statement that knows the key's row id
//   set        100 writes of existing values, each its own transaction,
//              against BEGIN IMMEDIATE, a reused upsert statement and COMMIT
//   value_names  the 100,000 names in creation order, against a statement
//              selecting them into a list of strings
//   jreg dump  the whole store printed by `jreg dump`, against the sqlite3
//              shell printing the same rows; both write to /dev/null
//   jreg get   one value read by `jreg get`, against `sqlite3 -readonly`
//              reading the same row; and against `jreg get` of the same
//              value on a store of that one value (a new installation's
//              size): the start check must not grow with the store
//   floor      the same read by a program of the SQLite C API alone
//              (bench/store_read.cpp, no Qt) beside the shell: the least
//              a whole program reading one value costs, printed with no aim
// The whole-process runs come after the store of this process is closed,
// as a program finds the store after another ended cleanly.

#include "peer_report.h"
#include "platform/registry_store.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int k_values = 100000;
constexpr int k_get_batch = 1000;
constexpr int k_set_batch = 100;
const QString k_key = QStringLiteral("Software\\Tessaly\\Jacketeer\\Bench");
constexpr auto k_root = registry::current_user;

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median_value(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Medians found by the benchmarks, printed by main once they all ran.
struct PairedFigure {
    std::string name;
    double ours_ms = 0;
    std::string peer;
    double peer_ms = 0;
    double aim_ratio = 0;
    const char* floor = nullptr;  // what makes it a floor, for a figure with no aim
};
std::vector<PairedFigure>& paired_figures()
{
    static std::vector<PairedFigure> all;
    return all;
}

std::string value_name(int i)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "Value%06d", i);
    return buf;
}

// The store, filled once, and a second connection on its file for the peer.
struct Bench {
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<registry::Store> store;
    sqlite3* raw = nullptr;
    qint64 key_id = 0;
    std::vector<QString> names;       // as the store's callers spell them
    std::vector<std::string> folded;  // as the peer binds them
    std::vector<int> order;           // the values a run visits, spread across the key
    std::string error;

    Bench()
    {
        path = dir.path() + "/registry.db";
        ::setenv("JACKETEER_REGISTRY", QFile::encodeName(path).constData(), 1);
        store = std::make_unique<registry::Store>(path);
        if (!store->is_open() || store->create_key(k_root, k_key + "\\Sub\\Deeper") != registry::ok ||
            store->create_key(registry::local_machine, "Software\\Tessaly\\Jacketeer") != registry::ok ||
            store->set_value(registry::local_machine, "Software\\Tessaly\\Jacketeer", "version", 1, QString("4.0.0")) !=
                registry::ok) {
            error = "the store could not be laid out";
            return;
        }
        // The peer's connection is set up as the store sets up its own.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            error = "the peer cannot open the store";
            return;
        }
        sqlite3_busy_timeout(raw, 5000);
        sqlite3_exec(raw, "PRAGMA synchronous=NORMAL; PRAGMA cache_size=-16384", nullptr, nullptr, nullptr);

        // The key's row id, found the way the store lays keys out.
        qint64 id = 2;  // HKCU
        for (const char* level : {"software", "tessaly", "jacketeer", "bench"}) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(raw, "SELECT id FROM reg_key WHERE parent = ?1 AND folded = ?2", -1, &st, nullptr);
            sqlite3_bind_int64(st, 1, id);
            sqlite3_bind_text(st, 2, level, -1, SQLITE_STATIC);
            id = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
            sqlite3_finalize(st);
        }
        key_id = id;
        if (key_id == 0) {
            error = "the peer cannot find the key";
            return;
        }

        // One transaction for the 100,000 values: filling is not measured.
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO reg_value(key_id, name, folded, type, data) VALUES (?1, ?2, ?3, 1, ?4)",
                           -1, &ins, nullptr);
        for (int i = 0; i < k_values; ++i) {
            const std::string name = value_name(i);
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            const std::string data = "text of value " + std::to_string(i) + ", a setting of some length";
            sqlite3_bind_int64(ins, 1, key_id);
            sqlite3_bind_text(ins, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 3, lower.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 4, data.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(ins) != SQLITE_DONE)
                error = sqlite3_errmsg(raw);
            sqlite3_reset(ins);
            names.push_back(QString::fromStdString(name));
            folded.push_back(lower);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);

        // A fixed walk across the key that visits every value once.
        order.resize(k_values);
        for (int i = 0; i < k_values; ++i)
            order[size_t(i)] = int((qint64(i) * 7919) % k_values);
    }
    ~Bench() { sqlite3_close(raw); }
};

Bench& bench()
{
    static Bench b;
    return b;
}

// Runs ours() and peer() once per iteration, alternately first, and keeps
// the median of each.
template <typename Ours, typename Peer>
void paired(benchmark::State& state, const PairedFigure& figure, Ours ours, Peer peer)
{
    if (!bench().error.empty()) {
        state.SkipWithError(bench().error.c_str());
        return;
    }
    std::vector<double> ours_ms, peer_ms;
    int round = 0;
    for (auto _ : state) {
        double o = 0, p = 0;
        for (int side = 0; side < 2; ++side) {
            const bool ours_now = (side == 0) == (round % 2 == 0);
            const auto start = Clock::now();
            const bool fine = ours_now ? ours(round) : peer(round);
            (ours_now ? o : p) = ms_since(start);
            if (!fine) {
                state.SkipWithError(ours_now ? "ours failed" : "the peer failed");
                return;
            }
        }
        ++round;
        ours_ms.push_back(o);
        peer_ms.push_back(p);
        state.SetIterationTime(o / 1000.0);
    }
    PairedFigure f = figure;
    f.ours_ms = median_value(ours_ms);
    f.peer_ms = median_value(peer_ms);
    state.counters["ours_ms"] = f.ours_ms;
    state.counters["peer_ms"] = f.peer_ms;
    paired_figures().push_back(f);
}

void BM_RegistryGet(benchmark::State& state)
{
    Bench& b = bench();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(b.raw, "SELECT type, data FROM reg_value WHERE key_id = ?1 AND folded = ?2", -1, &st, nullptr);
    std::string sink;
    paired(
        state, {"registry get x1000", 0, "sqlite3 reused statement", 0, 1.5},
        [&](int round) {
        for (int i = 0; i < k_get_batch; ++i) {
            const int v = b.order[size_t((round * k_get_batch + i) % k_values)];
            int type = 0;
            QVariant data;
            if (b.store->query_value(k_root, k_key, b.names[size_t(v)], &type, &data) != registry::ok)
                return false;
            benchmark::DoNotOptimize(data);
        }
        return true;
        },
        [&](int round) {
        for (int i = 0; i < k_get_batch; ++i) {
            const int v = b.order[size_t((round * k_get_batch + i) % k_values)];
            const std::string& name = b.folded[size_t(v)];
            sqlite3_bind_int64(st, 1, b.key_id);
            sqlite3_bind_text(st, 2, name.data(), int(name.size()), SQLITE_STATIC);
            if (sqlite3_step(st) != SQLITE_ROW)
                return false;
            benchmark::DoNotOptimize(sqlite3_column_int(st, 0));
            sink.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), size_t(sqlite3_column_bytes(st, 1)));
            benchmark::DoNotOptimize(sink);
            sqlite3_reset(st);
        }
        return true;
    });
    sqlite3_finalize(st);
}
BENCHMARK(BM_RegistryGet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_RegistrySet(benchmark::State& state)
{
    Bench& b = bench();
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_prepare_v2(b.raw, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(b.raw,
                       "INSERT INTO reg_value(key_id, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, ?5)"
                       " ON CONFLICT(key_id, folded) DO UPDATE SET type = excluded.type, data = excluded.data",
                       -1, &upsert, nullptr);
    sqlite3_prepare_v2(b.raw, "COMMIT", -1, &commit, nullptr);
    auto run = [](sqlite3_stmt* st) {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    };
    paired(
        state, {"registry set x100", 0, "sqlite3 one transaction each", 0, 1.5},
        [&](int round) {
        for (int i = 0; i < k_set_batch; ++i) {
            const int v = b.order[size_t((round * k_set_batch + i) % k_values)];
            const QString data = QStringLiteral("ours, round %1").arg(round);
            if (b.store->set_value(k_root, k_key, b.names[size_t(v)], registry::type_text, data) != registry::ok)
                return false;
        }
        return true;
        },
        [&](int round) {
        for (int i = 0; i < k_set_batch; ++i) {
            const int v = b.order[size_t((round * k_set_batch + i) % k_values)];
            const std::string name = value_name(v);
            const std::string& folded = b.folded[size_t(v)];
            const std::string data = "peer, round " + std::to_string(round);
            if (!run(begin))
                return false;
            sqlite3_bind_int64(upsert, 1, b.key_id);
            sqlite3_bind_text(upsert, 2, name.data(), int(name.size()), SQLITE_STATIC);
            sqlite3_bind_text(upsert, 3, folded.data(), int(folded.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 4, 1);
            sqlite3_bind_text(upsert, 5, data.data(), int(data.size()), SQLITE_STATIC);
            if (!run(upsert) || !run(commit))
                return false;
        }
        return true;
    });
    sqlite3_finalize(begin);
    sqlite3_finalize(upsert);
    sqlite3_finalize(commit);
}
BENCHMARK(BM_RegistrySet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_RegistryValueNames(benchmark::State& state)
{
    Bench& b = bench();
    sqlite3_stmt* st = nullptr;
    // The statement the store runs: the rows in their table's order, not
    // through the key's index and a sort.
    sqlite3_prepare_v2(b.raw, "SELECT name FROM reg_value WHERE +key_id = ?1 ORDER BY id", -1, &st, nullptr);
    paired(
        state, {"registry value_names 100,000", 0, "sqlite3 names into a list", 0, 1.5},
        [&](int) { return b.store->value_names(k_root, k_key).size() == k_values; },
        [&](int) {
        std::vector<std::string> names;
        sqlite3_bind_int64(st, 1, b.key_id);
        while (sqlite3_step(st) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                               size_t(sqlite3_column_bytes(st, 0)));
        sqlite3_reset(st);
        benchmark::DoNotOptimize(names.data());
        return names.size() == k_values;
        });
    sqlite3_finalize(st);
}
BENCHMARK(BM_RegistryValueNames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// The store of this process is closed before the programs run, so that each
// finds it as a program started after a clean end does.
void close_own_store()
{
    bench().store.reset();
}

// Runs a program with its output to out_path and waits for it; its exit status.
int run_program(const std::vector<std::string>& args, const char* out_path)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int line_count(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(f.readAll().count('\n'));
}

void BM_JregDump(benchmark::State& state)
{
    Bench& b = bench();
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    if (shell.isEmpty()) {
        state.SkipWithError("no sqlite3 shell (scripts/deps.sh installs it)");
        return;
    }
    const std::vector<std::string> jreg = {JREG_PATH, "dump"};
    const std::vector<std::string> peer = {shell.toStdString(), "-readonly", QFile::encodeName(b.path).toStdString(),
                                           "SELECT key_id, name, type, data FROM reg_value ORDER BY id"};
    // Both print every value, the dump its keys as well.
    const QString out = b.dir.path() + "/out.txt";
    const int lines = (run_program(jreg, QFile::encodeName(out).constData()) == 0) ? line_count(out) : -1;
    const int peer_lines = (run_program(peer, QFile::encodeName(out).constData()) == 0) ? line_count(out) : -1;
    if (lines < k_values || peer_lines < k_values) {
        state.SkipWithError("jreg dump or the sqlite3 shell did not print the store");
        return;
    }
    close_own_store();
    paired(
        state, {"jreg dump 100,000", 0, "sqlite3 shell", 0, 2.0},
        [&](int) { return run_program(jreg, "/dev/null") == 0; },
        [&](int) { return run_program(peer, "/dev/null") == 0; });
}
BENCHMARK(BM_JregDump)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);


// The sqlite3 shell reading the value in the middle of the key, as
// `shell -readonly STORE QUERY`, the store of this process closed first;
// empty, the benchmark skipped, when there is no shell.
std::vector<std::string> shell_read(benchmark::State& state)
{
    const Bench& b = bench();
    close_own_store();
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    if (shell.isEmpty()) {
        state.SkipWithError("no sqlite3 shell (scripts/deps.sh installs it)");
        return {};
    }
    const std::string query = "SELECT data FROM reg_value WHERE key_id = " + std::to_string(b.key_id) +
                              " AND folded = '" + b.folded[size_t(k_values / 2)] + "'";
    return {shell.toStdString(), "-readonly", QFile::encodeName(b.path).toStdString(), query};
}

void BM_JregGet(benchmark::State& state)
{
    const std::vector<std::string> peer = shell_read(state);
    if (peer.empty())
        return;
    const std::vector<std::string> jreg = {JREG_PATH, "get", "HKCU", k_key.toStdString(), value_name(k_values / 2)};
    paired(
        state, {"jreg get at 100,000 values", 0, "sqlite3 -readonly", 0, 1.2},
        [&](int) { return run_program(jreg, "/dev/null") == 0; },
        [&](int) { return run_program(peer, "/dev/null") == 0; });
}
BENCHMARK(BM_JregGet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// The same read by a program of the SQLite C API alone (bench/store_read.cpp),
// beside the shell: the least a whole program that reads one value costs,
// printed as a floor, with no aim.
void BM_StoreReadFloor(benchmark::State& state)
{
    const std::vector<std::string> peer = shell_read(state);
    if (peer.empty())
        return;
    // The same store and statement as the shell's.
    const std::vector<std::string> floor = {STORE_READ_PATH, peer[2], peer[3]};
    paired(
        state,
        {"floor, one read through the SQLite C API alone", 0, "sqlite3 -readonly", 0, 0,
         "opening the store and one statement, no library but SQLite's"},
        [&](int) { return run_program(floor, "/dev/null") == 0; },
        [&](int) { return run_program(peer, "/dev/null") == 0; });
}
BENCHMARK(BM_StoreReadFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_JregGetStoreSize(benchmark::State& state)
{
    Bench& b = bench();
    close_own_store();
    // A store of one key and one value, laid out by jreg itself.
    const QString small = b.dir.path() + "/small.db";
    const std::string name = value_name(k_values / 2);
    const std::string key = k_key.toStdString();
    const std::string big_env = "JACKETEER_REGISTRY=" + QFile::encodeName(b.path).toStdString();
    const std::string small_env = "JACKETEER_REGISTRY=" + QFile::encodeName(small).toStdString();
    ::setenv("JACKETEER_REGISTRY", QFile::encodeName(small).constData(), 1);
    const bool laid_out = run_program({JREG_PATH, "create", "HKCU", key}, "/dev/null") == 0 &&
                          run_program({JREG_PATH, "set", "HKCU", key, name, std::string(40, 'x')}, "/dev/null") == 0;
    ::setenv("JACKETEER_REGISTRY", QFile::encodeName(b.path).constData(), 1);
    if (!laid_out) {
        state.SkipWithError("jreg could not lay out the small store");
        return;
    }
    const std::vector<std::string> get = {"/usr/bin/env", "", JREG_PATH, "get", "HKCU", key, name};
    std::vector<std::string> on_big = get, on_small = get;
    on_big[1] = big_env;
    on_small[1] = small_env;
    paired(
        state,
        {"jreg get, " + std::to_string(QFileInfo(b.path).size() / 1024) + " KB store", 0,
         "jreg get, " + std::to_string(QFileInfo(small).size() / 1024) + " KB store", 0, 1.1},
        [&](int) { return run_program(on_big, "/dev/null") == 0; },
        [&](int) { return run_program(on_small, "/dev/null") == 0; });
}
BENCHMARK(BM_JregGetStoreSize)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const PairedFigure& f : paired_figures()) {
        if (f.floor != nullptr) {
            report_floor(f.name.c_str(), f.ours_ms, f.peer.c_str(), f.peer_ms, f.floor);
        } else {
            report_peer(f.name.c_str(), f.ours_ms, f.peer.c_str(), f.peer_ms, f.aim_ratio);
        }
    }
    return figures_status();
}
