// Save & Exit of the options dialog lays the cover out again only when what
// the layout depends on changed: the two work-mode boxes (whose new values
// the main window applies first) or the cover type. Laying out empties the
// active cover window, so a save that changed something else keeps it.

#include "app/settings.h"
#include "covers/cover_types.h"
#include "preferences/ui/frm_options.h"
#include "preferences_ui_fixture.h"
#include "support/provider_hooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>

#include <functional>

namespace {

class OptionsLayoutTest : public PreferencesUiTest {
protected:
    void SetUp() override
    {
        PreferencesUiTest::SetUp();
        settings = SettingsRecord{};
        settings.Search_Mode = "JK";
        settings.List_Frequency = 7;
        settings.Case_Type = case_size::one_or_two;
    }
};

TEST_F(OptionsLayoutTest, SaveLaysTheCoverOutOnlyWhenItsWorkModeOrTypeChanged)
{
    struct Case {
        const char* name;
        bool downloads, multiprint;              // the settings when the dialog opens
        std::function<void(frm_options&)> edit;  // what the user changes
        std::function<void()> work_mode;         // what applying the work mode does
        int layouts;                             // layout_cover calls of the save
    } cases[] =
        {
            {"nothing changed", false, false, [](frm_options&) {}, {}, 0},
            {"nothing changed, both modules on", true, true, [](frm_options&) {}, {}, 0},
            {"other boxes only",
             true,
             false,
             [](frm_options& d) {
        d.chk_logging->setChecked(!d.chk_logging->isChecked());
        d.sld_jpeg->setValue(95);
        d.cmb_search->setCurrentIndex(3);
             },
             {},
             0},
            {"Download Module ticked", false, false, [](frm_options& d) { d.chk_download->setChecked(true); }, {}, 1},
            {"Download Module unticked", true, false, [](frm_options& d) { d.chk_download->setChecked(false); }, {}, 1},
            {"Multi-Print ticked", true, false, [](frm_options& d) { d.chk_multiprint->setChecked(true); }, {}, 1},
            {"a box ticked and unticked again",
             false,
             false,
             [](frm_options& d) {
        d.chk_multiprint->setChecked(true);
        d.chk_multiprint->setChecked(false);
             },
             {},
             0},
      // The work mode the main window applies is what counts.
        {"the cover type changed while applying", false, false, [](frm_options&) {},
         [] { settings.Mode = cover_mode::vhs_full_cover; }, 1},
      };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.Downloads = c.downloads;
        settings.MultiPrint = c.multiprint;
        settings.Mode = cover_mode::dvd_full_cover;
        WorkModeHost host;
        host.on_apply_work_mode = c.work_mode;
        ScopedHooks<CoverHooks> covers;
        int layouts = 0;
        covers->on_layout_cover = [&] { ++layouts; };
        frm_options dialog;
        c.edit(dialog);
        dialog.cmd_save_Click(1);
        EXPECT_EQ(layouts, c.layouts);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

}  // namespace
