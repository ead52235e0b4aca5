// The real jacketeer on a virtual display under a window manager, driven as
// a walker drives it: commands appended to a followed script, each batch
// ended by a mark, and the user's clicks sent as real pointer input at the
// places "report targets" gives. A place off by the window manager's frame
// misses the menu, and the menu's entry never runs.

#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/window_manager.h"
#include "support/x_hand.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <QRect>

#include <memory>

namespace {

// One "target: NAME X Y W H [MORE]" line; NAME may hold blanks, a picture
// carries three more numbers.
struct SeenTarget {
    QString name;
    QRect place;
    QStringList more;
};

std::optional<SeenTarget> parse_target(const QString& line)
{
    QStringList words = line.mid(QStringLiteral("target: ").size()).split(' ');
    const int extra = words.value(0).startsWith("picture:") ? 3 : 0;
    if (words.size() < 5 + extra)
        return std::nullopt;
    SeenTarget t;
    t.more = words.mid(words.size() - extra);
    words = words.mid(0, words.size() - extra);
    bool ok[4] = {};
    const qsizetype n = words.size();
    const int x = words[n - 4].toInt(&ok[0]);
    const int y = words[n - 3].toInt(&ok[1]);
    const int w = words[n - 2].toInt(&ok[2]);
    const int h = words[n - 1].toInt(&ok[3]);
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3])
        return std::nullopt;
    t.name = words.mid(0, n - 4).join(' ');
    t.place = QRect(x, y, w, h);
    return t;
}

class ScreenTargets : public ProgramEndToEnd {
protected:
    ScreenTargets() : ProgramEndToEnd(Screen::xvfb) {}

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        if (!display)
            return;
        wm = std::make_unique<WindowManager>(display->display());
        ASSERT_TRUE(wm->ok()) << wm->why().toStdString() << " (scripts/deps.sh installs openbox)";
        hand = std::make_unique<XHand>(display->display());
        ASSERT_TRUE(hand->ok()) << hand->why().toStdString();
        inst->set_environment("HOME", inst->root());
        inst->set_environment("JACKETEER_TEST_FOLLOW", "1");
    }

    void TearDown() override
    {
        if (program) {
            program->kill();
            program->waitForFinished(5000);
            program.reset();
        }
        hand.reset();
        wm.reset();
        ProgramEndToEnd::TearDown();
    }

    // Appends the commands and a mark to the followed script; the lines the
    // commands wrote, once the mark shows.
    QStringList send(const QStringList& commands)
    {
        const QString mark = QString::number(++m_marks);
        QFile script(inst->script_path());
        EXPECT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Append));
        for (const QString& c : commands)
            script.write(("do: " + c + "\n").toUtf8());
        script.write(("do: mark " + mark + "\n").toUtf8());
        script.close();
        if (!wait_for_line(inst->log_path(), "mark: " + mark, 60000)) {
            ADD_FAILURE() << "no mark " << mark.toStdString() << "\n" << log_text();
            return {};
        }
        const QStringList log = inst->log_lines();
        const int end = static_cast<int>(log.indexOf("mark: " + mark));
        const int begin = m_marks == 1 ? 0 : static_cast<int>(log.indexOf("mark: " + QString::number(m_marks - 1)));
        return log.mid(begin + 1, end - begin - 1);
    }

    QList<SeenTarget> targets()
    {
        QList<SeenTarget> found;
        for (const QString& line : lines(send({"report targets"}), "target: ")) {
            const std::optional<SeenTarget> t = parse_target(line);
            EXPECT_TRUE(t.has_value()) << line.toStdString();
            if (t)
                found << *t;
        }
        return found;
    }

    static std::optional<SeenTarget> named(const QList<SeenTarget>& all, const QString& name)
    {
        for (const SeenTarget& t : all)
            if (t.name == name)
                return t;
        return std::nullopt;
    }

    // A user's click in the middle of the target.
    void click(const SeenTarget& t)
    {
        hand->move_to(t.place.center());
        hand->press();
        hand->release();
    }

    QString state() { return lines(send({"report state"}), "state: ").value(0); }

    std::unique_ptr<WindowManager> wm;
    std::unique_ptr<XHand> hand;

private:
    int m_marks = 0;
};

TEST_F(ScreenTargets, MenuOpenedWithThePointerAtItsReportedPlaceRunsTheEntryClicked)
{
    start({"do: mark 0"});
    ASSERT_TRUE(wait_for_line(inst->log_path(), "mark: 0", 60000)) << log_text();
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

    click(*file);
    all = targets();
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

}  // namespace
