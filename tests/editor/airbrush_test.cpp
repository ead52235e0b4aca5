// The airbrush and soft brush stamps: sizes and rings, the ring weights,
// the blend, and stamps laid on small pictures, bit for bit.

#include "editor/color_maths.h"
#include "editor/tool_state.h"
#include "editor/tools/airbrush.h"
#include "support/program_state.h"
#include "test_colors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class Airbrush : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};


QImage black(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    return image;
}

TEST_F(Airbrush, SizesGiveRadiusAndRings)
{
    const struct {
        double setting;
        int size;
        int rings;
    } rows[] = {{1, 1, 0},   {2, 2, 1},   {3, 3, 2},      {4, 4, 2},     {5, 5, 2},
                {10, 10, 5}, {11, 11, 6}, {100, 100, 50}, {10.5, 10, 5}, {11.5, 12, 6}};
    for (const auto& r : rows)
        EXPECT_EQ(airbrush::stamp_for(r.setting), (airbrush::Stamp{r.size, r.rings})) << r.setting;
}

TEST_F(Airbrush, RingRadiiGrowToTheSize)
{
    const airbrush::Stamp ten{10, 5};
    const int radii[] = {2, 4, 6, 8, 10};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(airbrush::ring_radius(ten, i), radii[i - 1]) << i;
    // 11 / 6 x i: 1.83, 3.67, 5.5 (to 6), 7.33, 9.17, 11.
    const airbrush::Stamp eleven{11, 6};
    const int eleven_radii[] = {2, 4, 6, 7, 9, 11};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(airbrush::ring_radius(eleven, i), eleven_radii[i - 1]) << i;
}

TEST_F(Airbrush, RingWeightsOfTheWorkedTable)
{
    const struct {
        bool soft;
        double setting;
        int w1;
        int w2[5];
    } rows[] = {
        {false, 50, 30, {26, 27, 28, 29, 30}},
        {false, 100, 5, {1, 2, 3, 4, 5}},
        {false, 0, 55, {51, 52, 53, 54, 55}},
        {true, 50, 255, {251, 252, 253, 254, 255}},
        // Pressure 55: w1 27.5 to 28, w2 i + 22.5: 23.5 to 24, 24.5 to 24,
        // 25.5 to 26, 26.5 to 26, 27.5 to 28.
        {false, 55, 28, {24, 24, 26, 26, 28}},
    };
    for (const auto& r : rows) {
        for (int i = 1; i <= 5; ++i) {
            const airbrush::Weights w =
                r.soft ? airbrush::soft_brush_weights(r.setting, 5, i) : airbrush::airbrush_weights(r.setting, 5, i);
            EXPECT_EQ(w, (airbrush::Weights{r.w1, r.w2[i - 1]}))
                << (r.soft ? "soft " : "air ") << r.setting << " ring " << i;
        }
    }
}

TEST_F(Airbrush, BlendOnBlackOfTheWorkedTable)
{
    const struct {
        bool soft;
        int w1;
        int w2[5];
        int value[5];
    } rows[] = {
        {false, 30, {26, 27, 28, 29, 30}, {34, 26, 17, 8, 0}},
        {false, 5, {1, 2, 3, 4, 5}, {204, 153, 102, 51, 0}},
        {false, 55, {51, 52, 53, 54, 55}, {19, 14, 9, 5, 0}},
        {true, 255, {251, 252, 253, 254, 255}, {4, 3, 2, 1, 0}},
    };
    for (const auto& r : rows) {
        for (int i = 0; i < 5; ++i) {
            const int v = r.value[i];
            const std::int32_t got = r.soft ? airbrush::soft_brush_blend(color_value::black, r.w1, r.w2[i])
                                            : airbrush::airbrush_blend(color_value::black, r.w1, r.w2[i], k_red_value);
            EXPECT_EQ(got, r.soft ? color_value::build(v, v, v) : color_value::build(v, 0, 0))
                << (r.soft ? "soft" : "air") << " w1 " << r.w1 << " ring " << i + 1;
        }
    }
}

