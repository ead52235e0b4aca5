// One cover download by the real transfer program against `curl -o`: a
// cover of 200 KB, and one of 3 MB, served by the local stand-in web server
// on 127.0.0.1, fetched
// by "varevu jacketeer" (from the request values in the registry store) and
// by the curl command-line program (from the same server, into a file of its
// own), in the same loop. Each iteration times one run of each, from the
// process start until it has ended (varevu having written http_success); the
// two alternate which goes first, so that neither always finds the caches
// the other warmed. The benchmark's time is varevu's; the counters give the
// medians of both and their ratio, and a peer line for each size reports
// them. Aim: varevu within 1.2 x curl at both sizes.
//
// Below the aim lies a floor: varevu is a program on QtCore that keeps its
// request in the registry store, and before it can ask anything of a
// server it has loaded QtCore (with ICU, GLib and the rest it brings) and
// SQLite and read the request from the store, where curl has only loaded
// libcurl. BM_VarevuFloor times the least program that does that much (the
// peer program qtcore_read reading the request values in one statement)
// beside the same curl download of the 200 KB cover: varevu, which also
// does all curl does, cannot come closer to curl than 1 + that ratio.

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "peer_report.h"
#include "support/local_servers.h"
#include "support/temp_root.h"
#include "support/test_bytes.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

const QString& k_request_key = reg_keys::varevu;
constexpr double k_aim_ratio = 1.2;

// The medians of the last run of each cover size in KB, reported once all
// benchmarks have run.
std::map<int, std::pair<double, double>> g_medians;
// The floor's medians (the store read on QtCore, curl), when it ran.
std::optional<std::pair<double, double>> g_floor;
const AfterRuns varevu_report([] {
    for (const auto& [kb, medians] : g_medians) {
        const std::string size = kb % 1024 == 0 ? std::to_string(kb / 1024) + " MB" : std::to_string(kb) + " KB";
        report_peer(("varevu " + size + " cover").c_str(), medians.first, "curl -o", medians.second, k_aim_ratio);
    }
    if (g_floor)
        report_floor("QtCore + store read of the request", g_floor->first, "curl -o 200 KB cover", g_floor->second,
                     "loading QtCore and SQLite and reading the store, which varevu pays besides all curl does");
});

// Seconds from the start of the program until it has ended; empty when it
// did not start or did not end with code 0.
// out, when given, gets what the program printed.
std::optional<double> timed_run(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    const auto start = std::chrono::steady_clock::now();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (out)
        *out = p.readAllStandardOutput();
    return took.count();
}

// The values of varevu's request key, "name=data" joined by ";", in one
// statement: the key is found level by level as the store finds it.
const char* const k_request_values_query =
    "SELECT group_concat(v.name || '=' || v.data, ';') FROM reg_value v WHERE v.key_id ="
    " (SELECT k4.id FROM reg_key k1 JOIN reg_key k2 ON k2.parent = k1.id"
    " JOIN reg_key k3 ON k3.parent = k2.id JOIN reg_key k4 ON k4.parent = k3.id"
    " WHERE k1.parent = 2 AND k1.folded = 'software' AND k2.folded = 'tessaly'"
    " AND k3.folded = 'jacketeer' AND k4.folded = 'varevu')";

// Runs ours and curl once each an iteration, the order changing from one
// iteration to the next, and keeps their times; false, with the state's
// error set, as soon as either failed.
bool run_pairs(benchmark::State& state, const std::function<std::optional<double>()>& run_ours,
               const std::function<std::optional<double>()>& run_curl, const char* ours_failed,
               std::vector<double>& ours, std::vector<double>& peers)
{
    bool ours_first = true;
    for (auto _ : state) {
        std::optional<double> o;
        std::optional<double> c;
        if (ours_first) {
            o = run_ours();
            c = run_curl();
        } else {
            c = run_curl();
            o = run_ours();
        }
        ours_first = !ours_first;
        if (!o) {
            state.SkipWithError(ours_failed);
            return false;
        }
        if (!c) {
            state.SkipWithError("the curl download failed");
            return false;
        }
        state.SetIterationTime(*o);
        ours.push_back(*o);
        peers.push_back(*c);
    }
    return true;
}

