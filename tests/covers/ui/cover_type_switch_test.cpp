// Switching the cover type in the test process: the Cover Templates
// commands, the pictures a switch keeps or clears, Save_Printer, the repair
// of an unknown type, apply_cover_type's log line and clear_cover.

#include "app/app_state.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "covers/cover_provider.h"
#include "covers/cover_templates_menu.h"
#include "covers/cover_type_commands.h"
#include "covers/cover_types.h"
#include "covers/ui/cover_ui_services.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/frm_text_cover.h"
#include "covers/ui/layout_cover.h"
#include "covers/ui/print_ui_fixture.h"
#include "library/job_queue.h"
#include "library/ui/open_files.h"
#include "mainwindow/frm_multi.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Registry key under HKEY_CURRENT_USER that the clear_cover test fills with five values and reads
// back afterwards.
const QString& k_varevu_key = reg_keys::varevu;

// The tests steer the program through shared globals (settings, multi_download, paper_class,
// cover_click, startup_done) and read the outcome from the window, the menu marks and the log.
// Table tests reuse one fixture for all their rows, so a row has to put back what it changes and
// close its window before the next one starts.
class CoverTypeSwitch : public PrintUiFixture {
protected:
    // Answers the marked items in the order of cover_menu_items(). Each call also compares the
    // real menu with the model, item by item, so a test that asks for the marks checks both. A
    // mismatch is recorded as a failure but the list is still answered.
    QStringList checked_items() const
    {
        QStringList names;
        for (const CoverMenuItemInfo& i : cover_menu_items()) {
            if (cover_templates_menu().checked(i.item))
                names << i.name;
            // The real menu shows the model's marks.
            EXPECT_EQ(main->item(i.name)->isChecked(), cover_templates_menu().checked(i.item)) << i.name.toStdString();
        }
        return names;
    }

    // A window laid out as mode holding pictures: one full picture, or a
    // left and a right one for the two-picture types.
    frm_cover* window_as(const QString& mode)
    {
        // Mode and Case_Type go in before the window opens, because the new window is laid out
        // from them. Only the DVD full cover has a case size; the other types get an empty one.
        settings.Mode = mode;
        settings.Case_Type = mode == cover_mode::dvd_full_cover ? case_size::one_or_two : QString();
        open_cover_window();
        frm_cover* w = active_cover;
        // The two pictures differ in width, 40 and 50, so a test can tell which one ended up in
        // which place.
        load_cover_image(write_picture("first", {40, 30}, Qt::red));
        // For a two-picture type the first picture loaded takes the left place and the second the
        // right.
        if (image_arrangement(mode) == arrangement_two)
            load_cover_image(write_picture("second", {50, 30}, Qt::blue));
        return w;
    }

    // One filled place is enough for true, so false proves all three empty, while true does not
    // prove that both pictures of a pair survived.
    static bool holds_pictures(const frm_cover* w)
    {
        return w->has_picture(CoverImage::full) || w->has_picture(CoverImage::left) ||
               w->has_picture(CoverImage::right);
    }
};

