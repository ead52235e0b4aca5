#pragma once
// Reader of private-profile (INI) text by the classic rules:
//  - section and key names compare without regard to case;
//  - the first section of a name and the first key of a name in it count;
//  - the value is the text after the first "=", blanks around it dropped,
//    then one enclosing pair of double or single quotes dropped;
//  - at most 254 characters of a value come back (cut after the quotes are
//    dropped);
//  - a missing key (or section) gives the caller's default, a key present
//    with an empty value gives the empty text.
// Lines end in CR LF or LF. Text files are Windows-1252. Blanks are spaces
// and tabs; blanks inside the brackets of a section header and around a key
// name are dropped; a line without "=" inside a section is not a key.

#include "platform/bounded_read.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace ini {

inline constexpr int max_value_length = 254;

class IniText {
public:
    IniText() = default;
    explicit IniText(const QString& text);

    // Parses a Windows-1252 file; a missing or unreadable file reads as
    // empty, and so does anything but a regular file of at most max_bytes.
    static IniText from_file(const QString& path, std::int64_t max_bytes = file_caps::ini);

    // The value of key in section, or std::nullopt when either is missing.
    std::optional<QString> find(const QString& section, const QString& key) const;

    // The value, or def when the key or section is missing.
    QString value(const QString& section, const QString& key, const QString& def = {}) const;

    bool has_section(const QString& section) const;

    // Section names in file order (first spelling of each), and the key names
    // of one section in file order.
    QStringList sections() const;
    QStringList keys(const QString& section) const;

private:
    struct Section {
        QString name;
        QStringList key_order;
        QHash<QString, QString> values;  // lower-case key -> value
    };
    QList<Section> m_sections;
    QHash<QString, int> m_index;  // lower-case section -> position
};

// A private-profile file read through a cache that is refreshed when the
// file changes (another size, modification time or file), so repeated
// lookups (language texts) do not re-read the file each time.
class IniFile {
public:
    explicit IniFile(const QString& path, std::int64_t max_bytes = file_caps::ini);
    QString path() const { return m_path; }
    bool exists() const;
    const IniText& text();
    QString value(const QString& section, const QString& key, const QString& def = {});
    // Whether the path named a regular file when text() last looked at it.
    bool was_regular_file() const { return m_regular; }

    // What one look at the path tells: a change in any of it reads the file
    // again.
    struct Look {
        bool present = false;
        bool regular = false;
        std::int64_t size = -1;
        std::int64_t mtime_ns = 0;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool operator==(const Look&) const = default;
    };

private:
    QString m_path;
    QByteArray m_local_path;
    std::int64_t m_max_bytes;
    IniText m_text;
    Look m_look;
    bool m_regular = false;
    bool m_loaded = false;
};

// One-shot read, as the classic GetPrivateProfileString: value of key in the
// section of the file, def when missing.
QString read_profile_string(const QString& path, const QString& section, const QString& key, const QString& def = {});

}  // namespace ini
