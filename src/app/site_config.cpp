/*
 * Looks up deployment values in two separate site.ini files, one in the program folder and one in
 * the shared folder. The named accessors go through value() or shared_value(), which work out the
 * file's path again on each call and then ask that file's cached reader. A missing key without a
 * default gives an empty text, so callers must handle that.
 */
#include "app/site_config.h"

#include "platform/folders.h"
#include "platform/ini_reader.h"

#include <memory>

namespace site_config {
namespace {

const QString k_section = QStringLiteral("Site");

// One cached reader per file; a new one when its folder changes.
ini::IniFile& cached_file(std::unique_ptr<ini::IniFile>& file, const QString& p)
{
    // A changed path destroys the old reader, so the returned reference must not be kept across
    // calls.
    if (!file || file->path() != p)
        file = std::make_unique<ini::IniFile>(p);
    return *file;
}

ini::IniFile& site_file()
{
    static std::unique_ptr<ini::IniFile> file;
    return cached_file(file, path());
}

ini::IniFile& shared_site_file()
{
    // A static apart from the one in site_file(): with a shared one, alternating lookups would
    // rebuild the reader each time.
    static std::unique_ptr<ini::IniFile> file;
    return cached_file(file, shared_site_path());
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

QString shared_site_path()
{
    return folders::shared_path() + QStringLiteral("/site.ini");
}

QString shared_value(const QString& key, const QString& def)
{
    return shared_site_file().value(k_section, key, def);
}

QString freshen_update_server()
{
    return shared_value(QStringLiteral("update_server"));
}
QString freshen_update_public_key()
{
    return shared_value(QStringLiteral("update_public_key")).trimmed();
}

bool freshen_require_checksum()
{
    // A missing key gives "", which is not "0", so the result is true; " 0 " trims to "0" and
    // gives false, while "00" gives true.
    return shared_value(QStringLiteral("require_checksum")).trimmed() != QLatin1String("0");
}

QString settings_key()
{
    return value(QStringLiteral("settings_key"));
}
QString main_web_host()
{
    return value(QStringLiteral("main_web_host"));
}
QString second_web_host()
{
    return value(QStringLiteral("second_web_host"));
}
QString upload_ftp_host()
{
    return value(QStringLiteral("upload_ftp_host"));
}
QString upload_ftp_user()
{
    return value(QStringLiteral("upload_ftp_user"));
}
QString upload_ftp_password()
{
    return value(QStringLiteral("upload_ftp_password"));
}
// Same key name as in freshen_update_server(), but read from the program folder's file, so the two
// may differ.
QString update_server()
{
    return value(QStringLiteral("update_server"));
}
QString web_site()
{
    return value(QStringLiteral("web_site"));
}
QString support_email()
{
    return value(QStringLiteral("support_email"));
}
QString postal_address()
{
    return value(QStringLiteral("postal_address"));
}
QString system_info_program()
{
    return value(QStringLiteral("system_info_program"));
}
QString zizaruri_url()
{
    return value(QStringLiteral("zizaruri_url"));
}
QString dvdcoverart_url()
{
    return value(QStringLiteral("dvdcoverart_url"));
}
QString db_user()
{
    return value(QStringLiteral("db_user"));
}

}  // namespace site_config
