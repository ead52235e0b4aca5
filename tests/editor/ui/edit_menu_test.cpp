// The Edit menu on the real main window over image windows: Undo and Redo
// enabling each other, crop and the clipboard commands undone and redone,
// each window with its own undo copy, and the pointer driving the select,
// move and crop tools; checked by pixel probes of the pictures.

#include "image_ui_fixture.h"

#include "app/main_window_host.h"
#include "editor/tool_state.h"
#include "editor/ui/edit_menu.h"
#include "editor/ui/image_windows.h"
#include "editor/ui/tool_palette.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>

#include <functional>

namespace {

constexpr QRgb k_red = 0xFFFF0000;
constexpr QRgb k_grey = 0xFF808080;
constexpr QRgb k_white = 0xFFFFFFFF;

class EditMenu : public ImageUiFixture {
protected:
    void SetUp() override
    {
        ImageUiFixture::SetUp();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        ImageUiFixture::TearDown();
    }

    static QAction* item(const char* name) { return main_host().menu_item(QString::fromLatin1(name)); }
    static void choose(const char* name)
    {
        QAction* a = item(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
        settle();
    }
    static QImage grey_with_red(QSize size, const QRect& red)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(k_grey);
        for (int y = red.top(); y <= red.bottom(); ++y)
            for (int x = red.left(); x <= red.right(); ++x)
                image.setPixel(x, y, k_red);
        return image;
    }
    static void drag(frm_img_tool* w, QPointF from, QPointF to)
    {
        w->PaintArea_MouseDown(view_input::Button::left, from);
        w->PaintArea_MouseMove((from + to) / 2);
        w->PaintArea_MouseMove(to);
        w->PaintArea_MouseUp(view_input::Button::left, to);
    }
    void zoom_to(frm_img_tool* w, double zoom)
    {
        main->ZoomFactor = zoom;
        w->set_zoom(0, 0);
        settle();
    }
    static QRgb at(frm_img_tool* w, int x, int y) { return w->doc.picture.pixel(x, y); }
};

TEST_F(EditMenu, UndoAndRedoEnableEachOther)
{
    frm_img_tool* w = open(grey_with_red({200, 100}, {0, 0, 20, 20}));
    // A click of a tool that changes no pixel still offers Undo; one of the
    // magnifier, a change of view, leaves both offers as they were.
    const struct {
        const char* step;
        bool undo;
        bool redo;
    } rows[] = {{"start", true, false},         {"click", true, false},         {"mnu_edit_undo", false, true},
                {"zoom", false, true},          {"mnu_edit_redo", true, false}, {"zoom", true, false},
                {"mnu_edit_undo", false, true}, {"click", true, false}};
    for (const auto& r : rows) {
        const QString step = QString::fromLatin1(r.step);
        if (step == QStringLiteral("click") || step == QStringLiteral("zoom")) {
            select_tool(step == QStringLiteral("zoom") ? tool_id::magnifier : tool_id::eyedropper);
            w->PaintArea_MouseDown(view_input::Button::left, {50, 50});
            w->PaintArea_MouseUp(view_input::Button::left, {50, 50});
        } else if (step != QStringLiteral("start"))
            choose(r.step);
        EXPECT_EQ(item("mnu_edit_undo")->isEnabled(), r.undo) << r.step;
        EXPECT_EQ(item("mnu_edit_redo")->isEnabled(), r.redo) << r.step;
    }
}

TEST_F(EditMenu, CropIsAskedThenUndoneToTheWholePictureAndRedone)
{
    frm_img_tool* w = open(grey_with_red({300, 200}, {10, 10, 50, 30}));
    zoom_to(w, 200);
    select_tool(tool_id::crop);
    prompts.queue_answer(PromptAnswer::yes);
    // View (21, 21) is picture (10, 10); 100 x 60 view pixels.
    drag(w, {21, 21}, {121, 81});
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().front().contains(QStringLiteral("Are you sure you wish to crop?")));
    EXPECT_EQ(w->doc.picture.size(), QSize(50, 30));
    EXPECT_EQ(at(w, 0, 0), k_red);
    EXPECT_EQ(w->HScroll1->value(), 0);
    EXPECT_EQ(w->VScroll1->value(), 0);

