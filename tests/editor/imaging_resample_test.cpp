// The imaging operations that change a picture's size: border, quarter and
// free turns, canvas, the resize methods and the size rules and refusals,
// exact on small pictures.

#include "editor/imaging/limits.h"
#include "editor/imaging/resample.h"
#include "imaging_fixture.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class ImagingResample : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

QImage flat(int w, int h, QRgb c)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// Every pixel different, so a pixel in the wrong place shows.
QImage numbered(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // Red and green hold the coordinates, so pixels stay different as long as neither side exceeds
    // 256.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * 7 + y * 3) % 256));
    return image;
}

// Turns a list of greys into a picture one pixel high, so a resize of it at height 1 can be worked
// out by hand along x.
QImage row_of(const std::vector<int>& greys)
{
    QImage image(static_cast<int>(greys.size()), 1, QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x)
        image.setPixel(x, 0, qRgb(greys[x], greys[x], greys[x]));
    return image;
}

// The reverse of row_of: it reads the red channel of the first row, which is enough because the
// greys have equal channels.
std::vector<int> greys_of(const QImage& image)
{
    std::vector<int> out;
    out.reserve(static_cast<size_t>(image.width()));
    for (int x = 0; x < image.width(); ++x)
        out.push_back(qRed(image.pixel(x, 0)));
    return out;
}

