#include "support/installation.h"

#include "platform/program_clock.h"
#include "support/file_contents.h"
#include "support/log_wait.h"
#include "support/site_files.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace {

void link_program(const QString& name, const QString& folder)
{
    const QString built = built_program(name);
    if (built.isEmpty())
        return;
    // The programs start only companions that nobody else may change: a
    // build made under a group-writable umask gets private copies instead.
    const QFile::Permissions others_write = QFile::WriteGroup | QFile::WriteOther;
    if (!(QFile::permissions(built) & others_write)) {
        QFile::link(built, folder + "/" + name);
        return;
    }
    const QString copy = folder + "/" + name;
    if (QFile::copy(built, copy))
        QFile::setPermissions(copy, QFile::permissions(built) & ~others_write);
}

void copy_data(const QString& name, const QString& folder)
{
    QFile::copy(QString(JK_SOURCE_DIR) + "/data/" + name, folder + "/" + name);
}

}  // namespace

Installation::Installation(Start start)
{
    link_program("jacketeer", program_dir());
    link_program("varevu", program_dir());
    link_program("freshen", shared_dir());
    link_program("updater", shared_dir());
    link_program("updater_stage.so", shared_dir());
    copy_data("language.dat", program_dir());
    copy_data("Filtercovers.dat", shared_dir());
    copy_data("Templates.dat", shared_dir());
    if (!QFile::exists(shared_dir() + "/Templates.dat"))
        write("Common Files/Jacketeer Shared/Templates.dat", "[TEMPLATE_INFO]\r\nVersion=1.0.0\r\n");
    // The colour pane's swatches, as the install step puts them.
    QDir().mkpath(program_dir() + "/swatches");
    copy_data("swatches/Default.swt", program_dir());
    set_script({});
    if (start == Start::updated) {
        write_update_settings(program_clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), 0);
        QFile::copy(test_data("catalogue/cover_list.dat"), program_dir() + "/cover_list.dat");
    }
}

void Installation::write_update_settings(const QString& last_update, int list_frequency)
{
    write_settings("[REGISTRATION]\r\nLast_Update=" + last_update + "\r\n\r\n[SETTINGS]\r\nList_Frequency=" +
                   QString::number(list_frequency) + "\r\n\r\n[Languages]\r\nEnglish=True\r\n");
}

// A companion that has ended but not yet been reaped (its parent, the
// program under test, ended before it) still answers kill(pid, 0): its
// state in /proc tells.
bool process_still_running(qint64 pid)
{
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // "pid (name) S ...": the state follows the last ')'.
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.size() <= close + 2 || line.at(close + 2) != 'Z';
}

QList<pid_t> started_pids(const QStringList& log)
{
    QList<pid_t> pids;
    for (const QString& line : lines_with_prefix(log, QStringLiteral("started: ")))
        pids << static_cast<pid_t>(line.section(' ', 1, 1).toLongLong());
    return pids;
}

QStringList started_names(const QStringList& log)
{
    QStringList names;
    for (const QString& line : lines_with_prefix(log, QStringLiteral("started: ")))
        names << line.section(' ', 2);
    return names;
}

bool started_programs_end(const QStringList& log, int timeout_ms)
{
    const QDeadlineTimer deadline(timeout_ms);
    for (pid_t pid : started_pids(log))
        while (process_still_running(pid)) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(10);
        }
    return true;
}

Installation::~Installation()
{
    const QStringList log = log_lines();
    if (started_programs_end(log, 3000))
        return;
    for (pid_t pid : started_pids(log))
        if (process_still_running(pid))
            ::kill(pid, SIGKILL);
}

void Installation::set_script(const QStringList& lines)
{
    QFile f(script_path());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write((lines.join('\n') + '\n').toUtf8());
}

QProcessEnvironment Installation::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("JACKETEER_PROGRAM_DIR", program_dir());
    env.insert("JACKETEER_COMMON_FILES", common_files());
    env.insert("JACKETEER_REGISTRY", registry());
    env.insert("JACKETEER_COVERS_DIR", covers_dir());
    env.insert("JACKETEER_TEST_SCRIPT", script_path());
    env.insert("JACKETEER_TEST_LOG", log_path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", root());
    // On an X display Qt looks for the session bus. Without an address,
    // libdbus "autolaunches" one: its connection thread forks, and the child
    // can deadlock on a lock another thread held at the fork (seen under the
    // sanitizers: the program hangs before its first line). A bus that is
    // not there fails at once instead.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root() + "/no-session-bus");
    // A guarded step that fails ends the program: an end-to-end test never
    // passes over a fault that the program itself would only log.
    env.insert("JACKETEER_FATAL_GUARDS", "1");
    env.insert(m_extra);
    for (const QString& name : m_removed)
        env.remove(name);
    return env;
}

QStringList Installation::log_lines() const
{
    return read_lines(log_path());
}

bool Installation::wait_for_log(const QString& prefix, int timeout_ms) const
{
    return wait_for_line(log_path(), prefix, timeout_ms);
}

std::unique_ptr<QProcess> Installation::start(const QString& program, const QStringList& args,
                                              QProcess::ProcessChannelMode channels) const
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(environment());
    p->setProgram(program_dir() + "/" + program);
    if (program == "freshen" || program == "updater")
        p->setProgram(shared_dir() + "/" + program);
    p->setArguments(args);
    p->setProcessChannelMode(channels);
    p->start();
    p->waitForStarted(5000);
    return p;
}

int Installation::run(const QString& program, const QStringList& args, int timeout_ms) const
{
    auto p = start(program, args);
    if (!p->waitForFinished(timeout_ms)) {
        p->kill();
        p->waitForFinished(2000);
        return -1;
    }
    return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
}

void Installation::use_display(const QString& display)
{
    if (display.isEmpty())
        return;
    set_environment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    set_environment(QStringLiteral("DISPLAY"), display);
}