void BM_VarevuCoverDownload(benchmark::State& state)
{
    TempRoot root;
    reg_create_key(HKEY_LOCAL_MACHINE, reg_keys::jacketeer);
    reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, "version", "4.0.0");
    reg_create_key(HKEY_CURRENT_USER, k_request_key);
    QDir().mkpath(root.covers_dir() + "/DVD");

    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty()) {
        state.SkipWithError("no curl program to compare with");
        return;
    }
    LocalHttpServer server(root.root() + "/server");
    if (!server.running()) {
        state.SkipWithError("the local web server did not start");
        return;
    }
    // A cover download must begin like a picture: a JPEG head, then bytes.
    const int cover_kb = static_cast<int>(state.range(0));
    QByteArray cover = test_bytes(qsizetype{cover_kb} * 1024);
    cover.replace(0, 3, QByteArray("\xFF\xD8\xFF", 3));
    const QString server_path = QStringLiteral("/content/jacketeersoft/dvd/Bench_Cover_full.jpg");
    server.put(server_path, cover);
    root.write("Jacketeer/site.ini",
               ("[Site]\r\nmain_web_host=" + server.host() + "\r\nsecond_web_host=" + server.host() + "\r\n").toUtf8());

    const QString varevu = built_program("varevu");
    const QString local = root.covers_dir() + "/DVD/Bench_Cover_full.jpg";
    const QString curl_local = root.root() + "/curl_cover.jpg";
    const QStringList curl_args = {QStringLiteral("-s"), QStringLiteral("-o"), curl_local,
                                   QStringLiteral("http://") + server.host() + server_path};

    auto run_varevu = [&]() -> std::optional<double> {
        QFile::remove(local);
        reg_delete_value(HKEY_CURRENT_USER, k_request_key, "http_success");
        reg_set_value(HKEY_CURRENT_USER, k_request_key, "file_type", "dvd");
        reg_set_value(HKEY_CURRENT_USER, k_request_key, "server_file", "Bench_Cover");
        const std::optional<double> took = timed_run(varevu, {QStringLiteral("jacketeer")});
        if (!took || reg_get_text(HKEY_CURRENT_USER, k_request_key, "http_success") != "True" ||
            QFileInfo(local).size() != cover.size())
            return std::nullopt;
        return took;
    };
    auto run_curl = [&]() -> std::optional<double> {
        QFile::remove(curl_local);
        const std::optional<double> took = timed_run(curl, curl_args);
        if (!took || QFileInfo(curl_local).size() != cover.size())
            return std::nullopt;
        return took;
    };

    std::vector<double> ours;
    std::vector<double> peers;
    if (!run_pairs(state, run_varevu, run_curl, "the varevu download failed", ours, peers))
        return;
    const double ours_ms = median_ms(ours);
    const double peer_ms = median_ms(peers);
    state.counters["median_ms"] = ours_ms;
    state.counters["curl_median_ms"] = peer_ms;
    state.counters["ratio"] = peer_ms > 0 ? ours_ms / peer_ms : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * cover.size());
    g_medians[cover_kb] = std::make_pair(ours_ms, peer_ms);
}

// The floor: the least program on QtCore reading the request from the
// store (opening it, one statement, printing the values through a
// QString), beside curl's download of the 200 KB cover, alternating as
// above.
void BM_VarevuFloor(benchmark::State& state)
{
    TempRoot root;
    reg_create_key(HKEY_CURRENT_USER, k_request_key);
    reg_set_value(HKEY_CURRENT_USER, k_request_key, "file_type", "dvd");
    reg_set_value(HKEY_CURRENT_USER, k_request_key, "server_file", "Bench_Cover");
    reg_set_value(HKEY_CURRENT_USER, k_request_key, "server", "0");

    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty()) {
        state.SkipWithError("no curl program to compare with");
        return;
    }
    LocalHttpServer server(root.root() + "/server");
    if (!server.running()) {
        state.SkipWithError("the local web server did not start");
        return;
    }
    QByteArray cover = test_bytes(qsizetype{200} * 1024);
    cover.replace(0, 3, QByteArray("\xFF\xD8\xFF", 3));
    const QString server_path = QStringLiteral("/content/jacketeersoft/dvd/Bench_Cover_full.jpg");
    server.put(server_path, cover);
    const QString curl_local = root.root() + "/curl_cover.jpg";
    const QStringList curl_args = {QStringLiteral("-s"), QStringLiteral("-o"), curl_local,
                                   QStringLiteral("http://") + server.host() + server_path};
    const QStringList read_args = {root.registry(), QString::fromLatin1(k_request_values_query)};

    auto run_read = [&]() -> std::optional<double> {
        QByteArray out;
        const std::optional<double> took = timed_run(QStringLiteral(QTCORE_READ_PATH), read_args, &out);
        // It has read the request only when the values came back.
        if (!took || !out.contains("server_file=Bench_Cover") || !out.contains("file_type=dvd"))
            return std::nullopt;
        return took;
    };
    auto run_curl = [&]() -> std::optional<double> {
        QFile::remove(curl_local);
        const std::optional<double> took = timed_run(curl, curl_args);
        if (!took || QFileInfo(curl_local).size() != cover.size())
            return std::nullopt;
        return took;
    };

    std::vector<double> floor;
    std::vector<double> peers;
    if (!run_pairs(state, run_read, run_curl, "the store read on QtCore failed", floor, peers))
        return;
    const double floor_ms = median_ms(floor);
    const double peer_ms = median_ms(peers);
    state.counters["median_ms"] = floor_ms;
    state.counters["curl_median_ms"] = peer_ms;
    state.counters["ratio"] = peer_ms > 0 ? floor_ms / peer_ms : 0;
    g_floor = std::make_pair(floor_ms, peer_ms);
}

BENCHMARK(BM_VarevuCoverDownload)
    ->Arg(200)
    ->Arg(3072)  // 3 MB
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

BENCHMARK(BM_VarevuFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
