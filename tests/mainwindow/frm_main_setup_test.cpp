// The set-up of the main window from the settings and the registry.

#include "main_window_fixture.h"
#include "support/provider_hooks.h"

#include "app/app_state.h"
#include "app/language.h"
#include "app/log.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "covers/cover_templates_menu.h"
#include "editor/color_pane.h"
#include "mainwindow/side_pane_controls.h"
#include "mainwindow/splitter_bar.h"
#include "platform/gui/window_icons.h"
#include "support/env_guard.h"
#include "support/file_contents.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>

#include <functional>

namespace {

// Runs form_controls() on a freshly shown main window and checks what it makes of saved settings
// and registry values: pane sizes, title list, menu checks, swatches, the file filter and the log.
// A test first puts its values in place, then calls form_controls(), since that call is what reads
// them. Tests with several cases tear the fixture down and set it up again for each, so no case
// sees the window of the one before. The last tests cover the start-up flag, which decides whether
// the section box reacts, and steps that fail without stopping the ones after them.
const QString& k_bottom = reg_keys::main_window_bottom;
const QString& k_dlbar = reg_keys::main_window_dlbar;

// Adds a title catalogue, a covers folder and a swatch file to the base fixture, so that
// form_controls() finds what it reads. Tests may call TearDown() and SetUp() themselves as long as
// they do so in pairs, because the framework still runs one TearDown() at the end.
class SetupTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        install_catalogue();
        QDir().mkpath(root.covers_dir());
        QDir().mkpath(root.program_dir() + "/swatches");
        QFile::copy(QString(JK_SOURCE_DIR) + "/data/swatches/Default.swt",
                    root.program_dir() + "/swatches/Default.swt");
        // The folders and files above are in place before the window is shown.
        show_main();
        // The frame's width in twips, 15 to a pixel, from which the default bar places are worked
        // out. It is measured anew at each SetUp(), so it belongs to the current window.
        window_twips = main->frameGeometry().width() * 15.0;
    }

    // Takes exactly five strings: four for the bottom key in the order of names, then the side
    // pane's width. An empty string writes no value, which tests a missing entry, while "0" is
    // stored as a real zero. Both keys are created in either case.
    void store_panes(const QStringList& values)
    {
        reg_create_key(HKEY_CURRENT_USER, k_bottom);
        reg_create_key(HKEY_CURRENT_USER, k_dlbar);
        const char* names[] = {"logs_left", "preview_left", "assets_left", "bottom_height"};
        for (int i = 0; i < 4; ++i)
            if (!values[i].isEmpty())
                reg_set_value(HKEY_CURRENT_USER, k_bottom, names[i], values[i]);
        if (!values[4].isEmpty())
            reg_set_value(HKEY_CURRENT_USER, k_dlbar, "width", values[4]);
    }

    // Lists the checked cover templates in the order of the menu table and skips names for which
    // the window has no action. Comparing the result with a one-item list therefore also proves
    // that no second template is checked.
    QStringList checked_template_items() const
    {
        QStringList out;
        for (const CoverMenuItemInfo& i : cover_menu_items())
            if (main->item(i.name) && main->item(i.name)->isChecked())
                out << i.name;
        return out;
    }

    double window_twips = 0;
};

}  // namespace

