// The cover window in the test process, inside a main window: numbering,
// placement and cascade, the mouse-move rule, drops, Reverse, the layouts
// of the cover types applied to the window, and the Print command.

#include "app/app_state.h"
#include "app/log.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "covers/cover_placement.h"
#include "covers/cover_services.h"
#include "covers/cover_types.h"
#include "covers/mod_templates.h"
#include "covers/print_cover.h"
#include "covers/ui/arrange_cover_window.h"
#include "covers/ui/cover_ui_fixture.h"
#include "covers/ui/cover_ui_services.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/frm_cover.h"
#include "covers/ui/layout_cover.h"
#include "covers/ui/picture_holder.h"
#include "covers/ui/print_command.h"
#include "library/ui/open_files.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/frm_multi.h"
#include "mainwindow/side_pane_controls.h"
#include "platform/print/recording_printer.h"
#include "platform/prompter.h"
#include "support/env_guard.h"
#include "support/file_contents.h"
#include "support/provider_hooks.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QTreeWidget>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <memory>

namespace {

// A drag entering the widget, then the drop, as the window system delivers
// them; true when the widget took the drag.
bool drop_on(QWidget* target, const QMimeData& data)
{
    // Both events live on the stack and sendEvent delivers them before it returns, so the caller's
    // QMimeData has to last only as long as this call.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A refused enter ends the drag here and no drop is sent, so a false result also means that
    // the target saw no QDropEvent.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return true;
}

// Base for the tests below: a main window without any cover window, plus two records to check
// against, the status texts in status and the log lines in log. Cover windows are opened by the
// tests themselves and reached through the global active_cover, so a test that needs a particular
// window must take its pointer before it opens the next one.
class CoverWindow : public CoverUiFixture {
protected:
    void SetUp() override
    {
        CoverUiFixture::SetUp();
        make_main_window();
        // The host writes to this fixture's status list, which is how the activation and Reverse
        // tests read the reported texts.
        host.emplace(&status);
        // After the main window, which takes the log for its list.
        set_log_sink([this](int, const QString& line) { log << line; });
    }

    void TearDown() override
    {
        // The main window goes first, the reverse of SetUp, while the base fixture it was built on
        // is still in place.
        release_main_window();
        CoverUiFixture::TearDown();
    }

    // Writes a one-colour picture below the temporary root and returns its full path. The suffix
    // of the name picks the file format, and the tests tell pictures apart by size, so two
    // pictures in one test need different sizes.
    QString write_picture(const QString& name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = root.root() + "/" + name;
        image.save(path);
        return path;
    }

    QStringList status;
};

// Two things are kept apart here: LoadCover_Count follows the open windows and goes down on a
// close, while the window number only moves forward.
TEST_F(CoverWindow, WindowsAreNumberedInOrderAndAClosedOneKeepsItsNumber)
{
    open_cover_window();
    frm_cover* first = active_cover;
    open_cover_window();
    frm_cover* second = active_cover;
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->caption(), "Cover 1");
    EXPECT_EQ(first->cover_prefix, "Cover 1");
    EXPECT_EQ(second->caption(), "Cover 2");
    EXPECT_EQ(main->LoadCover_Count, 2);
    EXPECT_EQ(first->my_id, 1);
    EXPECT_EQ(second->my_id, 2);
    EXPECT_EQ(first->form_type, "Cover");
    EXPECT_EQ(second->cover_type, "DVD");
    EXPECT_EQ(second->last_mode, cover_mode::dvd_full_cover);
    EXPECT_EQ(second->last_type, 0);

    close(second);
    EXPECT_EQ(main->LoadCover_Count, 1);
    // One window is open at this point, so a number derived from the count would give "Cover 2"
    // again. The expected "Cover 3" shows that the closed window's number is not handed out a
    // second time.
    open_cover_window();
    ASSERT_TRUE(active_cover);
    EXPECT_EQ(active_cover->caption(), "Cover 3");
    EXPECT_EQ(active_cover->my_id, 3);
    EXPECT_EQ(main->mdi()->subWindowList().size(), 2);
}

TEST_F(CoverWindow, ActiveCoverIsEmptyOnceItsWindowClosesAndNothingPrints)
{
    open_cover_window();
    // A QPointer, because the close deletes the window: it turns null by itself, where a raw
    // pointer would be left dangling for the last check.
    QPointer<frm_cover> w = active_cover;
    close(w);
    EXPECT_TRUE(active_cover.isNull());
    // After the close active_cover.data() is nullptr, so this also pins down that print_cover
    // answers a null window with refused and draws nothing.
    EXPECT_EQ(print_cover(active_cover.data()), PrintOutcome::refused);
    EXPECT_TRUE(recording.drawing_log().isEmpty());
    // Nor do the open windows of the Print command.
    print_open_covers();
    EXPECT_TRUE(recording.drawing_log().isEmpty());
    // The cover-type switch and the layout find no window and do nothing.
    settings.Mode = cover_mode::jewel_case;
    // The mode was just set to another cover type, so there is a real switch to carry out; the
    // call has to cope with finding no window for it.
    layout_cover();
    EXPECT_TRUE(w.isNull());
}

