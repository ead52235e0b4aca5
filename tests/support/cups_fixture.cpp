/*
 * Runs a private CUPS daemon with its settings, spool, logs and socket in a temporary folder, and
 * a cups-pdf queue that prints into that folder. start() checks the machine, clears leftovers,
 * writes the settings, launches the daemon and then adds the queue, each step relying on those
 * before it. Clients find the daemon through CUPS_SERVER, which holds the socket's path. The
 * backend's settings file lies outside the folder, in /etc/cups, and m_tag ties it to the queue's
 * device URI. reset() puts the queue back to its starting state and relaunches a daemon that is
 * not running.
 */
#include "support/cups_fixture.h"

#include "support/env_guard.h"
#include "support/installation.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

const QString k_queue = QStringLiteral("JacketeerTestQueue");
const QString k_ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString k_backend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString k_backend_conf_dir = QStringLiteral("/etc/cups");

// Searches these folders and not PATH, which may lack the sbin ones. The result is empty when the
// tool is not found.
QString find_tool(const QString& name)
{
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                 QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

bool write_text(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(text.toUtf8()) >= 0;
}

// With a parent of 60 characters and a seven-digit process id, "/jkcups-1234567-XXXXXX" adds 22
// and "/cups.sock" 10, so the socket's path has 92 characters and fits. A longer temporary path is
// given up for /tmp.
QString cups_temp_parent()
{
    return QDir::tempPath().size() <= 60 ? QDir::tempPath() : QStringLiteral("/tmp");
}

// Signal 0 only asks whether the process exists. ESRCH alone counts as gone, since EPERM means
// that it lives under another user. Text that is no number becomes 0 and is refused, because
// kill() with 0 addresses the caller's whole process group.
bool process_gone(const QString& pid_text)
{
    const auto pid = static_cast<pid_t>(pid_text.toLongLong());
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// What fixtures of test programs that ended without cleaning up (a crash,
// a time-out) left: cups-pdf settings files and temporary folders, both
// named with the program's process id.
void remove_stale_leftovers()
{
    const QRegularExpression folder(QStringLiteral("^jkcups-(\\d+)-"));
    QDir parent(cups_temp_parent());
    for (const QString& name : parent.entryList({QStringLiteral("jkcups-*")}, QDir::Dirs)) {
        const QRegularExpressionMatch m = folder.match(name);
        if (m.hasMatch() && process_gone(m.captured(1)))
            QDir(parent.filePath(name)).removeRecursively();
    }

    // The x ends the process id, as the hexadecimal part after it may itself begin with digits:
    // cups-pdf-jkt4242x00c0ffee.conf gives 4242.
    const QRegularExpression name(QStringLiteral("^cups-pdf-jkt(\\d+)x[0-9a-f]+\\.conf$"));
    const QDir dir(k_backend_conf_dir);
    for (const QString& file : dir.entryList({QStringLiteral("cups-pdf-jkt*.conf")}, QDir::Files)) {
        const QRegularExpressionMatch m = name.match(file);
        // The wildcard above is looser than the pattern, so a file that merely begins alike is
        // left alone.
        if (!m.hasMatch())
            continue;
        if (process_gone(m.captured(1)))
            QFile::remove(dir.filePath(file));
    }
}

}  // namespace

struct CupsServer::Folder {
    // The socket's path must fit a Unix socket address (108 bytes).
    QTemporaryDir dir{cups_temp_parent() + QStringLiteral("/jkcups-%1-XXXXXX").arg(::getpid())};
    // Declared after dir and so destroyed before it: the daemon's process object is gone by the
    // time the folder is removed.
    std::unique_ptr<QProcess> daemon;
    QString path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }
};

