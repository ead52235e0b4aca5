// The New Image dialog's presets and the size a typed width and height give.

#include "editor/new_image_presets.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

namespace {

// Resetting before and after each test keeps program state left by one case from reaching the
// next.
class NewImagePresets : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

TEST_F(NewImagePresets, ListOrderSizesAndStartPictures)
{
    const struct {
        const char* name;
        int width;
        int height;
        int picture;
    } rows[] = {
        {"Default DVD Size", 1207, 800, 1},
        {"Default CD/VCD Front Size", 650, 650, 2},
        {"Default CD/VCD Back Size", 825, 650, 3},
        {"Default CD Disc Label Size", 650, 650, 2},
        {"Custom", 400, 300, 0},
    };
    const QList<NewImagePreset>& presets = new_image_presets();
    // Must stop the test on a mismatch: the loop below indexes the presets by row number and would
    // run past the end of a shorter list.
    ASSERT_EQ(presets.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(presets[static_cast<qsizetype>(i)].name, QString::fromLatin1(rows[i].name));
        // Position is checked through the name alone; sizes and picture come from the lookup by
        // name, so both ways of reaching a preset are covered.
        const std::optional<NewImagePreset> p = new_image_preset(QString::fromLatin1(rows[i].name));
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->width, rows[i].width);
        EXPECT_EQ(p->height, rows[i].height);
        EXPECT_EQ(p->template_number, rows[i].picture);
    }
    // The lookup is case-sensitive: "Custom" is listed, "custom" finds nothing, and neither does
    // an empty name.
    EXPECT_FALSE(new_image_preset(QStringLiteral("custom")).has_value());
    EXPECT_FALSE(new_image_preset(QString()).has_value());
}

// Each side must round to a whole number from 1 to 16384. So "2.5" gives 2 and "3.5" gives 4,
// while "0.4" rounds to 0 and is refused. One bad side refuses the whole size.
TEST_F(NewImagePresets, TypedSidesGiveAPictureOfThatSizeOrNothing)
{
    const struct {
        const char* width;
        const char* height;
        int box_width;  // 0: refused
        int box_height;
    } rows[] = {
        {"300", "200", 300, 200},
        {"825", "650", 825, 650},
        {"1207", "800", 1207, 800},
        {"1", "1", 1, 1},
        {"16384", "16384", 16384, 16384},
        {" 40 ", "30", 40, 30},
        // A real number is rounded, halves to the even neighbour.
        {"2.5", "3.5", 2, 4},
        {"0", "200", 0, 0},
        {"300", "0", 0, 0},
        {"16385", "200", 0, 0},
        {"300", "16385", 0, 0},
        {"-5", "200", 0, 0},
        {"0.4", "200", 0, 0},
        {"abc", "200", 0, 0},
        {"300", "", 0, 0},
        {"nan", "200", 0, 0},
        {"inf", "200", 0, 0},
        {"1e9", "200", 0, 0},
    };
    for (const auto& r : rows) {
        // The std::string is needed because two plain char pointers cannot be joined with +.
        SCOPED_TRACE(std::string(r.width) + " x " + r.height);
        const std::optional<QSize> size = new_image_size(QString::fromLatin1(r.width), QString::fromLatin1(r.height));
        // The expected width alone marks a refusal, so a row like "300" by "0" must carry 0 here
        // although its typed width is valid.
        if (r.box_width == 0) {
            EXPECT_FALSE(size.has_value());
        } else {
            ASSERT_TRUE(size.has_value());
            EXPECT_EQ(*size, QSize(r.box_width, r.box_height));
        }
    }
}

}  // namespace
