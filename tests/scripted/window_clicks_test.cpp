// A scripted answer presses a window's button as a user does: only a shown,
// enabled one, the member of a control array by its index, and the test log
// says why when there is none to press.

#include "scripted/window_clicks.h"

#include "support/env_guard.h"
#include "support/file_contents.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>

#include <QFile>

#include <string>

namespace {

TEST(WindowClicks, OnlyAButtonAUserCouldClickIsPressed)
{
    QTemporaryDir dir;
    EnvGuard env;
    env.set("JACKETEER_TEST_LOG", dir.filePath("test.log"));
    QDialog window;
    window.setWindowTitle("Print");
    QStringList clicked;
    const auto button = [&](const char* name, int index, int x) {
        auto* b = new QPushButton(QString::fromLatin1(name), &window);
        b->setObjectName(QString::fromLatin1(name));
        if (index >= 0)
            b->setProperty("index", index);
        b->move(x, 0);
        QObject::connect(b, &QPushButton::clicked, [&clicked, name, index] {
            clicked << QString::fromLatin1(name) + (index >= 0 ? QString::number(index) : QString());
        });
        return b;
    };
    button("cmd_print", -1, 0);
    button("cmd_hidden", -1, 100)->hide();
    button("cmd_off", -1, 200)->setEnabled(false);
    button("Command1", 0, 300);
    button("Command1", 1, 400);
    window.show();

    struct Case {
        const char* name;
        int index;
        bool pressed;
        const char* clicked;  // the handler that ran; the log line when none did
    } cases[] = {
        {"cmd_print", -1, true, "cmd_print"},
        {"Command1", 1, true, "Command11"},
        {"Command1", 0, true, "Command10"},
        {"cmd_hidden", -1, false, "do: press: cmd_hidden is hidden or disabled in Print"},
        {"cmd_off", -1, false, "do: press: cmd_off is hidden or disabled in Print"},
        {"cmd_nothing", -1, false, "do: press: no button cmd_nothing in Print"},
        {"Command1", 2, false, "do: press: no button Command1 in Print"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.index));
        clicked.clear();
        QFile::remove(dir.filePath("test.log"));
        EXPECT_EQ(scripted::press_in(window, QString::fromLatin1(c.name), c.index), c.pressed);
        if (c.pressed) {
            EXPECT_EQ(clicked, QStringList{QString::fromLatin1(c.clicked)});
            EXPECT_TRUE(read_lines(dir.filePath("test.log")).isEmpty());
        } else {
            EXPECT_TRUE(clicked.isEmpty());
            EXPECT_EQ(read_lines(dir.filePath("test.log")), QStringList{QString::fromLatin1(c.clicked)});
        }
    }
}

}  // namespace
