// The updater's Qt side, a module of its own (updater_stage.so beside the
// program): the program loads it only when a manifest waits, once it has
// written its record (freshen/updater_main.cpp).

#include "freshen/updater_run.h"
#include "scripted/faults/fault_switches.h"

#include <QCoreApplication>

extern "C" __attribute__((visibility("default"))) int updater_stage_run(int argc, char** argv)
{
    scripted::take_fault_switches();
    const QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    return freshen::run_staged_update(args);
}
