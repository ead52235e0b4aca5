// The real jacketeer under a window manager (openbox on a virtual X
// display), a hand on the display's pointer. The user maximises an image
// window, zooms the picture in with the magnifier until it just fits the
// view, makes the main window smaller (the picture no longer fits) and
// clicks on the view with the move tool. After the resize and after the
// click the screen shows the scroll bars along the window's edges and the
// picture everywhere inside them: never a picture too large for its view
// without bars, never a bar left where an earlier window size put it. The
// screens are kept in the build folder's artifacts/bars.

#include "hand_e2e.h"
#include "support/pdf_tools.h"
#include "support/window_manager.h"
#include "support/screen_colours.h"
#include "support/x_hand.h"

#include <QHash>
#include <QImage>
#include <QRegularExpression>

#include <memory>
#include <string>

namespace {

const QColor k_bars_picture_colour(200, 30, 40);


class ZoomBarsEndToEnd : public HandEndToEnd {};

TEST_F(ZoomBarsEndToEnd, BarsFollowTheWindowResizedAfterAZoomAndNoneIsLeftAcrossThePicture)
{
    // Larger than the first window's view: it opens fitted at 70 %, its
    // bars laid out once (at 100 %) along that window's edges.
    QImage picture(1000, 700, QImage::Format_RGB32);
    picture.fill(k_bars_picture_colour);
    const QString path = inst->root() + "/red.png";
    ASSERT_TRUE(picture.save(path, "PNG"));
    const QString resized = fresh_artifact("bars", "resized_after_zoom.png");
    const QString clicked = fresh_artifact("bars", "clicked_after_resize.png");
    const Start how{.catalogue_current = true, .large_window = true, .picture = path};
    write_editor_settings(how);
    QStringList script = opening_steps(how);
    script << "do: maximise-image"
           << "do: report spots"
           << "do: await-tool 2";
    // Three clicks in: 100 %, the picture just inside the maximised view.
    for (int i = 0; i < 3; ++i)
        script << "do: wait-log 60 hand: zoom " + QString::number(i) << "do: sync"
               << "do: report image";
    // The user makes the main window smaller: the maximised image window
    // with it, smaller than the picture.
    script << "do: resize 1150 900"
           << "do: report child-places"
           << "do: grab screen " + resized << "do: report spots"
           << "do: await-tool 0"
           << "do: wait-log 60 hand: clicked"
           << "do: sync"
           << "do: report child-places"
           << "do: grab screen " + clicked << "message: No"
           << "do: menu mnu_file_exit";
    start(script);

    QHash<QString, QPoint> spots = points(nth_line("spots: ", 1));
    ASSERT_TRUE(spots.contains("tool2") && spots.contains("seen")) << log_text();
    // The first click on a window the window manager has just mapped may
    // go to the window manager alone.
    click(spots.value("tool2"));
    click(spots.value("tool2"));
    for (int i = 0; i < 3; ++i) {
        click(spots.value("seen") + QPoint(200, 200));
        tell_program(QStringLiteral("hand: zoom %1").arg(i));
        ASSERT_FALSE(nth_line("image: ", i + 1).isEmpty()) << log_text();
    }
    ASSERT_TRUE(lines("image: ").value(2).contains("zoom 100")) << log_text();
    spots = points(nth_line("spots: ", 2));
    ASSERT_TRUE(spots.contains("tool0")) << log_text();
    click(spots.value("tool0"));
    ASSERT_EQ(nth_line("tool: ", 2), "0") << log_text();
    click(spots.value("seen") + QPoint(200, 200));
    tell_program(QStringLiteral("hand: clicked"));
    ASSERT_TRUE(program->waitForFinished(60000)) << log_text();
    EXPECT_EQ(program->exitCode(), 0) << log_text();
    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;

    const QStringList places = lines(log, "child-place: ");
    ASSERT_EQ(places.size(), 2) << all;
    const struct {
        const QString& shot;
        QString place;
    } screens[] = {{resized, places[0]}, {clicked, places[1]}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.shot.toStdString());
        ASSERT_TRUE(s.place.contains("| maximised |")) << all;
        // A maximised child's frame is the window's client area.
        const QRect client = reported_rect(s.place, "frame");
        const QRect back = reported_rect(s.place, "back");
        const QRect paint = reported_rect(s.place, "paint");
        ASSERT_FALSE(client.isEmpty() || back.isEmpty() || paint.isEmpty()) << all;
        // Larger than the client both ways: the view leaves room for the
        // two bars along the bottom and the right.
        ASSERT_GT(paint.width(), client.width()) << all;
        ASSERT_GT(paint.height(), client.height()) << all;
        EXPECT_EQ(back.topLeft(), client.topLeft()) << all;
        EXPECT_LT(back.width(), client.width()) << all;
        EXPECT_LT(back.height(), client.height()) << all;

        const QImage screen = QImage(s.shot).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(screen.isNull());
        // The view shows the picture wherever it lies, nothing painted
        // across it.
        const QRect shown = paint.adjusted(2, 2, -2, -2).intersected(back.adjusted(1, 1, -1, -1));
        ASSERT_GT(shown.width(), 50) << all;
        ASSERT_GT(shown.height(), 50) << all;
        EXPECT_GE(colour_share(screen, shown, k_bars_picture_colour), 0.999) << all;
        // The bars' strips show bars, not the picture.
        const QRect bottom(client.left(), back.bottom() + 1, back.width(), client.bottom() - back.bottom());
        const QRect right(back.right() + 1, client.top(), client.right() - back.right(), back.height());
        EXPECT_LE(colour_share(screen, bottom, k_bars_picture_colour), 0.01) << all;
        EXPECT_LE(colour_share(screen, right, k_bars_picture_colour), 0.01) << all;
    }
}

}  // namespace
