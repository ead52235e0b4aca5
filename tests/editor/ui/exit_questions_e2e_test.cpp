// The real jacketeer with its real dialogs (JACKETEER_REAL_DIALOGS=1) under
// a window manager, two pictures changed in their image windows, then File >
// Exit or the main window's close: each "The image has been changed" question names its picture in its
// title, and while it shows, that picture's window is the active one and its
// picture lies on top on the screen (the X server's own picture of it), not
// hidden behind the other window. The screens are kept in the build folder's
// artifacts/exit.

#include "hand_e2e.h"
#include "support/pdf_tools.h"
#include "support/screen_colours.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdlib>
#include <ostream>
#include <string>

namespace {

const QColor k_harbor_colour(30, 90, 160);
const QColor k_meadow_colour(60, 160, 40);
constexpr int k_exit_picture_width = 500;
constexpr int k_exit_picture_height = 360;


class ExitQuestionsEndToEnd : public HandEndToEnd {
protected:
    void SetUp() override
    {
        HandEndToEnd::SetUp();
        if (!inst || !wm)
            return;
        inst->set_environment("HOME", inst->root());
        inst->set_environment("JACKETEER_REAL_DIALOGS", "1");
        inst->set_environment("JACKETEER_TEST_FOLLOW", "1");
        harbor = inst->root() + "/Pictures/harbor.png";
        meadow = inst->root() + "/Pictures/meadow.png";
    }

    // Harbor and meadow opened in this order, each drawn on with the pen,
    // then the steps; meadow's window, the one opened last, is the active
    // one before them.
    void start_with_two_changed_pictures(const QStringList& steps)
    {
        ASSERT_TRUE(QDir().mkpath(inst->root() + "/Pictures"));
        for (const auto& [path, colour] : {std::pair{harbor, k_harbor_colour}, std::pair{meadow, k_meadow_colour}}) {
            QImage picture(k_exit_picture_width, k_exit_picture_height, QImage::Format_RGB32);
            picture.fill(colour);
            ASSERT_TRUE(picture.save(path, "PNG"));
        }
        const Start how{.catalogue_current = true, .large_window = true, .picture = harbor};
        write_editor_settings(how);
        // In a corner, away from where the screen is looked at.
        const QStringList stroke = {"do: press LeftBar/Cmd 1", "do: mouse press 4 4", "do: mouse move 12 8",
                                    "do: mouse release 12 8"};
        QStringList script = {"do: await-size maximised"};
        script << opening_steps(how) << stroke << "do: open-image " + meadow << stroke;
        for (const QString& step : steps)
            script << "do: " + step;
        start(script << "do: mark 0");
        ASSERT_TRUE(wait_for_line(inst->log_path(), "mark: 0", 60000)) << log_text();
    }

    // The road out (File > Exit, the main window's close): harbor's
    // question, then meadow's, each while its window
    // is the active one and its picture lies on top on the screen (the
    // question itself may cover a part of it); No to both, and the program
    // ends. shots names the screens kept.
    void expect_each_question_in_front(const QString& shots, const QString& road = "menu mnu_file_exit")
    {
        exit_send({road});
        const struct {
            QString path;
            QColor colour;
            QColor other;
        } questions[] = {{harbor, k_harbor_colour, k_meadow_colour}, {meadow, k_meadow_colour, k_harbor_colour}};
        QString answered;
        int box = 0;
        for (const auto& q : questions) {
            ++box;
            SCOPED_TRACE(box);
            const QString state = state_at_question(answered);
            // In the order the windows were made, each title naming its
            // picture.
            const QString title = question_title(state);
            ASSERT_EQ(title, q.path.section('/', -1) + " - The image has been changed") << state.toStdString() << "\n"
                                                                                        << log_text();
            answered = title;
            EXPECT_EQ(active_picture_caption(state), q.path) << state.toStdString();

            const QString shot = fresh_artifact("exit", QString("%1_question_%2.png").arg(shots).arg(box));
            const QStringList seen = exit_send({"report child-places", "grab screen " + shot});
            // The picture's place whether or not it shows: "child-place:
            // CAPTION | STATE | ... paint=X,Y,WxH ...", the view inside its
            // one-pixel edge.
            QString place;
            for (const QString& line : lines(seen, "child-place: " + q.path + " - 100% | "))
                place = line;
            ASSERT_TRUE(place.contains(" paint=")) << log_text();
            const QRect area(points(place).value("paint") + QPoint(1, 1),
                             QSize(k_exit_picture_width, k_exit_picture_height));
            const QImage screen = QImage(shot).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(screen.isNull());
            // None of the other picture over it; the question covers less
            // than half of it, wherever the window manager puts it.
            EXPECT_EQ(pixels_near(screen, area, q.other), 0) << shot.toStdString();
            EXPECT_GE(pixels_near(screen, area, q.colour), area.width() * area.height() / 2) << shot.toStdString();
            if (box == 1)
                exit_send({"answer-message No"});
        }
        // The last answer ends the program: no mark after it.
        QFile script(inst->script_path());
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Append));
        script.write("do: answer-message No\n");
        script.close();
        ASSERT_TRUE(program->waitForFinished(60000)) << log_text();
        EXPECT_EQ(program->exitCode(), 0) << log_text();
    }

    // Appends the commands and a mark to the followed script; the lines
    // they wrote, once the mark shows.
    QStringList exit_send(const QStringList& commands) { return send_followed(commands, m_exit_marks); }

    // The state line once a question about a changed picture shows whose
    // title is not the one answered before; empty when none comes within a
    // minute.
    QString state_at_question(const QString& answered_title)
    {
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            const QString state = lines(exit_send({"report state"}), "state: ").value(0);
            const QString title = question_title(state);
            if (!title.isEmpty() && title != answered_title)
                return state;
        }
        return {};
    }

    // The title of the question the state line shows; empty when none.
    static QString question_title(const QString& state)
    {
        for (const QString& part : state.split(" | ")) {
            const qsizetype at = part.indexOf(": The image has been changed.");
            if (part.startsWith("modal: ") && at > 0)
                return part.mid(7, at - 7);
        }
        return {};
    }

    // The caption of the window area's active image window, from the
    // state line's "picture: CAPTION WxH zoom ..." part, without its zoom.
    static QString active_picture_caption(const QString& state)
    {
        for (const QString& part : state.split(" | "))
            if (part.startsWith("picture: "))
                return part.mid(9).section(" - ", 0, 0);
        return {};
    }

    QString harbor;
    QString meadow;
    int m_exit_marks = 0;
};