TEST_F(CoverWindow, FirstWindowOpensAtTheStoredPlaceAndTheNextCascade)
{
    // Nothing stored: 0, 0, and so is the second window until another place
    // has been activated.
    open_cover_window();
    EXPECT_EQ(active_cover->Left(), 0);
    EXPECT_EQ(active_cover->Top(), 0);
    open_cover_window();
    EXPECT_EQ(active_cover->Left(), 0);
    EXPECT_EQ(active_cover->Top(), 0);

    active_cover->set_Left(1000);
    active_cover->set_Top(800);
    // Activation is the step that records the window's place in Cover_PosX and Cover_PosY; the
    // next window cascades from these two values.
    active_cover->Activate();
    EXPECT_EQ(main->Cover_PosX, 1000);
    EXPECT_EQ(main->Cover_PosY, 800);
    // The step is 500 both ways: the recorded 1000, 800 gives 1500, 1300, and once that window has
    // been activated the next one opens at 2000, 1800.
    open_cover_window();
    EXPECT_EQ(active_cover->Left(), 1500);
    EXPECT_EQ(active_cover->Top(), 1300);
    active_cover->Activate();
    open_cover_window();
    EXPECT_EQ(active_cover->Left(), 2000);
    EXPECT_EQ(active_cover->Top(), 1800);
    // The layout gave the size: DVD full cover, 1 or 2 discs.
    EXPECT_EQ(active_cover->Width(), 8910);
    EXPECT_EQ(active_cover->Height(), 6800);

    // A new run with a stored placement: its place, then the layout's size.
    main->Cover_PosX = 0;
    // With both values back at 0 there is no place to cascade from, so the next window takes the
    // stored one, as the first window of a run does.
    main->Cover_PosY = 0;
    reg_set_value(HKEY_CURRENT_USER, reg_keys::cover_window, "top", "1200");
    reg_set_value(HKEY_CURRENT_USER, reg_keys::cover_window, "left", "900");
    // Deliberately not the layout's width: the window must still come out 8910 wide, which shows
    // that the layout is applied after the stored placement.
    reg_set_value(HKEY_CURRENT_USER, reg_keys::cover_window, "width", "9999");
    reg_set_value(HKEY_CURRENT_USER, reg_keys::cover_window, "height", "7777");
    open_cover_window();
    EXPECT_EQ(active_cover->Left(), 900);
    EXPECT_EQ(active_cover->Top(), 1200);
    EXPECT_EQ(active_cover->Width(), 8910);
    // The place read from the registry is recorded as well, so later windows cascade from 900,
    // 1200.
    EXPECT_EQ(main->Cover_PosX, 900);
    EXPECT_EQ(main->Cover_PosY, 1200);
}

TEST_F(CoverWindow, ActivationMakesTheWindowCurrentAndReportsIt)
{
    open_cover_window();
    frm_cover* first = active_cover;
    open_cover_window();
    // Opening the windows has reported texts of its own; they are dropped so that entry 0 is the
    // one from the switch below.
    status.clear();
    // Goes through the MDI area instead of calling Activate, so the link from the area's
    // activation to the cover window is tested too.
    main->mdi()->setActiveSubWindow(first->sub_window());
    EXPECT_EQ(active_cover.data(), first);
    EXPECT_EQ(status.value(0), "Cover 1 is Active form");
    EXPECT_EQ(main->active_app, "Cover");
    EXPECT_EQ(main->child_id, first->my_id);

    // In Multi-Download mode activation changes nothing.
    multi_download = true;
    // The list is in creation order by default, so its last entry is the second cover window. The
    // area does make it active, yet active_cover has to stay on the first.
    frm_cover* second = qobject_cast<frm_cover*>(main->mdi()->subWindowList().last()->widget());
    main->mdi()->setActiveSubWindow(second->sub_window());
    EXPECT_EQ(active_cover.data(), first);
}

