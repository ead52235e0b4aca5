// The painting engine's real services for the image windows: the view's
// picture with the floating selection composed over it, and the undo copy.

#include "editor/image_doc.h"
#include "editor/paint_engine.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

namespace {

class PaintEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        doc.picture = QImage(50, 40, QImage::Format_RGB32);
        doc.picture.fill(Qt::white);
        doc.selected = QImage(10, 5, QImage::Format_RGB32);
        doc.selected.fill(Qt::green);
        doc.selection = {20, 10, 10, 5};
    }
    void TearDown() override { reset_program_state(); }

    ImageDoc doc;
};

TEST_F(PaintEngine, ViewLaysAShownSelectionOntoThePictureAtItsPlace)
{
    const struct {
        bool shown;
        QPoint at;
        QColor color;
    } rows[] = {
        {true, {20, 10}, Qt::green}, {true, {29, 14}, Qt::green},  {true, {30, 10}, Qt::white},
        {true, {19, 10}, Qt::white}, {false, {20, 10}, Qt::white},
    };
    for (const auto& r : rows) {
        doc.picture.fill(Qt::white);
        doc.select_area_shown = r.shown;
        const QImage& view = paint::refresh_view(doc);
        EXPECT_EQ(&view, &doc.picture) << "the view shows the picture itself";
        EXPECT_EQ(view.pixelColor(r.at), r.color) << r.shown << " " << r.at.x() << "," << r.at.y();
    }
}

TEST_F(PaintEngine, UndoCopyIsADeepCopy)
{
    paint::make_undo(doc);
    doc.picture.fill(Qt::black);
    EXPECT_EQ(doc.undo.pixelColor(0, 0), QColor(Qt::white));

    doc.select_area_shown = true;
    paint::make_undo(doc);
    EXPECT_EQ(doc.undo.size(), QSize(10, 5));
    doc.selected.fill(Qt::red);
    EXPECT_EQ(doc.undo.pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(PaintEngine, CallsAreRecordedForObservers)
{
    paint::apply_tool(doc, 3, 4, 200, true);
    paint::zoom_release(doc);
    ASSERT_EQ(paint::recorded_tool_calls().size(), 1U);
    EXPECT_EQ(paint::recorded_tool_calls()[0], (paint::ToolCall{3, 4, 200, true}));
    EXPECT_EQ(paint::recorded_zoom_releases(), 1);
    EXPECT_TRUE(doc.picture.pixelColor(3, 4) == QColor(Qt::white))
        << "the move tool without a selection paints nothing";
    paint::clear_recorded_calls();
    EXPECT_TRUE(paint::recorded_tool_calls().empty());
    EXPECT_EQ(paint::recorded_zoom_releases(), 0);
}

}  // namespace
