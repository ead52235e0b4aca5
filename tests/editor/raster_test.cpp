// The editor's pixel drawing: exact pixels of lines, dots and shapes, the
// flood fill's connectivity and its span stack on a very long path, the
// clipping of block copies and the nearest stretch, and the view copy's
// rectangles.

#include "editor/raster.h"
#include "support/program_state.h"
#include "test_colors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The program state is reset before and after each test, so a case neither sees what an earlier
// one left behind nor leaves anything for tests that run later in the same process.
class Raster : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

QImage blank(int w, int h, QRgb colour = k_black)
{
    // QImage leaves new pixels uninitialised, so the fill has to come before anything is drawn or
    // compared. The 32-bit format matters too: the pixel tests at the end of these cases show that
    // narrower images are refused by the drawing functions.
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// The picture as rows of text: '.' for `ground`, '#' for `ink`, '?' else.
std::vector<std::string> art(const QImage& picture, QRgb ink = k_white, QRgb ground = k_black)
{
    std::vector<std::string> rows;
    for (int y = 0; y < picture.height(); ++y) {
        std::string row;
        for (int x = 0; x < picture.width(); ++x) {
            // For an RGB32 picture pixel() reports an alpha of 255 whatever was stored, so an ink
            // or ground colour has to be opaque to match here. A stray colour turns into '?' and
            // makes the comparison fail instead of passing as ground.
            const QRgb p = picture.pixel(x, y);
            row += p == ink ? '#' : p == ground ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Pictures worked out by hand. For "horizontal 2" the segment from (2, 3) to (5, 3) moves to y =
// 2.5 and x from 1.5 to 4.5. Rows 2 and 3 lie 0.5 from it, and the round ends of radius 1 reach
// 0.87 further, from 0.63 to 5.37, which gives columns 1 to 5.
TEST_F(Raster, LinesOfWidthsOneToThreeCoverTheirPixelsAndBothEnds)
{
    const struct {
        const char* name;
        double x1, y1, x2, y2;
        int width;
        // The rows also set the size of the picture, so all strings of one case need the same
        // length as the first; a shorter or longer one can never match.
        std::vector<std::string> expected;
    } rows[] = {
        {"horizontal 1", 1, 2, 5, 2, 1, {".......", ".......", ".#####.", "......."}},
        {"horizontal 1 backwards", 5, 2, 1, 2, 1, {".......", ".......", ".#####.", "......."}},
        {"vertical 1", 3, 1, 3, 3, 1, {".......", "...#...", "...#...", "...#..."}},
        {"diagonal 1", 1, 0, 4, 3, 1, {".#.....", "..#....", "...#...", "....#.."}},
        {"steep 1", 1, 0, 2, 3, 1, {".#.....", ".#.....", "..#....", "..#...."}},
        {"single point 1", 2, 2, 2, 2, 1, {".......", ".......", "..#....", "......."}},
        {"rounded ends 1", 0.5, 1.5, 2.5, 1.5, 1, {".......", ".......", "###....", "......."}},
        // Even widths lie half a pixel up and left: rows 2 and 3 for y = 3.
        {"horizontal 2", 2, 3, 5, 3, 2, {".......", ".......", ".#####.", ".#####.", "......."}},
        {"vertical 2", 3, 1, 3, 4, 2, {"..##...", "..##...", "..##...", "..##...", "..##...", "......."}},
        {"diagonal 2", 1, 1, 4, 4, 2, {"##....", "###...", ".###..", "..###.", "...##.", "......"}},
        {"horizontal 3", 2, 3, 5, 3, 3, {".......", ".......", ".######", ".######", ".######", "......."}},
        {"vertical 3", 2, 1, 2, 3, 3, {".###.", ".###.", ".###.", ".###.", ".###.", "....."}},
        {"diagonal 3", 1, 1, 4, 4, 3, {"###....", "####...", "#####..", ".#####.", "..####.", "...###.", "......."}},
    };
    for (const auto& r : rows) {
        QImage picture = blank(static_cast<int>(r.expected[0].size()), static_cast<int>(r.expected.size()));
        // At width 1 the ends go to whole pixels, halves to even: in "rounded ends 1" x runs from
        // 0.5 to 2.5, which become 0 and 2, and y = 1.5 becomes 2, hence columns 0 to 2 of row 2.
        // The backwards case holds the line to the same pixels when its ends are swapped.
        raster::draw_line(picture, r.x1, r.y1, r.x2, r.y2, r.width, k_white);
        EXPECT_EQ(art(picture), r.expected) << r.name;
    }
}

// An independent check of the wide pen: the expected answer comes from geometry alone and shares
// no code with draw_line. Width 1 is not in the list, since it follows the rounding of its ends
// shown in the exact pictures above.
TEST_F(Raster, WideLinesHoldEveryPixelNearTheSegment)
{
    // Against the distance to the segment measured for every pixel (even
    // widths half a pixel up and left), on lines of every slope, with
    // fractional and off-picture ends.
    const struct {
        double x1, y1, x2, y2;
    } lines[] = {
        {3, 4, 26, 9},    {3, 4, 8, 26},      {25, 2, 4, 27},           {14.3, 15.7, 14.6, 15.2},
        {-6, 10, 40, 13}, {12, -8, 15, 45},   {2.5, 2.5, 27.5, 27.5},   {20, 5, 20, 25},
        {5, 20, 25, 20},  {-10, -10, 45, 30}, {9.49, 3.51, 9.49, 3.51},
    };
    for (const auto& l : lines)
        for (const int width : {2, 3, 4, 5, 8, 13}) {
            QImage picture = blank(30, 30);
            raster::draw_line(picture, l.x1, l.y1, l.x2, l.y2, width, k_white);
            // A pixel counts by its centre, which lies on whole coordinates. An even width centred
            // on a whole coordinate would put its edges right on pixel centres, so the segment
            // moves by half a pixel: width 2 at y = 3 spans 1.5 to 3.5 and covers rows 2 and 3.
            const double shift = width % 2 == 0 ? 0.5 : 0.0;
            const double ax = l.x1 - shift, ay = l.y1 - shift, bx = l.x2 - shift, by = l.y2 - shift;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 30; ++x) {
                    const double vx = bx - ax, vy = by - ay;
                    // Zero for the case whose two ends are the same point. The projection below
                    // would then divide zero by zero, so t is set to 0 and the distance is the one
                    // to that point, which makes the expected shape a disc.
                    const double len2 = vx * vx + vy * vy;
                    // The position along the segment of the point closest to this pixel, 0 at one
                    // end and 1 at the other. Clamping makes pixels beyond an end measure to the
                    // end itself, so the expected line has round caps; without it the line would
                    // run on across the picture.
                    const double t = len2 == 0 ? 0 : std::clamp(((x - ax) * vx + (y - ay) * vy) / len2, 0.0, 1.0);
                    const double d = std::hypot(x - ax - t * vx, y - ay - t * vy);
                    // Pixels exactly on the edge are left out, because rounding could put them on
                    // either side. For example, the line from (2.5, 2.5) at width 2 starts at (2,
                    // 2) after the shift, and pixel (1, 2) is exactly 1 away, which is half the
                    // width.
                    if (std::abs(d - width / 2.0) < 1e-6)
                        continue;
                    // Two truth values are compared, so a missing pixel fails just as a surplus
                    // one does.
                    EXPECT_EQ(picture.pixel(x, y) == k_white, d < width / 2.0)
                        << l.x1 << "," << l.y1 << " to " << l.x2 << "," << l.y2 << " width " << width << " at " << x
                        << "," << y;
                }
        }
}

TEST_F(Raster, PenWidthsRoundHalvesToEven)
{
    const struct {
        double setting;
        int width;
    } rows[] = {{1, 1}, {2.5, 2}, {3.5, 4}, {36.5, 36}, {37.5, 38}, {0.4, 1}, {0.5, 1}, {1.5, 2}, {100, 100}};
    for (const auto& r : rows) {
        EXPECT_EQ(raster::pen_width(r.setting), r.width) << r.setting;
        // A horizontal line of that width covers exactly that many rows.
        QImage picture = blank(40, 120);
        raster::draw_line(picture, 5, 60, 30, 60, raster::pen_width(r.setting), k_white);
        int covered = 0;
        // Column 15 lies between the line's ends at 5 and 30, away from the round caps, so the
        // count there is the full width of the band.
        for (int y = 0; y < picture.height(); ++y)
            covered += picture.pixel(15, y) == k_white ? 1 : 0;
        EXPECT_EQ(covered, r.width) << r.setting;
    }
}

// The two axes are judged separately and the limit itself does not count as a move. From (10.5,
// 9.5) to (10, 10) is 0.71 in a straight line, yet neither axis exceeds 0.5, so the pen stays;
// 10.51 on one axis alone is enough to move it.
TEST_F(Raster, APenMovesOnlyBeyondHalfAPixel)
{
    const struct {
        int x, y;
        double cx, cy;
        bool moved;
    } rows[] = {
        {10, 10, 10, 10, false},   {10, 10, 10.5, 10, false},  {10, 10, 9.5, 10, false},    {10, 10, 10.5, 9.5, false},
        {10, 10, 10.51, 10, true}, {10, 10, 9.49, 10, true},   {10, 10, 10, 10.5001, true}, {10, 10, 10, 9.4999, true},
        {11, 10, 10, 10, true},    {-3, 4, -3.25, 4.5, false}, {-3, 4, -2.4, 4, true},
    };
    for (const auto& r : rows)
        EXPECT_EQ(raster::pen_moved(r.x, r.y, r.cx, r.cy), r.moved)
            << r.x << "," << r.y << " from " << r.cx << "," << r.cy;
}

TEST_F(Raster, DotsAreDiscsOfTheirDiameter)
{
    const struct {
        int width;
        std::vector<std::string> expected;
    } rows[] = {
        {1, {"......", "......", "......", "...#..", "......", "......"}},
        {2, {"......", "......", "..##..", "..##..", "......", "......"}},
        {3, {"......", "......", "..###.", "..###.", "..###.", "......"}},
        {4, {"......", "..##..", ".####.", ".####.", "..##..", "......"}},
    };
    for (const auto& r : rows) {
        QImage picture = blank(6, 6);
        raster::draw_dot(picture, 3, 3, r.width, k_white);
        EXPECT_EQ(art(picture), r.expected) << "diameter " << r.width;
    }
}

TEST_F(Raster, RectangleBordersAreCentredOnTheOutline)
{
    // Both corners belong to the box, so it covers columns 2 to 8 and rows 2 to 7, 7 by 6 pixels.
    // At width 3 the band reaches one pixel to either side of that outline and covers columns 1 to
    // 9 and rows 1 to 8, with square corners.
    const QRect box = raster::box_between({2, 2}, {8, 7});
    const struct {
        const char* name;
        raster::ShapeStyle style;
        int width;
        std::vector<std::string> expected;  // '#' foreground, 'o' background
    } rows[] = {
        {"border 1",
         raster::ShapeStyle::border,
         1,
         {"...........", "...........", "..#######..", "..#.....#..", "..#.....#..", "..#.....#..", "..#.....#..",
          "..#######..", "...........", "..........."}},
        {"border 3",
         raster::ShapeStyle::border,
         3,
         {"...........", ".#########.", ".#########.", ".#########.", ".###...###.", ".###...###.", ".#########.",
          ".#########.", ".#########.", "..........."}},
        {"border and fill 3",
         raster::ShapeStyle::border_and_fill,
         3,
         {"...........", ".#########.", ".#########.", ".#########.", ".###ooo###.", ".###ooo###.", ".#########.",
          ".#########.", ".#########.", "..........."}},
        {"border and fill 1",
         raster::ShapeStyle::border_and_fill,
         1,
         {"...........", "...........", "..#######..", "..#ooooo#..", "..#ooooo#..", "..#ooooo#..", "..#ooooo#..",
          "..#######..", "...........", "..........."}},
        {"fill ignores the width",
         raster::ShapeStyle::fill,
         9,
         {"...........", "...........", "..#######..", "..#######..", "..#######..", "..#######..", "..#######..",
          "..#######..", "...........", "..........."}},
    };
    for (const auto& r : rows) {
        QImage picture = blank(11, 10);
        // The foreground draws the border and the background the inside. With the style fill alone
        // it is the foreground that covers the box, edge pixels included, and a width of 9 does
        // not enlarge it.
        raster::draw_rectangle(picture, box, r.style, r.width, k_white, k_blue);
        // Blue is neither ink nor ground, so art() gives '?' for it. The loop turns just those
        // into 'o', and any other unexpected colour stays visible as '?'.
        std::vector<std::string> seen = art(picture);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) == k_blue)
                    seen[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'o';
        EXPECT_EQ(seen, r.expected) << r.name;
    }
}

TEST_F(Raster, BorderWidthsFromTheSettingRoundHalvesToEven)
{
    // Counted down the middle column through the top side: the band is the
    // rounded width, half of it above the box's top row.
    const struct {
        double setting;
        int rows;
    } settings[] = {{37.5, 38}, {36.5, 36}, {3, 3}};
    // The middle column is (60 + 260) / 2 = 160, where the ellipse touches the top of its box, so
    // both shapes have their upper band around row 60 and can share one expected value.
    const QRect box(QPoint(60, 60), QPoint(260, 220));
    for (const auto& r : settings)
        for (const bool ellipse : {false, true}) {
            QImage picture = blank(320, 280);
            const int width = raster::pen_width(r.setting);
            ellipse ? raster::ellipse_border(picture, box, width, k_white)
                    : raster::rectangle_border(picture, box, width, k_white);
            int first = -1;
            int covered = 0;
            // The scan ends at the box's middle row, (60 + 220) / 2 = 140, so the bottom side is
            // not counted as well. The widest band here, 38 rows, ends at row 78.
            for (int y = 0; y < 140; ++y)
                if (picture.pixel(160, y) == k_white) {
                    first = first < 0 ? y : first;
                    ++covered;
                }
            EXPECT_EQ(covered, r.rows) << r.setting << (ellipse ? " ellipse" : " rectangle");
            // The division is a whole-number one: width 38 starts 19 rows above the box, at 41,
            // and width 3 starts one row above, at 59. Count and first row together fix where the
            // band lies.
            EXPECT_EQ(first, 60 - r.rows / 2) << r.setting << (ellipse ? " ellipse" : " rectangle");
        }
}

TEST_F(Raster, BorderOnlyLeavesTheInsideUntouched)
{
    // The ground is red, unlike both drawing colours, so an inside painted in the background
    // colour by mistake would show.
    QImage picture = blank(12, 12, k_red);
    raster::draw_rectangle(picture, QRect(QPoint(1, 1), QPoint(10, 10)), raster::ShapeStyle::border, 1, k_white,
                           k_blue);
    raster::draw_ellipse(picture, QRect(QPoint(3, 3), QPoint(8, 8)), raster::ShapeStyle::border, 1, k_white, k_blue);
    // The first point lies inside the ellipse, the second between the ellipse and the rectangle,
    // and the third outside both.
    EXPECT_EQ(picture.pixel(5, 5), k_red);
    EXPECT_EQ(picture.pixel(2, 2), k_red);
    EXPECT_EQ(picture.pixel(0, 0), k_red);
}

// The curve runs through the centres of the box's edge pixels. In the 7 by 7 circle the centre is
// (3, 3) and the radius 3: pixel (2, 0) is 3.16 away and so within half a pixel of the curve,
// while (1, 0) is 3.61 away and stays empty.
TEST_F(Raster, EllipsesAreInscribedInTheirBox)
{
    const struct {
        const char* name;
        // The last case is a box of a single pixel, where both radii are 0 and the curve shrinks
        // to a point. One pixel must still appear.
        QRect box;
        raster::ShapeStyle style;
        int width;
        std::vector<std::string> expected;
    } rows[] = {
        {"circle border 1",
         QRect(QPoint(0, 0), QPoint(6, 6)),
         raster::ShapeStyle::border,
         1,
         {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}},
        {"circle fill",
         QRect(QPoint(0, 0), QPoint(6, 6)),
         raster::ShapeStyle::fill,
         1,
         {"..###..", ".#####.", "#######", "#######", "#######", ".#####.", "..###.."}},
        {"circle border 3 half outside the box",
         QRect(QPoint(2, 2), QPoint(8, 8)),
         raster::ShapeStyle::border,
         3,
         {"...........", "...#####...", "..#######..", ".#########.", ".###...###.", ".###...###.", ".###...###.",
          ".#########.", "..#######..", "...#####...", "..........."}},
        {"flat box",
         QRect(QPoint(1, 1), QPoint(7, 3)),
         raster::ShapeStyle::border,
         1,
         {".........", "..#####..", ".#.....#.", "..#####..", "........."}},
        {"one pixel box", QRect(2, 1, 1, 1), raster::ShapeStyle::border, 1, {".....", "..#..", "....."}},
    };
    for (const auto& r : rows) {
        QImage picture = blank(static_cast<int>(r.expected[0].size()), static_cast<int>(r.expected.size()));
        raster::draw_ellipse(picture, r.box, r.style, r.width, k_white, k_blue);
        EXPECT_EQ(art(picture), r.expected) << r.name;
    }
}

// Even widths are the delicate ones: their border moves half a pixel up and left, so at the lower
// right it reaches out least, and a fill that does not take this into account could show past it
// there.
TEST_F(Raster, TheFillNeverShowsOutsideItsBorder)
{
    // Odd and even widths on round, flat and tall boxes: every fill pixel's
    // side neighbours are fill or border, never the ground around the shape.
    const QRect boxes[] = {QRect(QPoint(8, 8), QPoint(20, 20)), QRect(QPoint(6, 10), QPoint(23, 15)),
                           QRect(QPoint(12, 5), QPoint(15, 24)), QRect(QPoint(9, 9), QPoint(18, 19))};
    for (const QRect& box : boxes)
        for (int width = 1; width <= 6; ++width)
            for (const bool ellipse : {false, true}) {
                QImage picture = blank(30, 30);
                ellipse
                    ? raster::draw_ellipse(picture, box, raster::ShapeStyle::border_and_fill, width, k_white, k_blue)
                    : raster::draw_rectangle(picture, box, raster::ShapeStyle::border_and_fill, width, k_white, k_blue);
                int leaks = 0;
                // The outermost rows and columns are skipped so that the four neighbours of a
                // pixel are always inside the 30 by 30 picture. The boxes with their widest
                // borders stay clear of that margin.
                for (int y = 1; y < 29; ++y)
                    for (int x = 1; x < 29; ++x)
                        if (picture.pixel(x, y) == k_blue)
                            for (const QPoint n :
                                 {QPoint(x - 1, y), QPoint(x + 1, y), QPoint(x, y - 1), QPoint(x, y + 1)})
                                leaks += picture.pixel(n) == k_black ? 1 : 0;
                EXPECT_EQ(leaks, 0) << (ellipse ? "ellipse " : "rectangle ") << box.x() << "," << box.y() << " "
                                    << box.width() << "x" << box.height() << " width " << width;
            }
}

TEST_F(Raster, EllipseBordersHoldThePixelsNearTheCurve)
{
    // Against the curve sampled densely: a pixel is in the border when its
    // centre lies within width / 2 of a sample (even widths half a pixel up
    // and left). Pixels within a hair of the edge are not judged.
    const QRect boxes[] = {QRect(QPoint(3, 3), QPoint(26, 26)), QRect(QPoint(2, 11), QPoint(27, 17)),
                           QRect(QPoint(13, 1), QPoint(15, 28)), QRect(QPoint(4, 6), QPoint(21, 25)),
                           QRect(QPoint(10, 14), QPoint(19, 14))};
    const double pi = std::acos(-1.0);
    for (const QRect& box : boxes)
        for (const int width : {1, 2, 3, 4, 7}) {
            // A new picture for each width, since the border of an earlier one would otherwise
            // remain and count as pixels of this one.
            QImage picture = blank(30, 30);
            raster::ellipse_border(picture, box, width, k_white);
            const double shift = width % 2 == 0 ? 0.5 : 0.0;
            // right() and bottom() name the last pixel inside the box, not the one after it. For
            // columns 3 to 26 the centre is 14.5 and the half axis 11.5; using width() for the
            // axis would make the curve half a pixel too large on every side.
            const double cx = (box.left() + box.right()) / 2.0 - shift;
            const double cy = (box.top() + box.bottom()) / 2.0 - shift;
            const double a = (box.right() - box.left()) / 2.0;
            // Zero for the last box, which is a single row. The curve then collapses to a segment
            // from column 10 to column 19, and the border has to follow that too.
            const double b = (box.bottom() - box.top()) / 2.0;
            std::vector<QPointF> samples;
            samples.reserve(3000);
            // On the longest half axis, 13.5, neighbouring samples are at most about 0.028 apart.
            // The nearest one can be half of that off along the curve, which at a distance of 0.5
            // lengthens the measured distance by only about 0.0002, well inside the tolerance used
            // below.
            for (int i = 0; i < 3000; ++i)
                samples.emplace_back(cx + a * std::cos(2 * pi * i / 3000), cy + b * std::sin(2 * pi * i / 3000));
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 30; ++x) {
                    double nearest = 1e9;
                    for (const QPointF& p : samples)
                        nearest = std::min(nearest, std::hypot(p.x() - x, p.y() - y));
                    // The measured distance is slightly too long because the curve is sampled, so
                    // pixels this close to the edge could be judged wrongly. The tolerance has to
                    // stay larger than the sampling error: with fewer samples it would have to
                    // grow.
                    if (std::abs(nearest - width / 2.0) < 2e-3)
                        continue;
                    EXPECT_EQ(picture.pixel(x, y) == k_white, nearest < width / 2.0)
                        << "box " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height() << " width "
                        << width << " at " << x << "," << y;
                }
        }
}

TEST_F(Raster, EveryDragDirectionGivesTheSameShape)
{
    const QPoint a(3, 4);
    const QPoint b(17, 12);
    const QPoint corners[][2] = {{a, b}, {b, a}, {{b.x(), a.y()}, {a.x(), b.y()}}, {{a.x(), b.y()}, {b.x(), a.y()}}};
    // Null until the first drag direction has been drawn. That picture then serves as the
    // reference for the other three.
    QImage first;
    for (const auto& c : corners) {
        const QRect box = raster::box_between(c[0], c[1]);
        // Both corners count: 17 - 3 + 1 = 15 columns and 12 - 4 + 1 = 9 rows, whichever corner
        // the drag began at.
        EXPECT_EQ(box, QRect(3, 4, 15, 9));
        QImage picture = blank(24, 20);
        raster::draw_ellipse(picture, box, raster::ShapeStyle::border_and_fill, 3, k_white, k_blue);
        raster::draw_rectangle(picture, box.adjusted(2, 2, -2, -2), raster::ShapeStyle::border, 2, k_red, k_blue);
        if (first.isNull())
            first = picture;
        EXPECT_EQ(picture, first) << c[0].x() << "," << c[0].y() << " to " << c[1].x() << "," << c[1].y();
    }
}

// Clipping must drop pixels and leave the geometry alone. If an end of the line were pulled back
// to the picture's edge before drawing, its slope would change and pixels well inside would
// differ.
TEST_F(Raster, ShapesBeyondTheEdgeAreClippedNotMoved)
{
    // The same shapes drawn well inside a larger picture give the pixels the
    // clipped ones must show.
    const QRect box(QPoint(-5, -3), QPoint(10, 8));
    for (const int width : {1, 2, 5}) {
        QImage clipped = blank(12, 12);
        raster::draw_ellipse(clipped, box, raster::ShapeStyle::border_and_fill, width, k_white, k_blue);
        // All four edges move by one, so this shifts the box without resizing it. Its right side
        // then falls on column 11, the last of the clipped picture, and part of a wider band lies
        // beyond it.
        raster::draw_rectangle(clipped, box.adjusted(1, 1, 1, 1), raster::ShapeStyle::border, width, k_red, k_blue);
        raster::draw_line(clipped, -4, -6, 11, 14, width, k_white);
        QImage whole = blank(40, 40);
        // The offset leaves room on all sides, so nothing is cut off in the large picture. The
        // coordinates of its line further down are those of the clipped one plus 20: (-4, -6)
        // becomes (16, 14).
        const QPoint o(20, 20);
        raster::draw_ellipse(whole, box.translated(o), raster::ShapeStyle::border_and_fill, width, k_white, k_blue);
        raster::draw_rectangle(whole, box.adjusted(1, 1, 1, 1).translated(o), raster::ShapeStyle::border, width, k_red,
                               k_blue);
        raster::draw_line(whole, 16, 14, 31, 34, width, k_white);
        // Point (0, 0) of the small picture is (20, 20) in the large one, so this 12 by 12 cut is
        // exactly what the clipped drawing has to show.
        EXPECT_EQ(clipped, whole.copy(QRect(o, QSize(12, 12)))) << "width " << width;
    }
}

QImage ring(int size)
{
    // The black outline sits one pixel in from the edge and leaves a white margin all round it.
    // For size 8 it runs along 1 and 6 with the inside from 2 to 5, so a fill that gets out has
    // somewhere to show.
    QImage picture = blank(size, size, k_white);
    raster::rectangle_border(picture, QRect(QPoint(1, 1), QPoint(size - 2, size - 2)), 1, k_black);
    return picture;
}

TEST_F(Raster, FloodFillJoinsSideNeighboursOnly)
{
    const struct {
        const char* name;
        // Opening the corner (1, 1) joins it to the outer margin through (0, 1) and (1, 0), but
        // the inside touches it only diagonally at (2, 2). A fill that also went to diagonal
        // neighbours would escape there.
        QPoint gap;
        bool escapes;
    } rows[] = {
        {"closed ring", {-1, -1}, false},
        {"diagonal gap at the corner", {1, 1}, false},
        {"gap in the top side", {3, 1}, true},
        {"gap in the left side", {1, 4}, true},
    };
    for (const auto& r : rows) {
        QImage picture = ring(8);
        // For the closed ring the gap lies outside the picture, where set_pixel writes nothing, so
        // the ring stays whole.
        raster::set_pixel(picture, r.gap.x(), r.gap.y(), k_white);
        EXPECT_TRUE(raster::flood_fill(picture, 3, 3, k_red)) << r.name;
        EXPECT_EQ(picture.pixel(4, 4), k_red) << r.name;
        EXPECT_EQ(picture.pixel(2, 2), k_red) << r.name;
        // Opposite corners of the margin: once the fill is out it has to run all the way round the
        // ring, not just spread next to the gap.
        EXPECT_EQ(picture.pixel(0, 0), r.escapes ? k_red : k_white) << r.name;
        EXPECT_EQ(picture.pixel(7, 7), r.escapes ? k_red : k_white) << r.name;
        EXPECT_EQ(picture.pixel(1, 2), k_black) << r.name;
    }
}

TEST_F(Raster, FloodFillTakesExactlyTheSeedColour)
{
    // One level of red apart is another colour: the fill stops there, and
    // what lies beyond it stays.
    QImage picture = blank(6, 1);
    picture.setPixel(3, 0, 0xFF010000);
    // The seed lies in the middle of its run, so the fill has to go both ways, to columns 0 and 2.
    // Columns 4 and 5 have the seed's colour too but are cut off by column 3.
    EXPECT_TRUE(raster::flood_fill(picture, 1, 0, k_red));
    const QRgb expected[] = {k_red, k_red, k_red, 0xFF010000, k_black, k_black};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(picture.pixel(x, 0), expected[x]) << x;
}

// The result tells the caller whether any pixel changed. A fill with the seed's own colour has to
// be caught early: painted pixels would look just like unpainted ones, so the search could not
// tell where it had already been.
TEST_F(Raster, FloodFillThatChangesNothingSaysSo)
{
    QImage picture = ring(6);
    // One picture serves all rows of the table, which works only because none of the calls may
    // change it.
    const QImage before = picture;
    const struct {
        const char* name;
        QPoint at;
        QRgb colour;
    } rows[] = {
        {"already that colour", {2, 2}, k_white},
        {"left of the picture", {-1, 2}, k_red},
        {"below the picture", {2, 6}, k_red},
        {"right of the picture", {6, 0}, k_red},
    };
    for (const auto& r : rows) {
        EXPECT_FALSE(raster::flood_fill(picture, r.at.x(), r.at.y(), r.colour)) << r.name;
        EXPECT_EQ(picture, before) << r.name;
    }
}

// A fill that called itself for each pixel would go millions of calls deep here and run out of
// stack, so the pending work has to be kept in storage that can grow.
TEST_F(Raster, FloodFillFollowsAOnePixelSerpentineOverTheWholePicture)
{
    // A path one pixel wide that runs along every other row (or column) and
    // turns at alternate ends: 12 million pixels in one 4-connected line.
    for (const bool by_rows : {true, false}) {
        const int w = 6000;
        const int h = 4000;
        QImage picture = blank(w, h);
        // Both directions give 12 million pixels, 2000 rows of 6000 or 3000 columns of 4000, but
        // load the fill differently. Along the rows a horizontal run is 6000 pixels long; along
        // the columns nearly all runs are a single pixel, so each step down is a run of its own.
        const int lines = by_rows ? h : w;
        const int length = by_rows ? w : h;
        for (int i = 0; i < lines; i += 2) {
            for (int j = 0; j < length; ++j)
                by_rows ? picture.setPixel(j, i, k_white) : picture.setPixel(i, j, k_white);
            if (i + 1 < lines) {
                const int turn = (i / 2) % 2 == 0 ? length - 1 : 0;
                by_rows ? picture.setPixel(turn, i + 1, k_white) : picture.setPixel(i + 1, turn, k_white);
            }
        }
        // The expected picture is made by recolouring every white pixel without following the
        // path, so a fill that stops partway is caught wherever it stops. scanLine() detaches this
        // copy, so the picture to be filled stays white.
        QImage expected = picture;
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(expected.scanLine(y));
            for (int x = 0; x < w; ++x)
                if (line[x] == k_white)
                    line[x] = k_red;
        }
        EXPECT_TRUE(raster::flood_fill(picture, 0, 0, k_red)) << by_rows;
        EXPECT_TRUE(picture == expected) << (by_rows ? "rows" : "columns");
    }
}