TEST_F(CoverWindow, UnloadStoresThePlacementWithNegativeSidesAtZero)
{
    open_cover_window();
    frm_cover* w = active_cover;
    // One side is negative and one is not: -200 must be stored as 0, while 450 must come through
    // unchanged.
    w->set_Left(-200);
    w->set_Top(450);
    w->set_cover_title("Alien");
    // The row is tied to the window by the last argument. Unloading must take it out of the list
    // again, which the count of 0 below checks.
    main->add_asset_row("Alien", "DVD", w);
    close(w);
    EXPECT_EQ(reg_get_text(HKEY_CURRENT_USER, reg_keys::cover_window, "left"), "0");
    EXPECT_EQ(reg_get_text(HKEY_CURRENT_USER, reg_keys::cover_window, "top"), "450");
    EXPECT_EQ(reg_get_text(HKEY_CURRENT_USER, reg_keys::cover_window, "width"), "8910");
    EXPECT_EQ(reg_get_text(HKEY_CURRENT_USER, reg_keys::cover_window, "height"), "6800");
    EXPECT_EQ(main->lst_assets()->topLevelItemCount(), 0);
    EXPECT_FALSE(main->menu("mnu_cover_templates")->menuAction()->isVisible());
}

TEST_F(CoverWindow, ClosingEndsMultiUpload)
{
    open_cover_window();
    // The three flags are set by hand, without the menu, so no other window is involved and the
    // close alone has to clear them.
    multi_upload = true;
    settings.MultiPrint = true;
    settings.Downloads = true;
    close(active_cover);
    EXPECT_FALSE(multi_upload);
    EXPECT_FALSE(settings.MultiPrint);
    EXPECT_FALSE(settings.Downloads);
}

// The close ends the flags alone: View > Multi-Upload keeps its mark and
// its window stays, with the user's list.
TEST_F(CoverWindow, ClosingDuringMultiUploadLeavesItsMarkAndItsWindow)
{
    open_cover_window();
    frm_cover* w = active_cover;
    // The menu route sets the flag, puts the mark on the item and creates the Multi-Upload window,
    // so all three exist before the cover window closes.
    main->item("mnu_view_multiupload")->trigger();
    ASSERT_TRUE(multi_upload);
    ASSERT_NE(main->multi(), nullptr);
    close(w);
    EXPECT_FALSE(multi_upload);
    EXPECT_FALSE(settings.MultiPrint);
    EXPECT_FALSE(settings.Downloads);
    EXPECT_TRUE(main->item("mnu_view_multiupload")->isChecked());
    ASSERT_NE(main->multi(), nullptr);
    // isHidden reports an explicit hide, unlike isVisible, which is also false while a parent is
    // not on screen. The check therefore does not depend on the main window being shown.
    EXPECT_FALSE(main->multi()->parentWidget()->isHidden());
}

// A cover type whose layout ends the Download Module's flag (VHS) leaves
// the module as the user sees it: its mark, its side pane, its titles.
TEST_F(CoverWindow, ALayoutThatEndsTheModuleFlagLeavesItsMarkAndItsPane)
{
    open_cover_window();
    // Triggering the item turns the module on as the user would, with flag, mark and side pane
    // together; the layout below may end the flag alone.
    main->item("mnu_view_download")->trigger();
    ASSERT_TRUE(settings.Downloads);
    ASSERT_FALSE(main->picDLBar()->isHidden());
    settings.Mode = cover_mode::vhs_full_cover;
    // Calls the layout step directly, so what is seen here comes from arranging the window as VHS
    // and not from the picture handling of a cover-type switch.
    arrange_cover_window();
    EXPECT_FALSE(settings.Downloads);
    EXPECT_FALSE(settings.MultiPrint);
    EXPECT_TRUE(main->item("mnu_view_download")->isChecked());
    EXPECT_FALSE(main->picDLBar()->isHidden());
    EXPECT_FALSE(main->lst_covers()->isHidden());
}

TEST_F(CoverWindow, MouseMoveKeepsTheActiveWindowBelowTheTopAndLeftEdges)
{
    main->resize(1600, 1200);
    main->show();
    // Lets the show and resize take effect first, because mapToGlobal below depends on where the
    // windows really are.
    QApplication::processEvents();
    open_cover_window();
    frm_cover* w = active_cover;
    w->set_Left(-300);
    w->set_Top(-150);
    // No button is held: the rule acts on a plain move over the window, not on a drag. Both sides
    // start negative, so both must be brought back to 0.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    EXPECT_EQ(w->Left(), 0);
    EXPECT_EQ(w->Top(), 0);
}

