// The window icons compiled into the program: each classic icon number
// gives its own picture at every size of the desktop's icon theme.

#include "platform/gui/window_icons.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace {

QImage picture(const QIcon& icon, int size)
{
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// True when some pixel is neither fully transparent nor plain white: the
// icon holds a drawing, not an empty square.
bool has_drawing(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) > 0 && (qRed(p) < 200 || qGreen(p) < 200 || qBlue(p) < 200))
                return true;
        }
    return false;
}

TEST(WindowIcons, EachNumberHasItsOwnPictureAtEveryThemeSize)
{
    const int ids[] = {icon_resource::program, icon_resource::cover, icon_resource::text_cover};
    const QList<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256};
    for (int id : ids) {
        SCOPED_TRACE(id);
        const QIcon icon = resource_icon(id);
        ASSERT_FALSE(icon.isNull());
        const QList<QSize> available = icon.availableSizes();
        for (int size : sizes) {
            SCOPED_TRACE(size);
            // Rendered at that size, not scaled from another one.
            EXPECT_TRUE(available.contains(QSize(size, size)));
            const QImage image = picture(icon, size);
            EXPECT_EQ(image.size(), QSize(size, size));
            EXPECT_TRUE(has_drawing(image));
        }
    }
    // Three different pictures.
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            EXPECT_NE(picture(resource_icon(ids[a]), 32), picture(resource_icon(ids[b]), 32))
                << ids[a] << " " << ids[b];
}

// A window is given its icon long before anything draws it, and Qt asks
// then whether the icon is empty: that answer reads no picture. Only this
// test uses the image window's icon.
TEST(WindowIcons, AWindowGivenAnIconReadsItsPicturesOnlyWhenTheyAreDrawn)
{
    const int id = icon_resource::image_window;
    ASSERT_FALSE(icon_pictures_read(id));
    const QIcon icon = resource_icon(id);
    QWidget window;
    window.setWindowIcon(icon);
    window.show();
    EXPECT_FALSE(icon.isNull());
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_FALSE(icon_pictures_read(id));
    EXPECT_TRUE(has_drawing(picture(icon, 32)));
    EXPECT_TRUE(icon_pictures_read(id));
}

TEST(WindowIcons, NumbersWithoutAnIconGiveAnEmptyOne)
{
    for (int id : {0, -1, 999, 1001, 1023, 1107, 1109})
        EXPECT_TRUE(resource_icon(id).isNull()) << id;
}

}  // namespace
