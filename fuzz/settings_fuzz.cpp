// The settings road over arbitrary bytes: deciphering them as a settings
// file, and reading them as a plain settings text. No crash, no hang, and
// whatever was read, the text written back holds exactly the known sections
// (no value can smuggle in a section or a line of its own).

#include "app/cover_filters.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "platform/codec1252.h"
#include "platform/ini_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

const QStringList k_sections = {"REGISTRATION",     "SETTINGS",        "COVERS_NEEDED", "PRINTER",
                                "TEMPLATE",         "Languages",       "FTP_INFORMATION",
                                "SHELL_EXTENSIONS", "STATS",           "TOTAL_STATS"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A private installation with the site's key; nothing of a real home.
    const QString root = QDir::tempPath() + "/settings_fuzz." + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(root);
    QFile site(root + "/site.ini");
    if (site.open(QIODevice::WriteOnly | QIODevice::Truncate))
        site.write("[Site]\r\nsettings_key=7BANJOS\r\n");
    qputenv("JACKETEER_PROGRAM_DIR", root.toLocal8Bit());
    qputenv("JACKETEER_COMMON_FILES", (root + "/common").toLocal8Bit());
    qputenv("JACKETEER_REGISTRY", (root + "/registry.db").toLocal8Bit());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    if (const auto plain = decipher_settings_bytes(bytes))
        parse_settings(codec1252::decode(*plain));

    settings = SettingsRecord{};
    cover_filters = {{"English", ""}, {"French", ""}, {"[Odd]=Name", ""}};
    parse_settings(codec1252::decode(bytes));
    const QString text = settings_text();
    check(ini::IniText(text).sections() == k_sections);
    return 0;
}
