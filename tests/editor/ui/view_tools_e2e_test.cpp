// The real jacketeer: each drawing tool chosen on the left tool bar (its
// style on the option bar, its colours on the right bar) and used with the
// pointer on the view of a 200 x 100 picture shown at 100 %, so a view
// position is the picture position; and the Edit menu's Copy, Paste and
// Clear Selection on a selection made with the select tool. The picture is
// then checked pixel by pixel where the tool worked and where it must not
// have; the main window is kept in the build folder's artifacts/editor.

#include "editor/tools/airbrush.h"
#include "support/editor_e2e.h"
#include "support/pdf_tools.h"

#include <QImage>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The shipped swatches: 13 is "Red", 21 "Orange".
const QString k_red_swatch = QStringLiteral("do: press RightBar/Swatch 13");
const QString k_orange_swatch = QStringLiteral("do: press RightBar/Swatch 21");
const QRgb k_red_px = qRgb(255, 0, 0);
const QRgb k_orange_px = qRgb(255, 128, 0);
const QRgb k_white_px = qRgb(255, 255, 255);
const QRgb k_black_px = qRgb(0, 0, 0);
const QRgb k_green_px = qRgb(0, 255, 0);
const QRgb k_blue_px = qRgb(0, 0, 255);
const QRgb k_yellow_px = qRgb(255, 255, 0);

enum class Ground { white, black, quarters };

QImage picture_of(Ground ground)
{
    if (ground == Ground::quarters)
        return quarters(QSize(200, 100), Qt::red, Qt::green, Qt::blue, Qt::yellow);
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(ground == Ground::white ? k_white_px : k_black_px);
    return picture;
}

// One pixel of the finished picture and the colour it must have, each
// channel within tolerance.
struct Probe {
    QPoint at;
    QRgb colour;
    int tolerance = 0;
};

// The picture a crop of the quarters' middle leaves: each quarter's colour at
// its corner and beside the centre.
std::vector<Probe> cropped_quarters()
{
    return {{{0, 0}, k_red_px},   {{99, 0}, k_green_px},  {{0, 49}, k_blue_px},  {{99, 49}, k_yellow_px},
            {{48, 23}, k_red_px}, {{52, 23}, k_green_px}, {{48, 27}, k_blue_px}, {{52, 27}, k_yellow_px}};
}

struct ToolCase {
    std::string name;
    Ground ground;
    // The steps after the picture is shown: the tool, its options, the
    // pointer.
    QStringList steps;
    // The picture's size afterwards.
    QSize size;
    std::vector<Probe> probes;
    // Answers to the questions the tool asks, before the exit's "No".
    QStringList answers = {};
};

QStringList drag(QPoint from, QPoint to, const QList<QPoint>& between = {})
{
    QStringList steps{QStringLiteral("do: mouse press %1 %2").arg(from.x()).arg(from.y())};
    for (const QPoint& p : between)
        steps << QStringLiteral("do: mouse move %1 %2").arg(p.x()).arg(p.y());
    steps << QStringLiteral("do: mouse move %1 %2").arg(to.x()).arg(to.y())
          << QStringLiteral("do: mouse release %1 %2").arg(to.x()).arg(to.y());
    return steps;
}

QStringList tool(int id)
{
    return {QStringLiteral("do: press LeftBar/Cmd %1").arg(id)};
}

// The rectangle (tool 9, style buttons Cmd) or the ellipse (tool 10, Cmd2)
// in a style, red on black from (40, 20) to (160, 80); the background
// colour is white.
ToolCase shape_case(const char* name, bool ellipse, int style, QRgb inside)
{
    QStringList steps = tool(ellipse ? 10 : 9);
    steps << QStringLiteral("do: press DrawToolbar/%1 %2").arg(ellipse ? "Cmd2" : "Cmd").arg(style) << k_red_swatch
          << drag({40, 20}, {160, 80}, {{100, 60}});
    // The border's left and right ends lie on the middle line for both
    // shapes; the corner inside the box is outside the ellipse.
    std::vector<Probe> probes = {
        {{40, 50}, k_red_px}, {{160, 50}, k_red_px},  {{100, 20}, k_red_px},   {{100, 80}, k_red_px},
        {{100, 50}, inside},  {{20, 50}, k_black_px}, {{100, 10}, k_black_px}, {{180, 90}, k_black_px},
    };
    probes.push_back({{43, 23}, ellipse ? k_black_px : inside});
    return {name, Ground::black, steps, QSize(200, 100), probes};
}

