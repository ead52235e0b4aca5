#pragma once
// How the library's log lines name a title, file or number: in double quotes.

#include <QString>

inline QString in_quotes(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}
