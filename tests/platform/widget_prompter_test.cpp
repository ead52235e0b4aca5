// The real prompter's boxes show texts from files as they are written: a
// language text "<b>x</b>" is never read as rich text.

#include "platform/gui/gui_seams.h"
#include "support/plain_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <functional>

namespace {

const QString k_markup = QStringLiteral("<b>x</b>");

// Looks at the labels of the box that shows next, then closes it.
struct BoxReader {
    BoxReader()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (const QLabel* label : box->findChildren<QLabel*>())
                if (label->text() == k_markup) {
                    found = true;
                    literal = shows_literally(*label);
                }
            box->reject();
        });
        timer.start(5);
    }
    QTimer timer;
    bool found = false;
    bool literal = false;
};

TEST(WidgetPrompter, TextsFromFilesShowLiterally)
{
    struct Case {
        const char* kind;
        std::function<void(WidgetPrompter&)> ask;
    } cases[] = {
        {"message box", [](WidgetPrompter& p) { p.message(k_markup, PromptButtons::ok_cancel, PromptIcon::none, {}); }},
        {"input box", [](WidgetPrompter& p) { p.input(k_markup, {}, {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        WidgetPrompter prompter;
        BoxReader reader;
        c.ask(prompter);
        EXPECT_TRUE(reader.found);
        EXPECT_TRUE(reader.literal);
    }
}

}  // namespace
