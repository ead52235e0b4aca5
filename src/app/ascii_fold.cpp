#include "app/ascii_fold.h"

#include <QString>

bool is_ascii(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

namespace {

// Whether text holds word at position at, text's 'A' to 'Z' lowered as
// they are compared and word's too unless its caller lowered it once (the
// search, for every title). Nothing is copied: the language filter asks
// this for every title and every language of a catalogue load.
template <bool lower_word>
bool holds_at(QStringView text, qsizetype at, QStringView word)
{
    if (at + word.size() > text.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t w = word[i].unicode();
        if (ascii_lower(text[at + i].unicode()) != (lower_word ? ascii_lower(w) : w))
            return false;
    }
    return true;
}

template <bool lower_word>
bool holds(QStringView text, QStringView word)
{
    for (qsizetype p = 0; p + word.size() <= text.size(); ++p)
        if (holds_at<lower_word>(text, p, word))
            return true;
    return false;
}

}  // namespace

bool ascii_lower_starts_with(QStringView text, qsizetype at, QStringView lower)
{
    return holds_at<false>(text, at, lower);
}

bool ascii_lower_contains(QStringView text, QStringView lower)
{
    return holds<false>(text, lower);
}

bool contains_nocase(QStringView text, QStringView name)
{
    if (!is_ascii(text) || !is_ascii(name))
        return text.contains(name, Qt::CaseInsensitive);
    return holds<true>(text, name);
}
