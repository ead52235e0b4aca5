// One cover download by the real transfer program: "varevu jacketeer" for a
// 200 KB cover served by the local stand-in web server on 127.0.0.1. Each
// iteration times one run from the process start until it has written
// http_success and ended; the counter median_ms is the median of the runs.
// The aim is under 50 ms.

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "support/local_servers.h"
#include "support/temp_root.h"
#include "support/test_bytes.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

const QString& k_request_key = reg_keys::varevu;

void BM_VarevuCoverDownload(benchmark::State& state)
{
    TempRoot root;
    reg_create_key(HKEY_LOCAL_MACHINE, reg_keys::jacketeer);
    reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, "version", "4.0.0");
    reg_create_key(HKEY_CURRENT_USER, k_request_key);
    QDir().mkpath(root.covers_dir() + "/DVD");

    LocalHttpServer server(root.root() + "/server");
    if (!server.running()) {
        state.SkipWithError("the local web server did not start");
        return;
    }
    const QByteArray cover = test_bytes(qsizetype{200} * 1024);
    server.put("/content/jacketeersoft/dvd/Bench_Cover_full.jpg", cover);
    root.write("Jacketeer/site.ini",
               ("[Site]\r\nmain_web_host=" + server.host() + "\r\nsecond_web_host=" + server.host() + "\r\n").toUtf8());

    const QString varevu = built_program("varevu");
    const QString local = root.covers_dir() + "/DVD/Bench_Cover_full.jpg";
    std::vector<double> times;
    for (auto _ : state) {
        QFile::remove(local);
        reg_delete_value(HKEY_CURRENT_USER, k_request_key, "http_success");
        reg_set_value(HKEY_CURRENT_USER, k_request_key, "file_type", "dvd");
        reg_set_value(HKEY_CURRENT_USER, k_request_key, "server_file", "Bench_Cover");

        const auto start = std::chrono::steady_clock::now();
        QProcess p;
        p.start(varevu, {"jacketeer"});
        p.waitForFinished(30000);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

        if (reg_get_text(HKEY_CURRENT_USER, k_request_key, "http_success") != "True" ||
            QFileInfo(local).size() != cover.size()) {
            state.SkipWithError("the download failed");
            return;
        }
        state.SetIterationTime(took.count());
        times.push_back(took.count());
    }
    std::sort(times.begin(), times.end());
    if (!times.empty())
        state.counters["median_ms"] = times[times.size() / 2] * 1000.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * cover.size());
}

BENCHMARK(BM_VarevuCoverDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
