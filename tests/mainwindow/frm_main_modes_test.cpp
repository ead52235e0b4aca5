// The work modes: each View command sequence from a fresh window, with the
// flags, check marks, captions, side-pane face and log lines it leaves; the
// View menu's enabling; the cases of the controls following the batch flags (an opened print list's road).

#include "main_window_fixture.h"
#include "support/provider_hooks.h"

#include "app/app_state.h"
#include "app/language.h"
#include "mainwindow/side_pane_controls.h"
#include "mainwindow/splitter_bar.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

#include <ostream>

namespace {

// Expected values of settings.Downloads, settings.File_Browser, settings.MultiPrint and the
// globals multi_download and multi_upload, in that order. Multi-Download and Multi-Upload run on
// top of MultiPrint, so their rows have multiprint true as well.
struct Flags {
    bool downloads, browser, multiprint, multi_download, multi_upload;
};

// Expected ticks in the View menu, kept apart from Flags because the two can differ: in
// MultiUploadOn the MultiPrint flag is set, yet the Multi-Print item stays unticked and the tick
// is on Multi-Upload alone.
struct Marks {
    bool download, browser, multiprint, multidownload, multiupload;
};

// What the side pane shows: nothing, the catalogue (lst_covers and cmb_letter) or the local files
// (File1 and Dir1).
enum Face { hidden_pane, catalogue_face, file_face };

// One row of the table: the commands, and the state expected once the last of them has run. States
// in between are not looked at, but the log rows of the whole sequence are.
struct ModeCase {
    const char* name;
    QStringList commands;  // View items triggered in order
    Flags flags;
    Marks marks;
    QString download_caption;  // a five-digit key, or the literal caption
    QString print_caption;     // the multi window's button; empty: no multi window open
    Face face;
    // Cover work keeps the menu of cover types whatever the side pane shows.
    bool cover_templates_shown;
    QStringList log;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// ModeCase; a failing row is then reported by its name instead of its raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.name;
}

// "21013" has five characters and begins with a digit, so it is looked up; "Download" comes back
// as it is. The lookup waits until the test runs because the table is built before main, when no
// test has set up its language yet. A literal caption of five characters must not begin with a
// digit, or it would be taken for a key.
QString caption(const QString& key_or_text)
{
    const bool key = key_or_text.size() == 5 && key_or_text.front().isDigit();
    return key ? get_text(key_or_text) : key_or_text;
}

// These four must stay above k_mode_cases: objects in one source file are initialised from top to
// bottom, and the table copies the strings while it is being built.
const QString enabled_print = "Enabled the Multi-Print Module";
const QString disabled_print = "Disabled the Multi-Print Module";
const QString enabled_upload = "Enabled the Multi-Upload Module";
const QString disabled_upload = "Disabled the Multi-Upload Module";

// Switching a mode off does not simply undo switching it on. Multi-Download turns the Download
// Module on and leaves it on when it ends; Multi-Print off sets the literal caption "Download",
// while Multi-Upload off keeps 21011 and the file face. Multi-Print chosen during Multi-Download
// keeps both modes and logs its line twice, but chosen during Multi-Upload it ends the upload with
// no "Disabled" line. A change to one command can therefore move several rows.
const ModeCase k_mode_cases[] = {
    {"DownloadModuleOn",
     {"mnu_view_download"},
     {true, false, false, false, false},
     {true, false, false, false, false},
     "21013",
     "",
     catalogue_face,
     true,
     {}},
    {"DownloadModuleOffWithoutMultiWindowShowsCoverTemplates",
     {"mnu_view_download", "mnu_view_download"},
     {false, false, false, false, false},
     {false, false, false, false, false},
     "21013",
     "",
     hidden_pane,
     true,
     {}},
    {"FileBrowserOn",
     {"mnu_view_browser"},
     {false, true, false, false, false},
     {false, true, false, false, false},
     "21016",
     "",
     file_face,
     true,
     {}},
    {"FileBrowserOffOnlyHidesThePane",
     {"mnu_view_browser", "mnu_view_browser"},
     {false, false, false, false, false},
     {false, false, false, false, false},
     "21016",
     "",
     hidden_pane,
     true,
     {}},
    {"FileBrowserEndsDownloadModule",
     {"mnu_view_download", "mnu_view_browser"},
     {false, true, false, false, false},
     {false, true, false, false, false},
     "21016",
     "",
     file_face,
     true,
     {}},
    {"MultiDownloadTurnsDownloadModuleOnFirst",
     {"mnu_view_multidownload"},
     {true, false, true, true, false},
     {true, false, false, true, false},
     "21125",
     "21120",
     catalogue_face,
     true,
     {enabled_print}},
    {"MultiDownloadOffClosesTheWindow",
     {"mnu_view_multidownload", "mnu_view_multidownload"},
     {true, false, false, false, false},
     {true, false, false, false, false},
     "Download",
     "",
     catalogue_face,
     true,
     {enabled_print, disabled_print}},
    {"MultiPrintOnInDownloadModule",
     {"mnu_view_download", "mnu_view_multiprint"},
     {true, false, true, false, false},
     {true, false, true, false, false},
     "21009",
     "21008",
     catalogue_face,
     true,
     {enabled_print}},
    {"MultiPrintOnShowsTheSidePane",
     {"mnu_view_multiprint"},
     {false, false, true, false, false},
     {false, false, true, false, false},
     "21009",
     "21008",
     catalogue_face,
     true,
     {enabled_print}},
    {"DownloadModuleOffWhileTheMultiWindowShows",
     {"mnu_view_download", "mnu_view_multiprint", "mnu_view_download"},
     {false, false, true, false, false},
     {false, false, true, false, false},
     "21009",
     "21008",
     hidden_pane,
     true,
     {enabled_print}},
    {"MultiPrintOffClosesTheWindowAndClearsTheBatch",
     {"mnu_view_download", "mnu_view_multiprint", "mnu_view_multiprint"},
     {true, false, false, false, false},
     {true, false, false, false, false},
     "Download",
     "",
     catalogue_face,
     true,
     {enabled_print, disabled_print}},
    {"MultiPrintDuringMultiDownloadKeepsItOn",
     {"mnu_view_multidownload", "mnu_view_multiprint"},
     {true, false, true, true, false},
     {true, false, true, true, false},
     "21009",
     "21008",
     catalogue_face,
     true,
     {enabled_print, enabled_print}},
    {"MultiUploadOn",
     {"mnu_view_multiupload"},
     {false, false, true, false, true},
     {false, false, false, false, true},
     "21011",
     "21010",
     file_face,
     true,
     {enabled_upload}},
    {"MultiUploadOff",
     {"mnu_view_multiupload", "mnu_view_multiupload"},
     {false, false, false, false, false},
     {false, false, false, false, false},
     "21011",
     "",
     file_face,
     true,
     {enabled_upload, disabled_upload}},
    {"MultiPrintDuringMultiUploadEndsIt",
     {"mnu_view_multiupload", "mnu_view_multiprint"},
     {false, false, true, false, false},
     {false, false, true, false, false},
     "21009",
     "21008",
     file_face,
     true,
     {enabled_upload, enabled_print}},
};

// A shown main window, set up from the settings, with an empty log.
class WorkModeTest : public MainWindowFixture {
protected:
    // The log is emptied last, so rows written while the window is shown and set up do not mix
    // with those a test expects.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        show_main();
        main->form_controls();
        startup_done = true;
        main->lst_error()->clear();
    }
};

