#pragma once
// Names that come from the request values (a cover's server name, the file
// name of an upload) must never choose where a file is written or read:
// only a plain file name is taken, and the path built from it must stay in
// its folder.

#include <QString>

namespace varevu {

// True for a plain file name: not empty, no "/" or "\", no "..", no leading
// ".", no NUL or other control character.
bool is_plain_file_name(const QString& name);

// folder + "/" + name when name is plain and the result lies directly in
// folder (folder with or without a trailing "/"); the empty text otherwise.
QString file_in_folder(const QString& folder, const QString& name);

// A server path with every part between the "/" percent-encoded (UTF-8;
// letters, digits and "-._~" stay as they are).
QString encode_url_path(const QString& path);

}  // namespace varevu
