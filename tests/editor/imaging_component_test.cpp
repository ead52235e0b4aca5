// The imaging component as the commands use it: the undo of the last
// operation bit exact, refusals that leave the picture and its undo copy,
// red-eye reduction held to its rectangle, and an import that starts over.

#include "editor/imaging/component.h"
#include "editor/imaging/filters.h"
#include "editor/imaging/limits.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

class ImagingComponent : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }

    // Every pixel different, so that any shift or rounding shows.
    static QImage varied(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xff, (x * 5 + y * 53) & 0xff, (x * y * 7 + 13) & 0xff));
        return image;
    }
    // Red pupils (strongly red) on grey.
    static QImage grey_with_red_dots()
    {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(qRgb(128, 128, 128));
        image.setPixel(2, 2, qRgb(220, 30, 30));
        image.setPixel(15, 7, qRgb(220, 30, 30));
        return image;
    }
};

// Each kind of operation undone gives back the exact picture, its size
// included, and there is no second undo.
TEST_F(ImagingComponent, UndoBringsBackThePictureBitExact)
{
    using Op = bool (*)(imaging::Component&);
    const struct {
        const char* name;
        Op run;
    } ops[] =
        {
            {"blur", [](imaging::Component& c) { return c.blur(50, 7); }},
            {"gaussian", [](imaging::Component& c) { return c.blur_gaussian(300); }},
            {"despeckle", [](imaging::Component& c) { return c.despeckle(); }},
            {"gamma", [](imaging::Component& c) { return c.gamma(1.5); }},
            {"emboss", [](imaging::Component& c) { return c.emboss(45, 45, 4, false); }},
            {"canvas larger",
             [](imaging::Component& c) {
        return c.canvas(30, 20, {0x0000ff, 255}, 3, 4);
             }},
            {"canvas smaller",
             [](imaging::Component& c) {
        return c.canvas(5, 4, {0, 255}, -2, -1);
             }},
      {"rotate 30",
       [](imaging::Component& c) {
        return c.rotate(30, {0, 255});
       }},
        {"resize", [](imaging::Component& c) { return c.resize(7, 0, 15); }},
        };
    const QImage original = varied(17, 11);
    for (const auto& op : ops) {
        SCOPED_TRACE(op.name);
        imaging::Component c;
        c.import_picture(original);
        EXPECT_FALSE(c.can_undo());
        ASSERT_TRUE(op.run(c));
        EXPECT_NE(c.export_picture(), original);
        ASSERT_TRUE(c.undo());
        EXPECT_EQ(c.export_picture(), original);
        EXPECT_EQ(c.selection(), original.rect());
        EXPECT_FALSE(c.undo());
    }
}

// A canvas side below 1 or above 16384, and a result beyond the byte
// budget, change nothing: the picture and the undo copy of the operation
// before stay, and the refusal names its size.
TEST_F(ImagingComponent, RefusedCanvasLeavesPictureAndUndoCopy)
{
    const struct {
        int width, height;
        std::int64_t limit;
    } cases[] = {{16385, 10, 0}, {0, 10, 0}, {10, -3, 0}, {10, 16385, 0}, {400, 400, 40000}};
    const QImage original = varied(9, 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        imaging::reset_allocation_limit();
        imaging::Component component;
        component.import_picture(original);
        ASSERT_TRUE(component.gamma(0.5));
        const QImage before = component.export_picture();
        if (c.limit > 0)
            imaging::set_allocation_limit(c.limit);
        EXPECT_FALSE(component.canvas(c.width, c.height, {0, 255}, 0, 0));
        EXPECT_FALSE(component.refusal().isEmpty());
        EXPECT_EQ(component.refused_size(), QSize(c.width, c.height));
        EXPECT_EQ(component.export_picture(), before);
        // The undo copy is still the one of the gamma.
        ASSERT_TRUE(component.undo());
        EXPECT_EQ(component.export_picture(), original);
    }
}

// Red-eye reduction covers the rectangle from (left, top) to (right,
// bottom), the right and bottom edges left out, held to the picture; the
// whole picture is the rectangle after an import.
TEST_F(ImagingComponent, RedEyeOnlyInsideItsRectangle)
{
    const QImage original = grey_with_red_dots();
    const QImage whole = imaging::red_eye(original, 50, 50);
    ASSERT_NE(whole.pixel(2, 2), original.pixel(2, 2)) << "the fixture's dots count as red eyes";
    const struct {
        const char* name;
        int left, top, right, bottom;
        bool first_changed, second_changed;
    } cases[] = {
        {"whole", 0, 0, 20, 10, true, true},
        {"left half", 0, 0, 10, 10, true, false},
        {"right edge left out", 0, 0, 15, 10, true, false},
        {"right edge taken", 0, 0, 16, 8, true, true},
        {"beyond the picture", 10, 5, 400, 300, false, true},
        {"outside", 30, 30, 40, 40, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        imaging::Component component;
        component.import_picture(original);
        ASSERT_TRUE(component.red_eye(c.left, c.top, c.right, c.bottom, 50, 50));
        const QImage out = component.export_picture();
        EXPECT_EQ(out.pixel(2, 2), c.first_changed ? whole.pixel(2, 2) : original.pixel(2, 2));
        EXPECT_EQ(out.pixel(15, 7), c.second_changed ? whole.pixel(15, 7) : original.pixel(15, 7));
        EXPECT_EQ(out.pixel(8, 5), original.pixel(8, 5));
    }
    imaging::Component component;
    component.import_picture(original);
    EXPECT_EQ(component.selection(), QRect(0, 0, 20, 10));
}

// An import replaces the picture, drops the undo copy and the last
// refusal, and selects the whole new picture; an empty component refuses.
TEST_F(ImagingComponent, ImportStartsOver)
{
    imaging::Component c;
    EXPECT_TRUE(c.is_empty());
    EXPECT_FALSE(c.blur(50, 7));
    EXPECT_FALSE(c.refusal().isEmpty());

    c.import_picture(varied(8, 8));
    ASSERT_TRUE(c.soften(50));
    c.set_selection(QRect(1, 1, 2, 2));
    EXPECT_FALSE(c.canvas(0, 5, {0, 255}, 0, 0));

    const QImage next = varied(5, 3);
    c.import_picture(next);
    EXPECT_EQ(c.export_picture(), next);
    EXPECT_FALSE(c.can_undo());
    EXPECT_TRUE(c.refusal().isEmpty());
    EXPECT_EQ(c.selection(), QRect(0, 0, 5, 3));

    c.remove_image();
    EXPECT_TRUE(c.is_empty());
    EXPECT_FALSE(c.can_undo());
}

}  // namespace