// Adds the table row as a parameter; the plain tests below use WorkModeTest directly and need
// none.
class WorkModeTransition : public WorkModeTest, public ::testing::WithParamInterface<ModeCase> {};

}  // namespace

// Triggers the row's commands one after another on a fresh window, without opening the View menu
// in between, then compares flags, ticks, captions, side pane and log with the row.
TEST_P(WorkModeTransition, LeavesFlagsMarksCaptionsFaceAndLog)
{
    const ModeCase& c = GetParam();
    for (const QString& name : c.commands)
        main->item(name)->trigger();
    // deleteLater takes effect only in an event loop, and this test runs none. Delivering the
    // pending deletions here makes sure that a window closed that way is gone before main->multi()
    // is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(settings.Downloads, c.flags.downloads);
    EXPECT_EQ(settings.File_Browser, c.flags.browser);
    EXPECT_EQ(settings.MultiPrint, c.flags.multiprint);
    EXPECT_EQ(multi_download, c.flags.multi_download);
    EXPECT_EQ(multi_upload, c.flags.multi_upload);

    EXPECT_EQ(main->item("mnu_view_download")->isChecked(), c.marks.download);
    EXPECT_EQ(main->item("mnu_view_browser")->isChecked(), c.marks.browser);
    EXPECT_EQ(main->item("mnu_view_multiprint")->isChecked(), c.marks.multiprint);
    EXPECT_EQ(main->item("mnu_view_multidownload")->isChecked(), c.marks.multidownload);
    EXPECT_EQ(main->item("mnu_view_multiupload")->isChecked(), c.marks.multiupload);

    EXPECT_EQ(main->cmd_download()->text(), caption(c.download_caption));
    // An empty caption in the row stands for "no multi window". Otherwise the window must exist,
    // which is asserted because the next lines dereference it, and its parent, the frame around
    // it, must not be hidden.
    if (c.print_caption.isEmpty()) {
        EXPECT_EQ(main->multi(), nullptr);
    } else {
        ASSERT_NE(main->multi(), nullptr);
        EXPECT_EQ(main->multi()->cmd_print()->text(), caption(c.print_caption));
        EXPECT_FALSE(main->multi()->parentWidget()->isHidden());
    }

    // isHidden asks about the widget's own state and not its parents', so the two bars and the
    // lists inside them can be checked one by one.
    EXPECT_EQ(main->picDLBar()->isHidden(), c.face == hidden_pane);
    EXPECT_EQ(main->picVBar()->isHidden(), c.face == hidden_pane);
    // With the pane hidden, the row makes no claim about the lists inside it, so they are compared
    // only when a face shows.
    if (c.face != hidden_pane) {
        EXPECT_EQ(main->lst_covers()->isHidden(), c.face != catalogue_face);
        EXPECT_EQ(main->cmb_letter()->isHidden(), c.face != catalogue_face);
        EXPECT_EQ(main->File1()->isHidden(), c.face != file_face);
        EXPECT_EQ(main->Dir1()->isHidden(), c.face != file_face);
    }
    EXPECT_EQ(main->menu("mnu_cover_templates")->menuAction()->isVisible(), c.cover_templates_shown);
    EXPECT_EQ(log_rows(), c.log);
}

