// The catalogue reader over arbitrary bytes as cover_list.dat: the file read
// from the program folder gives what the text gives, every title is one
// non-blank line, the language filter only drops current titles, and each
// section lists titles of its own table only.

#include "fuzz_support.h"

#include "app/cover_filters.h"
#include "app/settings.h"
#include "library/cover_list.h"
#include "platform/codec1252.h"

#include <cstdint>

namespace {

using fuzz::check;

QString g_file;

// Media types as the catalogue's markers spell them, and one odd name.
const char* const k_media[] = {"CD", "DVD", "VHS", "MiniDisc", "Zip", "cd", "NEWCD", "[", ""};

bool well_formed(const QStringList& titles)
{
    for (const QString& t : titles)
        if (t.trimmed().isEmpty() || t.contains(u'\n'))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_file = fuzz::set_up_root("cover_list_fuzz") + "/cover_list.dat";
    cover_filters = {{"English", "True"}, {"French", "False"}, {"", "False"}};
    settings.English = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString media = QString::fromLatin1(k_media[data[0] % std::size(k_media)]);
    const QByteArray bytes = fuzz::bytes_of(data + 1, size - 1);
    const QString text = codec1252::decode(bytes);

    const CoverTitles all = parse_cover_list(text, media, false);
    const CoverTitles shown = parse_cover_list(text, media, true);
    check(well_formed(all.current) && well_formed(all.fresh));
    check(shown.fresh == all.fresh);
    for (const QString& t : shown.current)
        check(all.current.contains(t) && is_cover_language_shown(t));
    check(shown.current.size() <= all.current.size());

    fuzz::write_file(g_file, bytes);
    CoverTitles read;
    check(read_cover_list(media, true, read) == CoverListRead::ok);
    check(read == shown);

    check(cover_section(all, "Complete List", "") == all.current);
    check(cover_section(all, "New Covers", "") == all.fresh);
    for (const QString& t : cover_section(all, "0-9", ""))
        check(all.current.contains(t) && t.front().isDigit());
    const QString letter = all.current.isEmpty() ? QString("a") : QString(all.current.front().front());
    for (const QString& t : cover_section(all, "A", letter))
        check(all.current.contains(t));
    return 0;
}
