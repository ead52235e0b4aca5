/*
 * Runs one program under a time limit and collects its exit code and both outputs; on a timeout
 * the default ProgramRun comes back, without output.
 */
#include "support/program_run.h"

#include <QProcess>

ProgramRun run_program(const QString& program, const QStringList& args, int timeout_ms)
{
    QProcess p;
    p.start(program, args);
    ProgramRun r;
    if (!p.waitForFinished(timeout_ms)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exit_code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.stderr_text = QString::fromLocal8Bit(p.readAllStandardError());
    r.stdout_bytes = p.readAllStandardOutput();
    return r;
}