// Triggers each command on a fresh window from the same starting state, so no row depends on the
// one before. For mnu_mode_disc the media type must become "CD" and Template_Type 0; for
// mnu_mode_dvd_back the empty media_type means "DVD" is expected and the -1 means Template_Type
// must still hold its marker.
TEST_F(CoverTypeSwitch, FourteenCommandsSetTypeCaseSizeClassAndMark)
{
    struct Case {
        const char* item;
        QString mode;
        QString case_type;
        int paper_class;
        QString media_type;  // empty: the media type stays "DVD"
        int template_code;   // the active window's Template_Type; -1: left as it was
    } cases[] = {
        {"mnu_mode_case_1", cover_mode::dvd_full_cover, case_size::one_or_two, 1, "DVD", 2},
        {"mnu_mode_case_3", cover_mode::dvd_full_cover, case_size::three, 2, "DVD", 2},
        {"mnu_mode_case_5", cover_mode::dvd_full_cover, case_size::four_or_five, 3, "DVD", 2},
        {"mnu_mode_case_7", cover_mode::dvd_full_cover, case_size::six_or_seven, 3, "DVD", 2},
        {"mnu_mode_disc", cover_mode::disc_label, "", 0, "CD", 0},
        {"mnu_mode_jewel", cover_mode::jewel_case, "", 1, "VCD", 1},
        {"mnu_mode_dvd_back", cover_mode::dvd_split_back, "", 1, "", -1},
        {"mnu_mode_dvd_front", cover_mode::dvd_split_front, "", 1, "", -1},
        {"mnu_mode_dvd_no_fold", cover_mode::dvd_no_fold_inlay, "", 0, "", -1},
        {"mnu_mode_dvd_single_fold", cover_mode::dvd_single_fold_inlay, "", 1, "", -1},
        {"mnu_mode_dvd_txt", cover_mode::dvd_text_cover, "", 1, "", -1},
        {"mnu_mode_mini_case", cover_mode::minidisc_case, "", 0, "", -1},
        {"mnu_mode_vhs_full", cover_mode::vhs_full_cover, "", 1, "", -1},
        {"mnu_mode_zip_case", cover_mode::zip_disc_case, "", 0, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Each command starts from a DVD full cover window of media type DVD.
        {
            // Holds back the combo box's signals so this reset changes the box alone; the settings
            // are set by hand below. The block ends the blocker's life before the command runs,
            // since the command's own change of the box must work normally.
            const QSignalBlocker blocker(main->cmb_type());
            main->cmb_type()->setCurrentIndex(main->cmb_type()->findText("DVD"));
        }
        settings.Download_Mode = "DVD";
        settings.Mode = cover_mode::dvd_full_cover;
        settings.Case_Type = case_size::one_or_two;
        // Drops the mark left by the previous row, then marks the item that matches the starting
        // type, so the command has an old mark to take away.
        cover_templates_menu().clear_checks();
        cover_templates_menu().set_checked(CoverMenuItem::mnu_mode_case_1, true);
        open_cover_window();
        frm_cover* w = active_cover;
        // 9 and 7 are values no row expects. A paper_class still at 7 shows the command never set
        // it, and a Template_Type still at 9 shows it was left alone.
        w->Template_Type = 9;
        paper_class = 7;

        main->item(QString::fromLatin1(c.item))->trigger();
        EXPECT_EQ(settings.Mode, c.mode);
        EXPECT_EQ(settings.Case_Type, c.case_type);
        EXPECT_EQ(paper_class, c.paper_class);
        // Comparing the whole list proves that the chosen item is marked and that no other is.
        EXPECT_EQ(checked_items(), QStringList{QString::fromLatin1(c.item)});
        EXPECT_EQ(w->last_mode, c.mode);
        const QString media = c.media_type.isEmpty() ? QStringLiteral("DVD") : c.media_type;
        EXPECT_EQ(settings.Download_Mode, media);
        EXPECT_EQ(main->cmb_type()->currentText(), media);
        if (c.template_code >= 0) {
            EXPECT_EQ(w->cover_type, media);
            EXPECT_EQ(w->Template_Type, c.template_code);
        } else {
            EXPECT_EQ(w->Template_Type, 9);
        }
        close(w);
    }
}

TEST_F(CoverTypeSwitch, TextCoverItemSwitchesTheWindowToTheTextCoverWithOneMark)
{
    // Starts from another type with its mark set and paper_class at 0, so the first click has to
    // move the mark and write the class.
    frm_cover* w = window_as(cover_mode::vhs_full_cover);
    cover_templates_menu().set_checked(CoverMenuItem::mnu_mode_vhs_full, true);
    paper_class = 0;
    // Chosen twice: a second click must not take the mark away (a checkable
    // item turns its own mark over before its command runs).
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click);
        main->item("mnu_mode_dvd_txt")->trigger();
        EXPECT_EQ(settings.Mode, cover_mode::dvd_text_cover);
        EXPECT_EQ(paper_class, 1);
        EXPECT_EQ(checked_items(), QStringList{"mnu_mode_dvd_txt"});
        EXPECT_EQ(w->last_mode, cover_mode::dvd_text_cover);
        EXPECT_FALSE(holds_pictures(w));
        frm_text_cover* text = text_cover_window(false);
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->sub_window()->isHidden());
    }
    close(w);
}