// Returns the reason why a private server cannot run here, or an empty string when it can. start()
// hands the reason on as its error.
QString CupsServer::unavailable()
{
    if (::geteuid() != 0)
        return QStringLiteral("a private cupsd needs root");
    // client() and launch() run what find_tool() returns without checking it, so a tool newly used
    // there belongs in this list too.
    for (const char* tool : {"cupsd", "lpadmin", "lpstat", "cancel", "cupsenable", "cupsaccept"}) {
        if (find_tool(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed (package cups)").arg(QString::fromLatin1(tool));
    }
    if (!QFileInfo::exists(k_backend) || !QFileInfo::exists(k_ppd))
        return QStringLiteral("cups-pdf is not installed (package printer-driver-cups-pdf)");
    if (!QFileInfo(k_backend_conf_dir).isDir())
        return k_backend_conf_dir + QStringLiteral(" is missing");
    return {};
}

// Returns null with the reason in error, or the running server with error empty. A failure needs
// no cleanup of its own here: the destructor of the half-built server stops the daemon and removes
// the backend's settings file.
std::unique_ptr<CupsServer> CupsServer::start(QString& error)
{
    error = unavailable();
    if (!error.isEmpty())
        return nullptr;
    remove_stale_leftovers();
    std::unique_ptr<CupsServer> server(new CupsServer);
    server->m_dir = std::make_unique<Folder>();
    if (!server->m_dir->dir.isValid()) {
        error = QStringLiteral("no temporary folder");
        return nullptr;
    }
    server->m_queue = k_queue;
    // The process id lets remove_stale_leftovers() tell whether the owner still runs, and the
    // random part keeps servers of one process apart. Process 4242 and the number 0xffee give
    // jkt4242x0000ffee.
    server->m_tag =
        QStringLiteral("jkt%1x%2").arg(::getpid()).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const Folder& d = *server->m_dir;
    // The daemon drops to the lp user for filters; they read the spool and
    // write temporary files below here.
    QFile::setPermissions(d.dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::ExeOther);
    for (const char* sub : {"etc", "log", "out"})
        QDir().mkpath(d.path(QString::fromLatin1(sub)));

    // One arg() call fills each %1 with the same folder. These paths keep the daemon away from the
    // spool, state and printers of a CUPS already on the machine.
    const QString files_conf = QStringLiteral("ServerRoot %1/etc\n"
                                              "RequestRoot %1/spool\n"
                                              "CacheDir %1/cache\n"
                                              "StateDir %1/state\n"
                                              "ErrorLog %1/log/error_log\n"
                                              "AccessLog %1/log/access_log\n"
                                              "PageLog %1/log/page_log\n"
                                              "Printcap %1/printcap\n")
                                   .arg(d.dir.path());
    // The socket is the sole Listen line, so no network port is opened or has to be free. The open
    // policy without authentication lets lpadmin work without a password, and completed_jobs()
    // depends on the preserved job history.
    const QString daemon_conf =
        QStringLiteral("Listen %1\n"
                       "LogLevel debug\n"
                       "Browsing Off\n"
                       "BrowseLocalProtocols none\n"
                       "WebInterface No\n"
                       "DefaultAuthType None\n"
                       "JobRetryLimit 0\n"
                       "DirtyCleanInterval 0\n"
                       "PreserveJobHistory Yes\n"
                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
            .arg(server->socket_path());
    // The output folder is the temporary folder's; Grp root keeps cups-pdf
    // from handing the files to the lpadmin group.
    const QString backend_conf = QStringLiteral("Out %1/out\n"
                                                "AnonDirName %1/out\n"
                                                "Spool %1/cups-pdf-spool\n"
                                                "GSTmp %1/gs-tmp\n"
                                                "Log %1/log\n"
                                                "LogType 3\n"
                                                "Grp root\n")
                                     .arg(d.dir.path());
    QDir().mkpath(d.path(QStringLiteral("gs-tmp")));
    QFile::setPermissions(d.path(QStringLiteral("gs-tmp")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!write_text(d.path(QStringLiteral("etc/cups-files.conf")), files_conf) ||
        !write_text(d.path(QStringLiteral("etc/cupsd.conf")), daemon_conf)) {
        error = QStringLiteral("the daemon's settings could not be written");
        return nullptr;
    }
    // cups-pdf chooses its settings file by the name in the device URI: a queue on
    // cups-pdf:/jkt4242x0000ffee reads cups-pdf-jkt4242x0000ffee.conf. The name here and the URI
    // in add_queue() must therefore change together.
    server->m_backend_conf =
        k_backend_conf_dir + QStringLiteral("/cups-pdf-") + server->m_tag + QStringLiteral(".conf");
    if (QFileInfo::exists(server->m_backend_conf) || !write_text(server->m_backend_conf, backend_conf)) {
        // With the path cleared, the destructor does not delete a file of that name that was there
        // before this server.
        server->m_backend_conf.clear();
        error = QStringLiteral("cups-pdf's settings could not be written in ") + k_backend_conf_dir;
        return nullptr;
    }
    if (!server->launch(error) || !server->add_queue(error))
        return nullptr;
    return server;
}

// The daemon stops before the settings file goes, so it cannot start a backend that no longer
// finds its settings. The temporary folder follows with m_dir, after this body.
CupsServer::~CupsServer()
{
    stop_daemon();
    if (!m_backend_conf.isEmpty())
        QFile::remove(m_backend_conf);
}

// The CUPS libraries take a CUPS_SERVER value that begins with a slash as a Unix socket, so this
// one string serves both the Listen line and the clients.
QString CupsServer::socket_path() const
{
    return m_dir->path(QStringLiteral("cups.sock"));
}

QString CupsServer::output_dir() const
{
    return m_dir->path(QStringLiteral("out"));
}

QString CupsServer::error_log() const
{
    return m_dir->path(QStringLiteral("log/error_log"));
}

void CupsServer::apply_to(Installation& inst) const
{
    inst.set_environment(QStringLiteral("CUPS_SERVER"), socket_path());
    inst.unset_environment(QStringLiteral("JACKETEER_PRINTERS"));
    // A user's own default would win over the server's.
    inst.unset_environment(QStringLiteral("PRINTER"));
    inst.unset_environment(QStringLiteral("LPDEST"));
}

void CupsServer::apply_to(EnvGuard& env) const
{
    env.set("CUPS_SERVER", socket_path());
    env.unset("JACKETEER_PRINTERS");
    env.unset("PRINTER");
    env.unset("LPDEST");
}

// Runs a CUPS client against this daemon and returns its exit code, or -1 when it did not start,
// crashed or took longer than 20 seconds. The variable goes into a copy of the environment, so the
// test process keeps its own. out is filled even when the exit code is not 0, but stays untouched
// after a time-out.
int CupsServer::client(const QString& program, const QStringList& args, QString* out) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), socket_path());
    p.setProcessEnvironment(env);
    p.start(find_tool(program), args);
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished(2000);
        return -1;
    }
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

bool CupsServer::launch(QString& error)
{
    Folder& d = *m_dir;
    // A killed daemon leaves its socket file behind. With that removed, a file found in the loop
    // below was made by the new daemon.
    QFile::remove(socket_path());
    d.daemon = std::make_unique<QProcess>();
    // Nothing reads the daemon's output while it runs, so it goes to a file, from which the error
    // message below is built. Appending keeps both streams and earlier launches.
    d.daemon->setStandardOutputFile(d.path(QStringLiteral("log/cupsd.out")), QIODevice::Append);
    d.daemon->setStandardErrorFile(d.path(QStringLiteral("log/cupsd.out")), QIODevice::Append);
    // A test program that is killed (a time-out) takes its daemon along.
    d.daemon->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -f keeps cupsd in the foreground. Otherwise it would fork, and the process watched and
    // signalled here would not be the daemon itself.
    d.daemon->start(find_tool(QStringLiteral("cupsd")),
                    {QStringLiteral("-f"), QStringLiteral("-c"), d.path(QStringLiteral("etc/cupsd.conf")),
                     QStringLiteral("-s"), d.path(QStringLiteral("etc/cups-files.conf"))});
    if (!d.daemon->waitForStarted(5000)) {
        error = QStringLiteral("cupsd did not start: ") + d.daemon->errorString();
        d.daemon.reset();
        return false;
    }
    m_pid = d.daemon->processId();
    // Ready once a client gets an answer over the socket.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        // A daemon that has already ended, over a bad setting for example, is reported at once and
        // not after the full 10 seconds.
        if (d.daemon->state() == QProcess::NotRunning)
            break;
        QString out;
        // The exit code alone is not relied on: the text must say "is running", which the answer
        // "scheduler is not running" does not contain.
        if (QFileInfo::exists(socket_path()) && client(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &out) == 0 &&
            out.contains(QStringLiteral("is running")))
            return true;
        QThread::msleep(20);
    }
    QFile log(d.path(QStringLiteral("log/cupsd.out")));
    log.open(QIODevice::ReadOnly);
    QFile errors(d.path(QStringLiteral("log/error_log")));
    errors.open(QIODevice::ReadOnly);
    // The logs are copied into the message because their folder vanishes with the server. At debug
    // level the error log grows long, so its last 3000 bytes are taken.
    error = QStringLiteral("cupsd did not answer on ") + socket_path() + QStringLiteral(": ") +
            QString::fromUtf8(log.readAll()) + QString::fromUtf8(errors.readAll().right(3000));
    stop_daemon();
    return false;
}

