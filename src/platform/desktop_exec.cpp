/*
 * Builds an Exec value in two layers: exec_value quotes each word for the command line, joins them
 * with blanks, then escapes the whole line as a desktop string, because the desktop undoes the
 * string escapes first.
 */
#include "platform/desktop_exec.h"

namespace desktop_exec {
namespace {

// The characters that make an argument need quotes.
bool reserved(QChar c)
{
    static const QString chars = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return chars.contains(c);
}

}  // namespace

QString quote_argument(const QString& argument, bool always_quote)
{
    // Unquoted, an empty argument would vanish between the blanks of the joined line.
    bool quote = always_quote || argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || reserved(c);
    QString out;
    out.reserve(argument.size() + 8);
    if (quote)
        out += QLatin1Char('"');
    for (const QChar c : argument) {
        // The string layer doubles this backslash later: a$b becomes "a\$b" here and "a\\$b" in
        // the file.
        if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            out += QLatin1Char('\\');
        out += c;
        if (c == u'%')
            out += c;
    }
    if (quote)
        out += QLatin1Char('"');
    return out;
}

QString escape_string(const QString& value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString exec_value(const QString& program, const QStringList& arguments, const QString& field_code)
{
    QStringList words{quote_argument(program, true)};
    for (const QString& a : arguments)
        words << quote_argument(a);
    // Added as it is, since quote_argument would turn %f into a literal %%f.
    if (!field_code.isEmpty())
        words << field_code;
    return escape_string(words.join(QLatin1Char(' ')));
}

}  // namespace desktop_exec
