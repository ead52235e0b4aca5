#pragma once
// Starting the family's programs. A program is started with an argument list,
// never through a shell. The launcher keeps the ids of the processes it
// started and ends only those, never a process found by name.

#include <QHash>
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
    // Ends a process this launcher started; false for any other id, and
    // for one that no longer runs the program it was started with.
    virtual bool end(qint64 pid) = 0;
};

// Why the program file may not be run, or std::nullopt when it may: it must
// be a regular file (a link is followed to its file) that belongs to the
// user or to root and that neither its group nor others may write. A
// companion that someone else can change could be swapped for any program,
// which the user's own program would then start.
std::optional<QString> unsafe_program_reason(const QString& program);

// The environment variable that tells a started process the id of the
// process that started it.
inline constexpr char k_starter_variable[] = "JACKETEER_STARTER";

// Starts real processes in a session of their own, with the signals at
// their defaults: they outlive the program that started them, as the
// classic programs' companions did (but a Varevu started for a request,
// which ends with its main program: platform/process.h end_with_starter).
// Each is given k_starter_variable with this process's id. Logs "start: program args" to the test
// log. A program that is missing or cannot be run is not started; one that
// exists but fails unsafe_program_reason is not started either, and the
// user is told why ("refused: ..." in the test log).
//
// The processes are its children, reaped by is_running, end and the next
// start once they have ended: until then their ids cannot pass to another
// process. end signals a process only while its executable
// (/proc/<pid>/exe) is still the file it was started from: SIGTERM, then
// SIGKILL when it has not ended 2 s later, then it is reaped. The wait
// polls the process; it runs no event loop.
class ProcessLauncher : public Launcher {
public:
    qint64 start(const QString& program, const QStringList& args, bool hidden) override;
    bool is_running(qint64 pid) override;
    bool end(qint64 pid) override;

    // The file a started process runs, by device and inode, so that a link
    // or a renamed file still counts as the same program.
    struct ProgramFile {
        quint64 device = 0;
        quint64 inode = 0;
    };

private:
    // Reaps the processes that have ended.
    void reap_ended();

    QHash<qint64, ProgramFile> m_started;
};

Launcher& launcher();
void set_launcher(Launcher* l);  // nullptr goes back to the ProcessLauncher