// Calls layout_cover() directly, without a menu command, to test the rule for keeping pictures by
// itself. Some pairs depend on Multi-Download: jewel case to disc label keeps the pictures only
// with it on. Others do not: the two inlays keep them either way, and DVD full cover to VHS loses
// them even with it on.
TEST_F(CoverTypeSwitch, SwitchKeepsThePicturesOnlyWhereTheyCarryOver)
{
    struct Case {
        QString from;
        QString to;
        bool multi_download;
        bool kept;
    } cases[] = {
        {cover_mode::dvd_no_fold_inlay, cover_mode::dvd_single_fold_inlay, false, true},
        {cover_mode::dvd_single_fold_inlay, cover_mode::dvd_no_fold_inlay, false, true},
        {cover_mode::dvd_full_cover, cover_mode::dvd_no_fold_inlay, false, false},
        {cover_mode::vhs_full_cover, cover_mode::dvd_single_fold_inlay, false, false},
        {cover_mode::dvd_full_cover, cover_mode::dvd_full_cover, false, false},
        {cover_mode::dvd_full_cover, cover_mode::dvd_full_cover, true, true},
        {cover_mode::jewel_case, cover_mode::disc_label, true, true},
        {cover_mode::disc_label, cover_mode::jewel_case, true, true},
        {cover_mode::jewel_case, cover_mode::disc_label, false, false},
        {cover_mode::dvd_full_cover, cover_mode::vhs_full_cover, true, false},
        {cover_mode::dvd_no_fold_inlay, cover_mode::dvd_single_fold_inlay, true, true},
        {cover_mode::dvd_full_cover, cover_mode::zip_disc_case, true, false},
        {cover_mode::dvd_full_cover, cover_mode::dvd_split_front, false, false},
        {cover_mode::disc_label, cover_mode::dvd_split_back, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.from + " -> " + c.to + (c.multi_download ? " (multi-download)" : "")).toStdString());
        frm_cover* w = window_as(c.from);
        ASSERT_TRUE(holds_pictures(w));
        // Set only after the pictures are loaded, so the flag bears on the switch and not on the
        // loading.
        multi_download = c.multi_download;
        settings.Mode = c.to;
        // The window was opened with the 1 or 2 disc size, so the rows from DVD full cover to
        // itself are changes of case size: emptied normally, kept in Multi-Download.
        settings.Case_Type = c.to == cover_mode::dvd_full_cover ? case_size::three : QString();
        layout_cover();
        EXPECT_EQ(holds_pictures(w), c.kept);
        EXPECT_EQ(w->last_mode, c.to);
        // The stored path has to follow the pictures; a path left behind would name a picture the
        // window no longer holds.
        EXPECT_EQ(!left_image_path.isEmpty(), c.kept);
        // Back to off before the next row opens its window and loads its pictures.
        multi_download = false;
        close(w);
    }
}

// The pictures change places: the 40 wide one goes from left to right and the 50 wide one from
// right to left. The path variables do not follow, so after the switch left_image_path names the
// file of the picture now shown on the right.
TEST_F(CoverTypeSwitch, JewelCaseToSplitCoverCrossesThePictures)
{
    frm_cover* w = window_as(cover_mode::jewel_case);
    const QString left = left_image_path;
    const QString right = right_image_path;
    ASSERT_EQ(w->picture(CoverImage::left).width(), 40);
    ASSERT_EQ(w->picture(CoverImage::right).width(), 50);
    // Set away from 1 so that the switch's return to 1 can be seen.
    w->import_ = 2;
    main->item("mnu_mode_dvd_front")->trigger();
    EXPECT_EQ(w->picture(CoverImage::right).width(), 40);
    EXPECT_EQ(w->picture(CoverImage::left).width(), 50);
    EXPECT_TRUE(w->image_visible(CoverImage::left));
    EXPECT_TRUE(w->image_visible(CoverImage::right));
    EXPECT_EQ(left_image_path, left);
    EXPECT_EQ(right_image_path, right);
    EXPECT_EQ(w->import_, 1);
    // switch_ and the Reverse button go together: both on here, where two pictures carry over, and
    // both off when a switch to VHS empties the window.
    EXPECT_TRUE(w->switch_);
    EXPECT_TRUE(w->cmd_reverse->isEnabled());
}

TEST_F(CoverTypeSwitch, VhsFromADvdFullCoverEmptiesTheWindow)
{
    frm_cover* w = window_as(cover_mode::dvd_full_cover);
    main->item("mnu_mode_vhs_full")->trigger();
    EXPECT_FALSE(holds_pictures(w));
    EXPECT_TRUE(settings.Case_Type.isEmpty());
    EXPECT_EQ(paper_class, 1);
    EXPECT_FALSE(w->switch_);
    EXPECT_EQ(w->last_mode, cover_mode::vhs_full_cover);
    EXPECT_FALSE(w->cmd_reverse->isEnabled());
}

