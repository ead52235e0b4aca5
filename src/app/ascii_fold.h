#pragma once
// Case-blind comparison of plain ASCII text without lower-case copies: the
// catalogue compares every title with languages and search words, and most
// titles are plain ASCII, where no other character folds to an ASCII one.

#include <QStringView>

// True when every character is below 0x80.
bool is_ascii(QStringView text);

// 'A' to 'Z' lowered; any other character as it is.
inline char16_t ascii_lower(char16_t c)
{
    return c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : c;
}

// Whether text, lowered, holds lower (ASCII, already in lower case) at
// position at.
bool ascii_lower_starts_with(QStringView text, qsizetype at, QStringView lower);

// Whether text, lowered, holds lower (ASCII, already in lower case)
// anywhere.
bool ascii_lower_contains(QStringView text, QStringView lower);

// Whether text contains name without regard to case: the quick way when
// both are plain ASCII, Qt's case folding otherwise.
bool contains_nocase(QStringView text, QStringView name);
