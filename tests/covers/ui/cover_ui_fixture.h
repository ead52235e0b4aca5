#pragma once
// What the cover window tests share: a main window in the test process with
// the scripted prompter and a recording printer in place, the log lines
// recorded, and the program's services put back as they were when the test
// ends.

#include "covers/cover_services.h"
#include "mainwindow/frm_main.h"
#include "platform/print/recording_printer.h"
#include "platform/prompter.h"
#include "support/provider_hooks.h"
#include "support/recording_host.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <optional>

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
    // placement key made, and every provider at its default.
    void install_fakes();
    // The settings reset, the fakes and the cover services installed, and
    // the main window made.
    void make_main_window();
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
    // Made after the main window when a test records the status texts; let
    // go before it.
    std::optional<RecordingHost> host;
    // Test hooks over the library's operations and the cover services,
    // when a test installs them; let go before the providers are reset.
    std::optional<ScopedHooks<LibraryHooks>> library_hooks;
    std::optional<ScopedHooks<CoverServiceHooks>> cover_service_hooks;
};
