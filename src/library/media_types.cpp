/*
 * Builds the table of media types once and answers lookups by name or request kind from it. The
 * local folder and the preview file name of a cover are derived here too, the latter from the
 * table's image suffixes.
 */
#include "library/media_types.h"

#include "platform/folders.h"
#include "platform/safe_names.h"

namespace {

// make() reads this while the table is built on the first media_types() call, so that call must
// not come from a static initialiser in another source file, where this string may not exist yet.
const QString k_server_root = QStringLiteral("/content/jacketeersoft/");

MediaType make(const char* name, QStringList images, const char* mode, const char* case_type)
{
    const QString n = QString::fromLatin1(name);
    return {n,
            n.toLower(),
            k_server_root + n.toLower() + "/",
            std::move(images),
            QString::fromLatin1(mode),
            QString::fromLatin1(case_type)};
}

}  // namespace

const QList<MediaType>& media_types()
{
    // PSX covers come as a back and a front, like VCD ones: the jewel case
    // is the layout that shows both ("DVD Full Cover" would look for a
    // "_full.jpg" that is never fetched).
    static const QList<MediaType> types = {
        make("CD", {"-cd.jpg"}, "CD\\DVD Disc Label", ""),
        make("DVD", {"_full.jpg"}, "DVD Full Cover", "1 or 2 Disc Case"),
        make("PSX", {"-back.jpg", "-front.jpg"}, "CD\\VCD Jewel Case", ""),
        make("PSX2", {"_full.jpg"}, "DVD Full Cover", "1 or 2 Disc Case"),
        make("VCD", {"-back.jpg", "-front.jpg"}, "CD\\VCD Jewel Case", ""),
        make("XBOX", {"_full.jpg"}, "DVD Full Cover", "1 or 2 Disc Case"),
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

// The pointer stays valid after the call because the table is a static constant list.
const MediaType* find_media_type(const QString& name)
{
    for (const MediaType& m : media_types())
        if (m.name == name)
            return &m;
    return nullptr;
}

const MediaType* find_media_type_by_kind(const QString& kind)
{
    for (const MediaType& m : media_types())
        if (m.request_kind == kind)
            return &m;
    return nullptr;
}

QString media_local_folder(const QString& name)
{
    // The name is not looked up, so an unknown media type gets a folder path as well.
    return folders::covers_path() + name.toUpper() + "/";
}

QStringList cover_segments()
{
    QStringList out = {"Complete List", "New Covers", "0-9"};
    for (char c = 'A'; c <= 'Z'; ++c)
        out << QString(QChar(c));
    return out;
}

QString server_name_of(const QString& title)
{
    QString name = title;
    name.replace(' ', '_');
    return name;
}

QString cover_preview_file_name(const QString& title, const QString& media_type)
{
    const MediaType* m = find_media_type(media_type);
    if (!m || !is_safe_cover_name(title))
        return {};
    // "Blue Sky" as PSX gives "Blue_Sky-front.jpg", as the front is last in that type's list.
    return server_name_of(title) + m->images.last();
}
