#pragma once
// A main window in the test process over a temporary installation: the
// program's state as at process start, the shipped language file, a new
// user's default settings, the fixture catalogue on request, and the main
// window's services restored after each test.

#include "app/settings.h"
#include "mainwindow/frm_main.h"
#include "platform/file_dialogs.h"
#include "platform/prompter.h"
#include "platform/url_opener.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <memory>

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the window at a fixed size, as the start-up would have it.
    void show_main(int width = 1200, int height = 800);

    // Puts the fixture catalogue into the program folder.
    void install_catalogue();

    // Writes a JPEG width x height pixels into Covers/<media>/<name>.
    QString make_cover(const QString& media, const QString& name, int width, int height);

    // The texts of the log list, in order.
    QStringList log_rows() const;

    // A left-button press, a move by (dx, dy) pixels and a release on a
    // splitter; the splitter reports the move as (dx, dy) from its inner
    // top left.
    static void drag(QWidget* w, int dx, int dy);
    static void click(QWidget* w);

    TempRoot root;
    ScriptedPrompter prompts;
    RecordingUrlOpener urls;
    ScriptedFileDialogs dialogs;
    std::unique_ptr<frm_main> main;
};
