#pragma once
// Names that come from outside (a catalogue title, a server name, a list
// file, a server's answer, the command line) must never choose where a file
// is written, read or deleted: only a safe name is taken, and the path built
// from it must lie directly in its folder.

#include <QString>

// True for a name that may become a file name in one of our folders: not
// empty; no "/", "\", ":", "*", "?", NUL or other control character (C0,
// DEL and C1); no leading "."; and no ".." component. Dots inside a name
// ("x..y", "a.b") are fine.
bool is_safe_cover_name(const QString& name);

// folder + "/" + name when name is safe and the result lies directly in
// folder (given with or without a trailing "/"); the empty text otherwise,
// and for an empty folder.
QString file_in_folder(const QString& folder, const QString& name);
