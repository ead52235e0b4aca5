#pragma once
// The media types of the catalogue ("CD", "DVD", ...) and what hangs on each:
// the default cover type and case size that choosing it makes current, the
// Cover Templates item that then carries the check mark, and the suffix of
// its local preview images. Media types are compared exactly.

#include "covers/cover_types.h"

#include <QString>
#include <QStringList>

struct MediaType {
    QString name;
    QString mode;       // default cover type
    QString case_type;  // default case size; empty: Case_Type is not set
    CoverMenuItem menu_item;
    QString preview_suffix;
};

// The six media types in the order of the media-type box.
const QList<MediaType>& media_types();
QStringList media_type_names();

// The entry of an exact name, or nullptr.
const MediaType* find_media_type(const QString& name);

// The sections of the section box: "Complete List", "New Covers", "0-9",
// then "A" to "Z".
QStringList cover_segments();

// The file name of a catalogue title's local preview image: the title, the
// suffix of the media type, every blank turned into "_". Empty when the
// media type is unknown or the title is no safe name (is_safe_cover_name):
// such a title never becomes a path.
QString cover_preview_file_name(const QString& title, const QString& media_type);
