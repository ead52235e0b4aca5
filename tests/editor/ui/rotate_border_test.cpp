// Image > Rotate and Image > Add Border on an image window in the test
// process: the dialogs' places and texts, the turn buttons' running angle,
// the typed angle as the wanted total, the picture put back (or not) with
// its undo copy, the frame's thickness from the box, the tool put back, the
// size caps and the allocation limit, and no image window to work on.

#include "app/log.h"
#include "app/main_window_host.h"
#include "app/settings.h"
#include "editor/color_pane.h"
#include "editor/imaging/limits.h"
#include "editor/imaging/resample.h"
#include "editor/tool_state.h"
#include "editor/ui/edit_menu.h"
#include "editor/ui/frm_imgx_border.h"
#include "editor/ui/frm_imgx_rotate.h"
#include "editor/ui/image_adjust.h"
#include "editor/ui/image_commands.h"
#include "editor/ui/tool_palette.h"
#include "editor/ui/window_paint_context.h"
#include "image_ui_fixture.h"
#include "support/pdf_tools.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <functional>
#include <vector>

namespace {

// Every turn and canvas a command asks of its component, then done.
struct Calls {
    // The three turn lists run in step: rotate() adds one value to each for every call, so index i
    // describes the same turn in all of them. Entries stay in call order, which lets a test
    // compare a whole sequence such as {-90, -180}.
    std::vector<double> turns;
    std::vector<int> turn_fills;
    std::vector<int> turn_opacities;
    // One row of six values per canvas() call. Keeping the arguments together lets a test compare
    // the complete request at once, as {120, 70, 0, 255, 10, 10} for a frame of 10 around a 100 x
    // 50 picture.
    std::vector<QList<int>> canvases;  // width, height, colour, opacity, x, y
};

// Notes the arguments and then passes them on unchanged to the base class, so the tests see both
// what the command asked for and the picture the component really makes of it.
class RotateBorderRecordingComponent final : public imaging::Component {
public:
    explicit RotateBorderRecordingComponent(Calls& calls) : m_calls(calls) {}
    bool rotate(double degrees, imaging::ColorValue fill, int flags) override
    {
        // Recorded before the base class runs, so a turn it refuses still appears in the list. The
        // refusal tests count on this when they expect {45} or {90} beside an unchanged picture.
        m_calls.turns.push_back(degrees);
        m_calls.turn_fills.push_back(fill.color);
        m_calls.turn_opacities.push_back(fill.opacity);
        return Component::rotate(degrees, fill, flags);
    }
    bool canvas(int width, int height, imaging::ColorValue fill, int x, int y) override
    {
        // Like the turns, a canvas is noted before the base class decides on it: the 16400 x 40
        // request past the side cap is recorded although it is refused.
        m_calls.canvases.push_back({width, height, fill.color, fill.opacity, x, y});
        return Component::canvas(width, height, fill, x, y);
    }

private:
    // A reference, not a copy, because the tests read the records through the fixture after the
    // command has finished. The Calls object must outlive the component.
    Calls& m_calls;
};

// A picture whose every pixel differs from the others, so that a wrong turn
// or a wrong place shows.
QImage ramp(QSize size)
{
    // Red steps by 7 a column and green by 11 a row. Both steps are odd, so neither value repeats
    // within 256 columns or rows, and up to that size the red and green pair alone tells every
    // pixel apart.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 11) % 256, (x * 3 + y * 5) % 256));
    return image;
}

// Drives the real menu items on an image window while a scripted answer works the dialog. The
// replaced component factory makes the dialogs' requests visible in calls, and opened tells
// whether the last command got as far as showing its dialog.
class RotateBorder : public ImageUiFixture {
protected:
    void SetUp() override
    {
        ImageUiFixture::SetUp();
        // The lambda holds this fixture's address and hands each new component the same calls
        // member, so records from successive components collect in one place until a test clears
        // them.
        image_adjust::set_component_factory([this] { return std::make_unique<RotateBorderRecordingComponent>(calls); });
    }
    // The answer has to be registered before the menu item is triggered, since the dialog is
    // worked while the command runs. The act function gets the live dialog; what a test wants to
    // check later it copies out there.
    void rotate_with(const std::function<void(frm_imgX_rotate&)>& act)
    {
        bool shown = false;
        answers.set(QStringLiteral("rotate"), [&](frm_imgX_rotate& d) {
            shown = true;
            act(d);
        });
        main_host().menu_item(QStringLiteral("mnu_image_rotate"))->trigger();
        settle();
        // Written on every call, so in a table test a row whose dialog fails to open cannot pass
        // on the true left by the row before.
        opened = shown;
    }
    void border_with(const std::function<void(frm_imgX_border&)>& act)
    {
        bool shown = false;
        answers.set(QStringLiteral("border"), [&](frm_imgX_border& d) {
            shown = true;
            act(d);
        });
        main_host().menu_item(QStringLiteral("mnu_image_border"))->trigger();
        settle();
        opened = shown;
    }
    static bool item_enabled(const char* name)
    {
        const QAction* item = main_host().menu_item(QString::fromLatin1(name));
        // A name with no menu item counts as disabled instead of crashing. An EXPECT_FALSE on a
        // misspelt name would therefore pass, so take care with the spelling in such checks.
        return item && item->isEnabled();
    }

