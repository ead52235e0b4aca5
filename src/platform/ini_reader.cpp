#include "platform/ini_reader.h"

#include "platform/codec1252.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

// Choices where the classic reader leaves room, made once here:
//  - "blanks" are spaces and tabs; nothing else is trimmed (a no-break space,
//    byte 0xA0, is part of the value);
//  - a line whose first non-blank character is "[" is a section header; the
//    name is the text up to the first "]" (to the end of the line when there
//    is none), blanks inside the brackets dropped: "[ Main ]" is "Main";
//  - lines before the first section, lines without "=", and lines whose key
//    name is empty carry nothing; ";" has no special meaning;
//  - a later section of a name already seen is skipped whole, keys that the
//    first one lacks included: lookups only ever search the first one;
//  - quotes are dropped before the 254-character cut, so a quoted value of
//    254 characters comes back whole (the classic reader fills its 255-character
//    buffer with the unquoted value).

namespace ini {
namespace {

inline bool is_blank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trim_blanks(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && is_blank(s[b]))
        ++b;
    while (e > b && is_blank(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

QString fold(QStringView s)
{
    return s.toString().toLower();
}

QString value_text(QStringView raw)
{
    QStringView v = trim_blanks(raw);
    if (v.size() >= 2) {
        const QChar q = v.front();
        if ((q == u'"' || q == u'\'') && v.back() == q)
            v = v.sliced(1, v.size() - 2);
    }
    if (v.size() > max_value_length) {
        qsizetype n = max_value_length;
        // Never leave half of a surrogate pair at the end (texts built in
        // memory may hold characters beyond U+FFFF).
        if (v[n - 1].isHighSurrogate())
            --n;
        v = v.first(n);
    }
    return v.toString();
}

}  // namespace

IniText::IniText(const QString& text)
{
    const QStringView all(text);
    Section* current = nullptr;
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype end = all.indexOf(u'\n', pos);
        if (end < 0)
            end = all.size();
        QStringView line = all.sliced(pos, end - pos);
        pos = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        line = trim_blanks(line);
        if (line.isEmpty())
            continue;

        if (line.front() == u'[') {
            const qsizetype close = line.indexOf(u']');
            const QStringView name = trim_blanks(close < 0 ? line.sliced(1) : line.sliced(1, close - 1));
            const QString key = fold(name);
            if (m_index.contains(key)) {
                current = nullptr;
                continue;
            }
            m_index.insert(key, int(m_sections.size()));
            m_sections.append(Section{name.toString(), {}, {}});
            current = &m_sections.last();
            continue;
        }

        if (!current)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QStringView name = trim_blanks(line.first(eq));
        if (name.isEmpty())
            continue;
        const QString key = fold(name);
        if (current->values.contains(key))
            continue;
        current->values.insert(key, value_text(line.sliced(eq + 1)));
        current->key_order.append(name.toString());
    }
}

IniText IniText::from_file(const QString& path, std::int64_t max_bytes)
{
    const BoundedReadResult read = read_bounded_file(path, max_bytes);
    if (read.status != BoundedRead::ok)
        return {};
    return IniText(codec1252::decode(read.bytes));
}

std::optional<QString> IniText::find(const QString& section, const QString& key) const
{
    const auto s = m_index.constFind(fold(section));
    if (s == m_index.constEnd())
        return std::nullopt;
    const Section& sec = m_sections[*s];
    const auto v = sec.values.constFind(fold(key));
    if (v == sec.values.constEnd())
        return std::nullopt;
    return *v;
}

QString IniText::value(const QString& section, const QString& key, const QString& def) const
{
    return find(section, key).value_or(def);
}

bool IniText::has_section(const QString& section) const
{
    return m_index.contains(fold(section));
}

QStringList IniText::sections() const
{
    QStringList names;
    names.reserve(m_sections.size());
    for (const Section& s : m_sections)
        names.append(s.name);
    return names;
}

QStringList IniText::keys(const QString& section) const
{
    const auto s = m_index.constFind(fold(section));
    if (s == m_index.constEnd())
        return {};
    return m_sections[*s].key_order;
}

namespace {

// One stat of the path, its time taken as the kernel keeps it: a time in
// local time would look up the time zone (the system's zone file) at every
// lookup of a text.
IniFile::Look look_at(const QByteArray& local_path)
{
    IniFile::Look look;
    struct stat st {};
    if (::stat(local_path.constData(), &st) != 0)
        return look;
    look.present = true;
    look.regular = S_ISREG(st.st_mode);
    look.size = static_cast<std::int64_t>(st.st_size);
    look.mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    look.device = static_cast<std::uint64_t>(st.st_dev);
    look.inode = static_cast<std::uint64_t>(st.st_ino);
    return look;
}

}  // namespace

IniFile::IniFile(const QString& path, std::int64_t max_bytes)
    : m_path(path), m_local_path(QFile::encodeName(path)), m_max_bytes(max_bytes)
{
}

bool IniFile::exists() const
{
    return QFileInfo(m_path).isFile();
}

const IniText& IniFile::text()
{
    // The file is looked at before it is read: a change made while it is
    // being read shows as a new size, time or file at the next call, which
    // then reads it again.
    const Look look = look_at(m_local_path);
    m_regular = look.regular;
    if (!m_loaded || !(look == m_look)) {
        m_text = IniText::from_file(m_path, m_max_bytes);
        m_look = look;
        m_loaded = true;
    }
    return m_text;
}

QString IniFile::value(const QString& section, const QString& key, const QString& def)
{
    return text().value(section, key, def);
}

QString read_profile_string(const QString& path, const QString& section, const QString& key, const QString& def)
{
    return IniText::from_file(path).value(section, key, def);
}

}  // namespace ini
