// Image > Resize on the active image window: the dialog as it opens, the
// percentage and pixel sizes with their caps, the width and height boxes
// tied by the aspect ratio when clicked, the spin, the method number each
// list entry passes, the picture put back with its undo copy (and brought
// back by Undo), a refused result changing nothing, Cancel and the close
// box leaving the picture, and no dialog at all without an image window.

#include "app/log.h"
#include "app/main_window_host.h"
#include "app/settings.h"
#include "editor/imaging/limits.h"
#include "editor/tool_state.h"
#include "editor/ui/edit_menu.h"
#include "editor/ui/frm_imgx_resize.h"
#include "editor/ui/image_adjust.h"
#include "editor/ui/image_commands.h"
#include "editor/ui/image_windows.h"
#include "editor/ui/tool_palette.h"
#include "image_ui_fixture.h"
#include "support/pdf_tools.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Drives the resize dialog through the real menu command and checks what reaches the picture. A
// test hands resize_with a function, which runs when the dialog asks for its answer; it reads or
// changes the controls and closes the dialog, and the test then checks the window's document. Two
// tests also swap in a component that notes the size and method asked for before doing the real
// resize, so the request can be checked apart from the result. That swap is global, so the fixture
// undoes it after each test.
struct ResizeCall {
    int width;
    int height;
    // Equals the position of the chosen entry in the dialog's method list, counted from 0:
    // Decimate is 3 and Catrom Filter is 21.
    int method;
    // Lets EXPECT_EQ compare a recorded call with the wanted one in one step, all three fields
    // together.
    bool operator==(const ResizeCall&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when it prints a failed comparison, so it has
// to stay in the namespace of ResizeCall.
std::ostream& operator<<(std::ostream& out, const ResizeCall& c)
{
    return out << c.width << " x " << c.height << " method " << c.method;
}

// The real component with every resize it is asked for written down.
class ResizeRecordingComponent final : public imaging::Component {
public:
    // The vector is borrowed, not owned: it belongs to the fixture and must outlive every
    // component made with it.
    explicit ResizeRecordingComponent(std::vector<ResizeCall>* calls) : m_calls(calls) {}
    bool resize(int width, int height, int method) override
    {
        // Noted before the real resize runs, so a request that is then refused is on record too.
        m_calls->push_back({width, height, method});
        return Component::resize(width, height, method);
    }

private:
    std::vector<ResizeCall>* m_calls;
};

// Shared ways of opening the dialog, feeding it input as a user would, and recording what it asks
// for. A test that wants the calls recorded has to ask for it with record_resizes; the others run
// with the component that is in place by default.
class ResizeDialog : public ImageUiFixture {
protected:
    void SetUp() override { ImageUiFixture::SetUp(); }
    void TearDown() override
    {
        // The factory set by record_resizes captures this fixture, which GoogleTest destroys after
        // the test. Dropping it first keeps a later test from calling into a dead object.
        image_adjust::set_component_factory({});
        ImageUiFixture::TearDown();
    }
    // Image > Resize with the dialog driven by act; false when no dialog came.
    bool resize_with(const std::function<void(frm_imgX_resize&)>& act)
    {
        // Turned true only by the handler, so it stays false when the command returns without
        // asking for an answer.
        bool shown = false;
        // The handler captures locals of this call by reference, so it must not stay registered
        // once resize_with returns; take_back below sees to that.
        answers.set(QStringLiteral("resize"), [&](frm_imgX_resize& d) {
            shown = true;
            // The function passed in has to close the dialog itself, by OK, Cancel or the close
            // box, as each caller here does.
            act(d);
        });
        main_host().menu_item(QStringLiteral("mnu_image_resize"))->trigger();
        settle();
        answers.take_back(QStringLiteral("resize"));
        return shown;
    }
    void record_resizes()
    {
        // A new component is made for each request, but they all write to the one vector, so a
        // test that opens the dialog several times clears calls between rounds.
        image_adjust::set_component_factory([this] { return std::make_unique<ResizeRecordingComponent>(&calls); });
    }
    static bool undo_enabled() { return main_host().menu_item(QStringLiteral("mnu_edit_undo"))->isEnabled(); }
    static void choose(const char* name)
    {
        main_host().menu_item(QString::fromLatin1(name))->trigger();
        settle();
    }
    // A mouse click into a box, as a person makes it.
    static void click_into(QWidget* box)
    {
        // A few pixels inside the corner, so the point lies within even the smallest box, 21
        // pixels high.
        const QPointF at(4, 4);
        QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers at once, so the box has handled the click when this returns. Real
        // mouse events matter here: focus given by Tab does not make a box lead, as the rows on
        // the aspect ratio show.
        QApplication::sendEvent(box, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(box, &release);
    }
    // The box's text selected and replaced by typing keys one by one.
    static void type_over(QLineEdit* box, const QString& keys)
    {
        // With the whole text selected the first key replaces it and the later ones append: "604"
        // over "1207" passes through "6" and "60".
        box->selectAll();
        for (const QChar c : keys) {
            // The key code is 0 because the line edit takes the character from the event's text.
            // One event per character lets the dialog react to each intermediate value, which
            // setText with the finished string would skip.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    }
    static void key(QWidget* to, int k)
    {
        // Carries a key code and no text, for keys such as Enter and Escape that matter as
        // commands and not as input.
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(to, &press);
    }

    // Sizes and methods asked for since the last clear, oldest first; filled only after
    // record_resizes.
    std::vector<ResizeCall> calls;
};

TEST_F(ResizeDialog, OpensInPercentModeWithItsCaptionsPlacesAndMethods)
{
    // Two odd sides, so that halves come up when a percentage is taken and the rounding shows.
    open(quadrants({1207, 825}));
    QString state;
    QStringList captions;
    QStringList methods;
    QSize size;
    bool boxes[4] = {};
    // Starts as true so that the check below fails if the handler never fills it in.
    bool defaults = true;
    std::vector<std::pair<QRect, QRect>> places;
    // The place of this row depends on the width of the caption in the current font, so it is kept
    // apart from the fixed places and checked by relation.
    struct {
        int caption_end;
        QRect box;
        QRect spin;
    } percent_row = {};
    const QString shot = fresh_artifact("editor", "resize_dialog.png");
    // Everything is copied out while the dialog is open; the checks that follow work on the copies
    // and never touch its widgets.
    ASSERT_TRUE(resize_with([&](frm_imgX_resize& d) {
        state = d.shown_state();
        captions << d.windowTitle() << d.frm_newsize->title() << d.opt_type[0]->text() << d.opt_type[1]->text()
                 << d.lbl_percent->text() << d.lbl_wide->text() << d.lbl_high->text() << d.chk_ratio->text()
                 << d.lbl_method->text() << d.cmd_resize[0]->text() << d.cmd_resize[1]->text();
        for (int i = 0; i < d.cmb_method->count(); ++i)
            methods << d.cmb_method->itemText(i);
        size = d.size();
        boxes[0] = d.txt_percent->isEnabled();
        boxes[1] = d.txt_width->isEnabled();
        boxes[2] = d.txt_height->isEnabled();
        boxes[3] = d.chk_ratio->isEnabled();
        // Covers autoDefault as well as default, since Qt lets Enter press an autoDefault button
        // in a dialog even when none was set as default.
        defaults = d.cmd_resize[0]->isDefault() || d.cmd_resize[1]->isDefault() || d.cmd_resize[0]->autoDefault() ||
                   d.cmd_resize[1]->autoDefault();
        // Design places in twips, 15 to the pixel.
        places = {
            {d.frm_newsize->geometry(), {8, 8, 337, 209}},     {d.txt_width->geometry(), {96, 75, 57, 21}},
            {d.txt_height->geometry(), {96, 104, 57, 21}},     {d.cmb_method->geometry(), {96, 164, 153, 21}},
            {d.cmd_resize[1]->geometry(), {144, 224, 97, 25}}, {d.cmd_resize[0]->geometry(), {248, 224, 97, 25}},
        };
        // The percentage box and its spin keep their design sizes side by
        // side, right of the percent option's caption however wide it is.
        percent_row = {d.opt_type[0]->x() + d.opt_type[0]->sizeHint().width(), d.txt_percent->geometry(),
                       d.VScroll1->geometry()};
        d.grab().save(shot);
        // Index 0 is Cancel and index 1 is OK, as the captions below confirm. The handler is
        // called directly here; the other tests click the button.
        d.cmd_resize_Click(0);
    }));
    // Reads mode, percentage, pixel size, ratio box, method and leading box. No box leads until
    // one is clicked.
    EXPECT_EQ(state, QStringLiteral("percent | 100 % | 1207 x 825 | ratio on | 3 Decimate | lead none"));
    EXPECT_EQ(captions, (QStringList{"Resize Image", "New Size", "Percent of Original:", "Pixels", "%", "Pixels Wide",
                                     "Pixels High", "Maintain original aspect ratio", "Method:  ", "Cancel", "OK"}));
    ASSERT_EQ(methods.size(), 22);
    EXPECT_EQ(methods.first(), QStringLiteral("Bi-Linear"));
    EXPECT_EQ(methods.last(), QStringLiteral("Catrom Filter"));
    EXPECT_EQ(size, QSize(353, 254));
    EXPECT_TRUE(boxes[0]);
    EXPECT_FALSE(boxes[1]);
    EXPECT_FALSE(boxes[2]);
    EXPECT_FALSE(boxes[3]);
    EXPECT_FALSE(defaults);
    for (const auto& [actual, design] : places)
        EXPECT_EQ(actual, design);
    // The box starts at its design place, 144, or further right if the caption needs more room.
    EXPECT_GE(percent_row.box.left(), std::max(144, percent_row.caption_end));
    EXPECT_EQ(percent_row.box.size(), QSize(49, 21));
    // The spin starts 48 pixels after the box's left edge while the box is 49 wide, so their
    // borders share one pixel column.
    EXPECT_EQ(percent_row.spin, QRect(percent_row.box.left() + 48, 28, 17, 21));
    EXPECT_FALSE(QImage(shot).isNull());
}

// What OK asks the component for, by the dialog's state.
TEST_F(ResizeDialog, OkPassesTheSizeAndTheEntrysMethodNumber)
{
    // The percentage rows round a half to the even number: 50 % of 1207 x 825 is 603.5 x 412.5,
    // asked for as 604 x 412, and 150 % is 1810.5 x 1237.5, asked for as 1810 x 1238. The two
    // Triangle Filter entries have the same caption, so only their positions, 6 and 8, tell them
    // apart.
    const struct {
        const char* what;
        std::function<void(frm_imgX_resize&)> set;
        ResizeCall wanted;
    } rows[] =
        {
            {"50 percent", [](frm_imgX_resize& d) { d.txt_percent->setText("50"); }, {604, 412, 3}},
            {"150 percent", [](frm_imgX_resize& d) { d.txt_percent->setText("150"); }, {1810, 1238, 3}},
            {"33.9 percent acts as 33", [](frm_imgX_resize& d) { d.txt_percent->setText("33.9"); }, {398, 272, 3}},
            {"a percentage that is no number",
             [](frm_imgX_resize& d) { d.txt_percent->setText("half"); },
             {1207, 825, 3}},
            {"the second Triangle Filter",
             [](frm_imgX_resize& d) { d.cmb_method->setCurrentIndex(8); },
             {1207, 825, 8}},
            {"the first Triangle Filter", [](frm_imgX_resize& d) { d.cmb_method->setCurrentIndex(6); }, {1207, 825, 6}},
            {"Catrom Filter", [](frm_imgX_resize& d) { d.cmb_method->setCurrentIndex(21); }, {1207, 825, 21}},
            {"pixels with the width leading",
             [](frm_imgX_resize& d) {
        // The boxes are disabled in percent mode, so the switch to pixels comes first. The height
        // that follows the width loses its fraction: 604 x 825 / 1207 is 412.8 and gives 412, not
        // 413.
        d.opt_type[1]->click();
        click_into(d.txt_width);
        type_over(d.txt_width, "604");
             },
             {604, 412, 3}},
            // Asked for as typed: the resize refuses it, the picture stays.
            {"pixels over the cap are asked for as typed",
             [](frm_imgX_resize& d) {
        d.opt_type[1]->click();
        // Set by setText with no click before it, so neither box leads and the height does not
        // follow the width. The height of 0 is asked for as 1.
        d.txt_width->setText("20000");
        d.txt_height->setText("0");
             },
             {20000, 1, 3}},
      };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        calls.clear();
        record_resizes();
        // A fresh window for each row, because an accepted resize changes the picture the next row
        // would start from.
        frm_img_tool* w = open(plain({1207, 825}, Qt::darkCyan));
        ASSERT_TRUE(resize_with([&](frm_imgX_resize& d) {
            r.set(d);
            d.cmd_resize[1]->click();
        }));
        // Exactly one request per OK; a second one would resample a picture already resized.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], r.wanted);
        const QSize asked(r.wanted.width, r.wanted.height);
        // Must agree with the component's own cap on a side. Only the 20000 row goes over it, and
        // there the picture has to keep its 1207 x 825.
        const bool refused = asked.width() > imaging::max_side || asked.height() > imaging::max_side;
        EXPECT_EQ(w->doc.picture.size(), refused ? QSize(1207, 825) : asked);
        EXPECT_TRUE(close(w));
    }
}

TEST_F(ResizeDialog, ResultReplacesThePictureAndUndoBringsTheOldOneBack)
{
    // QImage equality also compares the pixel format, so both sides of the later comparisons are
    // brought to RGB32.
    const QImage before = quadrants({1207, 825}).convertToFormat(QImage::Format_RGB32);
    frm_img_tool* w = open(before);
    // Cleared so that the dirty flag checked after OK can only come from the resize.
    w->set_dirty(false);
    select_tool(tool_id::airbrush);
    ASSERT_TRUE(resize_with([](frm_imgX_resize& d) {
        d.txt_percent->setText("50");
        d.cmd_resize[1]->click();
    }));
    EXPECT_EQ(w->doc.picture.size(), QSize(604, 412));
    // The quadrants keep their colours away from the seams.
    EXPECT_EQ(w->doc.picture.pixel(100, 100), qRgb(255, 0, 0));
    // The new picture is 604 x 412 with its seams near column 302 and row 206, so this point lies
    // in the lower right quadrant and (100, 100) in the upper left.
    EXPECT_EQ(w->doc.picture.pixel(500, 300), qRgb(255, 255, 0));
    EXPECT_TRUE(w->doc.dirty);
    // The undo copy keeps the old size, 1207 x 825, so Undo must restore the dimensions along with
    // the pixels.
    EXPECT_EQ(w->doc.undo.convertToFormat(QImage::Format_RGB32), before);
    EXPECT_TRUE(undo_enabled());
    EXPECT_FALSE(main_host().menu_item(QStringLiteral("mnu_edit_redo"))->isEnabled());
    EXPECT_EQ(current_tool, tool_id::airbrush);
    EXPECT_EQ(current_image_window(), w);

    choose("mnu_edit_undo");
    EXPECT_EQ(w->doc.picture.convertToFormat(QImage::Format_RGB32), before);
}

// A floating selection is laid where it floats first: the whole picture is
// resized, and Undo brings back the picture with the selection laid.
TEST_F(ResizeDialog, FloatingSelectionIsSettledBeforeTheResize)
{
    // Grey, so that the white left behind by the moved square can be told from the rest of the
    // picture.
    QImage grey = plain({200, 100}, QColor(0x80, 0x80, 0x80));
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            grey.setPixel(x, y, qRgb(255, 0, 0));
    frm_img_tool* w = open(grey);
    const auto drag = [w](QPointF from, QPointF to) {
        w->PaintArea_MouseDown(view_input::Button::left, from);
        w->PaintArea_MouseMove(to);
        w->PaintArea_MouseUp(view_input::Button::left, to);
    };
    // The red square selected and moved 20 right and 10 down (100 %).
    select_tool(tool_id::select_area);
    drag({10, 10}, {30, 30});
    select_tool(tool_id::move);
    drag({20, 20}, {40, 30});
    ASSERT_TRUE(w->doc.select_area_shown);
    // The square's corner goes from (10, 10) to (30, 20). It still floats here, so a resize that
    // took the picture as it stands would lose it.
    ASSERT_EQ(w->doc.selection.topLeft(), QPoint(30, 20));
    ASSERT_TRUE(resize_with([](frm_imgX_resize& d) {
        d.txt_percent->setText("200");
        d.cmd_resize[1]->click();
    }));
    EXPECT_FALSE(w->doc.select_area_shown);
    ASSERT_EQ(w->doc.picture.size(), QSize(400, 200));
    // Decimate enlarges by the nearest pixel: every pixel doubled.
    const struct {
        QPoint at;
        QRgb colour;
    } resized[] = {
        {{60, 40}, qRgb(255, 0, 0)},     {{99, 79}, qRgb(255, 0, 0)},          {{20, 20}, qRgb(255, 255, 255)},
        {{59, 39}, qRgb(255, 255, 255)}, {{300, 150}, qRgb(0x80, 0x80, 0x80)},
    };
    for (const auto& r : resized)
        EXPECT_EQ(w->doc.picture.pixel(r.at), r.colour) << r.at.x() << ", " << r.at.y();

    choose("mnu_edit_undo");
    ASSERT_EQ(w->doc.picture.size(), QSize(200, 100));
    EXPECT_FALSE(w->doc.select_area_shown);
    // Undo goes back one step, to the picture with the square at its new place; it does not return
    // the square to (10, 10), so (12, 12) stays white.
    EXPECT_EQ(w->doc.picture.pixel(30, 20), qRgb(255, 0, 0));
    EXPECT_EQ(w->doc.picture.pixel(12, 12), qRgb(255, 255, 255));
}

// 20000 is over the cap: refused and told, never resampled with the width
// held and the height doubled.
TEST_F(ResizeDialog, TwoHundredPercentOfAWidePictureIsRefusedAndTold)
{
    frm_img_tool* w = open(plain({10000, 100}, Qt::blue));
    // QImage shares its pixels until one side is written to, so this copy is cheap and still holds
    // the old contents if the picture changes.
    const QImage before = w->doc.picture;
    const QImage undo_before = w->doc.undo;
    ASSERT_TRUE(resize_with([](frm_imgX_resize& d) {
        d.txt_percent->setText("200");
        d.cmd_resize[1]->click();
    }));
    EXPECT_EQ(w->doc.picture, before);
    EXPECT_EQ(w->doc.undo, undo_before);
    ASSERT_EQ(prompts.texts().size(), 1) << prompts.texts().join('\n').toStdString();
    // The message names the size asked for and the cap. The height of 200 would fit; the width
    // alone causes the refusal.
    EXPECT_TRUE(prompts.texts()[0].contains("20000 x 200")) << prompts.texts()[0].toStdString();
    EXPECT_TRUE(prompts.texts()[0].contains("16384")) << prompts.texts()[0].toStdString();
}

TEST_F(ResizeDialog, ResultOverTheAllocationLimitChangesNothingAndIsTold)
{
    frm_img_tool* w = open(quadrants({1207, 825}));
    const QImage before = w->doc.picture;
    const QImage undo_before = w->doc.undo;
    settings.Logging_Level = 2;
    QStringList logged;
    set_log_sink([&](int, const QString& text) { logged << text; });
    // Room for the picture, not for one half as large again.
    imaging::set_allocation_limit(std::int64_t{1207} * 825 * 4 * 2);
    ASSERT_TRUE(resize_with([](frm_imgX_resize& d) {
        d.txt_percent->setText("150");
        d.cmd_resize[1]->click();
    }));
    EXPECT_EQ(w->doc.picture, before);
    EXPECT_EQ(w->doc.undo, undo_before);
    ASSERT_EQ(prompts.texts().size(), 1) << prompts.texts().join('\n').toStdString();
    EXPECT_TRUE(prompts.texts()[0].contains("1810 x 1238")) << prompts.texts()[0].toStdString();
    EXPECT_TRUE(prompts.texts()[0].contains("16384")) << prompts.texts()[0].toStdString();
    // One refusal leaves one log line, besides the one message to the user.
    EXPECT_TRUE(logged.filter("refused").size() == 1) << logged.join('\n').toStdString();
}

TEST_F(ResizeDialog, ClickedBoxLeadsAndItsPartnerFollowsTheAspectRatio)
{
    // The following box takes the ratio of 640 x 480 without the fraction: width 50 gives 37.5, so
    // 37, and height 45 gives 60. Driving starts at two characters: "5" or "7" alone leaves the
    // height at 480. In the Tab row "5x" has two characters and still drives nothing, because no
    // box leads.
    const struct {
        const char* what;
        const char* clicks;  // w: width box, h: height box, t: width box reached by Tab
        bool keep_ratio;
        const char* typed;  // into the last box reached
        const char* width;
        const char* height;
        const char* lead;
    } rows[] = {
        {"width 50 gives height 37", "w", true, "50", "50", "37", "width"},
        {"height 45 gives width 60", "h", true, "45", "60", "45", "height"},
        {"a single character does not drive", "w", true, "5", "5", "480", "width"},
        {"a letter after 7 goes again", "w", true, "7a", "7", "480", "width"},
        {"the last box clicked leads", "wh", true, "45", "60", "45", "height"},
        {"a box reached by Tab neither filters nor drives", "t", true, "5x", "5x", "480", "none"},
        {"unchecked ratio filters", "h", false, "7a", "640", "7", "height"},
        {"unchecked ratio does not drive", "w", false, "50", "50", "480", "width"},
    };
    // One window serves all the rows; each ends with Cancel, so the picture stays 640 x 480 for
    // the next.
    open(plain({640, 480}));
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        QString width;
        QString height;
        QString state;
        ASSERT_TRUE(resize_with([&](frm_imgX_resize& d) {
            d.opt_type[1]->click();
            // The ratio box is checked when the dialog opens, so one click clears it.
            if (!r.keep_ratio)
                d.chk_ratio->click();
            // Ends as the last box reached, which is the one typed into: for "wh" the width is
            // clicked first and the height takes the text.
            QLineEdit* box = nullptr;
            for (const char* c = r.clicks; *c; ++c) {
                box = *c == 'h' ? d.txt_height : d.txt_width;
                if (*c == 't')
                    box->setFocus(Qt::TabFocusReason);
                else
                    click_into(box);
            }
            type_over(box, QString::fromLatin1(r.typed));
            width = d.txt_width->text();
            height = d.txt_height->text();
            state = d.shown_state();
            d.cmd_resize[0]->click();
        }));
        EXPECT_EQ(width, QString::fromLatin1(r.width));
        EXPECT_EQ(height, QString::fromLatin1(r.height));
        EXPECT_TRUE(state.endsWith(QStringLiteral("| lead ") + r.lead)) << state.toStdString();
    }
}

TEST_F(ResizeDialog, SpinStepsThePercentageInBothModes)
{
    // The scroll bar rests at 1; the upper arrow moves it to 0 and the lower to 2. A step that is
    // carried out brings it back to 1, but at the ends, 1 % and 2000 %, it stays where the arrow
    // put it. The next opposite arrow then only returns it to the middle, so "du" on 1 leaves 1
    // and "duu" gives 2. Fractions are dropped: 100.7 goes to 101.
    const struct {
        const char* what;
        bool pixels;
        const char* start;
        const char* arrows;  // u: upper arrow, d: lower arrow
        const char* percent;
        int position;
    } rows[] = {
        {"upper arrow on 100.7", false, "100.7", "u", "101", 1},
        {"lower arrow on 100", false, "100", "d", "99", 1},
        {"lower arrow on 1 stays down", false, "1", "d", "1", 2},
        {"back to the middle first", false, "1", "du", "1", 1},
        {"then it steps", false, "1", "duu", "2", 1},
        {"upper arrow on 2000 stays up", false, "2000", "u", "2000", 0},
        {"pixel mode changes the disabled box", true, "100", "uu", "102", 1},
    };
    open(plain({64, 48}));
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        QString percent;
        int position = -1;
        bool spin_enabled = false;
        ASSERT_TRUE(resize_with([&](frm_imgX_resize& d) {
            d.txt_percent->setText(QString::fromLatin1(r.start));
            if (r.pixels)
                d.opt_type[1]->click();
            for (const char* a = r.arrows; *a; ++a)
                d.VScroll1->triggerAction(*a == 'u' ? QAbstractSlider::SliderSingleStepSub
                                                    : QAbstractSlider::SliderSingleStepAdd);
            percent = d.txt_percent->text();
            position = d.VScroll1->value();
            spin_enabled = d.VScroll1->isEnabled();
            d.cmd_resize[0]->click();
        }));
        EXPECT_EQ(percent, QString::fromLatin1(r.percent));
        EXPECT_EQ(position, r.position);
        // The spin stays enabled in pixel mode, while the percentage box beside it is disabled.
        EXPECT_TRUE(spin_enabled);
    }
}

// Enter and Escape press neither button; Cancel and the close box leave the
// picture, redraw the view and bring the tool back.
TEST_F(ResizeDialog, ClosingWithoutOkLeavesThePicture)
{
    const struct {
        const char* what;
        std::function<void(frm_imgX_resize&)> close;
    } rows[] =
        {
            {"Cancel", [](frm_imgX_resize& d) { d.cmd_resize[0]->click(); }},
            {"close box", [](frm_imgX_resize& d) { d.close(); }},
            {"Enter and Escape, then Cancel",
             [](frm_imgX_resize& d) {
        // Makes a wrongly accepted key visible: OK would now ask for 60 x 40 and leave a recorded
        // call.
        d.txt_percent->setText("50");
        // A dialog can take these keys itself, through a line edit that passes them on, or through
        // a focused button, so each of the three is tried. Return and Enter are separate keys in
        // Qt.
        for (QWidget* to : {static_cast<QWidget*>(&d), static_cast<QWidget*>(d.txt_percent),
                            static_cast<QWidget*>(d.cmd_resize[1])}) {
            key(to, Qt::Key_Return);
            key(to, Qt::Key_Enter);
            key(to, Qt::Key_Escape);
        }
        EXPECT_TRUE(d.isVisible());
        d.cmd_resize[0]->click();
             }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        calls.clear();
        record_resizes();
        frm_img_tool* w = open(quadrants({120, 80}));
        const QImage before = w->doc.picture;
        const QImage undo_before = w->doc.undo;
        select_tool(tool_id::pen);
        // Only an increase over this count is checked, because opening the window may already have
        // drawn the view.
        const int redraws = w->last_redraw().count;
        ASSERT_TRUE(resize_with(r.close));
        // The component must not even be asked; an unchanged picture alone could also come from a
        // refused resize.
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(w->doc.picture, before);
        EXPECT_EQ(w->doc.undo, undo_before);
        EXPECT_GT(w->last_redraw().count, redraws);
        EXPECT_EQ(current_tool, tool_id::pen);
        EXPECT_TRUE(close(w));
    }
}

TEST_F(ResizeDialog, NoImageWindowActiveShowsNoDialog)
{
    select_tool(tool_id::pen);
    // The function clicks OK, so if a dialog did come up it would be closed and resize_with would
    // return true, failing the check.
    EXPECT_FALSE(resize_with([](frm_imgX_resize& d) { d.cmd_resize[1]->click(); }));

    // An image window behind another kind of child window.
    frm_img_tool* w = open(plain({64, 48}));
    // Cleared so that the flag checked at the end would show a change made by the command.
    w->set_dirty(false);
    const QImage before = w->doc.picture;
    const QImage undo_before = w->doc.undo;
    select_tool(tool_id::pen);
    // Not deleted here: addSubWindow puts it into a sub-window, which takes ownership of it.
    auto* other = new QWidget;
    QMdiSubWindow* sub = main->mdi()->addSubWindow(other);
    sub->show();
    // An image window is still open but no longer active, so the command has to go by the active
    // window and not by whether a picture exists.
    main->mdi()->setActiveSubWindow(sub);
    settle();
    EXPECT_FALSE(resize_with([](frm_imgX_resize& d) { d.cmd_resize[1]->click(); }));
    EXPECT_EQ(w->doc.picture, before);
    EXPECT_EQ(current_tool, tool_id::pen);
    EXPECT_EQ(w->doc.undo, undo_before);
    EXPECT_FALSE(w->doc.dirty);
    sub->close();
    settle();
}

}  // namespace