// The row's name becomes the end of the test's name, so each name must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ViewCommands, WorkModeTransition, ::testing::ValuesIn(k_mode_cases),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });


// The flags are written directly, so no batch item is ticked and the plain rule shows:
// Multi-Download needs the Download Module, Multi-Upload needs it off, and Multi-Print needs
// either the Download Module or the File Browser. With both modules on, Downloads decides, so
// Multi-Upload is disabled.
TEST_F(WorkModeTest, ViewMenuEnablesTheBatchCommandsByTheModes)
{
    struct Case {
        bool downloads, browser;
        bool multidownload, multiupload, multiprint;
    } cases[] = {
        {false, false, false, true, false},
        {true, false, true, false, true},
        {false, true, false, true, true},
        {true, true, true, false, true},
    };
    for (const Case& c : cases) {
        settings.Downloads = c.downloads;
        settings.File_Browser = c.browser;
        // Emitting the signal runs what is connected to the menu's opening without putting a popup
        // on the screen.
        emit main->menu("mnu_view")->aboutToShow();
        EXPECT_EQ(main->item("mnu_view_multidownload")->isEnabled(), c.multidownload);
        EXPECT_EQ(main->item("mnu_view_multiupload")->isEnabled(), c.multiupload);
        EXPECT_EQ(main->item("mnu_view_multiprint")->isEnabled(), c.multiprint);
    }
}

