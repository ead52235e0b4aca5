#pragma once
// Starting the family's programs. A program is started with an argument list,
// never through a shell. The launcher keeps the ids of the processes it
// started and ends only those, never a process found by name.

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts program (a path) with args; hidden only means "no window
    // wanted" here. The process id, or -1 when it could not be started.
    virtual qint64 start(const QString& program, const QStringList& args, bool hidden = false) = 0;
    virtual bool is_running(qint64 pid) = 0;
    // Ends a process this launcher started; false for any other id.
    virtual bool end(qint64 pid) = 0;
};

// Why the program file may not be run, or std::nullopt when it may: it must
// be a regular file (a link is followed to its file) that belongs to the
// user or to root and that neither its group nor others may write. A
// companion that someone else can change could be swapped for any program,
// which the user's own program would then start.
std::optional<QString> unsafe_program_reason(const QString& program);

// Starts real, detached processes (they outlive the program that started
// them, as the classic programs' companions did). Logs "start: program args"
// to the test log. A program that is missing or cannot be run is not
// started; one that exists but fails unsafe_program_reason is not started
// either, and the user is told why ("refused: ..." in the test log).
class ProcessLauncher : public Launcher {
public:
    qint64 start(const QString& program, const QStringList& args, bool hidden) override;
    bool is_running(qint64 pid) override;
    bool end(qint64 pid) override;

private:
    QSet<qint64> m_started;
};

Launcher& launcher();
void set_launcher(Launcher* l);  // nullptr goes back to the ProcessLauncher
