#include "app/log.h"

#include "app/settings.h"
#include "platform/test_mode.h"

#include <algorithm>

int log_counter = 0;

namespace {
LogSink g_sink;
}

QString escape_controls(const QString& text)
{
    const auto is_control = [](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0); };
    if (std::none_of(text.cbegin(), text.cend(), is_control))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (!is_control(c)) {
            out += c;
            continue;
        }
        switch (c.unicode()) {
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            break;
        }
    }
    return out;
}

void add_log(const QString& text, int level)
{
    if (level > settings.Logging_Level)
        return;
    ++log_counter;
    // One row of the log pane, which shows every character as it is: a raw
    // control byte would draw as nothing or as a box, and a line break would
    // split the row.
    const QString shown = escape_controls(text);
    test_mode::log("log", QString::number(log_counter) + " " + shown);
    if (g_sink)
        g_sink(log_counter, shown);
}

void set_log_sink(LogSink sink)
{
    g_sink = std::move(sink);
}
