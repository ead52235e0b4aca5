// The real jacketeer with its real dialogs (JACKETEER_REAL_DIALOGS=1) under
// a window manager, on roads a new user takes every day: where each file
// dialog starts (the covers folder, the picture's own folder or the user's
// home, never the folder the program was started from), which picture each
// "The image has been changed" question is about, and a long status text
// beside a cover window, shown whole where the bar has room and cut at a
// word end where it has none. The screens are kept in the build folder's
// artifacts/everyday.

#include "followed_program.h"
#include "support/pdf_tools.h"

#include <QDir>
#include <QImage>

namespace {

class EverydayRoads : public FollowedProgram {
protected:
    void SetUp() override
    {
        FollowedProgram::SetUp();
        if (!inst || !wm)
            return;
        inst->set_environment("JACKETEER_REAL_DIALOGS", "1");
        // The user's home, as the followed program has it.
        home = inst->root();
    }

    // The "modal: ..." part of the state line: the title and text of the
    // dialog that shows, "modal: none" when none does.
    QString modal()
    {
        const QStringList parts = state().split(" | ");
        for (const QString& p : parts)
            if (p.startsWith("modal: "))
                return p;
        return {};
    }

    // A picture of a plain colour saved at path.
    static void save_picture(const QString& path, QColor colour)
    {
        QImage picture(160, 120, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(QDir().mkpath(path.section('/', 0, -2)));
        ASSERT_TRUE(picture.save(path));
    }

    QString home;
};

// One file dialog of the road: what opens it, where it must start, and how
// the user leaves it.
struct DialogRoad {
    const char* name;
    QStringList open;
    QString folder;
    QStringList leave;
};

TEST_F(EverydayRoads, FileDialogsStartWhereTheFilesAreNeverInTheWorkingFolder)
{
    const QString covers = QDir(inst->covers_dir()).path();
    const QString harbour = inst->root() + "/Pictures/Harbour";
    const QString harbor = harbour + "/harbor.png";
    save_picture(harbor, QColor(30, 90, 160));
    // After the version check: no transfer of its own stands in the way of
    // Upload a Cover.
    start_followed({"new_image: Custom 400 300 White", "do: wait-log 60 status: Ready"});

    // A new picture drawn on, then closed: the question, Yes, the Save As
    // dialog; cancelled, "Save failed." with "Close anyway?", Yes.
    const DialogRoad roads[] = {
        {"open cover", {"menu mnu_file_open_cover"}, covers, {"cancel-file-dialog"}},
        {"upload a cover", {"menu mnu_tool_upload"}, covers, {"cancel-file-dialog"}},
        {"save a new picture",
         {"menu mnu_view_imgtool", "menu mnu_file_new_imgtool", "menu mnu_file_save"},
         home,
         {"cancel-file-dialog"}},
        {"save a new picture as it closes",
         {"press LeftBar/Cmd 1", "mouse press 20 20", "mouse move 60 40", "mouse release 60 40", "menu mnu_file_close",
          "answer-message Yes"},
         home,
         {"cancel-file-dialog", "answer-message Yes"}},
        {"save an opened picture", {"open-image " + harbor, "menu mnu_file_save"}, harbour, {"cancel-file-dialog"}},
    };
    for (const DialogRoad& road : roads) {
        SCOPED_TRACE(road.name);
        send(road.open);
        const QString shown = modal();
        // "modal: TITLE: FOLDER" of Qt's own file dialog.
        EXPECT_TRUE(shown.endsWith(": " + road.folder)) << shown.toStdString() << "\n" << log_text();
        EXPECT_FALSE(shown.endsWith(": " + QDir::currentPath())) << shown.toStdString();
        const QString shot =
            fresh_artifact("everyday", QString("dialog_start_%1.png").arg(QString(road.name).replace(' ', '_')));
        send({"grab screen " + shot});
        EXPECT_FALSE(QImage(shot).isNull());
        send(road.leave);
        EXPECT_EQ(modal(), "modal: none") << log_text();
    }

    end_with({"menu mnu_file_exit", "answer-message No"});
    ASSERT_TRUE(program->waitForFinished(60000)) << log_text();
    EXPECT_EQ(program->exitCode(), 0) << log_text();
}

TEST_F(EverydayRoads, EachChangedPictureQuestionNamesItsPictureInItsTitle)
{
    const QString harbor = inst->root() + "/Pictures/harbor.png";
    const QString meadow = inst->root() + "/Pictures/meadow.png";
    save_picture(harbor, QColor(30, 90, 160));
    save_picture(meadow, QColor(60, 160, 40));
    start_followed();
    // Each picture drawn on with the pen.
    const QStringList stroke = {"press LeftBar/Cmd 1", "mouse press 20 20", "mouse move 60 40", "mouse release 60 40"};
    send(QStringList{"menu mnu_view_imgtool", "open-image " + harbor} + stroke);
    send(QStringList{"open-image " + meadow} + stroke);

    // File > Exit asks once for each changed window; the boxes' text is the
    // same for both, their titles say which picture each is about.
    const QString text = "The image has been changed.";
    QStringList asked;
    send({"menu mnu_file_exit"});
    for (int box = 0; box < 2; ++box) {
        SCOPED_TRACE(box);
        const QString shown = modal();
        const qsizetype at = shown.indexOf(": " + text);
        ASSERT_GT(at, 0) << shown.toStdString() << "\n" << log_text();
        const QString title = shown.mid(7, at - 7);
        asked << title;
        // The title on the screen, in the window manager's title bar.
        EXPECT_FALSE(window_named(title, 30000).isEmpty()) << title.toStdString();
        const QString shot = fresh_artifact("everyday", QString("changed_picture_question_%1.png").arg(box + 1));
        send({"grab screen " + shot});
        EXPECT_FALSE(QImage(shot).isNull());
        if (box == 0)
            send({"answer-message No"});
    }
    asked.sort();
    EXPECT_EQ(asked,
              (QStringList{"harbor.png - The image has been changed", "meadow.png - The image has been changed"}))
        << log_text();
    end_with({"answer-message No"});
    ASSERT_TRUE(program->waitForFinished(60000)) << log_text();
    EXPECT_EQ(program->exitCode(), 0) << log_text();
}

TEST_F(EverydayRoads, LongStatusTextShowsWholeBesideACoverWindowAndIsCutAtAWordEndOnlyWhereTheBarHasNoRoom)
{
    // A file with a cover's ending that is no picture: Upload a Cover says
    // why in the status bar, a text longer than the panel a cover window
    // gives it.
    const QString bad = inst->write("not a picture.jpg", "no picture at all\n");
    // The version check's "Ready" comes first: the panel then keeps what
    // the upload says.
    start_followed({"do: await-size maximised", "do: wait-log 60 status: Ready"});
    send({"menu mnu_file_new_cover", "menu mnu_tool_upload"});
    send({"answer-file-dialog " + bad});
    ASSERT_TRUE(modal().startsWith("modal: ")) << log_text();
    send({"answer-message OK"});
    const QString said = lines("status: The cover was not uploaded: ").value(0).mid(8);
    ASSERT_FALSE(said.isEmpty()) << log_text();

    // The maximised window's bar has room: the whole text, no tooltip, and
    // the width walk finds no text of the status panel wider than its place.
    const QString wide_shot = fresh_artifact("everyday", "status_text_whole.png");
    const QStringList wide = send({"report status-panel", "report widths wide", "grab screen " + wide_shot});
    EXPECT_EQ(lines(wide, "status-panel: "), QStringList{"status-panel: " + said + " | tip "}) << log_text();
    EXPECT_EQ(lines(wide, "width: ").filter("status_panel |"), QStringList{}) << log_text();

    // A window narrower than the text: cut after a whole word, with "…",
    // and whole in the tooltip.
    const QString narrow_shot = fresh_artifact("everyday", "status_text_cut.png");
    const QStringList narrow =
        send({"resize 420 420", "report status-panel", "report widths narrow", "grab screen " + narrow_shot});
    const QString panel = lines(narrow, "status-panel: ").value(0);
    ASSERT_TRUE(panel.endsWith(" | tip " + said)) << panel.toStdString() << "\n" << log_text();
    const QString shown = panel.section(" | tip ", 0, 0).mid(14);
    ASSERT_TRUE(shown.endsWith(QString::fromUtf8("…"))) << shown.toStdString();
    EXPECT_TRUE(said.startsWith(shown.chopped(1) + ' ')) << shown.toStdString();
    EXPECT_EQ(lines(narrow, "width: ").filter("status_panel |"), QStringList{}) << log_text();
    EXPECT_FALSE(QImage(wide_shot).isNull());
    EXPECT_FALSE(QImage(narrow_shot).isNull());

    end_with({"menu mnu_file_exit"});
    ASSERT_TRUE(program->waitForFinished(60000)) << log_text();
    EXPECT_EQ(program->exitCode(), 0) << log_text();
}

}  // namespace
