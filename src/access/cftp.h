#pragma once
// cFTP: the FTP client of Varevu, over libcurl. One object holds at most one
// FTP connection: connect, maybe change the server folder, get or put one
// file, disconnect, and read the outcome from Upload_success or
// Download_success. It can also list a server folder, rename and delete
// server files.
//
// Errors a caller must see are thrown as FtpError with a number (0x80040000
// plus the class's own number, as a signed 32-bit value), a source and a
// description; every other failure shows only in Connected() or in the two
// flags.
//
// Transfers are active by default (the server opens the data connection to
// us, as the classic client did); the site setting ftp_passive switches to
// passive transfers. Connect and stall limits come from the transfer
// settings.
//
// The password can be set but never read back: it is kept only to log in,
// never logged or shown, and wiped when the object disconnects or goes away.

#include "net/transfer_settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace varevu {

class FtpError : public std::exception {
public:
    static constexpr std::int32_t base = static_cast<std::int32_t>(0x80040000u);

    FtpError(int number, QString source, QString description);
    // base + the class's own number (2002 ... 2008).
    std::int32_t number() const { return m_number; }
    QString source() const { return m_source; }
    QString description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    std::int32_t m_number;
    QString m_source;
    QString m_description;
    std::string m_what;
};

class cFTP {
public:
    // Throws FtpError base + 2008 when libcurl cannot give a handle.
    cFTP();
    ~cFTP();
    cFTP(const cFTP&) = delete;
    cFTP& operator=(const cFTP&) = delete;

    // Outcome of the last PutFile / GetFile of this object; false at first.
    // Neither Connect nor Disconnect resets them.
    bool Upload_success = false;
    bool Download_success = false;

    // Host ("ftp.example.com", "127.0.0.1:2121"; port 21 when none), user and
    // password. Setting one while connected throws base + 2007.
    QString Host() const { return m_host; }
    void set_Host(const QString& host);
    QString User() const { return m_user; }
    void set_User(const QString& user);
    void set_Password(const QString& password);

    // The folder last set, exactly as it was passed. Setting it changes the
    // server folder ("\" taken as "/"); a folder the server refuses leaves
    // the current one and reports nothing. Throws base + 2005 when not
    // connected, base + 2002 when the change was interrupted by an error.
    QString Directory() const { return m_directory; }
    void set_Directory(const QString& directory);

    bool Connected() const { return m_connected; }

    // Logs in with the arguments, each empty one keeping the stored value.
    // A refused connection or login throws nothing: Connected() stays false.
    // Throws base + 2007 when already connected.
    void Connect(const QString& host = {}, const QString& user = {}, const QString& password = {});

    // Closes the connection (when there is one) and forgets host, user,
    // password and folder.
    void Disconnect();

    // The names in a server folder (directory empty: the current one; a
    // non-empty one becomes the current folder, as set_Directory does)
    // matching filter ("*" and "?", without regard to case; empty means
    // "*.*", which like "*" matches every name, with or without a dot).
    // Folders count as entries. std::nullopt when the listing failed (also
    // when not connected); an empty list for an empty folder.
    std::optional<QStringList> GetDirectoryList(const QString& directory = {}, const QString& filter = {});
    // The names of a name-only listing (one per line, LF or CR LF, UTF-8)
    // that match pattern, in listing order; blank lines are no names.
    static QStringList listing_names(const QByteArray& listing, const QString& pattern);

    // Transfers one file; server names are relative to the current server
    // folder unless they begin with "/". An existing local file is replaced
    // only when the download is complete. transfer_type: 1 ASCII, anything
    // else binary (0, the usual value, is binary).
    void GetFile(const QString& server_file, const QString& local_file, int transfer_type = 0);
    void PutFile(const QString& local_file, const QString& server_file, int transfer_type = 0);

    // The most bytes one GetFile or PutFile may carry (0: no cap). A larger
    // file fails the transfer; a download past it is cut off and leaves no
    // local file. The caller sets it for the kind of file it moves.
    void set_size_cap(qint64 bytes) { m_size_cap = bytes; }

    // True when the server renamed the file.
    bool RenameFile(const QString& existing_name, const QString& new_name);
    // True when the server deleted the file; otherwise throws base + 2004
    // with an empty description (also when not connected).
    bool DeleteFile(const QString& existing_name);

    // True when the name matches the listing pattern (see GetDirectoryList).
    // steps, when given, gets the turns of the matcher's loop added: the
    // work, which a hostile pattern must not drive up.
    static bool matches_pattern(const QString& name, const QString& pattern, qint64* steps = nullptr);

private:
    void ChangeRemoteDirectory(const QString& directory);
    void open_handle();
    void close_handle();
    void wipe_password();
    // Sets the options of one request on the handle: address, login, mode,
    // limits. path: a server path as resolve() gives it.
    bool prepare(const QString& path);
    // prepare() for a request on the current folder itself.
    bool prepare_in_cwd();
    // After prepare(): sends the commands once logged in, no transfer; true
    // when the server accepted them all.
    bool run_commands(const QStringList& lines);
    // A server path relative to the current folder turned into the path from
    // the login folder or an absolute one; std::nullopt for a name that
    // could carry a second command (line breaks, NUL).
    std::optional<QString> resolve(const QString& name) const;
    // The resolved path of a file to transfer; std::nullopt when not
    // connected, or the name is empty, names a folder or does not resolve.
    std::optional<QString> file_path(const QString& server_file) const;
    QByteArray url_for(const QString& resolved) const;

    void* m_curl = nullptr;  // CURL*
    net::TransferSettings m_settings;
    QString m_host;
    QString m_user;
    QByteArray m_password;
    QString m_directory;
    // The server folder transfers run in: absolute ("/a/b") when the server
    // told its login folder, else relative to it ("" is the login folder).
    QString m_cwd;
    bool m_connected = false;
    qint64 m_size_cap = 0;
};

}  // namespace varevu