// Distinct pixels: 0xFF000000 + 16 * y + x + 1.
QImage serially_numbered(int w, int h)
{
    QImage picture(w, h, QImage::Format_RGB32);
    // The numbers are distinct only while the width is at most 16: (16, 0) and (0, 1) would both
    // get 17. The added 1 keeps pixel (0, 0) apart from the black ground, so a copied pixel never
    // looks like an untouched one.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, 0xFF000000u + static_cast<QRgb>(16 * y + x + 1));
    return picture;
}

TEST_F(Raster, BlockCopiesAreClippedAtEveryEdge)
{
    const QImage from = serially_numbered(5, 4);
    const struct {
        const char* name;
        QPoint at;
        QRect source;
    } rows[] = {
        {"inside", {1, 1}, {0, 0, 5, 4}},
        {"past the left", {-2, 1}, {0, 0, 5, 4}},
        {"past the right", {4, 1}, {0, 0, 5, 4}},
        {"past the top", {1, -3}, {0, 0, 5, 4}},
        {"past the bottom", {1, 5}, {0, 0, 5, 4}},
        {"all four", {-1, -1}, {0, 0, 5, 4}},
        {"source past its left and top", {2, 2}, {-2, -1, 4, 4}},
        {"source past its right and bottom", {0, 0}, {3, 2, 4, 4}},
        {"wholly outside", {7, 0}, {0, 0, 5, 4}},
        {"empty source", {1, 1}, {2, 2, 0, 3}},
    };
    for (const auto& r : rows) {
        QImage to = blank(7, 6);
        raster::copy_block(to, r.at, from, r.source);
        for (int y = 0; y < to.height(); ++y)
            for (int x = 0; x < to.width(); ++x) {
                // The source pixel that belongs here, found by going backwards from the target.
                // With the block at (2, 2) and a source starting at (-2, -1), pixel (4, 3) takes
                // (0, 0): the cut-off part of the source leaves a gap in the target, and the rest
                // does not move up to fill it.
                const QPoint s = QPoint(x, y) - r.at + r.source.topLeft();
                // A pixel is written only if it lies in the requested block and that place exists
                // in the source picture. Everything else must still be black, which also covers
                // the empty source.
                const bool copied = r.source.contains(s) && from.rect().contains(s);
                EXPECT_EQ(to.pixel(x, y), copied ? from.pixel(s) : k_black) << r.name << " at " << x << "," << y;
            }
    }
}