TEST_F(Airbrush, BlendEdges)
{
    const std::int32_t grey = color_value::build(100, 100, 100);
    // No weight: unchanged.
    EXPECT_EQ(airbrush::airbrush_blend(grey, 0, 0, k_red_value), grey);
    EXPECT_EQ(airbrush::airbrush_blend(grey, -3, 1, k_red_value), grey);
    // The pixel already in the foreground colour, and the soft brush on white.
    EXPECT_EQ(airbrush::airbrush_blend(k_red_value, 30, 26, k_red_value), k_red_value);
    EXPECT_EQ(airbrush::soft_brush_blend(color_value::white, 255, 251), color_value::white);
    // A second stamp blends from the first: 255 - 26 x 221 / 30 = 63.47.
    EXPECT_EQ(airbrush::airbrush_blend(color_value::build(34, 0, 0), 30, 26, k_red_value),
              color_value::build(63, 0, 0));
    // A weight past w1 pushes away from the target and is held at 0.
    EXPECT_EQ(airbrush::airbrush_blend(color_value::build(10, 0, 0), 5, 20, k_red_value), color_value::black);
    // Each channel on its own: toward (0, 255, 128) from (200, 0, 128).
    EXPECT_EQ(airbrush::airbrush_blend(color_value::build(200, 0, 128), 30, 26, color_value::build(0, 255, 128)),
              color_value::build(173, 34, 128));
}

// The red channel of each ring of a size-10 stamp at (20, 20), read along
// the row to the right of the centre: pixel dx lies in the innermost ring
// whose radius (2, 4, 6, 8, 10) reaches it.
std::vector<int> row_reds(const QImage& image)
{
    std::vector<int> reds;
    for (int dx = 0; dx <= 11; ++dx)
        reds.push_back(qRed(image.pixel(20 + dx, 20)));
    return reds;
}

TEST_F(Airbrush, StampOnBlackIsBitExact)
{
    QImage image = black(41, 41);
    airbrush::airbrush_stamp(image, 20, 20, airbrush::stamp_for(10), 50, k_red_value);
    EXPECT_EQ(row_reds(image), (std::vector<int>{34, 34, 34, 26, 26, 17, 17, 8, 8, 0, 0, 0}));
    // Every changed pixel is within 10 of the centre and only red moved.
    for (int y = 0; y < 41; ++y) {
        for (int x = 0; x < 41; ++x) {
            const QRgb p = image.pixel(x, y);
            EXPECT_EQ(qGreen(p), 0);
            EXPECT_EQ(qBlue(p), 0);
            const int dx = x - 20;
            const int dy = y - 20;
            if (dx * dx + dy * dy > 64) {
                EXPECT_EQ(qRed(p), 0) << x << ", " << y;
            }
        }
    }
    // Diagonal (3, 3): distance² 18 is past ring 2 (16), within ring 3 (36).
    EXPECT_EQ(qRed(image.pixel(23, 23)), 17);
    EXPECT_EQ(qRed(image.pixel(22, 22)), 26);  // 8 ≤ 16: ring 2, not also ring 1's 34
}

TEST_F(Airbrush, SecondStampDeepensTheCentre)
{
    QImage image = black(41, 41);
    const airbrush::Stamp stamp = airbrush::stamp_for(10);
    airbrush::airbrush_stamp(image, 20, 20, stamp, 50, k_red_value);
    EXPECT_EQ(image.pixel(20, 20), qRgb(34, 0, 0));
    airbrush::airbrush_stamp(image, 20, 20, stamp, 50, k_red_value);
    EXPECT_EQ(image.pixel(20, 20), qRgb(63, 0, 0));
}

TEST_F(Airbrush, SmallSizesChangeNothing)
{
    for (const double size : {1.0, 2.0}) {
        QImage image(9, 9, QImage::Format_RGB32);
        image.fill(qRgb(40, 80, 120));
        const QImage before = image;
        airbrush::airbrush_stamp(image, 4, 4, airbrush::stamp_for(size), 100, k_red_value);
        airbrush::soft_brush_stamp(image, 4, 4, airbrush::stamp_for(size), 0);
        EXPECT_EQ(image, before) << "size " << size;
    }
}

