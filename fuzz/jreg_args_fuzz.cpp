// jreg's command line and value texts over arbitrary input (arguments split
// at NUL bytes): the options never swallow a positional argument they do not
// own, hexadecimal bytes read back as written, and a quoted text is one line
// of printable characters that starts and ends with a quote, made from the
// input's bytes or from the text they read as alike.

#include "fuzz_support.h"

#include "app/jreg_args.h"

#include <cstdint>

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytes_of(data, size);
    QStringList all{"jreg"};
    for (const QByteArray& part : bytes.split('\0'))
        all << QString::fromUtf8(part);

    QString error;
    if (const std::optional<jreg::Args> args = jreg::parse_args(all, &error)) {
        check(args->positional.size() < all.size());
        check(!args->type || *args->type >= 0);
        for (const QString& p : args->positional)
            check(all.contains(p));
    } else {
        check(!error.isEmpty());
    }

    // Hexadecimal: what parse_hex takes, hex_text writes back the same way.
    const QString text = QString::fromUtf8(bytes);
    if (const std::optional<QByteArray> parsed = jreg::parse_hex(text)) {
        QString digits = text;
        digits.remove(u',').remove(u' ');
        check(parsed->size() * 2 == digits.size());
        check(jreg::hex_text(*parsed).remove(u',') == digits.toLower());
    }
    check(jreg::parse_hex(jreg::hex_text(bytes)) == bytes);

    const QString q = jreg::quoted(text);
    check(q.size() >= 2 && q.startsWith(u'"') && q.endsWith(u'"'));
    for (const QChar c : q)
        check(c.unicode() >= 0x20 && c.unicode() != 0x7f);
    // The dump's way, from the bytes, gives the same bytes.
    QByteArray utf8;
    jreg::append_quoted_utf8(&utf8, bytes);
    check(utf8 == q.toUtf8());
    return 0;
}
