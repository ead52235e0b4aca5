#include "access/cftp.h"

#include "net/transfer_stop.h"
#include "net/url_path.h"
#include "platform/atomic_file.h"
#include "platform/bounded_read.h"

#include <QFile>

#include <curl/curl.h>

#include <unistd.h>

namespace varevu {
namespace {

CURL* handle(void* p)
{
    return static_cast<CURL*>(p);
}

// The host and port part of an FTP address, or the empty text when the
// setting is more than a host name (or address) and a port.
QString ftp_authority(const QString& host)
{
    QString rest = host.trimmed();
    if (rest.startsWith(QStringLiteral("ftp://"), Qt::CaseInsensitive))
        rest = rest.mid(6);
    if (rest.endsWith('/'))
        rest.chop(1);
    return net::is_host_and_port(rest) ? rest : QString();
}

// A name for a server command: a line break or NUL would let it carry a
// second command.
bool command_safe(const QString& name)
{
    return !name.contains('\r') && !name.contains('\n') && !name.contains(QChar(0));
}

// A download's file and what it may still take; a short return stops
// libcurl with a write error.
struct CappedFile {
    AtomicFileWriter* file = nullptr;
    qint64 left = 0;  // bytes still allowed; negative: no cap
};

size_t write_to_save_file(char* data, size_t size, size_t count, void* user)
{
    auto* out = static_cast<CappedFile*>(user);
    const size_t bytes = size * count;
    const auto n = static_cast<qint64>(bytes);
    if (out->left >= 0) {
        if (n > out->left)
            return 0;
        out->left -= n;
    }
    return out->file->write(data, n) ? bytes : 0;
}

size_t write_to_bytes(char* data, size_t size, size_t count, void* user)
{
    const size_t bytes = size * count;
    static_cast<QByteArray*>(user)->append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

size_t read_from_file(char* data, size_t size, size_t count, void* user)
{
    const size_t room = size * count;
    const qint64 n = static_cast<QFile*>(user)->read(data, static_cast<qint64>(room));
    return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
}

// Matches "*" (any run of characters) and "?" (one character), letters
// without regard to case. Greedy with one step back: when a later part of the
// pattern fails, only the last "*" takes one more character, since an
// earlier "*" could gain nothing the last one cannot. Time grows with the
// product of the two lengths at worst, never with the number of stars: a
// listing pattern comes from outside and must not stall the transfer.
bool wildcard_match(const QString& name, const QString& pattern, qint64& steps)
{
    qsizetype ni = 0;
    qsizetype pi = 0;
    qsizetype star = -1;    // pattern index just after the last "*" met
    qsizetype star_ni = 0;  // where the name stood when that "*" began
    while (ni < name.size()) {
        ++steps;
        if (pi < pattern.size() && pattern[pi] == '*') {
            star = ++pi;
            star_ni = ni;
        } else if (pi < pattern.size() &&
                   (pattern[pi] == '?' || pattern[pi].toCaseFolded() == name[ni].toCaseFolded())) {
            ++ni;
            ++pi;
        } else if (star >= 0) {
            pi = star;
            ni = ++star_ni;
        } else {
            return false;
        }
    }
    while (pi < pattern.size() && pattern[pi] == '*')
        ++pi;
    return pi == pattern.size();
}

struct CurlList {
    curl_slist* list = nullptr;
    ~CurlList() { curl_slist_free_all(list); }
    void add(const QString& line) { list = curl_slist_append(list, line.toUtf8().constData()); }
};

}  // namespace

FtpError::FtpError(int number, QString source, QString description)
    : m_number(base + number)
    , m_source(std::move(source))
    , m_description(std::move(description))
    , m_what((QString::number(m_number) + " " + m_source + ": " + m_description).toStdString())
{
}

cFTP::cFTP()
{
    m_settings = net::transfer_settings();
    open_handle();
    if (!m_curl)
        throw FtpError(2008, QStringLiteral("BRISKFTP::Class_Initialise"),
                       QStringLiteral("Cannot get Connection to WinInet.dll !"));
}

cFTP::~cFTP()
{
    close_handle();
    wipe_password();
}

void cFTP::open_handle()
{
    m_curl = net::init_curl() ? curl_easy_init() : nullptr;
}

void cFTP::close_handle()
{
    // Cleaning up the handle closes its connection (with QUIT).
    if (m_curl)
        curl_easy_cleanup(handle(m_curl));
    m_curl = nullptr;
    m_connected = false;
}

void cFTP::wipe_password()
{
    m_password.fill('\0');
    m_password.clear();
}

void cFTP::set_Host(const QString& host)
{
    if (m_connected)
        throw FtpError(2007, QStringLiteral("TANDEMFTP:Host_Let"),
                       QStringLiteral("You cannot change this property while connected to an FTP server"));
    m_host = host;
}

void cFTP::set_User(const QString& user)
{
    if (m_connected)
        throw FtpError(2007, QStringLiteral("BRISKFTP::User_Let"),
                       QStringLiteral("You cannot change this property while connected to an FTP server"));
    m_user = user;
}

void cFTP::set_Password(const QString& password)
{
    if (m_connected)
        throw FtpError(2007, QStringLiteral("BRISKFTP::Password_Let"),
                       QStringLiteral("You cannot change this property while connected to an FTP server"));
    wipe_password();
    m_password = password.toUtf8();
}

void cFTP::set_Directory(const QString& directory)
{
    if (!m_connected)
        throw FtpError(2005, QStringLiteral("BRISKFTP::Directory_Let"), QStringLiteral("Not Connected to FTP Site"));
    try {
        ChangeRemoteDirectory(directory);
    } catch (const std::exception& e) {
        throw FtpError(2002, QStringLiteral("BRISKFTP::Directory[Let]"), QString::fromLocal8Bit(e.what()));
    }
    m_directory = directory;
}

void cFTP::Connect(const QString& host, const QString& user, const QString& password)
{
    if (m_connected)
        throw FtpError(2007, QStringLiteral("BRISKFTP::Connect"),
                       QStringLiteral("You are already connected to FTP Server ") + m_host);
    if (!host.isEmpty())
        m_host = host;
    if (!user.isEmpty())
        m_user = user;
    if (!password.isEmpty()) {
        wipe_password();
        m_password = password.toUtf8();
    }
    m_cwd.clear();
    if (!m_curl)
        open_handle();
    // The login probe: log in and ask for the login folder, nothing more.
    if (!prepare(QString()))
        return;
    curl_easy_setopt(handle(m_curl), CURLOPT_NOBODY, 1L);
    if (curl_easy_perform(handle(m_curl)) != CURLE_OK)
        return;
    const char* entry = nullptr;
    if (curl_easy_getinfo(handle(m_curl), CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry && entry[0] == '/')
        m_cwd = QString::fromUtf8(entry);
    m_connected = true;
}

void cFTP::Disconnect()
{
    if (m_connected) {
        close_handle();
        open_handle();
    }
    m_connected = false;
    m_host.clear();
    m_user.clear();
    wipe_password();
    m_directory.clear();
    m_cwd.clear();
}

void cFTP::ChangeRemoteDirectory(const QString& directory)
{
    QString folder = directory;
    folder.replace('\\', '/');
    if (!m_connected || folder.isEmpty())
        return;
    const std::optional<QString> target = resolve(folder);
    if (!target || !prepare(*target + "/"))
        return;
    // Only the folder change: a refused folder fails the request.
    curl_easy_setopt(handle(m_curl), CURLOPT_NOBODY, 1L);
    if (curl_easy_perform(handle(m_curl)) == CURLE_OK) {
        QString cwd = *target;
        while (cwd.size() > 1 && cwd.endsWith('/'))
            cwd.chop(1);
        m_cwd = cwd;
    }
}

std::optional<QStringList> cFTP::GetDirectoryList(const QString& directory, const QString& filter)
{
    if (!m_connected)
        return std::nullopt;
    if (!directory.isEmpty())
        ChangeRemoteDirectory(directory);
    const QString pattern = filter.isEmpty() ? QStringLiteral("*.*") : filter;
    if (!prepare_in_cwd())
        return std::nullopt;
    QByteArray listing;
    CURL* c = handle(m_curl);
    curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, write_to_bytes);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &listing);
    const CURLcode rc = curl_easy_perform(c);
    curl_easy_reset(c);  // the handle must not keep pointers to this call's data
    if (rc != CURLE_OK)
        return std::nullopt;
    return listing_names(listing, pattern);
}

QStringList cFTP::listing_names(const QByteArray& listing, const QString& pattern)
{
    QStringList names;
    for (QByteArray line : listing.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QString name = QString::fromUtf8(line);
        if (matches_pattern(name, pattern))
            names << name;
    }
    return names;
}

void cFTP::GetFile(const QString& server_file, const QString& local_file, int transfer_type)
{
    Download_success = false;
    const std::optional<QString> path = file_path(server_file);
    if (!path)
        return;
    // Before the file: a stop removes the temporary file first and then
    // ends the program (net/transfer_stop.h).
    const net::TransferScope scope;
    if (net::stop_requested())
        return;
    // Never through a link in the target's place, nor over a FIFO or a
    // folder: the download fails and leaves it.
    AtomicFileWriter file;
    if (!file.open(local_file) || !prepare(*path))
        return;
    CURL* c = handle(m_curl);
    CappedFile out{&file, m_size_cap > 0 ? m_size_cap : -1};
    if (m_size_cap > 0)
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_size_cap));
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, (transfer_type & 3) == 1 ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, write_to_save_file);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &out);
    const CURLcode rc = curl_easy_perform(c);
    curl_easy_reset(c);
    if (rc != CURLE_OK) {
        file.cancel();
        return;
    }
    Download_success = file.commit();
}