// How the two windows stand when the program is left: the script steps
// after both pictures are changed, and the road out.
struct ExitStanding {
    const char* name;
    QStringList steps;
    QString road;
};

void PrintTo(const ExitStanding& standing, std::ostream* out)
{
    *out << standing.name;
}

class ExitQuestionsStanding : public ExitQuestionsEndToEnd, public ::testing::WithParamInterface<ExitStanding> {};

TEST_P(ExitQuestionsStanding, EachChangedPicturesQuestionShowsWhileItsWindowIsInFront)
{
    start_with_two_changed_pictures(GetParam().steps);
    if (HasFatalFailure())
        return;
    expect_each_question_in_front(GetParam().name, GetParam().road);
}

// Harbor's window minimised by the user with its title bar's button: its
// question brings it back from the window area's bottom and over meadow's.
TEST_F(ExitQuestionsEndToEnd, AMinimisedChangedWindowIsRestoredInFrontForItsQuestion)
{
    start_with_two_changed_pictures({"window-menu " + harbor});
    if (HasFatalFailure())
        return;
    const QString caption = harbor + " - 100%";
    const auto harbor_place = [&] {
        for (const QString& line : lines(exit_send({"report child-places"}), "child-place: "))
            if (line.startsWith("child-place: " + caption + " | "))
                return line;
        return QString();
    };
    const QString before = harbor_place();
    ASSERT_TRUE(before.contains(" | normal | ")) << log_text();
    const QPoint min_button = points(before).value("min");
    ASSERT_FALSE(min_button.isNull()) << before.toStdString();
    // The button's middle: "min=X,Y,WxH" gives its top left and size.
    const QString size = before.section(" min=", 1).section(' ', 0, 0).section(',', 2);
    click(min_button + QPoint(size.section('x', 0, 0).toInt() / 2, size.section('x', 1).toInt() / 2));
    const QDeadlineTimer deadline(60000);
    QString after;
    while (!deadline.hasExpired() && !(after = harbor_place()).contains(" | minimised | ")) {
    }
    ASSERT_TRUE(after.contains(" | minimised | ")) << after.toStdString() << "\n" << log_text();
    expect_each_question_in_front("minimised");
}

INSTANTIATE_TEST_SUITE_P(Windows, ExitQuestionsStanding,
                         ::testing::Values(
                             // Both windows as they opened, meadow's over harbor's.
                             ExitStanding{"as_opened", {}, "menu mnu_file_exit"},
                             // Meadow's maximised: harbor's lies wholly behind it.
                             ExitStanding{"maximised", {"maximise-image"}, "menu mnu_file_exit"},
                             // The main window's close box instead of File > Exit.
                             ExitStanding{"main_window_closed", {}, "close"}),
                         [](const ::testing::TestParamInfo<ExitStanding>& info) {
    return std::string(info.param.name);
});

}  // namespace