// -E after -p enables the queue and lets it accept jobs; placed before -p it would ask for
// encryption instead. The second call makes the queue the default, so a job that names no printer
// arrives there.
bool CupsServer::add_queue(QString& error)
{
    QString out;
    if (client(QStringLiteral("lpadmin"), {QStringLiteral("-p"), m_queue, QStringLiteral("-E"), QStringLiteral("-v"),
                                           QStringLiteral("cups-pdf:/") + m_tag, QStringLiteral("-P"), k_ppd}) != 0 ||
        client(QStringLiteral("lpadmin"), {QStringLiteral("-d"), m_queue}) != 0) {
        error = QStringLiteral("lpadmin could not add the queue");
        return false;
    }
    return true;
}

// Adds a queue whose PPD is the stock one with another printable area for one paper. area holds
// the PPD's four numbers in points: left, bottom, right and top. For A4 and "18 36 577 806", the
// A4 line keeps the label after its slash and gets these numbers between the quotes.
bool CupsServer::add_queue_with_area(const QString& name, const QString& paper, const QString& area, QString& error)
{
    QFile stock(k_ppd);
    if (!stock.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("no PPD at ") + k_ppd;
        return false;
    }
    QString ppd = QString::fromLatin1(stock.readAll());
    const QRegularExpression line(QStringLiteral("^\\*ImageableArea %1/([^:]*): \"[^\"]*\"").arg(paper),
                                  QRegularExpression::MultilineOption);
    // replace() would change nothing and report nothing for an unknown paper, and the queue would
    // then carry the stock area.
    if (!line.match(ppd).hasMatch()) {
        error = QStringLiteral("the PPD has no imageable area for ") + paper;
        return false;
    }
    ppd.replace(line, QStringLiteral("*ImageableArea %1/\\1: \"%2\"").arg(paper, area));
    QDir().mkpath(m_dir->path(QStringLiteral("ppd")));
    const QString path = m_dir->path(QStringLiteral("ppd/") + name + QStringLiteral(".ppd"));
    if (!write_text(path, ppd)) {
        error = QStringLiteral("the PPD could not be written");
        return false;
    }
    // The device URI is that of the main queue, so both share the backend's settings and the
    // output folder. The default queue stays as it was.
    if (client(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                           QStringLiteral("cups-pdf:/") + m_tag, QStringLiteral("-P"), path}) != 0) {
        error = QStringLiteral("lpadmin could not add ") + name;
        return false;
    }
    m_extra_queues.append(name);
    return true;
}