TEST_F(Raster, BlockCopyWithinOnePictureReadsTheAreaAsItWas)
{
    const QImage original = serially_numbered(6, 6);
    const struct {
        const char* name;
        QPoint at;
        QRect source;
    } rows[] = {
        {"down one", {0, 1}, {0, 0, 6, 4}},
        {"up one", {0, 0}, {0, 1, 6, 4}},
        {"right and down", {2, 1}, {0, 0, 4, 4}},
        {"left and up", {0, 0}, {1, 2, 5, 4}},
    };
    for (const auto& r : rows) {
        QImage picture = original;
        // Source and target are the same picture and the areas overlap. In "down one" rows 0 to 3
        // go to rows 1 to 4: copied from the top down, row 1 would be overwritten before it is
        // read and row 0 would be repeated. "Up one" goes wrong in the opposite order.
        raster::copy_block(picture, r.at, picture, r.source);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const QPoint s = QPoint(x, y) - r.at + r.source.topLeft();
                // Pixels outside the target area keep their old value, even where they belonged to
                // the source: this is a copy, not a move.
                const QRgb want = r.source.contains(s) ? original.pixel(s) : original.pixel(x, y);
                EXPECT_EQ(picture.pixel(x, y), want) << r.name << " at " << x << "," << y;
            }
    }
}

