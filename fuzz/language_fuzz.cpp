// The language-list loader and get_text over arbitrary bytes as
// language.dat: no crash, at most 31 names, and no text longer than 254
// characters in any listed language.

#include "fuzz_support.h"

#include "app/language.h"
#include "platform/ini_reader.h"

#include <cstdint>

namespace {

using fuzz::check;

QString g_language_file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_language_file = fuzz::set_up_root("language_fuzz") + "/language.dat";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::write_file(g_language_file, fuzz::bytes_of(data, size));
    load_language_list();
    check(language_names.size() <= max_languages);
    check(language_last() == language_names.size() - 1);

    QStringList names = language_names.mid(0, 3);
    names << "English";
    for (const QString& name : names) {
        user_language = name;
        for (const char* key : {"21115", "21086", "0", ""}) {
            const QString text = get_text(QString::fromLatin1(key));
            check(text.size() <= ini::max_value_length);
            check(!name.isEmpty() || text.isEmpty());
        }
    }
    user_language.clear();
    return 0;
}