// A module switched under a batch mode (the Download Module chosen during
// Multi-Upload, switched off or traded for the File Browser during
// Multi-Download or Multi-Print) leaves the batch mode's item ticked; the
// View menu still lets the user choose it, and choosing it ends the mode.
TEST_F(WorkModeTest, TickedBatchCommandStaysUsableAfterTheModulesChange)
{
    // The commands leave a batch mode on while the module under it changes; batch is the item that
    // must still be ticked afterwards and that is then chosen to end the mode.
    struct Case {
        const char* name;
        QStringList commands;
        const char* batch;
    } cases[] = {
        {"Download Module during Multi-Upload", {"mnu_view_multiupload", "mnu_view_download"}, "mnu_view_multiupload"},
        {"Download Module off during Multi-Download",
         {"mnu_view_download", "mnu_view_multidownload", "mnu_view_download"},
         "mnu_view_multidownload"},
        {"File Browser during Multi-Download",
         {"mnu_view_download", "mnu_view_multidownload", "mnu_view_browser"},
         "mnu_view_multidownload"},
        {"Download Module off during Multi-Print",
         {"mnu_view_download", "mnu_view_multiprint", "mnu_view_download"},
         "mnu_view_multiprint"},
        {"File Browser off during Multi-Print",
         {"mnu_view_browser", "mnu_view_multiprint", "mnu_view_browser"},
         "mnu_view_multiprint"},
    };
    const QStringList batch_items = {"mnu_view_multidownload", "mnu_view_multiprint", "mnu_view_multiupload"};
    // Each command chosen as a user does: from the View menu, opened anew.
    const auto choose = [this](const QString& name) {
        // Opening the menu before each command lets the enabling follow the state the previous
        // command left.
        emit main->menu("mnu_view")->aboutToShow();
        main->item(name)->trigger();
    };
    // The cases share one window and the commands are toggles, so each case ends by choosing
    // whichever module item is still ticked. An unticked one is left alone, since choosing it
    // would switch its module on for the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : c.commands)
            choose(name);
        emit main->menu("mnu_view")->aboutToShow();
        ASSERT_TRUE(main->item(c.batch)->isChecked());
        // Only ticked items have to be enabled. After "Download Module off during Multi-Download"
        // the Downloads flag is off, which by itself would disable Multi-Download; the tick is
        // what keeps the item open to the user.
        for (const QString& name : batch_items)
            if (main->item(name)->isChecked())
                EXPECT_TRUE(main->item(name)->isEnabled()) << name.toStdString();

        // One choice of the ticked item has to end the whole batch: the window, all three flags
        // and all three ticks.
        choose(c.batch);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(main->multi(), nullptr);
        EXPECT_FALSE(settings.MultiPrint);
        EXPECT_FALSE(multi_download);
        EXPECT_FALSE(multi_upload);
        emit main->menu("mnu_view")->aboutToShow();
        for (const QString& name : batch_items)
            EXPECT_FALSE(main->item(name)->isChecked()) << name.toStdString();

        // The modules as a fresh window has them, for the next case.
        for (const char* module : {"mnu_view_download", "mnu_view_browser"})
            if (main->item(module)->isChecked())
                choose(module);
    }
}

