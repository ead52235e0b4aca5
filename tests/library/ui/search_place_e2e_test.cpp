// The real jacketeer under a window manager (openbox on a virtual X
// display): the user drags the Search window past the screen's edge and
// closes it; the program writes that place to the store itself. At the next
// Tools > Search the window opens whole on the screen. The screens are kept
// in the build folder's artifacts/windows.

#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/window_manager.h"

#include <QImage>
#include <QRegularExpression>

#include <memory>
#include <string>

namespace {

QRect rect_of(const QString& line, const QString& name)
{
    const QRegularExpression re(name + QStringLiteral("=(-?\\d+),(-?\\d+),(\\d+)x(\\d+)"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
}

class SearchPlace : public ProgramEndToEnd, public ::testing::WithParamInterface<QPoint> {
protected:
    SearchPlace() : ProgramEndToEnd(Screen::xvfb) {}

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        if (!display)
            return;
        wm = std::make_unique<WindowManager>(display->display());
        ASSERT_TRUE(wm->ok()) << wm->why().toStdString() << " (scripts/deps.sh installs openbox)";
    }

    void TearDown() override
    {
        end_program();
        wm.reset();
        ProgramEndToEnd::TearDown();
    }

    std::unique_ptr<WindowManager> wm;
};

TEST_P(SearchPlace, OpensOnScreenFromThePlaceItWasClosedAt)
{
    if (!display)
        GTEST_SKIP() << "no virtual display";
    const QPoint dragged_to = GetParam();
    const QStringList first = run({
        QStringLiteral("search: move %1 %2").arg(dragged_to.x()).arg(dragged_to.y()),
        "search: report place",
        "do: menu mnu_tool_search",
        "do: menu mnu_file_exit",
    });
    // Where the window manager let it go: partly beyond the screen.
    const QString left = lines(first, "search-place: ").value(0);
    ASSERT_FALSE(rect_of(left, "area").contains(rect_of(left, "frame"))) << first.join('\n').toStdString();

    const QString shot =
        fresh_artifact("windows", QStringLiteral("search_from_%1_%2.png").arg(dragged_to.x()).arg(dragged_to.y()));
    const QStringList log = run({
        "search: report place",
        "search: grab screen " + shot,
        "do: menu mnu_tool_search",
        "do: menu mnu_file_exit",
    });
    const std::string all = log.join('\n').toStdString();
    const QString opened = lines(log, "search-place: ").value(0);
    const QRect frame = rect_of(opened, "frame");
    const QRect area = rect_of(opened, "area");
    ASSERT_FALSE(frame.isEmpty()) << all;
    ASSERT_FALSE(area.isEmpty()) << all;
    EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height() << " area " << area.width() << "x" << area.height();
    EXPECT_FALSE(QImage(shot).isNull());
}

INSTANTIATE_TEST_SUITE_P(DraggedTo, SearchPlace,
                         ::testing::Values(QPoint(5000, 4000), QPoint(-2000, -1500), QPoint(1200, -300)),
                         [](const ::testing::TestParamInfo<QPoint>& info) {
    const auto part = [](int v) { return (v < 0 ? "minus" : "") + std::to_string(std::abs(v)); };
    return part(info.param.x()) + "_" + part(info.param.y());
});

}  // namespace
