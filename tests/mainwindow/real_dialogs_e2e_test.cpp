// The real jacketeer with its real dialogs kept in the test mode
// (JACKETEER_REAL_DIALOGS=1), under a window manager: File > Open > Open in
// Editor picked with the real pointer shows Qt's own file dialog, which
// "answer-file-dialog" fills in and accepts through its widgets; the
// picture then shows in an image window at the place "report targets"
// gives. "answer-message" presses a message box's button by its text.

#include "followed_program.h"
#include "support/pdf_tools.h"

#include <QFile>
#include <QRegularExpression>
#include <QImage>

namespace {

class RealDialogs : public FollowedProgram {
protected:
    void SetUp() override
    {
        FollowedProgram::SetUp();
        if (inst)
            inst->set_environment("JACKETEER_REAL_DIALOGS", "1");
    }

    // File > Open > Open in Editor, each step a click of the hand at the
    // place reported for it; true once the program said its open dialog
    // shows.
    bool open_in_editor_by_pointer()
    {
        const qsizetype shown_before = lines("open-dialog: ").size();
        // Each click opens the next menu; one the window manager took as
        // the window's focus click is made again, as a user does.
        const char* const names[] = {"menu:mnu_file", "action:mnu_file_open", "action:mnu_file_open_in_editor"};
        std::optional<SeenTarget> t = named(targets(), names[0]);
        for (int i = 0; i < 3; ++i) {
            if (!t) {
                ADD_FAILURE() << "no target " << names[i] << "\n" << log_text();
                return false;
            }
            const SeenTarget clicked = *t;
            click(clicked);
            if (i == 2)
                break;
            t = await_target(names[i + 1], 3000);
            for (int again = 0; !t && again < 2; ++again) {
                click(clicked);
                t = await_target(names[i + 1], 3000);
            }
        }
        return wait_for_lines(
            inst->log_path(), [&](const QStringList& log) { return lines(log, "open-dialog: ").size() > shown_before; },
            30000);
    }
};

// Four quarters of plain colours, 40 x 30 pixels.
const QRgb k_quarters[2][2] = {{qRgb(220, 20, 20), qRgb(20, 200, 20)}, {qRgb(20, 20, 220), qRgb(230, 230, 20)}};

QImage quarters()
{
    QImage picture(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, k_quarters[y < 15 ? 0 : 1][x < 20 ? 0 : 1]);
    return picture;
}

TEST_F(RealDialogs, FileDialogAnsweredThroughItsWidgetsOpensThePicture)
{
    const QString path = inst->root() + "/quarters.bmp";
    // A type of the dialog's first filter, "All picture files": Qt's
    // dialog keeps its Open button disabled for a typed name the filter hides.
    ASSERT_TRUE(quarters().save(path, "BMP"));
    start_followed();
    ASSERT_TRUE(open_in_editor_by_pointer()) << log_text();

    // Qt's own dialog shows, modal, and the commands still run.
    const QString asking = state();
    EXPECT_FALSE(asking.contains("| modal: none |")) << asking.toStdString();
    const QList<SeenTarget> in_dialog = targets();
    EXPECT_TRUE(named(in_dialog, "widget:fileNameEdit").has_value()) << log_text();
    // While the dialog shows, the main window's menus take no click.
    EXPECT_FALSE(named(in_dialog, "menu:mnu_file").has_value()) << log_text();

    const QStringList answered = send({"answer-file-dialog " + path});
    EXPECT_TRUE(answered.contains("answered: file-dialog " + path)) << log_text();
    const QString image = lines(send({"report image"}), "image: ").value(0);
    EXPECT_TRUE(image.contains("| 40x30 | zoom 100")) << log_text();
    EXPECT_TRUE(state().contains("| modal: none |")) << log_text();

    // The picture's place on the screen, and its pixels there.
    std::optional<SeenTarget> picture;
    for (const SeenTarget& t : targets())
        if (t.name.startsWith("picture:"))
            picture = t;
    ASSERT_TRUE(picture.has_value()) << log_text();
    ASSERT_EQ(picture->more.size(), 3) << log_text();
    EXPECT_EQ(picture->more[0], "100");
    const QPoint origin(picture->more[1].toInt(), picture->more[2].toInt());
    EXPECT_EQ(picture->place, QRect(origin, QSize(40, 30))) << log_text();
    const QString shot = fresh_artifact("mainwindow", "real_dialog_picture_open.png");
    send({"grab screen " + shot});
    const QImage screen = QImage(shot).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(screen.isNull()) << log_text();
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            // Two pixels in from each corner of the quarter.
            for (const QPoint inside : {QPoint(2, 2), QPoint(17, 12)}) {
                const QPoint at = origin + QPoint(column * 20, row * 15) + inside;
                EXPECT_EQ(screen.pixel(at), k_quarters[row][column])
                    << "screen point " << at.x() << "," << at.y() << " of " << shot.toStdString();
            }
        }
    }

    end_with({"menu mnu_file_exit"});
    ASSERT_TRUE(program->waitForFinished(60000)) << log_text();
    EXPECT_EQ(program->exitCode(), 0) << log_text();
}