// Missing, valid, too small and unreadable values each have their own outcome. Missing bar places
// become 40% and 60% of the window, so a frame of 12000 twips gives 4800 and 7200. Text that is no
// number leaves the preview at 5280 instead, not at the 40%. A side pane stored as 2999 is raised
// to 3000.
TEST_F(SetupTest, PaneSizesComeBackWithTheirMinimums)
{
    struct Case {
        const char* name;
        QStringList stored;  // logs_left, preview_left, assets_left, bottom_height, DLBar width ("" missing)
        bool logging, preview, assets;
        // Gets the window's width in twips as an argument, because it is known only after SetUp()
        // has run for the case.
        std::function<PaneSizes(double window)> expect;
    } cases[] =
        {
            {"nothing stored: side pane 3000, bottom 2010, bars at 40% and 60%",
             {"", "", "", "", ""},
             true,
             true,
             true,
             [](double w) {
        return PaneSizes{0, w * 0.4, w * 0.6, 2010, 3000};
             }},
            {"stored values come back as they are",
             {"120", "4000", "7000", "2000", "5000"},
             true,
             true,
             true,
             [](double) {
        return PaneSizes{120, 4000, 7000, 2000, 5000};
             }},
      {"side pane below 3000, bottom 300 with every pane hidden",
       {"0", "0", "0", "300", "2999"},
       false,
       false,
       false,
       [](double) {
        // The stored zeros come back as zeros and not as percentages: only a missing value asks
        // for the default. The height of 300 is kept too, with no pane shown.
        return PaneSizes{0, 0, 0, 300, 3000};
       }},
        {"a value that is no number keeps the design place",
         {"0", "wide", "7000", "2000", "3000"},
         true,
         true,
         true,
         [](double) {
        return PaneSizes{0, 5280, 7000, 2000, 3000};
         }},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        // Wiped between the two calls, so values stored by the previous case cannot stand in for
        // ones this case leaves out.
        reg_delete_key_tree(HKEY_CURRENT_USER, reg_keys::main_window);
        SetUp();
        store_panes(c.stored);
        settings.Show_Logging = c.logging;
        settings.Show_Preview = c.preview;
        settings.Show_Assets = c.assets;
        // Registry and flags must be ready by now, as this call reads both.
        main->form_controls();
        const PaneSizes got = main->pane_sizes();
        const PaneSizes want = c.expect(window_twips);
        EXPECT_DOUBLE_EQ(got.logs_left, want.logs_left);
        EXPECT_DOUBLE_EQ(got.preview_left, want.preview_left);
        EXPECT_DOUBLE_EQ(got.assets_left, want.assets_left);
        EXPECT_DOUBLE_EQ(got.bottom_height, want.bottom_height);
        EXPECT_DOUBLE_EQ(got.dlbar_width, want.dlbar_width);
        // One visible pane is enough to keep the bottom area; it is hidden only when all three
        // flags are off.
        EXPECT_EQ(main->pic_bottom()->isHidden(), !(c.logging || c.preview || c.assets));
    }
}

TEST_F(SetupTest, EachStartCountsOnce)
{
    settings.Times_Run = 41;
    main->form_controls();
    EXPECT_EQ(settings.Times_Run, 42);
}

TEST_F(SetupTest, MainWindowTakesTheProgramIcon)
{
    // The test process sets no program icon: before the set-up the window
    // shows Qt's default.
    const auto picture = [](const QIcon& icon) { return icon.pixmap(QSize(32, 32)).toImage(); };
    const QImage program = picture(resource_icon(icon_resource::program));
    EXPECT_NE(picture(main->windowIcon()), program);
    main->form_controls();
    EXPECT_EQ(picture(main->windowIcon()), program);
}