    // Cleared with calls = {} at the start of a table row. That empties the same object, so
    // references held by components stay valid.
    Calls calls;
    bool opened = false;
};

// ---- Rotate ----

TEST_F(RotateBorder, RotateDialogAtItsPlacesWithItsTexts)
{
    open(ramp({40, 30}));
    QSize size;
    QStringList texts;
    std::vector<QRect> places;
    QString state;
    rotate_with([&](frm_imgX_rotate& d) {
        size = d.size();
        texts << d.windowTitle() << d.frm_rotate->title() << d.frm_preview->title() << d.lbl_angle->text()
              << d.lbl_degrees->text() << d.cmd_rotate[0]->text() << d.cmd_rotate[1]->text() << d.txt_angle->text();
        // The order here must match the expected list below, where OK comes before Cancel although
        // its index is 1 and Cancel's is 0. Each geometry is relative to the widget's own parent,
        // so widgets in a frame are measured from that frame.
        for (QWidget* w :
             {static_cast<QWidget*>(d.frm_rotate), static_cast<QWidget*>(d.cmd_direction[0]),
              static_cast<QWidget*>(d.cmd_direction[1]), static_cast<QWidget*>(d.cmd_direction[2]),
              static_cast<QWidget*>(d.lbl_angle), static_cast<QWidget*>(d.txt_angle),
              static_cast<QWidget*>(d.lbl_degrees), static_cast<QWidget*>(d.frm_preview), static_cast<QWidget*>(d.ImgX),
              static_cast<QWidget*>(d.cmd_rotate[1]), static_cast<QWidget*>(d.cmd_rotate[0])})
            places.push_back(w->geometry());
        state = d.shown_state();
        for (QPushButton* b : d.cmd_direction)
            EXPECT_FALSE(b->icon().isNull());
        d.cmd_rotate_Click(0);
    });
    ASSERT_TRUE(opened);
    // 5175 x 5835 twips; the places inside their frames, 15 twips a pixel.
    EXPECT_EQ(size, QSize(345, 389));
    EXPECT_EQ(texts,
              (QStringList{"Rotate Cover", " Rotation Angle ", "Preview", "Angle", "Degrees", "Cancel", "OK", "0"}));
    const std::vector<QRect> expected = {
        {8, 8, 321, 129},                                           // frm_rotate 120, 120, 4815 x 1935
        {56, 24, 40, 40},                                           // the turn buttons, 600 x 600 at 840, 2040, 3240
        {136, 24, 40, 40},   {216, 24, 40, 40}, {64, 104, 49, 17},  // lbl_angle 960, 1560, 735 x 255
        {120, 96, 65, 25},                                          // txt_angle 1800, 1440, 975 x 375
        {200, 104, 81, 17},                                         // lbl_degrees 3000, 1560, 1215 x 255
        {8, 144, 329, 209},                                         // frm_preview 120, 2160, 4935 x 3135
        {8, 16, 313, 185},                                          // the preview 120, 240, 4695 x 2775
        {104, 360, 113, 25},                                        // OK 1560, 5400
        {224, 360, 113, 25},                                        // Cancel 3360, 5400
    };
    EXPECT_EQ(places, expected);
    // The state gives the preview's place in dialog coordinates, unlike the geometry above: its
    // frame at (8, 144) plus its place inside, (8, 16), makes 16,160.
    EXPECT_EQ(state, QStringLiteral("angle 0 | total 0 | picture 40x30 | preview 16,160 313x185"));
}

// The box holds the running total within one whole turn, while the component is asked for single
// steps. For "L", "H" the steps are -90 and -180 and the box shows 270, then 450 - 360 = 90. A
// typed number is the wanted total, so 180 typed after one right turn asks for the missing 90.
TEST_F(RotateBorder, TurnsTypedAnglesOkAndCancelAsTheTableSays)
{
    // Each row: what is done in the dialog ("L", "H", "R" the turn buttons,
    // "=TEXT" typed into the box, "OK" or "Cancel"), the box after each
    // button, the turns the component is asked for, and the total turn the
    // window's picture shows (none: unchanged).
    const struct {
        const char* what;
        QStringList steps;
        QStringList boxes;
        std::vector<double> turns;
        // No value means the dialog was cancelled. A value of 0 is a different case: OK was
        // pressed and no turn was left over, yet the undo copy is taken and the document counts as
        // changed.
        std::optional<int> result;
    } rows[] = {
        {"two quarter turns right and OK", {"R", "R", "OK"}, {"90", "180"}, {90, 90}, 180},
        {"left then half, OK", {"L", "H", "OK"}, {"270", "90"}, {-90, -180}, 90},
        {"one right and OK swaps the sides", {"R", "OK"}, {"90"}, {90}, 90},
        {"45 typed", {"=45", "OK"}, {}, {45}, 45},
        {"45.5 typed: halves to even", {"=45.5", "OK"}, {}, {46}, 46},
        {"44.5 typed", {"=44.5", "OK"}, {}, {44}, 44},
        {"44,5 typed with a comma", {"=44,5", "OK"}, {}, {44}, 44},
        {"box left at 0", {"OK"}, {}, {}, 0},
        {"box left at the buttons' angle", {"R", "OK"}, {"90"}, {90}, 90},
        {"a total typed after a button", {"R", "=180", "OK"}, {"90"}, {90, 90}, 180},
        {"no number after a button keeps the button's turn", {"R", "=abc", "OK"}, {"90"}, {90}, 90},
        {"no number alone", {"=abc", "OK"}, {}, {}, 0},
        {"whole turn typed", {"=360", "OK"}, {}, {}, 0},
        {"Cancel after turns", {"R", "L", "H", "Cancel"}, {"90", "0", "180"}, {90, -90, -180}, std::nullopt},
        {"Cancel with a typed angle", {"=45", "Cancel"}, {}, {}, std::nullopt},
    };
    // Colour values carry red in the lowest byte and blue in the third, the reverse of qRgb, so
    // 0x00FF0000 is blue here and 0x000000FF is red.
    color_pane().sel_color[0] = 0x00FF0000;  // blue foreground
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        calls = {};
        const QImage before = ramp({6, 4});
        frm_img_tool* w = open(before);
        const QImage undo_before = w->doc.undo;
        select_tool(tool_id::pen);
        // Both items start opposite to what OK must leave behind, so the later checks prove that
        // the command itself set them.
        set_edit_undo_enabled(false);
        set_edit_redo_enabled(true);
        QStringList boxes;
        rotate_with([&](frm_imgX_rotate& d) {
            for (const QString& step : r.steps) {
                if (step == QLatin1String("L") || step == QLatin1String("H") || step == QLatin1String("R")) {
                    d.cmd_direction[step == QLatin1String("L") ? 0 : step == QLatin1String("H") ? 1 : 2]->click();
                    // The box is noted after turn buttons alone, which is why rows that just type
                    // an angle expect an empty list.
                    boxes << d.txt_angle->text();
                } else if (step.startsWith(QLatin1Char('='))) {
                    // Filling the box asks for no turn yet: the row that types 45 and then cancels
                    // expects no turns. The text is read when OK is pressed.
                    d.txt_angle->setText(step.mid(1));
                } else {
                    d.cmd_rotate[step == QLatin1String("OK") ? 1 : 0]->click();
                }
            }
        });
        ASSERT_TRUE(opened);
        EXPECT_EQ(boxes, r.boxes);
        EXPECT_EQ(calls.turns, r.turns);
        for (size_t i = 0; i < calls.turns.size(); ++i) {
            EXPECT_EQ(calls.turn_fills[i], 0x00FF0000);
            EXPECT_EQ(calls.turn_opacities[i], 255);
        }
        EXPECT_EQ(current_tool, tool_id::pen);
        // Tests whether a value is there, not whether it is nonzero, so the rows with result 0
        // also go through the undo and dirty checks.
        if (r.result) {
            // The expected picture is made in one turn from the original even where the dialog
            // took two steps, so 90 and 90 must give exactly the same pixels as 180.
            const QImage turned = imaging::rotate(before, *r.result, {0x00FF0000, 255});
            // QImage's comparison also takes the pixel format into account, so the document's
            // pictures are brought to the format of ramp() first.
            EXPECT_EQ(w->doc.picture.convertToFormat(QImage::Format_RGB32), turned);
            EXPECT_EQ(w->doc.undo.convertToFormat(QImage::Format_RGB32), before);
            EXPECT_TRUE(w->doc.dirty);
            EXPECT_TRUE(item_enabled("mnu_edit_undo"));
            EXPECT_FALSE(item_enabled("mnu_edit_redo"));
        } else {
            // The view is redrawn all the same; no undo copy is taken.
            EXPECT_EQ(w->doc.picture.convertToFormat(QImage::Format_RGB32), before);
            EXPECT_EQ(w->doc.undo, undo_before);
        }
        close(w);
    }
}

