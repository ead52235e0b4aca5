#pragma once
// The media types of the catalogue ("CD", "DVD", ...) and what hangs on each:
// the request kind Varevu is sent, the server folder it fetches from, the
// local folder of the images, the images a cover has, and the default cover
// type and case size that choosing the type makes current. Media types are
// compared exactly. Widget-free: the main window, the downloads and Varevu
// all read this one table.

#include <QString>
#include <QStringList>

struct MediaType {
    QString name;           // "PSX2"
    QString request_kind;   // the file_type value of a request: the name in lower case
    QString server_folder;  // "/content/jacketeersoft/psx2/"
    // The suffixes of a cover's images in the order Varevu fetches them: one
    // ("_full.jpg", "-cd.jpg") or two ("-back.jpg", then "-front.jpg").
    QStringList images;
    QString mode;       // default cover type
    QString case_type;  // default case size; empty: Case_Type is not set
};

// The six media types in the order of the media-type box.
const QList<MediaType>& media_types();
QStringList media_type_names();

// The entry of an exact name, or nullptr.
const MediaType* find_media_type(const QString& name);
// The entry whose request kind is exactly kind ("psx"), or nullptr.
const MediaType* find_media_type_by_kind(const QString& kind);

// The local folder of a media type's images: the covers folder and the name
// in upper case, with a trailing "/".
QString media_local_folder(const QString& name);

// The sections of the section box: "Complete List", "New Covers", "0-9",
// then "A" to "Z".
QStringList cover_segments();

// A title's server name: every blank turned into "_".
QString server_name_of(const QString& title);

// The file name of a catalogue title's local preview image: the server name
// and the suffix of the media type's last image (the front of a pair).
// Empty when the media type is unknown or the title is no safe cover name:
// such a title never becomes a path.
QString cover_preview_file_name(const QString& title, const QString& media_type);
