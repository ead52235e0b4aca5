// The bottom panes as widgets: splitter drags move what the pane rules
// predict, the close buttons and View items, the assets list and the
// window's own resize handling.

#include "main_window_fixture.h"

#include "mainwindow/splitter_bar.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Drives the panes of a shown main window through real widgets (splitter drags, close buttons,
// View menu items, the assets list, window resizes) and compares the pane model, the widgets and
// the settings flags afterwards. The model holds lengths in twips, 15 to a pixel, while drags and
// widget geometry are in pixels, so many expected numbers are a pixel count times 15. Drag
// expectations come from applying the pane rules to a copy of the model taken before the mouse
// moves. The asset list tests work with rows found by title and, where one is given, by owning
// window.
class PanesTest : public MainWindowFixture {
protected:
    // The base set-up has to come first because main is used right after it. The bottom bar is
    // laid out last, so a test starts with model and widgets already in step.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        show_main();
        main->set_bottom_bar();
    }

    // Every control of the bottom pane stands where the model says, in
    // whole pixels.
    void expect_widgets_follow_model()
    {
        const BottomPanes& b = main->bottom_panes();
        // Twips to whole pixels, halves rounded away from zero: a left of 5280 twips must show as
        // x = 352.
        auto px = [](double t) { return static_cast<int>(std::lround(t / 15)); };
        EXPECT_EQ(main->pic_preview_bar()->x(), px(b.preview_bar.left));
        EXPECT_EQ(main->pic_assets_bar()->x(), px(b.assets_bar.left));
        EXPECT_EQ(main->pic_logs()->width(), px(b.logs.width));
        EXPECT_EQ(main->pic_preview()->x(), px(b.preview.left));
        EXPECT_EQ(main->pic_preview()->width(), px(b.preview.width));
        EXPECT_EQ(main->pic_assets()->x(), px(b.assets.left));
        EXPECT_EQ(main->pic_assets()->width(), px(b.assets.width));
        EXPECT_EQ(main->pic_bottom()->height(), px(b.height));
        EXPECT_EQ(main->pic_preview()->height(), px(b.preview.height));
        EXPECT_EQ(main->pic_cover_preview()->geometry(), QRect(px(b.cover_preview.left), px(b.cover_preview.top),
                                                               px(b.cover_preview.width), px(b.cover_preview.height)));
    }
};

}  // namespace

