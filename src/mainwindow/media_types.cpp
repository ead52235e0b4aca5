/*
 * Keeps one fixed table of media types and derives the names, lookups and preview file names from
 * it. A new type therefore needs only a new row to reach all three.
 */
#include "mainwindow/media_types.h"

#include "platform/safe_names.h"

const QList<MediaType>& media_types()
{
    using M = CoverMenuItem;
    // Built on the first call and never changed, so the pointers find_media_type returns into it
    // stay valid until the program ends.
    static const QList<MediaType> types = {
        {"CD", cover_mode::disc_label, {}, M::mnu_mode_disc, "-cd.jpg"},
        {"DVD", cover_mode::dvd_full_cover, case_size::one_or_two, M::mnu_mode_case_1, "_full.jpg"},
        {"PSX", cover_mode::dvd_full_cover, case_size::one_or_two, M::mnu_mode_case_1, "-front.jpg"},
        {"PSX2", cover_mode::dvd_full_cover, case_size::one_or_two, M::mnu_mode_case_1, "_full.jpg"},
        {"VCD", cover_mode::jewel_case, {}, M::mnu_mode_jewel, "-front.jpg"},
        {"XBOX", cover_mode::dvd_full_cover, case_size::one_or_two, M::mnu_mode_case_1, "_full.jpg"},
    };
    return types;
}

QStringList media_type_names()
{
    QStringList out;
    for (const MediaType& m : media_types())
        out << m.name;
    return out;
}

const MediaType* find_media_type(const QString& name)
{
    for (const MediaType& m : media_types())
        if (m.name == name)
            return &m;
    return nullptr;
}

QStringList cover_segments()
{
    QStringList out = {"Complete List", "New Covers", "0-9"};
    // Adds 26 letters to the three fixed entries, 29 sections in all.
    for (char c = 'A'; c <= 'Z'; ++c)
        out << QString(QChar(c));
    return out;
}

QString cover_preview_file_name(const QString& title, const QString& media_type)
{
    const MediaType* m = find_media_type(media_type);
    if (!m || !is_safe_cover_name(title))
        return {};
    QString name = title + m->preview_suffix;
    // "Some Title" with type DVD gives "Some_Title_full.jpg". Titles that differ only in a blank
    // and an underscore share one file name.
    name.replace(' ', '_');
    return name;
}
