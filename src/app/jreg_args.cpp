/*
 * Splits a command line into options and positional texts, and turns values into printable text or
 * bytes and back. The functions share no state, but append_quoted_utf8 falls back on quoted for
 * bytes that are not UTF-8, so both must keep the same escapes. Bad input to the two parsers gives
 * std::nullopt, never a partial result.
 */
#include "app/jreg_args.h"

#include <cctype>

namespace jreg {

std::optional<Args> parse_args(const QStringList& all, QString* error)
{
    Args args;
    bool options = true;
    for (int i = 1; i < all.size(); ++i) {
        const QString& a = all[i];
        // Only the first "--" is dropped: once options is false, a second "--" or a "--type" is
        // kept as positional.
        if (options && a == "--") {
            options = false;
        } else if (options && (a == "--help" || a == "-h")) {
            args.help = true;
        } else if (options && (a == "--type" || a.startsWith("--type="))) {
            QString n;
            if (a == "--type") {
                if (i + 1 >= all.size()) {
                    *error = "--type needs a number";
                    return std::nullopt;
                }
                n = all[++i];
            } else {
                // Skips the 7 characters of "--type=": "--type=4" leaves "4", and "--type=" leaves
                // an empty text, which fails the number test below.
                n = a.mid(7);
            }
            bool ok = false;
            args.type = n.toInt(&ok);
            if (!ok || *args.type < 0) {
                *error = "--type needs a number: " + n;
                return std::nullopt;
            }
        } else if (options && a.startsWith("--")) {
            *error = "unknown option " + a;
            return std::nullopt;
        } else {
            args.positional << a;
        }
    }
    return args;
}

QString hex_text(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(','));
}

std::optional<QByteArray> parse_hex(QString text)
{
    text.remove(u',');
    text.remove(u' ');
    const QByteArray latin = text.toLatin1();
    // Two digits make a byte, so "1,02" is refused: without its comma it is "102", three digits.
    if (latin.size() % 2 != 0)
        return std::nullopt;
    // fromHex skips characters that are not hexadecimal, so they have to be refused before it
    // runs.
    for (const char c : latin)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    return QByteArray::fromHex(latin);
}

QString quoted(const QString& text)
{
    QString out = "\"";
    for (const QChar c : text) {
        if (c == u'\\')
            out += "\\\\";
        else if (c == u'"')
            out += "\\\"";
        else if (c == u'\n')
            out += "\\n";
        else if (c == u'\r')
            out += "\\r";
        else if (c == u'\t')
            out += "\\t";
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QString("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            out += c;
    }
    return out + "\"";
}

void append_quoted_utf8(QByteArray* out, QByteArrayView utf8)
{
    // Written in place, the room for the longest escaping made once: a dump
    // goes through this for every text it prints.
    const qsizetype start = out->size();
    // Two quotes and at most four bytes for each input byte, as 0x01 becomes \x01: 3 bytes reserve
    // 14.
    out->resize(start + 2 + 4 * utf8.size());
    char* w = out->data() + start;
    *w++ = '"';
    bool checked = false;  // whether the bytes are known to be UTF-8
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 && !checked) {
            // Bytes that are no UTF-8 read as a text with replacement characters.
            if (!utf8.isValidUtf8()) {
                // Drops the half-written text but keeps what out held before the call.
                out->resize(start);
                out->append(quoted(QString::fromUtf8(utf8)).toUtf8());
                return;
            }
            checked = true;
        }
        // quoted() escapes ASCII characters only, and in UTF-8 every byte of
        // any other character is 0x80 or above: escaping the bytes escapes
        // the text.
        if (c >= 0x20 && c != 0x7f && c != '\\' && c != '"') {
            *w++ = ch;
            continue;
        }
        *w++ = '\\';
        switch (c) {
        case '\\':
        case '"':
            *w++ = ch;
            break;
        case '\n':
            *w++ = 'n';
            break;
        case '\r':
            *w++ = 'r';
            break;
        case '\t':
            *w++ = 't';
            break;
        default: {
            static const char digits[] = "0123456789abcdef";
            *w++ = 'x';
            *w++ = digits[c >> 4];
            *w++ = digits[c & 0xf];
        }
        }
    }
    *w++ = '"';
    // w stands just past the closing quote, so this cuts off the unused room.
    out->resize(w - out->constData());
}

}  // namespace jreg