// The cases share one window and nothing is reset between them, so each drag starts from the
// layout the previous one left. That is why the expectation is computed from the current model in
// the loop and not written down as fixed numbers.
TEST_F(PanesTest, DragOfEachPaneSplitterMovesExactlyWhatTheRulesPredict)
{
    struct Case {
        const char* name;
        QWidget* bar;
        int dx, dy;
        // The same move as dx or dy, but in twips and applied straight to a model: 30 pixels right
        // is 450, 500 pixels left is -7500, 20 pixels up is -300. Change both sides of a case
        // together.
        std::function<void(BottomPanes&)> rule;
    } cases[] = {
        {"preview bar right by 30 pixels", main->pic_preview_bar(), 30, 0,
         [](BottomPanes& p) { drag_preview_bar(p, 450); }},
        {"preview bar left by 500 pixels, past the log bar: refused", main->pic_preview_bar(), -500, 0,
         [](BottomPanes& p) { drag_preview_bar(p, -7500); }},
        {"assets bar left to within 256 of the preview bar: pushes it", main->pic_assets_bar(), -320, 0,
         [](BottomPanes& p) { drag_assets_bar(p, -4800); }},
        {"horizontal splitter up by 20 pixels", main->picHBar(), 0, -20,
         [](BottomPanes& p) { drag_bottom_splitter(p, -300); }},
        {"horizontal splitter down below zero: refused height", main->picHBar(), 0, 400,
         [](BottomPanes& p) { drag_bottom_splitter(p, 6000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, not a reference: the rule must work on the state before the drag without
        // touching the window's own model.
        BottomPanes expected = main->bottom_panes();
        c.rule(expected);
        drag(c.bar, c.dx, c.dy);
        const BottomPanes& got = main->bottom_panes();
        EXPECT_EQ(got.logs, expected.logs);
        EXPECT_EQ(got.preview_bar, expected.preview_bar);
        EXPECT_EQ(got.preview, expected.preview);
        EXPECT_EQ(got.cover_preview, expected.cover_preview);
        EXPECT_EQ(got.assets_bar, expected.assets_bar);
        EXPECT_EQ(got.assets, expected.assets);
        EXPECT_EQ(got.height, expected.height);
        // The release that ends a drag must clear the flag, or later mouse moves over a bar would
        // still count as dragging.
        EXPECT_FALSE(main->bar_dragging);
        expect_widgets_follow_model();
    }
}

// Dragging left widens the pane. 20 pixels left add 300 twips, then 100 pixels right take off
// 1500, which leaves it 1200 below the starting width with no lower bound applied on the way.
TEST_F(PanesTest, SideSplitterDragWidensThePaneWithoutTheStartMinimum)
{
    main->item("mnu_view_download")->trigger();
    ASSERT_FALSE(main->picDLBar()->isHidden());
    const double width = main->dlbar_width();
    drag(main->picVBar(), -20, 0);
    EXPECT_EQ(main->dlbar_width(), width + 300);
    EXPECT_EQ(main->picDLBar()->width(), static_cast<int>(std::lround((width + 300) / 15)));
    // The side pane's resize handling lays its controls out for the new width.
    EXPECT_EQ(main->side_pane().control_width, width + 300 - 300);
    drag(main->picVBar(), 100, 0);
    EXPECT_EQ(main->dlbar_width(), width + 300 - 1500);
    // pane_sizes() has to report the dragged width too, not the one the window started with.
    EXPECT_EQ(main->pane_sizes().dlbar_width, main->dlbar_width());
}

// The move event claims a held left button, yet no press reached the bar before it. What decides
// is bar_dragging, not the button state in the event.
TEST_F(PanesTest, MovesWithoutAPressOnASplitterDoNothing)
{
    const BottomPanes before = main->bottom_panes();
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 1), QPointF(40, 1), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main->pic_preview_bar(), &move);
    EXPECT_EQ(main->bottom_panes().preview_bar, before.preview_bar);
    // One flag serves all four: a release on another splitter clears it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(main->pic_preview_bar(), &press);
    EXPECT_TRUE(main->bar_dragging);
    QApplication::sendEvent(main->picHBar(), &release);
    EXPECT_FALSE(main->bar_dragging);
    // The log pane's bar has no mouse handling.
    QApplication::sendEvent(main->pic_logs_bar(), &press);
    EXPECT_FALSE(main->bar_dragging);
}

// Close button and menu item must leave the same three things in step: the settings flag, the
// check mark, and the visibility of the pane together with its bar.
TEST_F(PanesTest, ClosingTheLogPaneUnchecksViewLoggingAndTheItemBringsItBack)
{
    QAction* logging = main->item("mnu_view_logging");
    logging->setChecked(true);
    main->pic_logs_bar()->close_button()->click();
    EXPECT_FALSE(settings.Show_Logging);
    EXPECT_FALSE(logging->isChecked());
    EXPECT_TRUE(main->pic_logs()->isHidden());
    EXPECT_TRUE(main->pic_logs_bar()->isHidden());
    // Preview and assets now: the preview bar at the left edge.
    EXPECT_EQ(main->bottom_panes().preview_bar.left, 0);

    // trigger() flips a checkable action before it signals, so the unchecked item arrives at its
    // handler checked, which means show.
    logging->trigger();
    EXPECT_TRUE(logging->isChecked());
    EXPECT_TRUE(settings.Show_Logging);
    EXPECT_FALSE(main->pic_logs()->isHidden());
    EXPECT_FALSE(main->pic_logs_bar()->isHidden());
    // Back beside the preview, which stands where the user had it: hiding
    // a pane changed no size he gave.
    EXPECT_EQ(main->bottom_panes().preview_bar.left, 5280);
    expect_widgets_follow_model();
}

// The bottom pane and its horizontal splitter stay as long as one of the three panes is shown.
// Logging goes first, then preview by its close button, and only when assets follows does the
// whole area disappear.
TEST_F(PanesTest, AllThreePanesHiddenHideTheBottomPaneAndOneBringsItBack)
{
    // setChecked() puts the marks in a known state, so that each trigger() below switches its item
    // off.
    for (const char* name : {"mnu_view_logging", "mnu_view_preview", "mnu_view_assets"})
        main->item(name)->setChecked(true);
    main->item("mnu_view_logging")->trigger();
    main->pic_preview_bar()->close_button()->click();
    EXPECT_FALSE(main->pic_bottom()->isHidden());
    main->item("mnu_view_assets")->trigger();
    EXPECT_TRUE(main->pic_bottom()->isHidden());
    EXPECT_TRUE(main->picHBar()->isHidden());
    main->item("mnu_view_preview")->trigger();
    EXPECT_FALSE(main->pic_bottom()->isHidden());
    EXPECT_FALSE(main->picHBar()->isHidden());
    // With logging and assets still hidden, the preview has no pane to its left and its bar starts
    // at 0.
    EXPECT_EQ(main->bottom_panes().preview_bar.left, 0);
}

TEST_F(PanesTest, ViewItemStartsFromItsCheckMarkNotTheFlag)
{
    // The options dialog may change a flag behind the menu's back.
    main->item("mnu_view_assets")->setChecked(true);
    settings.Show_Assets = false;
    // The mark goes from checked to unchecked, so the pane is hidden. Had the handler inverted the
    // flag instead, false would have become true and the pane would have been shown.
    main->item("mnu_view_assets")->trigger();
    EXPECT_FALSE(settings.Show_Assets);
    EXPECT_TRUE(main->pic_assets()->isHidden());
}

// Rows are addressed here by title alone, without an owning window.
TEST_F(PanesTest, AssetRowsFollowTheirWindows)
{
    main->add_asset_row("Cover 1", "");
    main->add_asset_row("Cover 2", "PSX");
    // A new row of a title fills the empty Type of every row of that title.
    main->add_asset_row("Cover 1", "DVD");
    QTreeWidget* list = main->lst_assets();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(1), "DVD");
    EXPECT_EQ(list->topLevelItem(2)->text(1), "DVD");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "PSX");

    main->rename_asset_row("Cover 2", "Cover 2 & Alpha", "PSX2");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "Cover 2 & Alpha");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "PSX2");

    // Two rows carry this title, but one call takes away one row: three become two.
    main->remove_asset_row("Cover 1");
    EXPECT_EQ(list->topLevelItemCount(), 2);
    // A title that is not in the list is ignored.
    main->remove_asset_row("No such window");
    EXPECT_EQ(list->topLevelItemCount(), 2);

    main->item("mnu_file_close_all")->trigger();
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