TEST_F(RealDialogs, AnswersPressTheButtonsOfTheDialogThatShows)
{
    // A file that is no picture, of a type the dialog's first filter shows.
    const QString bad = inst->write("bad.jpg", "no picture at all\n");
    start_followed();
    // Nothing shows: nothing to answer.
    EXPECT_TRUE(send({"answer-file-dialog /nowhere.png"}).contains("answered: none")) << log_text();
    EXPECT_TRUE(send({"answer-message OK"}).contains("answered: none")) << log_text();

    // A name of no file: the dialog takes only existing files and keeps
    // its Open button disabled; the answer says so and cancels it.
    ASSERT_TRUE(open_in_editor_by_pointer()) << log_text();
    const QString missing = inst->root() + "/missing.jpg";
    EXPECT_TRUE(send({"answer-file-dialog " + missing})
                    .contains("answered: refused file-dialog " + missing + ": the Open button is disabled"))
        << log_text();
    EXPECT_TRUE(state().contains("| modal: none |")) << log_text();

    // The file that is no picture: the program says so in a message box.
    ASSERT_TRUE(open_in_editor_by_pointer()) << log_text();
    EXPECT_TRUE(send({"answer-file-dialog " + bad}).contains("answered: file-dialog " + bad)) << log_text();
    const QString box = state();
    EXPECT_FALSE(box.contains("| modal: none |")) << box.toStdString();
    // A button the box does not have is not pressed.
    EXPECT_TRUE(send({"answer-message Maybe"}).contains("answered: none")) << log_text();
    // The status bar goes on by itself (the version check's "Ready").
    static const QRegularExpression status(R"(\| status: [^|]*\|)");
    EXPECT_EQ(state().remove(status), QString(box).remove(status));
    EXPECT_TRUE(named(targets(), "button:OK").has_value()) << log_text();

    EXPECT_TRUE(send({"answer-message OK"}).contains("answered: message OK")) << log_text();
    EXPECT_TRUE(state().contains("| modal: none |")) << log_text();
    EXPECT_TRUE(lines(send({"report image"}), "image: ").value(0).startsWith("image: none")) << log_text();

    // And once more, cancelled.
    ASSERT_TRUE(open_in_editor_by_pointer()) << log_text();
    EXPECT_TRUE(send({"cancel-file-dialog"}).contains("answered: file-dialog cancelled")) << log_text();
    EXPECT_TRUE(state().contains("| modal: none |")) << log_text();

    end_with({"menu mnu_file_exit"});
    ASSERT_TRUE(program->waitForFinished(60000)) << log_text();
    EXPECT_EQ(program->exitCode(), 0) << log_text();
}

}  // namespace
