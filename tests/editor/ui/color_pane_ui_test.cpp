// The colour pane's controls on the main window, the swatch grid, the colour
// picker and the value selector, driven as the pointer drives them, with an
// image window to receive the colours.

#include "image_ui_fixture.h"

#include "app/language.h"
#include "editor/color_maths.h"
#include "editor/color_pane.h"
#include "editor/editor_provider.h"
#include "editor/tool_state.h"
#include "editor/ui/color_pane_ui.h"
#include "editor/ui/frm_img_color.h"
#include "editor/ui/frm_img_toolbar.h"
#include "editor/ui/image_windows.h"
#include "editor/ui/tool_palette.h"
#include "support/pdf_tools.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

using color_value::build;

// Each test starts with English captions, the shipped swatches loaded and the tool panel asked
// for. The helpers find a control by name and index, send it events directly and read back its
// label or its drawn pixels, so the tests check the pane as shown as well as the values behind it.
class ColorPaneUiTest : public ImageUiFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first: the lines below already use its main window and its program
        // folder.
        ImageUiFixture::SetUp();
        user_language = QStringLiteral("English");
        QFile::copy(QStringLiteral(JK_SOURCE_DIR "/data/language.dat"), root.program_dir() + "/language.dat");
        // QFile::copy does not create folders, so the swatch folder has to exist before the
        // palette is copied into it. The copy in turn has to come before LoadSwatches below.
        QDir().mkpath(root.program_dir() + "/swatches");
        QFile::copy(QStringLiteral(JK_SOURCE_DIR "/data/swatches/Default.swt"),
                    root.program_dir() + "/swatches/Default.swt");
        // As the start-up does: the bars, the option bars, the swatches.
        main->SetColorBars();
        editor_provider().setup_image_toolbars();
        main->LoadSwatches(QStringLiteral("Default.swt"));
        main->item("mnu_view_imgtool")->trigger();
        settle();
    }

    // An index of -1 means a control that stands alone rather than in a numbered row. A missing
    // control is recorded as a failure, but the null is still returned and the test runs on, so a
    // caller that needs a clean stop must assert on the result.
    static QWidget* control(const char* name, int index = -1)
    {
        QWidget* w = color_pane_control(QString::fromLatin1(name), index);
        EXPECT_NE(w, nullptr) << name << " " << index;
        return w;
    }
    static QString label(int i) { return static_cast<QLabel*>(control("lblColor", i))->text(); }
    // The colour in the middle of a control as it is drawn.
    static QColor drawn(QWidget* w, QPoint at = {-1, -1})
    {
        // The widget is rendered by itself, so a neighbour lying over it on the pane does not hide
        // the probed pixel. The point is in the widget's own coordinates, edge included; a
        // negative x asks for the centre.
        const QImage shot = w->grab().toImage();
        return shot.pixelColor(at.x() < 0 ? QPoint(shot.width() / 2, shot.height() / 2) : at);
    }
    // The event goes straight to the widget and is handled before the call returns. Positions
    // outside the widget still reach it, which is how the tests drag far past an end.
    static void mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton)
    {
        // As Qt reports it, a release no longer counts its button as held, and a move names no
        // changed button but does list the held one. A move sent here therefore looks like a drag
        // even when no press came before it.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // The cast is unchecked, so the control must be a button. click() does nothing on a disabled
    // one.
    static void press(QWidget* w) { static_cast<QAbstractButton*>(w)->click(); }
    // Gives the first swatch of that name, or -1 if there is none. The position in the list is
    // also the index of its Swatch control.
    int swatch_named(const QString& name) const
    {
        const QList<Swatch>& s = color_pane().swatches;
        for (int i = 0; i < s.size(); ++i)
            if (s[i].name == name)
                return i;
        return -1;
    }
    // Writes one swatch a line as colour number, space, name: "0 Swatch 0", "1000 Swatch 1" and so
    // on. The numbers differ, so no two swatches share a colour.
    void write_swatches(int count)
    {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += QByteArray::number(i * 1000) + " Swatch " + QByteArray::number(i) + "\r\n";
        root.write("Jacketeer/swatches/Grid.swt", text);
    }
};

