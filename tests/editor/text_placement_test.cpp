// Where the text tool puts its typing box and at what sizes.

#include "editor/tools/text_placement.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

namespace {

// Checks that a zoom in percent scales the typing box's place and font size but leaves the
// picture's font size alone, and that a font name is read from its label without the leading
// blank.
class TextPlacement : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

TEST_F(TextPlacement, BoxAndFontFollowTheZoom)
{
    const struct {
        int x;
        int y;
        double size;
        double zoom;
        QPointF box;
        double box_size;
    } rows[] = {
        {10, 20, 12, 200, {20, 40}, 24}, {10, 20, 12, 100, {10, 20}, 12},       {10, 20, 12, 50, {5, 10}, 6},
        {7, 3, 10, 300, {21, 9}, 30},    {7, 3, 10.5, 150, {10.5, 4.5}, 15.75},
    };
    for (const auto& r : rows) {
        // Nothing is rounded to whole pixels: at 150 the point 7, 3 gives 10.5, 4.5, and size 10.5
        // gives 15.75.
        const auto p = text_placement::place(r.x, r.y, r.size, r.zoom);
        EXPECT_EQ(p.box, r.box) << r.zoom;
        EXPECT_DOUBLE_EQ(p.box_point_size, r.box_size) << r.zoom;
        EXPECT_DOUBLE_EQ(p.picture_point_size, r.size) << r.zoom;  // never zoomed
    }
}

TEST_F(TextPlacement, FontNameSkipsTheLabelsLeadingBlank)
{
    EXPECT_EQ(text_placement::font_name(QStringLiteral(" DejaVu Sans")), QStringLiteral("DejaVu Sans"));
    // A label of one blank leaves an empty name, the same as an empty label.
    EXPECT_EQ(text_placement::font_name(QStringLiteral(" ")), QString());
    EXPECT_EQ(text_placement::font_name(QString()), QString());
}

}  // namespace
