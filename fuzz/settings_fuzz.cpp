// The settings road over arbitrary bytes: deciphering them as a settings
// file, and reading them as a plain settings text. No crash, no hang, and
// whatever was read, the text written back holds exactly the known sections
// (no value can smuggle in a section or a line of its own).

#include "fuzz_support.h"

#include "app/cover_filters.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "platform/codec1252.h"
#include "platform/ini_reader.h"

#include <QStringList>

#include <cstdint>

namespace {

using fuzz::check;

const QStringList k_sections = {"REGISTRATION", "SETTINGS",        "COVERS_NEEDED",    "PRINTER", "TEMPLATE",
                                "Languages",    "FTP_INFORMATION", "SHELL_EXTENSIONS", "STATS",   "TOTAL_STATS"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A private installation with the site's key, and a prompter that keeps
    // nothing: the filter check asks once per input, and the scripted
    // prompter's growing list of texts made each run slower and larger.
    fuzz::set_up_root("settings_fuzz");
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
