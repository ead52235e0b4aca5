// Help > Freshen in the real jacketeer with a changed picture open in the
// image editor: the image window's question comes first, while the program
// still shows. Keeping the window (Yes, the Save As dialog cancelled, then
// No to "Close anyway?") keeps the program open and starts nothing; No
// closes the window without saving, the program ends and only then does
// the real freshen show its wizard. Screenshots: the program kept open, and
// Freshen's first page, in the build folder's artifacts/mainwindow.

#include "support/editor_e2e.h"
#include "support/pdf_tools.h"

#include <QImage>
#include <QRegularExpression>

namespace {

class FreshenQuestionsFirst : public EditorEndToEnd {
protected:
    // A new white picture in the image tool (the New Image dialog's
    // answer) with one stroke of the pen on it.
    static QStringList changed_picture_steps()
    {
        return {
            "new_image: Custom 400 300 White",
            "do: menu mnu_file_new_imgtool",
            "do: press LeftBar/Cmd 1",
            "do: mouse press 20 20",
            "do: mouse move 60 40",
            "do: mouse release 60 40",
            "do: report image",
        };
    }
};

TEST_F(FreshenQuestionsFirst, KeepingTheChangedPictureKeepsTheProgramAndStartsNothing)
{
    const QString shot = fresh_artifact("mainwindow", "freshen_kept_open_e2e.png");
    QStringList steps = {
        // The close question (save: Yes), the Save As dialog (cancelled),
        // "Close anyway?" (No); then the same question at File > Exit (No).
        "message: Yes",
        "save:",
        "message: No",
        "message: No",
    };
    steps << changed_picture_steps();
    steps << QStringList{"do: menu mnu_help_freshen", "do: report windows", "do: grab " + shot,
                         "do: menu mnu_file_exit"};
    write_editor_settings({.image_tool = ImageTool::at_start, .catalogue_current = true});
    const QStringList log = run(steps);
    const std::string all = log.join('\n').toStdString();

    const QStringList images = lines_with_prefix(log, "image: ");
    ASSERT_EQ(images.size(), 1) << all;
    EXPECT_TRUE(images[0].contains("| dirty 1 |")) << all;
    const int asked = index_of_prefix(log, "prompt: The image has been changed.");
    const int kept = index_of_prefix(log, "freshen: not started, a window stayed open");
    ASSERT_GE(asked, 0) << all;
    ASSERT_GT(kept, asked) << all;
    EXPECT_GT(index_of_prefix(log, "prompt: Save failed."), asked) << all;
    // Past the point where Freshen would have started: it was not, the
    // user's log says why, and the picture's window is still there.
    // (The start-up's own companion starts come before the picture.)
    EXPECT_EQ(index_of_prefix(log, "start: ", asked), -1) << all;
    EXPECT_EQ(log.indexOf("start: freshen"), -1) << all;
    EXPECT_FALSE(log.filter(QRegularExpression("^log: \\d+ Freshen was not started: a window stayed open$")).isEmpty())
        << all;
    const int windows = index_of_prefix(log, "windows: ");
    ASSERT_GT(windows, kept) << all;
    EXPECT_TRUE(log[windows].contains("Untitled 1")) << all;
    // The program went on to File > Exit, which asked again.
    EXPECT_EQ(lines_with_prefix(log, "prompt: The image has been changed.").size(), 2) << all;
    EXPECT_GT(index_of_prefix(log, "exit: 0"), windows) << all;
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(FreshenQuestionsFirst, NoClosesTheWindowsAndThenFreshenStarts)
{
    const QString shot = fresh_artifact("mainwindow", "freshen_after_close_e2e.png");
    QStringList steps = {"message: No"};
    steps << changed_picture_steps();
    // jacketeer ends at Help > Freshen; the freshen it starts reads the
    // same script (the menu lines are no verbs of its own) and runs the
    // lines after it: its first page grabbed, a line to say so, then its
    // wizard cancelled.
    steps << QStringList{"do: menu mnu_help_freshen", "do: wait-log 30 freshen-page: 1", "do: grab " + shot,
                         "do: report progress", "do: press cmd_cancel"};
    write_editor_settings({.image_tool = ImageTool::at_start, .catalogue_current = true});
    const QStringList log = run(steps);
    ASSERT_TRUE(inst->wait_for_log("freshen-page: 1", 30000)) << log_text();
    ASSERT_TRUE(inst->wait_for_log("progress: ", 30000)) << log_text();
    const QStringList all_lines = inst->log_lines();
    const std::string all = all_lines.join('\n').toStdString();

    const int asked = index_of_prefix(all_lines, "prompt: The image has been changed.");
    // Freshen's wizard: the start without arguments (the start-up's own
    // companion starts, "freshen setupreg" among them, come before).
    const int started = int(all_lines.indexOf("start: freshen"));
    const int ended = index_of_prefix(all_lines, "exit: 0");
    const int page = index_of_prefix(all_lines, "freshen-page: 1");
    ASSERT_GE(asked, 0) << all;
    // The question, then Freshen started, then jacketeer ended; the wizard
    // came after.
    ASSERT_GT(started, asked) << all;
    EXPECT_EQ(index_of_prefix(all_lines, "start: ", started + 1), -1) << all;
    EXPECT_GT(ended, started) << all;
    EXPECT_GT(page, ended) << all;
    EXPECT_EQ(lines_with_prefix(all_lines, "prompt: The image has been changed.").size(), 1) << all;
    EXPECT_EQ(index_of_prefix(all_lines, "freshen: not started"), -1) << all;
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
