// What the real jacketeer's dialogs show on a virtual X display: the
// printer dialog's list, "Print to PDF" among the printers, in the dialog's
// own face; the image editor's Open dialog in the user's pictures folder,
// then in the folder a picture was opened from last, never in the folder the
// program was started from; Tools > File Association's image types from
// their first row; and Help > Freshen's question about a changed picture,
// whose Cancel keeps the window and starts nothing; and the fixed dialogs'
// frames: what they ask of the window manager (one size, a close box, no
// minimise or maximise) and what it grants them. The dialogs are kept in
// the build folder's artifacts/dialogs.

#include "support/motif_hints.h"
#include "support/editor_e2e.h"
#include "support/pdf_tools.h"
#include "support/window_manager.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QThread>

#include <memory>

namespace {

class Dialogs : public EditorEndToEnd {
protected:
    void SetUp() override
    {
        EditorEndToEnd::SetUp();
        if (!inst)
            return;
        inst->set_environment("HOME", inst->root());
        // A desktop's window manager places and focuses the dialogs.
        if (display && !display->display().isEmpty()) {
            wm = std::make_unique<WindowManager>(display->display());
            ASSERT_TRUE(wm->ok()) << wm->why().toStdString() << " (scripts/deps.sh installs openbox)";
        }
    }

    void TearDown() override
    {
        wm.reset();
        EditorEndToEnd::TearDown();
    }

    // The window functions the window manager grants the window
    // ("_NET_WM_ACTION_MOVE" ...), once it manages it; empty when it does
    // not within a minute.
    QStringList allowed_actions(const QString& window) const
    {
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            const QString line = x_tool("xprop", {"-id", window, "_NET_WM_ALLOWED_ACTIONS"});
            if (line.contains("_NET_WM_ACTION_")) {
                QStringList actions = line.section(" = ", 1).trimmed().split(", ");
                actions.sort();
                return actions;
            }
            QThread::msleep(100);
        }
        return {};
    }

    std::unique_ptr<WindowManager> wm;
};

TEST_F(Dialogs, PrinterListIsDrawnInTheDialogsOwnFace)
{
    inst->set_environment("JACKETEER_PRINTERS", "Office Laser;Print to PDF");
    const QString shot = fresh_artifact("dialogs", "page_setup_printers.png");
    write_editor_settings({.image_tool = ImageTool::off, .catalogue_current = true});
    const QStringList log = run({"print_dialog: print", "print_dialog_grab: " + shot, "do: menu mnu_file_page_setup",
                                 "do: menu mnu_file_exit"});
    const std::string all = log.join('\n').toStdString();
    ASSERT_TRUE(lines(log, "print-dialog: ").value(0).contains("Print to PDF")) << all;
    const QString faces = lines(log, "print-dialog-faces: ").value(0);
    ASSERT_FALSE(faces.isEmpty()) << all;
    const QString list = faces.section(" | ", 0, 0).section('=', 1);
    const QString label = faces.section(" | ", 1, 1).section('=', 1);
    EXPECT_EQ(list, label) << all;
    EXPECT_FALSE(list.endsWith(" bold")) << all;
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(Dialogs, EditorOpenStartsInThePicturesFolderThenInTheLastOne)
{
    // The user's pictures folder, and a picture in another folder.
    const QString pictures = inst->root() + "/Pictures";
    const QString elsewhere = inst->root() + "/Holiday 2026";
    ASSERT_TRUE(QDir().mkpath(pictures));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(elsewhere + "/beach.png"));

    write_editor_settings({.image_tool = ImageTool::at_start, .catalogue_current = true});
    const QStringList log = run({"open: " + elsewhere + "/beach.png", "do: menu mnu_file_open_in_editor",
                                 "open:", "do: menu mnu_file_open_in_editor", "do: report windows", "message: No",
                                 "do: menu mnu_file_exit"});
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(lines(log, "open-dialog-folder: "),
              (QStringList{"open-dialog-folder: " + pictures, "open-dialog-folder: " + elsewhere}))
        << "started in " << QDir::currentPath().toStdString() << "\n"
        << all;
    EXPECT_TRUE(lines(log, "windows: ").value(0).contains("beach.png")) << all;

    // The next start remembers it too.
    const QStringList again = run({"open:", "do: menu mnu_file_open_in_editor", "do: menu mnu_file_exit"});
    EXPECT_EQ(lines(again, "open-dialog-folder: "), QStringList{"open-dialog-folder: " + elsewhere})
        << again.join('\n').toStdString();
}