TEST_F(CoverWindow, DroppedFilesOpenOneAfterAnotherInDropOrder)
{
    ScopedHooks<LibraryHooks> library;
    QStringList opened;
    // Replaces the real opener. It notes the path handed over in the global open_path and empties
    // it, so an open without a freshly set path would show up as an empty string in the list.
    library->on_open_file = [&opened] {
        opened << open_path;
        open_path.clear();
    };
    main->show();
    open_cover_window();
    // The names are not in alphabetical order, so a handler that sorted the files would fail. The
    // files need not exist, since the hook notes the paths without reading them.
    const QStringList files = {root.root() + "/c.jpg", root.root() + "/a.jpg", root.root() + "/b.gif"};
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    EXPECT_TRUE(drop_on(active_cover.data(), data));
    EXPECT_EQ(opened, files);

    // Text is no list of files: nothing opens.
    opened.clear();
    QMimeData text;
    text.setText("just text");
    EXPECT_FALSE(drop_on(active_cover.data(), text));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(CoverWindow, ReverseExchangesTheTwoPicturesOnlyInATwoPictureLayout)
{
    const QString a = write_picture("a.png", {40, 30}, Qt::red);
    const QString b = write_picture("b.png", {20, 30}, Qt::blue);
    open_cover_window();
    frm_cover* w = active_cover;
    // The DVD full cover has one picture, so there is nothing to exchange. The handler is called
    // directly because the button is disabled in this layout and would not react to a click.
    w->cmd_reverse_Click();
    EXPECT_EQ(log.value(log.size() - 1), "Failed to Swap Imageds");
    EXPECT_TRUE(status.filter("Swapped").isEmpty());

    settings.Mode = cover_mode::jewel_case;
    settings.Case_Type.clear();
    layout_cover();
    // The first picture goes to the left half and the second to the right: a (40x30) left, b
    // (20x30) right. After Reverse both the paths and the pictures must have changed sides, so the
    // left one measures 20x30.
    load_cover_image(a);
    load_cover_image(b);
    w->cmd_reverse_Click();
    EXPECT_EQ(left_image_path, b);
    EXPECT_EQ(right_image_path, a);
    EXPECT_EQ(w->picture(CoverImage::left).size(), QSize(20, 30));
    EXPECT_EQ(w->picture(CoverImage::right).size(), QSize(40, 30));
    EXPECT_TRUE(w->image_visible(CoverImage::left));
    EXPECT_TRUE(w->image_visible(CoverImage::right));
    EXPECT_EQ(status.last(), "Swapped Images");
    EXPECT_TRUE(log.contains("Swapped Imaged"));
}

// One row per layout: what arrange_cover_window gives the real window and
// the main window.
TEST_F(CoverWindow, LayoutsSetTheWindowItsControlsAndTheMainWindow)
{
    struct Line {
        int x1, y1, x2, y2;
        bool visible;
    };
    // One cover type and case size with the result expected from it. Measures are in twips. A row
    // names just the pictures its layout uses; the loop does not look at the others.
    struct Case {
        QString mode;
        QString case_type;
        int width, height;
        QList<std::pair<const char*, LayoutRect>> pictures;
        const char* lbl_left;  // nullptr: hidden
        const char* lbl_right;
        std::optional<std::pair<int, int>> reverse;  // left, top; none: hidden and disabled
        int multiprint;                              // 1 shown, 0 hidden and unchecked, -1 as it was
        // True where the layout switches off both settings.Downloads and settings.MultiPrint.
        bool resets_modes;
        std::array<Line, 6> lines;  // Line1 .. Line6
    };
    // Builds the six lines from the right edge r and the bottom edge b: Line1 bottom, Line2 top,
    // Line3 right, Line4 left, then the two marks given. Left is fixed at 120 and top at 480, so a
    // picture at 121, 481 starts one twip inside the box.
    auto frame = [](int r, int b, Line l5, Line l6) {
        return std::array<Line, 6>{Line{120, b, r, b, true},
                                   Line{120, 480, r, 480, true},
                                   Line{r, 480, r, b, true},
                                   Line{120, 480, 120, b, true},
                                   l5,
                                   l6};
    };
    // A short mark above the picture box, from 120 down to the top edge at 480, used for the
    // folds.
    auto tick = [](int x) { return Line{x, 120, x, 480, true}; };
    // A full-height line between two pictures. In the jewel case the left picture ends at 121 +
    // 4000 = 4121, the dividers stand at 4122 and 4200, and the right picture starts at 4201.
    auto divider = [](int x, int b) { return Line{x, 480, x, b, true}; };
    // The measures are written out because no single formula gives them: the window ends 530 below
    // the bottom line for one or two discs (6270 to 6800) but 560 below it for three (6004 to
    // 6564). Over the four DVD full cover sizes the fold marks move apart, by 450, 804, 1222 and
    // 1640, while the window gets lower.
    const Case cases[] = {
        {cover_mode::dvd_full_cover,
         case_size::one_or_two,
         8910,
         6800,
         {{"img_full", {121, 481, 8595, 5803}}},
         nullptr,
         nullptr,
         std::nullopt,
         1,
         false,
         frame(8700, 6270, tick(4175), tick(4625))},
        {cover_mode::dvd_full_cover,
         case_size::three,
         8910,
         6564,
         {{"img_full", {121, 481, 8595, 5533}}},
         nullptr,
         nullptr,
         std::nullopt,
         1,
         false,
         frame(8700, 6004, tick(3998), tick(4802))},
        {cover_mode::dvd_full_cover,
         case_size::four_or_five,
         8910,
         6281,
         {{"img_full", {121, 481, 8595, 5284}}},
         nullptr,
         nullptr,
         std::nullopt,
         1,
         false,
         frame(8700, 5751, tick(3789), tick(5011))},
        {cover_mode::dvd_full_cover,
         case_size::six_or_seven,
         8910,
         5998,
         {{"img_full", {121, 481, 8595, 5000}}},
         nullptr,
         nullptr,
         std::nullopt,
         1,
         false,
         frame(8700, 5468, tick(3580), tick(5220))},
        {cover_mode::dvd_split_back,
         "",
         8910,
         7038,
         {{"img_left", {121, 481, 4500, 5803}}, {"img_right", {4622, 481, 4100, 5803}}},
         "Back",
         "Front",
         std::pair{7490, 6360},
         0,
         true,
         frame(8700, 6270, tick(4175), tick(4625))},
        {cover_mode::dvd_split_front,
         "",
         8910,
         7038,
         {{"img_left", {121, 481, 4100, 5803}}, {"img_right", {4200, 481, 4500, 5803}}},
         "Back",
         "Front",
         std::pair{7490, 6360},
         0,
         true,
         frame(8700, 6270, tick(4175), tick(4625))},
        {cover_mode::dvd_no_fold_inlay,
         "",
         8532,
         6800,
         {{"img_full", {121, 481, 8200, 5803}}},
         nullptr,
         nullptr,
         std::nullopt,
         0,
         true,
         frame(8322, 6270, Line{4175, 120, 4175, 480, false}, Line{4625, 120, 4625, 480, false})},
        {cover_mode::dvd_single_fold_inlay,
         "",
         8532,
         6800,
         {{"img_full", {121, 481, 8200, 5803}}},
         nullptr,
         nullptr,
         std::nullopt,
         0,
         true,
         frame(8322, 6270, tick(4222), Line{4625, 120, 4625, 480, false})},
        {cover_mode::disc_label,
         "",
         8362,
         5250,
         {{"img_left", {121, 481, 4000, 4000}}, {"img_right", {4151, 481, 4000, 4000}}},
         "Label 1",
         "Label 2",
         std::pair{6932, 4572},
         -1,
         false,
         frame(8152, 4482, divider(4122, 4482), divider(4150, 4482))},
        {cover_mode::jewel_case,
         "",
         9617,
         5250,
         {{"img_left", {121, 481, 4000, 4000}}, {"img_right", {4201, 481, 5205, 4000}}},
         "Front",
         "Back",
         std::pair{8200, 4572},
         -1,
         false,
         frame(9406, 4482, divider(4122, 4482), divider(4200, 4482))},
        {cover_mode::minidisc_case,
         "",
         8910,
         5947,
         {{"img_full", {121, 481, 8595, 4950}}},
         nullptr,
         nullptr,
         std::nullopt,
         0,
         true,
         frame(8700, 5417, tick(4198), tick(4329))},
        {cover_mode::vhs_full_cover,
         "",
         8910,
         7467,
         {{"img_full", {121, 481, 8595, 6471}}},
         nullptr,
         nullptr,
         std::nullopt,
         0,
         true,
         frame(8700, 6937, tick(4000), tick(4800))},
        {cover_mode::zip_disc_case,
         "",
         8910,
         5125,
         {{"img_full", {121, 481, 8595, 4128}}},
         nullptr,
         nullptr,
         std::nullopt,
         0,
         true,
         frame(8700, 4595, tick(4128), tick(4399))},
    };
    open_cover_window();
    // The same window serves all the rows, so whatever a layout fails to set would carry over from
    // the row before.
    frm_cover* w = active_cover;
    QAction* item = main->item("mnu_view_multiprint");
    for (const Case& c : cases) {
        SCOPED_TRACE((c.mode + " / " + c.case_type).toStdString());
        // The in-lays keep the last marks' places: start each case from the
        // 1-or-2 DVD lines.
        settings.Mode = cover_mode::dvd_full_cover;
        settings.Case_Type = case_size::one_or_two;
        arrange_cover_window();
        // Everything starts visible, checked and on. A layout that hides or resets something then
        // makes a difference, and one that leaves it alone (-1 in the row) can be told from one
        // that switches it off.
        item->setVisible(true);
        item->setChecked(true);
        settings.Downloads = true;
        settings.MultiPrint = true;

        settings.Mode = c.mode;
        settings.Case_Type = c.case_type;
        // Drops the lines logged while the starting layout was applied, so the exact comparison at
        // the end counts this one call.
        log.clear();
        arrange_cover_window();
        EXPECT_EQ(w->Width(), c.width);
        EXPECT_EQ(w->Height(), c.height);
        for (const auto& [name, rect] : c.pictures) {
            // The holders are found by object name. The assertion stops a wrong name from reaching
            // control_box as a null pointer, and it ends the whole test, not just this row.
            const QWidget* holder = w->findChild<QWidget*>(name);
            ASSERT_TRUE(holder) << name;
            EXPECT_EQ(w->control_box(holder), rect) << name;
            // The box is kept in twips and the widget in whole pixels, 15 twips to one. For the
            // first row 121, 481, 8595, 5803 becomes 8, 32, 573, 387, the last rounded up from
            // 386.87.
            EXPECT_EQ(holder->geometry(), QRect(qRound(rect.left / 15.0), qRound(rect.top / 15.0),
                                                qRound(rect.width / 15.0), qRound(rect.height / 15.0)))
                << name;
        }
        // Asks for an explicit hide, so the result does not depend on whether the main window is
        // on screen.
        EXPECT_EQ(!w->lbl_left->isHidden(), c.lbl_left != nullptr);
        EXPECT_EQ(!w->lbl_right->isHidden(), c.lbl_right != nullptr);
        if (c.lbl_left) {
            EXPECT_EQ(w->lbl_left->text(), c.lbl_left);
        }
        if (c.lbl_right) {
            EXPECT_EQ(w->lbl_right->text(), c.lbl_right);
        }
        // Checked for all rows, including those that hide the label: the layouts leave its width
        // alone.
        EXPECT_EQ(w->control_box(w->lbl_left).width, 1095);
        EXPECT_EQ(!w->cmd_reverse->isHidden(), c.reverse.has_value());
        EXPECT_EQ(w->cmd_reverse->isEnabled(), c.reverse.has_value());
        if (c.reverse) {
            EXPECT_EQ(w->control_box(w->cmd_reverse).left, c.reverse->first);
            EXPECT_EQ(w->control_box(w->cmd_reverse).top, c.reverse->second);
        }
        if (c.multiprint >= 0) {
            EXPECT_EQ(item->isVisible(), c.multiprint == 1);
            EXPECT_EQ(item->isChecked(), c.multiprint == 1);
        } else {
            EXPECT_TRUE(item->isVisible());
            EXPECT_TRUE(item->isChecked());
        }
        EXPECT_EQ(settings.Downloads, !c.resets_modes);
        EXPECT_EQ(settings.MultiPrint, !c.resets_modes);
        for (int n = 1; n <= 6; ++n) {
            // The lines count from 1 and the array from 0. Hidden lines are compared with their
            // places too: the no-fold in-lay keeps 4175 and 4625 from the starting layout, and the
            // single-fold one moves Line5 to 4222 and keeps Line6 at 4625.
            const Line& l = c.lines[std::size_t(n - 1)];
            EXPECT_EQ(w->Line(n), (GuideLine{l.x1, l.y1, l.x2, l.y2, l.visible})) << "Line" << n;
        }
        EXPECT_EQ(main->status_panel()->width(), 333);  // 5000 twips
        // One log line, text 21007 (empty: the test has no language file).
        EXPECT_EQ(log, QStringList{QString()});
    }
}

TEST_F(CoverWindow, TextCoverLayoutLeavesTheWindowAndShowsTheTextCover)
{
    bool text_cover_shown = false;
    ScopedHooks<CoverServiceHooks> services;
    services->on_show_text_cover = [&](bool shown) { text_cover_shown = shown; };
    open_cover_window();
    frm_cover* w = active_cover;
    settings.MultiPrint = true;
    settings.Mode = cover_mode::dvd_text_cover;
    // Chosen so that a DVD layout applied by mistake would show: three discs would give a height
    // of 6564 and a bottom line at 6004. The expected 6800 and 6270 are those the window had on
    // opening.
    settings.Case_Type = case_size::three;
    arrange_cover_window();
    EXPECT_EQ(w->Width(), 8910);
    EXPECT_EQ(w->Height(), 6800);
    EXPECT_TRUE(text_cover_shown);
    EXPECT_FALSE(settings.MultiPrint);
    EXPECT_EQ(w->Line(1), (GuideLine{120, 6270, 8700, 6270, true}));
}

TEST_F(CoverWindow, WithoutACoverWindowOnlyTheEarlyWorkModeResetHappens)
{
    struct Case {
        QString mode;
        // These differ from the layout table in places: the zip disc case and the split back reset
        // both settings when a window is open, but not without one. VHS and the no-fold in-lay
        // reset them either way.
        bool resets;
    } cases[] = {{cover_mode::vhs_full_cover, true},
                 {cover_mode::dvd_no_fold_inlay, true},
                 {cover_mode::zip_disc_case, false},
                 {cover_mode::dvd_split_back, false},
                 {cover_mode::disc_label, false}};
    QAction* item = main->item("mnu_view_multiprint");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        settings.Mode = c.mode;
        settings.Downloads = true;
        settings.MultiPrint = true;
        item->setVisible(true);
        arrange_cover_window();
        EXPECT_EQ(settings.MultiPrint, !c.resets);
        EXPECT_EQ(settings.Downloads, !c.resets);
        // Holds for the resetting types too: without a window the Multi-Print item is not hidden,
        // though VHS and the no-fold in-lay hide it when there is one.
        EXPECT_TRUE(item->isVisible());
    }
}

