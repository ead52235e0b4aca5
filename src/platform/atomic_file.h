#pragma once
// Whole-file writes that never leave a half-written file: the bytes go to a
// temporary file in the destination's folder, which is renamed over the old
// file only when everything was written. The one home of this write for the
// programs' text files, the settings file and the cipher's output.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>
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

// Appends one piece to the new content; false when the write failed, after
// which nothing more is written.
using PieceWriter = std::function<bool(const char* data, qsizetype size)>;

// The same write for content made piece by piece, so that a large file never
// has to be held whole: fill writes the pieces in order through the writer it
// is given and returns true when the content is complete. The file becomes
// the new content only then, and only when every piece was written whole;
// when fill returns false or a piece fails, the result is false with an old
// file left whole and no temporary file left behind, as above. reason gets a
// failed write's account, or "the new content could not be made" when fill
// gave up on its own (a failed read of its source).
bool write_file_atomically_in_pieces(const QString& path, const std::function<bool(const PieceWriter&)>& fill,
                                     std::optional<QFileDevice::Permissions> mode = std::nullopt,
                                     QString* reason = nullptr);
