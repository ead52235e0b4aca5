#include "app/jreg_args.h"

#include <cctype>

namespace jreg {

std::optional<Args> parse_args(const QStringList& all, QString* error)
{
    Args args;
    bool options = true;
    for (int i = 1; i < all.size(); ++i) {
        const QString& a = all[i];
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
    if (latin.size() % 2 != 0)
        return std::nullopt;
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

}  // namespace jreg
