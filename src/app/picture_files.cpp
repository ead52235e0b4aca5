/*
 * Tells a file's kind from the tail of its path alone, without touching the disk.
 */
#include "app/picture_files.h"

#include <initializer_list>

namespace {

// The last characters of path, lower-cased, are one of the endings.
bool ends_in_one_of(const QString& path, std::initializer_list<QLatin1String> endings)
{
    for (const QLatin1String ending : endings) {
        // right() returns the whole path when it is shorter than the ending. Only the path is
        // lower-cased, so the endings must be given in lower case.
        if (path.right(ending.size()).toLower() == ending)
            return true;
    }
    return false;
}

}  // namespace

bool is_picture_file(const QString& path)
{
    return ends_in_one_of(path, {QLatin1String(".jpg"), QLatin1String(".jpeg"), QLatin1String(".gif"),
                                 QLatin1String(".bmp"), QLatin1String(".png")});
}

bool is_cover_list_file(const QString& path)
{
    return ends_in_one_of(path, {QLatin1String(".zpl"), QLatin1String(".zcn")});
}