    choose("mnu_edit_undo");
    EXPECT_EQ(w->doc.picture.size(), QSize(300, 200));
    EXPECT_EQ(at(w, 5, 5), k_grey);
    EXPECT_EQ(at(w, 10, 10), k_red);
    EXPECT_EQ(current_tool, tool_id::crop) << "the tool comes back after Undo";
    choose("mnu_edit_redo");
    EXPECT_EQ(w->doc.picture.size(), QSize(50, 30));
    EXPECT_EQ(at(w, 0, 0), k_red);
    EXPECT_EQ(prompts.texts().size(), 1) << "Undo and Redo ask nothing";
}

TEST_F(EditMenu, EachWindowUndoesWithItsOwnCopy)
{
    frm_img_tool* a = open(grey_with_red({100, 80}, {0, 0, 10, 10}));
    frm_img_tool* b = open(grey_with_red({120, 90}, {50, 50, 10, 10}));
    // b: everything cleared to the background (white).
    ASSERT_EQ(active_image_window(), b);
    choose("mnu_edit_select_all");
    choose("mnu_edit_select_none");
    EXPECT_EQ(at(b, 55, 55), k_white);
    // a: the same.
    a->show_window();
    settle();
    ASSERT_EQ(active_image_window(), a);
    choose("mnu_edit_select_all");
    choose("mnu_edit_select_none");
    EXPECT_EQ(at(a, 5, 5), k_white);

    choose("mnu_edit_undo");
    EXPECT_EQ(at(a, 5, 5), k_red);
    EXPECT_EQ(at(b, 55, 55), k_white) << "b untouched";
    // Undo and Redo are each window's own: in b, whose last act was its
    // clearing, Redo is not offered and does nothing, and b's Undo brings
    // b's own copy back.
    b->show_window();
    settle();
    EXPECT_TRUE(item("mnu_edit_undo")->isEnabled());
    EXPECT_FALSE(item("mnu_edit_redo")->isEnabled());
    choose("mnu_edit_redo");
    EXPECT_EQ(at(b, 55, 55), k_white);
    choose("mnu_edit_undo");
    EXPECT_EQ(at(b, 55, 55), k_red);
    EXPECT_EQ(b->doc.picture.size(), QSize(120, 90));
    EXPECT_EQ(at(a, 5, 5), k_red);
    // Back in a, Redo is offered again: a's Undo was the last act there.
    a->show_window();
    settle();
    EXPECT_FALSE(item("mnu_edit_undo")->isEnabled());
    EXPECT_TRUE(item("mnu_edit_redo")->isEnabled());
    choose("mnu_edit_redo");
    EXPECT_EQ(at(a, 5, 5), k_white);
}

TEST_F(EditMenu, OpeningAndZoomingWithEachToolChangeNoPixelAndAskNothing)
{
    const QImage picture = grey_with_red({300, 200}, {20, 20, 40, 40});
    for (std::int16_t tool = 0; tool < tool_id::count; ++tool) {
        SCOPED_TRACE(tool);
        select_tool(tool);
        frm_img_tool* w = open(picture);
        EXPECT_EQ(w->doc.picture, picture);
        for (double zoom : {200.0, 50.0, 100.0}) {
            zoom_to(w, zoom);
            EXPECT_EQ(w->doc.picture, picture) << zoom;
        }
        w->set_dirty(false);
        close(w);
    }
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(EditMenu, SelectMoveCopyScrollPasteAndMoveAt200)
{
    frm_img_tool* w = open(grey_with_red({600, 400}, {10, 10, 20, 20}));
    zoom_to(w, 200);

    // Select the red square: view (21, 21) to (61, 61) is picture (10, 10)
    // to (30, 30).
    select_tool(tool_id::select_area);
    drag(w, {21, 21}, {61, 61});
    ASSERT_TRUE(w->doc.select_area_shown);
    EXPECT_EQ(w->doc.selection, QRect(10, 10, 20, 20));

    // Move it 20 right and 10 down: one picture pixel per pixel at 200 %.
    select_tool(tool_id::move);
    drag(w, {41, 41}, {81, 61});
    EXPECT_EQ(w->doc.selection.topLeft(), QPoint(30, 20));
    EXPECT_EQ(at(w, 30, 20), k_red);
    EXPECT_EQ(at(w, 49, 39), k_red);
    EXPECT_EQ(at(w, 12, 12), k_white) << "the hole shows the background colour";

    choose("mnu_edit_copy");
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(20, 20));

    // Scrolled by (200, 100) view pixels, the paste lands at picture
    // (100, 50), and the move tool is current.
    w->HScroll1->setValue(200);
    w->VScroll1->setValue(100);
    settle();
    select_tool(tool_id::select_area);
    choose("mnu_edit_paste");
    EXPECT_EQ(current_tool, tool_id::move);
    EXPECT_EQ(w->doc.selection, QRect(100, 50, 20, 20));
    EXPECT_EQ(at(w, 100, 50), k_red);
    EXPECT_EQ(at(w, 30, 20), k_red) << "the earlier selection stays in the picture";

    // The pasted one moved 15 right: its old place shows the grey that lay
    // under it.
    drag(w, {211, 111}, {241, 111});
    EXPECT_EQ(w->doc.selection.topLeft(), QPoint(115, 50));
    EXPECT_EQ(at(w, 100, 50), k_grey);
    EXPECT_EQ(at(w, 115, 50), k_red);
    EXPECT_EQ(at(w, 134, 69), k_red);
    EXPECT_EQ(at(w, 135, 69), k_grey);

    // Undo brings the pasted selection back to where it floated before the
    // move, over the grey it lay on; Redo moves it again.
    choose("mnu_edit_undo");
    EXPECT_TRUE(w->doc.select_area_shown);
    EXPECT_EQ(w->doc.selection, QRect(100, 50, 20, 20));
    EXPECT_EQ(at(w, 100, 50), k_red);
    EXPECT_EQ(at(w, 119, 69), k_red);
    EXPECT_EQ(at(w, 134, 69), k_grey);
    choose("mnu_edit_redo");
    EXPECT_EQ(w->doc.selection.topLeft(), QPoint(115, 50));
    EXPECT_EQ(at(w, 100, 50), k_grey);
    EXPECT_EQ(at(w, 134, 69), k_red);
}