void cFTP::PutFile(const QString& local_file, const QString& server_file, int transfer_type)
{
    Upload_success = false;
    const std::optional<QString> path = file_path(server_file);
    if (!path)
        return;
    // Only a regular file is sent: a FIFO in its place would hold the open
    // for ever, a device would never end.
    const int fd = open_regular_file(local_file);
    if (fd < 0)
        return;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return;
    }
    if ((m_size_cap > 0 && file.size() > m_size_cap) || !prepare(*path))
        return;
    CURL* c = handle(m_curl);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, (transfer_type & 3) == 1 ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, read_from_file);
    curl_easy_setopt(c, CURLOPT_READDATA, &file);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size()));
    Upload_success = curl_easy_perform(c) == CURLE_OK;
    curl_easy_reset(c);
}

bool cFTP::RenameFile(const QString& existing_name, const QString& new_name)
{
    if (!m_connected || existing_name.isEmpty() || new_name.isEmpty() || !command_safe(existing_name) ||
        !command_safe(new_name) || !prepare_in_cwd())
        return false;
    return run_commands({QStringLiteral("RNFR ") + existing_name, QStringLiteral("RNTO ") + new_name});
}

bool cFTP::DeleteFile(const QString& existing_name)
{
    const bool deleted = m_connected && !existing_name.isEmpty() && command_safe(existing_name) && prepare_in_cwd() &&
                         run_commands({QStringLiteral("DELE ") + existing_name});
    if (!deleted)
        throw FtpError(2004, QStringLiteral("BRISKFTP::DeleteFile"), QString());
    return true;
}

