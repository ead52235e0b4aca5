// The cover windows' verbs on a real cover window in the test process: a
// drop reaches the active cover window as a user's drop of files does, and
// says so when there is none.

#include "app/app_state.h"
#include "app/log.h"
#include "covers/cover_services.h"
#include "covers/ui/cover_ui_fixture.h"
#include "covers/ui/cover_ui_services.h"
#include "covers/ui/cover_windows.h"
#include "library/ui/open_files.h"
#include "mainwindow/frm_main.h"
#include "scripted/cover_verbs.h"
#include "scripted/script_verbs.h"
#include "support/env_guard.h"
#include "support/file_contents.h"
#include "support/provider_hooks.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

namespace {

class CoverVerbs : public CoverUiFixture {
protected:
    void SetUp() override
    {
        CoverUiFixture::SetUp();
        make_main_window();
        // After the main window, which takes the log for its list.
        set_log_sink([this](int, const QString& line) { log << line; });
    }

    void TearDown() override
    {
        script_verbs::clear_verbs();
        release_main_window();
        CoverUiFixture::TearDown();
    }
};

TEST_F(CoverVerbs, ScriptedDropReachesTheActiveWindowOrSaysThereIsNone)
{
    scripted::add_cover_verbs();
    const QString test_log = root.root() + "/test.log";
    EnvGuard env;
    env.set("JACKETEER_TEST_LOG", test_log);
    QStringList opened;
    ScopedHooks<LibraryHooks> library;
    library->on_open_file = [&opened] {
        opened << open_path;
        open_path.clear();
    };
    const QString a = root.root() + "/a.jpg";
    const QString b = root.root() + "/b.gif";

    // No cover window yet: the drop only says so.
    EXPECT_TRUE(script_verbs::run_command("drop " + a));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(read_lines(test_log), QStringList{"do: drop: there is no cover window"});

    QFile::remove(test_log);
    main->show();
    open_cover_window();
    EXPECT_TRUE(script_verbs::run_command("drop " + a + " " + b));
    EXPECT_EQ(opened, QStringList({a, b}));
    for (const QString& line : read_lines(test_log))
        EXPECT_FALSE(line.startsWith("do: ")) << line.toStdString();
}

}  // namespace