TEST_F(ImagingResample, BorderEnlargesByTwiceTheThicknessInBlack)
{
    const struct {
        double thickness;
        QSize size;
        // The offset of the old picture inside the new one. A thickness of 2.5 adds 5 pixels in
        // all, 2 before the picture and 3 after it; zero and negative values add nothing.
        int at;
    } rows[] = {{1, {102, 52}, 1}, {10, {120, 70}, 10}, {2.5, {105, 55}, 2}, {0, {100, 50}, 0}, {-3, {100, 50}, 0}};
    const QImage source = numbered(100, 50);
    for (const auto& r : rows) {
        QString reason;
        const QImage out = imaging::border(source, r.thickness, &reason);
        ASSERT_EQ(out.size(), r.size) << r.thickness;
        EXPECT_TRUE(reason.isEmpty());
        EXPECT_EQ(out.copy(r.at, r.at, 100, 50), source) << r.thickness;
        for (int y = 0; y < out.height(); ++y) {
            for (int x = 0; x < out.width(); ++x) {
                // Checks each pixel outside the old picture, so an uneven border is covered on its
                // wider side too.
                if (!QRect(r.at, r.at, 100, 50).contains(x, y)) {
                    ASSERT_EQ(out.pixel(x, y), qRgb(0, 0, 0)) << r.thickness << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(ImagingResample, QuarterTurnsArePermutationsClockwise)
{
    // a b c
    // d e f
    const QRgb a = qRgb(1, 0, 0), b = qRgb(2, 0, 0), c = qRgb(3, 0, 0);
    const QRgb d = qRgb(4, 0, 0), e = qRgb(5, 0, 0), f = qRgb(6, 0, 0);
    QImage source(3, 2, QImage::Format_RGB32);
    const QRgb grid[2][3] = {{a, b, c}, {d, e, f}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            source.setPixel(x, y, grid[y][x]);
    // Turning clockwise, the left column read from bottom to top becomes the first row: d, a.
    const std::vector<std::vector<QRgb>> turned90 = {{d, a}, {e, b}, {f, c}};
    const std::vector<std::vector<QRgb>> turned180 = {{f, e, d}, {c, b, a}};
    const std::vector<std::vector<QRgb>> turned270 = {{c, f}, {b, e}, {a, d}};
    const std::vector<std::vector<QRgb>> same = {{a, b, c}, {d, e, f}};
    const struct {
        double degrees;
        // Angles that differ by full turns share one table: 450 is 90, and -90 is 270.
        const std::vector<std::vector<QRgb>>* rows;
    } rows[] = {{90, &turned90},  {180, &turned180},  {270, &turned270}, {-90, &turned270},
                {450, &turned90}, {-180, &turned180}, {0, &same},        {360, &same}};
    for (const auto& r : rows) {
        // No grid colour has any green, so a pixel left to the fill would stand out.
        const QImage out = imaging::rotate(source, r.degrees, {0x00FF00, 255});
        // The sizes are asserted first because the loops below index the expected table by the
        // picture's own coordinates.
        ASSERT_EQ(out.height(), static_cast<int>(r.rows->size())) << r.degrees;
        ASSERT_EQ(out.width(), static_cast<int>((*r.rows)[0].size())) << r.degrees;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                EXPECT_EQ(out.pixel(x, y), (*r.rows)[y][x]) << r.degrees << " at " << x << "," << y;
    }
}

TEST_F(ImagingResample, FreeTurnSizesAndUncoveredCorners)
{
    const QRgb grey = qRgb(100, 110, 120);
    const QImage out = imaging::rotate(flat(100, 100, grey), 45, {0x0000FF, 255});
    // Each side is 100 x (cos 45 + sin 45) = 141.42, rounded to 141.
    ASSERT_EQ(out.size(), QSize(141, 141));
    for (QPoint corner : {QPoint(0, 0), QPoint(140, 0), QPoint(0, 140), QPoint(140, 140)})
        EXPECT_EQ(out.pixel(corner), qRgb(255, 0, 0)) << corner.x() << "," << corner.y();
    EXPECT_EQ(out.pixel(70, 70), grey);
    EXPECT_EQ(out.pixel(70, 2), grey);  // the top corner of the turned square reaches the edge

    const struct {
        QSize old;
        double degrees;
        // Each side adds the projections of both old sides and rounds to the nearest pixel. For
        // 100 x 50 at 30 degrees, the width is 86.60 + 25 = 111.60, so 112, and the height is 50 +
        // 43.30 = 93.30, so 93. The sign of the angle makes no difference.
        QSize size;
    } rows[] = {{{100, 50}, 30, {112, 93}},
                {{100, 50}, -30, {112, 93}},
                {{100, 50}, 90, {50, 100}},
                {{100, 50}, 10, {107, 67}},
                {{640, 480}, 45, {792, 792}}};
    for (const auto& r : rows)
        EXPECT_EQ(imaging::rotated_size(r.old, r.degrees), r.size) << r.degrees;
}

TEST_F(ImagingResample, FreeTurnFillIsTheColourOverWhite)
{
    // The corners of a turned picture take the fill with its opacity.
    const struct {
        int opacity;
        QRgb corner;
    } rows[] = {{255, qRgb(0, 0, 255)},
                {0, qRgb(255, 255, 255)},
                {128, qRgb(127, 127, 255)},
                {300, qRgb(0, 0, 255)},
                {-5, qRgb(255, 255, 255)}};
    for (const auto& r : rows) {
        // The fill is pure blue over a black picture, so its share can be read from red and green:
        // at opacity 128 they are 255 - 128 = 127 while blue stays 255.
        const QImage out = imaging::rotate(flat(20, 20, qRgb(0, 0, 0)), 45, {0xFF0000, r.opacity});
        EXPECT_EQ(out.pixel(0, 0), r.corner) << r.opacity;
    }
}

TEST_F(ImagingResample, CanvasPlacesThePictureOnTheFill)
{
    const QImage source = numbered(10, 6);
    const struct {
        QSize size;
        // The position of the picture's top left corner, which may be negative. At -2,-1 the 8 x 4
        // canvas shows the source from pixel 2,1 on and no fill; at 5,5 the 12 x 8 canvas cuts the
        // picture off on the right and at the bottom.
        QPoint at;
        int opacity;
        QRgb fill;
    } rows[] = {{{20, 10}, {3, 2}, 255, qRgb(10, 20, 30)},
                {{20, 10}, {0, 0}, 0, qRgb(255, 255, 255)},
                {{8, 4}, {-2, -1}, 255, qRgb(10, 20, 30)},
                {{12, 8}, {5, 5}, 51, qRgb(206, 208, 210)},
                {{10, 6}, {0, 0}, 255, qRgb(10, 20, 30)}};
    for (const auto& r : rows) {
        QString reason;
        const QImage out = imaging::canvas(source, r.size.width(), r.size.height(),
                                           {30 * 65536 + 20 * 256 + 10, r.opacity}, r.at.x(), r.at.y(), &reason);
        ASSERT_EQ(out.size(), r.size);
        EXPECT_TRUE(reason.isEmpty());
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                // Maps a canvas pixel back to the source; a point outside the source must show the
                // fill.
                const QPoint from(x - r.at.x(), y - r.at.y());
                const QRgb want = source.rect().contains(from) ? source.pixel(from) : r.fill;
                ASSERT_EQ(out.pixel(x, y), want) << x << "," << y << " opacity " << r.opacity;
            }
    }
}

TEST_F(ImagingResample, RefusedSizesGiveNoPictureAndNameTheSize)
{
    const QImage wide = flat(16380, 20, qRgb(1, 2, 3));
    // flat builds the QImage directly, so a source may be wider than the 16384 cap that applies to
    // results. Turned by 45 degrees, its sides become (24000 + 1) x 0.7071 = 16971.
    const QImage line = flat(24000, 1, qRgb(1, 2, 3));
    const struct {
        const char* name;
        // Each case writes its reason through the pointer, so one loop can check operations with
        // different arguments.
        std::function<QImage(QString*)> run;
        QString size;
    } rows[] = {
        {"border 10 of 16380 x 20", [&](QString* why) { return imaging::border(wide, 10, why); }, "16400 x 40"},
        {"canvas 16385 x 10", [](QString* why) { return imaging::canvas(flat(5, 5, 0), 16385, 10, {}, 0, 0, why); },
         "16385 x 10"},
        {"canvas 0 x 10", [](QString* why) { return imaging::canvas(flat(5, 5, 0), 0, 10, {}, 0, 0, why); }, "0 x 10"},
        {"canvas 10 x -1", [](QString* why) { return imaging::canvas(flat(5, 5, 0), 10, -1, {}, 0, 0, why); },
         "10 x -1"},
        {"45 degrees of 24000 x 1", [&](QString* why) { return imaging::rotate(line, 45, {}, why); }, "16971 x 16971"},
    };
    for (const auto& r : rows) {
        QString reason;
        EXPECT_TRUE(r.run(&reason).isNull()) << r.name;
        // The reason names the size of the result, not of the source: a border of 10 around 16380
        // x 20 asks for 16400 x 40.
        EXPECT_TRUE(reason.contains(r.size)) << r.name << ": " << reason.toStdString();
    }
    const QString cap = imaging::refusal(16385, 10);
    EXPECT_TRUE(cap.contains(QStringLiteral("16384"))) << cap.toStdString();
    EXPECT_TRUE(imaging::refusal(16384, 16384).isEmpty());
}

TEST_F(ImagingResample, LoweredAllocationLimitRefusesAFreeTurn)
{
    const QImage source = flat(4000, 4000, qRgb(9, 9, 9));
    // 64 MiB is 67108864 bytes. The 4000 x 4000 picture needs 64000000 and fits, while the turned
    // one needs 5657 x 5657 x 4 = 128006596. This test does not restore the limit itself.
    imaging::set_allocation_limit(std::int64_t{64} << 20);
    QString reason;
    EXPECT_TRUE(imaging::rotate(source, 45, {}, &reason).isNull());
    EXPECT_TRUE(reason.contains(QStringLiteral("5657 x 5657"))) << reason.toStdString();
    // A quarter turn needs no more than the picture itself.
    EXPECT_EQ(imaging::rotate(source, 90, {}, &reason).size(), QSize(4000, 4000));
    // The string still held the refusal from the free turn, so this also shows that a successful
    // call clears the reason.
    EXPECT_TRUE(reason.isEmpty());
    // A resize beyond the budget is refused alike.
    EXPECT_TRUE(imaging::resize(flat(100, 100, 0), 5000, 5000, 15, &reason).isNull());
    EXPECT_TRUE(reason.contains(QStringLiteral("5000 x 5000"))) << reason.toStdString();
}

TEST_F(ImagingResample, ResizeTargetRules)
{
    const struct {
        QSize old;
        // A height of 0 is worked out from the width in the old proportions: 30 of 100 x 50 gives
        // 15. A width of 0 is not derived in this way but becomes 1, as negative sides do.
        int width, height;
        QSize size;
    } rows[] = {
        {{100, 50}, 30, 0, {30, 15}},
        {{100, 50}, 33, 0, {33, 16}},  // 16.5 to even
        {{100, 50}, 35, 0, {35, 18}},  // 17.5 to even
        {{1207, 825}, 604, 412, {604, 412}},
        {{100, 50}, 0, 7, {1, 7}},
        {{100, 50}, -4, -4, {1, 1}},
        {{100, 50}, 1, 0, {1, 1}},  // 0.5 to even is 0, then 1
        // Over the cap: as asked, for the resize to refuse.
        {{10000, 100}, 20000, 200, {20000, 200}},
        {{100, 50}, 16384, 16385, {16384, 16385}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(imaging::resize_target(r.old, r.width, r.height), r.size) << r.width << "x" << r.height;
    // A side over the cap is refused whole, never held while the other
    // side grows.
    QString reason;
    EXPECT_TRUE(imaging::resize(flat(10000, 100, qRgb(5, 6, 7)), 20000, 200, 0, &reason).isNull());
    EXPECT_TRUE(reason.contains(QStringLiteral("20000 x 200"))) << reason.toStdString();
    // The message has to give the cap as well as the size asked for, so the user can see which
    // sizes would work.
    EXPECT_TRUE(reason.contains(QStringLiteral("16384"))) << reason.toStdString();
}

TEST_F(ImagingResample, EveryMethodKeepsAFlatPictureFlat)
{
    // The weights a kernel gives to the source pixels must add up to one, also at the edges;
    // otherwise a flat colour would come out lighter or darker. Three different channel values
    // also reveal swapped channels.
    const QRgb colour = qRgb(37, 150, 201);
    // From the 7 x 5 source these cover shrinking, enlarging, the unchanged size, a single pixel,
    // and 14 x 3, which grows in one direction while it shrinks in the other.
    const QSize sizes[] = {{3, 2}, {20, 13}, {7, 5}, {1, 1}, {14, 3}};
    for (int method = 0; method < imaging::resize_method_count; ++method)
        for (QSize s : sizes) {
            const QImage out = imaging::resize(flat(7, 5, colour), s.width(), s.height(), method);
            ASSERT_EQ(out.size(), s) << method;
            for (int y = 0; y < s.height(); ++y)
                for (int x = 0; x < s.width(); ++x)
                    ASSERT_EQ(out.pixel(x, y), colour)
                        << "method " << method << " to " << s.width() << "x" << s.height() << " at " << x << "," << y;
        }
}

TEST_F(ImagingResample, NearestAndAreaAverageExact)
{
    // Nearest takes the source pixel under the centre of each result pixel. From 3 to 2 the
    // centres fall at 0.75 and 2.25, so pixels 0 and 2 are chosen and the result is 10, 30.
    const struct {
        int method;
        std::vector<int> in;
        int width;
        std::vector<int> out;
    } rows[] = {
        {2, {10, 20, 30}, 2, {10, 30}},
        {2, {10, 20, 30}, 5, {10, 10, 20, 30, 30}},
        {2, {10, 20, 30, 40}, 2, {20, 40}},
        {3, {10, 20, 30, 40}, 2, {15, 35}},
        {3, {10, 20, 30}, 2, {13, 27}},              // 10 + 20 / 2 = 20 over 1.5; 13.33 and 26.67
        {3, {10, 20, 30}, 5, {10, 10, 20, 30, 30}},  // enlarging is nearest
        {0, {0, 100}, 4, {0, 25, 75, 100}},          // triangle, edges repeated
        {0, {0, 100, 0, 100}, 2, {38, 62}},          // triangle over 2 source pixels a side
        {5, {0, 100, 0, 100}, 2, {50, 50}},          // box
    };
    // For the triangle from 4 to 2, the first result pixel weighs the repeated edge and the first
    // three pixels by 0.25, 0.75, 0.75 and 0.25. With 0, 0, 100, 0 that is 75 over 2 = 37.5, and
    // the half goes to the even 38. The second gives 125 over 2 = 62.5, so 62. Without the
    // repeated edge the first would be 75 over 1.75, about 43.
    for (const auto& r : rows)
        EXPECT_EQ(greys_of(imaging::resize(row_of(r.in), r.width, 1, r.method)), r.out) << "method " << r.method;

    // 4 × 4 to 2 × 2 by area average: each result pixel is its block's mean,
    // a half rounded to even.
    const int grid[4][4] = {{0, 1, 10, 12}, {2, 7, 10, 12}, {100, 101, 200, 201}, {100, 101, 200, 202}};
    QImage source(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, qRgb(grid[y][x], 255 - grid[y][x], 0));
    // Red: 2.5 -> 2, 11, 100.5 -> 100, 200.75 -> 201; green is 255 minus the
    // red: 252.5 -> 252, 244, 154.5 -> 154, 54.25 -> 54.
    const int red[2][2] = {{2, 11}, {100, 201}};
    // Green is not simply 255 minus the rounded red: 255 - 2 would be 253, but the green mean of
    // 252.5 rounds to 252. Each channel has to be averaged and rounded on its own.
    const int green[2][2] = {{252, 244}, {154, 54}};
    const QImage out = imaging::resize(source, 2, 2, 3);
    ASSERT_EQ(out.size(), QSize(2, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(qRed(out.pixel(x, y)), red[y][x]) << x << "," << y;
            EXPECT_EQ(qGreen(out.pixel(x, y)), green[y][x]) << x << "," << y;
        }
}

TEST_F(ImagingResample, MethodNumbersNameTheirKernels)
{
    // Numbers of one kernel give the same picture; the kernels differ from
    // each other on a picture with edges and noise, enlarged and shrunk.
    const std::vector<std::vector<int>> groups = {
        {0, 4, 6, 8, 14, 19}, {1, 21}, {2}, {3}, {5}, {7}, {9}, {10}, {11}, {12}, {13}, {15}, {16}, {17}, {18}, {20}};
    const QImage source = imaging_fixture::test_picture(64, 48);
    for (QSize s : {QSize(27, 19), QSize(101, 77)}) {
        // Holds one picture per group in the order of groups, so an index means the same in both.
        // The groups hold each number from 0 to 21 once; a method that changes its kernel has to
        // move to another group.
        std::vector<QImage> first;
        for (const auto& g : groups) {
            const QImage one = imaging::resize(source, s.width(), s.height(), g.front());
            for (int method : g)
                EXPECT_EQ(imaging::resize(source, s.width(), s.height(), method), one) << method;
            first.push_back(one);
        }
        for (size_t i = 0; i < groups.size(); ++i)
            for (size_t j = i + 1; j < groups.size(); ++j) {
                // Enlarging, area average and box take one pixel each, as nearest does.
                const auto picks_one = [&](size_t k) {
                    // 64 is the width of the source, so this is true when enlarging. The picture
                    // made 27 wide must still tell nearest, area average and box apart.
                    return s.width() > 64 &&
                           (groups[k].front() == 2 || groups[k].front() == 3 || groups[k].front() == 5);
                };
                if (picks_one(i) && picks_one(j))
                    EXPECT_EQ(first[i], first[j]) << groups[i].front() << " and " << groups[j].front();
                else
                    EXPECT_NE(first[i], first[j])
                        << groups[i].front() << " and " << groups[j].front() << " at " << s.width();
            }
    }
    // Numbers outside 0..21 take the triangle.
    EXPECT_EQ(imaging::resize(source, 27, 19, 22), imaging::resize(source, 27, 19, 0));
    // The range is checked at both ends: -1 here and 22 above.
    EXPECT_EQ(imaging::resize(source, 27, 19, -1), imaging::resize(source, 27, 19, 0));
}

TEST_F(ImagingResample, AnyPictureFormatIsTakenAsRgb)
{
    const QImage source = imaging_fixture::test_picture(40, 30);
    const QImage::Format formats[] = {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888,
                                      QImage::Format_RGBX8888};
    for (auto format : formats) {
        // The source is opaque, so these formats hold the same colours and differ just in how they
        // are stored. RGB888 uses three bytes a pixel and RGBX8888 another byte order, so an
        // operation that read the rows as QRgb without converting first would give a different
        // picture.
        const QImage other = source.convertToFormat(format);
        EXPECT_EQ(imaging::resize(other, 17, 0, 15), imaging::resize(source, 17, 0, 15)) << format;
        EXPECT_EQ(imaging::rotate(other, 33, {}), imaging::rotate(source, 33, {})) << format;
        EXPECT_EQ(imaging::rotate(other, 90, {}), imaging::rotate(source, 90, {})) << format;
        EXPECT_EQ(imaging::border(other, 3), imaging::border(source, 3)) << format;
        // The result is RGB32 whatever came in, so callers need not convert it again.
        EXPECT_EQ(imaging::resize(other, 17, 0, 15).format(), QImage::Format_RGB32) << format;
    }
}

}  // namespace
