// "type" sends its text key by key to the focused field: a line break as
// Return, blanks as written, an escaped backslash as one backslash.

#include "scripted/script_verbs.h"
#include "scripted/widget_verbs.h"
#include "support/event_wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

class WidgetVerbs : public ::testing::Test {
protected:
    void SetUp() override { scripted::add_widget_verbs(); }
    void TearDown() override { script_verbs::clear_verbs(); }
};

TEST_F(WidgetVerbs, TypeTypesIntoTheFocusedField)
{
    // Each case fills both a multi-line and a single-line field but focuses one of them, so text
    // that went to the other field leaves the checked one empty.
    struct Case {
        const char* name;
        bool plain;
        // As a C++ literal, "\\n" puts a backslash and an n into the command, which must be typed
        // as Return. "\\\\n" puts two backslashes and an n there, which must come out as one
        // backslash and an n, not as a line break.
        const char* command;
        QString typed;
    } cases[] = {
        {"a line break", true, "type ab\\ncd", "ab\ncd"},
        {"blanks kept", false, "type two  words", "two  words"},
        {"an escaped backslash", true, "type a\\\\nb", "a\\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget top;
        QPlainTextEdit box(&top);
        QLineEdit line(&top);
        top.show();
        top.activateWindow();
        QWidget* field = c.plain ? static_cast<QWidget*>(&box) : static_cast<QWidget*>(&line);
        field->setFocus();
        // Keys go to whichever field has the focus, so the command runs after this wait.
        run_events_until([field] { return QApplication::focusWidget() == field; }, 5000);
        ASSERT_TRUE(script_verbs::run_command(QString::fromLatin1(c.command)));
        EXPECT_EQ(c.plain ? box.toPlainText() : line.text(), c.typed);
    }
}

}  // namespace
