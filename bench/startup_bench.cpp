// Start-up time of the real jacketeer program under the offscreen platform,
// with a settled registry (the installation has been started and ended
// twice, so no first-start work is left): from process start to the
// "Loading...Load Complete" stage and to the enabled main window.

#include "support/installation.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace {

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

void BM_StartUp(benchmark::State& state)
{
    Installation inst;
    inst.set_script({"do: menu mnu_file_exit"});
    inst.run("jacketeer");
    inst.run("jacketeer");
    inst.set_script({});

    double load_complete_total = 0;
    for (auto _ : state) {
        QFile::remove(inst.log_path());
        QElapsedTimer clock;
        clock.start();
        auto p = inst.start("jacketeer");
        const double load_complete = wait_ms(inst, "stage: Loading...Load Complete", clock);
        const double ready = wait_ms(inst, "ready: ", clock);
        p->kill();
        p->waitForFinished(5000);
        if (load_complete < 0 || ready < 0) {
            state.SkipWithError("the program did not become ready");
            break;
        }
        load_complete_total += load_complete;
        state.SetIterationTime(ready / 1000.0);
    }
    state.counters["load_complete_ms"] =
        benchmark::Counter(load_complete_total, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