TEST_F(RotateBorder, QuarterTurnShowsTheNewSizeAndUndoBringsTheOldBack)
{
    const QImage before = quadrants({300, 120});
    frm_img_tool* w = open(before);
    const double zoom = w->doc.zoom;
    const QSize view_before = w->PaintArea->size();
    rotate_with([](frm_imgX_rotate& d) {
        d.cmd_direction[2]->click();
        d.cmd_rotate[1]->click();
    });
    // In a clockwise turn (x, y) goes to (H - 1 - y, x). With H = 120 the new pixel (5, 5) is the
    // old (5, 114), since 119 - 114 = 5, and that lies in the bottom left quarter.
    ASSERT_EQ(w->doc.picture.size(), QSize(120, 300));
    // Bottom left (blue) comes to the top left in a clockwise turn.
    EXPECT_EQ(w->doc.picture.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(w->doc.zoom, zoom);
    // The zoom is kept, so the view's sides must swap along with the picture's. After Undo the
    // view has to return to its old size too, not just the pixels.
    EXPECT_EQ(w->PaintArea->size(), view_before.transposed());
    EXPECT_TRUE(item_enabled("mnu_edit_undo"));
    EXPECT_FALSE(item_enabled("mnu_edit_redo"));

    main_host().menu_item(QStringLiteral("mnu_edit_undo"))->trigger();
    settle();
    EXPECT_EQ(w->doc.picture.convertToFormat(QImage::Format_RGB32), before);
    EXPECT_EQ(w->PaintArea->size(), view_before);
}

TEST_F(RotateBorder, TypedFortyFiveGivesForegroundCorners)
{
    frm_img_tool* w = open(plain({100, 100}, Qt::white));
    color_pane().sel_color[0] = 0x000000FF;  // red foreground
    color_pane().sel_color[1] = 0x0000FF00;  // green background, never used
    rotate_with([](frm_imgX_rotate& d) {
        d.txt_angle->setText(QStringLiteral("45"));
        d.cmd_rotate[1]->click();
    });
    // A square of side 100 turned by 45 degrees needs 100 x (0.7071 + 0.7071) = 141.4 pixels each
    // way, which gives 141. The corners of that larger picture lie outside the turned square and
    // show the fill.
    ASSERT_EQ(w->doc.picture.size(), QSize(141, 141));
    for (const QPoint corner : {QPoint(0, 0), QPoint(140, 0), QPoint(0, 140), QPoint(140, 140)})
        EXPECT_EQ(w->doc.picture.pixel(corner), qRgb(255, 0, 0)) << corner.x() << "," << corner.y();
    EXPECT_EQ(w->doc.picture.pixel(70, 70), qRgb(255, 255, 255));
}

TEST_F(RotateBorder, PreviewShowsTheComponentsPictureFittedAndCentredOnWhite)
{
    // 400 x 100, a black block in the middle: after a quarter turn the
    // preview (313 x 185) shows 100 x 400 scaled to 46 x 185.
    QImage picture = plain({400, 100}, QColor(0, 128, 255));
    for (int y = 30; y < 70; ++y)
        for (int x = 180; x < 220; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    open(picture);
    QImage at_load;
    QImage turned;
    QRgb component_centre = 0;
    rotate_with([&](frm_imgX_rotate& d) {
        // Taken before the button is clicked, so the one dialog session gives both the upright and
        // the turned preview.
        at_load = d.ImgX->rendered();
        d.cmd_direction[2]->click();
        turned = d.ImgX->rendered();
        const QImage result = d.component().export_picture();
        component_centre = result.pixel(result.width() / 2, result.height() / 2);
        d.grab().save(fresh_artifact("editor", "rotate_dialog_in_process.png"));
        d.cmd_rotate[0]->click();
    });
    ASSERT_EQ(turned.size(), QSize(313, 185));
    // Two checks belong together: the first ties the preview to the component's own picture, and
    // the second shows that this centre really is the black block, so that two equal but wrong
    // colours cannot pass.
    EXPECT_EQ(turned.pixel(156, 92), component_centre);
    EXPECT_EQ(component_centre, qRgb(0, 0, 0));
    // The turned picture is 46 wide in a preview of 313, so it starts near (313 - 46) / 2 = 133
    // and ends near 179. Columns 100 and 210 are therefore white, and 136 is just inside, left of
    // the black block.
    const struct {
        const char* where;
        QPoint at;
        QRgb colour;
    } rows[] = {
        {"left of the picture", {100, 92}, qRgb(255, 255, 255)},
        {"right of the picture", {210, 92}, qRgb(255, 255, 255)},
        {"the picture's top", {156, 2}, qRgb(0, 128, 255)},
        {"the picture's left", {136, 92}, qRgb(0, 128, 255)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.where);
        EXPECT_EQ(turned.pixel(r.at), r.colour);
    }
    // At load: 400 x 100 scaled to 313 x 78, centred from the top.
    EXPECT_EQ(at_load.pixel(156, 20), qRgb(255, 255, 255));
    // The 78 rows of the fitted picture start near (185 - 78) / 2 = 53, so row 20 above is still
    // white while row 92 crosses the picture, here well left of the block.
    EXPECT_EQ(at_load.pixel(20, 92), qRgb(0, 128, 255));
}

TEST_F(RotateBorder, RefusedTurnUnderTheAllocationLimitChangesNothing)
{
    settings.Logging_Level = 2;
    QStringList log;
    set_log_sink([&log](int, const QString& line) { log << line; });
    // Room for the 4000 x 4000 copy, none for the 5657 x 5657 turn.
    imaging::set_allocation_limit(std::int64_t{100} << 20);
    // At 4 bytes a pixel this picture takes 64,000,000 bytes, under the limit of 104,857,600.
    // Turned by 45 degrees its side grows to 4000 x 1.4142 = 5657 and it would need about
    // 128,000,000.
    const QImage before = ramp({4000, 4000});
    frm_img_tool* w = open(before);
    // A small green marker stands in for the undo copy. If the refused command took a copy all the
    // same, the marker would be replaced and the comparison below would fail.
    w->doc.undo = plain({3, 3}, Qt::green);
    const QImage undo_before = w->doc.undo;
    rotate_with([](frm_imgX_rotate& d) {
        d.txt_angle->setText(QStringLiteral("45"));
        d.cmd_rotate[1]->click();
    });
    ASSERT_EQ(calls.turns, (std::vector<double>{45}));
    EXPECT_EQ(w->doc.picture.size(), QSize(4000, 4000));
    EXPECT_EQ(w->doc.picture.convertToFormat(QImage::Format_RGB32), before);
    EXPECT_EQ(w->doc.undo, undo_before);
    // Checked with ASSERT because last() on an empty list is not allowed; the test has to stop
    // here if nothing was prompted.
    ASSERT_FALSE(prompts.texts().isEmpty());
    EXPECT_TRUE(prompts.texts().last().contains(QStringLiteral("5657 x 5657"))) << prompts.texts().last().toStdString();
    EXPECT_TRUE(log.join('\n').contains(QStringLiteral("refused: 5657 x 5657 pixels"))) << log.join('\n').toStdString();
}

TEST_F(RotateBorder, RefusedTurnButtonKeepsTheAngleAndThePreview)
{
    const QImage before = ramp({300, 100});
    frm_img_tool* w = open(before);
    // 120000 bytes a picture: the copy is in, no turn of it fits.
    imaging::set_allocation_limit(100000);
    QStringList boxes;
    QSize preview;
    rotate_with([&](frm_imgX_rotate& d) {
        d.cmd_direction[2]->click();
        // Box and total must stay together at 0 after the refusal. If either had moved to 90, OK
        // would work from an angle the picture does not have.
        boxes << d.txt_angle->text() << QString::number(d.total_angle());
        preview = QSize(d.component().width(), d.component().height());
        d.cmd_rotate[1]->click();
    });
    EXPECT_EQ(boxes, (QStringList{"0", "0"}));
    EXPECT_EQ(preview, QSize(300, 100));
    // Just the button's attempt is listed. On OK the box and the total are both 0, so no further
    // turn is asked for, and one prompt is all the user sees.
    EXPECT_EQ(calls.turns, (std::vector<double>{90}));
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts()[0].contains(QStringLiteral("100 x 300"))) << prompts.texts()[0].toStdString();
    // OK with the box at the angle the buttons made: the picture as it was.
    EXPECT_EQ(w->doc.picture.convertToFormat(QImage::Format_RGB32), before);
}

// ---- Add Border ----

TEST_F(RotateBorder, BorderDialogAtItsPlacesWithItsTexts)
{
    open(ramp({40, 30}));
    QSize size;
    QStringList texts;
    std::vector<QRect> places;
    border_with([&](frm_imgX_border& d) {
        size = d.size();
        texts << d.windowTitle() << d.lbl_weight->text() << d.cmd_create[0]->text() << d.cmd_create[1]->text()
              << d.txt_thickness->text();
        for (QWidget* c : {static_cast<QWidget*>(d.lbl_weight), static_cast<QWidget*>(d.txt_thickness),
                           static_cast<QWidget*>(d.cmd_create[1]), static_cast<QWidget*>(d.cmd_create[0])})
            places.push_back(c->geometry());
        // alignment() returns horizontal and vertical flags combined, so the right flag is picked
        // out with & instead of comparing the whole value.
        EXPECT_TRUE(d.lbl_weight->alignment() & Qt::AlignRight);
        d.cmd_create[0]->click();
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(size, QSize(230, 85));
    EXPECT_EQ(texts, (QStringList{"Add Border", "Thickness:  ", "Cancel", "OK", "1"}));
    const std::vector<QRect> expected = {
        {8, 16, 81, 25},    // lbl_weight 120, 240, 1215 x 375
        {96, 8, 113, 25},   // txt_thickness 1440, 120, 1695 x 375
        {32, 48, 89, 25},   // OK 480, 720, 1335 x 375
        {128, 48, 89, 25},  // Cancel 1920, 720
    };
    EXPECT_EQ(places, expected);
}

TEST_F(RotateBorder, BorderThicknessFromTheBoxFramesThePictureInBlack)
{
    // Each row: the text typed, the canvas asked for (width, height, x, y)
    // and so the picture's size and the old picture's place.
    const struct {
        // The canvas grows by twice the thickness and the old picture moves in by one. For "2.5"
        // the width is 100 + 5 = 105 but the offset is the whole number 2, so the frame is 2 wide
        // at the left and top and 3 at the right and bottom.
        const char* text;
        int width;
        int height;
        int x;
        int y;
    } rows[] = {
        {"1", 102, 52, 1, 1},    {"10", 120, 70, 10, 10}, {"2.5", 105, 55, 2, 2},
        {"3abc", 106, 56, 3, 3}, {"abc", 100, 50, 0, 0},  // no number: same size, undo copy all the same
        {"-3", 100, 50, 0, 0},                            // negative counts as 0
        {"", 100, 50, 0, 0},
    };
    // Colours the frame must not take.
    color_pane().sel_color[0] = 0x000000FF;
    color_pane().sel_color[1] = 0x0000FF00;
    const QImage before = ramp({100, 50});
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        calls = {};
        frm_img_tool* w = open(before);
        select_tool(tool_id::rectangle);
        border_with([&](frm_imgX_border& d) {
            d.txt_thickness->setText(QString::fromLatin1(r.text));
            d.cmd_create[1]->click();
        });
        // Exactly one request is expected, with colour 0 and full opacity whatever the colour pane
        // holds. A thickness of 0 still makes its request, at the picture's own size.
        ASSERT_EQ(calls.canvases, (std::vector<QList<int>>{{r.width, r.height, 0, 255, r.x, r.y}}));
        const QImage after = w->doc.picture.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(after.size(), QSize(r.width, r.height));
        EXPECT_EQ(after.copy(r.x, r.y, 100, 50), before);
        int frame = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (!QRect(r.x, r.y, 100, 50).contains(x, y)) {
                    EXPECT_EQ(after.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
                    ++frame;
                }
        // Makes sure the loop met the whole frame: for thickness 10 that is 120 x 70 - 5000 = 3400
        // pixels, and for the rows without a border 0.
        EXPECT_EQ(frame, r.width * r.height - 100 * 50);
        EXPECT_EQ(w->doc.undo.convertToFormat(QImage::Format_RGB32), before);
        EXPECT_EQ(current_tool, tool_id::rectangle);
        EXPECT_TRUE(item_enabled("mnu_edit_undo"));
        close(w);
    }
}

TEST_F(RotateBorder, BorderCancelAndCloseBoxChangeNothingAndTakeNoUndoCopy)
{
    const QImage before = ramp({100, 50});
    const struct {
        const char* what;
        std::function<void(frm_imgX_border&)> act;
    } rows[] =
        {
            {"Cancel",
             [](frm_imgX_border& d) {
        d.txt_thickness->setText(QStringLiteral("10"));
        d.cmd_create[0]->click();
             }},
            {"close box",
             [](frm_imgX_border& d) {
        d.txt_thickness->setText(QStringLiteral("10"));
        d.close();
             }},
      };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        calls = {};
        frm_img_tool* w = open(before);
        w->doc.undo = plain({3, 3}, Qt::green);
        const QImage undo_before = w->doc.undo;
        select_tool(tool_id::pen);
        border_with(r.act);
        // Needed before the checks below, which all expect nothing to have changed and would also
        // pass if the dialog had not opened at all.
        ASSERT_TRUE(opened);
        EXPECT_TRUE(calls.canvases.empty());
        EXPECT_EQ(w->doc.picture.convertToFormat(QImage::Format_RGB32), before);
        EXPECT_EQ(w->doc.undo, undo_before);
        EXPECT_EQ(current_tool, tool_id::pen);
        close(w);
    }
}

TEST_F(RotateBorder, BorderPastTheSideCapChangesNothingAndTellsTheSize)
{
    settings.Logging_Level = 2;
    QStringList log;
    set_log_sink([&log](int, const QString& line) { log << line; });
    // The picture itself is within the cap of 16384. A border of 10 on both sides makes it 16380 +
    // 20 = 16400 wide and 20 + 20 = 40 high, so the width alone goes over.
    const QImage before = ramp({16380, 20});
    frm_img_tool* w = open(before);
    w->doc.undo = plain({3, 3}, Qt::green);
    const QImage undo_before = w->doc.undo;
    border_with([](frm_imgX_border& d) {
        d.txt_thickness->setText(QStringLiteral("10"));
        d.cmd_create[1]->click();
    });
    ASSERT_EQ(calls.canvases, (std::vector<QList<int>>{{16400, 40, 0, 255, 10, 10}}));
    EXPECT_EQ(w->doc.picture.convertToFormat(QImage::Format_RGB32), before);
    EXPECT_EQ(w->doc.undo, undo_before);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts()[0].contains(QStringLiteral("16400 x 40"))) << prompts.texts()[0].toStdString();
    EXPECT_TRUE(prompts.texts()[0].contains(QStringLiteral("16384")));
    EXPECT_TRUE(log.join('\n').contains(QStringLiteral("refused: 16400 x 40 pixels"))) << log.join('\n').toStdString();
}

// ---- A floating selection is settled first ----

TEST_F(RotateBorder, FloatingSelectionIsLaidDownBeforeTheWholePictureChanges)
{
    // A red 20 x 20 square at (10, 10) on grey, selected and moved 40 to
    // the right, still floating when the command runs. Each row: the
    // command, and where the settled square's top left ends up.
    const QRgb grey = qRgb(128, 128, 128);
    const QRgb red = qRgb(255, 0, 0);
    QImage start = plain({200, 100}, QColor(grey));
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            start.setPixel(x, y, red);
    const struct {
        const char* what;
        std::function<void()> run;
        QSize size;
        QPoint square;
    } rows[] =
        {
            {"border 10",
             [this] {
        border_with([](frm_imgX_border& d) {
            d.txt_thickness->setText(QStringLiteral("10"));
            d.cmd_create[1]->click();
        });
             },
             {220, 120},
             {60, 20}},
            // Clockwise: (x, y) goes to (H - 1 - y, x); the square's top left
            // is its old bottom left, (50, 29), going to (70, 50).
            {"quarter turn right",
             [this] {
        rotate_with([](frm_imgX_rotate& d) {
            d.cmd_direction[2]->click();
            d.cmd_rotate[1]->click();
        });
             },
             {100, 200},
             {70, 50}},
      };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        frm_img_tool* w = open(start);
        select_tool(tool_id::select_area);
        // The drag from (10, 10) to (30, 30) selects 20 x 20 pixels. The second drag starts inside
        // that area and goes 40 to the right, which puts the selection at (50, 10).
        w->PaintArea_MouseDown(view_input::Button::left, {10, 10});
        w->PaintArea_MouseMove({30, 30});
        w->PaintArea_MouseUp(view_input::Button::left, {30, 30});
        select_tool(tool_id::move);
        w->PaintArea_MouseDown(view_input::Button::left, {20, 20});
        w->PaintArea_MouseMove({60, 20});
        w->PaintArea_MouseUp(view_input::Button::left, {60, 20});
        // Without a selection still floating the commands would have nothing to settle, so the row
        // stops here if the mouse steps did not produce one.
        ASSERT_TRUE(w->doc.select_area_shown);
        ASSERT_EQ(w->doc.selection, QRect(50, 10, 20, 20));
        // Taken while the selection still floats. The picture already shows the square at its new
        // place, and the undo copy must match this state, not the one before the move.
        const QImage settled = w->doc.picture.convertToFormat(QImage::Format_RGB32);

        r.run();
        EXPECT_FALSE(w->doc.select_area_shown);
        const QImage after = w->doc.picture.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(after.size(), r.size);
        EXPECT_EQ(after.pixel(r.square), red);
        // The opposite corner is checked as well, so the square must have kept its 20 x 20 size
        // and not just its top left pixel.
        EXPECT_EQ(after.pixel(r.square + QPoint(19, 19)), red);
        // The undo copy is of the whole picture as it was, square laid down.
        EXPECT_FALSE(w->doc.undo_of_selection);
        EXPECT_EQ(w->doc.undo.convertToFormat(QImage::Format_RGB32), settled);
        EXPECT_EQ(settled.pixel(50, 10), red);
        close(w);
    }
}