bool CupsServer::running() const
{
    return m_dir && m_dir->daemon && m_dir->daemon->state() != QProcess::NotRunning;
}

// Does nothing when there is no daemon, so it may be called again, as the destructor does after a
// failed launch. SIGTERM leaves cupsd 10 seconds to end in order before SIGKILL forces it.
void CupsServer::stop_daemon()
{
    if (!m_dir || !m_dir->daemon)
        return;
    if (running() && m_pid > 0) {
        ::kill(static_cast<pid_t>(m_pid), SIGTERM);
        if (!m_dir->daemon->waitForFinished(10000)) {
            ::kill(static_cast<pid_t>(m_pid), SIGKILL);
            m_dir->daemon->waitForFinished(5000);
        }
    }
    m_dir->daemon.reset();
    m_pid = 0;
}

// Ends the daemon as a crash would, with no chance to save its state or tidy up. The spool and the
// settings stay, and reset() can launch it again.
void CupsServer::kill_daemon()
{
    if (!running() || m_pid <= 0)
        return;
    ::kill(static_cast<pid_t>(m_pid), SIGKILL);
    m_dir->daemon->waitForFinished(5000);
    m_dir->daemon.reset();
    m_pid = 0;
}

// lpstat -o lists the jobs not yet completed, so an empty answer means that all are done. The exit
// code counts too, as a client that failed may also print nothing. A timeout of 0 returns false
// without asking.
bool CupsServer::wait_for_jobs(int timeout_ms) const
{
    const QDeadlineTimer deadline(timeout_ms);
    while (!deadline.hasExpired()) {
        QString out;
        if (client(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &out) == 0 && out.trimmed().isEmpty())
            return true;
        QThread::msleep(50);
    }
    return false;
}

