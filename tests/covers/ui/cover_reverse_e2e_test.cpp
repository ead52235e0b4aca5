// The real jacketeer program on a virtual X display: Reverse in a cover
// window of two pictures, and the captions that name the places of the
// pictures, read from the screen as the window system shows it (a grab of
// the window paints it afresh and would show the exchange even where the
// screen still shows the pictures as they were). The screens are kept in
// the build folder's artifacts/covers.

#include "app/settings.h"
#include "app/settings_file.h"
#include "covers/cover_types.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QList>

#include <cstdlib>

namespace {

const QRgb k_reversed_red = qRgb(220, 30, 30);
const QRgb k_reversed_blue = qRgb(30, 40, 210);

bool near_colour(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
           std::abs(qBlue(a) - qBlue(b)) < 24;
}

class CoverReverseEndToEnd : public ProgramEndToEnd {
protected:
    CoverReverseEndToEnd() : ProgramEndToEnd(Screen::xvfb) {}

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        if (!inst)
            return;
        // A jewel case: a front and a back picture side by side.
        save_cover_type(cover_mode::jewel_case, QStringLiteral("VCD"));
    }

    // The installation's settings: new cover windows of that type and media
    // type, no Download Module.
    static void save_cover_type(const QString& mode, const QString& media)
    {
        const SettingsRecord saved = settings;
        load_settings();
        settings.Mode = mode;
        settings.Case_Type.clear();
        settings.Download_Mode = media;
        settings.Downloads = false;
        settings.File_Browser = false;
        save_settings();
        settings = saved;
    }

    // A picture the window shows as it stands (a PNG would be converted to
    // the one scratch JPEG both places then name).
    QString picture(const QString& name, QRgb colour) const
    {
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = inst->root() + "/" + name;
        EXPECT_TRUE(image.save(path));
        return path;
    }
};

TEST_F(CoverReverseEndToEnd, ReverseShowsTheExchangedPicturesOnTheScreen)
{
    const QString red = picture("red.bmp", k_reversed_red);
    const QString blue = picture("blue.bmp", k_reversed_blue);
    const QString before = artifacts_dir("covers") + "/reverse_before.png";
    const QString after = artifacts_dir("covers") + "/reverse_after.png";
    QFile::remove(before);
    QFile::remove(after);
    ASSERT_EQ(run_code({
                  "do: menu mnu_file_new_cover",
                  "do: drop " + red + " " + blue,
                  "do: grab screen " + before,
                  "do: press cmd_reverse",
                  "do: grab screen " + after,
                  "do: close",
              }),
              0)
        << log_text();

    const QImage first(before);
    const QImage second(after);
    ASSERT_FALSE(first.isNull()) << log_text();
    ASSERT_FALSE(second.isNull()) << log_text();
    const QRect red_place = colour_bounds(first, k_reversed_red);
    const QRect blue_place = colour_bounds(first, k_reversed_blue);
    ASSERT_FALSE(red_place.isEmpty());
    ASSERT_FALSE(blue_place.isEmpty());
    ASSERT_FALSE(red_place.intersects(blue_place));

    // Each picture's place now shows the other picture, all over (the
    // quarters of each place).
    const auto quarters = [](const QRect& r) {
        const int dx = r.width() / 4;
        const int dy = r.height() / 4;
        return QList<QPoint>{r.topLeft() + QPoint(dx, dy), r.topRight() + QPoint(-dx, dy),
                             r.bottomLeft() + QPoint(dx, -dy), r.bottomRight() + QPoint(-dx, -dy)};
    };
    for (const QPoint at : quarters(red_place))
        EXPECT_TRUE(near_colour(second.pixel(at), k_reversed_blue))
            << at.x() << "," << at.y() << " " << std::hex << second.pixel(at);
    for (const QPoint at : quarters(blue_place))
        EXPECT_TRUE(near_colour(second.pixel(at), k_reversed_red))
            << at.x() << "," << at.y() << " " << std::hex << second.pixel(at);
}

// The captions over the two places of a two-picture cover ("Label 1" and
// "Label 2", "Front" and "Back") name places still empty: once a picture is
// there, the screen shows the picture all over its place, no caption drawn
// across it.
TEST_F(CoverReverseEndToEnd, PicturesOnTheScreenCoverTheCaptionsOfTheirPlaces)
{
    const struct {
        const char* name;
        QString mode;
        QString media;
    } cases[] = {
        {"disc_label", cover_mode::disc_label, QStringLiteral("CD")},
        {"jewel_case", cover_mode::jewel_case, QStringLiteral("VCD")},
    };
    const QString red = picture("red.bmp", k_reversed_red);
    const QString blue = picture("blue.bmp", k_reversed_blue);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        save_cover_type(c.mode, c.media);
        const QString shot = artifacts_dir("covers") + "/captions_covered_" + c.name + ".png";
        QFile::remove(shot);
        ASSERT_EQ(run_code({
                      "do: menu mnu_file_new_cover",
                      "do: drop " + red + " " + blue,
                      "do: grab screen " + shot,
                      "do: close",
                  }),
                  0)
            << log_text();
        const QImage screen(shot);
        ASSERT_FALSE(screen.isNull()) << log_text();
        for (const QRgb colour : {k_reversed_red, k_reversed_blue}) {
            const QRect place = colour_bounds(screen, colour);
            ASSERT_GT(place.width(), 100) << std::hex << colour;
            ASSERT_GT(place.height(), 100) << std::hex << colour;
            // Inside the place's edge, every pixel is the picture's.
            int other = 0;
            const QRect inside = place.adjusted(3, 3, -3, -3);
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    other += near_colour(screen.pixel(x, y), colour) ? 0 : 1;
            EXPECT_EQ(other, 0) << "pixels of another colour in the picture at " << place.x() << "," << place.y() << " "
                                << place.width() << "x" << place.height() << ": " << shot.toStdString();
        }
    }
}

}  // namespace