// ---- Neither command without an image window ----

TEST_F(RotateBorder, NonImageActiveChildOrNoWindowChangesNothing)
{
    const QImage before = ramp({20, 10});
    frm_img_tool* image = open(before);
    image->doc.undo = plain({3, 3}, Qt::green);
    const QImage undo_before = image->doc.undo;
    // A plain widget makes the active child something other than an image window. The subwindow
    // takes ownership of it, so the test does not delete it.
    auto* other = new QWidget;
    QMdiSubWindow* sub = main->mdi()->addSubWindow(other);
    sub->show();
    main->mdi()->setActiveSubWindow(sub);
    settle();
    ASSERT_EQ(main->mdi()->currentSubWindow(), sub);
    for (const char* item : {"mnu_image_rotate", "mnu_image_border"}) {
        SCOPED_TRACE(item);
        // Both answers would press OK and change the picture. Should a dialog open by mistake, the
        // damage shows in the checks below instead of being cancelled away.
        answers.set(QStringLiteral("rotate"), [](frm_imgX_rotate& d) {
            d.cmd_direction[2]->click();
            d.cmd_rotate[1]->click();
        });
        answers.set(QStringLiteral("border"), [](frm_imgX_border& d) {
            d.txt_thickness->setText("5");
            d.cmd_create[1]->click();
        });
        main_host().menu_item(QString::fromLatin1(item))->trigger();
        settle();
        // The records are not cleared between the two items, so they have to stay empty through
        // both commands.
        EXPECT_TRUE(calls.turns.empty());
        EXPECT_TRUE(calls.canvases.empty());
        EXPECT_EQ(image->doc.picture.convertToFormat(QImage::Format_RGB32), before);
        EXPECT_EQ(image->doc.undo, undo_before);
        EXPECT_TRUE(prompts.texts().isEmpty());
    }
    sub->close();
    settle();
}

}  // namespace
