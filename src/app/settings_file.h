#pragma once
// Moving the settings record between memory and the enciphered settings.dat
// in the program folder. The plain text exists only in memory: the load
// deciphers the file's bytes, the save enciphers the text it builds. The file
// is replaced through a temporary and a rename, with mode 0600.

#include <QByteArray>
#include <QString>

#include <optional>

// Loads settings.dat into the record (defaults for a missing, empty,
// unreadable or undecipherable file, or one that holds no text).
void load_settings();

// Fills the record from a plain settings text by the private-profile rules;
// std::nullopt gives every key its default.
void parse_settings(const std::optional<QString>& text);

// Builds the plain text of the record and writes settings.dat. A file that
// cannot be written (no settings_key in site.ini, a full disk, a folder that
// may not be written) leaves the old file as it was; the user is told which
// file and why, and the log gets the same at level 2.
void save_settings();

// The plain text save_settings writes.
QString settings_text();

// Enciphers text and writes settings.dat. False when nothing was written;
// reason, when given, then says why.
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
