// The tool palette and the option bars in a main window of the test
// process: selecting tools, styles and pen types, the tool buttons' clicks,
// image-tool mode, the drop-downs and their popups, the hover passes.

#include "tool_palette_fixture.h"

#include "app/main_window_host.h"
#include "app/settings.h"
#include "editor/editor_provider.h"
#include "editor/font_list_rules.h"
#include "editor/tool_state.h"
#include "editor/color_pane.h"
#include "editor/ui/color_pane_ui.h"
#include "editor/ui/frm_img_fonts.h"
#include "editor/ui/tool_palette.h"
#include "platform/twips.h"
#include "support/pdf_tools.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace {

using Look = LookButton::Look;

// Far from every button.
const QPoint k_far(-5000, -5000);

// Each row selects one tool, forgets the calls that made, and selects the second, so ops holds the
// second selection's calls alone. From 0 to 12 gives just "pointer own"; from 12 to 5 gives
// "pointer own" and then "drop". The rows share one window, and each sets its own starting tool.
TEST_F(ToolPaletteFixture, SelectToolTable)
{
    struct Case {
        std::int16_t from, to;
        QStringList ops;  // what reaches the active image window
    } cases[] = {
        {0, 1, {"pointer own", "drop"}},  {1, 0, {"pointer arrow", "drop"}},
        {3, 3, {"pointer own", "drop"}},                                     // the same tool runs every step again
        {0, 12, {"pointer own"}},                                            // the text tool keeps its text
        {12, 12, {"pointer own"}},        {12, 5, {"pointer own", "drop"}},  // an editing command drops the text
        {0, 11, {"pointer own", "drop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        select_tool(c.from);
        // Put down beforehand, so that finding it up and the selector hidden afterwards shows that
        // the second selection did it.
        bars().ClickDropDown(setting_id::pen_width);
        ops.clear();
        select_tool(c.to);
        EXPECT_EQ(ops, c.ops);
        EXPECT_EQ(current_tool, c.to);
        for (int i = 0; i < tool_id::count; ++i) {
            SCOPED_TRACE(i);
            // isVisible is true only while the parents are visible too, so this relies on SetUp
            // having shown the window with image-tool mode on.
            EXPECT_EQ(bars().DrawToolbar(i)->isVisible(), i == c.to);
            EXPECT_EQ(tool_pressed[static_cast<std::size_t>(i)], i == c.to);
        }
        EXPECT_EQ(main->Cmd(c.to)->look(), Look::sunken);
        // In the rows 3 to 3 and 12 to 12 both numbers mean the same button, which has to stay
        // sunken.
        if (c.from != c.to) {
            EXPECT_EQ(main->Cmd(c.from)->look(), Look::flat);
        }
        // Qt reports BitmapCursor as the shape of a cursor made from a picture, so this tells a
        // tool's own pointer from the arrow but not one tool's pointer from another's.
        EXPECT_EQ(last_pointer, c.to == 0 ? Qt::ArrowCursor : Qt::BitmapCursor);
        // Every drop-down up and the selector hidden.
        EXPECT_FALSE(bars().drop_down_pressed(setting_id::pen_width));
        EXPECT_EQ(bars().CmdDropDown(setting_id::pen_width)->look(), Look::raised);
        EXPECT_FALSE(bars().selector()->isVisible());
    }
}

// Two records are kept apart: select_tool changes current_tool, while a click on a tool button
// changes last_tool as well. After the click on 9 and select_tool(0), current_tool is 0 and
// last_tool still 9.
TEST_F(ToolPaletteFixture, LastToolFollowsOnlyTheButtons)
{
    select_tool(5);  // as an editing command does
    EXPECT_EQ(main->last_tool, 0);
    main->Cmd(9)->click();
    EXPECT_EQ(main->last_tool, 9);
    EXPECT_EQ(current_tool, 9);
    select_tool(0);
    EXPECT_EQ(main->last_tool, 9);
    EXPECT_EQ(current_tool, 0);
}

// A click first settles what the previously clicked tool left open and then runs the ordinary
// selection, whose calls come last in ops. With 12 before 3, "apply" and "drop" belong to the
// first part, "pointer own" and "drop" to the selection. With 12 before 12 the selection drops
// nothing, so the last "drop" is absent.
TEST_F(ToolPaletteFixture, ToolButtonAfterTheTextToolTable)
{
    struct Case {
        const char* name;
        std::int16_t last, clicked;
        QStringList ops;
    } cases[] = {
        {"another tool after the text tool draws the text", 12, 3, {"apply", "drop", "pointer own", "drop"}},
        {"the text tool again draws it and keeps the box hidden", 12, 12, {"apply", "drop", "pointer own"}},
        {"the magnifier after the text tool keeps zoomin", 12, 2, {"apply", "drop", "pointer own", "drop"}},
        {"the magnifier after another tool zooms in first", 5, 2, {"zoom in", "pointer own", "drop"}},
        {"the text tool after another tool", 0, 12, {"pointer own"}},
        {"the move tool", 4, 0, {"pointer arrow", "drop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written directly, without selecting the tool. In the first row current_tool is still 0
        // while last_tool is 12, and "apply" is expected all the same: the click goes by
        // last_tool, not by current_tool.
        main->last_tool = c.last;
        ops.clear();
        main->Cmd(c.clicked)->click();
        EXPECT_EQ(ops, c.ops);
        EXPECT_EQ(main->last_tool, c.clicked);
    }
}

// Separates what image-tool mode resets from what it keeps. Switching off stops the timers and
// hides the left bar but leaves the choices as they are; it is switching on again that puts tool,
// style and pen type back to 0. The numeric settings and last_tool outlive both steps.
TEST_F(ToolPaletteFixture, ModeOffAndOnResetsOnlyToolStyleAndPen)
{
    // Clicked rather than selected with select_tool, so that last_tool becomes 10 too and can be
    // checked after the mode returns.
    main->Cmd(10)->click();
    bars().Cmd(2)->click();
    bars().Cmd3(1)->click();
    // Written straight into the settings, with values unlike those the captions show at the start,
    // so a return to the defaults could not pass unnoticed.
    tool_settings[setting_id::pen_width].value = 33;
    tool_settings[setting_id::airbrush_pressure].value = 80;
    ASSERT_EQ(current_tool, 10);
    ASSERT_EQ(shape_style, 2);
    ASSERT_EQ(pen_type, 1);

    main->item("mnu_view_imgtool")->trigger();  // off
    EXPECT_FALSE(settings.ImgTool);
    EXPECT_EQ(current_tool, 10);
    EXPECT_EQ(shape_style, 2);
    EXPECT_EQ(pen_type, 1);
    for (QTimer* t : {main->CmdTimer(), bars().CmdTimer(), bars().CircleTimer(), bars().BrushTimer()})
        EXPECT_FALSE(t->isActive()) << t->objectName().toStdString();
    EXPECT_FALSE(main->LeftBar()->isVisible());

    main->item("mnu_view_imgtool")->trigger();  // on
    EXPECT_TRUE(settings.ImgTool);
    EXPECT_EQ(current_tool, 0);
    EXPECT_EQ(shape_style, 0);
    EXPECT_EQ(pen_type, 0);
    EXPECT_EQ(tool_settings[setting_id::pen_width].value, 33);
    EXPECT_EQ(tool_settings[setting_id::airbrush_pressure].value, 80);
    EXPECT_EQ(main->last_tool, 10);  // the button's choice is kept
    // The tool buttons' timer runs twice as often as the three timers of the option bars: every 50
    // ms against every 100 ms.
    EXPECT_EQ(main->CmdTimer()->interval(), 50);
    for (QTimer* t : {main->CmdTimer(), bars().CmdTimer(), bars().CircleTimer(), bars().BrushTimer()}) {
        EXPECT_TRUE(t->isActive()) << t->objectName().toStdString();
        if (t != main->CmdTimer()) {
            EXPECT_EQ(t->interval(), 100);
        }
    }
    // The looks must follow the reset variables: the first button of each row is down again, and
    // button 10 is flat although last_tool still names it.
    EXPECT_EQ(main->Cmd(0)->look(), Look::sunken);
    EXPECT_EQ(main->Cmd(10)->look(), Look::flat);
    EXPECT_EQ(bars().Cmd(0)->look(), Look::sunken);
    EXPECT_EQ(bars().Cmd3(0)->look(), Look::sunken);
}

// Checks the bars as they stand after SetUp, without selecting each tool first: a bar exists and
// has its place in the top bar even while it is hidden. Entries are setting numbers, not
// positions, so tool 6 lists 2 before 0 because its size comes before its pressure.
TEST_F(ToolPaletteFixture, OptionBarsShowTheirSettingsAndReadOuts)
{
    struct Case {
        std::int16_t tool;
        QList<int> entries;  // value labels and drop-downs on the bar
        bool icon;
    } cases[] = {
        {0, {}, true},   {1, {4}, true},    {2, {}, true},   {3, {}, true},   {4, {}, true},
        {5, {}, true},   {6, {2, 0}, true}, {7, {}, true},   {8, {}, true},   {9, {5}, true},
        {10, {6}, true}, {11, {}, false},   {12, {7}, true}, {13, {8}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        QWidget* bar = bars().DrawToolbar(c.tool);
        EXPECT_EQ(bar->parentWidget(), main->TopBar());
        EXPECT_EQ(bar->pos(), QPoint(5, 3));
        EXPECT_EQ(bars().ToolIcon(c.tool) != nullptr, c.icon);
        for (int entry : c.entries) {
            EXPECT_EQ(bars().CmdDropDown(entry)->parentWidget(), bar);
            EXPECT_EQ(bars().lblSelector(entry)->parentWidget(), bar);
        }
        // The loop above proves that the listed drop-downs are on this bar; the count proves that
        // there are no others.
        EXPECT_EQ(bar->findChildren<LookButton*>("CmdDropDown").size(), c.entries.size());
    }
    // Tool 11 offers no controls, only its text.
    const QList<QLabel*> labels = bars().DrawToolbar(11)->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("Tool Not Implemented"));
    EXPECT_TRUE(bars().DrawToolbar(11)->findChildren<QAbstractButton*>().isEmpty());
    // The setting numbers have gaps: no drop-down exists for 1 or 3, and asking for one gives
    // null. Code that walks the numbers must skip them, as DropDownTable does.
    EXPECT_FALSE(bars().CmdDropDown(1));
    EXPECT_FALSE(bars().CmdDropDown(3));
    // The defaults' captions and the read-outs' first texts.
    EXPECT_EQ(bars().lblSelector(0)->text(), QStringLiteral("50 % "));
    // The space at the end is part of the caption, and the comparison is exact.
    EXPECT_EQ(bars().lblSelector(2)->text(), QStringLiteral("10 pixel "));
    EXPECT_EQ(bars().lblSelector(4)->text(), QStringLiteral("1 pixel "));
    EXPECT_EQ(bars().lblZoom()->text(), QStringLiteral("100 %"));
    // The labels' language texts, in the order of the bars.
    struct Labels {
        std::int16_t tool;
        QStringList texts;
    } label_rows[] = {
        {1, {"Brush Size:", "Tool Type:"}},
        {2, {"Zoom:"}},
        {4, {"Angle:"}},
        {6, {"Size:", "Pressure:"}},
        {8, {"Color:", "RGB:"}},
        {9, {"Bordersize:", "Style:"}},
        {10, {"Bordersize:", "Style:"}},
        {12, {"Size:", "Font:", "Font:", "Action:"}},
        {13, {"Size:"}},
    };
    for (const Labels& r : label_rows) {
        SCOPED_TRACE(r.tool);
        QStringList texts;
        // Picks the fixed captions by their object name, so read-outs such as the zoom figure stay
        // out of the list. The lists are compared in order, so captions that changed places would
        // fail too.
        for (QLabel* l : bars().DrawToolbar(r.tool)->findChildren<QLabel*>("Label"))
            texts << l->text();
        EXPECT_EQ(texts, r.texts);
    }
    EXPECT_EQ(bars().windowTitle(), QStringLiteral("ToolBar"));
    EXPECT_EQ(bars().lblAngle()->text(), QStringLiteral("N/A"));
    // The font read-outs start as the first font in order and the plain style.
    EXPECT_EQ(bars().LblFont()->text(),
              QStringLiteral(" ") + font_list::sorted_names(QFontDatabase::families()).value(0));
    EXPECT_EQ(bars().lblFontStyle()->text(), QStringLiteral(" Normal"));
    EXPECT_EQ(bars().Cmd3(1)->toolTip(), QStringLiteral("Straight Line"));
    EXPECT_EQ(bars().Cmd2(1)->toolTip(), QStringLiteral("Border and Fill"));
    EXPECT_EQ(bars().CmdButton(1)->toolTip(), QStringLiteral("Cancel Text"));
    EXPECT_EQ(main->Cmd(10)->toolTip(), QStringLiteral("Circle Tool (E)"));
    // Tool 11 has a button like the others but no picture on it; tool 8 is the counterpart that
    // has one.
    EXPECT_TRUE(main->Cmd(11)->picture().isNull());
    EXPECT_FALSE(main->Cmd(8)->picture().isNull());
}

// The box belongs at the right end of the top bar, but an option bar that reaches that far pushes
// it along. At 420 pixels the text bar does so and the shorter move bar does not, which is why the
// two narrow rows differ.
TEST_F(ToolPaletteFixture, CoordinatesBoxNeverCoversTheOptionBar)
{
    struct Case {
        const char* name;
        int window_width;
        std::int16_t tool;
        bool after_bar;  // otherwise at the right end of the top bar
    } cases[] = {
        {"wide window, text bar", 1400, 12, false},
        {"narrow window, text bar", 420, 12, true},
        {"narrow window, move bar", 420, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Placed by the selection, and again by the window's resize.
        for (const bool by_resize : {false, true}) {
            SCOPED_TRACE(by_resize ? "by the resize" : "by the selection");
            if (by_resize) {
                // Moved out of place first, so a resize that forgot the box would be caught. The
                // window becomes one pixel wider because setting an unchanged size would bring no
                // resize.
                main->CoordsInfo()->move(0, main->CoordsInfo()->y());
                resize_main(c.window_width + 1, 600);
            } else {
                resize_main(c.window_width, 600);
                select_tool(c.tool);
            }
            QWidget* coords = main->CoordsInfo();
            const QRect bar = bars().DrawToolbar(c.tool)->geometry();
            // The largest x at which the whole box still fits in the top bar.
            const int right_end = main->TopBar()->contentsRect().width() - coords->width();
            // left() + width() is the first column after the bar, so the two touch without
            // overlapping. A bar at x 5 that is 400 wide would put the box at 405.
            EXPECT_EQ(coords->x(), c.after_bar ? bar.left() + bar.width() : right_end);
            if (c.after_bar) {
                // Past the right end, part of the box is cut off by the top bar; that is accepted
                // rather than covering the option bar.
                EXPECT_GT(coords->x(), right_end);
            }
        }
    }
}

// Cmd and Cmd2 are two rows of buttons for the one shape_style. A click redraws its own row
// completely, but in the other row the old choice stays down until that row's hover pass. So
// between the click and the pass, two buttons of the ellipse row are sunken: 0 and 2.
TEST_F(ToolPaletteFixture, BothStyleRowsAgreeAfterOneHoverTick)
{
    bars().Cmd(2)->click();
    EXPECT_EQ(shape_style, 2);
    EXPECT_EQ(bars().Cmd(0)->look(), Look::flat);
    EXPECT_EQ(bars().Cmd(2)->look(), Look::sunken);
    EXPECT_EQ(bars().Cmd2(2)->look(), Look::sunken);
    EXPECT_EQ(bars().Cmd2(0)->look(), Look::sunken);  // until the ellipse row's pass
    // The pointer is over no button, so the looks after this pass come from the chosen style
    // alone.
    hover_ellipse_style_buttons(k_far);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bars().Cmd(i)->look(), bars().Cmd2(i)->look());
    }
    // The ellipse row chooses for both rows as well.
    bars().Cmd2(1)->click();
    // Now the other way round: the click was in the ellipse row, so it is the rectangle row that
    // needs its pass.
    hover_rect_style_buttons(k_far);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bars().Cmd(i)->look(), i == 1 ? Look::sunken : Look::flat);
    }
    // The pen row alike, with its own flags.
    bars().Cmd3(1)->click();
    // No hover pass is needed here, since pen_type has a single row of buttons and the click
    // redraws that itself.
    EXPECT_EQ(pen_type, 1);
    EXPECT_EQ(bars().Cmd3(0)->look(), Look::flat);
    EXPECT_EQ(bars().Cmd3(1)->look(), Look::sunken);
}

// A pass takes the pointer's screen position as an argument, so the real mouse plays no part. The
// edges count generously: for a button w pixels wide, offset w is still a hit though its last own
// column is w - 1, and w + 1 is a miss. The selected button stays sunken wherever the pointer is.
TEST_F(ToolPaletteFixture, HoverPassTable)
{
    select_tool(3);
    LookButton* b = main->Cmd(7);
    const QPoint tl = b->mapToGlobal(QPoint(0, 0));
    struct Case {
        const char* name;
        LookButton* button;
        QPoint pointer;
        Look look;
    } cases[] = {
        {"over the middle", b, screen_centre(b), Look::raised},
        {"on the right edge pixel", b, tl + QPoint(b->width(), 5), Look::raised},
        {"on the bottom edge pixel", b, tl + QPoint(5, b->height()), Look::raised},
        {"one pixel past the right edge", b, tl + QPoint(b->width() + 1, 5), Look::flat},
        {"one pixel above", b, tl + QPoint(5, -1), Look::flat},
        {"away", b, k_far, Look::flat},
        {"the selected button under the pointer", main->Cmd(3), screen_centre(main->Cmd(3)), Look::sunken},
        {"the selected button away from it", main->Cmd(3), k_far, Look::sunken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test lets no events run between the pass and the check, so the timer that is active
        // in image-tool mode has no chance to redraw the buttons from the real mouse position.
        hover_tool_buttons(c.pointer);
        EXPECT_EQ(c.button->look(), c.look);
    }
    // A pass redraws what no pointer changed: a stale look goes.
    main->Cmd(9)->set_look(Look::raised);
    hover_tool_buttons(k_far);
    EXPECT_EQ(main->Cmd(9)->look(), Look::flat);
    // The style rows' passes leave the selected style alone too.
    hover_rect_style_buttons(screen_centre(bars().Cmd(0)));
    EXPECT_EQ(bars().Cmd(0)->look(), Look::sunken);
    // Pen type 0 is the chosen one, so button 1 is free to rise under the pointer, unlike the
    // chosen style button before it.
    hover_pen_type_buttons(screen_centre(bars().Cmd3(1)));
    EXPECT_EQ(bars().Cmd3(1)->look(), Look::raised);
}

// At most one drop-down is down at a time, and the selector is visible exactly while one is.
// Clicks 5, 6, 5 end with 5 down: opening 6 raised 5, so the third click opens it afresh instead
// of closing it. Clicks 7, 7, 7 open, close and open.
TEST_F(ToolPaletteFixture, DropDownTable)
{
    struct Case {
        const char* name;
        QList<int> clicks;
        std::optional<int> down;  // the drop-down that is down, if any
    } cases[] = {
        {"one click opens", {4}, 4},
        {"a second click closes", {4, 4}, std::nullopt},
        {"another moves the selector", {5, 6}, 6},
        {"and back", {5, 6, 5}, 5},
        {"three clicks on one", {7, 7, 7}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each row with everything up; otherwise the drop-down left down by the row before
        // would turn a first click into a closing one. The bars of these drop-downs are hidden
        // while tool 0 is selected, but click() works on a hidden button as long as it is enabled.
        bars().UnClickButton();
        for (int entry : c.clicks)
            bars().CmdDropDown(entry)->click();
        // The numbers for which a drop-down exists; 1 and 3 have none, and calling look() on them
        // would go through a null pointer.
        for (int entry : {0, 2, 4, 5, 6, 7, 8}) {
            SCOPED_TRACE(entry);
            const bool down = c.down && *c.down == entry;
            EXPECT_EQ(bars().drop_down_pressed(entry), down);
            EXPECT_EQ(bars().CmdDropDown(entry)->look(), down ? Look::sunken : Look::raised);
        }
        EXPECT_EQ(bars().selector()->isVisible(), c.down.has_value());
        if (c.down) {
            // The selector carries the number of the setting it is editing as text in its tag, so
            // this shows that it moved along with the drop-down.
            EXPECT_EQ(bars().selector()->tag, QString::number(*c.down));
        }
    }
}

// The value selector, the font list and the style list exclude one another, and each button's look
// has to agree with its popup. The steps depend on their order: each opening is made while another
// popup is still open, so it also tests the closing of that one.
TEST_F(ToolPaletteFixture, FontListsAndDropDownsCloseEachOther)
{
    select_tool(12);
    bars().CmdDropDown(setting_id::text_size)->click();
    ASSERT_TRUE(bars().selector()->isVisible());
    // Opening the font list raises the drop-downs and hides the selector.
    bars().CmdFont()->click();
    EXPECT_TRUE(bars().fonts_shown());
    EXPECT_TRUE(bars().fonts()->isVisible());
    EXPECT_EQ(bars().CmdFont()->look(), Look::sunken);
    EXPECT_FALSE(bars().selector()->isVisible());
    EXPECT_FALSE(bars().drop_down_pressed(setting_id::text_size));
    // The style list closes the font list.
    bars().CmdFontStyle()->click();
    EXPECT_FALSE(bars().fonts_shown());
    EXPECT_FALSE(bars().fonts()->isVisible());
    EXPECT_TRUE(bars().font_styles()->isVisible());
    // A drop-down closes the style list.
    bars().CmdDropDown(setting_id::text_size)->click();
    EXPECT_FALSE(bars().font_style_shown());
    EXPECT_FALSE(bars().font_styles()->isVisible());
    EXPECT_EQ(bars().CmdFontStyle()->look(), Look::raised);
    EXPECT_TRUE(bars().selector()->isVisible());
    // A second click on a font button closes its list.
    bars().CmdFont()->click();
    // The first click closes the value selector and opens the font list; this one finds the list
    // open and closes it.
    bars().CmdFont()->click();
    EXPECT_FALSE(bars().fonts()->isVisible());
    EXPECT_EQ(bars().CmdFont()->look(), Look::raised);
}

// The values 1 and 100 are the two ends of the pen width's range on the selector. The block must
// stop flush with the bar at both, without running past it: on a bar at x 10 that is 120 wide, a
// block 8 wide would stand at 122 for 100 and at 10 for 1.
TEST_F(ToolPaletteFixture, SelectorBlockAtTheEndsOfItsBar)
{
    struct Case {
        double value;
        bool at_right;
    } cases[] = {{100, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        tool_settings[setting_id::pen_width].value = c.value;
        // Without this the second row's click would close the selector that the first row left
        // open.
        bars().UnClickButton();
        bars().CmdDropDown(setting_id::pen_width)->click();
        const QWidget* bar = bars().selector()->bar();
        const QWidget* block = bars().selector()->block();
        if (c.at_right) {
            EXPECT_EQ(block->x() + block->width(), bar->x() + bar->width());
        } else {
            EXPECT_EQ(block->x(), bar->x());
        }
        // The value was written without touching the caption, so a matching text shows that the
        // caption is brought up to date by the time the selector is open.
        EXPECT_EQ(bars().lblSelector(setting_id::pen_width)->text(),
                  QString::number(static_cast<int>(c.value)) + " pixel ");
    }
}

// A popup normally ends a little to the right of its button, which fixes its left edge; that edge
// may not go further left than the left bar's width less 60 twips. The narrow row leaves the popup
// at its own place, and the 900 pixel row forces the limit.
TEST_F(ToolPaletteFixture, PopupsClampToTheLeftBarLessSixtyTwips)
{
    QWidget* client = main->centralWidget();
    // The popups are the main window's children, beside its client area.
    auto in_client = [&](const QWidget* popup) { return popup->pos() - client->mapTo(main.get(), QPoint(0, 0)); };
    auto client_left = [&](const QWidget* popup) { return in_client(popup).x(); };
    struct Case {
        const char* name;
        int left_bar_width;  // pixels
        bool clamped;
    } cases[] = {{"narrow tool bar", 66, false}, {"tool bar wider than the place", 900, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resized directly, without a new layout, since the limit depends on the bar's width at
        // the time the popup opens.
        main->LeftBar()->resize(c.left_bar_width, main->LeftBar()->height());
        // At 15 twips to the pixel, 900 pixels are 13500 twips; less 60 that is 13440, or 896
        // pixels. For 66 pixels the limit is 62.
        const int clamp = twips::to_px(twips::to_twips(c.left_bar_width) - 60);

        // The airbrush's pressure: the second drop-down of its bar, far
        // enough right to stand free of a narrow tool bar.
        select_tool(tool_id::airbrush);
        bars().CmdDropDown(setting_id::airbrush_pressure)->click();
        frm_img_selector* selector = bars().selector();
        const QWidget* drop_down = bars().CmdDropDown(setting_id::airbrush_pressure);
        // The selector's right edge lies 16 pixels beyond the drop-down's, with the drop-down's x
        // counted within its option bar. A drop-down at 300 that is 20 wide and a selector of 150
        // give 186.
        const int own = drop_down->x() + drop_down->width() + 16 - selector->width();
        EXPECT_EQ(client_left(selector), c.clamped ? clamp : own);
        EXPECT_EQ(in_client(selector).y(), 28);  // 420 twips
        EXPECT_EQ(selector->parentWidget(), main.get());

        // Selecting a tool also raises the drop-down and hides the selector, so the next row's
        // click on the drop-down opens it again.
        select_tool(tool_id::text);

        bars().CmdFont()->click();
        const QWidget* fonts = bars().fonts();
        const int font_own = bars().CmdFont()->x() + bars().CmdFont()->width() + 5 + 1 - fonts->width();
        EXPECT_EQ(client_left(fonts), c.clamped ? clamp : font_own);
        EXPECT_EQ(in_client(fonts).y(), 26);  // 390 twips
        // Closed again, so that the click in the next row opens the list instead of closing it.
        bars().CmdFont()->click();
    }
}

// These two buttons act when the mouse button comes up, wherever the pointer is by then; an
// ordinary Qt button would give no click for a release outside. Sending the events by hand allows
// a check between press and release: the button is down and nothing has been recorded yet.
TEST_F(ToolPaletteFixture, ApplyAndCancelTextActOnTheRelease)
{
    select_tool(12);
    struct Case {
        int button;
        QString op;
    } cases[] = {{0, "apply"}, {1, "drop"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        LookButton* b = bars().CmdButton(c.button);
        ops.clear();
        const QPoint inside(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, inside, b->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(b, &press);
        EXPECT_EQ(b->look(), Look::sunken);
        EXPECT_TRUE(ops.isEmpty());
        // Released away from the button: it still acts.
        const QPoint outside(-40, -40);
        // The left button is the one that changed, and none is held any longer, hence NoButton for
        // the state. The position is in the button's own coordinates, so -40 is above and to the
        // left of it.
        QMouseEvent release(QEvent::MouseButtonRelease, outside, b->mapToGlobal(outside), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(b, &release);
        EXPECT_EQ(b->look(), Look::raised);
        EXPECT_EQ(ops, QStringList{c.op});
    }
}

}  // namespace

namespace {

// The rectangle's and the ellipse's pictures are drawn about the middle of
// their square: shown on a tool button and at the head of their option bar,
// their ink has as much room on the left as on the right, and above as
// below (a pixel more on one side where the room to share is odd).
TEST_F(ToolPaletteFixture, ToolPicturesSitInTheMiddleOfTheirPlaces)
{
    // The ink of a picture: what is much darker than the face, found inside
    // a frame of `edge` pixels (a button's border, the etched line beside
    // the bar's picture).
    const auto ink_box = [](const QImage& shot, int edge) {
        // The face colour is sampled in the middle of the first row inside the frame, where the
        // picture must have no ink. The threshold of 60 grey levels keeps slight shading from
        // counting as ink.
        const int face = qGray(shot.pixel(shot.width() / 2, edge));
        QRect box;
        for (int y = edge; y < shot.height() - edge; ++y)
            for (int x = edge; x < shot.width() - edge; ++x)
                if (face - qGray(shot.pixel(x, y)) > 60)
                    box |= QRect(x, y, 1, 1);
        // The box starts as a null rectangle, and uniting that with a pixel gives just the pixel,
        // so the first ink found needs no special case. A picture without ink returns it still
        // empty.
        return box;
    };
    for (const int tool : {int(tool_id::rectangle), int(tool_id::ellipse)}) {
        const struct {
            const char* place;
            QWidget* widget;
            int edge;
        } places[] = {{"tool button", main->Cmd(tool), 2}, {"option bar", bars().ToolIcon(tool), 2}};
        for (const auto& p : places) {
            SCOPED_TRACE(std::string(p.place) + " of tool " + std::to_string(tool));
            ASSERT_NE(p.widget, nullptr);
            const QImage shot = p.widget->grab().toImage();
            const QRect ink = ink_box(shot, p.edge);
            // Stops here for a picture without ink, whose margins would mean nothing.
            ASSERT_FALSE(ink.isEmpty());
            const int left = ink.left();
            // right() is the last column inside the box, so this counts the free columns beyond
            // it. In a picture 32 wide with ink from 6 to 25, both sides have 6; with ink to 24
            // the right has 7, and the difference of 1 is allowed.
            const int right = shot.width() - 1 - ink.right();
            const int top = ink.top();
            const int bottom = shot.height() - 1 - ink.bottom();
            EXPECT_LE(std::abs(left - right), 1) << left << " left, " << right << " right in " << shot.width();
            EXPECT_LE(std::abs(top - bottom), 1) << top << " above, " << bottom << " below in " << shot.height();
        }
    }
}

// Compares the drawn pixels, where the other tests ask for look(), and keeps both pictures as
// artifacts. The airbrush button is hovered so that the saved window shows a raised button beside
// the sunken one; that picture is not compared with anything.
TEST_F(ToolPaletteFixture, PicturesOfThePenBarAndTheMainWindow)
{
    main->Cmd(tool_id::pen)->click();
    bars().Cmd3(1)->click();
    hover_tool_buttons(screen_centre(main->Cmd(tool_id::airbrush)));
    hover_pen_type_buttons(k_far);
    settle();
    QWidget* bar = bars().DrawToolbar(tool_id::pen);
    const QImage bar_picture = bar->grab().toImage();
    ASSERT_TRUE(bar_picture.save(fresh_artifact("editor", "pen_option_bar.png")));
    // The chosen pen type sunken on the bar, the other flat.
    const QPoint straight = bars().Cmd3(1)->geometry().topLeft();
    const QPoint freehand = bars().Cmd3(0)->geometry().topLeft();
    const QPalette& pal = bars().Cmd3(1)->palette();
    EXPECT_EQ(bar_picture.pixelColor(straight).rgb(), LookButton::shadow_color(pal).rgb());
    EXPECT_EQ(bar_picture.pixelColor(freehand).rgb(), LookButton::face_color(pal).rgb());
    ASSERT_TRUE(main->grab().save(fresh_artifact("editor", "image_tool_mode_palette.png")));
}

}  // namespace

namespace {

// Leaves image-tool mode off at the end of SetUp. The override takes effect because googletest
// calls SetUp after the object is fully constructed.
class ToolPaletteBeforeImageToolMode : public ToolPaletteFixture {
protected:
    bool start_in_image_tool_mode() const override { return false; }
};

// current_tool is 0 from the start, but that alone does not mean tool 0 was selected: its button
// is flat, its flag unset and its bar hidden until the mode comes on and runs the selection.
TEST_F(ToolPaletteBeforeImageToolMode, NothingIsSelectedUntilTheModeIsFirstOn)
{
    EXPECT_EQ(current_tool, 0);
    for (int i = 0; i < tool_id::count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(main->Cmd(i)->look(), Look::flat);
        // isHidden asks about the bar itself; isVisible would also be false merely because a
        // parent is not shown, and so would prove less.
        EXPECT_TRUE(bars().DrawToolbar(i)->isHidden());
        EXPECT_FALSE(tool_pressed[static_cast<std::size_t>(i)]);
    }
    for (QTimer* t : {main->CmdTimer(), bars().CmdTimer(), bars().CircleTimer(), bars().BrushTimer()})
        EXPECT_FALSE(t->isActive()) << t->objectName().toStdString();
    // The defaults are set already, and the drop-downs and action buttons
    // are drawn up.
    EXPECT_EQ(tool_settings[setting_id::text_size].value, 10);
    EXPECT_EQ(bars().CmdDropDown(setting_id::eraser_size)->look(), Look::raised);
    EXPECT_EQ(bars().CmdButton(0)->look(), Look::raised);
    EXPECT_EQ(bars().CmdFont()->look(), Look::raised);

    main->item("mnu_view_imgtool")->trigger();
    EXPECT_EQ(main->Cmd(0)->look(), Look::sunken);
    EXPECT_TRUE(bars().DrawToolbar(0)->isVisible());
}

// The editor's panes, their option bars (with the fonts list) and the
// colour pane's controls are made on the editor's first use, not by the
// start-up steps; whichever use comes first finds them as the start-up
// would have left them, the swatches read at start in the grid.
TEST_F(ToolPaletteBeforeImageToolMode, ThePanesAreMadeOnTheEditorsFirstUse)
{
    // The four ways in differ in what they make: the first two make both the option bars and the
    // colour pane's controls, the last two just the one they ask for.
    struct Row {
        const char* name;
        std::function<void()> first_use;
        bool bars_made;
        bool colour_pane_made;
    } rows[] = {
        {"image-tool mode on", [this] { main->item("mnu_view_imgtool")->trigger(); }, true, true},
        {"an image window shows the editor's menus", [] { main_host().show_image_menus(true); }, true, true},
        {"the option bars asked for", [] { img_toolbar(); }, true, false},
        {"a colour pane control asked for", [] { color_pane_control(QStringLiteral("SelColor"), 0); }, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The panes are made once per window, so each row needs a new one. Calling TearDown first
        // keeps the pairs balanced with the SetUp before the test body and the TearDown after it.
        TearDown();
        SetUp();
        // mkpath succeeds if the folder is there already, and QFile::copy does not overwrite, so a
        // later row can use the file from an earlier one.
        QDir().mkpath(root.program_dir() + "/swatches");
        QFile::copy(QStringLiteral(JK_SOURCE_DIR "/data/swatches/Default.swt"),
                    root.program_dir() + "/swatches/Default.swt");
        // The start-up's editor steps (the option bars' step ran in SetUp).
        main->SetColorBars();
        main->LoadSwatches(QStringLiteral("Default.swt"));
        settle();
        // Looks among the children with findChild, because bars() and color_pane_control() would
        // make the very things whose absence is being checked.
        auto made = [this] {
            return std::pair{main->findChild<frm_img_toolbar*>() != nullptr,
                             main->ColorsBg()->findChild<QAbstractButton*>(QStringLiteral("SelColor")) != nullptr};
        };
        EXPECT_EQ(made(), std::pair(false, false));
        EXPECT_EQ(main->findChild<frm_img_fonts*>(), nullptr);
        EXPECT_TRUE(main->Cmd(tool_id::pen)->picture().isNull());
        // The swatches are data and are loaded before any control exists to show them; the grid
        // made later has to pick up the same 120.
        EXPECT_EQ(color_pane().swatches.size(), 120);
        EXPECT_EQ(tool_settings[setting_id::text_size].value, 10);

        r.first_use();
        settle();
        EXPECT_EQ(made(), std::pair(r.bars_made, r.colour_pane_made));
        if (r.bars_made) {
            // Tool buttons exist from the start but get their pictures together with the option
            // bars, except tool_id::brush, which stays without one.
            for (int i = 0; i < tool_id::count; ++i)
                EXPECT_EQ(main->Cmd(i)->picture().isNull(), i == tool_id::brush) << i;
            EXPECT_NE(main->findChild<frm_img_fonts*>(), nullptr);
            EXPECT_EQ(bars().DrawToolbar(tool_id::pen)->parentWidget(), main->TopBar());
            EXPECT_EQ(bars().lblSelector(setting_id::text_size)->text(), "10 pixel ");
        }
        if (r.colour_pane_made) {
            int swatches = 0;
            // isVisibleTo ignores whether the right bar itself is on the screen, which matters in
            // the row that asks for a control without switching image-tool mode on.
            for (QWidget* w : main->RightBar()->findChildren<QWidget*>(QStringLiteral("Swatch")))
                swatches += w->isVisibleTo(main->RightBar()) ? 1 : 0;
            EXPECT_EQ(swatches, 120);
            EXPECT_TRUE(color_pane_control(QStringLiteral("ScrollSwatch"))->isEnabled());
        }
    }
}

// Closing from outside must leave the same state as closing by the buttons. If a flag stayed set
// while its popup was hidden, the next click would be taken as a closing one and nothing would
// open.
TEST_F(ToolPaletteFixture, ClosingTheToolWindowsHidesThePopups)
{
    select_tool(tool_id::text);
    struct Case {
        const char* name;
        QAbstractButton* opener;
    } cases[] = {
        {"value selector", bars().CmdDropDown(setting_id::text_size)},
        {"font list", bars().CmdFont()},
        {"font style list", bars().CmdFontStyle()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.opener->click();
        // Makes sure that the click opened something, since the checks after closing would also
        // pass with nothing ever open.
        ASSERT_TRUE(bars().selector()->isVisible() || bars().fonts()->isVisible() || bars().font_styles()->isVisible());
        editor_provider().close_tool_windows();
        EXPECT_FALSE(bars().selector()->isVisible());
        EXPECT_FALSE(bars().fonts()->isVisible());
        EXPECT_FALSE(bars().font_styles()->isVisible());
        // The buttons agree: each is drawn up, no list counts as open.
        EXPECT_FALSE(bars().fonts_shown() || bars().font_style_shown());
        EXPECT_FALSE(bars().drop_down_pressed(setting_id::text_size));
        // The rows hold the openers as plain QAbstractButton pointers; the cast is valid because
        // all three are LookButtons.
        EXPECT_EQ(static_cast<LookButton*>(c.opener)->look(), Look::raised);
    }
    // The option bar's place reaches the main window.
    EXPECT_EQ(editor_provider().current_option_bar(), bars().DrawToolbar(tool_id::text)->geometry());
}

}  // namespace

namespace {

// An image window does not touch the bars itself but goes through main_host(), and the texts must
// arrive in the labels. The three colour parts are all different, so swapped channels would show,
// and 0 must appear as a digit rather than as an empty label.
TEST_F(ToolPaletteFixture, ImageWindowsReachTheReadOutsThroughTheHost)
{
    main_host().set_zoom_label(QStringLiteral("250 %"));
    main_host().show_picked_color(QColor(255, 0, 7));
    main_host().set_pointer_coords(QStringLiteral("4, 5"));
    EXPECT_EQ(bars().lblZoom()->text(), QStringLiteral("250 %"));
    EXPECT_EQ(bars().lblRed()->text(), QStringLiteral("255"));
    EXPECT_EQ(bars().lblGreen()->text(), QStringLiteral("0"));
    EXPECT_EQ(bars().lblBlue()->text(), QStringLiteral("7"));
    EXPECT_EQ(bars().ColorPick()->palette().color(QPalette::Window), QColor(255, 0, 7));
    EXPECT_EQ(main->CoordsInfo()->findChild<QLabel*>("lblCoords")->text(), QStringLiteral("4, 5"));
}

}  // namespace
