// The imaging size limits, the fill colour of new pixels and the row bands:
// the refusals by side and by bytes, the budget a test lowers, the colour
// laid over white, and every row done once whatever the split.

#include "editor/imaging/fill.h"
#include "editor/imaging/limits.h"
#include "editor/imaging/rows.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

class ImagingLimits : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

TEST_F(ImagingLimits, RefusalsBySideAndBytes)
{
    // At four bytes a pixel, 40 x 25 takes exactly 4000 bytes and passes, while 41 x 25 takes 4100
    // and is refused: the limit itself is still allowed.
    imaging::set_allocation_limit(4000);  // 1000 pixels
    const struct {
        int width, height;
        bool refused;
    } rows[] = {{1, 1, false}, {1000, 1, false}, {1001, 1, true}, {40, 25, false},  {41, 25, true},
                {0, 10, true}, {10, 0, true},    {-1, 5, true},   {16385, 1, true}, {1, 16385, true}};
    for (const auto& r : rows) {
        QString reason;
        const QImage made = imaging::make_picture(r.width, r.height, &reason);
        EXPECT_EQ(made.isNull(), r.refused) << r.width << "x" << r.height;
        // The reason is filled exactly when the picture is null, so callers may test either one.
        EXPECT_EQ(!reason.isEmpty(), r.refused) << r.width << "x" << r.height;
        if (r.refused) {
            EXPECT_TRUE(reason.contains(QStringLiteral("%1 x %2").arg(r.width).arg(r.height))) << reason.toStdString();
        } else {
            EXPECT_EQ(made.size(), QSize(r.width, r.height));
            EXPECT_EQ(made.format(), QImage::Format_RGB32);
        }
    }
    imaging::reset_allocation_limit();
    EXPECT_EQ(imaging::allocation_limit(), std::int64_t{1} << 30);
    // 16384 x 16384 x 4 is 2^30 bytes, so the largest square meets the side cap and the default
    // budget at once.
    EXPECT_TRUE(imaging::refusal(16384, 16384).isEmpty());  // exactly 1 GiB
    EXPECT_FALSE(imaging::refusal(16385, 16384).isEmpty());
}

TEST_F(ImagingLimits, FillIsTheColourOverWhite)
{
    const struct {
        // Red sits in the low byte and blue in the high one, the reverse of QRgb: 0x1E140A is red
        // 10, green 20, blue 30.
        std::int32_t color;
        // Values outside 0 to 255 act as the nearest end, so 300 is opaque and -20 leaves white.
        // At 51, a fifth of 255, red 10 becomes 255 - 245 / 5 = 206.
        int opacity;
        QRgb rgb;
    } rows[] =
        {
            {0x000000, 255, qRgb(0, 0, 0)},       {0x000000, 0, qRgb(255, 255, 255)},
            {0x0000FF, 255, qRgb(255, 0, 0)},     {0xFF0000, 255, qRgb(0, 0, 255)},
            {0x000000, 128, qRgb(127, 127, 127)},  // 255 - 128
            {0x000000, 1, qRgb(254, 254, 254)},   {0x1E140A, 51, qRgb(206, 208, 210)},
            {0x000000, 300, qRgb(0, 0, 0)},       {0x000000, -20, qRgb(255, 255, 255)},
            {0x0A0A0A, 127, qRgb(133, 133, 133)},  // 255 - 245 x 127 / 255 = 132.98...
        };
    for (const auto& r : rows)
        EXPECT_EQ(imaging::fill_rgb({r.color, r.opacity}), r.rgb)
            << std::hex << r.color << " " << std::dec << r.opacity;
}

TEST_F(ImagingLimits, EveryRowOnceWhateverTheCount)
{
    for (int count : {0, 1, 31, 32, 33, 100, 1000, 4099}) {
        // Atomic counters keep the count right even if bands run on several threads and two of
        // them overlap.
        std::vector<std::atomic<int>> done(static_cast<size_t>(count));
        // A band runs from first up to but not including end; counting end as well would mark the
        // rows where bands meet twice.
        imaging::for_rows(count, [&done](int first, int end) {
            for (int y = first; y < end; ++y)
                done[static_cast<size_t>(y)]++;
        });
        // The counters are read straight after the call, so for_rows must have finished its bands
        // before it returns.
        for (int y = 0; y < count; ++y)
            ASSERT_EQ(done[static_cast<size_t>(y)].load(), 1) << "row " << y << " of " << count;
    }
}

}  // namespace