// What counts is a change of Mode: a new case size alone keeps the saved printer. Without a window
// the type cannot be compared, and startup_done decides: turned off in the running program, kept
// during the start-up.
TEST_F(CoverTypeSwitch, SavePrinterIsTurnedOffOnlyByARealTypeChange)
{
    struct Case {
        const char* name;
        QString mode;
        QString case_type;
        bool window;
        bool started;  // startup_done
        bool kept;
    } cases[] = {
        {"same type again", cover_mode::dvd_full_cover, case_size::one_or_two, true, true, true},
        {"case size only", cover_mode::dvd_full_cover, case_size::six_or_seven, true, true, true},
        {"another type", cover_mode::jewel_case, "", true, true, false},
        {"another type while starting", cover_mode::jewel_case, "", true, false, false},
        {"no window in the running program", cover_mode::dvd_full_cover, case_size::one_or_two, false, true, false},
        // The start-up's own switch, before any cover window exists: the
        // saved printer outlives the run.
        {"no window during the start-up", cover_mode::dvd_full_cover, case_size::one_or_two, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startup_done = c.started;
        settings.Mode = cover_mode::dvd_full_cover;
        settings.Case_Type = case_size::one_or_two;
        open_cover_window();
        // A QPointer turns null when its window is destroyed, which lets the end of the row tell a
        // window still open from one closed early.
        QPointer<frm_cover> w = active_cover;
        if (!c.window)
            close(w);
        // Set after the window is opened and perhaps closed, so that only the layout_cover() call
        // below can be what turns it off.
        settings.Save_Printer = true;
        settings.Mode = c.mode;
        settings.Case_Type = c.case_type;
        layout_cover();
        EXPECT_EQ(settings.Save_Printer, c.kept);
        if (w)
            close(w);
    }
}

TEST_F(CoverTypeSwitch, UnknownTypeIsRepairedAndLaidOutTwice)
{
    open_cover_window();
    frm_cover* w = active_cover;
    // The type's log line is written only once the start-up is done, and this test counts that
    // line.
    startup_done = true;
    settings.Mode = "Laserdisc";
    // The case size and paper class do not belong to the repaired type, so the repair must replace
    // them along with Mode.
    settings.Case_Type = case_size::three;
    paper_class = 3;
    log.clear();
    layout_cover();
    EXPECT_EQ(settings.Mode, cover_mode::dvd_full_cover);
    EXPECT_EQ(settings.Case_Type, case_size::one_or_two);
    EXPECT_EQ(paper_class, 1);
    EXPECT_EQ(checked_items(), QStringList{"mnu_mode_case_1"});
    EXPECT_EQ(w->last_mode, cover_mode::dvd_full_cover);
    EXPECT_EQ(w->Height(), 6800);
    // The switch's first line: the menu reset; the repaired type is then
    // laid out (pictures shown, lines placed) and logged, and laid out again.
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.first(), text("21004"));
    EXPECT_EQ(log.filter(text("21005")).size(), 2);
    EXPECT_EQ(log.filter(text("21007")).size(), 2);
    // Two layouts but a single type line: only one of the two passes logs the type.
    EXPECT_EQ(log.filter(text("21003")), QStringList{text("21003") + ":  \"DVD Full Cover\" \"1 or 2 Disc Case\""});
    // The type line comes before the last 21005 line, which places the second layout after the
    // logging.
    EXPECT_LT(log.indexOf(text("21003") + ":  \"DVD Full Cover\" \"1 or 2 Disc Case\""),
              log.lastIndexOf(text("21005")));
}

