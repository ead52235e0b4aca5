// What the user sees of an image window: a large picture of four coloured
// quadrants opens fitted with each colour at its place, and at 200 %
// scrolled to the middle the four colours meet at the viewport's centre.
// The views are kept in the build folder's artifacts/editor.

#include "editor/ui/frm_img_tool.h"
#include "image_ui_fixture.h"
#include "support/pdf_tools.h"

#include <QScrollBar>

#include <cstdlib>

namespace {

class ImageViewScreens : public ImageUiFixture {};

// The first column of the row, from left, whose colour is not the one at
// the row's start; -1 when the row is of one colour.
int first_change(const QImage& image, int y, int from_x, int to_x)
{
    const QRgb start = image.pixel(from_x, y);
    for (int x = from_x; x < to_x; ++x)
        if (image.pixel(x, y) != start)
            return x;
    return -1;
}

int first_change_down(const QImage& image, int x, int from_y, int to_y)
{
    const QRgb start = image.pixel(x, from_y);
    for (int y = from_y; y < to_y; ++y)
        if (image.pixel(x, y) != start)
            return y;
    return -1;
}

TEST_F(ImageViewScreens, LargePictureOpensFittedWithEachColourAtItsPlace)
{
    frm_img_tool* w = open(quadrants({2400, 1600}), QStringLiteral("/pictures/quadrants.png"));
    ASSERT_EQ(w->GetZoomFactor(), 30);
    settle();
    const QImage view = w->grab_view().convertToFormat(QImage::Format_RGB32);
    main->grab().save(fresh_artifact("editor", "quadrants_fitted.png"));
    view.save(fresh_artifact("editor", "quadrants_fitted_view.png"));

    // The picture's inner area inside the viewport.
    const QPoint origin = w->PaintArea->pos() + QPoint(ImageViewSurface::k_edge, ImageViewSurface::k_edge);
    const QSize inner = w->view_inner_size();
    ASSERT_EQ(inner, QSize(720, 480));
    const struct {
        double fx, fy;
        QColor colour;
    } rows[] = {{0.25, 0.25, Qt::red},    {0.75, 0.25, Qt::green}, {0.25, 0.75, Qt::blue},
                {0.75, 0.75, Qt::yellow}, {0.02, 0.02, Qt::red},   {0.98, 0.98, Qt::yellow}};
    for (const auto& r : rows) {
        const QPoint at = origin + QPoint(int(inner.width() * r.fx), int(inner.height() * r.fy));
        EXPECT_EQ(view.pixelColor(at), r.colour) << r.fx << "," << r.fy;
    }
    // The colours meet at the middle of the picture on the view.
    const int y = origin.y() + inner.height() / 4;
    EXPECT_NEAR(first_change(view, y, origin.x() + 2, origin.x() + inner.width()), origin.x() + 360, 1);
}

TEST_F(ImageViewScreens, AtTwoHundredScrolledToTheMiddleTheColoursMeetAtTheCentre)
{
    frm_img_tool* w = open(quadrants({2400, 1600}), QStringLiteral("/pictures/quadrants.png"));
    main->ZoomFactor = 200;
    w->set_zoom(0, 0);
    w->RealignZoom(0.5, 0.5);
    settle();
    ASSERT_EQ(w->GetZoomFactor(), 200);
    const QImage view = w->grab_view().convertToFormat(QImage::Format_RGB32);
    main->grab().save(fresh_artifact("editor", "quadrants_200_middle.png"));
    view.save(fresh_artifact("editor", "quadrants_200_middle_view.png"));

    const int cx = view.width() / 2;
    const int cy = view.height() / 2;
    // From a few pixels in: the view surface's edge may show at the
    // viewport's first column and row.
    const int meet_x = first_change(view, cy - 20, 4, view.width());
    const int meet_y = first_change_down(view, cx - 20, 4, view.height());
    EXPECT_LE(std::abs(meet_x - cx), 2) << meet_x << " against " << cx;
    EXPECT_LE(std::abs(meet_y - cy), 2) << meet_y << " against " << cy;
    EXPECT_EQ(view.pixelColor(cx - 10, cy - 10), QColor(Qt::red));
    EXPECT_EQ(view.pixelColor(cx + 10, cy - 10), QColor(Qt::green));
    EXPECT_EQ(view.pixelColor(cx - 10, cy + 10), QColor(Qt::blue));
    EXPECT_EQ(view.pixelColor(cx + 10, cy + 10), QColor(Qt::yellow));
}

}  // namespace
