// The real jacketeer program on a virtual X display (Xvfb; the offscreen
// platform when Xvfb is missing): the Cover Templates menu with three cover
// windows open, after one of them closed and after all of them closed; and
// a cover type change that empties a window taking the cover's name from
// its caption and from the assets list. A picture of the screen with the
// menu open after one window closed is kept in the build folder's
// artifacts/covers for a person to look at.

#include "app/settings.h"
#include "app/settings_file.h"
#include "covers/cover_types.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <memory>

namespace {

class CoverMenusEndToEnd : public ProgramEndToEnd {
protected:
    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        if (!inst)
            return;
        // A DVD full cover of a 1 or 2 disc case, Download Module off.
        const SettingsRecord saved = settings;
        load_settings();
        settings.Mode = cover_mode::dvd_full_cover;
        settings.Case_Type = case_size::one_or_two;
        settings.Download_Mode = QStringLiteral("DVD");
        settings.Downloads = false;
        settings.File_Browser = false;
        save_settings();
        settings = saved;
    }
};

TEST_F(CoverMenusEndToEnd, CoverTemplatesMenuStaysUntilTheLastCoverWindowCloses)
{
    const QString shot = artifacts_dir("covers") + "/cover_templates_after_one_closed.png";
    QFile::remove(shot);
    const QStringList script = {
        "do: menu mnu_file_new_cover",
        "do: menu mnu_file_new_cover",
        "do: menu mnu_file_new_cover",
        "do: report menus",
        "do: close-window Cover 2",
        "do: report windows",
        "do: report menus",
        // Both windows left in sight under the open menu.
        "do: menu mnu_windows_cascade",
        "do: grab-menu mnu_cover_templates " + shot,
        "do: close-window Cover 1",
        "do: report menus",
        "do: close-window Cover 3",
        "do: report windows",
        "do: report menus",
        "do: close",
    };
    ASSERT_EQ(run_code(script), 0) << log_text();

    const QStringList menus = lines("menus: ");
    ASSERT_EQ(menus.size(), 4) << log_text();
    EXPECT_TRUE(menus[0].contains(" mnu_cover_templates ")) << menus[0].toStdString();
    EXPECT_TRUE(menus[1].contains(" mnu_cover_templates ")) << menus[1].toStdString();
    EXPECT_TRUE(menus[2].contains(" mnu_cover_templates ")) << menus[2].toStdString();
    EXPECT_FALSE(menus[3].contains("mnu_cover_templates")) << menus[3].toStdString();
    // The other menus of cover work stay.
    EXPECT_TRUE(menus[3].startsWith("menus: mnu_file mnu_view mnu_format")) << menus[3].toStdString();
    EXPECT_EQ(lines("windows: "), (QStringList{"windows: Cover 1 | Cover 3", "windows: "}));

    // The picture: the open drop-down lists the cover types.
    const QImage screen(shot);
    ASSERT_FALSE(screen.isNull()) << log_text();
    EXPECT_GT(screen.width(), 600);
}

TEST_F(CoverMenusEndToEnd, TypeChangeThatEmptiesTheWindowTakesTheCoversName)
{
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(QColor(30, 60, 150));
    const QString alien = inst->root() + "/Alien.jpg";
    ASSERT_TRUE(picture.save(alien));
    const QString before = artifacts_dir("covers") + "/cover_name_before_type_change.png";
    const QString shot = artifacts_dir("covers") + "/cover_name_after_type_change.png";
    QFile::remove(before);
    QFile::remove(shot);
    const QStringList script = {
        "do: menu mnu_file_new_cover",
        "do: drop " + alien,
        "do: report windows",
        "do: report assets",
        // No fold to single fold keeps the picture and its name.
        "do: menu mnu_mode_dvd_no_fold",
        "do: drop " + alien,
        "do: menu mnu_mode_dvd_single_fold",
        "do: report windows",
        "do: report assets",
        "do: grab " + before,
        // To VHS the window is emptied.
        "do: menu mnu_mode_vhs_full",
        "do: report windows",
        "do: report assets",
        "do: grab " + shot,
        "do: close",
    };
    ASSERT_EQ(run_code(script), 0) << log_text();

    EXPECT_EQ(lines("windows: "),
              (QStringList{"windows: Cover 1 - Alien.jpg", "windows: Cover 1 - Alien.jpg", "windows: Cover 1"}))
        << log_text();
    EXPECT_EQ(lines("assets: "), (QStringList{"assets: Alien.jpg/" + cover_mode::dvd_full_cover,
                                              "assets: Alien.jpg/" + cover_mode::dvd_single_fold_inlay, "assets: "}))
        << log_text();
    EXPECT_FALSE(QImage(before).isNull());
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
