// The real jacketeer on a virtual display, with the pointer moved by a hand
// on the display (the X test extension) as a user's: the green bar's thumb
// on the right bar dragged to the right sets the foreground's green, which
// the flood fill then pours into a white picture; the pen's value selector
// dropped down from its option bar and its block dragged to the far end
// gives the pen its widest stroke. The windows before each drag and after
// the tool are kept in the build folder's artifacts/editor.

#include "support/editor_e2e.h"
#include "support/pdf_tools.h"
#include "support/x_hand.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <vector>
#include <string>

namespace {

class HandControlsEndToEnd : public EditorEndToEnd {
protected:
    // Waits for the program's "window: ID TITLE" line and gives the screen
    // position of the window's top left, where its grabs start.
    QPoint window_origin()
    {
        if (!wait_for_line(inst->log_path(), "window: ", 60000))
            return {-1, -1};
        static const QRegularExpression id(QStringLiteral("^window: (0x[0-9a-f]+) "));
        const QRegularExpressionMatch m = id.match(lines("window: ").value(0));
        return m.hasMatch() ? x_window_origin(display->display(), m.captured(1)) : QPoint(-1, -1);
    }

    // Waits for the program's end; its test log.
    QStringList finished_log()
    {
        EXPECT_TRUE(program->waitForFinished(60000)) << log_text();
        EXPECT_EQ(program->exitCode(), 0) << log_text();
        const QStringList log = inst->log_lines();
        EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << log.join('\n').toStdString();
        EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << log.join('\n').toStdString();
        EXPECT_EQ(index_of_prefix(log, "do: press:"), -1) << log.join('\n').toStdString();
        return log;
    }
};

// Where a bar of the colour pane lies in a picture of the window: the top
// row of its ramp and the ramp's first and last column.
struct Ramp {
    int top = 0;
    int left = 0;
    int right = 0;
};

// The green bar while the foreground is black: a row of pixels going from
// black to full green, column by column, without red or blue.
std::optional<Ramp> green_ramp(const QImage& window)
{
    for (int y = 0; y < window.height(); ++y) {
        int start = 0;
        for (int x = 1; x <= window.width(); ++x) {
            const bool goes_on = x < window.width() && qRed(window.pixel(x, y)) == 0 &&
                                 qBlue(window.pixel(x, y)) == 0 &&
                                 qGreen(window.pixel(x, y)) >= qGreen(window.pixel(x - 1, y)) &&
                                 qRed(window.pixel(start, y)) == 0 && qBlue(window.pixel(start, y)) == 0;
            if (goes_on)
                continue;
            if (x - start >= 60 && qGreen(window.pixel(start, y)) <= 10 && qGreen(window.pixel(x - 1, y)) >= 240)
                return Ramp{y, start, x - 1};
            start = x;
        }
    }
    return std::nullopt;
}

// The thumb under a bar: the box of the dark pixels below the ramp, near
// its left end (where the thumb of a zero value stands).
QRect thumb_below(const QImage& window, const Ramp& ramp)
{
    QRect box;
    for (int y = ramp.top + 6; y < std::min(window.height(), ramp.top + 24); ++y)
        for (int x = std::max(0, ramp.left - 8); x < ramp.left + 16; ++x)
            if (qGray(window.pixel(x, y)) < 60)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

TEST_F(HandControlsEndToEnd, GreenThumbDraggedRightGivesTheFillItsGreen)
{
    if (!display)
        GTEST_SKIP() << "no virtual display: the hand needs the X test extension";
    XHand hand(display->display());
    ASSERT_TRUE(hand.ok()) << hand.why().toStdString();

    QImage white(200, 100, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QString path = inst->root() + "/white.png";
    ASSERT_TRUE(white.save(path, "PNG"));
    const QString before = fresh_artifact("editor", "colour_bar_before_drag.png");
    const QString shot = fresh_artifact("editor", "colour_bar_green_fill.png");
    const QString back = inst->root() + "/back.png";
    const Start how{.catalogue_current = true, .large_window = true, .picture = path};
    write_editor_settings(how);
    start(opening_steps(how) + QStringList{"message: No", "do: grab " + before, "do: report window",
                                           "do: wait-log 60 hand: done", "do: report colors", "do: press LeftBar/Cmd 3",
                                           "do: mouse press 100 50", "do: mouse release 100 50",
                                           "do: grab-picture " + back, "do: grab " + shot, "do: menu mnu_file_exit"});

    const QPoint origin = window_origin();
    ASSERT_GE(origin.x(), 0) << log_text();
    const QImage window = QImage(before).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(window.isNull());
    const std::optional<Ramp> ramp = green_ramp(window);
    ASSERT_TRUE(ramp.has_value()) << "no green bar on " << before.toStdString();
    const QRect thumb = thumb_below(window, *ramp);
    ASSERT_FALSE(thumb.isEmpty()) << "no thumb under the green bar on " << before.toStdString();

    // Half the bar to the right.
    const int half = (ramp->right - ramp->left) / 2;
    hand.drag(origin + thumb.center(), origin + thumb.center() + QPoint(half, 0));
    tell_program(QStringLiteral("hand: done"));
    const QStringList log = finished_log();
    const std::string all = log.join('\n').toStdString();

    // The foreground's green about half of 255, red and blue untouched.
    static const QRegularExpression fg(
        QStringLiteral("^colors: fg 0 (\\d+) 0 \\| bg 255 255 255 \\| box 0 \\| bars 0 (\\d+) 0$"));
    const QRegularExpressionMatch c = fg.match(lines(log, "colors: ").value(0));
    ASSERT_TRUE(c.hasMatch()) << all;
    const int green = c.captured(1).toInt();
    EXPECT_EQ(c.captured(2).toInt(), green);
    EXPECT_GE(green, 100);
    EXPECT_LE(green, 155);
    // The fill poured it over the whole picture.
    const QImage filled = QImage(back).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(filled.size(), QSize(200, 100)) << all;
    EXPECT_EQ(filled.pixel(0, 0), qRgb(0, green, 0));
    EXPECT_EQ(filled.pixel(199, 99), qRgb(0, green, 0));
    EXPECT_FALSE(QImage(shot).isNull());
}

// The box of the largest patch of pixels in which two pictures of the same
// size differ (patches touching side by side or corner to corner).
QRect largest_change(const QImage& a, const QImage& b)
{
    const int w = a.width();
    const int h = a.height();
    std::vector<char> seen(static_cast<std::size_t>(w) * h, 0);
    const auto differs = [&](int x, int y) { return a.pixel(x, y) != b.pixel(x, y); };
    QRect best;
    int best_count = 0;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[static_cast<std::size_t>(y0) * w + x0] || !differs(x0, y0))
                continue;
            QRect box;
            int count = 0;
            std::vector<QPoint> todo{{x0, y0}};
            seen[static_cast<std::size_t>(y0) * w + x0] = 1;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                box = box.united(QRect(p, QSize(1, 1)));
                ++count;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = p.x() + dx;
                        const int y = p.y() + dy;
                        if (x < 0 || y < 0 || x >= w || y >= h || seen[static_cast<std::size_t>(y) * w + x] ||
                            !differs(x, y))
                            continue;
                        seen[static_cast<std::size_t>(y) * w + x] = 1;
                        todo.push_back({x, y});
                    }
            }
            if (count > best_count) {
                best_count = count;
                best = box;
            }
        }
    return best;
}

