// The main of the benchmarks that drive the real programs: they start child
// processes and use Qt's event machinery, which wants a QCoreApplication.
// The figures they gathered are printed once all have run.

#include "peer_report.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return figures_status();
}
