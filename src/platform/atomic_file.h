#pragma once
// Whole-file writes that never leave a half-written file: the bytes go to a
// temporary file in the destination's folder, which is renamed over the old
// file only when everything was written. The one home of this write for the
// programs' text files, the settings file and the cipher's output.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

// Makes bytes the whole content of path. Without mode an existing file keeps
// its permissions and a new one gets 0666 less the umask; with mode the file
// gets exactly mode (the settings file: owner read and write only).
//
// False, with an old file left whole and no temporary file left behind, when
// path is empty or names a folder, the folder cannot take the temporary file,
// an existing file may not be written by this user (QSaveFile's check:
// root may write every file), or a write or the rename fails. Callers with a
// stricter idea of a read-only file check it before calling. reason, when
// given, receives the system's account of a failure ("No space left on
// device") for a message that names it.
bool write_file_atomically(const QString& path, const QByteArray& bytes,
                           std::optional<QFileDevice::Permissions> mode = std::nullopt, QString* reason = nullptr);
