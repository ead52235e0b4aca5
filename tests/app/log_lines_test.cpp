#include "app/log.h"
#include "app/settings.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace {

// The log pane's rows as add_log hands them over; the level, the counter
// and the sink are put back afterwards.
class LogLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_level = settings.Logging_Level;
        saved_counter = log_counter;
        settings.Logging_Level = 3;
        set_log_sink([this](int, const QString& text) { rows << text; });
    }
    void TearDown() override
    {
        set_log_sink({});
        settings.Logging_Level = saved_level;
        log_counter = saved_counter;
    }

    QStringList rows;
    decltype(settings.Logging_Level) saved_level = 0;
    int saved_counter = 0;
};

// A name read from a damaged file reaches the pane as one readable row:
// every control character written out, every other character (accents,
// symbols, a backslash) as it is.
TEST_F(LogLinesTest, ControlCharactersAreWrittenOutAndNothingElseChanges)
{
    const struct Case {
        const char* name;
        QString text;
        QString shown;
    } cases[] = {
        {"plain", "Refused the cover name \"Amélie\"", "Refused the cover name \"Amélie\""},
        {"tab, line feed, carriage return", "a\tb\nc\rd", "a\\tb\\nc\\rd"},
        {"C0 bytes", QString("x") + QChar(0x01) + QChar(0x1f) + "y", "x\\x01\\x1fy"},
        {"DEL and C1", QString("x") + QChar(0x7f) + QChar(0x85) + QChar(0x9f) + "y", "x\\x7f\\x85\\x9fy"},
        {"the first printable characters after them", QString(QChar(0x20)) + QChar(0xa0) + "~\\",
         QString(QChar(0x20)) + QChar(0xa0) + "~\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows.clear();
        add_log(c.text, 1);
        EXPECT_EQ(rows, QStringList{c.shown});
        EXPECT_EQ(escape_controls(c.text), c.shown);
    }
}

}  // namespace