TEST_F(Dialogs, FileAssociationShowsTheImageTypesFromTheFirstRow)
{
    const QString shot = fresh_artifact("dialogs", "file_association.png");
    write_editor_settings({.image_tool = ImageTool::off, .catalogue_current = true});
    const QStringList log = run({"do: menu mnu_tool_assoc", "do: on-modal grab " + shot, "do: on-modal top lv_images",
                                 "do: on-modal press cmd_task 0", "do: menu mnu_file_exit"});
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

TEST_F(Dialogs, FixedDialogsAskForACloseBoxAndNoMinimiseOrMaximise)
{
    if (!wm)
        GTEST_SKIP() << "no virtual display";
    struct Case {
        const char* name;
        QString title;
        QStringList opening;
    };
    const QList<Case> cases = {
        {"file_association", "Jacketeer File Association", {"do: menu mnu_tool_assoc"}},
        {"options", "Options", {"do: menu mnu_tool_options"}},
        {"about", "About Jacketeer", {"do: menu mnu_help_about"}},
        {"contents", "Contents", {"do: menu mnu_help_contents"}},
        {"print_preview", "Print Preview", {"do: menu mnu_file_new_cover", "do: menu mnu_file_print_preview"}},
    };
    write_editor_settings({.image_tool = ImageTool::off, .catalogue_current = true});
    QStringList script;
    QStringList shots;
    for (const Case& c : cases) {
        shots << fresh_artifact("dialogs", QStringLiteral("frame_%1.png").arg(c.name));
        script << c.opening << QStringLiteral("do: wait-log 60 test: read %1").arg(c.name)
               << "do: grab screen " + shots.last() << "do: on-modal close";
    }
    script << "do: menu mnu_file_exit";
    start(script);

    static const QRegularExpression motif(QStringLiteral("= (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)"));
    static const QRegularExpression min_size(QStringLiteral("minimum size: (\\d+ by \\d+)"));
    static const QRegularExpression max_size(QStringLiteral("maximum size: (\\d+ by \\d+)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = window_named(c.title, 60000);
        ASSERT_FALSE(id.isEmpty()) << log_text();
        const QStringList actions = allowed_actions(id);
        ASSERT_FALSE(actions.isEmpty()) << log_text();
        const QString hints = x_tool("xprop", {"-id", id, "_MOTIF_WM_HINTS"});
        const QString size = x_tool("xprop", {"-id", id, "WM_NORMAL_HINTS"});
        const std::string all = (actions.join(' ') + '\n' + hints + size).toStdString();

        // What the program asks: the functions are listed ("all" would turn
        // the list into the ones left out), with close and without minimise
        // or maximise; no minimise or maximise button among the decorations.
        const QRegularExpressionMatch m = motif.match(hints);
        ASSERT_TRUE(m.hasMatch()) << all;
        const unsigned flags = m.captured(1).toUInt(nullptr, 16);
        const unsigned functions = m.captured(2).toUInt(nullptr, 16);
        const unsigned decorations = m.captured(3).toUInt(nullptr, 16);
        ASSERT_TRUE(flags & k_hints_functions) << all;
        EXPECT_FALSE(functions & k_func_all) << all;
        EXPECT_TRUE(functions & k_func_close) << all;
        EXPECT_FALSE(functions & (k_func_minimize | k_func_maximize)) << all;
        if (flags & k_hints_decorations) {
            EXPECT_FALSE(decorations & k_decor_all) << all;
            EXPECT_FALSE(decorations & (k_decor_minimize | k_decor_maximize)) << all;
        }
        // A fixed border: one size.
        const QString least = min_size.match(size).captured(1);
        EXPECT_FALSE(least.isEmpty()) << all;
        EXPECT_EQ(least, max_size.match(size).captured(1)) << all;

        // What the window manager grants: moving and closing, neither
        // resizing nor maximising. (openbox offers minimise to every window
        // whatever its hints say, and draws its title bar's buttons from its
        // own layout.)
        EXPECT_TRUE(actions.contains("_NET_WM_ACTION_MOVE")) << all;
        EXPECT_TRUE(actions.contains("_NET_WM_ACTION_CLOSE")) << all;
        for (const char* refused :
             {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
            EXPECT_FALSE(actions.contains(refused)) << refused << " in " << all;

        tell_program(QStringLiteral("test: read %1").arg(c.name));
        // Closed before the next one is looked for.
        ASSERT_TRUE(wait_for_lines(
            inst->log_path(),
            [&](const QStringList& log) { return index_of_prefix(log, "modal: " + c.title + " close") >= 0; }, 60000))
            << log_text();
    }
    ASSERT_TRUE(program->waitForFinished(60000)) << log_text();
    for (const QString& shot : shots)
        EXPECT_FALSE(QImage(shot).isNull()) << shot.toStdString();
}

TEST_F(Dialogs, FreshensQuestionAboutAChangedPictureHasACancelThatKeepsTheWindow)
{
    const QString shot = fresh_artifact("dialogs", "freshen_cancelled.png");
    write_editor_settings({.image_tool = ImageTool::at_start, .catalogue_current = true});
    const QStringList log =
        run({"new_image: Custom 400 300 White", "do: menu mnu_file_new_imgtool", "do: press LeftBar/Cmd 1",
             "do: mouse press 20 20", "do: mouse move 60 40", "do: mouse release 60 40",
             // Help > Freshen: Cancel at the question.
             "message: Cancel", "do: menu mnu_help_freshen", "do: report windows", "do: grab " + shot,
             // File > Exit: No, the picture goes unsaved.
             "message: No", "do: menu mnu_file_exit"});
    const std::string all = log.join('\n').toStdString();
    const int asked = index_of_prefix(log, "prompt: The image has been changed.");
    ASSERT_GE(asked, 0) << all;
    EXPECT_EQ(log.value(asked + 1), "answer: Cancel") << all;
    // The window stays, with its picture, and nothing was started or saved.
    EXPECT_GT(index_of_prefix(log, "freshen: not started, a window stayed open"), asked) << all;
    const QStringList windows = lines(log, "windows: ");
    ASSERT_EQ(windows.size(), 1) << all;
    EXPECT_NE(windows[0], "windows: ") << all;
    EXPECT_EQ(index_of_prefix(log, "save-dialog:"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "prompt: Save failed."), -1) << all;
    for (const QString& line : log.mid(asked))
        EXPECT_FALSE(line.startsWith("start: freshen")) << all;
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
