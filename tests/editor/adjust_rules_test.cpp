// The brightness and colorize dialogs' rules without widgets: the preview
// side each dialog's layout leaves, the size the reduced copy is asked
// for, where the preview box goes, and which slider events preview.

#include "editor/adjust_rules.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

namespace {

class AdjustRules : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

TEST_F(AdjustRules, BrightnessPreviewSideIsTheSmallerFreeRoom)
{
    const struct {
        int inner_width;
        int slider_right;
        int real_time_top;
        int side;
    } rows[] = {
        {7290, 4575, 2190, 130},  // the dialog as designed: the height above the box limits
        {5400, 4575, 2190, 47},   // 55 pixels right of the slider, less 8
        {7290, 4575, 900, 44},    // 60 pixels above the box, less 16
        {6578, 4575, 2190, 126},  // 133.53 pixels: rounded before the 8 go
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.inner_width);
        EXPECT_EQ(adjust_rules::brightness_preview_side(r.inner_width, r.slider_right, r.real_time_top), r.side);
    }
}

TEST_F(AdjustRules, ColorizePreviewSideIsTheHeightBelowTheLuminanceSlider)
{
    EXPECT_EQ(adjust_rules::colorize_preview_side(2775, 735), 120);
    EXPECT_EQ(adjust_rules::colorize_preview_side(2000, 735), 68);  // 84.33 pixels, less 16
}

TEST_F(AdjustRules, ReducedCopyKeepsWithinTheSide)
{
    const struct {
        QSize picture;
        QSize args;
    } rows[] = {
        {{1207, 825}, {130, 0}},  // wider: the side across, the height in proportion
        {{100, 100}, {130, 0}},   // square
        {{40, 20}, {130, 0}},     // smaller than the side: enlarged
        {{100, 400}, {32, 130}},  // taller: 32.5 rounded half to even
        {{300, 400}, {98, 130}},  // 97.5 to 98
        {{1, 1000}, {1, 130}},    // never narrower than a pixel
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.picture.width());
        EXPECT_EQ(adjust_rules::preview_resize_arguments(r.picture, 130), r.args);
    }
}

TEST_F(AdjustRules, PreviewBoxIsCentredInItsRoom)
{
    const struct {
        QSize preview;
        int left, right, top, bottom;
        QPoint at;
    } rows[] = {
        // brightness: right of the slider, above the Real-Time box
        {{130, 89}, 4575, 7290, 0, 2190, {4957, 427}},
        // colorize: right of the Real-Time box, below the luminance slider
        {{120, 82}, 4395, 7260, 735, 2775, {4927, 1140}},
        // taller than its room: it reaches above the top
        {{33, 130}, 4575, 7290, 0, 1500, {5685, -225}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.left);
        EXPECT_EQ(adjust_rules::centred_place(r.preview, r.left, r.right, r.top, r.bottom), r.at);
    }
}

TEST_F(AdjustRules, WhichSliderEventsPreview)
{
    const struct {
        bool dragging;
        bool delayed;
        bool real_time;
        bool brightness;
        bool colorize;
    } rows[] = {
        {true, false, true, true, true},     // real time: while dragging
        {false, false, true, true, true},    // and when settled
        {true, true, false, false, false},   // delayed: not while dragging
        {false, true, false, true, true},    // but when settled
        {true, false, false, false, false},  // neither box: no preview while dragging
        {false, false, false, false, true},  // settled: colorize previews all the same
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.dragging << r.delayed << r.real_time);
        EXPECT_EQ(adjust_rules::brightness_previews(r.dragging, r.delayed, r.real_time), r.brightness);
        // Colorize has no delayed box.
        if (!r.delayed) {
            EXPECT_EQ(adjust_rules::colorize_previews(r.dragging, r.real_time), r.colorize);
        }
    }
}

}  // namespace
