// One cover download by the real transfer program against curl: a cover of
// 200 KB, and one of 3 MB, served by the local stand-in web server on
// 127.0.0.1, fetched by "varevu jacketeer" (from the request values in the
// registry store) and by `curl -s -o FILE URL` (the same address, into a
// file of its own). Each is a whole process, from its start to its end
// (varevu having written http_success), its processor time the kernel's
// account of it. In the same pass, the cost of keeping the download that
// curl does not pay: a plain C program (bench/write_file.cpp) writing the
// same bytes into the same folder, flushing them with fsync and renaming
// the file, which times its fsync and rename itself. The three run in turn
// in each iteration, the order reversed from one iteration to the next.
// Aims: varevu's processor time within 1.2 x curl's, its wall time within
// 1.2 x curl's plus the fsync's own cost (printed beside it).

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "peer_report.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/temp_root.h"
#include "support/test_bytes.h"
#include "whole_process.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

const QString& k_request_key = reg_keys::varevu;
constexpr double k_aim_ratio = 1.2;

// The medians of the last run of each cover size in KB, reported once all
// benchmarks have run.
struct DownloadFigures {
    double ours_wall = 0, ours_cpu = 0, curl_wall = 0, curl_cpu = 0, fsync_ms = 0, write_wall = 0;
};
std::map<int, DownloadFigures> g_medians;
const AfterRuns varevu_report([] {
    for (const auto& [kb, f] : g_medians) {
        const std::string size = kb % 1024 == 0 ? std::to_string(kb / 1024) + " MB" : std::to_string(kb) + " KB";
        const std::string fsync = "fsync of " + size;
        report_peer(("varevu " + size + " cover, cpu").c_str(), f.ours_cpu, "curl -s -o, cpu", f.curl_cpu, k_aim_ratio);
        report_peer_allowing(("varevu " + size + " cover, wall").c_str(), f.ours_wall, "curl -s -o, wall", f.curl_wall,
                             k_aim_ratio, fsync.c_str(), f.fsync_ms);
        report_beside((fsync + " and rename, timed by a plain C writer").c_str(), f.fsync_ms, "that writer's whole run",
                      f.write_wall, "the fsync's own cost, allowed in the wall aim above");
    }
});

// A whole run of program with args; empty when it did not start or did not
// end with code 0. Its output goes to out_path.
std::optional<whole_process::Run> timed_run(const QString& program, const QStringList& args,
                                            const std::string& out_path = "/dev/null")
{
    std::vector<std::string> argv{QFile::encodeName(program).toStdString()};
    for (const QString& a : args)
        argv.push_back(QFile::encodeName(a).toStdString());
    const whole_process::Run run = whole_process::run(argv, {}, out_path, 30000);
    if (!run.ok)
        return std::nullopt;
    return run;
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

    const QString write_file = QStringLiteral(WRITE_FILE_PATH);
    const QString durable_target = root.covers_dir() + "/DVD/Fsync_Cover_full.jpg";
    const QString said = root.root() + "/write_file.txt";
    auto run_varevu = [&]() -> std::optional<whole_process::Run> {
        QFile::remove(local);
        reg_delete_value(HKEY_CURRENT_USER, k_request_key, "http_success");
        reg_set_value(HKEY_CURRENT_USER, k_request_key, "file_type", "dvd");
        reg_set_value(HKEY_CURRENT_USER, k_request_key, "server_file", "Bench_Cover");
        const std::optional<whole_process::Run> took = timed_run(varevu, {QStringLiteral("jacketeer")});
        if (!took || reg_get_text(HKEY_CURRENT_USER, k_request_key, "http_success") != "True" ||
            QFileInfo(local).size() != cover.size())
            return std::nullopt;
        return took;
    };
    auto run_curl = [&]() -> std::optional<whole_process::Run> {
        QFile::remove(curl_local);
        const std::optional<whole_process::Run> took = timed_run(curl, curl_args);
        if (!took || QFileInfo(curl_local).size() != cover.size())
            return std::nullopt;
        return took;
    };
    // The same bytes kept as varevu keeps them, into the folder it writes
    // into; the run's time and the fsync's and rename's as the writer timed
    // them.
    auto run_write = [&]() -> std::optional<std::pair<whole_process::Run, double>> {
        QFile::remove(durable_target);
        const std::optional<whole_process::Run> took =
            timed_run(write_file, {curl_local, durable_target}, QFile::encodeName(said).toStdString());
        const QByteArray out = read_bytes(said);
        bool number = false;
        const double fsync_ms = out.startsWith("fsync-ms: ") ? out.mid(10).trimmed().toDouble(&number) : 0;
        if (!took || !number || QFileInfo(durable_target).size() != cover.size())
            return std::nullopt;
        return std::make_pair(*took, fsync_ms);
    };

    std::vector<double> ours_wall, ours_cpu, curl_wall, curl_cpu, fsync_ms, write_wall;
    bool forward = true;
    for (auto _ : state) {
        std::optional<whole_process::Run> o, c;
        std::optional<std::pair<whole_process::Run, double>> d;
        if (forward) {
            o = run_varevu();
            c = run_curl();
            d = c ? run_write() : std::nullopt;
        } else {
            c = run_curl();
            d = c ? run_write() : std::nullopt;
            o = run_varevu();
        }
        forward = !forward;
        if (!o || !c || !d) {
            const char* why = !o   ? "the varevu download failed"
                              : !c ? "the curl download failed"
                                   : "the write of the same bytes failed";
            state.SkipWithError(why);
            refuse_figure("varevu cover download", why);
            return;
        }
        state.SetIterationTime(o->wall_ms / 1000);
        ours_wall.push_back(o->wall_ms / 1000);
        ours_cpu.push_back(o->cpu_ms / 1000);
        curl_wall.push_back(c->wall_ms / 1000);
        curl_cpu.push_back(c->cpu_ms / 1000);
        write_wall.push_back(d->first.wall_ms / 1000);
        fsync_ms.push_back(d->second / 1000);
    }
    DownloadFigures f;
    f.ours_wall = median_ms(ours_wall);
    f.ours_cpu = median_ms(ours_cpu);
    f.curl_wall = median_ms(curl_wall);
    f.curl_cpu = median_ms(curl_cpu);
    f.write_wall = median_ms(write_wall);
    f.fsync_ms = median_ms(fsync_ms);
    state.counters["median_ms"] = f.ours_wall;
    state.counters["curl_median_ms"] = f.curl_wall;
    state.counters["ratio"] = f.curl_wall > 0 ? f.ours_wall / f.curl_wall : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * cover.size());
    g_medians[cover_kb] = f;
}

BENCHMARK(BM_VarevuCoverDownload)
    ->Arg(200)
    ->Arg(3072)  // 3 MB
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

}  // namespace
