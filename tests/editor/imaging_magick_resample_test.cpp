// Resize, turns, border and canvas against ImageMagick 6's convert on the
// generated test picture: the mean and largest difference per channel within
// the allowed bounds. A failing case keeps both pictures in the editor
// artifacts.

#include "editor/imaging/resample.h"
#include "imaging_fixture.h"
#include "support/program_state.h"

#include <gtest/gtest.h>


namespace {

// A skip in SetUp keeps the test body from running but not TearDown, so the program state is reset
// on machines without convert too.
class ImagingMagickResample : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        if (!imaging_fixture::have_convert())
            GTEST_SKIP() << "no " << imaging_fixture::convert_path().toStdString();
    }
    void TearDown() override { reset_program_state(); }
};

// Both limits are inclusive, so {0, 0, 0} demands equal pixels right up to the edges. A border
// above 0 leaves that many pixels along each edge out of the comparison.
struct Bound {
    double mean;
    int max;
    int border;
};

// Compares ours with what convert makes of the default test_picture, so ours must come from that
// same picture. The ASSERT leaves this helper alone: when convert fails for one case, the caller's
// loop still goes on to the next.
void expect_close(const QString& name, const QImage& ours, const QStringList& args, Bound bound)
{
    QString error;
    const QImage theirs = imaging_fixture::run_convert(imaging_fixture::test_picture(), args, &error);
    ASSERT_FALSE(theirs.isNull()) << name.toStdString() << ": " << error.toStdString();
    const auto d = imaging_fixture::difference(ours, theirs, bound.border);
    ::testing::Test::RecordProperty(name.toStdString(),
                                    QStringLiteral("mean %1 max %2").arg(d.mean, 0, 'f', 4).arg(d.max).toStdString());
    // The verdict is worked out before the expectations so that a failing pair is saved first.
    // With different sizes the mean and max are 0 and would pass, which is why same_size is part
    // of it.
    const bool ok = d.same_size && d.mean <= bound.mean && d.max <= bound.max;
    if (!ok)
        imaging_fixture::keep_pictures(name, ours, theirs);
    EXPECT_TRUE(d.same_size) << name.toStdString() << ": ours " << ours.width() << "x" << ours.height() << ", theirs "
                             << theirs.width() << "x" << theirs.height();
    EXPECT_LE(d.mean, bound.mean) << name.toStdString();
    EXPECT_LE(d.max, bound.max) << name.toStdString();
}

TEST_F(ImagingMagickResample, ResizeMethods)
{
    const struct {
        // The method number given to imaging::resize, paired with the convert filter that should
        // give the same picture. A wrong pair shows up as a difference beyond the bound.
        int method;
        const char* filter;
    } methods[] = {{0, "Triangle"}, {1, "Catrom"},    {16, "Mitchell"}, {15, "Lanczos"},
                   {18, "Hermite"}, {9, "Gaussian"},  {5, "Box"},       {11, "Spline"},
                   {17, "Sinc"},    {10, "Quadratic"}};  // ImageMagick's name for the Bell curve
    const struct {
        // One size halves the 640 x 480 source and the other enlarges it by half, so each kernel
        // is tried in both directions.
        QSize size;
        int border;
    } sizes[] = {{{320, 240}, 4}, {{960, 720}, 6}};
    const QImage source = imaging_fixture::test_picture();
    for (const auto& m : methods)
        for (const auto& s : sizes) {
            // The exclamation mark makes convert take the size as given instead of fitting the
            // picture inside it with its proportions kept.
            const QString geometry = QStringLiteral("%1x%2!").arg(s.size.width()).arg(s.size.height());
            expect_close(QStringLiteral("resize-%1-%2").arg(QLatin1String(m.filter)).arg(s.size.width()),
                         imaging::resize(source, s.size.width(), s.size.height(), m.method),
                         {QStringLiteral("-filter"), QLatin1String(m.filter), QStringLiteral("-resize"), geometry},
                         {0.5, 2, s.border});
        }
}

