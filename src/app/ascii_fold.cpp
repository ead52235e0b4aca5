#include "app/ascii_fold.h"

#include <QString>

bool is_ascii(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool ascii_lower_starts_with(QStringView text, qsizetype at, QStringView lower)
{
    if (at + lower.size() > text.size())
        return false;
    for (qsizetype i = 0; i < lower.size(); ++i)
        if (ascii_lower(text[at + i].unicode()) != lower[i].unicode())
            return false;
    return true;
}

bool ascii_lower_contains(QStringView text, QStringView lower)
{
    for (qsizetype p = 0; p + lower.size() <= text.size(); ++p)
        if (ascii_lower_starts_with(text, p, lower))
            return true;
    return false;
}

bool contains_nocase(QStringView text, QStringView name)
{
    if (!is_ascii(text) || !is_ascii(name))
        return text.contains(name, Qt::CaseInsensitive);
    // Both sides lowered as they are compared: a catalogue load asks this
    // for every title and every language, and a lowered copy of the name
    // was an allocation each time.
    const qsizetype n = name.size();
    for (qsizetype p = 0; p + n <= text.size(); ++p) {
        qsizetype i = 0;
        while (i < n && ascii_lower(text[p + i].unicode()) == ascii_lower(name[i].unicode()))
            ++i;
        if (i == n)
            return true;
    }
    return false;
}
