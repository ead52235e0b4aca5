// "report targets" and "report state" in the real jacketeer under a window
// manager, followed by real pointer input at the places reported. A place
// off by the window manager's frame misses the menu, and the menu's entry
// never runs.

#include "followed_program.h"
#include "support/installation.h"
#include "support/pdf_tools.h"

#include <QImage>
#include <QtMath>

#include <cstdlib>

namespace {

class ScreenTargets : public FollowedProgram {};

TEST_F(ScreenTargets, MenuOpenedWithThePointerAtItsReportedPlaceRunsTheEntryClicked)
{
    start_followed();
    const QString before = state();
    ASSERT_FALSE(before.isEmpty()) << log_text();
    EXPECT_TRUE(before.contains("| modal: none | menu: none |")) << before.toStdString();
    EXPECT_TRUE(before.contains("| menus: mnu_file ")) << before.toStdString();

    QList<SeenTarget> all = targets();
    // No menu is open: no entry of one is a target.
    for (const SeenTarget& t : all)
        EXPECT_FALSE(t.name.startsWith("action:")) << t.name.toStdString();
    const std::optional<SeenTarget> file = named(all, "menu:mnu_file");
    ASSERT_TRUE(file.has_value()) << log_text();
    // The window manager framed the main window: its title bar lies above
    // the menu bar, inside the frame.
    std::optional<SeenTarget> main;
    for (const SeenTarget& t : all)
        if (!main && t.name.startsWith("window:") && t.place.contains(file->place))
            main = t;
    ASSERT_TRUE(main.has_value()) << log_text();
    EXPECT_GT(file->place.top(), main->place.top()) << log_text();

    // The window manager may still be giving the new window the focus and
    // take the first click for that: a title that opened nothing is
    // clicked again, as a user does.
    for (int tries = 0; tries < 3; ++tries) {
        click(*file);
        all = targets();
        if (named(all, "action:mnu_file_new"))
            break;
    }
    const std::optional<SeenTarget> new_entry = named(all, "action:mnu_file_new");
    ASSERT_TRUE(new_entry.has_value()) << log_text();
    // The entry lies below its title, in the open drop-down.
    EXPECT_GE(new_entry->place.top(), file->place.bottom()) << log_text();
    EXPECT_TRUE(state().contains("| menu: mnu_file |")) << log_text();

    // File > New opens its own drop-down beside the first.
    click(*new_entry);
    const QString shot = fresh_artifact("mainwindow", "targets_file_new_open.png");
    all = targets();
    send({"grab screen " + shot});
    const std::optional<SeenTarget> new_cover = named(all, "action:mnu_file_new_cover");
    ASSERT_TRUE(new_cover.has_value()) << log_text();
    EXPECT_GE(new_cover->place.left(), new_entry->place.right()) << log_text();
    EXPECT_TRUE(state().contains("| menu: mnu_file > mnu_file_new |")) << log_text();

    click(*new_cover);
    const QString after = state();
    EXPECT_TRUE(after.contains("| menu: none |")) << after.toStdString();
    EXPECT_NE(after.section(" | active: ", 0, 0), before.section(" | active: ", 0, 0))
        << "no new window: " << after.toStdString();
    all = targets();
    // The new cover window shows with its controls.
    bool cover_window = false;
    for (const SeenTarget& t : all)
        cover_window = cover_window || (t.name.startsWith("window:") && t.name != main->name);
    EXPECT_TRUE(cover_window) << log_text();

    // And File > Exit by the pointer ends the program.
    click(*named(all, "menu:mnu_file"));
    const std::optional<SeenTarget> exit = named(targets(), "action:mnu_file_exit");
    ASSERT_TRUE(exit.has_value()) << log_text();
    click(*exit);
    ASSERT_TRUE(program->waitForFinished(60000)) << log_text();
    EXPECT_EQ(program->exitCode(), 0) << log_text();
}

// "report state" stays the same while nothing a user sees changes, and
// changes with a menu's tick, a window, and the pixels of a picture.
TEST(ReportState, ChangesWithWhatAUserSeesAndOnlyThen)
{
    Installation inst;
    QImage white(60, 40, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QString picture = inst.root() + "/white.png";
    ASSERT_TRUE(white.save(picture, "PNG"));
    inst.set_script({"do: report state", "do: report state", "do: menu mnu_view_logging", "do: report state",
                     "do: open-image " + picture, "do: report state", "do: press LeftBar/Cmd 3",
                     "do: mouse press 30 20", "do: mouse release 30 20", "do: report image", "do: report state",
                     "do: menu mnu_file_exit"});
    ASSERT_EQ(inst.run("jacketeer", {}, 60000), 0) << inst.log_lines().join('\n').toStdString();
    const QStringList log = inst.log_lines();
    const QStringList states = lines_with_prefix(log, "state: ");
    ASSERT_EQ(states.size(), 5) << log.join('\n').toStdString();
    EXPECT_EQ(states[0], states[1]);
    // The logging pane's tick.
    EXPECT_NE(states[2], states[1]);
    EXPECT_EQ(states[1].contains("mnu_view_logging"), !states[2].contains("mnu_view_logging"))
        << states[1].toStdString() << "\n"
        << states[2].toStdString();
    // The picture's window.
    EXPECT_TRUE(states[2].endsWith("| picture: none")) << states[2].toStdString();
    EXPECT_TRUE(states[3].contains("| picture: " + picture)) << states[3].toStdString();
    // The fill changed the pixels, and the view shows it.
    ASSERT_TRUE(lines_with_prefix(log, "image: ").value(0).contains("| dirty 1 |")) << log.join('\n').toStdString();
    const auto part = [](const QString& state, const QString& word) {
        return state.section(" " + word + " ", 1, 1).section(' ', 0, 0);
    };
    EXPECT_NE(part(states[4], "pixels"), part(states[3], "pixels"));
    EXPECT_NE(part(states[4], "view"), part(states[3], "view"));
    EXPECT_FALSE(part(states[4], "view").isEmpty()) << states[4].toStdString();
}

// The picture's place and its zoom as reported lead the pointer to the
// pixel it aims at: a click of the magnifier changes the zoom, and the pen
// then marks the picture where the reported numbers put that pixel.
TEST_F(ScreenTargets, PictureReportLeadsThePointerToThePixelAtAnotherZoom)
{
    QImage white(60, 40, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QString path = inst->root() + "/white.png";
    const QString marked = inst->root() + "/marked.png";
    ASSERT_TRUE(white.save(path, "PNG"));
    start_followed({"do: open-image " + path, "do: press LeftBar/Cmd 2"});
    const auto picture = [this]() -> std::optional<SeenTarget> {
        for (const SeenTarget& t : targets())
            if (t.name.startsWith("picture:") && t.more.size() == 3)
                return t;
        ADD_FAILURE() << "no picture target\n" << log_text();
        return std::nullopt;
    };
    const std::optional<SeenTarget> before = picture();
    ASSERT_TRUE(before.has_value());
    click(*before);
    const std::optional<SeenTarget> zoomed = picture();
    ASSERT_TRUE(zoomed.has_value());
    const double zoom = zoomed->more[0].toDouble();
    EXPECT_NE(zoomed->more[0], before->more[0]) << log_text();

    // The middle of picture pixel (45, 30) at that zoom.
    const QPoint origin(zoomed->more[1].toInt(), zoomed->more[2].toInt());
    const QPoint aim = origin + QPoint(qFloor((45 + 0.5) * zoom / 100), qFloor((30 + 0.5) * zoom / 100));
    ASSERT_TRUE(zoomed->place.contains(aim)) << log_text();
    send({"press LeftBar/Cmd 1"});
    hand->move_to(aim);
    hand->press();
    hand->release();
    send({"grab-picture " + marked});
    const QImage result = QImage(marked).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(result.size(), QSize(60, 40)) << log_text();
    QRect dark;
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            if (qGray(result.pixel(x, y)) < 128)
                dark |= QRect(x, y, 1, 1);
    ASSERT_FALSE(dark.isEmpty()) << "the pen left no mark\n" << log_text();
    EXPECT_LE(std::abs(dark.center().x() - 45), 1)
        << dark.x() << "," << dark.y() << " " << dark.width() << "x" << dark.height();
    EXPECT_LE(std::abs(dark.center().y() - 30), 1)
        << dark.x() << "," << dark.y() << " " << dark.width() << "x" << dark.height();
}

}  // namespace
