#pragma once
// The desktop's view of our file-type registration. The rows in the classes
// root of the registry store are the record (an extension key whose default
// value names our class "Jacketeer<ext>", the class's verbs under
// shell\<verb>\command); the files the Linux desktops read are derived from
// them and never read back:
//
//   $XDG_DATA_HOME/mime/packages/jacketeer.xml   our own list types, while registered
//   $XDG_DATA_HOME/applications/jacketeer-files.desktop
//       opens a file (Exec "<program>" %f); its MIME types are those whose
//       extensions hold the Open or ZebNOpen verb; the actions "View with
//       Jacketeer" and "Print with Jacketeer" while some type holds ZebNOpen
//       or the Jacketeer verb
//   $XDG_DATA_HOME/applications/jacketeer-print.desktop
//       prints a file (Exec "<program>" /p %f), for the types holding the
//       Jacketeer verb: file managers often ignore actions
//   $XDG_CONFIG_HOME/mimeapps.list
//       [Default Applications]: our files entry first for our own list
//       types and for the image types the user asked for in this pass; a
//       line of another image type holding Open stays as the user left it
//       (ours where it stands, or not at all); only our own desktop ids are
//       ever added or taken away, every other line stays byte for byte
//
// A MIME type takes the union of the verbs of its extensions (.jpg and
// .jpeg both make image/jpeg). A file with nothing to hold is removed. Each
// file is written whole through a temporary file and a rename, in UTF-8.
// Then update-mime-database and update-desktop-database are run on the
// folders that changed, when they are on PATH, without a shell; a failure
// is logged and nothing else happens.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace desktop_mirror {

inline constexpr const char* files_entry_id = "jacketeer-files.desktop";
inline constexpr const char* print_entry_id = "jacketeer-print.desktop";

// Rewrites every file above from the rows of the registry store. Call it
// after every change to the registration. asked_defaults holds the
// extensions (".jpg") whose desktop default the user asked for just now.
void rewrite(const QStringList& asked_defaults = {});

// The bytes of mimeapps.list with our default lines: in [Default
// Applications] the line of each of `types` gets our files entry first (a
// new line, or a new section at the end, when there is none); a line of one
// of `kept` stays as it is; every other line naming one of our desktop ids
// loses it, and goes when nothing is left. Lines we have no business with
// come back as they were, line endings included.
QByteArray mimeapps_with_defaults(const QByteArray& current, QStringList types, const QStringList& kept = {});

QString mime_package_path();
QString files_entry_path();
QString print_entry_path();
QString mimeapps_path();

// Where failures go (a tool that would not run, a file that could not be
// written): the main program hands its log here. Without a sink they go to
// the Qt warning output. They reach the test log as "desktop: TEXT" either
// way. An empty function removes the sink.
void set_log_sink(std::function<void(const QString&)> sink);

}  // namespace desktop_mirror