TEST_F(CoverWindow, FormatMenuSwitchesTurnOverTheirSettings)
{
    QAction* cut = main->item("mnu_format_cutlines");
    QAction* fold = main->item("mnu_format_foldlines");
    // The services have to be in place before the first trigger, since the settings are expected
    // to follow the menu items from here on.
    install_cover_services();
    // setChecked does not emit triggered, so the setting is put to the same value by hand on the
    // next line; mark and setting must agree before the first switch.
    cut->setChecked(true);
    settings.CutLines = true;
    cut->trigger();
    EXPECT_FALSE(cut->isChecked());
    EXPECT_FALSE(settings.CutLines);
    cut->trigger();
    EXPECT_TRUE(settings.CutLines);
    // Triggered once from its starting state, so this relies on the fold lines being off at the
    // beginning.
    fold->trigger();
    EXPECT_TRUE(settings.FoldLines);
}

namespace {

// One DVD template, "Legal" on 8 1/2 x 14 paper, chosen for one copy.
void use_legal_dvd_template()
{
    // The table is shared by the whole process. Emptying it makes "Legal" the one row there is,
    // and the tests that use it empty it again when they end.
    dvd_templates.clear();
    const int row = dvd_templates.add_row();
    // The cells go in by position, so their order matters. 7.25 and 10.75 are the printed height
    // and width in inches, as the sizes in the print tests show.
    const QStringList cells = {"Legal", "5.375", "3.625", "7.25", "10.75",      "0",   "0",
                               "0",     "0",     "0",     "0",    "8 1/2 x 14", "True"};
    for (int i = 0; i < cells.size(); ++i)
        dvd_templates.set_cell(row, i, cells[i]);
    // The template and paper names repeat cells of the row above, so a change to one of them
    // belongs in both places.
    settings.DVD_Template = "Legal";
    settings.DVD_Paper = "8 1/2 x 14";
    settings.Print_Copies = 1;
}

}  // namespace