TEST_F(ColorPaneUiTest, ControlsStandAtTheirDesignedPlacesWithTheirTips)
{
    // Places are relative to each control's parent, so rows from different boxes of the pane
    // cannot be compared with each other.
    struct Row {
        const char* name;
        int index;
        QRect at;
        const char* tip;
    } rows[] = {
        {"SelColor", 0, {10, 8, 25, 25}, "Set foreground color"},
        {"SelColor", 1, {26, 24, 25, 25}, "Set background color"},
        {"RestoreColors", -1, {12, 36, 10, 10}, "Restore colors to black and white"},
        {"Gradient", -1, {0, 56, 66, 17}, "Gradient Scale"},
        {"ColorBlend", 0, {38, 16, 38, 20}, "Set foreground color"},
        {"ColorBlend", 1, {66, 28, 38, 20}, "set background color"},
        {"ColorBar", 2, {12, 112, 101, 9}, ""},
        {"lblColor", 1, {120, 84, 22, 17}, ""},
        {"SwatchBg", -1, {0, 16, 125, 97}, "Add New Swatch"},
        {"ScrollSwatch", -1, {124, 16, 17, 97}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.index));
        QWidget* w = control(r.name, r.index);
        // Stops the test here, as the checks below would go through a null pointer.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), r.at);
        EXPECT_EQ(w->toolTip(), QString::fromLatin1(r.tip));
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_EQ(static_cast<QLabel*>(control("Label2", 0))->text(), "R");
    EXPECT_EQ(static_cast<QLabel*>(control("Label2", 2))->text(), "B");
}