TEST_F(ImagingMagickResample, ResizeNearestIsExact)
{
    // Picking a pixel involves no arithmetic on colours, so any difference means that another
    // source pixel was chosen; hence the zero bounds without a border.
    const QImage source = imaging_fixture::test_picture();
    for (QSize s : {QSize(320, 240), QSize(960, 720)})
        expect_close(QStringLiteral("resize-Point-%1").arg(s.width()),
                     imaging::resize(source, s.width(), s.height(), 2),
                     {QStringLiteral("-filter"), QStringLiteral("Point"), QStringLiteral("-resize"),
                      QStringLiteral("%1x%2!").arg(s.width()).arg(s.height())},
                     {0, 0, 0});
}

TEST_F(ImagingMagickResample, QuarterTurnsAreExact)
{
    const QImage source = imaging_fixture::test_picture();
    // A quarter turn uncovers no new pixels, so the empty fill plays no part. At 90 and 270 the
    // sides swap to 480 x 640, which the size check covers as well.
    for (int degrees : {90, 180, 270})
        expect_close(QStringLiteral("rotate-%1").arg(degrees), imaging::rotate(source, degrees, {}),
                     {QStringLiteral("-rotate"), QString::number(degrees)}, {0, 0, 0});
}

TEST_F(ImagingMagickResample, FreeTurn)
{
    const QImage source = imaging_fixture::test_picture();
    // The red value is in the low byte, so this is the rgb(30,60,90) given to convert below.
    const imaging::ColorValue fill{30 + 60 * 256 + 90 * 65536, 255};
    for (int degrees : {45, -30}) {
        // Our picture is made first because its size sets the viewport and the target centre for
        // convert. The size is therefore not checked independently here. The SRT arguments are the
        // source centre, scale 1, the angle and the new centre: for a 792 x 792 result, the point
        // 320,240 lands on 396,396.
        const QImage ours = imaging::rotate(source, degrees, fill);
        expect_close(QStringLiteral("rotate-%1").arg(degrees), ours,
                     {QStringLiteral("-background"), QStringLiteral("rgb(30,60,90)"), QStringLiteral("-virtual-pixel"),
                      QStringLiteral("background"), QStringLiteral("-filter"), QStringLiteral("point"),
                      QStringLiteral("-interpolate"), QStringLiteral("bilinear"), QStringLiteral("-define"),
                      QStringLiteral("distort:viewport=%1x%2").arg(ours.width()).arg(ours.height()),
                      QStringLiteral("-distort"), QStringLiteral("SRT"),
                      QStringLiteral("%1,%2 1 %3 %4,%5")
                          .arg(source.width() / 2.0)
                          .arg(source.height() / 2.0)
                          .arg(degrees)
                          .arg(ours.width() / 2.0)
                          .arg(ours.height() / 2.0)},
                     {0.5, 1, 0});
    }
}

TEST_F(ImagingMagickResample, BorderAndCanvasAreExact)
{
    // The border adds 10 pixels on each side, so the 640 x 480 source becomes 660 x 500.
    const QImage source = imaging_fixture::test_picture();
    expect_close(
        QStringLiteral("border-10"), imaging::border(source, 10),
        {QStringLiteral("-bordercolor"), QStringLiteral("black"), QStringLiteral("-border"), QStringLiteral("10")},
        {0, 0, 0});
    const struct {
        QSize size;
        // Where the picture's top left corner goes on the canvas. The extent offset counts the
        // other way, so 20,30 is written as -20-30; the minus signs are fixed in the format, which
        // means these positions must not be negative. The last canvas leaves no room to the right
        // of the picture or below it.
        QPoint at;
    } canvases[] = {{{700, 520}, {20, 30}}, {{800, 600}, {0, 0}}, {{660, 500}, {20, 20}}};
    for (const auto& c : canvases)
        expect_close(
            QStringLiteral("canvas-%1x%2").arg(c.size.width()).arg(c.size.height()),
            imaging::canvas(source, c.size.width(), c.size.height(), {0xFFFFFF, 255}, c.at.x(), c.at.y()),
            {QStringLiteral("-background"), QStringLiteral("white"), QStringLiteral("-gravity"),
             QStringLiteral("northwest"), QStringLiteral("-extent"),
             QStringLiteral("%1x%2-%3-%4").arg(c.size.width()).arg(c.size.height()).arg(c.at.x()).arg(c.at.y())},
            {0, 0, 0});
}

}  // namespace
