// The real jacketeer program started in image-tool mode: the editor's own
// services answer the start (no default of a program without the editor).
// The window is kept in the build folder's artifacts/editor.

#include "support/installation.h"
#include "support/pdf_tools.h"
#include "support/program_state.h"
#include "support/site_files.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>

namespace {

class ImageToolModeEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        inst = std::make_unique<Installation>();
    }

    void TearDown() override
    {
        inst.reset();
        reset_program_state();
    }

    std::unique_ptr<Installation> inst;
};

TEST_F(ImageToolModeEndToEnd, StartInImageToolModeRunsTheEditorsOwnStart)
{
    write_settings("[SETTINGS]\r\nImgTool=True\r\nCheck_Update=False\r\n\r\n[Languages]\r\nEnglish=True\r\n");
    const QString shot = fresh_artifact("editor", "image_tool_mode.png");
    inst->set_script({"do: grab " + shot, "do: menu mnu_file_exit"});
    ASSERT_EQ(inst->run("jacketeer", {}, 60000), 0) << inst->log_lines().join('\n').toStdString();

    const QStringList log = inst->log_lines();
    EXPECT_EQ(index_of_prefix(log, "service: start_image_tool"), -1) << log.join('\n').toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(ImageToolModeEndToEnd, ToolButtonPressedByNameChoosesTheTool)
{
    write_settings("[SETTINGS]\r\nImgTool=True\r\nCheck_Update=False\r\n\r\n[Languages]\r\nEnglish=True\r\n");
    const QString shot = fresh_artifact("editor", "image_tool_mode_pen.png");
    inst->set_script({"do: report tool", "do: press LeftBar/Cmd 1", "do: report tool", "do: press LeftBar/Cmd 14",
                      "do: grab " + shot, "do: menu mnu_file_exit"});
    ASSERT_EQ(inst->run("jacketeer", {}, 60000), 0) << inst->log_lines().join('\n').toStdString();

    const QStringList log = inst->log_lines();
    const QString all = log.join('\n');
    // The start in image-tool mode selects the move tool; the press the pen.
    const int before = index_of_prefix(log, "tool: current 0 | last 0");
    const int after = index_of_prefix(log, "tool: current 1 | last 1");
    EXPECT_GE(before, 0) << all.toStdString();
    EXPECT_GT(after, before) << all.toStdString();
    EXPECT_GE(index_of_prefix(log, "do: press: no button LeftBar/Cmd 14"), 0) << all.toStdString();
    EXPECT_EQ(index_of_prefix(log, "service: start_image_tool"), -1) << all.toStdString();
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all.toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