TEST_F(CoverWindow, PrintCommandPrintsTheActiveWindow)
{
    use_legal_dvd_template();
    // The saved printer: no printer dialog.
    settings.Save_Printer = true;
    open_path = write_picture("cover.png", {300, 200}, Qt::darkGray);
    // No cover window has been opened before this; opening the picture file brings one up and
    // makes it the active one that start_print uses.
    open_file();
    // Set beforehand to show that a real print ends the preview state.
    previewing = true;
    EXPECT_TRUE(cover_provider().start_print());
    EXPECT_FALSE(previewing);
    // In twips, 1440 to the inch: 10.75 x 1440 = 15480 wide and 7.25 x 1440 = 10440 high. On the
    // sheet turned sideways, 20160 by 12240, this is centred: (20160 - 15480) / 2 = 2340 and
    // (12240 - 10440) / 2 = 900.
    EXPECT_EQ(recording.drawing_log().value(0), "picture 300x200 at 2340,900 size 15480x10440");
    EXPECT_EQ(recording.orientation(), 2);
    dvd_templates.clear();
}

TEST_F(CoverWindow, APictureShownSmallerInItsBoxPrintsWhole)
{
    use_legal_dvd_template();
    settings.Save_Printer = true;
    open_path = write_picture("large.png", {2400, 1600}, Qt::darkGray);
    open_file();
    frm_cover* w = active_cover;
    ASSERT_TRUE(w);
    // The box shows it at its own size, then smaller and larger.
    for (const QSize size : {w->img_full->size(), QSize(300, 200), QSize(700, 450)}) {
        w->img_full->resize(size);
        // grab paints the box at the new size. If painting replaced the stored picture with its
        // scaled copy, the pass at 300x200 would lose pixels that the later sizes could not bring
        // back.
        ASSERT_EQ(w->img_full->grab().size(), size);
    }
    EXPECT_EQ(w->img_full->picture().size(), QSize(2400, 1600));
    EXPECT_EQ(w->picture(CoverImage::full).size(), QSize(2400, 1600));
    EXPECT_TRUE(cover_provider().start_print());
    // Place and size on paper equal those of the 300x200 picture in the test before; what must
    // differ is the source, all 2400x1600 pixels and not what the box last showed.
    EXPECT_EQ(recording.drawing_log().value(0), "picture 2400x1600 at 2340,900 size 15480x10440");
    dvd_templates.clear();
}

