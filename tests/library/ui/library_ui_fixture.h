#pragma once
// A main window in the test process with the cover windows' and the
// library's services installed as at start, over a temporary installation
// (the built programs in its program folder, the shipped language file, no
// settings file and no catalogue). The request values of Varevu are read and
// written as the program does; Varevu itself is a RecordingLauncher until a
// test asks for the real one.

#include "mainwindow/frm_main.h"
#include "platform/prompter.h"
#include "support/installation.h"
#include "support/provider_hooks.h"
#include "support/recording_host.h"
#include "support/recording_launcher.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class LibraryUiFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The real varevu of the installation, started by the program's own
    // launcher, fetching from the given web hosts (the second one dead when
    // empty) with a long low-speed limit so that a slow answer is waited for.
    void use_real_varevu(const QString& main_host_name, const QString& second_host_name = {});

    // Lists titles in the side pane and selects one as a click does.
    void list_titles(const QStringList& titles);
    void select_title(const QString& title);
    // Presses the side pane's Download button.
    void press_download();

    // Exactly one program was started: the installation's varevu, hidden,
    // with its one request argument.
    void expect_one_hidden_varevu_start() const;

    // A request value of Varevu's key; std::nullopt when absent.
    static std::optional<QString> value(const QString& name);
    static void set_value(const QString& name, const QString& text);

    // The texts of the main window's log list, in order.
    QStringList log_rows() const;
    // A language text.
    static QString text(const char* key);
    // The log text "TEXT "title"".
    static QString titled(const QString& what, const QString& title);

    // Writes a JPEG width x height into Covers/<media>/<name>.
    QString make_cover(const QString& media, const QString& name, int width = 40, int height = 30);
    QString cover_path(const QString& media, const QString& name) const;

    // The main window's menu item (mnu_view_multiprint ...).
    QAction* menu(const char* name) const;

    // Runs the event loop until pred holds or timeout_ms passed.
    static bool run_until(const std::function<bool()>& pred, int timeout_ms);

    Installation root{Installation::Start::first};
    ScriptedPrompter prompts;
    RecordingLauncher launcher;
    std::unique_ptr<frm_main> main;
    // Made after the main window; let go before it.
    std::optional<RecordingHost> host;
    std::optional<ScopedHooks<LibraryServiceHooks>> services;
    std::optional<ScopedHooks<CoverLibraryHooks>> cover_library;
};