TEST_F(Airbrush, SoftBrushAtItsStartValuesLightens)
{
    QImage image = black(31, 31);
    airbrush::soft_brush_stamp(image, 15, 15, airbrush::stamp_for(10), 50);
    const int greys[] = {4, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0};
    for (int dx = 0; dx <= 10; ++dx)
        EXPECT_EQ(image.pixel(15 + dx, 15), qRgb(greys[dx], greys[dx], greys[dx])) << dx;
}

TEST_F(Airbrush, StartSettingsGiveTheWorkedValues)
{
    // The settings table as the program starts: the airbrush at pressure 50
    // and size 10, the soft brush, which no control edits, at strength 50
    // and size 10.
    const auto setting = [](int entry) { return default_tool_setting(entry).value; };
    QImage air = black(21, 21);
    airbrush::airbrush_stamp(air, 10, 10, airbrush::stamp_for(setting(setting_id::airbrush_size)),
                             setting(setting_id::airbrush_pressure), k_red_value);
    QImage soft = black(21, 21);
    airbrush::soft_brush_stamp(soft, 10, 10, airbrush::stamp_for(setting(setting_id::brush_size)),
                               setting(setting_id::brush_strength));
    const int reds[] = {34, 26, 17, 8, 0};
    const int greys[] = {4, 3, 2, 1, 0};
    for (int ring = 1; ring <= 5; ++ring) {
        const int x = 10 + 2 * ring;  // on ring `ring`'s radius
        EXPECT_EQ(air.pixel(x, 10), qRgb(reds[ring - 1], 0, 0)) << "ring " << ring;
        EXPECT_EQ(soft.pixel(x, 10), qRgb(greys[ring - 1], greys[ring - 1], greys[ring - 1])) << "ring " << ring;
    }
}

TEST_F(Airbrush, StampNearTheEdgeIsClipped)
{
    // Centred on the corner pixel: only the quarter inside changes, the
    // same as that quarter of a stamp in the open.
    QImage corner = black(12, 12);
    airbrush::airbrush_stamp(corner, 0, 0, airbrush::stamp_for(10), 50, k_red_value);
    QImage open = black(41, 41);
    airbrush::airbrush_stamp(open, 20, 20, airbrush::stamp_for(10), 50, k_red_value);
    EXPECT_EQ(corner, open.copy(20, 20, 12, 12));
    // A stamp wholly outside changes nothing and does not crash.
    QImage outside = black(12, 12);
    airbrush::airbrush_stamp(outside, -40, 100, airbrush::stamp_for(10), 50, k_red_value);
    EXPECT_EQ(outside, black(12, 12));
}

TEST_F(Airbrush, StampOnASelectionUsesItsOwnCoordinates)
{
    // A selection at (40, 30) of 20 x 10, a press at picture (50, 35): the
    // stamp lands at (10, 5) in the selection, as on the picture there.
    QImage picture = black(100, 60);
    airbrush::airbrush_stamp(picture, 50, 35, airbrush::stamp_for(10), 50, k_red_value);
    QImage selection = black(20, 10);
    airbrush::airbrush_stamp(selection, 50 - 40, 35 - 30, airbrush::stamp_for(10), 50, k_red_value);
    EXPECT_EQ(selection, picture.copy(40, 30, 20, 10));
    EXPECT_EQ(selection.pixel(10, 5), qRgb(34, 0, 0));
}

TEST_F(Airbrush, OtherPictureFormatsAreConverted)
{
    QImage image(21, 21, QImage::Format_RGB888);
    image.fill(qRgb(0, 0, 0));
    airbrush::airbrush_stamp(image, 10, 10, airbrush::stamp_for(10), 50, k_red_value);
    EXPECT_EQ(image.pixel(10, 10), qRgb(34, 0, 0));
}

}  // namespace
