// The real jacketeer under a window manager (openbox on a virtual X display
// of 1600 x 1000): a user takes the main window out of its maximised state,
// squeezes it to a title bar or drags it beyond the screen's edge, and
// exits; the program itself writes that place to the store. At the next
// start the window, taken out of its maximised state again, is usable and
// on the screen. The screens are kept in the build folder's
// artifacts/windows.

#include "desktop_e2e.h"

#include "support/pdf_tools.h"

#include <QImage>

#include <string>

namespace {

constexpr int k_least_width = 200;
constexpr int k_least_height = 150;

QRect rect_of(const QString& line, const QString& name)
{
    const QRegularExpression re(name + QStringLiteral("=(-?\\d+),(-?\\d+),(\\d+)x(\\d+)"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
}

struct LeftPlace {
    const char* name;
    // What the user did to the restored window before File > Exit.
    QStringList steps;
};

class MainWindowPlace : public DesktopEndToEnd, public ::testing::WithParamInterface<LeftPlace> {};

TEST_P(MainWindowPlace, OpensUsableAndOnScreenFromThePlaceTheLastRunStored)
{
    if (!display)
        GTEST_SKIP() << "no virtual display";
    const LeftPlace& c = GetParam();
    write_returning_user();

    // The first run: what the user did, written to the store by the
    // program at its exit.
    const QStringList first = run(QStringList{"do: await-size maximised"} + c.steps +
                                  QStringList{"do: report frame", "do: menu mnu_file_exit"});
    const QString left = lines(first, "frame: ").value(0);
    ASSERT_TRUE(left.startsWith("frame: normal")) << first.join('\n').toStdString();
    // A place of no use: too small, or not on the screen.
    const QRect left_frame = rect_of(left, "frame");
    ASSERT_TRUE(left_frame.width() < k_least_width || left_frame.height() < k_least_height ||
                !rect_of(left, "area").contains(left_frame))
        << left.toStdString();

    const QString shot = fresh_artifact("windows", QStringLiteral("main_%1_restored.png").arg(c.name));
    const QStringList log = run({"do: await-size maximised", "do: report frame", "do: restore", "do: report frame",
                                 "do: grab screen " + shot, "do: menu mnu_file_exit"});
    const std::string all = log.join('\n').toStdString();
    const QStringList frames = lines(log, "frame: ");
    ASSERT_EQ(frames.size(), 2) << all;
    // The frame reported is the one the window manager gave the restored
    // window.
    EXPECT_TRUE(lines(log, "restore: ").isEmpty()) << all;
    EXPECT_TRUE(frames[0].startsWith("frame: maximised")) << all;
    ASSERT_TRUE(frames[1].startsWith("frame: normal")) << all;
    const QRect frame = rect_of(frames[1], "frame");
    const QRect area = rect_of(frames[1], "area");
    ASSERT_FALSE(area.isEmpty()) << all;
    // Restored, not the maximised frame read before the window manager
    // gave the window its own.
    EXPECT_NE(frame, rect_of(frames[0], "frame")) << all;
    EXPECT_GE(frame.width(), k_least_width) << all;
    EXPECT_GE(frame.height(), k_least_height) << all;
    EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height() << " area " << area.width() << "x" << area.height();
    EXPECT_FALSE(QImage(shot).isNull());
}

INSTANTIATE_TEST_SUITE_P(LeftBy, MainWindowPlace,
                         ::testing::Values(
                             // Squeezed to a title bar (sized twice: the window
                             // manager's own restoring of the maximised window
                             // may come after the first).
                             LeftPlace{"title_bar", {"do: resize 90 1", "do: resize 90 1"}},
                             // Dragged far past the screen's right and bottom edges.
                             LeftPlace{"beyond_the_screen", {"do: resize 700 500", "do: move 3000 2400"}},
                             // Both.
                             LeftPlace{"title_bar_beyond_the_screen", {"do: resize 90 1", "do: move 3000 2400"}},
                             // Dragged past the screen's top left.
                             LeftPlace{"above_and_left", {"do: resize 700 500", "do: move -900 -700"}}),
                         [](const ::testing::TestParamInfo<LeftPlace>& info) { return std::string(info.param.name); });

}  // namespace