std::vector<ToolCase> tool_cases()
{
    return {
        // A stroke right, then down: each segment drawn one pixel wide in
        // the red of the swatch, nothing beside it.
        {"PenFreehandStroke",
         Ground::white,
         tool(1) + QStringList{k_red_swatch} + drag({20, 20}, {120, 60}, {{70, 20}, {120, 20}}),
         QSize(200, 100),
         {{{20, 20}, k_red_px},
          {{70, 20}, k_red_px},
          {{120, 20}, k_red_px},
          {{120, 40}, k_red_px},
          {{120, 60}, k_red_px},
          {{70, 21}, k_white_px},
          {{70, 40}, k_white_px},
          {{121, 40}, k_white_px}}},
        // The straight line: from the press to the release, wherever the
        // pointer went between; the guide leaves no trace.
        {"PenStraightLineFromPressToRelease",
         Ground::white,
         tool(1) + QStringList{"do: press DrawToolbar/Cmd3 1", k_red_swatch} + drag({20, 20}, {180, 20}, {{60, 90}}),
         QSize(200, 100),
         {{{20, 20}, k_red_px},
          {{100, 20}, k_red_px},
          {{180, 20}, k_red_px},
          {{100, 21}, k_white_px},
          {{40, 55}, k_white_px},
          {{60, 90}, k_white_px}}},
        // The eraser draws white, 10 pixels wide by default, whatever the
        // foreground.
        {"EraserStrokeIsWhiteAndTenWide",
         Ground::black,
         tool(13) + QStringList{k_red_swatch} + drag({40, 50}, {160, 50}, {{100, 50}}),
         QSize(200, 100),
         {{{40, 50}, k_white_px},
          {{100, 50}, k_white_px},
          {{160, 50}, k_white_px},
          {{100, 46}, k_white_px},
          {{100, 53}, k_white_px},
          {{100, 35}, k_black_px},
          {{100, 65}, k_black_px},
          {{20, 50}, k_black_px},
          {{185, 50}, k_black_px}}},
        // The fill takes the clicked quarter whole in the foreground (black
        // at the start) and stops at its neighbours.
        {"FloodFillTakesTheClickedAreaOnly",
         Ground::quarters,
         tool(3) + drag({50, 25}, {50, 25}),
         QSize(200, 100),
         {{{0, 0}, k_black_px},
          {{50, 25}, k_black_px},
          {{99, 49}, k_black_px},
          {{100, 0}, k_green_px},
          {{0, 50}, k_blue_px},
          {{199, 99}, k_yellow_px}}},
        // The crop, confirmed, keeps the dragged box: the middle of the four
        // quarters. A whole view position lies between two picture pixels,
        // so the box's edges may fall a pixel either way.
        {"CropKeepsTheDraggedBox",
         Ground::quarters,
         tool(7) + drag({50, 25}, {150, 75}, {{100, 50}}),
         QSize(100, 50),
         cropped_quarters(),
         {"message: Yes"}},
        // Dragged the other way, from bottom right to top left: the same box.
        {"CropDraggedBackwardsKeepsTheSameBox",
         Ground::quarters,
         tool(7) + drag({150, 75}, {50, 25}, {{100, 50}}),
         QSize(100, 50),
         cropped_quarters(),
         {"message: Yes"}},
        // Answered No, the crop leaves the picture whole.
        {"CropAnsweredNoLeavesThePicture",
         Ground::quarters,
         tool(7) + drag({50, 25}, {150, 75}, {{100, 50}}),
         QSize(200, 100),
         {{{0, 0}, k_red_px}, {{199, 0}, k_green_px}, {{0, 99}, k_blue_px}, {{199, 99}, k_yellow_px}},
         {"message: No"}},
        // The gradient from red at the press to white at the end of the
        // drag, the same down each column.
        {"GradientRunsFromForegroundToBackground",
         Ground::white,
         tool(4) + QStringList{k_red_swatch} + drag({0, 50}, {199, 50}, {{100, 50}}),
         QSize(200, 100),
         {{{1, 50}, k_red_px, 8},
          {{1, 5}, k_red_px, 8},
          {{100, 50}, qRgb(255, 128, 128), 8},
          {{100, 95}, qRgb(255, 128, 128), 8},
          {{198, 50}, k_white_px, 8}}},
        shape_case("RectangleBorderOnly", false, 0, k_black_px),
        shape_case("RectangleBorderAndFill", false, 1, k_white_px),
        shape_case("RectangleFillOnly", false, 2, k_red_px),
        shape_case("EllipseBorderOnly", true, 0, k_black_px),
        shape_case("EllipseBorderAndFill", true, 1, k_white_px),
        shape_case("EllipseFillOnly", true, 2, k_red_px),
        // The selection of the top left quarter dragged with the move tool
        // by (100, 50): the red lands on the yellow, its old place takes the
        // background.
        {"SelectionMovedWithTheMoveTool",
         Ground::quarters,
         tool(5) + drag({0, 0}, {100, 50}, {{50, 25}}) + tool(0) + drag({50, 25}, {150, 75}, {{100, 50}}),
         QSize(200, 100),
         {{{100, 50}, k_red_px},
          {{150, 75}, k_red_px},
          {{199, 99}, k_red_px},
          {{0, 0}, k_white_px},
          {{99, 49}, k_white_px},
          {{150, 25}, k_green_px},
          {{50, 75}, k_blue_px}}},
        // The second blend box clicked, the bars edit the background: the
        // orange swatch becomes the background, and Clear Selection blanks
        // the selected quarter in it.
        {"ClearSelectionBlanksInTheBackgroundTheBlendBoxSet",
         Ground::quarters,
         QStringList{"do: press RightBar/ColorBlend 1", k_orange_swatch} + tool(5) +
             drag({100, 0}, {200, 50}, {{150, 25}}) + QStringList{"do: menu mnu_edit_select_none"},
         QSize(200, 100),
         {{{100, 0}, k_orange_px},
          {{150, 25}, k_orange_px},
          {{199, 49}, k_orange_px},
          {{99, 0}, k_red_px},
          {{150, 50}, k_yellow_px},
          {{50, 75}, k_blue_px}}},
        // Copy of the yellow quarter, Clear Selection, Paste: the copy comes
        // in at the view's top left, the cleared quarter stays white.
        {"CopyClearPasteBringsTheCopyToTheTopLeft",
         Ground::quarters,
         tool(5) + drag({100, 50}, {200, 100}, {{150, 75}}) +
             QStringList{"do: menu mnu_edit_copy", "do: menu mnu_edit_select_none", "do: menu mnu_edit_paste"},
         QSize(200, 100),
         {{{0, 0}, k_yellow_px},
          {{99, 49}, k_yellow_px},
          {{100, 0}, k_green_px},
          {{0, 50}, k_blue_px},
          {{150, 75}, k_white_px},
          {{199, 99}, k_white_px}}},
        // The pasted copy moved down with the move tool (current after
        // Paste) uncovers the picture it was pasted over: its underlay holds
        // the red, not the background.
        {"PastedCopyMovedUncoversThePictureBelow",
         Ground::quarters,
         tool(5) + drag({100, 50}, {200, 100}, {{150, 75}}) +
             QStringList{"do: menu mnu_edit_copy", "do: menu mnu_edit_paste"} + drag({50, 25}, {50, 75}, {{50, 50}}),
         QSize(200, 100),
         {{{0, 0}, k_red_px},
          {{99, 49}, k_red_px},
          {{0, 50}, k_yellow_px},
          {{99, 99}, k_yellow_px},
          {{150, 75}, k_yellow_px},
          {{100, 0}, k_green_px}}},
    };
}

