#pragma once
// Small file operations every subsystem uses. Paths use "/". Text files are
// Windows-1252 without a byte-order mark, lines separated by CR LF.

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <stdexcept>

// Shell special folder by id. 43 is the Common Files folder; any other id
// gives the empty text.
QString get_special_folder(int folder_id);

// Thrown by file_exists when a folder that exists cannot be listed; the
// callers that cared went on with their next step.
struct FileListingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// True when a plain file matches path, whose last part may hold "*" and "?".
// Names match without regard to case; hidden files (leading ".") and folders
// do not count. A folder that does not exist holds no file: False. Throws
// FileListingError when the folder exists but cannot be listed (no right to
// read it), or for a malformed path.
bool file_exists(const QString& path);

// The text before the last "/"; "" when there is none ("/" and "/a" give "").
QString parent_folder(const QString& path);

// Makes every missing folder of the path's folder part, top down. Returns the
// path unchanged, or "False" when a level could not be made (nothing more is
// made after that). A file standing where a folder level should be counts as
// existing.
QString make_path(const QString& path);

// Writes text as the whole file, through a temporary file and a rename: a
// failure leaves the old file whole. True on success; on a failure reason,
// when given, gets the system's account ("No space left on device").
bool write_text_file(const QString& path, const QString& text, QString* reason = nullptr);

// The whole text of the file; "" when missing, empty or unreadable.
QString read_text_file(const QString& path);

// The same two for the lists the user names his covers in (wanted lists,
// print lists): a text Windows-1252 cannot hold is written as UTF-8 after a
// byte-order mark, so that it reads back exactly; one it can hold is
// written in it as by write_text_file (codec1252::encode_lossless). Read
// back, a file that is UTF-8 throughout (another editor's, without the
// mark) is UTF-8; any other is Windows-1252.
bool write_list_file(const QString& path, const QString& text, QString* reason = nullptr);

// The account of a failed save for its message: the reason, then what the
// failure kept ("The file that was there is kept as it was." or "No file was
// written.", by what stands at path now).
QString failed_save_account(const QString& path, const QString& reason);
QString read_list_file(const QString& path);

// A list file line by line, for a reader that uses only the first lines of
// a long file: memory holds one line, never the file. take gets each line
// in order (without its end: CR LF, LF or CR; empty lines too), decoded as
// read_list_file decodes the whole file, until it answers false; whole is
// false for a line longer than k_list_line_bytes, which comes cut there.
// Each call of the ListLines that list_file_lines gives reads the file
// anew; it answers false when the file could not be read (missing, not a
// regular file, larger than the lists' cap, a failed read), after which
// the lines taken are to be dropped.
inline constexpr qsizetype k_list_line_bytes = qsizetype{32} * 1024;
using ListLineTaker = std::function<bool(const QString& line, bool whole)>;
using ListLines = std::function<bool(const ListLineTaker& take)>;
ListLines list_file_lines(const QString& path);
// The same over bytes a source hands in pieces (read_bounded_pieces_while
// for a file): source hands each piece to its sink in order, from the
// start, each time it is called, and answers false when it could not.
using ListPieceSink = std::function<bool(QByteArrayView piece)>;
using ListPieceSource = std::function<bool(const ListPieceSink& sink)>;
ListLines list_lines_of(ListPieceSource source);

// What stands at path when it is no regular file (links followed), as a
// message names it: "not there", "a folder", "a named pipe (FIFO)", "a
// device" or "a socket"; empty for a regular file. It looks without opening
// anything, so a FIFO is never waited on.
QString what_is_not_a_file(const QString& path);

// Deletes one file (no patterns). False when missing, read-only or not
// deletable; the file then stays.
bool delete_file(const QString& path);

// Appends text as a new line: the file becomes old text, CR LF, text (or the
// text alone when the file is missing or empty). An existing file that cannot
// be read is left as it is and the call returns false.
bool append_text_line(const QString& text, const QString& path);
