// The filters against ImageMagick 6 on the generated 640 x 480 picture:
// the mean and the largest difference per channel value over the whole
// result. A failing case keeps both pictures in the editor artifacts.

#include "editor/imaging/filters.h"
#include "imaging_fixture.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>

namespace {

// Runs the program's image filters and ImageMagick's convert on the same picture and holds the
// differences to set tolerances. Each test builds a table of cases, pairing a filter call with the
// convert arguments that should give the same result, and hands it to compare, which does the
// running and checking. The fixture resets the program state around each test and skips the test
// where convert is not available.
class ImagingFiltersImageMagickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        // A skip during SetUp keeps the test body from running, so compare is not reached without
        // convert; TearDown still runs.
        if (!imaging_fixture::have_convert()) {
            GTEST_SKIP() << "no " << imaging_fixture::convert_path().toStdString();
        }
    }
    void TearDown() override { reset_program_state(); }
};

// The mean and max bounds are inclusive, so 0 and 0 demand an identical picture.
struct Case {
    const char* name;
    std::function<QImage(const QImage&)> ours;
    QStringList convert_args;
    double mean;
    int max;
};

void compare(const std::vector<Case>& cases)
{
    const QImage input = imaging_fixture::test_picture();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const QImage theirs = imaging_fixture::run_convert(input, c.convert_args, &error);
        // A failed ASSERT returns from compare, so the cases after this one do not run; the
        // EXPECTs below let the loop go on.
        ASSERT_FALSE(theirs.isNull()) << error.toStdString();
        const QImage ours = c.ours(input);
        const auto d = imaging_fixture::difference(ours, theirs);
        std::cout << c.name << " " << c.convert_args.join(QLatin1Char(' ')).toStdString() << ": mean " << d.mean
                  << " max " << d.max << "\n";
        EXPECT_TRUE(d.same_size);
        EXPECT_LE(d.mean, c.mean);
        EXPECT_LE(d.max, c.max);
        // Repeats the three conditions above, since a failed EXPECT does not branch by itself.
        if (!d.same_size || d.mean > c.mean || d.max > c.max) {
            imaging_fixture::keep_pictures(QStringLiteral("filters-%1")
                                               .arg(QString::fromLatin1(c.name))
                                               .replace(QLatin1Char(' '), QLatin1Char('_')),
                                           ours, theirs);
        }
    }
}

TEST_F(ImagingFiltersImageMagickTest, NeighbourhoodFilters)
{
    // Convert takes radius x sigma: here sigma is the amount over 50 and the radius three sigmas,
    // so 100 gives 6x2 and 500 gives 30x10. Blur and sharpen run at 100, the full effect with none
    // of the input blended in.
    compare({
        {"blur_gaussian 100",
         [](const QImage& i) { return imaging::blur_gaussian(i, 100); },
         {"-gaussian-blur", "6x2"},
         0.5,
         1},
        {"blur_gaussian 500",
         [](const QImage& i) { return imaging::blur_gaussian(i, 500); },
         {"-gaussian-blur", "30x10"},
         0.5,
         1},
        {"blur 100", [](const QImage& i) { return imaging::blur(i, 100); }, {"-statistic", "Mean", "3x3"}, 0.5, 1},
        {"despeckle", [](const QImage& i) { return imaging::despeckle(i); }, {"-statistic", "Median", "3x3"}, 0, 0},
        {"sharpen 100",
         [](const QImage& i) { return imaging::sharpen(i, 100); },
         {"-morphology", "Convolve", "3x3: 0,-1,0 -1,5,-1 0,-1,0"},
         0,
         0},
    });
}

TEST_F(ImagingFiltersImageMagickTest, GammaAndBrightness)
{
    std::vector<Case> cases;
    for (double g : {0.5, 0.75, 1.25, 1.5}) {
        // The lambda copies g, because it runs in compare after this loop has ended.
        cases.push_back(
            {"gamma", [g](const QImage& i) { return imaging::gamma(i, g); }, {"-gamma", QString::number(g)}, 0.6, 1});
    }
    for (int b : {-50, 20, 100}) {
        cases.push_back({"brightness",
                         [b](const QImage& i) { return imaging::brightness_contrast(i, b, 0); },
                         {"-brightness-contrast", QStringLiteral("%1x0").arg(b)},
                         0.6,
                         1});
    }
    compare(cases);
}

// Highlights (threshold 8) is left to its golden: ImageMagick's threshold
// works differently.
TEST_F(ImagingFiltersImageMagickTest, UnsharpMask)
{
    // Color Etch's amount of 29 multiplies the small difference of the two
    // blur kernels at the hardest edges: a single channel value lands 3
    // away, so its largest difference is allowed 3.
    struct Setting {
        const char* name;
        double amount;
        double radius;
        int max;
    } settings[] = {{"normal", 1, 2.4, 2}, {"color etch", 29, 5, 3}, {"halo effect", 5, 10, 2}};
    std::vector<Case> cases;
    for (const auto& s : settings) {
        // The radius reaches three sigmas, rounded up: 2.4 gives 7.2, so 8, and the argument
        // becomes 8x2.4+1+0. The closing 0 matches the threshold of 0 passed to unsharp_mask.
        const int kernel = static_cast<int>(std::ceil(3 * s.radius));
        cases.push_back({s.name,
                         [s](const QImage& i) { return imaging::unsharp_mask(i, 0, s.amount, s.radius); },
                         {"-unsharp", QStringLiteral("%1x%2+%3+0").arg(kernel).arg(s.radius).arg(s.amount)},
                         0.5,
                         s.max});
    }
    compare(cases);
}

}  // namespace