bool cFTP::matches_pattern(const QString& name, const QString& pattern, qint64* steps)
{
    qint64 turns = 0;
    // As on the classic platform, a pattern ending in ".*" also matches a
    // name without that extension: "*.*" matches every name.
    const bool match =
        wildcard_match(name, pattern, turns) || (pattern.endsWith(QStringLiteral(".*")) && !name.contains('.') &&
                                                 wildcard_match(name, pattern.chopped(2), turns));
    if (steps)
        *steps += turns;
    return match;
}

std::optional<QString> cFTP::resolve(const QString& name) const
{
    if (!command_safe(name))
        return std::nullopt;
    if (name.startsWith('/'))
        return name;
    if (m_cwd.isEmpty())
        return name;
    return m_cwd.endsWith('/') ? m_cwd + name : m_cwd + "/" + name;
}

bool cFTP::run_commands(const QStringList& lines)
{
    CurlList commands;
    for (const QString& line : lines)
        commands.add(line);
    CURL* c = handle(m_curl);
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, commands.list);
    const bool done = curl_easy_perform(c) == CURLE_OK;
    curl_easy_reset(c);  // before the list goes
    return done;
}

std::optional<QString> cFTP::file_path(const QString& server_file) const
{
    if (!m_connected || server_file.isEmpty() || server_file.endsWith('/'))
        return std::nullopt;
    return resolve(server_file);
}

bool cFTP::prepare_in_cwd()
{
    return prepare(m_cwd.isEmpty() ? QString() : m_cwd + "/");
}

QByteArray cFTP::url_for(const QString& resolved) const
{
    // A path from the root is written with an encoded first "/" ("%2F"), so
    // that the server is asked for it from its root, not from the login folder.
    const QString path = resolved.startsWith('/') ? QStringLiteral("%2F") + net::encode_url_path(resolved.mid(1))
                                                  : net::encode_url_path(resolved);
    return (QStringLiteral("ftp://") + ftp_authority(m_host) + "/" + path).toUtf8();
}

bool cFTP::prepare(const QString& path)
{
    if (!m_curl || ftp_authority(m_host).isEmpty())
        return false;
    CURL* c = handle(m_curl);
    // A reset forgets the options of the last request but keeps the
    // connection for the next one.
    curl_easy_reset(c);
    const QByteArray url = url_for(path);
    const QByteArray user = m_user.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, m_password.constData());
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    // Active transfers: the server connects back to the address our control
    // connection comes from.
    curl_easy_setopt(c, CURLOPT_FTPPORT, m_settings.ftp_passive ? nullptr : "-");
    curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, m_settings.connect_timeout_ms);
    net::apply_common_options(c, m_settings);
    return true;
}

}  // namespace varevu
