// updater: puts a new Freshen in place once Freshen has fetched and
// verified it, and starts it (freshen/updater_run.h). Jacketeer starts it
// at every start; with nothing staged it only records itself.

#include "freshen/updater_run.h"
#include "scripted/faults/fault_switches.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    scripted::take_fault_switches();
    const QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    return freshen::run_updater(args);
}
