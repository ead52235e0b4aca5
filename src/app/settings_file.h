#pragma once
// Moving the settings record between memory and the enciphered settings.dat
// in the program folder. The plain text exists only in memory: the load
// deciphers the file's bytes, the save enciphers the text it builds. The file
// is replaced through a temporary and a rename, with mode 0600.

#include <QByteArray>
#include <QString>

#include <optional>

// Loads settings.dat into the record (defaults for a missing, empty,
// unreadable or undecipherable file, or one that holds no text). A file that
// holds settings this installation cannot read (it does not decipher with
// the settings_key, is a regular file too large to be ours, or cannot be
// read at all: no read right, an I/O error) is renamed aside with the date
// and time ("settings.dat.unreadable-20240131-093000", mode 0600 or less)
// and the user is told once where it is; a later save never writes over it.
// One that cannot be moved stays in place, the user is told so, and no save
// replaces it.
void load_settings();
// The last load_settings found no settings file (or one without text) and
// took the defaults.
bool settings_were_missing();

// Fills the record from a plain settings text by the private-profile rules;
// std::nullopt gives every key its default.
void parse_settings(const std::optional<QString>& text);

// Builds the plain text of the record and writes settings.dat. A file that
// cannot be written (no settings_key in site.ini, a full disk, a folder that
// may not be written, a settings.dat that is a link or no regular file,
// which is never written through) leaves the old file as it was; the user
// is told which file and why, and the log gets the same at level 2.
void save_settings();

// The plain text save_settings writes.
QString settings_text();

// Enciphers text and writes settings.dat. A file in place that does not
// decipher is kept aside first (as by load_settings, without a message);
// when it cannot be moved nothing is written. After a write, temporary
// files that the writer made for an earlier write and a crash left beside it
// are removed (only the writer's own names: see is_atomic_write_temporary).
// False when nothing was written; reason, when given, then says why.
bool encrypt_settings(const QString& text, QString* reason = nullptr);

// The cipher key of settings.dat, from the site configuration; "" when the
// installation has none (then nothing is written).
QString settings_key();

// The whole file level, for the tools and tests: decipher a container under
// the settings key into plain bytes (std::nullopt when it does not decipher),
// and encipher plain bytes into a container.
std::optional<QByteArray> decipher_settings_bytes(const QByteArray& container);
QByteArray encipher_settings_bytes(const QByteArray& plain);

// Writes bytes to path through a temporary and a rename with mode 0600;
// reason, when given, says why it failed.
bool write_private_file(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

// Path of the settings file: settings.dat in the program folder.
QString settings_path();
