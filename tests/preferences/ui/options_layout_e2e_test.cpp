// The real jacketeer on a virtual display (the offscreen platform when Xvfb
// is missing): a picture named on the command line shows in a cover window;
// Tools > Options > Save & Exit keeps it when no work mode changed and lays
// the window out afresh (emptied) when the Download Module was ticked. The
// main window after each save is kept in the build folder's
// artifacts/preferences.

#include "app/settings.h"
#include "app/settings_file.h"
#include "covers/cover_types.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

class OptionsLayoutOnScreen : public ProgramEndToEnd {
protected:
    // A DVD full cover, no work mode on, every log line.
    static void save_plain_settings()
    {
        const SettingsRecord saved = settings;
        load_settings();
        settings.Mode = cover_mode::dvd_full_cover;
        settings.Case_Type = case_size::one_or_two;
        settings.Downloads = false;
        settings.File_Browser = false;
        settings.MultiPrint = false;
        settings.Show_Logging = false;
        save_settings();
        settings = saved;
    }
};

TEST_F(OptionsLayoutOnScreen, SaveAndExitEmptiesTheCoverOnlyWhenTheWorkModeChanged)
{
    const QColor colour(40, 150, 170);
    QImage picture(500, 340, QImage::Format_RGB32);
    picture.fill(colour);
    const QString jpg = inst->root() + "/Harbour.jpg";
    ASSERT_TRUE(picture.save(jpg, "JPEG"));

    struct Case {
        const char* name;
        QStringList edits;  // script lines run in the open dialog
        bool picture_kept;
    } cases[] = {
        {"nothing changed", {}, true},
        {"another tab's box changed", {"do: on-modal tab 0", "do: on-modal check chk_logging on"}, true},
        {"Download Module ticked", {"do: on-modal tab 0", "do: on-modal check chk_download on"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save_plain_settings();
        const QString shot =
            fresh_artifact("preferences", QString("options_saved_%1.png").arg(QString(c.name).replace(' ', '_')));
        QStringList script = {"do: menu mnu_tool_options"};
        script << c.edits << "do: on-modal press cmd_save 1"
               << "do: report windows"
               << "do: grab " + shot << "do: menu mnu_file_exit";
        ASSERT_EQ(run_code(script, {jpg}), 0) << log_text();
        EXPECT_TRUE(inst->log_lines().contains("modal: Options press cmd_save 1")) << log_text();
        EXPECT_EQ(lines("do: ").size(), 0) << log_text();
        EXPECT_EQ(lines("windows: ").size(), 1) << log_text();
        EXPECT_TRUE(lines("windows: ").value(0).startsWith("windows: Cover 1")) << log_text();
        const QImage window(shot);
        ASSERT_FALSE(window.isNull());
        if (c.picture_kept)
            EXPECT_GT(pixels_of(window, colour), 5000);
        else
            EXPECT_LT(pixels_of(window, colour), 100);
    }
}

}  // namespace