QStringList CupsServer::completed_jobs() const
{
    QString out;
    client(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), m_queue},
           &out);
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList CupsServer::output_files() const
{
    // Time sorts the newest first and Reversed turns that round, so the oldest file leads the
    // list.
    const QFileInfoList files =
        QDir(output_dir()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
    QStringList paths;
    for (const QFileInfo& f : files)
        paths.append(f.filePath());
    return paths;
}

bool CupsServer::reset(QString& error)
{
    if (!running()) {
        // Jobs left in the spool of a killed daemon are thrown away.
        QDir(m_dir->path(QStringLiteral("spool"))).removeRecursively();
        if (!launch(error))
            return false;
        // A daemon killed before it wrote its printers down forgot them.
        if (client(QStringLiteral("lpstat"), {QStringLiteral("-p"), m_queue}) != 0 && !add_queue(error))
            return false;
    }
    // -x also purges the job history, so completed_jobs() starts empty again. Jobs are cancelled
    // before the output folder is emptied below.
    client(QStringLiteral("cancel"), {QStringLiteral("-a"), QStringLiteral("-x")});
    // The result is not looked at, because a daemon relaunched above may no longer know these
    // queues.
    for (const QString& name : std::as_const(m_extra_queues))
        client(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
    m_extra_queues.clear();
    // Undoes a queue that was disabled, set to reject jobs or replaced as the default.
    if (client(QStringLiteral("cupsenable"), {m_queue}) != 0 || client(QStringLiteral("cupsaccept"), {m_queue}) != 0 ||
        client(QStringLiteral("lpadmin"), {QStringLiteral("-d"), m_queue}) != 0) {
        error = QStringLiteral("the queue could not be put back");
        return false;
    }
    QDir out(output_dir());
    for (const QString& name : out.entryList(QDir::Files | QDir::Hidden))
        out.remove(name);
    return true;
}