TEST_F(HandControlsEndToEnd, PenWidthSelectorDraggedToItsEndDrawsTheWidestDot)
{
    if (!display)
        GTEST_SKIP() << "no virtual display: the hand needs the X test extension";
    XHand hand(display->display());
    ASSERT_TRUE(hand.ok()) << hand.why().toStdString();

    QImage white(200, 100, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QString path = inst->root() + "/white.png";
    ASSERT_TRUE(white.save(path, "PNG"));
    const QString closed = fresh_artifact("editor", "value_selector_closed.png");
    const QString open = fresh_artifact("editor", "value_selector_open.png");
    const QString shot = fresh_artifact("editor", "value_selector_wide_dot.png");
    const QString back = inst->root() + "/back.png";
    const Start how{.catalogue_current = true, .large_window = true, .picture = path};
    write_editor_settings(how);
    // The pen's width is setting 4; its drop-down shows the selector.
    start(opening_steps(how) + QStringList{"message: No", "do: press LeftBar/Cmd 1", "do: grab " + closed,
                                           "do: press DrawToolbar/CmdDropDown 4", "do: grab " + open,
                                           "do: report window", "do: wait-log 60 hand: done", "do: mouse press 100 50",
                                           "do: mouse release 100 50", "do: grab-picture " + back, "do: grab " + shot,
                                           "do: menu mnu_file_exit"});
    const QPoint origin = window_origin();
    ASSERT_GE(origin.x(), 0) << log_text();
    const QImage before = QImage(closed).convertToFormat(QImage::Format_RGB32);
    const QImage after = QImage(open).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(after.size(), before.size());
    // The selector is what the drop-down brought: its block stands at the
    // track's left end (the width of 1), 4 pixels in and 4 down, 9 x 21.
    const QRect selector = largest_change(before, after);
    ASSERT_GE(selector.width(), 100) << "no value selector on " << open.toStdString();
    const QPoint block = selector.topLeft() + QPoint(4 + 4, 4 + 10);
    hand.drag(origin + block, origin + block + QPoint(2 * selector.width(), 0));
    tell_program(QStringLiteral("hand: done"));
    const QStringList log = finished_log();
    const std::string all = log.join('\n').toStdString();

    // One click of the pen now leaves a round dot 100 pixels across.
    const QImage picture = QImage(back).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(200, 100)) << all;
    const QRgb black = qRgb(0, 0, 0);
    for (const QPoint p : {QPoint(100, 50), QPoint(100, 4), QPoint(100, 96), QPoint(54, 50), QPoint(146, 50)})
        EXPECT_EQ(picture.pixel(p), black) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(40, 50), QPoint(160, 50), QPoint(62, 12), QPoint(138, 88)})
        EXPECT_EQ(picture.pixel(p), qRgb(255, 255, 255)) << p.x() << "," << p.y();
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
