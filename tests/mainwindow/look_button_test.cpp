// The three looks of the editor's buttons, read back from their drawing.

#include "platform/gui/look_button.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// Program state is reset on both sides of each test, so a test neither inherits state from an
// earlier one nor leaves its own behind.
class LookButtonTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

TEST_F(LookButtonTest, LooksTable)
{
    LookButton b;
    b.resize(28, 28);
    const QPalette& pal = b.palette();
    const QColor face = LookButton::face_color(pal);
    const QColor light = LookButton::highlight_color(pal);
    const QColor dark = LookButton::shadow_color(pal);
    const QColor trough = LookButton::scroll_bar_color(pal);
    // The table tells the looks apart only by these colours. If light equalled dark, raised and
    // sunken edges would match, so the test stops here.
    ASSERT_NE(light, dark);
    ASSERT_NE(trough, face);
    struct Case {
        LookButton::Look look;
        QColor background, top_left, bottom_right;
    } cases[] = {
        {LookButton::Look::flat, face, face, face},
        {LookButton::Look::raised, face, light, dark},
        {LookButton::Look::sunken, trough, dark, light},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.look));
        // One button serves all cases, so each pass also checks that the new look replaces the
        // previous one.
        b.set_look(c.look);
        const QImage img = b.grab().toImage();
        EXPECT_EQ(img.pixelColor(14, 14).rgb(), c.background.rgb());
        // Edges are sampled 5 pixels along, clear of the corners where light and dark meet. On a
        // 28 x 28 button the last row and column are 27.
        EXPECT_EQ(img.pixelColor(5, 0).rgb(), c.top_left.rgb());  // top edge
        EXPECT_EQ(img.pixelColor(0, 5).rgb(), c.top_left.rgb());  // left edge
        EXPECT_EQ(img.pixelColor(27, 5).rgb(), c.bottom_right.rgb());
        EXPECT_EQ(img.pixelColor(5, 27).rgb(), c.bottom_right.rgb());
        // One pixel wide: the next row and column are the background.
        EXPECT_EQ(img.pixelColor(5, 1).rgb(), c.background.rgb());
        EXPECT_EQ(img.pixelColor(26, 5).rgb(), c.background.rgb());
    }
}

}  // namespace
