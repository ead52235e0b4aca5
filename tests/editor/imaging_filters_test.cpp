// The imaging filters on small pictures: the hue, saturation and luminance
// bytes, hand-worked values that show the edge sampling, the blending and
// the rounding, the named checks of each filter, and a 5 x 5 golden per
// filter and setting the menus use.

#include "editor/imaging/filters.h"
#include "editor/imaging/limits.h"
#include "support/pdf_tools.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <random>
#include <map>

namespace {

class ImagingFiltersTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

// A picture from rows of 0xRRGGBB values.
QImage picture(const std::vector<std::vector<QRgb>>& rows)
{
    QImage image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, 0xFF000000U | rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
        }
    }
    return image;
}

// One row of grey values.
QImage grey_row(const std::vector<int>& values)
{
    std::vector<QRgb> row;
    row.reserve(values.size());
    for (int v : values) {
        row.push_back(static_cast<QRgb>(v * 0x010101));
    }
    return picture({row});
}

std::vector<int> reds(const QImage& image, int y = 0)
{
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(image.width()));
    for (int x = 0; x < image.width(); ++x) {
        out.push_back(qRed(image.pixel(x, y)));
    }
    return out;
}

TEST_F(ImagingFiltersTest, HueSaturationLuminanceBytesAndTheirRoundTrip)
{
    struct Row {
        imaging::Rgb rgb;
        imaging::Hsl hsl;
    } rows[] = {
        {{255, 0, 0}, {0, 255, 128}},     {{0, 255, 0}, {85, 255, 128}},
        {{0, 0, 255}, {170, 255, 128}},   {{255, 255, 0}, {42, 255, 128}},
        {{0, 255, 255}, {128, 255, 128}}, {{255, 0, 255}, {212, 255, 128}},
        {{0, 0, 0}, {0, 0, 0}},           {{255, 255, 255}, {0, 0, 255}},
        {{128, 128, 128}, {0, 0, 128}},   {{63, 190, 187}, {126, 128, 126}},
        {{255, 0, 1}, {0, 255, 128}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.rgb.red << "," << r.rgb.green << "," << r.rgb.blue);
        EXPECT_EQ(imaging::rgb_to_hsl(r.rgb), r.hsl);
    }

    std::vector<imaging::Rgb> colours{{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                      {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    for (int v = 0; v <= 255; v += 5) {
        colours.push_back({v, v, v});
    }
    for (const auto& c : colours) {
        SCOPED_TRACE(testing::Message() << c.red << "," << c.green << "," << c.blue);
        const imaging::Rgb back = imaging::hsl_to_rgb(imaging::rgb_to_hsl(c));
        EXPECT_NEAR(back.red, c.red, 3);
        EXPECT_NEAR(back.green, c.green, 3);
        EXPECT_NEAR(back.blue, c.blue, 3);
    }
    // Any colour comes back within 4 (the hue's step is 1.4 degrees).
    for (int r = 0; r < 256; r += 15) {
        for (int g = 0; g < 256; g += 15) {
            for (int b = 0; b < 256; b += 15) {
                const imaging::Rgb back = imaging::hsl_to_rgb(imaging::rgb_to_hsl({r, g, b}));
                ASSERT_LE(std::max({std::abs(back.red - r), std::abs(back.green - g), std::abs(back.blue - b)}), 4)
                    << r << "," << g << "," << b;
            }
        }
    }
}

// A 1 x 3 row, so the rows above and below are the row itself: the edge
// pixel repeats itself, it is not taken as black.
TEST_F(ImagingFiltersTest, NeighbourhoodFiltersSampleTheEdgeBlendAndRoundHalfToEven)
{
    struct Row {
        const char* name;
        std::function<QImage(const QImage&)> run;
        std::vector<int> in;
        std::vector<int> out;
    } rows[] = {
        {"mean: the left edge counts twice",
         [](const QImage& i) { return imaging::blur(i, 100); },
         {90, 0, 0},
         {60, 30, 0}},
        {"mean blended half way", [](const QImage& i) { return imaging::blur(i, 50); }, {90, 0, 0}, {75, 15, 0}},
        {"blended mean: 37.5 rounds to 38, 112.5 to 112",
         [](const QImage& i) { return imaging::blur(i, 50); },
         {45, 0, 135},
         {38, 30, 112}},
        {"blend 0 keeps the picture", [](const QImage& i) { return imaging::blur(i, 0); }, {90, 0, 7}, {90, 0, 7}},
        {"sharpen clamps below 0", [](const QImage& i) { return imaging::sharpen(i, 100); }, {90, 0, 0}, {180, 0, 0}},
        {"sharpen clamps above 255",
         [](const QImage& i) { return imaging::sharpen(i, 100); },
         {100, 200, 100},
         {0, 255, 0}},
        {"soften", [](const QImage& i) { return imaging::soften(i, 100); }, {160, 0, 0}, {120, 40, 0}},
        {"edge: a step saturates, flat ground stays 0",
         [](const QImage& i) { return imaging::edge_detection(i, 100); },
         {0, 0, 40, 40},
         {0, 160, 160, 0}},
        {"edge blended by a quarter",
         [](const QImage& i) { return imaging::edge_detection(i, 25); },
         {0, 0, 40, 40},
         {0, 40, 70, 30}},
        {"median of a row", [](const QImage& i) { return imaging::despeckle(i); }, {10, 200, 30, 40}, {10, 30, 40, 40}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QImage out = r.run(grey_row(r.in));
        EXPECT_EQ(out.format(), QImage::Format_RGB32);
        EXPECT_EQ(reds(out), r.out);
    }
}

TEST_F(ImagingFiltersTest, GammaAndIntensify)
{
    // Gamma 0.5 maps 128 to 64 (64.25); 1.5 lifts it to 161 (161.33).
    EXPECT_EQ(reds(imaging::gamma(grey_row({0, 128, 255}), 0.5)), (std::vector<int>{0, 64, 255}));
    EXPECT_EQ(reds(imaging::gamma(grey_row({128}), 1.5)), (std::vector<int>{161}));

    // Intensify -100 gives the grey of the luma (100.55 and 139.92).
    const QImage colour = picture({{0xC83264, 0x10E020}});
    const QImage grey = imaging::intensify(colour, -100);
    EXPECT_EQ(grey.pixel(0, 0), qRgb(101, 101, 101));
    EXPECT_EQ(grey.pixel(1, 0), qRgb(140, 140, 140));
    // +50 moves each channel half as far again from the luma: 200 -> 249.725,
    // 50 -> 24.725, 100 -> 99.725.
    EXPECT_EQ(imaging::intensify(colour, 50).pixel(0, 0), qRgb(250, 25, 100));
}

TEST_F(ImagingFiltersTest, BrightnessAndContrast)
{
    const QImage ramp = grey_row({0, 1, 127, 128, 252, 254, 255});
    struct Row {
        int brightness;
        int contrast;
        std::vector<int> out;
    } rows[] = {
        {0, 0, {0, 1, 127, 128, 252, 254, 255}},
        {100, 0, {255, 255, 255, 255, 255, 255, 255}},
        {-100, 0, {0, 0, 0, 0, 0, 0, 0}},
        // 252 - 127.5 = 124.5 rounds to 124, 254 - 127.5 to 126.
        {-50, 0, {0, 0, 0, 0, 124, 126, 128}},
        {0, 100, {0, 0, 0, 255, 255, 255, 255}},
        {-50, 100, {0, 0, 0, 128, 128, 128, 128}},
        // f = 0.5: 128 + (in - 128) / 2; 0 -> 64, 1 -> 64.5 -> 64, 255 -> 191.5 -> 192.
        {0, -50, {64, 64, 128, 128, 190, 191, 192}},
        // f = 2: 128 + 2 (in - 128).
        {0, 50, {0, 0, 126, 128, 255, 255, 255}},
        {0, -100, {128, 128, 128, 128, 128, 128, 128}},
        {200, 0, {255, 255, 255, 255, 255, 255, 255}},
    };
    // (0, 0) is the identity over every byte, from any format.
    std::vector<int> all(256);
    for (int v = 0; v < 256; ++v) {
        all[static_cast<std::size_t>(v)] = v;
    }
    const QImage every = grey_row(all);
    EXPECT_EQ(imaging::brightness_contrast(every, 0, 0), every);
    EXPECT_EQ(imaging::brightness_contrast(every.convertToFormat(QImage::Format_RGB888), 0, 0), every);
    EXPECT_EQ(imaging::brightness_contrast(every.convertToFormat(QImage::Format_ARGB32_Premultiplied), 0, 0), every);

    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.brightness << ", " << r.contrast);
        EXPECT_EQ(reds(imaging::brightness_contrast(ramp, r.brightness, r.contrast)), r.out);
    }
}

TEST_F(ImagingFiltersTest, DespeckleTakesALoneSaltPixelAway)
{
    for (QRgb ground : {0x000000U, 0x405060U}) {
        QImage image(5, 5, QImage::Format_RGB32);
        image.fill(0xFF000000U | ground);
        QImage salted = image;
        salted.setPixel(2, 2, 0xFFFFFFFFU);
        salted.setPixel(0, 4, 0xFFFFFFFFU);
        EXPECT_EQ(imaging::despeckle(salted), image) << std::hex << ground;
    }
}

// The centre of a 3 x 3 picture sees exactly its nine pixels: over many
// seeded pictures (repeats included) it takes the fifth of the sorted nine.
TEST_F(ImagingFiltersTest, DespeckleTakesTheMiddleOfTheNine)
{
    std::mt19937 random(25);
    for (int round = 0; round < 2000; ++round) {
        QImage image(3, 3, QImage::Format_RGB32);
        std::array<std::array<int, 9>, 3> values{};
        for (std::size_t k = 0; k < 9; ++k) {
            const int range = round % 2 == 0 ? 256 : 4;  // few values: many ties
            const int r = static_cast<int>(random() % range);
            const int g = static_cast<int>(random() % range);
            const int b = static_cast<int>(random() % range);
            values[0][k] = r;
            values[1][k] = g;
            values[2][k] = b;
            image.setPixel(static_cast<int>(k % 3), static_cast<int>(k / 3), qRgb(r, g, b));
        }
        for (auto& v : values) {
            std::sort(v.begin(), v.end());
        }
        ASSERT_EQ(imaging::despeckle(image).pixel(1, 1), qRgb(values[0][4], values[1][4], values[2][4])) << round;
    }
}

TEST_F(ImagingFiltersTest, AutoBrightnessMapsTheLumaRange)
{
    const QImage ramp = grey_row({50, 100, 125, 200});
    EXPECT_EQ(reds(imaging::auto_brightness(ramp, 8, 248, false)), (std::vector<int>{8, 88, 128, 248}));
    // Swapped thresholds are put in order; beyond a byte they are held.
    EXPECT_EQ(reds(imaging::auto_brightness(ramp, 248, 8, false)), (std::vector<int>{8, 88, 128, 248}));
    EXPECT_EQ(reds(imaging::auto_brightness(ramp, -5, 300, false)), (std::vector<int>{0, 85, 128, 255}));
    // Even: four lumas, one pixel each, spread evenly from 8 to 248.
    EXPECT_EQ(reds(imaging::auto_brightness(ramp, 8, 248, true)), (std::vector<int>{8, 88, 168, 248}));
    // Even on a picture crowded at the dark end: the crowd spreads out.
    EXPECT_EQ(reds(imaging::auto_brightness(grey_row({10, 11, 12, 13, 250}), 0, 255, true)),
              (std::vector<int>{0, 64, 128, 191, 255}));

    // A picture of one luma is left as it is, with or without even.
    const QImage flat = picture({{0x808080, 0x808080}, {0x808080, 0x808080}});
    EXPECT_EQ(imaging::auto_brightness(flat, 8, 248, false), flat);
    EXPECT_EQ(imaging::auto_brightness(flat, 8, 248, true), flat);
}

TEST_F(ImagingFiltersTest, RedEyeTouchesOnlySaturatedReds)
{
    struct Row {
        QRgb in;
        int level;
        int range;
        QRgb out;
    } rows[] = {
        {0xC83232, 50, 50, 0x323232},   // pure red, saturated
        {0xC83C32, 50, 50, 0x373C32},   // hue 4 degrees, R = 55
        {0xC89696, 50, 50, 0xC89696},   // saturation 31 % below 50 %
        {0xC89696, 30, 50, 0x969696},   // ... and above 30 %
        {0xC86432, 50, 50, 0xC86432},   // hue 20 degrees, beyond 15
        {0xC86432, 50, 100, 0x4B6432},  // ... within 30
        {0x32C832, 0, 100, 0x32C832},   // green is never touched
        {0xC8C832, 0, 100, 0xC8C832},   // R = G is not above
        {0xC83232, 150, 50, 0xC83232},  // level held to 100 %
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.in << std::dec << " " << r.level << " " << r.range);
        EXPECT_EQ(imaging::red_eye(picture({{r.in}}), r.level, r.range).pixel(0, 0) & 0xFFFFFFU, r.out);
    }
}

TEST_F(ImagingFiltersTest, ColorizeReplacesTheFlaggedParts)
{
    const imaging::ColorValue tint{0x00BBBE3F, 255};  // red 63, green 190, blue 187
    const QImage image = picture({{0x000000, 0x808080, 0xFF0000, 0x2040C0}});
    const imaging::Hsl target = imaging::rgb_to_hsl({63, 190, 187});

    // All three: every pixel becomes the colour (up to the byte rounding).
    const QImage all = imaging::colorize(image, tint, true, true, true);
    for (int x = 0; x < 4; ++x) {
        const QRgb p = all.pixel(x, 0);
        EXPECT_NEAR(qRed(p), 63, 3);
        EXPECT_NEAR(qGreen(p), 190, 3);
        EXPECT_NEAR(qBlue(p), 187, 3);
    }
    // Luminance alone on black: a grey of the colour's luminance.
    const QRgb lum = imaging::colorize(image, tint, false, false, true).pixel(0, 0);
    EXPECT_EQ(lum, qRgb(target.luminance, target.luminance, target.luminance));
    // The colour counts over white at its opacity: clear is white, whose
    // luminance is 255; half clear lightens the tint.
    EXPECT_EQ(imaging::colorize(image, {0x00BBBE3F, 0}, false, false, true).pixel(1, 0), qRgb(255, 255, 255));
    const QRgb half = imaging::colorize(image, {0x00BBBE3F, 128}, true, true, true).pixel(0, 0);
    EXPECT_NEAR(qRed(half), 159, 3);  // 63 over white at 128 / 255
    EXPECT_NEAR(qGreen(half), 222, 3);
    EXPECT_NEAR(qBlue(half), 221, 3);
    // Hue and saturation: each pixel keeps its luminance.
    const QImage hs = imaging::colorize(image, tint, true, true, false);
    for (int x = 0; x < 4; ++x) {
        const QRgb in = image.pixel(x, 0);
        const imaging::Hsl got =
            imaging::rgb_to_hsl({qRed(hs.pixel(x, 0)), qGreen(hs.pixel(x, 0)), qBlue(hs.pixel(x, 0))});
        EXPECT_NEAR(got.luminance, imaging::rgb_to_hsl({qRed(in), qGreen(in), qBlue(in)}).luminance, 1) << x;
    }
}

TEST_F(ImagingFiltersTest, EmbossLightsTheLumaBumps)
{
    QImage flat(3, 3, QImage::Format_RGB32);
    flat.fill(qRgb(200, 200, 200));
    // A flat picture faces straight up: the shade is sin(elevation).
    EXPECT_EQ(imaging::emboss(flat, 45, 45, 4, false).pixel(1, 1), qRgb(180, 180, 180));
    EXPECT_EQ(imaging::emboss(flat, 45, 90, 4, false).pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(imaging::emboss(flat, 45, 45, 4, true).pixel(1, 1), qRgb(141, 141, 141));

    // Luma rising to the right: the slope faces left, lit from the left
    // (180 degrees) more than from above (90) more than from the right (0).
    const QImage step = grey_row({0, 0, 40, 40});
    const int from_right = qRed(imaging::emboss(step, 0, 45, 4, false).pixel(1, 0));
    const int from_top = qRed(imaging::emboss(step, 90, 45, 4, false).pixel(1, 0));
    const int from_left = qRed(imaging::emboss(step, 180, 45, 4, false).pixel(1, 0));
    EXPECT_LT(from_right, from_top);
    EXPECT_LT(from_top, from_left);
    // A larger offset steepens the slope.
    EXPECT_LT(qRed(imaging::emboss(step, 0, 45, 8, false).pixel(1, 0)), from_right);
}

TEST_F(ImagingFiltersTest, NullPicturesAndRefusedAllocationsGiveNull)
{
    const std::vector<std::function<QImage(const QImage&)>> filters{
        [](const QImage& i) { return imaging::blur(i, 100); },
        [](const QImage& i) { return imaging::blur_gaussian(i, 100); },
        [](const QImage& i) { return imaging::despeckle(i); },
        [](const QImage& i) { return imaging::edge_detection(i, 100); },
        [](const QImage& i) { return imaging::gamma(i, 1.5); },
        [](const QImage& i) { return imaging::intensify(i, 50); },
        [](const QImage& i) { return imaging::sharpen(i, 100); },
        [](const QImage& i) { return imaging::soften(i, 100); },
        [](const QImage& i) { return imaging::unsharp_mask(i, 0, 1, 2.4); },
        [](const QImage& i) { return imaging::auto_brightness(i, 8, 248, false); },
        [](const QImage& i) { return imaging::emboss(i, 45, 45, 4, false); },
        [](const QImage& i) { return imaging::red_eye(i, 50, 50); },
        [](const QImage& i) { return imaging::brightness_contrast(i, 20, 40); },
        [](const QImage& i) {
        return imaging::colorize(i, {0x00BBBE3F, 255}, true, true, false);
        },
        };
    const QImage ramp = grey_row({0, 60, 120, 180, 240});
    for (std::size_t k = 0; k < filters.size(); ++k) {
        EXPECT_TRUE(filters[k](QImage()).isNull()) << k;
    }
    imaging::set_allocation_limit(4 * 5 - 1);
    for (std::size_t k = 0; k < filters.size(); ++k) {
        EXPECT_TRUE(filters[k](ramp).isNull()) << k;
    }
    // The reason names the size.
    QString reason;
    EXPECT_TRUE(imaging::blur_gaussian(ramp, 100, &reason).isNull());
    EXPECT_TRUE(reason.contains(QStringLiteral("5 x 1"))) << reason.toStdString();
    reason.clear();
    EXPECT_TRUE(imaging::colorize(ramp, {0, 255}, true, true, true, &reason).isNull());
    EXPECT_TRUE(reason.contains(QStringLiteral("5 x 1"))) << reason.toStdString();
    imaging::reset_allocation_limit();
    for (std::size_t k = 0; k < filters.size(); ++k) {
        EXPECT_EQ(filters[k](ramp).size(), ramp.size()) << k;
    }
}

// The 5 x 5 picture of the goldens: primaries, white and black side by
// side, a saturated red, a grey, a ramp, hard edges and the dialogs' tint.
QImage golden_input()
{
    return picture({
        {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000},
        {0xC83232, 0x808080, 0xFFFF00, 0x00FFFF, 0xFF00FF},
        {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0},
        {0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x7F7F7F},
        {0x3FBEBB, 0x123456, 0x654321, 0xFEDCBA, 0x0A0A0A},
    });
}

struct GoldenCase {
    const char* name;
    std::function<QImage(const QImage&)> run;
};

// Every filter at the settings its menu entries and dialogs use.
const std::vector<GoldenCase>& golden_cases()
{
    static const std::vector<GoldenCase> cases{
        {"blur 25", [](const QImage& i) { return imaging::blur(i, 25); }},
        {"blur 100", [](const QImage& i) { return imaging::blur(i, 100); }},
        {"blur_gaussian 25", [](const QImage& i) { return imaging::blur_gaussian(i, 25); }},
        {"blur_gaussian 100", [](const QImage& i) { return imaging::blur_gaussian(i, 100); }},
        {"blur_gaussian 500", [](const QImage& i) { return imaging::blur_gaussian(i, 500); }},
        {"despeckle", [](const QImage& i) { return imaging::despeckle(i); }},
        {"edge_detection 50", [](const QImage& i) { return imaging::edge_detection(i, 50); }},
        {"edge_detection 100", [](const QImage& i) { return imaging::edge_detection(i, 100); }},
        {"gamma 0.5", [](const QImage& i) { return imaging::gamma(i, 0.5); }},
        {"gamma 1.25", [](const QImage& i) { return imaging::gamma(i, 1.25); }},
        {"intensify 100", [](const QImage& i) { return imaging::intensify(i, 100); }},
        {"intensify -50", [](const QImage& i) { return imaging::intensify(i, -50); }},
        {"sharpen 50", [](const QImage& i) { return imaging::sharpen(i, 50); }},
        {"sharpen 100", [](const QImage& i) { return imaging::sharpen(i, 100); }},
        {"soften 75", [](const QImage& i) { return imaging::soften(i, 75); }},
        {"unsharp_mask 0 1 2.4", [](const QImage& i) { return imaging::unsharp_mask(i, 0, 1, 2.4); }},
        {"unsharp_mask 8 5 2.6", [](const QImage& i) { return imaging::unsharp_mask(i, 8, 5, 2.6); }},
        {"unsharp_mask 0 29 5", [](const QImage& i) { return imaging::unsharp_mask(i, 0, 29, 5); }},
        {"unsharp_mask 0 5 10", [](const QImage& i) { return imaging::unsharp_mask(i, 0, 5, 10); }},
        {"auto_brightness 8 248", [](const QImage& i) { return imaging::auto_brightness(i, 8, 248, false); }},
        {"auto_brightness 8 248 even", [](const QImage& i) { return imaging::auto_brightness(i, 8, 248, true); }},
        {"emboss 45 45 4", [](const QImage& i) { return imaging::emboss(i, 45, 45, 4, false); }},
        {"emboss 45 45 4 texture", [](const QImage& i) { return imaging::emboss(i, 45, 45, 4, true); }},
        {"red_eye 50 50", [](const QImage& i) { return imaging::red_eye(i, 50, 50); }},
        {"brightness_contrast 20 40", [](const QImage& i) { return imaging::brightness_contrast(i, 20, 40); }},
        {"brightness_contrast -30 -60", [](const QImage& i) { return imaging::brightness_contrast(i, -30, -60); }},
        {"colorize hue saturation",
         [](const QImage& i) {
        return imaging::colorize(i, {0x00BBBE3F, 255}, true, true, false);
         }},
        {"colorize luminance",
         [](const QImage& i) {
        return imaging::colorize(i, {0x00BBBE3F, 255}, false, false, true);
         }},
        };
    return cases;
}

QString as_text(const QImage& image)
{
    QString out;
    for (int y = 0; y < image.height(); ++y) {
        QStringList row;
        for (int x = 0; x < image.width(); ++x) {
            row << QStringLiteral("%1").arg(image.pixel(x, y) & 0xFFFFFFU, 6, 16, QLatin1Char('0')).toUpper();
        }
        out += row.join(QLatin1Char(' ')) + QLatin1Char('\n');
    }
    return out;
}

// The goldens file: "[name]" then the five rows of the result in hex.
std::map<QString, QString> read_goldens()
{
    std::map<QString, QString> goldens;
    QFile file(test_data(QStringLiteral("editor/imaging_filters_goldens.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return goldens;
    }
    QString name;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) {
            name = line.mid(1, line.size() - 2);
        } else if (!line.isEmpty() && !name.isEmpty()) {
            goldens[name] += line + QLatin1Char('\n');
        }
    }
    return goldens;
}

// A mismatch writes the whole table as it now comes out, to compare with
// the file (and, once reviewed, to take its place).
TEST_F(ImagingFiltersTest, EachFilterMatchesItsFiveByFiveGolden)
{
    const auto goldens = read_goldens();
    const QImage input = golden_input();
    QString now;
    bool all_same = true;
    for (const auto& c : golden_cases()) {
        const QString name = QString::fromLatin1(c.name);
        const QString got = as_text(c.run(input));
        now += QLatin1Char('[') + name + QStringLiteral("]\n") + got;
        const auto it = goldens.find(name);
        const QString want = it == goldens.end() ? QString() : it->second;
        EXPECT_EQ(got.toStdString(), want.toStdString()) << c.name;
        all_same = all_same && got == want;
    }
    if (!all_same) {
        QFile out(
            QDir(artifacts_dir(QStringLiteral("editor"))).filePath(QStringLiteral("imaging_filters_goldens.txt")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(now.toUtf8());
    }
}

}  // namespace
