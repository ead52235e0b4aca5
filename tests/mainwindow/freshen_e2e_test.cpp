// Help > Freshen in the real jacketeer program: the updater is started and
// the program leaves by the road of the close box, so every open window
// gets its close step and the settings and placements are saved. The
// installation's own freshen shows the first page of its wizard.

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "covers/cover_types.h"
#include "support/installation.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

TEST(HelpFreshen, ClosesEveryWindowSavesSettingsAndPlacementAndStartsFreshen)
{
    Installation inst;
    {
        const SettingsRecord kept = settings;
        load_settings();
        settings.Mode = cover_mode::dvd_full_cover;
        settings.Case_Type = case_size::one_or_two;
        settings.Download_Mode = QStringLiteral("DVD");
        save_settings();
        settings = kept;
    }
    inst.set_script({
        "do: menu mnu_file_new_cover",
        "do: menu mnu_file_new_cover",
        // A change that lives only in memory until the settings are saved.
        "do: menu mnu_mode_vhs_full",
        "do: report windows",
        "do: menu mnu_help_freshen",
        // Not reached: the program has ended.
        "do: report windows",
    });
    ASSERT_EQ(inst.run("jacketeer", {}, 60000), 0) << inst.log_lines().join('\n').toStdString();
    ASSERT_TRUE(inst.wait_for_log("freshen-page: 1", 20000)) << inst.log_lines().join('\n').toStdString();

    const QStringList log = inst.log_lines();
    const qsizetype started = log.indexOf("start: freshen");
    const qsizetype ended = log.indexOf("exit: 0");
    ASSERT_GE(started, 0) << log.join('\n').toStdString();
    EXPECT_LT(started, ended);
    EXPECT_EQ(log.filter(QRegularExpression("^windows: ")), QStringList{"windows: Cover 1 | Cover 2"});

    // The settings file took the change made in the session.
    const SettingsRecord kept = settings;
    load_settings();
    const SettingsRecord saved = settings;
    settings = kept;
    EXPECT_EQ(saved.Mode, cover_mode::vhs_full_cover);

    // The main window's placement and panes, and the placement the cover
    // windows' own close steps store.
    for (const char* name : {"top", "left", "width", "height"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(reg_get_value(HKEY_CURRENT_USER, reg_keys::main_window, name).isValid());
        EXPECT_TRUE(reg_get_value(HKEY_CURRENT_USER, reg_keys::cover_window, name).isValid());
    }
    EXPECT_TRUE(reg_get_value(HKEY_CURRENT_USER, reg_keys::main_window_bottom, "bottom_height").isValid());
}

}  // namespace