class ViewToolsEndToEnd : public EditorEndToEnd, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(ViewToolsEndToEnd, ToolLeavesItsMarkOnThePicture)
{
    const ToolCase& c = GetParam();
    const QString path = inst->root() + "/ground.png";
    ASSERT_TRUE(picture_of(c.ground).save(path, "PNG"));
    const QString back = inst->root() + "/back.png";
    const QString shot = fresh_artifact("editor", QString::fromStdString("view_tool_" + c.name + ".png"));
    const QStringList steps = c.answers + QStringList{"message: No"} + c.steps +
                              QStringList{"do: grab-picture " + back, "do: grab " + shot, "do: menu mnu_file_exit"};
    const QStringList log = run_editor(steps, {.catalogue_current = true, .large_window = true, .picture = path});
    const std::string all = log.join('\n').toStdString();
    for (const char* failure : {"guard:", "do: press:", "do: mouse:", "do: menu:"})
        EXPECT_EQ(index_of_prefix(log, failure), -1) << failure << "\n" << all;

    const QImage picture = QImage(back).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), c.size) << all;
    for (const Probe& p : c.probes) {
        const QRgb got = picture.pixel(p.at);
        const bool near = std::abs(qRed(got) - qRed(p.colour)) <= p.tolerance &&
                          std::abs(qGreen(got) - qGreen(p.colour)) <= p.tolerance &&
                          std::abs(qBlue(got) - qBlue(p.colour)) <= p.tolerance;
        EXPECT_TRUE(near) << "at " << p.at.x() << "," << p.at.y() << ": " << qRed(got) << " " << qGreen(got) << " "
                          << qBlue(got) << ", wanted " << qRed(p.colour) << " " << qGreen(p.colour) << " "
                          << qBlue(p.colour);
    }
    // The window shows the picture as it was left (at 100 %).
    EXPECT_FALSE(QImage(shot).isNull());
}

