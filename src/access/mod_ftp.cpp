#include "access/mod_ftp.h"
#include "access/mod_web.h"

#include "app/request_values.h"
#include "app/settings_file.h"
#include "app/site_config.h"
#include "app/value_convert.h"
#include "net/transfer_settings.h"
#include "platform/bounded_read.h"
#include "platform/codec1252.h"
#include "platform/folders.h"
#include "platform/ini_reader.h"
#include "platform/safe_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace varevu {
namespace {

FtpFactory& factory()
{
    static FtpFactory f;
    return f;
}

std::unique_ptr<cFTP> make_client()
{
    return factory() ? factory()() : std::make_unique<cFTP>();
}

QString roaming_file()
{
    return folders::app_path() + QStringLiteral("/roaming.zcn");
}

// The cover's local file: upload_path (ending in "/", or in "\" as the
// classic main program writes it) followed by upload_file, which must be a
// safe name (platform/safe_names.h). Empty when the request does not name a usable file.
QString upload_source(const QString& upload_path, const QString& upload_file)
{
    if (upload_path.isEmpty() || !is_safe_cover_name(upload_file))
        return {};
    QString folder = upload_path;
    if (folder.endsWith('\\'))
        folder.chop(1);
    if (folder.isEmpty())
        folder = QStringLiteral("/");
    return QDir::isAbsolutePath(folder) ? file_in_folder(folder, upload_file) : QString();
}

bool upload_cover_file(const QString& local, const QString& server_name)
{
    std::unique_ptr<cFTP> ftp = make_client();
    ftp->set_size_cap(net::transfer_settings().cover_max_bytes);
    ftp->Connect(site_config::upload_ftp_host(), site_config::upload_ftp_user(), site_config::upload_ftp_password());
    if (!ftp->Connected())
        return false;
    ftp->set_Directory(QStringLiteral("uploads"));
    ftp->PutFile(local, server_name, 0);
    ftp->Disconnect();
    return ftp->Upload_success;
}

enum class Roaming { fetch, send };

bool roaming_transfer(Roaming way)
{
    const FtpSettings s = read_ftp_settings();
    // An incomplete account (also a settings file that did not decipher):
    // no connection is tried, even where the server would take an empty
    // password.
    if (s.FTP_Username.isEmpty() || s.FTP_Host.isEmpty() || s.FTP_Password.isEmpty())
        return false;
    std::unique_ptr<cFTP> ftp = make_client();
    ftp->set_size_cap(net::transfer_settings().roaming_max_bytes);
    ftp->Connect(s.FTP_Host, s.FTP_Username, s.FTP_Password);
    if (!ftp->Connected())
        return false;
    if (!s.FTP_Path.isEmpty())
        ftp->set_Directory(s.FTP_Path);
    const QString server_name = s.FTP_Prefix + QStringLiteral("roaming.zcn");
    if (way == Roaming::fetch)
        ftp->GetFile(server_name, roaming_file(), 0);
    else
        ftp->PutFile(roaming_file(), server_name, 0);
    ftp->Disconnect();
    return way == Roaming::fetch ? ftp->Download_success : ftp->Upload_success;
}

// Runs one transfer; a failure of the client itself (it could not be made,
// or an operation raised) counts as a failed transfer. That outcome is the
// transfer's answer to the main program, not a fault of this one.
template <typename F>
bool transfer_succeeded(F&& transfer)
{
    try {
        return transfer();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

void set_ftp_factory(FtpFactory f)
{
    factory() = std::move(f);
}

FtpSettings read_ftp_settings()
{
    FtpSettings s;
    const BoundedReadResult read = read_bounded_file(settings_path(), file_caps::settings);
    if (read.status != BoundedRead::ok)
        return s;
    const std::optional<QByteArray> plain = decipher_settings_bytes(read.bytes);
    if (!plain)
        return s;
    const ini::IniText ini(codec1252::decode(*plain));
    const QString section = QStringLiteral("FTP_INFORMATION");
    s.FTP_Host = ini.value(section, QStringLiteral("FTP_Host"));
    s.FTP_Username = ini.value(section, QStringLiteral("FTP_Username"));
    s.FTP_Password = ini.value(section, QStringLiteral("FTP_Password"));
    s.FTP_Path = ini.value(section, QStringLiteral("FTP_Path"));
    s.FTP_Prefix = ini.value(section, QStringLiteral("FTP_Prefix"));
    convert::to_bool(ini.value(section, QStringLiteral("Roaming_User"), QStringLiteral("False")), s.Roaming_User);
    return s;
}

void upload_cover()
{
    const QString upload_file = request_value(QStringLiteral("upload_file")).value_or(QString());
    const QString upload_path = request_value(QStringLiteral("upload_path")).value_or(QString());
    const QString local = upload_source(upload_path, upload_file);
    const bool ok = !local.isEmpty() && QFileInfo(local).isFile() &&
                    transfer_succeeded([&] { return upload_cover_file(local, upload_file); });
    answer_request(QStringLiteral("upload_success"), ok);
    if (ok) {
        delete_request_value(QStringLiteral("upload_file"));
        delete_request_value(QStringLiteral("upload_path"));
    }
}

void fetch_roaming_list()
{
    const bool ok = transfer_succeeded([] { return roaming_transfer(Roaming::fetch); });
    answer_request(QStringLiteral("get_success"), ok);
}

void send_roaming_list()
{
    const bool ok = transfer_succeeded([] { return roaming_transfer(Roaming::send); });
    answer_request(QStringLiteral("upload_success"), ok);
}

}  // namespace varevu
