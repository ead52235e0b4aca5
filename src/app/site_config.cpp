#include "app/site_config.h"

#include "platform/folders.h"
#include "platform/ini_reader.h"

#include <memory>

namespace site_config {
namespace {

const QString k_section = QStringLiteral("Site");

ini::IniFile& site_file()
{
    // One cached reader; a new one when the program folder changes.
    static std::unique_ptr<ini::IniFile> file;
    const QString p = path();
    if (!file || file->path() != p)
        file = std::make_unique<ini::IniFile>(p);
    return *file;
}

}  // namespace

QString path()
{
    return folders::app_path() + QStringLiteral("/site.ini");
}

QString value(const QString& key, const QString& def)
{
    return site_file().value(k_section, key, def);
}

QString settings_key() { return value(QStringLiteral("settings_key")); }
QString main_web_host() { return value(QStringLiteral("main_web_host")); }
QString second_web_host() { return value(QStringLiteral("second_web_host")); }
QString upload_ftp_host() { return value(QStringLiteral("upload_ftp_host")); }
QString upload_ftp_user() { return value(QStringLiteral("upload_ftp_user")); }
QString upload_ftp_password() { return value(QStringLiteral("upload_ftp_password")); }
QString update_server() { return value(QStringLiteral("update_server")); }
QString web_site() { return value(QStringLiteral("web_site")); }
QString support_email() { return value(QStringLiteral("support_email")); }
QString postal_address() { return value(QStringLiteral("postal_address")); }
QString system_info_program() { return value(QStringLiteral("system_info_program")); }
QString zizaruri_url() { return value(QStringLiteral("zizaruri_url")); }
QString dvdcoverart_url() { return value(QStringLiteral("dvdcoverart_url")); }
QString db_user() { return value(QStringLiteral("db_user")); }

}  // namespace site_config
