/*
 * Writes the two configuration files a test installation reads. serve_main_web_host goes through
 * write_site, which builds the whole text anew from defaults and the given keys, so keys of an
 * earlier call are not carried over.
 */
#include "support/site_files.h"

#include "app/settings_file.h"
#include "platform/codec1252.h"
#include "platform/ini_reader.h"

std::unique_ptr<LocalHttpServer> serve_main_web_host(TempRoot& root)
{
    auto server = std::make_unique<LocalHttpServer>(root.root() + "/server");
    if (server->running())
        write_site(root,
                   {{"main_web_host", server->host()}, {"second_web_host", dead_host()}, {"low_speed_time", "60"}});
    return server;
}

void write_site(TempRoot& root, const QMap<QString, QString>& keys)
{
    QMap<QString, QString> all{
        {"settings_key", ini::read_profile_string(QString(JK_SOURCE_DIR) + "/data/site.ini", "Site", "settings_key")},
        {"connect_timeout_ms", "3000"},
        {"low_speed_limit", "100"},
        {"low_speed_time", "1"},
    };
    // A given key replaces the default of the same name: the low_speed_time of 60 from
    // serve_main_web_host wins over the 1 above. Other keys are added.
    for (auto it = keys.begin(); it != keys.end(); ++it)
        all[it.key()] = it.value();
    QString text = "[Site]\r\n";
    for (auto it = all.begin(); it != all.end(); ++it)
        text += it.key() + "=" + it.value() + "\r\n";
    root.write("Jacketeer/site.ini", text.toUtf8());
}

void write_settings(const QString& plain_text)
{
    write_private_file(settings_path(), encipher_settings_bytes(codec1252::encode(plain_text)));
}