TEST_F(CoverWindow, MultiPrintReusesItsHiddenCoverWindow)
{
    settings.Download_Mode = "CD";
    // A null argument asks for a new window; the window returned is what the caller passes in
    // again for the next cover.
    QWidget* first = cover_provider().prepare_multiprint_cover(nullptr);
    auto* w = qobject_cast<frm_cover*>(first);
    ASSERT_TRUE(w);
    EXPECT_EQ(active_cover.data(), w);
    EXPECT_EQ(w->cover_prefix, "Muliti-Print");
    EXPECT_EQ(w->cover_type, "CD");
    EXPECT_TRUE(w->sub_window()->isHidden());
    // The hidden window takes no number and is not counted as open, so the user's own covers still
    // start at "Cover 1".
    EXPECT_EQ(last_cover_number, 0);
    EXPECT_EQ(main->LoadCover_Count, 0);

    // The contents of the picture do not matter, just that there is one: handing the window in
    // again must empty it.
    w->set_picture(CoverImage::full, QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(cover_provider().prepare_multiprint_cover(first), first);
    EXPECT_FALSE(w->has_picture(CoverImage::full));
    EXPECT_EQ(main->mdi()->subWindowList().size(), 1);
}

TEST_F(CoverWindow, MainWindowAsksWhetherTheActiveWindowHoldsACover)
{
    // Without any cover window the answer is a plain false.
    EXPECT_FALSE(cover_provider().active_cover_holds_cover());
    open_cover_window();
    frm_cover* w = active_cover;
    EXPECT_FALSE(cover_provider().active_cover_holds_cover());
    const QImage picture(4, 4, QImage::Format_RGB32);
    // One disc label of a sheet is the user's cover too.
    w->set_picture(CoverImage::left, picture);
    EXPECT_TRUE(cover_provider().active_cover_holds_cover());
    w->set_picture(CoverImage::right, picture);
    EXPECT_TRUE(cover_provider().active_cover_holds_cover());
    // Empties the window so that the right half is tested alone; it was filled together with the
    // left one before.
    w->new_cover();
    w->set_picture(CoverImage::right, picture);
    EXPECT_TRUE(cover_provider().active_cover_holds_cover());
    w->new_cover();
    EXPECT_FALSE(cover_provider().active_cover_holds_cover());
    w->set_picture(CoverImage::full, picture);
    EXPECT_TRUE(cover_provider().active_cover_holds_cover());

    cover_provider().set_active_cover_type(cover_mode::jewel_case, "VCD");
    EXPECT_EQ(w->last_mode, cover_mode::jewel_case);
    EXPECT_EQ(w->cover_type, "VCD");
}

TEST_F(CoverWindow, SwitchingTheCoverTypeKeepsPicturesOnlyWhereTheyCarryOver)
{
    const QString a = write_picture("a.png", {40, 30}, Qt::red);
    // Set before the window opens, so its first layout is already the no-fold in-lay and the
    // picture is loaded as the full one.
    settings.Mode = cover_mode::dvd_no_fold_inlay;
    open_cover_window();
    frm_cover* w = active_cover;
    load_cover_image(a);
    ASSERT_TRUE(w->has_picture(CoverImage::full));

    // No fold to single fold keeps the picture.
    settings.Mode = cover_mode::dvd_single_fold_inlay;
    layout_cover();
    // last_mode is the type the window was last laid out for; it moves on with the switch even
    // though the picture stays.
    EXPECT_EQ(w->last_mode, cover_mode::dvd_single_fold_inlay);
    EXPECT_TRUE(w->has_picture(CoverImage::full));
    EXPECT_TRUE(w->image_visible(CoverImage::full));

    // To VHS the window is emptied and Reverse stays off.
    settings.Mode = cover_mode::vhs_full_cover;
    layout_cover();
    EXPECT_FALSE(w->has_picture(CoverImage::full));
    EXPECT_FALSE(w->switch_);
    EXPECT_FALSE(w->cmd_reverse->isEnabled());
    // The remembered path goes together with the picture, so no file stays noted for an empty
    // window.
    EXPECT_TRUE(left_image_path.isEmpty());

    // A type nobody knows becomes the DVD full cover of 1 or 2 discs.
    settings.Mode = "Laserdisc";
    layout_cover();
    // The fallback is written back to the global settings as well as applied to the window, so
    // code that reads settings.Mode afterwards finds a known type.
    EXPECT_EQ(settings.Mode, cover_mode::dvd_full_cover);
    EXPECT_EQ(settings.Case_Type, case_size::one_or_two);
    EXPECT_EQ(w->last_mode, cover_mode::dvd_full_cover);
    EXPECT_EQ(w->Height(), 6800);
}

}  // namespace