TEST_F(EditMenu, CutAndClearSelectionBlankTheSelectionAndAreUndone)
{
    frm_img_tool* w = open(grey_with_red({200, 100}, {10, 10, 20, 20}));
    select_tool(tool_id::select_area);
    drag(w, {10, 10}, {30, 30});  // 100 %: view is picture
    ASSERT_TRUE(w->doc.select_area_shown);
    choose("mnu_edit_cut");
    EXPECT_FALSE(w->doc.select_area_shown);
    EXPECT_EQ(at(w, 15, 15), k_white);
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32).pixel(0, 0), k_red);
    choose("mnu_edit_undo");
    EXPECT_EQ(at(w, 15, 15), k_red);
    choose("mnu_edit_redo");
    EXPECT_EQ(at(w, 15, 15), k_white);
}

// Cut, Paste and Select None change the picture: closing the window then
// asks whether to save, as after any other edit.
TEST_F(EditMenu, CutPasteAndSelectNoneMakeClosingAskAboutTheChange)
{
    const QString question = "The image has been changed.\r\n\r\nDo you wish to save the changes?";
    const struct {
        const char* command;
        std::function<void(frm_img_tool*)> before;
    } rows[] =
        {
            {"mnu_edit_cut",
             [](frm_img_tool* w) {
        select_tool(tool_id::select_area);
        drag(w, {10, 10}, {30, 30});
             }},
            {"mnu_edit_paste",
             [](frm_img_tool*) {
        QGuiApplication::clipboard()->setImage(grey_with_red({8, 8}, {0, 0, 8, 8}));
             }},
      {"mnu_edit_select_none",
       [](frm_img_tool* w) {
        select_tool(tool_id::select_area);
        drag(w, {10, 10}, {30, 30});
        select_tool(tool_id::move);
        drag(w, {20, 20}, {60, 40});
       }},
        };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.command);
        frm_img_tool* w = open(grey_with_red({200, 100}, {10, 10, 20, 20}));
        r.before(w);
        // Only the command itself may leave the picture changed.
        w->set_dirty(false);
        const QImage before = w->doc.picture.copy();
        choose(r.command);
        ASSERT_NE(w->doc.picture, before) << "the command changed nothing";
        prompts.clear_texts();
        prompts.queue_answer(PromptAnswer::no);
        EXPECT_TRUE(close(w));
        EXPECT_TRUE(prompts.texts().contains(question)) << prompts.texts().join(" | ").toStdString();
    }
}

TEST_F(EditMenu, PasteWithAnEmptyClipboardDoesNothing)
{
    frm_img_tool* w = open(grey_with_red({200, 100}, {10, 10, 20, 20}));
    const QImage before = w->doc.picture.copy();
    select_tool(tool_id::pen);
    choose("mnu_edit_paste");
    EXPECT_FALSE(w->doc.select_area_shown);
    EXPECT_EQ(w->doc.picture, before);
    EXPECT_EQ(current_tool, tool_id::pen);
}

}  // namespace