// Two windows may show one title: each renames and removes only the row it
// owns, whichever of the two was listed first.
TEST_F(PanesTest, AWindowTouchesOnlyItsOwnRowOfATitle)
{
    // Plain objects are enough, as only their addresses matter: they tell the rows' owners apart.
    QObject first_window;
    QObject second_window;
    QObject other_window;
    struct Case {
        const char* name;
        QObject* window;
        // All rows as "title/type" after the rename, then after renaming back and removing. For
        // the second window the rename also turns its DVD into VHS, giving "Same & More/VHS" in
        // the second place, and the removal leaves "Same/VHS".
        QStringList renamed;
        QStringList left;
    } cases[] = {
        {"first", &first_window, {"Same & More/VHS", "Same/DVD"}, {"Same/DVD"}},
        {"second", &second_window, {"Same/VHS", "Same & More/VHS"}, {"Same/VHS"}},
        {"no row of its own", &other_window, {"Same/VHS", "Same/DVD"}, {"Same/VHS", "Same/DVD"}},
    };
    QTreeWidget* list = main->lst_assets();
    const auto rows = [list] {
        QStringList shown;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            shown << list->topLevelItem(i)->text(0) + "/" + list->topLevelItem(i)->text(1);
        return shown;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->clear_asset_rows();
        main->add_asset_row("Same", "VHS", &first_window);
        main->add_asset_row("Same", "DVD", &second_window);
        main->rename_asset_row("Same", "Same & More", "VHS", c.window);
        EXPECT_EQ(rows(), c.renamed);
        // The old title has to be restored first, because the removal below asks for "Same" again.
        // Without it the row would not match by title.
        main->rename_asset_row("Same & More", "Same", "VHS", c.window);
        main->remove_asset_row("Same", c.window);
        EXPECT_EQ(rows(), c.left);
    }
    // The rows were added with pointers to local objects, and the window outlives those, so the
    // list is emptied while they still exist.
    main->clear_asset_rows();
}

TEST_F(PanesTest, AssetsClickBringsTheFirstLoadedVisibleWindowOfTheTitleForward)
{
    // Puts the title on the inner widget as a property, which is where the lookup is expected to
    // find it. The MDI area owns the subwindow.
    auto add = [this](const QString& title) {
        auto* w = new QWidget;
        w->setProperty(k_cover_title_property, title);
        QMdiSubWindow* sub = main->mdi()->addSubWindow(w);
        sub->show();
        return sub;
    };
    QMdiSubWindow* first = add("Same");
    QMdiSubWindow* second = add("Same");
    QMdiSubWindow* other = add("Other");
    main->add_asset_row("Same", "DVD");
    main->add_asset_row("same", "DVD");
    // The first match is minimized and a third window made active, so the final click has to
    // restore a window as well as activate it, and cannot pass because the right one was active
    // already.
    first->showMinimized();
    main->mdi()->setActiveSubWindow(other);
    QTreeWidget* list = main->lst_assets();

    // No row selected: nothing happens.
    main->lst_assets_Click();
    EXPECT_EQ(main->mdi()->activeSubWindow(), other);

    // The case counts: "same" finds no window.
    list->topLevelItem(1)->setSelected(true);
    main->lst_assets_Click();
    EXPECT_EQ(main->mdi()->activeSubWindow(), other);

    // Row 1 would otherwise stay selected beside row 0, and the click would have two titles to
    // choose from.
    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
    main->lst_assets_Click();
    EXPECT_EQ(main->mdi()->activeSubWindow(), first);
    EXPECT_FALSE(first->isMinimized());
    EXPECT_NE(main->mdi()->activeSubWindow(), second);
}

TEST_F(PanesTest, WindowResizeSetsTheStatusPanelUnlessBeforeTheSplash)
{
    main->resize(800, 600);
    // Lets pending events, the resize among them, be handled before the width is read.
    QApplication::processEvents();
    // The panel is 200 pixels narrower than the window with its frame: a frame 800 wide gives 600.
    EXPECT_EQ(main->status_panel()->width(), main->frameGeometry().width() - 200);

    const int before = main->status_panel()->width();
    main->pre_splash = true;
    main->resize(900, 600);
    QApplication::processEvents();
    EXPECT_EQ(main->status_panel()->width(), before);
    // Put back so that the fixture's tear-down meets the window in its ordinary state.
    main->pre_splash = false;
}