TEST_F(Raster, StretchRepeatsOrDropsPixels)
{
    const QImage from = serially_numbered(2, 2);
    QImage to = blank(4, 4);
    raster::stretch(to, QRect(0, 0, 4, 4), from, QRect(0, 0, 2, 2));
    const QRgb a = from.pixel(0, 0), b = from.pixel(1, 0), c = from.pixel(0, 1), d = from.pixel(1, 1);
    const QRgb expected[4][4] = {{a, a, b, b}, {a, a, b, b}, {c, c, d, d}, {c, c, d, d}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(to.pixel(x, y), expected[y][x]) << x << "," << y;

    QImage half = blank(2, 2);
    // Halving takes source pixel 1 * 4 / 2 = 2 for target pixel 1, so columns and rows 0 and 2
    // survive and nothing is averaged.
    raster::stretch(half, QRect(0, 0, 2, 2), serially_numbered(4, 4), QRect(0, 0, 4, 4));
    const QImage big = serially_numbered(4, 4);
    EXPECT_EQ(half.pixel(1, 1), big.pixel(2, 2));
    EXPECT_EQ(half.pixel(1, 0), big.pixel(2, 0));
}

TEST_F(Raster, StretchMatchesAPixelByPixelReference)
{
    const QImage from = serially_numbered(9, 7);
    const struct {
        QRect target;
        QRect source;
    } rows[] = {
        {{0, 0, 18, 14}, {0, 0, 9, 7}},   {{0, 0, 12, 10}, {2, 1, 4, 5}}, {{3, 2, 5, 4}, {0, 0, 9, 7}},
        {{-4, -3, 20, 16}, {1, 1, 7, 5}}, {{5, 4, 20, 20}, {0, 0, 9, 7}}, {{0, 0, 13, 11}, {-2, -2, 9, 9}},
        {{2, 2, 7, 5}, {5, 3, 7, 6}},     {{0, 0, 3, 3}, {0, 0, 9, 7}},
    };
    for (const auto& r : rows) {
        QImage to = blank(14, 12);
        raster::stretch(to, r.target, from, r.source);
        for (int y = 0; y < to.height(); ++y)
            for (int x = 0; x < to.width(); ++x) {
                QRgb want = k_black;
                // Inside the target the offsets are never negative, so the whole-number divisions
                // below round down. The offset is taken from the target's own corner even if that
                // is outside the picture: for the target starting at -4, 20 wide, column 0 reads 1
                // + 4 * 7 / 20 = 2.
                if (r.target.contains(x, y)) {
                    const int sx = r.source.x() + (x - r.target.x()) * r.source.width() / r.target.width();
                    const int sy = r.source.y() + (y - r.target.y()) * r.source.height() / r.target.height();
                    // Places outside the source picture leave the target as it was. With the
                    // source starting at -2, 9 wide on 13, columns 0 to 2 stay black and column 3
                    // is the first to read source column 0.
                    if (from.rect().contains(sx, sy))
                        want = from.pixel(sx, sy);
                }
                // An assertion that ends the test at the first wrong pixel, as one wrong step
                // usually shifts many pixels after it.
                ASSERT_EQ(to.pixel(x, y), want)
                    << "target " << r.target.x() << "," << r.target.y() << " " << r.target.width() << "x"
                    << r.target.height() << " at " << x << "," << y;
            }
    }
}

TEST_F(Raster, ViewCopyBlocksAtExactlyOneHundredAndStretchesTheVisiblePartElse)
{
    const struct {
        const char* name;
        double zoom;
        int h, v;
        QSize viewport;
        // First whether a plain block copy will do, then the target and the source rectangle. When
        // stretching, the target is the visible part at its scrolled position and the source is
        // that part divided by the zoom: at 200 % the 300 by 200 at (30, 10) comes from 150 by 100
        // at (15, 5).
        raster::ViewCopy expected;
    } rows[] = {
        {"200 %", 200, 30, 10, {300, 200}, {false, {30, 10, 300, 200}, {15, 5, 150, 100}}},
        {"300 %, source x rounded", 300, 50, 0, {300, 200}, {false, {50, 0, 300, 200}, {17, 0, 100, 67}}},
        {"width 12.5 to even", 200, 0, 0, {25, 40}, {false, {0, 0, 25, 40}, {0, 0, 12, 20}}},
        {"exactly 100", 100, 30, 10, {300, 200}, {true, {0, 0, 640, 480}, {0, 0, 640, 480}}},
        {"100.0001 stretches", 100.0001, 30, 10, {300, 200}, {false, {30, 10, 300, 200}, {30, 10, 300, 200}}},
    };
    // Source values go to the nearest whole number, halves to even: at 300 % 50 / 3 = 16.67 gives
    // 17, and at 200 % 25 / 2 = 12.5 gives 12. At exactly 100 the whole 640 by 480 picture is
    // copied regardless of scroll, while 100.0001 yields equal rectangles but still stretches.
    for (const auto& r : rows)
        EXPECT_EQ(raster::view_copy(r.zoom, r.h, r.v, r.viewport, {640, 480}), r.expected) << r.name;
}

TEST_F(Raster, PixelsOutsideThePictureAreNeitherReadNorWritten)
{
    QImage picture = blank(4, 3);
    const QImage before = picture;
    // One step past each side. Coordinates equal to the width or height, 4 and 3, are already
    // outside; the last valid pixel is (3, 2), tried below.
    for (const QPoint p : {QPoint(-1, 0), QPoint(4, 0), QPoint(0, -1), QPoint(0, 3)}) {
        EXPECT_FALSE(raster::pixel_at(picture, p.x(), p.y()).has_value());
        EXPECT_FALSE(raster::set_pixel(picture, p.x(), p.y(), k_red));
    }
    EXPECT_EQ(picture, before);
    EXPECT_TRUE(raster::set_pixel(picture, 3, 2, k_red));
    EXPECT_EQ(raster::pixel_at(picture, 3, 2), k_red);
}

TEST_F(Raster, OtherFormatsAreConvertedBeforeDrawing)
{
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColorTable({k_black, k_white});
    indexed.fill(1);
    // The image is converted in place, and its colour table is resolved on the way: index 1
    // becomes white.
    ASSERT_TRUE(raster::as_drawable(indexed));
    EXPECT_EQ(indexed.format(), QImage::Format_RGB32);
    EXPECT_EQ(raster::pixel_at(indexed, 2, 2), k_white);

    QImage alpha(2, 2, QImage::Format_ARGB32);
    alpha.fill(0x80102030);
    // ARGB32 already has 32 bits per pixel, so it keeps its format and its alpha of 0x80.
    ASSERT_TRUE(raster::as_drawable(alpha));
    EXPECT_EQ(alpha.format(), QImage::Format_ARGB32);
    EXPECT_EQ(raster::pixel_at(alpha, 1, 1), 0x80102030u);

    QImage none;
    // A null image cannot be made drawable, so the caller has to look at the result before
    // drawing.
    EXPECT_FALSE(raster::as_drawable(none));

    // Unconverted narrow pixels are left alone rather than overrun.
    QImage narrow(5, 5, QImage::Format_Indexed8);
    narrow.setColorTable({k_black, k_white});
    narrow.fill(0);
    const QImage before = narrow;
    // A row of five 8-bit pixels takes 8 bytes with its padding, while five 32-bit pixels need 20.
    // Writing QRgb values here would run into the following rows and past the end of the buffer,
    // so each function has to check the format itself.
    EXPECT_FALSE(raster::flood_fill(narrow, 2, 2, k_red));
    raster::draw_line(narrow, 0, 0, 4, 4, 3, k_red);
    raster::draw_ellipse(narrow, QRect(0, 0, 5, 5), raster::ShapeStyle::border_and_fill, 2, k_red, k_blue);
    raster::copy_block(narrow, {0, 0}, serially_numbered(5, 5), QRect(0, 0, 5, 5));
    raster::stretch(narrow, QRect(0, 0, 5, 5), serially_numbered(2, 2), QRect(0, 0, 2, 2));
    EXPECT_EQ(narrow, before);
}

}  // namespace
