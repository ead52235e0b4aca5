#include "support/local_servers.h"

#include "support/file_contents.h"
#include "support/program_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Debian's interpreter: the first python3 on the PATH may be another build
// without python3-pyftpdlib.
const QString k_python = QStringLiteral("/usr/bin/python3");

QString server_script(const QString& name)
{
    return QString(JK_SOURCE_DIR) + "/tests/server/" + name;
}

void append_line(const QString& path, const QString& line)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write((line + "\n").toUtf8());
}

}  // namespace

StandInProcess::~StandInProcess()
{
    stop();
}

bool StandInProcess::start(const QString& script, const QStringList& args)
{
    stop();
    m_error.clear();
    if (!QFileInfo(k_python).isExecutable()) {
        m_error = k_python + " is missing";
        return false;
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start(k_python, QStringList{server_script(script)} + args);
    // A loaded machine may take long to start Python; a script that fails
    // ends at once, so the generous bounds cost nothing then.
    if (!m_process->waitForStarted(60000)) {
        m_error = m_process->errorString();
        m_process.reset();
        return false;
    }
    QByteArray out;
    while (!out.contains('\n')) {
        if (!m_process->waitForReadyRead(120000)) {
            m_error = QString::fromLocal8Bit(m_process->readAllStandardError());
            if (m_error.isEmpty())
                m_error = QStringLiteral("the stand-in named no port: ") + m_process->errorString();
            stop();
            return false;
        }
        out += m_process->readAllStandardOutput();
    }
    const QByteArray first = out.left(out.indexOf('\n')).trimmed();
    if (!first.startsWith("PORT ")) {
        m_error = QString::fromUtf8(first);
        stop();
        return false;
    }
    m_port = static_cast<quint16>(first.mid(5).toUInt());
    return m_port != 0;
}

void StandInProcess::stop()
{
    if (!m_process)
        return;
    // Only the child this object started, by its own handle.
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
    m_port = 0;
}

bool StandInProcess::running() const
{
    return m_process && m_process->state() == QProcess::Running && m_port != 0;
}

LocalServer::LocalServer(const QString& folder) : m_folder(folder)
{
    QDir().mkpath(root());
}

QString LocalServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

LocalHttpServer::LocalHttpServer(const QString& folder, const QString& tls_cert, const QString& tls_key)
    : LocalServer(folder)
{
    QStringList args{
        "--root", root(), "--port", "0", "--log", folder + "/requests.log", "--faults", folder + "/faults.txt"};
    if (!tls_cert.isEmpty())
        args << "--tls-cert" << tls_cert << "--tls-key" << tls_key;
    start("http_server.py", args);
}

QString LocalHttpServer::put(const QString& server_path, const QByteArray& bytes)
{
    const QString path = root() + "/" + (server_path.startsWith('/') ? server_path.mid(1) : server_path);
    write_bytes(path, bytes);
    return path;
}

void LocalHttpServer::set_fault(const QString& mode, const QString& path)
{
    append_line(folder() + "/faults.txt", path.isEmpty() ? mode : mode + " " + path);
}

void LocalHttpServer::replace_faults(const QStringList& lines)
{
    const QString path = folder() + "/faults.txt";
    QFile f(path + ".new");
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    for (const QString& line : lines)
        f.write((line + "\n").toUtf8());
    f.close();
    std::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(path).constData());
}

void LocalHttpServer::clear_faults()
{
    QFile::remove(folder() + "/faults.txt");
}

QStringList LocalHttpServer::requests() const
{
    return read_lines(folder() + "/requests.log");
}

void LocalHttpServer::clear_requests()
{
    QFile::remove(folder() + "/requests.log");
}

LocalFtpServer::LocalFtpServer(const QString& folder, const QList<FtpAccount>& accounts) : LocalServer(folder)
{
    QStringList args{"--root", root(), "--port", "0", "--log", folder + "/commands.log"};
    for (const FtpAccount& a : accounts)
        args << "--user" << a.user + ":" + a.password + ":" + a.home;
    start("ftp_server.py", args);
}

QStringList LocalFtpServer::commands() const
{
    return read_lines(folder() + "/commands.log");
}

QString dead_host()
{
    // A free port of the loopback address, bound for the whole test program
    // and never listened on: a connection to it is refused at once, and no
    // server (of this test or any other program) can take the port while
    // the test runs. The socket is not handed to the programs a test starts.
    static const quint16 port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        quint16 bound = 9;  // discard: never served on a test machine
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            socklen_t len = sizeof addr;
            if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
                bound = ntohs(addr.sin_port);
            return bound;  // the socket stays open until the program ends
        }
        if (fd >= 0)
            ::close(fd);
        return bound;
    }();
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

bool make_self_signed_certificate(const QString& cert_path, const QString& key_path)
{
    return run_program("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                   "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                                   "subjectAltName=IP:127.0.0.1", "-keyout", key_path, "-out", cert_path})
               .exit_code == 0;
}

void LocalFtpServer::clear_commands()
{
    QFile::remove(folder() + "/commands.log");
}
