// The real jacketeer under a window manager (openbox on virtual X displays
// of several sizes): Tools > File Association, picked by the script or with
// the pointer, shows its image types from the first row once the window
// manager has shown and focused the window: on a screen too small for the
// main window's least size, on a wide one, after a run that left the main
// window squeezed, and after a run that ticked types at the list's end.
// The screens are kept in the build folder's artifacts/dialogs.

#include "desktop_e2e.h"

#include "support/pdf_tools.h"
#include "support/x_hand.h"

#include <QImage>

#include <string>

namespace {

struct ScreenCase {
    const char* name;
    const char* screen;  // Xvfb's WxHxD
    // What the user did to the main window in the run before, if anything.
    QStringList before;
    // Tools > File Association picked with the pointer, else by the script.
    bool pointer = false;
};

// The screen rectangle of "target: NAME X Y W H" in the log; empty when
// there is none.
QRect target_of(const QStringList& log, const QString& name)
{
    for (const QString& line : log) {
        const QStringList words = line.split(' ');
        if (words.size() == 6 && words[0] == "target:" && words[1] == name)
            return {words[2].toInt(), words[3].toInt(), words[4].toInt(), words[5].toInt()};
    }
    return {};
}

class FileAssociationScreens : public ProgramEndToEnd, public ::testing::WithParamInterface<ScreenCase> {
protected:
    FileAssociationScreens() : ProgramEndToEnd(Screen::xvfb) {}

    void SetUp() override
    {
        reset_program_state();
        display = XvfbDisplay::for_test(XvfbDisplay::WhenMissing::skip, {"-screen", "0", GetParam().screen});
        if (!display)
            return;
        wm = std::make_unique<WindowManager>(display->display());
        ASSERT_TRUE(wm->ok()) << wm->why().toStdString() << " (scripts/deps.sh installs openbox)";
        inst = std::make_unique<Installation>();
        inst->use_display(display->display());
        inst->set_environment("HOME", inst->root());
    }

    void TearDown() override
    {
        end_program();
        wm.reset();
        ProgramEndToEnd::TearDown();
    }

    std::unique_ptr<WindowManager> wm;
};

TEST_P(FileAssociationScreens, ImageTypesShowFromTheFirstRowOnceTheWindowIsShown)
{
    if (!display)
        GTEST_SKIP() << "no virtual display";
    const ScreenCase& c = GetParam();
    if (!c.before.isEmpty())
        run(c.before + QStringList{"do: menu mnu_file_exit"});

    const QString shot = fresh_artifact("dialogs", QStringLiteral("file_association_%1.png").arg(c.name));
    const QStringList open_it =
        c.pointer ? QStringList{"do: report targets", "do: wait-log 60 test: menu open", "do: report targets"}
                  : QStringList{"do: menu mnu_tool_assoc"};
    start(QStringList{"do: await-size maximised"} + open_it +
          QStringList{"do: wait-log 60 test: shown", "do: on-modal top lv_images", "do: grab screen " + shot,
                      "do: on-modal press cmd_task 0", "do: menu mnu_file_exit"});
    if (c.pointer) {
        XHand hand(display->display());
        ASSERT_TRUE(hand.ok()) << hand.why().toStdString();
        ASSERT_TRUE(inst->wait_for_log("target: menu:mnu_tools ", 60000)) << log_text();
        hand.move_to(target_of(inst->log_lines(), "menu:mnu_tools").center());
        hand.press();
        hand.release();
        tell_program("test: menu open");
        ASSERT_TRUE(inst->wait_for_log("target: action:mnu_tool_assoc ", 60000)) << log_text();
        hand.move_to(target_of(inst->log_lines(), "action:mnu_tool_assoc").center());
        hand.press();
        hand.release();
    }
    // The window manager has mapped the window before the test looks.
    ASSERT_FALSE(window_named("Jacketeer File Association", 60000).isEmpty()) << log_text();
    tell_program("test: shown");
    ASSERT_TRUE(program->waitForFinished(60000)) << log_text();
    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    QString top;
    for (const QString& line : log)
        if (line.startsWith("modal: ") && line.contains(" top lv_images "))
            top = line.section(" top lv_images ", 1);
    ASSERT_FALSE(top.isEmpty()) << all;
    EXPECT_TRUE(top.endsWith(" scroll 0")) << all;
    EXPECT_FALSE(top.startsWith("(none)")) << top.toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FileAssociationScreens,
    ::testing::Values(ScreenCase{"small", "800x600x24", {}}, ScreenCase{"wide", "1920x1080x24", {}},
                      ScreenCase{"restored_squeezed", "1280x1024x24", {"do: resize 90 1", "do: move 3000 2400"}},
                      ScreenCase{"types_ticked_before",
                                 "1024x768x24",
                                 {"do: menu mnu_tool_assoc", "do: on-modal row lv_images TIFF on",
                                  "do: on-modal row lv_images WMF on", "do: on-modal press cmd_task 1"}},
                      ScreenCase{"pointer_small", "800x600x24", {}, true},
                      ScreenCase{"pointer_restored_squeezed", "1280x1024x24", {"do: resize 90 1"}, true}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