TEST_F(CoverTypeSwitch, ApplyLogsTheTypeOnlyOnceTheStartUpIsDone)
{
    open_cover_window();
    frm_cover* w = active_cover;
    settings.Mode = cover_mode::disc_label;
    settings.Case_Type.clear();
    log.clear();
    cover_provider().apply_cover_type();
    EXPECT_EQ(w->last_mode, cover_mode::disc_label);
    EXPECT_TRUE(log.filter(text("21003")).isEmpty());

    startup_done = true;
    settings.Mode = cover_mode::jewel_case;
    cover_provider().apply_cover_type();
    // The log was not cleared since the first call, so one line here also confirms that the disc
    // label added none. With no case size the line ends after the type; a DVD full cover's line
    // carries a second quoted part.
    EXPECT_EQ(log.filter(text("21003")), QStringList{text("21003") + ":  \"CD\\VCD Jewel Case\""});

    // A type chosen by the window's own media-type click is not laid out;
    // the flag is spent either way.
    cover_click = true;
    settings.Mode = cover_mode::vhs_full_cover;
    cover_provider().apply_cover_type();
    // settings.Mode already says VHS, so last_mode is what shows that the layout was skipped.
    EXPECT_EQ(w->last_mode, cover_mode::jewel_case);
    EXPECT_FALSE(cover_click);
}

// Gives each piece of job state a value that differs from its cleared one, then checks both sides
// of the rule: the job list, counters, paths and progress are emptied, while the five registry
// values of a transfer stay as they were.
TEST_F(CoverTypeSwitch, ClearCoverWithoutAWindowEmptiesTheJobListAndLeavesATransferItsRequest)
{
    reg_create_key(HKEY_CURRENT_USER, k_varevu_key);
    for (const char* name : {"file_type", "server_file", "vcd_image", "http_success", "covers_needed"})
        reg_set_value(HKEY_CURRENT_USER, k_varevu_key, QString::fromLatin1(name), QStringLiteral("x"));
    // Samples rows 1, 1000, 1999 and so on instead of filling the whole queue; the check after the
    // call has to step through the same rows.
    for (int row = 1; row <= queue_last_row; row += 999) {
        queue.at(row, queue_title) = "title";
        queue_copy.at(row, queue_source) = "source";
    }
    queue_count = 5;
    batch_index = 3;
    printing_list = true;
    left_image_path = "a.jpg";
    right_image_path = "b.jpg";
    frm_multi* multi = main->open_multi(false);
    // The blank rows go in through the list's model, and the same model is asked for its row count
    // after the clearing.
    QAbstractItemModel* rows = static_cast<QAbstractItemView*>(multi->lst_multi())->model();
    rows->insertRows(0, 2);
    multi->multi_progress()->setMaximum(10);
    multi->multi_progress()->setValue(4);
    ASSERT_TRUE(active_cover.isNull());
    // Emptied right before the call, so that what the setup recorded does not count and the exact
    // comparisons below hold.
    batch_calls.clear();
    status.clear();
    log.clear();

    clear_cover();
    for (int row = 1; row <= queue_last_row; row += 999) {
        EXPECT_TRUE(queue.at(row, queue_title).isEmpty());
        EXPECT_TRUE(queue_copy.at(row, queue_source).isEmpty());
    }
    EXPECT_EQ(queue_count, 0);
    EXPECT_EQ(batch_index, 0);
    EXPECT_FALSE(printing_list);
    EXPECT_TRUE(left_image_path.isEmpty());
    EXPECT_TRUE(right_image_path.isEmpty());
    EXPECT_EQ(rows->rowCount(), 0);
    EXPECT_EQ(multi->multi_progress()->value(), 0);
    // A transfer belongs to the window or job that asked for it: its request
    // stays for its answer.
    EXPECT_TRUE(batch_calls.isEmpty()) << batch_calls.join(' ').toStdString();
    // Exactly one status message, an empty one: the status text is blanked once and nothing else
    // is announced.
    EXPECT_EQ(status, QStringList{QString()});
    for (const char* name : {"file_type", "server_file", "vcd_image", "http_success", "covers_needed"})
        EXPECT_EQ(reg_get_value(HKEY_CURRENT_USER, k_varevu_key, QString::fromLatin1(name)).toString(), "x") << name;
    EXPECT_EQ(log, QStringList{text("21002")});
}

// A jewel case fills the left and right places, so clearing has two pictures to remove. Visibility
// is checked apart from the pictures, as an emptied place could still be showing.
TEST_F(CoverTypeSwitch, ClearCoverEmptiesTheActiveWindow)
{
    frm_cover* w = window_as(cover_mode::jewel_case);
    w->import_ = 2;
    clear_cover();
    EXPECT_FALSE(holds_pictures(w));
    for (CoverImage which : {CoverImage::full, CoverImage::left, CoverImage::right})
        EXPECT_FALSE(w->image_visible(which));
    EXPECT_EQ(w->import_, 1);
}

}  // namespace