TEST_F(ColorPaneUiTest, ThumbDraggedToItsEndsGivesZeroAnd255AndReachesTheImageWindow)
{
    frm_img_tool* w = open(plain({60, 40}));
    QWidget* thumb = control("ColorScroll", 0);
    EXPECT_EQ(thumb->x(), 8);  // 7.5 to the even pixel
    // The press fixes where the thumb was gripped. The move to 500 would carry it far beyond the
    // bar, so it is pinned at 108: the 100 pixels from 8 to 108 stand for 0 to 255.
    mouse(thumb, QEvent::MouseButtonPress, {4, 2});
    mouse(thumb, QEvent::MouseMove, {500, 2});
    EXPECT_EQ(thumb->x(), 108);
    EXPECT_EQ(label(0), "255");
    EXPECT_EQ(label(1), "0");
    // Every move hands the colours over.
    EXPECT_EQ(w->doc.draw_color, QColor(255, 0, 0));
    // In the image window's text box the text takes the foreground colour and the base the
    // background colour.
    EXPECT_EQ(w->TextInput->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(w->TextInput->palette().color(QPalette::Base), QColor(255, 255, 255));
    // Inside its 2-pixel edge the gradient has 62 columns, and the first is already one step from
    // the foreground: 255 / 62 is about 4, which gives (255, 4, 4) at x = 2.
    mouse(thumb, QEvent::MouseButtonRelease, {500, 2});
    EXPECT_EQ(drawn(control("SelColor", 0)), QColor(255, 0, 0));
    EXPECT_EQ(drawn(control("ColorBlend", 0)), QColor(255, 0, 0));
    // The release redraws the gradient box from red to white.
    EXPECT_EQ(drawn(control("Gradient"), {2, 8}), QColor(255, 4, 4));
    mouse(thumb, QEvent::MouseButtonPress, {4, 2});
    mouse(thumb, QEvent::MouseMove, {-500, 2});
    mouse(thumb, QEvent::MouseButtonRelease, {-500, 2});
    EXPECT_EQ(thumb->x(), 8);
    EXPECT_EQ(label(0), "0");
    EXPECT_EQ(w->doc.draw_color, QColor(0, 0, 0));
    // A move without a press does nothing.
    mouse(thumb, QEvent::MouseMove, {500, 2});
    EXPECT_EQ(label(0), "0");
}

TEST_F(ColorPaneUiTest, GradientPressSetsForegroundOrBackgroundOnly)
{
    frm_img_tool* w = open(plain({60, 40}));
    struct Row {
        Qt::MouseButton button;
        QPoint at;  // in the box, edge included
        // Colours are numbers with red in the lowest byte: 255 is red, 16711680 blue and 16777215
        // white. -1 stands for no colour.
        std::int32_t fg, bg;
    } rows[] = {
        // Column 29 of the black-to-white ramp: 30 steps of 255 / 62.
        {Qt::LeftButton, {31, 8}, build(123, 123, 123), 16777215},
        {Qt::RightButton, {31, 8}, 0, build(123, 123, 123)},
        {Qt::MiddleButton, {31, 8}, 0, build(123, 123, 123)},
        // On the edge there is no pixel of the ramp: no colour, shown black.
        {Qt::RightButton, {0, 0}, 0, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        // Each row starts again from black over white, since the ramp that is pressed is built
        // from these two colours.
        color_pane().restore();
        refresh_color_pane();
        // Blue is a marker that neither the restore nor the black-to-white ramp can produce, and
        // it is set after the refresh. If it is still there after the press, the window was not
        // told.
        w->doc.draw_color = Qt::blue;
        mouse(control("Gradient"), QEvent::MouseButtonPress, r.at, r.button);
        EXPECT_EQ(foreground(), r.fg);
        EXPECT_EQ(background(), r.bg);
        // The bars, numbers and blend boxes stay; the image window is not told.
        EXPECT_EQ(label(0), "0");
        EXPECT_EQ(drawn(control("ColorBlend", 1)), QColor(Qt::white));
        EXPECT_EQ(w->doc.draw_color, QColor(Qt::blue));
        EXPECT_EQ(drawn(control("SelColor", 1), {12, 12}), color_value::to_color(r.bg));
    }
}

TEST_F(ColorPaneUiTest, SwatchWithTheBackgroundSelectedSetsTheBackgroundAndTheGradient)
{
    frm_img_tool* w = open(plain({60, 40}));
    const int red = swatch_named(QStringLiteral("Red"));
    ASSERT_GE(red, 0);
    // Pressing a blend box selects which colour the bars and the swatches work on, so the numbers
    // change to white's before anything is edited.
    press(control("ColorBlend", 1));
    EXPECT_EQ(label(0), "255");  // white's numbers
    press(control("Swatch", red));
    EXPECT_EQ(background(), 255);
    EXPECT_EQ(foreground(), 0);
    EXPECT_EQ(drawn(control("SelColor", 1), {20, 20}), QColor(255, 0, 0));
    EXPECT_EQ(drawn(control("SelColor", 0), {12, 12}), QColor(0, 0, 0));
    EXPECT_EQ(drawn(control("ColorBlend", 1)), QColor(255, 0, 0));
    EXPECT_EQ(QStringList({label(0), label(1), label(2)}), QStringList({"255", "0", "0"}));
    // The gradient box runs from black to red.
    EXPECT_EQ(drawn(control("Gradient"), {2 + 61, 8}), QColor(255, 0, 0));
    // The background reaches the window as the text box's base, while the drawing colour remains
    // the untouched foreground.
    EXPECT_EQ(w->TextInput->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(w->doc.draw_color, QColor(0, 0, 0));
    // The swatch shows its colour and its name.
    EXPECT_EQ(drawn(control("Swatch", red)), QColor(255, 0, 0));
    EXPECT_EQ(control("Swatch", red)->toolTip(), "Red");
}

TEST_F(ColorPaneUiTest, ColourChangesWithoutAnImageWindowStillUpdateThePane)
{
    // Makes sure the case is the intended one: with a window open, the test would pass without
    // trying the path that has nobody to hand the colour to.
    ASSERT_EQ(active_image_window(), nullptr);
    press(control("Swatch", swatch_named(QStringLiteral("Blue"))));
    EXPECT_EQ(foreground(), 16711680);
    EXPECT_EQ(drawn(control("SelColor", 0), {12, 12}), QColor(0, 0, 255));
}

TEST_F(ColorPaneUiTest, SwatchGridRowsScrollRangeAndABadLine)
{
    struct Row {
        const char* name;
        int count;
        QByteArray tail;  // after the count swatches
        int shown;
        // Swatches stand ten to a row, 12 pixels apart, and the height is 39 + 12 * (count / 10)
        // in whole numbers: 65 gives 111, 70 gives 123 and 12 gives 51. A full last row thus
        // counts one row more.
        int height;
        bool enabled;
        // The range is what the grid has beyond the 93 pixels visible inside the 97-pixel box: 111
        // - 93 = 18 and 123 - 93 = 30. A grid of 51 fits, so its bar stays disabled.
        int maximum, small, large;
    } rows[] = {
        {"65 swatches", 65, "", 65, 111, true, 18, 9, 111},
        {"70 swatches", 70, "", 70, 123, true, 30, 10, 123},
        {"a bad line keeps the swatches before it, the bar as designed", 65, "255\r\n1 Late\r\n", 65, 111, false, 0, 0,
         0},
        {"a few swatches need no bar", 12, "", 12, 51, false, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Every row gets a fresh window, because the bad-line row expects the bar in its initial
        // state and would otherwise see the range set by the row before. The calls stay paired
        // with the ones the test framework makes around the body.
        TearDown();
        SetUp();
        write_swatches(r.count);
        QFile f(root.program_dir() + "/swatches/Grid.swt");
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(r.tail);
        // Closing writes out the buffered tail; the loader opens the file by itself and could
        // otherwise miss it.
        f.close();
        load_swatches(QStringLiteral("Grid.swt"));
        EXPECT_EQ(color_pane().swatches.size(), r.shown);
        QWidget* grid = control("SwatchScroll");
        EXPECT_EQ(grid->height(), r.height);
        // Swatch 64 is row 6, column 4, so it stands at (4 * 12, 6 * 12) = (48, 72). Swatch 11 is
        // row 1, column 1.
        EXPECT_EQ(control("Swatch", r.count > 64 ? 64 : 11)->pos(), r.count > 64 ? QPoint(48, 72) : QPoint(12, 12));
        // Asks for the control directly, since control() would count the expected null as a
        // failure. In the bad-line row it also shows that "1 Late", after the line without a name,
        // was not taken.
        EXPECT_EQ(color_pane_control("Swatch", r.count), nullptr);
        auto* bar = static_cast<QScrollBar*>(control("ScrollSwatch"));
        EXPECT_EQ(bar->isEnabled(), r.enabled);
        if (r.enabled) {
            EXPECT_EQ(bar->maximum(), r.maximum);
            EXPECT_EQ(bar->singleStep(), r.small);
            EXPECT_EQ(bar->pageStep(), r.large);
            // Moving the bar shifts the whole grid up by its value, so at the maximum the grid's
            // foot meets the foot of the visible part.
            bar->setValue(r.maximum);
            EXPECT_EQ(grid->y(), -r.maximum);
        }
    }
}

TEST_F(ColorPaneUiTest, ShippedSwatchesLoadWholeAndAnEmptyFileLeavesTheFirstSwatchHidden)
{
    EXPECT_EQ(color_pane().swatches.size(), 120);
    EXPECT_TRUE(control("Swatch", 119)->isVisible());
    EXPECT_TRUE(control("ScrollSwatch")->isEnabled());
    root.write("Jacketeer/swatches/Empty.swt", "\r\n\r\n");
    load_swatches(QStringLiteral("Empty.swt"));
    EXPECT_TRUE(color_pane().swatches.isEmpty());
    // Swatch 0 still exists and is only hidden, unlike the others, which are gone. Code that looks
    // it up gets a control even with an empty palette.
    EXPECT_FALSE(control("Swatch", 0)->isVisible());
    EXPECT_EQ(color_pane_control("Swatch", 1), nullptr);
    EXPECT_FALSE(control("ScrollSwatch")->isEnabled());
}

TEST_F(ColorPaneUiTest, RestoreLeavesBlackOverWhiteAndTheForegroundSelected)
{
    frm_img_tool* w = open(plain({60, 40}));
    // Foreground, background and selected box are all moved off their defaults first, so that the
    // restore has each of them to put back.
    press(control("Swatch", swatch_named(QStringLiteral("Green"))));
    press(control("ColorBlend", 1));
    press(control("Swatch", swatch_named(QStringLiteral("Yellow"))));
    press(control("RestoreColors"));
    EXPECT_EQ(color_pane().selected_color_box, 0);
    EXPECT_EQ(w->doc.draw_color, QColor(0, 0, 0));
    EXPECT_EQ(w->TextInput->palette().color(QPalette::Base), QColor(255, 255, 255));
    // The pane as a user sees it.
    const QString shot = fresh_artifact("editor", "color_pane_restored.png");
    main->grab().save(shot);
    const QImage left = main->LeftBar()->grab().toImage();
    // The box's place is relative to ColorsBg, so the position of ColorsBg is added to reach the
    // grabbed bar's coordinates.
    const QPoint fg = control("SelColor", 0)->geometry().center() + main->ColorsBg()->pos();
    EXPECT_EQ(left.pixelColor(fg), QColor(0, 0, 0));
    // The two boxes overlap, and the foreground one covers the background's top-left part up to
    // (34, 32). The probe near the bottom right, (50, 48) - (4, 4) = (46, 44), is clear of it.
    const QPoint bg = control("SelColor", 1)->geometry().bottomRight() - QPoint(4, 4) + main->ColorsBg()->pos();
    EXPECT_EQ(left.pixelColor(bg), QColor(255, 255, 255));
    EXPECT_EQ(QStringList({label(0), label(1), label(2)}), QStringList({"0", "0", "0"}));
}

// ---- The colour picker ----

TEST_F(ColorPaneUiTest, PickerFirstOpeningShowsRedSquareAndTheEditedColour)
{
    press(control("Swatch", swatch_named(QStringLiteral("Blue"))));
    press(control("SelColor", 0));
    frm_img_color* picker = color_picker_window();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    // The press returns with the picker open, and the main window is disabled meanwhile. Every way
    // of closing the picker has to enable it again.
    EXPECT_FALSE(main->isEnabled());
    EXPECT_EQ(picker->title(), "Select foreground color:");
    EXPECT_EQ(picker->windowTitle(), "Color Picker");
    EXPECT_EQ(picker->new_color(), QColor(0, 0, 255));
    EXPECT_EQ(picker->old_color(), QColor(0, 0, 255));
    EXPECT_EQ(QStringList({picker->rgb_text(0), picker->rgb_text(1), picker->rgb_text(2)}),
              QStringList({"0", "0", "255"}));
    EXPECT_EQ(picker->hue_row(), 0);
    // Until the first pick the ring waits left of the square, out of sight. Its row still counts
    // when the hue is changed.
    EXPECT_EQ(picker->ring(), QPointF(-20, 112));
    const QImage& square = picker->square();
    EXPECT_EQ(square.pixelColor(0, 0), QColor(Qt::white));
    // The square is 255 pixels each way, so 254 is the last column. White is at the top left, the
    // pure hue at the top right and black along the bottom; the hue is red although the edited
    // colour is blue.
    EXPECT_EQ(square.pixelColor(254, 0), QColor(255, 0, 0));
    EXPECT_EQ(square.pixelColor(100, 254), QColor(Qt::black));
    // As a user sees it: the square's top-left drawn white inside its edge.
    const QString shot = fresh_artifact("editor", "color_picker.png");
    const QImage window = picker->grab().toImage();
    window.save(shot);
    const QPoint top_left = picker->ColorSel()->pos() + QPoint(2, 2);
    EXPECT_EQ(window.pixelColor(top_left), QColor(Qt::white));
    EXPECT_EQ(window.pixelColor(picker->ColorSel()->pos() + QPoint(2 + 254, 2)), QColor(255, 0, 0));
    // Button 0 is Cancel and button 1 is OK.
    picker->Command1_Click(0);
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(ColorPaneUiTest, PicksReachTheImageWindowAtOnceAndCancelKeepsTheBox)
{
    frm_img_tool* w = open(plain({60, 40}));
    press(control("SelColor", 1));
    frm_img_color* picker = color_picker_window();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->title(), "Select background color:");
    struct Row {
        QPointF at;
        QColor colour;
    } rows[] = {
        {{400, -30}, QColor(255, 0, 0)},  // pinned to the far right top: the hue
        {{100, 900}, QColor(0, 0, 0)},    // pinned to the bottom row
        {{0, 0}, QColor(255, 255, 255)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.colour.name().toStdString());
        // The rows give points in the square itself; the 2 added skips the control's edge. (400,
        // -30) is pinned to (254, 0), the hue's corner.
        mouse(picker->ColorSel(), QEvent::MouseButtonPress, r.at + QPointF(2, 2));
        mouse(picker->ColorSel(), QEvent::MouseButtonRelease, r.at + QPointF(2, 2));
        EXPECT_EQ(picker->new_color(), r.colour);
        // The pick goes to the drawing and text colour even though the picker was opened for the
        // background.
        EXPECT_EQ(w->doc.draw_color, r.colour);
        EXPECT_EQ(w->TextInput->palette().color(QPalette::Text), r.colour);
    }
    // Leaves red as the last choice, which the second opening below relies on.
    mouse(picker->ColorSel(), QEvent::MouseButtonPress, {402, 2});
    EXPECT_EQ(QStringList({picker->rgb_text(0), picker->rgb_text(1), picker->rgb_text(2)}),
              QStringList({"255", "0", "0"}));
    // Closing only hides it; the box keeps its colour, the text box its pick.
    picker->close();
    settle();
    // The window object outlives its closing, so the pointer held in picker may still be used
    // below.
    ASSERT_NE(color_picker_window(), nullptr);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(background(), 16777215);
    EXPECT_EQ(w->TextInput->palette().color(QPalette::Text), QColor(255, 0, 0));
    // Opened for the foreground: the last choice stands; OK takes it.
    press(control("SelColor", 0));
    EXPECT_EQ(picker->new_color(), QColor(255, 0, 0));
    EXPECT_EQ(picker->old_color(), QColor(0, 0, 0));
    picker->Command1_Click(1);
    EXPECT_EQ(foreground(), 255);
    EXPECT_EQ(drawn(control("SelColor", 0), {12, 12}), QColor(255, 0, 0));
    EXPECT_EQ(label(0), "255");
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(ColorPaneUiTest, HueReleaseBeforeAnyPickTakesTheGreyAtTheRingsRow)
{
    press(control("SelColor", 0));
    frm_img_color* picker = color_picker_window();
    ASSERT_NE(picker, nullptr);
    // Pressed on the bar, dragged past its foot, released on the blue row.
    mouse(picker->ColorMap(), QEvent::MouseButtonPress, {5, 12});
    // Row 254 is the bar's last, so the drag is pinned there. The release then decides the row: 87
    // less the 2-pixel edge is 85.
    mouse(picker->ColorMap(), QEvent::MouseMove, {5, 900});
    EXPECT_EQ(picker->hue_row(), 254);
    mouse(picker->ColorMap(), QEvent::MouseButtonRelease, {5, 85 + 2});
    EXPECT_EQ(picker->hue_row(), 85);
    EXPECT_EQ(picker->square().pixelColor(254, 0), QColor(0, 0, 255));
    // The ring lies left of the square, so the pick is taken at the left edge, where colours run
    // from white to black without any hue. The new blue hue therefore leaves it grey.
    EXPECT_EQ(picker->new_color(), QColor(137, 137, 137));
    EXPECT_EQ(picker->ring(), QPointF(-20, 112));  // still out of sight
    EXPECT_TRUE(picker->isEnabled());
    picker->Command1_Click(0);
    EXPECT_EQ(foreground(), 0);
}

TEST_F(ColorPaneUiTest, ClosingTheToolWindowsHidesThePicker)
{
    press(control("SelColor", 0));
    ASSERT_NE(color_picker_window(), nullptr);
    editor_provider().close_tool_windows();
    EXPECT_FALSE(color_picker_window()->isVisible());
    // Hiding the picker without enabling the main window would leave the user locked out.
    EXPECT_TRUE(main->isEnabled());
}

// ---- The value selector ----

class ValueSelectorTest : public ColorPaneUiTest {
protected:
    // Both pointers are followed unchecked; the toolbar exists because SetUp has already built the
    // image toolbars.
    frm_img_selector& selector() const { return *img_toolbar()->selector(); }
    // The block dragged from its place by dx pixels.
    void drag_block(double dx)
    {
        QWidget* block = selector().block();
        mouse(block, QEvent::MouseButtonPress, {4, 4});
        mouse(block, QEvent::MouseMove, {4 + dx, 4});
        // The block has moved by now, so the same local point lies dx further on. The release must
        // only end the drag: if it moved the block as well, a 58-pixel drag would count twice.
        mouse(block, QEvent::MouseButtonRelease, {4 + dx, 4});
    }
};

TEST_F(ValueSelectorTest, BlockEndsGiveTheRangeAndTheLabelRoundsHalfToEven)
{
    EXPECT_EQ(selector().bar()->geometry(), QRect(4, 10, 125, 9));
    // The block's 9 pixels come off the bar's 125, which leaves 116 of travel: its left side runs
    // from 4 to 120.
    EXPECT_EQ(selector().block()->width(), 9);
    struct Row {
        int entry;
        double dx;
        int left;
        double value;
        const char* caption;
    } rows[] = {
        {setting_id::pen_width, -1000, 4, 1, "1 pixel "},
        {setting_id::pen_width, 1000, 120, 100, "100 pixel "},
        {setting_id::airbrush_pressure, 1000, 120, 100, "100 % "},
        {setting_id::airbrush_pressure, -1000, 4, 0, "0 % "},
        {setting_id::eraser_size, -1000, 4, 1, "1 pixel "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.entry);
        show_value_selector(r.entry);
        // Drags are relative to where the block stands, and 1000 pixels either way is more than
        // the travel, so an end is reached from any start.
        drag_block(r.dx);
        EXPECT_EQ(selector().block()->x(), r.left);
        EXPECT_DOUBLE_EQ(tool_settings[static_cast<std::size_t>(r.entry)].value, r.value);
        EXPECT_EQ(img_toolbar()->lblSelector(r.entry)->text(), QString::fromLatin1(r.caption));
        EXPECT_FALSE(selector().block_dragging());
    }
    // 58 pixels into the 116 of travel: 50.5 kept, "50" shown.
    show_value_selector(setting_id::pen_width);
    drag_block(-1000);
    drag_block(58);
    // 1 + 99 * 58 / 116 = 50.5. The setting keeps the half, and only the caption rounds it to the
    // even 50.
    EXPECT_DOUBLE_EQ(tool_settings[setting_id::pen_width].value, 50.5);
    EXPECT_EQ(img_toolbar()->lblSelector(setting_id::pen_width)->text(), "50 pixel ");
    // A tag that names no setting is an error for the caller.
    selector().tag = QStringLiteral("11");
    // "11" reads as a number but is beyond the settings, while "x" is no number at all; the two
    // kinds of exception keep these cases apart.
    EXPECT_THROW(selector().CalcPos(), std::out_of_range);
    selector().tag = QStringLiteral("x");
    EXPECT_THROW(selector().CalcPos(), std::invalid_argument);
}

TEST_F(ValueSelectorTest, TextSizeAtZoom200DoublesTheTextBoxFontOnly)
{
    frm_img_tool* w = open(plain({600, 400}));
    w->doc.zoom = 200;
    ASSERT_EQ(w->GetZoomFactor(), 200);
    show_value_selector(setting_id::text_size);
    drag_block(-1000);
    drag_block(58);  // 50.5
    EXPECT_DOUBLE_EQ(w->doc.font.pointSizeF(), 50.5);
    // The document keeps the chosen 50.5, and only the on-screen font is scaled: 50.5 * 200 / 100
    // = 101.
    EXPECT_DOUBLE_EQ(w->TextInput->font().pointSizeF(), 101);
    EXPECT_DOUBLE_EQ(w->lblTextSize->font().pointSizeF(), 101);
    // The label carries the same font as the text box, so its size hint measures the text at the
    // zoomed size and the box is fitted to it.
    EXPECT_EQ(w->TextInput->size(), w->lblTextSize->sizeHint());
    EXPECT_EQ(img_toolbar()->lblSelector(setting_id::text_size)->text(), "50 pixel ");
}

TEST_F(ValueSelectorTest, TextSizeWithoutAnImageWindowSetsTheSettingAndLabelOnly)
{
    ASSERT_EQ(active_image_window(), nullptr);
    show_value_selector(setting_id::text_size);
    drag_block(1000);
    EXPECT_DOUBLE_EQ(tool_settings[setting_id::text_size].value, 100);
    EXPECT_EQ(img_toolbar()->lblSelector(setting_id::text_size)->text(), "100 pixel ");
}

}  // namespace
