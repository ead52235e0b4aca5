#pragma once
// What the cover window tests share: a main window in the test process with
// the scripted prompter and a recording printer in place, the log lines
// recorded, and the program's services put back as they were when the test
// ends.

#include "covers/cover_services.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/main_services.h"
#include "platform/print/recording_printer.h"
#include "platform/prompter.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

class QWidget;

class CoverUiFixture : public ::testing::Test {
protected:
    // The program's state as at process start, before and after each test.
    void SetUp() override;
    void TearDown() override;

    // The settings a test starts from (a DVD full cover for a 1 or 2 disc
    // case, log level 3), with no multi mode on.
    static void reset_settings();
    // Copies the shipped language file below the root and reads English.
    void use_shipped_language();
    // The scripted prompter and the recording printer installed, the cover
    // placement key made, and the services saved for release_main_window.
    void install_fakes();
    // Lets the main window go, then puts back the services.
    void release_main_window();

    // Closes a window as its close box does and lets it go.
    void close(QWidget* window);
    // Runs posted events, deferred deletes included.
    static void settle();

    TempRoot root;
    ScriptedPrompter prompts;
    RecordingPrinter recording;
    std::unique_ptr<frm_main> main;
    QStringList log;

private:
    MainServices m_saved_main;
    CoverServices m_saved_covers;
};
