#pragma once
// Local stand-ins for the maker's servers, for tests: an HTTP server that
// serves a folder laid out as the server paths (tests/server/http_server.py)
// and an FTP server with accounts (tests/server/ftp_server.py, pyftpdlib).
// Each runs as a child process of the test under Debian's /usr/bin/python3,
// listens on a free port of 127.0.0.1 and is stopped by its process id when
// the object goes away. Nothing listens on or connects to any other address.

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// One server child process: started with its arguments, "PORT <n>" read
// from its first line of output.
class StandInProcess {
public:
    StandInProcess() = default;
    ~StandInProcess();
    StandInProcess(const StandInProcess&) = delete;
    StandInProcess& operator=(const StandInProcess&) = delete;

    // Starts script (a file name in tests/server) with args and waits up to
    // 15 s for its port. False when it did not come up (see error()).
    bool start(const QString& script, const QStringList& args);
    void stop();
    bool running() const;
    quint16 port() const { return m_port; }
    QString error() const { return m_error; }

private:
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    QString m_error;
};

// What both servers have: a folder of their own with the server's files in
// "root/" (made at construction), and the child process.
class LocalServer {
public:
    bool running() const { return m_process.running(); }
    QString error() const { return m_process.error(); }
    quint16 port() const { return m_process.port(); }
    // "127.0.0.1:<port>", as a host setting names it.
    QString host() const;
    void stop() { m_process.stop(); }

    QString root() const { return m_folder + "/root"; }

protected:
    explicit LocalServer(const QString& folder);
    QString folder() const { return m_folder; }
    void start(const QString& script, const QStringList& args) { m_process.start(script, args); }

private:
    QString m_folder;
    StandInProcess m_process;
};

class LocalHttpServer : public LocalServer {
public:
    // folder: a fresh folder for this server (made when missing); it holds
    // the served tree "root/", the request log and the fault switches.
    // tls_cert/tls_key: PEM files to serve HTTPS instead of HTTP.
    explicit LocalHttpServer(const QString& folder, const QString& tls_cert = {}, const QString& tls_key = {});

    // The served tree: a request for server_path answers with root() + server_path.
    // Writes bytes as the file behind server_path ("/content/..."); returns its path.
    QString put(const QString& server_path, const QByteArray& bytes);

    // Fault switches (read again by the server on every request): mode is
    // "missing", "error", "slow <seconds>", "hold" (until the fault is cleared), "cut", "stall", "trickle", "unsized",
    // "last-apart", "empty", "status <code>", "html" or "redirect <url>" (see tests/server/http_server.py); path empty
    // means every path.
    void set_fault(const QString& mode, const QString& path = {});
    void clear_faults();
    // All the switches at once, each line "MODE [PATH]": the server reads
    // either the old ones or these, never none between them (a hold kept
    // across the change stays held).
    void replace_faults(const QStringList& lines);

    // The request log, one "METHOD PATH" per line, paths as sent.
    QStringList requests() const;
    void clear_requests();
};

struct FtpAccount {
    QString user;
    QString password;
    QString home;  // folder below the server's root, made at start
};

class LocalFtpServer : public LocalServer {
public:
    LocalFtpServer(const QString& folder, const QList<FtpAccount>& accounts);

    // The files of an account: root() + "/" + its home.
    QString home(const QString& account_home) const { return root() + "/" + account_home; }

    // The command log: "CONNECT" per client, then each command ("PASS ****").
    QStringList commands() const;
    void clear_commands();
};

// "127.0.0.1:<port>" of a port on which nothing listens: a dead host. The
// same port for the whole test program, which keeps it bound (never
// listening) so that no server can take it meanwhile.
QString dead_host();

// Writes a self-signed certificate for 127.0.0.1 and its key (PEM) with the
// openssl tool; false when that failed.
bool make_self_signed_certificate(const QString& cert_path, const QString& key_path);
