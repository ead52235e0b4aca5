#include "support/qt_print.h"

#include <cstdio>
#include <ostream>

namespace {

// One byte of a quoted text: as it is unless it must be escaped; bytes of
// 0x80 and above are written as they are only when utf8 (a QString's text).
void put_byte(unsigned char c, bool utf8, std::ostream& os)
{
    switch (c) {
    case '"':
        os << "\\\"";
        return;
    case '\\':
        os << "\\\\";
        return;
    case '\n':
        os << "\\n";
        return;
    case '\r':
        os << "\\r";
        return;
    case '\t':
        os << "\\t";
        return;
    default:
        break;
    }
    if (c < 0x20 || c == 0x7f || (c >= 0x80 && !utf8)) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
        os << escaped;
        return;
    }
    os << static_cast<char>(c);
}

void put_quoted(const QByteArray& bytes, bool utf8, std::ostream& os)
{
    os << '"';
    for (const char c : bytes)
        put_byte(static_cast<unsigned char>(c), utf8, os);
    os << '"';
}

}  // namespace

void PrintTo(const QString& text, std::ostream* os)
{
    put_quoted(text.toUtf8(), true, *os);
}

void PrintTo(const QStringList& list, std::ostream* os)
{
    if (list.isEmpty()) {
        *os << "{}";
        return;
    }
    *os << "{ ";
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            *os << ", ";
        PrintTo(list[i], os);
    }
    *os << " }";
}

void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    constexpr qsizetype shown = 256;
    if (bytes.size() <= shown) {
        put_quoted(bytes, false, *os);
        return;
    }
    put_quoted(bytes.first(shown), false, *os);
    *os << "... (" << bytes.size() << " bytes)";
}