// Puts Multi-Download and Multi-Print on together, then closes the multi window without any menu
// command. The flags, ticks, selection mode, status text, caption and saved name must therefore be
// put back by the closing itself.
TEST_F(WorkModeTest, ClosingTheMultiWindowEndsEveryBatchMode)
{
    main->item("mnu_view_multidownload")->trigger();
    main->item("mnu_view_multiprint")->trigger();
    // Checked first, because the expectations after the close would also hold if the modes had
    // never come on.
    ASSERT_TRUE(multi_download && settings.MultiPrint);
    ASSERT_EQ(main->lst_covers()->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Filled in by hand so that the closing has a name to clear.
    last_save_name = "batch.zpl";
    // The close goes to the parent, the frame that holds the multi window, as a user's click on
    // its close box would.
    main->multi()->parentWidget()->close();
    EXPECT_FALSE(settings.MultiPrint);
    EXPECT_FALSE(multi_download);
    EXPECT_FALSE(multi_upload);
    EXPECT_FALSE(main->item("mnu_view_multiprint")->isChecked());
    EXPECT_FALSE(main->item("mnu_view_multidownload")->isChecked());
    EXPECT_EQ(main->lst_covers()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(main->status_panel()->text(), get_text("21127"));
    EXPECT_EQ(main->cmd_download()->text(), "Download");
    EXPECT_TRUE(last_save_name.isEmpty());
    EXPECT_EQ(main->multi(), nullptr);
}

// The mode's name goes to active_app on the main window, while form_type of the multi window is
// plain "multi".
TEST_F(WorkModeTest, MultiWindowNamesTheBatchModeItOpensFor)
{
    main->item("mnu_view_multidownload")->trigger();
    EXPECT_EQ(main->active_app, "Multi-Download");
    EXPECT_EQ(main->multi()->form_type, "multi");
}

// Multi-Print is switched on, off and on again. The first switch-on passes nullptr to the hook,
// which counts one cover made; the second passes that same cover back, so made stays at 1.
TEST_F(WorkModeTest, EachMultiPrintSwitchOnReusesTheHiddenCoverWindow)
{
    ScopedHooks<CoverHooks> covers;
    int made = 0;
    QList<QWidget*> given;
    QWidget cover;
    // Takes the place of the program's cover maker: it records what it was given and returns the
    // existing window if there is one.
    covers->on_prepare_multiprint_cover = [&](QWidget* existing) {
        given << existing;
        if (existing)
            return existing;
        ++made;
        return &cover;
    };
    main->item("mnu_view_download")->trigger();
    main->item("mnu_view_multiprint")->trigger();
    main->item("mnu_view_multiprint")->trigger();
    main->item("mnu_view_multiprint")->trigger();
    EXPECT_EQ(made, 1);
    // Three triggers but two entries, so switching off must not ask for a cover at all.
    EXPECT_EQ(given, (QList<QWidget*>{nullptr, &cover}));
}

// Sets the three flags by hand and calls change_work_modes as an opened print list does, with no
// View command involved. The rows run on one window, so each also has to cope with what the row
// before it left behind.
TEST_F(WorkModeTest, ApplyWorkModeFollowsTheFlagsByItsTable)
{
    // With these settings the whole list has five titles, which is the count expected in the two
    // rows that have downloads set; the others expect the list to stay empty.
    install_catalogue();
    settings.Download_Mode = "PSX";
    settings.Cover_Segment = "Complete List";
    struct Case {
        const char* name;
        bool multiprint, upload, downloads;
        // open_shown wants the multi window present and its frame not hidden; loaded wants its
        // list enabled and its progress bar not hidden; hidden_or_none accepts a missing window as
        // well as a hidden one.
        enum { open_shown, loaded, hidden_or_none } window;
        const char* download_key;
        bool mark_print, mark_upload;
        bool button_shown;
        bool multiple;
        int titles;  // after the call; the list starts empty
        bool count_emptied;
        bool files_on;
        bool catalogue_shown;
    } cases[] = {
        {"multi-upload", true, true, false, Case::open_shown, "21011", false, true, true, true, 0, true, true, false},
        {"multi-print in the download module", true, false, true, Case::open_shown, "21009", true, false, false, true,
         5, false, false, true},
        {"multi-print on local files", true, false, false, Case::loaded, "21009", true, false, true, true, 0, true,
         true, false},
        {"download module", false, false, true, Case::hidden_or_none, "21013", false, false, true, false, 5, false,
         false, true},
        {"no mode", false, false, false, Case::hidden_or_none, "21013", false, false, false, false, 0, true, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.MultiPrint = c.multiprint;
        multi_upload = c.upload;
        settings.Downloads = c.downloads;
        // From here to the call, each thing is given a value the call has to deal with: an empty
        // search mode, an empty list, a count reading "before".
        settings.Search_Mode.clear();
        main->lst_covers()->clear();
        main->lbl_count()->setText("before");
        // The button starts in the opposite of the expected state, so the check after the call can
        // pass only if the call changed it.
        main->cmd_download()->setVisible(!c.button_shown);
        main->change_work_modes({.road = ModeRoad::print_list});

        switch (c.window) {
        case Case::open_shown:
            ASSERT_NE(main->multi(), nullptr);
            EXPECT_FALSE(main->multi()->parentWidget()->isHidden());
            break;
        case Case::loaded:
            ASSERT_NE(main->multi(), nullptr);
            EXPECT_TRUE(main->multi()->lst_multi()->isEnabled());
            EXPECT_FALSE(main->multi()->multi_progress()->isHidden());
            break;
        case Case::hidden_or_none:
            EXPECT_TRUE(!main->multi() || main->multi()->parentWidget()->isHidden());
            break;
        }
        EXPECT_EQ(main->cmd_download()->text(), get_text(c.download_key));
        EXPECT_EQ(main->item("mnu_view_multiprint")->isChecked(), c.mark_print);
        EXPECT_EQ(main->item("mnu_view_multiupload")->isChecked(), c.mark_upload);
        // Compared as a std::string, since two const char pointers would compare addresses. In
        // this one row button_shown does no more than choose the state the button starts in.
        if (c.name != std::string("multi-print in the download module")) {
            EXPECT_EQ(!main->cmd_download()->isHidden(), c.button_shown);
        }
        EXPECT_EQ(main->lst_covers()->selectionMode() == QAbstractItemView::ExtendedSelection, c.multiple);
        EXPECT_EQ(main->lst_covers()->count(), c.titles);
        EXPECT_EQ(main->lbl_count()->text().isEmpty(), c.count_emptied);
        // files_on covers both being enabled and being shown, for File1, with Drive1 following in
        // visibility.
        EXPECT_EQ(main->File1()->isEnabled(), c.files_on);
        EXPECT_EQ(main->File1()->isHidden(), !c.files_on);
        EXPECT_EQ(main->Drive1()->isHidden(), !c.files_on);
        EXPECT_EQ(main->lst_covers()->isHidden(), !c.catalogue_shown);
        EXPECT_EQ(main->cmb_letter()->isHidden(), !c.catalogue_shown);
        EXPECT_EQ(settings.Search_Mode, get_text("21014"));
    }
}

// Takes the three combinations of the flags that the table above leaves out: upload without
// multiprint, with downloads off or on, and all three set. Together the two tests go through all
// eight.
TEST_F(WorkModeTest, ApplyWorkModeWithOtherCombinationsOnlyFixesSearchModeAndCaption)
{
    struct Case {
        bool multiprint, upload, downloads;
    } cases[] = {{false, true, false}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        settings.MultiPrint = c.multiprint;
        multi_upload = c.upload;
        settings.Downloads = c.downloads;
        settings.Search_Mode = "";
        // Marker texts: "unchanged" must survive the call, since none of these combinations has a
        // button caption of its own, while "old" must be replaced in the window title and the
        // emptied search mode filled in again.
        main->cmd_download()->setText("unchanged");
        main->setWindowTitle("old");
        main->change_work_modes({.road = ModeRoad::print_list});
        EXPECT_EQ(main->cmd_download()->text(), "unchanged");
        EXPECT_EQ(settings.Search_Mode, get_text("21014"));
        EXPECT_NE(main->windowTitle(), "old");
    }
}
