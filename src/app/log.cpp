#include "app/log.h"

#include "app/settings.h"
#include "platform/test_mode.h"

int log_counter = 0;

namespace {
LogSink g_sink;
}

void add_log(const QString& text, int level)
{
    if (level > settings.Logging_Level)
        return;
    ++log_counter;
    test_mode::log("log", QString::number(log_counter) + " " + text);
    if (g_sink)
        g_sink(log_counter, text);
}

void set_log_sink(LogSink sink)
{
    g_sink = std::move(sink);
}
