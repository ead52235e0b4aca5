// The catalogue reader over arbitrary bytes as cover_list.dat (the first
// byte picks the media type): every listed title is a safe cover name with
// no "_" left, no table grows past its cap, the language filter only drops
// current titles, a load from the file gives what the sections give, each
// section lists titles of its own table, the title lookup agrees with its
// plain definition, and the new-covers list holds each type's new titles
// under its heading.

#include "fuzz_support.h"

#include "app/cover_filters.h"
#include "app/settings.h"
#include "library/cover_list.h"
#include "library/media_types.h"
#include "platform/codec1252.h"

#include <cstdint>

namespace {

using fuzz::check;

QString g_file;

// Media types as the catalogue's markers spell them, and odd names.
const char* const k_media[] = {"CD", "DVD", "PSX", "PSX2", "VCD", "XBOX", "psx", "NEWCD", "[", ""};

bool safe_title(const QString& t)
{
    if (t.isEmpty() || t.startsWith(u'.') || t.contains(u'_'))
        return false;
    for (const QChar c : t)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f) || c == u'/' || c == u'\\' ||
            c == u':' || c == u'*' || c == u'?')
            return false;
    return true;
}

bool all_safe(const QStringList& titles)
{
    for (const QString& t : titles)
        if (!safe_title(t))
            return false;
    return titles.size() <= k_max_catalogue_titles;
}

// Whether part appears in whole in the same order.
bool is_subsequence(const QStringList& part, const QStringList& whole)
{
    qsizetype i = 0;
    for (const QString& t : whole)
        if (i < part.size() && part[i] == t)
            ++i;
    return i == part.size();
}

TitleTables read_sections(const QString& text, const QString& media, bool filter, bool* found)
{
    settings.Filter_Languages = filter;
    TitleTables t;
    // The current titles are the catalogue; the new-covers section is read
    // when it is there.
    const std::optional<QString> current = find_cover_section(text, media, SectionKind::current);
    *found = current.has_value();
    if (!current)
        return t;
    parse_cover_section(media, *current, SectionKind::current, t);
    if (const std::optional<QString> fresh = find_cover_section(text, media, SectionKind::new_))
        parse_cover_section(media, *fresh, SectionKind::new_, t);
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_file = fuzz::set_up_root("cover_list_fuzz") + "/cover_list.dat";
    cover_filters = {{"English", "True"}, {"French", "False"}, {"", "False"}, {"Été", "False"}};
    settings.English = false;
    settings.Logging_Level = 3;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString media = QString::fromLatin1(k_media[data[0] % std::size(k_media)]);
    const QByteArray bytes = fuzz::bytes_of(data + 1, size - 1);
    const QString text = codec1252::decode(bytes);

    bool found_all = false;
    bool found_shown = false;
    const TitleTables all = read_sections(text, media, false, &found_all);
    const TitleTables shown = read_sections(text, media, true, &found_shown);
    check(found_all == found_shown);
    check(all_safe(all.cover_titles) && all_safe(all.new_titles));
    check(shown.new_titles == all.new_titles);
    for (const QString& t : shown.cover_titles.list())
        check(is_cover_language_shown(t));
    if (all.cover_count() < k_max_catalogue_titles)
        check(is_subsequence(shown.cover_titles, all.cover_titles));

    // The load from the file (filter on) gives the same tables and answers
    // whether the current titles were there.
    fuzz::write_file(g_file, bytes);
    settings.Filter_Languages = true;
    settings.Cover_Segment = QStringLiteral("Complete List");
    check(load_cover_list(media) == found_shown);
    if (found_shown)
        check(title_tables == shown);

    check(cover_section(all, "Complete List", "") == all.cover_titles);
    check(cover_section(all, "New Covers", "") == all.new_titles);
    for (const QString& t : cover_section(all, "0-9", ""))
        check(all.cover_titles.list().contains(t) && t.front() >= u'0' && t.front() <= u'9');
    const QString letter = all.cover_titles.isEmpty() ? QString("a") : all.cover_titles.list().front().left(1);
    const QStringList lettered = cover_section(all, "Z", letter);
    check(is_subsequence(lettered, all.cover_titles));
    for (const QString& t : lettered)
        check(t.left(1).toLower() == letter.toLower());

    // The lookup against its definition, with a piece of a title as text.
    const QString piece = all.cover_titles.isEmpty() ? text.left(3) : all.cover_titles.list().back().mid(1, 3);
    for (const bool exact : {false, true}) {
        QStringList expect;
        for (const QString& t : all.cover_titles.list())
            if (exact ? t.toLower() == piece.toLower() : t.toLower().contains(piece.toLower()))
                expect << t;
        check(find_titles(all.cover_titles, piece, exact) == expect);
    }

    // The new-covers list: each heading, then that type's new titles.
    QString expect;
    for (const MediaType& m : media_types()) {
        expect += "[" + m.name + "]\r\n";
        TitleTables t;
        if (const std::optional<QString> s = find_cover_section(text, m.name, SectionKind::new_))
            parse_cover_section(m.name, *s, SectionKind::new_, t);
        for (const QString& title : t.new_titles.list())
            expect += title + "\r\n";
    }
    check(new_covers_text(text) == expect);
    return 0;
}