// Each case saves a media type and a section, then expects the corrected pair in the settings and
// in both boxes, with the matching titles and cover template. "LP" with "AA" becomes DVD with A
// and lists "Amélie"; an empty type becomes DVD but keeps the valid section "New Covers", which
// has no titles.
TEST_F(SetupTest, SavedMediaTypeAndSectionFillTheTitleList)
{
    struct Case {
        const char* name;
        // CD deserves its own case: a combo box sends no change signal when it is set to the index
        // it already has, so a list filled only on that signal would stay empty for the first
        // entry.
        QString media, segment;
        QString expect_media, expect_segment;
        QStringList titles;
        QString mode, case_type;
        QStringList checked;
    } cases[] = {
        {"a saved CD, the first entry, still fills the list",
         "CD",
         "Complete List",
         "CD",
         "Complete List",
         {"Abbey Road", "Blue Train", "1984 Live"},
         "CD\\DVD Disc Label",
         "",
         {"mnu_mode_disc"}},
        {"PSX at section A",
         "PSX",
         "A",
         "PSX",
         "A",
         {"Alpha Centauri", "alien Harbour"},
         "CD\\VCD Jewel Case",
         "",
         {"mnu_mode_jewel"}},
        {"an unknown media type becomes DVD, an unknown section A",
         "LP",
         "AA",
         "DVD",
         "A",
         {"Amélie"},
         "DVD Full Cover",
         "1 or 2 Disc Case",
         {"mnu_mode_case_1"}},
        {"an empty media type becomes DVD",
         "",
         "New Covers",
         "DVD",
         "New Covers",
         {},
         "DVD Full Cover",
         "1 or 2 Disc Case",
         {"mnu_mode_case_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        settings.Downloads = true;
        settings.Download_Mode = c.media;
        settings.Cover_Segment = c.segment;
        // Whatever cover type was saved, the media type's default wins.
        settings.Mode = "VHS Full Cover";
        // Deliberately at odds with every case below, so a mode or case type left over from the
        // settings would show. For CD and PSX the case type must even end up empty.
        settings.Case_Type = "3 Disc Case";
        main->form_controls();
        EXPECT_EQ(settings.Download_Mode, c.expect_media);
        EXPECT_EQ(settings.Cover_Segment, c.expect_segment);
        EXPECT_EQ(main->cmb_type()->currentText(), c.expect_media);
        EXPECT_EQ(main->cmb_letter()->currentText(), c.expect_segment);
        // Compared as an ordered list: "1984 Live" after "Blue Train" and "alien Harbour" after
        // "Alpha Centauri" are part of the expectation.
        EXPECT_EQ(main->lst_covers()->titles(), c.titles);
        EXPECT_EQ(settings.Mode, c.mode);
        EXPECT_EQ(settings.Case_Type, c.case_type);
        EXPECT_EQ(checked_template_items(), c.checked);
        // The rest of the set-up ran: the caption names the program.
        EXPECT_TRUE(main->windowTitle().startsWith(get_text("00000") + " "));
    }
}

TEST_F(SetupTest, ModesAndChecksComeBackFromTheSettings)
{
    settings.Downloads = true;
    // Both side pane modes are on at once. Both items get their check mark, but the pane can show
    // one face only, and the download list wins over the file list.
    settings.File_Browser = true;
    settings.CutLines = true;
    settings.FoldLines = false;
    settings.Show_Assets = false;
    main->form_controls();
    EXPECT_TRUE(main->item("mnu_view_download")->isChecked());
    EXPECT_TRUE(main->item("mnu_view_browser")->isChecked());
    EXPECT_FALSE(main->picDLBar()->isHidden());
    EXPECT_FALSE(main->lst_covers()->isHidden());
    EXPECT_TRUE(main->File1()->isHidden());
    EXPECT_TRUE(main->item("mnu_format_cutlines")->isChecked());
    EXPECT_FALSE(main->item("mnu_format_foldlines")->isChecked());
    EXPECT_FALSE(main->item("mnu_view_assets")->isChecked());
    EXPECT_TRUE(main->item("mnu_view_logging")->isChecked());
    EXPECT_TRUE(main->pic_assets()->isHidden());
    EXPECT_FALSE(main->item("mnu_view_multiupload")->isChecked());
    // The file face looks at the covers folder.
    EXPECT_EQ(main->Dir1()->path(), root.covers_dir());
    EXPECT_EQ(main->File1()->path(), root.covers_dir());
}

TEST_F(SetupTest, SavedMultiPrintOpensTheMultiWindowWithItsCaptions)
{
    settings.MultiPrint = true;
    main->form_controls();
    // An assertion, not an expectation, because the lines below go through the pointer.
    ASSERT_NE(main->multi(), nullptr);
    EXPECT_FALSE(main->multi()->parentWidget()->isHidden());
    EXPECT_EQ(main->multi()->cmd_print()->text(), get_text("21008"));
    EXPECT_EQ(main->cmd_download()->text(), get_text("21009"));
    EXPECT_TRUE(main->item("mnu_view_multiprint")->isChecked());
    // The module logs its start, which shows that it was switched on by its normal route and not
    // merely made visible.
    EXPECT_TRUE(log_rows().contains("Enabled the Multi-Print Module"));
    // Not set up here: the multiple selection.
    EXPECT_EQ(main->lst_covers()->selectionMode(), QAbstractItemView::SingleSelection);
}

// The two settings contradict each other and the image tool wins. The download mode is not just
// covered up: its flag is written back as false and its menu item is unchecked.
TEST_F(SetupTest, ImageToolHidesTheSidePaneEvenWhenTheModesShowedIt)
{
    settings.Downloads = true;
    settings.ImgTool = true;
    main->form_controls();
    EXPECT_TRUE(main->picDLBar()->isHidden());
    EXPECT_TRUE(main->picVBar()->isHidden());
    EXPECT_FALSE(settings.Downloads);
    EXPECT_FALSE(main->item("mnu_view_download")->isChecked());
    EXPECT_TRUE(main->item("mnu_view_imgtool")->isChecked());
    // A menu is shown or hidden in the menu bar through its menuAction(), so that action's
    // visibility is what is checked.
    EXPECT_TRUE(main->menu("mnu_image")->menuAction()->isVisible());
    EXPECT_FALSE(main->menu("mnu_cover_templates")->menuAction()->isVisible());
}

TEST_F(SetupTest, MalformedOrMissingSwatchesNeverLeaveTheWindowHalfSetUp)
{
    struct Case {
        const char* name;
        QByteArray file;  // empty: no file
        int swatches;     // in the editor's colour pane
        const char* logged;
    } cases[] = {
        {"a number-only line stops the load after the swatches before it",
         "255 Red\r\n\r\n32768 Green\r\n65280\r\n16711680 Blue\r\n", 2, "stops at line 4"},
        {"a line without a number stops it at once", "broken line\r\n65280 Green\r\n", 0, "stops at line 1"},
        {"no swatch file at all", "", 0, "Could not read the swatch file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // SetUp() copied a good file here. It has to go first, or the case without a file would
        // load that one.
        QFile::remove(root.program_dir() + "/swatches/Default.swt");
        if (!c.file.isEmpty())
            root.write("Jacketeer/swatches/Default.swt", c.file);
        reg_create_key(HKEY_CURRENT_USER, k_dlbar);
        // Above the minimum of 3000 and different from it, so finding 4500 afterwards proves the
        // stored width was read although the swatches failed.
        reg_set_value(HKEY_CURRENT_USER, k_dlbar, "width", "4500");
        settings.Downloads = true;
        settings.Download_Mode = "CD";
        settings.Cover_Segment = "Complete List";
        main->form_controls();
        EXPECT_EQ(color_pane().swatches.size(), c.swatches);
        const QStringList logged = log_rows().filter(QString::fromLatin1(c.logged));
        // Exactly one matching row: a failure must be reported, and not twice. The whole log is
        // printed when the count is wrong.
        ASSERT_EQ(logged.size(), 1) << log_rows().join('\n').toStdString();
        EXPECT_TRUE(logged.first().contains("Default.swt"));
        // The set-up went on past the swatches.
        EXPECT_EQ(main->dlbar_width(), 4500);
        EXPECT_EQ(main->lst_covers()->count(), 3);
        EXPECT_TRUE(main->item("mnu_view_download")->isChecked());
        EXPECT_TRUE(main->windowTitle().startsWith(get_text("00000") + " "));
    }
}

TEST_F(SetupTest, SectionChosenBeforeTheStartUpIsDoneDoesNothing)
{
    settings.Downloads = true;
    settings.Download_Mode = "PSX";
    settings.Cover_Segment = "A";
    main->form_controls();
    ASSERT_EQ(main->lst_covers()->count(), 2);
    // Changing the index from code does not send activated(), which QComboBox keeps for the user's
    // choice. The signal is therefore sent by hand in the next line.
    main->cmb_letter()->setCurrentIndex(main->cmb_letter()->findText("B"));
    emit main->cmb_letter()->activated(main->cmb_letter()->currentIndex());
    // The box already shows B, but setting and list stay with A, which holds two titles.
    EXPECT_EQ(settings.Cover_Segment, "A");
    EXPECT_EQ(main->lst_covers()->count(), 2);

    // The same signal with the same index now takes effect, so the flag alone makes the
    // difference.
    startup_done = true;
    emit main->cmb_letter()->activated(main->cmb_letter()->currentIndex());
    EXPECT_EQ(settings.Cover_Segment, "B");
    ASSERT_EQ(main->lst_covers()->count(), 1);
    // The total counts all PSX titles and the second number only those in section B.
    EXPECT_EQ(main->lbl_count()->text(), "5 Total PSX Covers     1  Covers in Section");
}

// A catalogue download is imitated by a hook that clears startup_done. update_checks() must then
// skip the version check and still leave the flag set, or the section box would go on ignoring the
// user.
TEST_F(SetupTest, StartUpIsDoneEvenWhileAStartUpCatalogueDownloadRuns)
{
    ScopedHooks<LibraryHooks> library;
    settings.Downloads = true;
    settings.Download_Mode = "PSX";
    settings.Cover_Segment = "A";
    main->form_controls();
    startup_done = true;
    int version_checks = 0;
    library->on_check_up2date = [](bool&) { startup_done = false; };
    library->on_check_for_updates = [&] { ++version_checks; };
    main->update_checks();
    EXPECT_TRUE(startup_done);
    EXPECT_EQ(version_checks, 0);
    // The section box answers at once.
    main->cmb_letter()->setCurrentIndex(main->cmb_letter()->findText("B"));
    main->cmb_letter_Click();
    EXPECT_EQ(settings.Cover_Segment, "B");

    // This time the hook leaves the flag alone, so the same call goes on to the version check and
    // the counter moves from 0 to 1.
    library->on_check_up2date = [](bool&) {};
    main->update_checks();
    EXPECT_EQ(version_checks, 1);
}

// A step of the set-up that fails leaves its name and its reason in the log
// list and in the test log; the steps after it still run.
TEST_F(SetupTest, FailedStepIsNamedInTheLog)
{
    const QString k_user = "Software\\Tessaly\\Jacketeer";
    const QString test_log = root.root() + "/test.log";
    EnvGuard env;
    env.set("JACKETEER_TEST_LOG", test_log);
    // Left empty until a case fills them, so each case replaces only the part it wants to fail.
    std::optional<ScopedHooks<CoverHooks>> covers;
    std::optional<ScopedHooks<EditorHooks>> editor;
    struct Case {
        const char* name;
        // Called after SetUp() and before form_controls(), so the set-up itself runs undisturbed
        // and only the tested step fails.
        std::function<void()> spoil;
        // The step's name, a colon and the reason. 70000 is a number but does not fit in 16 bits,
        // so it gives the same reason as "Jpeg".
        QString line;
    } cases[] =
        {
            {"a stored filter index that is no number",
             [&] { reg_set_value(HKEY_CURRENT_USER, k_user, "extension", "Jpeg"); },
             "read the open filter index: filter index is no number"},
            {"a stored filter index beyond 16 bits",
             [&] { reg_set_value(HKEY_CURRENT_USER, k_user, "extension", "70000"); },
             "read the open filter index: filter index is no number"},
            // A missing swatch file is the editor's to log; a swatch step that
            // throws all the same is named.
            {"a swatch load that throws",
             [&editor] {
        editor.emplace();
        (*editor)->on_load_swatches = [](const QString&) { throw std::runtime_error("swatch file missing"); };
             },
             "load swatches: swatch file missing"},
            {"a cover part that fails",
             [&covers] {
        covers.emplace();
        (*covers)->on_check_mode_menu = [] { throw std::runtime_error("no cover part"); };
             },
             "check mode menu: no cover part"},
      };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Removes the lines of the previous case, as the path stays the same for all of them.
        QFile::remove(test_log);
        reg_create_key(HKEY_CURRENT_USER, k_user);
        c.spoil();
        settings.Downloads = true;
        settings.Download_Mode = "PSX";
        settings.Cover_Segment = "A";
        main->form_controls();
        EXPECT_TRUE(log_rows().contains(c.line)) << log_rows().join('\n').toStdString();
        QStringList guard_lines;
        for (const QString& line : read_lines(test_log))
            if (line.startsWith("guard: "))
                guard_lines << line;
        // The whole list is compared, so a second failing step would be noticed as well as a
        // missing line.
        EXPECT_EQ(guard_lines, QStringList{"guard: " + c.line});
        // A rejected index leaves 0, and the cases that store none end with 0 too.
        EXPECT_EQ(main->open_filter_index, 0);
        EXPECT_EQ(main->lst_covers()->count(), 2);
        EXPECT_TRUE(main->windowTitle().startsWith(get_text("00000") + " "));
        // Without this the 70000 could still be stored in the swatch and cover cases and add a
        // second guard line there. The hooks are dropped as well, before the next case builds its
        // window.
        reg_delete_value(HKEY_CURRENT_USER, k_user, "extension");
        covers.reset();
        editor.reset();
    }
}

// The counterpart of the failing cases above: a valid index is taken over, and the step writes to
// the log only when it fails.
TEST_F(SetupTest, StoredFilterIndexComesBackWithoutALogLine)
{
    reg_create_key(HKEY_CURRENT_USER, "Software\\Tessaly\\Jacketeer");
    reg_set_value(HKEY_CURRENT_USER, "Software\\Tessaly\\Jacketeer", "extension", "3");
    main->form_controls();
    EXPECT_EQ(main->open_filter_index, 3);
    for (const QString& row : log_rows())
        EXPECT_FALSE(row.startsWith("read the open filter index")) << row.toStdString();
}
