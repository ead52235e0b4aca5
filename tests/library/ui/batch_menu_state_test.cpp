// View > Multi-Print and View > Multi-Download follow the Download Module as
// the View menu shows it: a cover type that switches the work modes off
// under the module's check mark (the text cover, VHS) leaves both usable
// once a type that prints in batches is chosen again, and choosing one
// starts the batch with the module on.

#include "app/app_state.h"
#include "app/settings.h"
#include "library/ui/library_ui_fixture.h"

#include <QAction>
#include <QMenu>

namespace {

using BatchMenuStateTest = LibraryUiFixture;

TEST_F(BatchMenuStateTest, BatchCommandsFollowTheDownloadModuleAfterAnyCoverType)
{
    struct Case {
        const char* cover_type;  // the Cover Templates item chosen first
        const char* batch;       // the View item chosen afterwards
    } cases[] = {
        {"mnu_mode_dvd_txt", "mnu_view_multidownload"},
        {"mnu_mode_dvd_txt", "mnu_view_multiprint"},
        {"mnu_mode_vhs_full", "mnu_view_multidownload"},
        {"mnu_mode_vhs_full", "mnu_view_multiprint"},
        // A type that keeps the work modes, for comparison.
        {"mnu_mode_jewel", "mnu_view_multiprint"},
    };
    // A cover window, which every cover type lays out.
    menu("mnu_file_new_cover")->trigger();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cover_type) + " / " + c.batch);
        if (!menu("mnu_view_download")->isChecked())
            menu("mnu_view_download")->trigger();
        ASSERT_TRUE(settings.Downloads);
        menu(c.cover_type)->trigger();
        // Back to a DVD case, which prints in batches.
        menu("mnu_mode_case_1")->trigger();
        ASSERT_TRUE(menu("mnu_view_download")->isChecked());

        emit main->menu("mnu_view")->aboutToShow();
        EXPECT_TRUE(menu("mnu_view_multidownload")->isEnabled());
        EXPECT_TRUE(menu("mnu_view_multiprint")->isEnabled());
        EXPECT_TRUE(menu("mnu_view_multiprint")->isVisible());
        EXPECT_FALSE(menu("mnu_view_multiupload")->isEnabled());

        // The batch runs over the catalogue, as the module says.
        menu(c.batch)->trigger();
        EXPECT_TRUE(menu(c.batch)->isChecked());
        EXPECT_TRUE(settings.MultiPrint);
        EXPECT_TRUE(settings.Downloads);
        EXPECT_EQ(multi_download, QString(c.batch) == "mnu_view_multidownload");
        menu(c.batch)->trigger();
        EXPECT_FALSE(settings.MultiPrint);
    }
}

}  // namespace
