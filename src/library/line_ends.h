#pragma once

#include <QChar>

// The line ends of the lists and the catalogue: a carriage return, a line
// feed, or both; a decoded character or a raw Windows-1252 byte.
inline bool is_line_end(QChar c)
{
    return c == u'\r' || c == u'\n';
}

inline bool is_line_end(char c)
{
    return c == '\r' || c == '\n';
}
