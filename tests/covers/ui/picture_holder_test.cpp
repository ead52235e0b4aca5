// A cover window's picture holder: it shows its picture stretched over the
// whole box at every size the box takes, scaling from its reduced copy, a
// new picture replaces that copy, and the picture it was given stays whole.

#include "covers/ui/picture_holder.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <cstdlib>

namespace {

const QRgb k_quarters[4] = {qRgb(220, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 220), qRgb(230, 220, 40)};

// Red top left, green top right, blue bottom left, yellow bottom right.
QImage quarters(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, QColor(k_quarters[0]));
    painter.fillRect(w, 0, size.width() - w, h, QColor(k_quarters[1]));
    painter.fillRect(0, h, w, size.height() - h, QColor(k_quarters[2]));
    painter.fillRect(w, h, size.width() - w, size.height() - h, QColor(k_quarters[3]));
    return image;
}

QImage plain(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

int channel_gap(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// What the holder paints, as the screen would show it.
QImage shown(PictureHolder& holder)
{
    return holder.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class PictureHolderTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

TEST_F(PictureHolderTest, ShowsThePictureStretchedOverTheBoxAtEverySizeItTakes)
{
    struct Case {
        const char* name;
        QSize picture;
    } cases[] = {
        {"far larger than the box: scaled from the reduced copy", {3000, 2000}},
        {"smaller than the box: stretched up", {60, 40}},
        {"a long strip: reduced one way only", {4000, 100}},
    };
    // Larger, more than twice the first, another shape, small, back.
    const QSize sizes[] = {{300, 200}, {573, 387}, {900, 600}, {1300, 300}, {200, 500}, {573, 387}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = quarters(c.picture);
        PictureHolder holder;
        holder.set_picture(picture);
        holder.show();
        for (const QSize& size : sizes) {
            SCOPED_TRACE(QString("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
            holder.resize(size);
            const QImage got = shown(holder);
            ASSERT_EQ(got.size(), size);
            // Each quarter in its place.
            const int x[2] = {size.width() / 4, size.width() * 3 / 4};
            const int y[2] = {size.height() / 4, size.height() * 3 / 4};
            for (int q = 0; q < 4; ++q)
                EXPECT_LE(channel_gap(got.pixel(x[q % 2], y[q / 2]), k_quarters[q]), 8) << "quarter " << q;
            // As sharp as the whole picture scaled at once: a copy too
            // small for the box would blur the quarters' borders.
            const QImage direct = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            int differing = 0;
            for (int row = 0; row < size.height(); ++row)
                for (int col = 0; col < size.width(); ++col)
                    differing += channel_gap(got.pixel(col, row), direct.pixel(col, row)) > 12 ? 1 : 0;
            EXPECT_LE(differing, (size.width() + size.height()) / 2);
        }
        // What the holder was given stays as it was.
        EXPECT_EQ(holder.picture().cacheKey(), picture.cacheKey());
        EXPECT_EQ(holder.picture().size(), c.picture);
    }
}

TEST_F(PictureHolderTest, ANewPictureReplacesTheReducedCopy)
{
    PictureHolder holder;
    holder.resize(573, 387);
    holder.show();
    holder.set_picture(plain({3000, 2000}, Qt::red));
    EXPECT_LE(channel_gap(shown(holder).pixel(200, 200), qRgb(255, 0, 0)), 2);

    // Another picture of the same size, at the same size of the box, then in
    // a smaller box the first picture's copy would have served.
    const QImage blue = plain({3000, 2000}, Qt::blue);
    holder.set_picture(blue);
    EXPECT_LE(channel_gap(shown(holder).pixel(200, 200), qRgb(0, 0, 255)), 2);
    holder.resize(400, 300);
    EXPECT_LE(channel_gap(shown(holder).pixel(200, 150), qRgb(0, 0, 255)), 2);

    // The same picture changed in place is a new picture.
    QImage changed = blue;
    changed.fill(Qt::green);
    holder.set_picture(changed);
    EXPECT_LE(channel_gap(shown(holder).pixel(200, 150), qRgb(0, 255, 0)), 2);

    // No picture: nothing painted over the box's background.
    holder.set_picture(QImage());
    const QRgb background = holder.palette().color(holder.backgroundRole()).rgb();
    EXPECT_LE(channel_gap(shown(holder).pixel(200, 150), background), 2);
    EXPECT_TRUE(holder.picture().isNull());
}

// A picture with clear pixels (a PNG's) still covers what lies under its box
// in the window, such as the caption of the place; without a picture the
// box shows what is under it.
TEST_F(PictureHolderTest, APictureWithClearPixelsCoversWhatLiesUnderTheBox)
{
    QWidget window;
    window.resize(120, 120);
    auto* under = new QWidget(&window);
    under->setGeometry(window.rect());
    under->setAutoFillBackground(true);
    QPalette dark = under->palette();
    dark.setColor(QPalette::Window, Qt::black);
    under->setPalette(dark);
    auto* holder = new PictureHolder(&window);
    holder->setGeometry(10, 10, 100, 100);
    window.show();
    const QPoint middle(60, 60);
    EXPECT_EQ(window.grab().toImage().pixel(middle), qRgb(0, 0, 0)) << "nothing in the box yet";

    QImage clear(50, 50, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    holder->set_picture(clear);
    const QImage seen = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(seen.pixel(middle), window.palette().color(QPalette::Window).rgb());
    EXPECT_EQ(seen.pixel(5, 5), qRgb(0, 0, 0)) << "beside the box, what is under it";
}

}  // namespace
