// The real jacketeer program started in image-tool mode: the editor's own
// services answer the start (no default of a program without the editor).
// The window is kept in the build folder's artifacts/editor.

#include "support/editor_e2e.h"
#include "support/pdf_tools.h"

#include <QImage>


namespace {

class ImageToolModeEndToEnd : public EditorEndToEnd {};

TEST_F(ImageToolModeEndToEnd, StartInImageToolModeRunsTheEditorsOwnStart)
{
    const QString shot = fresh_artifact("editor", "image_tool_mode.png");
    const QStringList log = run_editor(
        {"do: report tool", "do: press LeftBar/Cmd 1", "do: report tool", "do: grab " + shot, "do: menu mnu_file_exit"},
        {.image_tool = ImageTool::at_start});
    const std::string all = log.join('\n').toStdString();
    // The editor's own start has run once the script's first step does: it
    // chose the move tool and put the tool palette within reach.
    const int started = index_of_prefix(log, "tool: current 0 | last 0");
    ASSERT_GE(started, 0) << all;
    EXPECT_GT(index_of_prefix(log, "tool: current 1 | last 1", started + 1), started) << all;
    EXPECT_EQ(index_of_prefix(log, "do: press: LeftBar/Cmd 1 is hidden or disabled"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(ImageToolModeEndToEnd, ToolButtonPressedByNameChoosesTheTool)
{
    const QString shot = fresh_artifact("editor", "image_tool_mode_pen.png");
    const QStringList log = run_editor({"do: report tool", "do: press LeftBar/Cmd 1", "do: report tool",
                                        "do: press LeftBar/Cmd 14", "do: grab " + shot, "do: menu mnu_file_exit"},
                                       {.image_tool = ImageTool::at_start});
    const QString all = log.join('\n');
    // The start in image-tool mode selects the move tool; the press the pen.
    const int before = index_of_prefix(log, "tool: current 0 | last 0");
    const int after = index_of_prefix(log, "tool: current 1 | last 1");
    EXPECT_GE(before, 0) << all.toStdString();
    EXPECT_GT(after, before) << all.toStdString();
    EXPECT_GE(index_of_prefix(log, "do: press: no button LeftBar/Cmd 14"), 0) << all.toStdString();
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all.toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(ImageToolModeEndToEnd, ViewImageToolSwitchesThePaletteOnAndOff)
{
    const QString shot = fresh_artifact("editor", "image_tool_mode_rectangle.png");
    const QStringList log =
        run_editor({"do: press LeftBar/Cmd 9",  // hidden before the mode is on
                    "do: menu mnu_view_imgtool", "do: press LeftBar/Cmd 9", "do: press DrawToolbar/Cmd 2",
                    "do: press DrawToolbar/CmdDropDown 5", "do: report tool", "do: grab " + shot,
                    "do: menu mnu_view_imgtool", "do: press LeftBar/Cmd 3", "do: report tool",
                    "do: menu mnu_view_imgtool", "do: report tool", "do: menu mnu_file_exit"},
                   {.image_tool = ImageTool::off});
    const QString all = log.join('\n');
    const int hidden = index_of_prefix(log, "do: press: LeftBar/Cmd 9 is hidden or disabled");
    const int chosen = index_of_prefix(log, "tool: current 9 | last 9");
    // Off: the buttons are out of reach and the tool stays; on again: the
    // move tool, the button's choice kept.
    const int off = index_of_prefix(log, "do: press: LeftBar/Cmd 3 is hidden or disabled");
    const int kept = index_of_prefix(log, "tool: current 9 | last 9", chosen + 1);
    const int reset = index_of_prefix(log, "tool: current 0 | last 9");
    EXPECT_GE(hidden, 0) << all.toStdString();
    EXPECT_GT(chosen, hidden) << all.toStdString();
    EXPECT_GT(off, chosen) << all.toStdString();
    EXPECT_GT(kept, off) << all.toStdString();
    EXPECT_GT(reset, kept) << all.toStdString();
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all.toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