INSTANTIATE_TEST_SUITE_P(Tools, ViewToolsEndToEnd, ::testing::ValuesIn(tool_cases()),
                         [](const ::testing::TestParamInfo<ToolCase>& info) { return info.param.name; });

class SoftBrushEndToEnd : public EditorEndToEnd {};

// One press of the soft brush at its default size and strength lightens a
// round spot towards white around the press, and nothing else.
TEST_F(SoftBrushEndToEnd, PressLightensARoundSpotTowardsWhite)
{
    const QString path = inst->root() + "/black.png";
    ASSERT_TRUE(picture_of(Ground::black).save(path, "PNG"));
    const QString back = inst->root() + "/back.png";
    const QString shot = fresh_artifact("editor", "view_tool_soft_brush.png");
    const QStringList steps = {
        "message: No",
        "do: press LeftBar/Cmd 11",
        "do: mouse press 100 50",
        "do: mouse release 100 50",
        "do: grab-picture " + back,
        "do: grab " + shot,
        "do: menu mnu_file_exit",
    };
    const QStringList log = run_editor(steps, {.catalogue_current = true, .large_window = true, .picture = path});
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "do: press:"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;

    QImage expected = picture_of(Ground::black);
    airbrush::soft_brush_stamp(expected, 100, 50, airbrush::stamp_for(10), 50);
    const QImage picture = QImage(back).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(200, 100)) << all;
    const QRgb centre = picture.pixel(100, 50);
    EXPECT_GT(qRed(centre), 0);
    EXPECT_EQ(qRed(centre), qGreen(centre));
    EXPECT_EQ(qRed(centre), qBlue(centre));
    EXPECT_EQ(picture.pixel(100, 70), k_black_px);
    EXPECT_EQ(picture.pixel(80, 50), k_black_px);
    EXPECT_EQ(picture, expected.convertToFormat(QImage::Format_RGB32));
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
