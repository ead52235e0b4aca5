// Private-profile reader over arbitrary Windows-1252 bytes: no crash, and
// every section and key the reader lists can be looked up again, in another
// letter case too, with a value of at most 254 characters.

#include "fuzz_support.h"

#include "platform/codec1252.h"
#include "platform/ini_reader.h"

#include <QSet>

#include <cstdint>

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ini::IniText ini(codec1252::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));

    QSet<QString> sections;
    for (const QString& section : ini.sections()) {
        check(ini.has_section(section));
        check(ini.has_section(section.toLower()));
        const QString folded = section.toLower();
        check(!sections.contains(folded));
        sections.insert(folded);

        QSet<QString> keys;
        for (const QString& key : ini.keys(section)) {
            const std::optional<QString> v = ini.find(section, key);
            check(v.has_value());
            check(v->size() <= ini::max_value_length);
            check(ini.find(folded, key.toLower()) == v);
            check(ini.value(section, key, QStringLiteral("\x01")) == *v);
            check(!keys.contains(key.toLower()));
            keys.insert(key.toLower());
        }
    }

    // Lookups of names the text may or may not hold.
    for (const char* name : {"", "A", "SETTINGS", "[A]", "=", "k"}) {
        const std::optional<QString> v = ini.find(QString::fromLatin1(name), QString::fromLatin1(name));
        check(!v || v->size() <= ini::max_value_length);
    }
    return 0;
}
