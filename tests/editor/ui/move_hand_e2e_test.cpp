// The real jacketeer under a window manager (openbox on a virtual X
// display), driven by a hand on the display's pointer as a user drives it:
// the tool bar's buttons, the Edit menu dropped down and its items picked,
// the view dragged. A block taken with the select tool, copied and pasted
// through the Edit menu is dragged away with the move tool: it goes with
// its pixels and leaves the picture's own pixels behind; Undo brings it
// back where it was pasted. A copy made by a run that has ended is gone with
// it: the next run's paste leaves the picture whole, and pastes its own
// copy. At zooms the magnifier sets, a selection goes as far as the pointer
// did. A pasted block moves whole and as far as the pointer went however
// it came: pasted with the keys or with the menu dragged down, again, on a
// new cover, into another window, into a view scrolled or zoomed since, as
// a block larger than the view or than the picture; after each step the
// picture and the screen are compared with where the block should be. The
// screens are kept in the build folder's artifacts/editor for a person to
// look at.

#include "hand_e2e.h"
#include "support/pdf_tools.h"
#include "support/window_manager.h"
#include "support/x_hand.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>

#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <memory>
#include <string>

namespace {

class MoveHandEndToEnd : public HandEndToEnd {
protected:
    // The spots of the program's first "report spots", after a first click
    // on the move tool's button (the tool already chosen at the start): the
    // first click on a window the window manager has just mapped may go to
    // the window manager alone, as it can for a user.
    QHash<QString, QPoint> first_spots()
    {
        const QHash<QString, QPoint> spots = points(nth_line("spots: ", 1));
        if (spots.contains("tool0"))
            click(spots.value("tool0"));
        return spots;
    }

    // A button of the left tool bar clicked; the program waits for its
    // tool with "await-tool". The click is the program's once the hand has
    // let go (the window manager has handed it on), so one is enough.
    void choose_tool(const QHash<QString, QPoint>& spots, int tool)
    {
        const int before = count_with_prefix(inst->log_lines(), "tool: ");
        click(spots.value(QStringLiteral("tool%1").arg(tool)));
        ASSERT_EQ(nth_line("tool: ", before + 1), QString::number(tool)) << log_text();
    }

    // The Edit menu dropped down with the pointer (the n-th time; the
    // program waits for it with "await-popup") and its item picked; the
    // program has handled the pick (no menu is dropped down any more) when
    // this returns, as before a user's next click.
    void pick_from_edit_menu(const QHash<QString, QPoint>& spots, int n, const QString& item)
    {
        click(spots.value("mnu_edit"));
        const QHash<QString, QPoint> popup = points(nth_line("popup: ", 2 * n - 1));
        ASSERT_TRUE(popup.contains(item)) << "no " << item.toStdString() << " in the dropped-down menu: " << log_text();
        click(popup.value(item));
        tell_program(QStringLiteral("hand: picked %1").arg(n));
        ASSERT_EQ(nth_line("popup: ", 2 * n), QStringLiteral("none")) << log_text();
    }

    // The script's side of one act of the hand: the program waits for the
    // hand's word ("hand: WORD"), takes in the input sent before it, then
    // reports what the act did (the verb report, or a grab of what it
    // left).
    static QStringList after_hand(const QString& word, const QString& report)
    {
        return {"do: wait-log 60 hand: " + word, "do: sync", "do: " + report};
    }

    // The script's side of pick_from_edit_menu's n-th pick: the dropped-down
    // menu reported, then, after the pick, that none is.
    static QStringList after_pick(int n)
    {
        return QStringList{"do: await-popup"} + after_hand(QStringLiteral("picked %1").arg(n), "report popup");
    }

    // Waits for the program's end; its test log.
    QStringList finished_log()
    {
        EXPECT_TRUE(program->waitForFinished(60000)) << log_text();
        EXPECT_EQ(program->exitCode(), 0) << log_text();
        const QStringList log = inst->log_lines();
        const std::string all = log.join('\n').toStdString();
        EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
        EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;
        EXPECT_EQ(index_of_prefix(log, "do: "), -1) << all;
        return log;
    }

    void paste_and_move(QSize size, const QString& name, bool maximised = false, int zoom = 0);

    // What the program showed after a step of the hand: where things are
    // on the screen, the active window's zoom and floating selection, its
    // picture and the screen.
    struct Look {
        QHash<QString, QPoint> spots;
        double zoom = 0;
        QString selection_line;
        // Empty when none floats.
        QRect selection;
        QRectF area;
        QString picture_path;
        QString screen_path;
        QImage picture;
        QImage screen;
    };

    // A step of a run: the hand does act, then the program is looked at;
    // or an Edit menu item picked with the pointer; or a tool button
    // clicked; or lines the program runs by itself (before the next step).
    struct Step {
        enum class Kind { look, edit_item, edit_drag, tool, program };
        Kind kind = Kind::look;
        QString arg = {};
        std::function<void()> act = {};
    };
    static Step look(std::function<void()> act = {}) { return {Step::Kind::look, {}, std::move(act)}; }
    static Step edit_item(const QString& item) { return {Step::Kind::edit_item, item}; }
    // Pressed on the menu's title, dragged down to the item, let go there.
    static Step edit_drag(const QString& item) { return {Step::Kind::edit_drag, item}; }
    static Step tool(int n) { return {Step::Kind::tool, QString::number(n)}; }
    static Step program_lines(const QStringList& lines) { return {Step::Kind::program, lines.join('\n')}; }
    // A look after the block floating in looks[n] was grabbed in its middle
    // and dragged by travel (screen pixels) in moves steps.
    Step grab_and_drag(std::size_t n, QPoint travel, int moves = 12);
    // A look after the pointer was dragged from `from` to `to` (points of
    // the part of the view the latest look's window shows) in moves steps.
    Step drag_on_view(QPoint from, QPoint to, int moves = 8);
    // A look after the keys were pressed as a chord.
    Step keys(const QStringList& chord);

    // Picture saved in the installation's root as name and opened at the
    // start by how, in the large main window with the catalogue current;
    // the editor's settings written for that start.
    void on_picture(const QImage& picture, Start& how, const QString& name = QStringLiteral("distinct.png"))
    {
        how.catalogue_current = true;
        how.large_window = true;
        how.picture = inst->root() + '/' + name;
        ASSERT_TRUE(picture.save(how.picture, "PNG"));
        write_editor_settings(how);
    }

    // The program started with the opening steps of how and then before,
    // the steps run in order, and the program ended with File > Exit (its
    // changed pictures not saved); the looks are in `looks` (their pictures
    // and screens read), the log returned.
    QStringList run_steps(const QString& name, const Start& how, const QStringList& before,
                          const std::vector<Step>& steps);

    // Of a grid of 49 points of expected, which the picture should show at
    // `at` (picture pixels), how many the look's screen shows where the
    // window shows its view, and how many of those show none of expected's
    // pixels near the point (the view draws a picture pixel on its nearest
    // view pixels); seen is set to the first.
    int screen_misses(const Look& l, QPoint at, const QImage& expected, int* seen) const;
    // The look has block floating as its selection: its pixels on the
    // picture there, on the screen where the view shows it, the outline on
    // it.
    void expect_floating(const Look& l, const QImage& block, const std::string& what) const;
    // The moved look has block floating where the before look had it,
    // moved by the pointer's travel (screen pixels) in picture pixels at
    // the zoom (within one pixel); where it lay and no longer lies, the
    // picture shows under (the picture without the block) again.
    void expect_moved(const Look& before, const Look& moved, QPoint travel, const QImage& block, const QImage& under,
                      const std::string& what) const;
    // The first steps of a run that magnifies a picture opened fitted into
    // the window (at 40 % for 1600 x 1200): a look, the magnifier chosen,
    // and n clicks near the view's top left, each 10 % more and a look.
    std::vector<Step> zoomed_in(int n)
    {
        std::vector<Step> steps{look(), tool(2)};
        for (int i = 0; i < n; ++i)
            steps.push_back(look([this] { click(seen({30, 30})); }));
        return steps;
    }
    // A point of the part of the view the latest look's window shows, from
    // its top left.
    QPoint seen(QPoint p) const
    {
        // The picture lies in the middle of a window larger than it.
        const QPoint view = spots.value("view");
        const QPoint shown = spots.value("seen");
        return QPoint(std::max(view.x(), shown.x()), std::max(view.y(), shown.y())) + p;
    }

    std::vector<Look> looks;
    // The latest spots.
    QHash<QString, QPoint> spots;
};

// The last status text that names the active window.
QString last_active_form_line(const QStringList& log)
{
    QString last;
    for (const QString& line : lines_with_prefix(log, "status: "))
        if (line.endsWith(" is Active form"))
            last = line;
    return last;
}

// "selection: shown 1 | area ... | picture X,Y,WxH | ..." as the selection's
// place on the picture; empty when none floats.
QRect selection_of(const QString& line)
{
    static const QRegularExpression re(QStringLiteral("shown 1 \\| .* \\| picture (-?\\d+),(-?\\d+),(\\d+)x(\\d+)"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
}

// How many pixels of the part of the picture at `at` differ from block.
int differing(const QImage& picture, QPoint at, const QImage& block)
{
    int n = 0;
    for (int y = 0; y < block.height(); ++y)
        for (int x = 0; x < block.width(); ++x)
            n += picture.pixel(at.x() + x, at.y() + y) == block.pixel(x, y) ? 0 : 1;
    return n;
}

// A picture of size (fitted to the window when larger), a block taken with
// the select tool, Edit > Copy and Edit > Paste picked with the pointer,
// the pasted block dragged 150 by 100 screen pixels with the move tool,
// then Edit > Undo; the screens kept under name. When zoom is given, the
// window shows the picture at that zoom (percent).
void MoveHandEndToEnd::paste_and_move(QSize size, const QString& name, bool maximised, int zoom)
{
    const QImage original = distinct_pixels(size);
    const QString path = inst->root() + "/distinct.png";
    ASSERT_TRUE(original.save(path, "PNG"));
    const QString pasted_shot = fresh_artifact("editor", name + "_pasted_screen.png");
    const QString moved_shot = fresh_artifact("editor", name + "_moved_screen.png");
    const QString moved = inst->root() + "/moved.png";
    const QString undone = inst->root() + "/undone.png";
    const Start how{.catalogue_current = true, .large_window = true, .picture = path};
    write_editor_settings(how);
    const QStringList maximise = maximised ? QStringList{"do: maximise-image"} : QStringList{};
    start(opening_steps(how) + maximise + QStringList{"message: No", "do: report spots", "do: await-tool 5"} +
          after_hand("selected", "report selection") + after_pick(1) + after_pick(2) +
          after_hand("pasted", "report selection") + QStringList{"do: grab screen " + pasted_shot, "do: await-tool 0"} +
          after_hand("moved", "report selection") +
          QStringList{"do: report image", "do: grab-picture " + moved, "do: grab screen " + moved_shot,
                      "do: menu mnu_edit_undo", "do: report selection", "do: grab-picture " + undone,
                      "do: menu mnu_file_exit"});
    const QHash<QString, QPoint> spots = first_spots();
    ASSERT_TRUE(spots.contains("view") && spots.contains("tool5") && spots.contains("tool0")) << log_text();
    static const QRegularExpression zoom_re(QStringLiteral(" zoom=(\\d+)"));
    const double z = zoom_re.match(lines("spots: ").value(0)).captured(1).toDouble() / 100;
    ASSERT_GT(z, 0) << log_text();
    if (zoom > 0)
        ASSERT_EQ(std::lround(z * 100), zoom) << log_text();
    // The status line last named the window by the zoom its title shows
    // (the start may write its own "Ready" after it).
    EXPECT_EQ(last_active_form_line(inst->log_lines()),
              "status: " + path + " - " + QString::number(z * 100) + "% is Active form")
        << log_text();
    const QPoint view = spots.value("view");

    // The select tool, a rectangle from about (200, 120) to (300, 200) on
    // the view.
    choose_tool(spots, 5);
    hand->drag(view + QPoint(200, 120), view + QPoint(300, 200));
    tell_program(QStringLiteral("hand: selected"));
    const QRect lifted = selection_of(nth_line("selection: ", 1));
    ASSERT_FALSE(lifted.isEmpty()) << log_text();
    pick_from_edit_menu(spots, 1, "mnu_edit_copy");
    pick_from_edit_menu(spots, 2, "mnu_edit_paste");
    tell_program(QStringLiteral("hand: pasted"));
    const QRect pasted = selection_of(nth_line("selection: ", 2));
    EXPECT_EQ(pasted, QRect(QPoint(0, 0), lifted.size())) << log_text();

    // The move tool; the pasted block grabbed inside and dragged 150 right
    // and 100 down.
    choose_tool(spots, 0);
    const QPoint grip = view + QPointF(lifted.width() * z / 2, lifted.height() * z / 2).toPoint();
    hand->drag(grip, grip + QPoint(150, 100), 12);
    tell_program(QStringLiteral("hand: moved"));
    const QStringList log = finished_log();
    const std::string all = log.join('\n').toStdString();

    const QRect landed = selection_of(lines(log, "selection: ").value(2));
    ASSERT_FALSE(landed.isEmpty()) << "no selection floats after the move: " << all;
    EXPECT_EQ(landed.size(), lifted.size()) << all;
    EXPECT_LE(std::abs(landed.x() - 150 / z), 1.0) << all;
    EXPECT_LE(std::abs(landed.y() - 100 / z), 1.0) << all;
    const QImage block = original.copy(lifted);
    const QImage picture = QImage(moved).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), size) << all;
    EXPECT_EQ(differing(picture, landed.topLeft(), block), 0) << "the moved block's pixels";
    // Where it was pasted the picture's own pixels show again.
    const QRect uncovered(QPoint(0, 0), QSize(std::min(landed.x(), lifted.width()), lifted.height()));
    EXPECT_EQ(differing(picture, {0, 0}, original.copy(uncovered)), 0) << "what the pasted block covered";

    // Undo: the block back where it was pasted, the moved place as before.
    EXPECT_EQ(selection_of(lines(log, "selection: ").value(3)), pasted) << all;
    const QImage before_move = QImage(undone).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(before_move.size(), size) << all;
    EXPECT_EQ(differing(before_move, {0, 0}, block), 0) << "the pasted block after Undo";
    EXPECT_EQ(differing(before_move, landed.topLeft(), original.copy(QRect(landed.topLeft(), landed.size()))), 0);
    EXPECT_FALSE(QImage(moved_shot).isNull());
}

// "shown 1 | area X,Y,WxH | ...": the outline on the view.
QRectF area_of(const QString& line)
{
    static const QRegularExpression re(QStringLiteral("\\| area (-?[\\d.]+),(-?[\\d.]+),([\\d.]+)x([\\d.]+) \\|"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()};
}

QStringList MoveHandEndToEnd::run_steps(const QString& name, const Start& how, const QStringList& before,
                                        const std::vector<Step>& steps)
{
    looks.clear();
    QStringList script = opening_steps(how) + QStringList{"message: No", "message: No", "message: No"} + before;
    script << "do: report spots";
    int n_looks = 0;
    int n_picks = 0;
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Kind::look: {
            ++n_looks;
            Look l;
            l.picture_path = inst->root() + QStringLiteral("/look_%1.png").arg(n_looks);
            l.screen_path = fresh_artifact("editor", name + QStringLiteral("_%1_screen.png").arg(n_looks));
            script << after_hand(QStringLiteral("look %1").arg(n_looks), "grab-picture " + l.picture_path)
                   << "do: grab screen " + l.screen_path << "do: report image"
                   << "do: report spots"
                   << "do: report selection";
            looks.push_back(l);
            break;
        }
        case Step::Kind::edit_item:
        case Step::Kind::edit_drag:
            script << after_pick(++n_picks);
            break;
        case Step::Kind::tool:
            script << "do: await-tool " + step.arg;
            break;
        case Step::Kind::program:
            script << step.arg.split('\n');
            break;
        }
    }
    script << "do: menu mnu_file_exit";
    start(script);
    spots = first_spots();
    EXPECT_TRUE(spots.contains("mnu_edit")) << log_text();
    int look_at = 0;
    int menus = 0;
    int tools = 0;
    for (const Step& step : steps) {
        if (::testing::Test::HasFailure())
            break;
        switch (step.kind) {
        case Step::Kind::look: {
            if (step.act)
                step.act();
            ++look_at;
            tell_program(QStringLiteral("hand: look %1").arg(look_at));
            Look& l = looks[static_cast<std::size_t>(look_at - 1)];
            l.selection_line = nth_line("selection: ", look_at);
            const QString spots_line = nth_line("spots: ", look_at + 1);
            EXPECT_FALSE(l.selection_line.isEmpty()) << "look " << look_at << ": " << log_text();
            l.spots = points(spots_line);
            static const QRegularExpression zoom_re(QStringLiteral(" zoom=(\\d+)"));
            l.zoom = zoom_re.match(spots_line).captured(1).toDouble() / 100;
            l.selection = selection_of(l.selection_line);
            l.area = area_of(l.selection_line);
            spots = l.spots;
            break;
        }
        case Step::Kind::edit_item:
            ++menus;
            pick_from_edit_menu(spots, menus, step.arg);
            break;
        case Step::Kind::edit_drag: {
            ++menus;
            hand->move_to(spots.value("mnu_edit"));
            hand->press();
            const QHash<QString, QPoint> popup = points(nth_line("popup: ", 2 * menus - 1));
            EXPECT_TRUE(popup.contains(step.arg)) << log_text();
            const QPoint from = spots.value("mnu_edit");
            for (int i = 1; i <= 6; ++i)
                hand->move_to(from + (popup.value(step.arg) - from) * i / 6);
            hand->release();
            tell_program(QStringLiteral("hand: picked %1").arg(menus));
            EXPECT_EQ(nth_line("popup: ", 2 * menus), QStringLiteral("none")) << log_text();
            break;
        }
        case Step::Kind::tool:
            // The program may have written the line before the click (the
            // tool was already chosen): count the lines, not what is new.
            ++tools;
            click(spots.value("tool" + step.arg));
            EXPECT_EQ(nth_line("tool: ", tools), step.arg) << log_text();
            break;
        case Step::Kind::program:
            break;
        }
    }
    const QStringList log = finished_log();
    for (Look& l : looks) {
        l.picture = QImage(l.picture_path).convertToFormat(QImage::Format_RGB32);
        l.screen = QImage(l.screen_path).convertToFormat(QImage::Format_RGB32);
    }
    return log;
}

int MoveHandEndToEnd::screen_misses(const Look& l, QPoint at, const QImage& expected, int* seen) const
{
    const QPoint view = l.spots.value("view");
    const QRect shown(l.spots.value("seen"), l.spots.value("seen_end"));
    int misses = 0;
    int looked = 0;
    for (int gy = 1; gy < 8; ++gy) {
        for (int gx = 1; gx < 8; ++gx) {
            const QPoint p(expected.width() * gx / 8, expected.height() * gy / 8);
            const QPoint screen =
                view + QPointF((at.x() + p.x() + 0.5) * l.zoom, (at.y() + p.y() + 0.5) * l.zoom).toPoint();
            if (!l.picture.rect().contains(at + p) || !shown.adjusted(2, 2, -2, -2).contains(screen) ||
                !l.screen.rect().contains(screen))
                continue;
            ++looked;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = expected.valid(p + QPoint(dx, dy)) &&
                            expected.pixel(p + QPoint(dx, dy)) == l.screen.pixel(screen);
            misses += found ? 0 : 1;
        }
    }
    if (seen)
        *seen = looked;
    return misses;
}

void MoveHandEndToEnd::expect_floating(const Look& l, const QImage& block, const std::string& what) const
{
    SCOPED_TRACE(what);
    ASSERT_FALSE(l.selection.isEmpty()) << "nothing floats: " << l.selection_line.toStdString();
    EXPECT_EQ(l.selection.size(), block.size()) << l.selection_line.toStdString();
    ASSERT_FALSE(l.picture.isNull());
    // (A block moved wholly off the picture has no pixels on it.)
    const QRect on = l.selection.intersected(l.picture.rect());
    if (!on.isEmpty())
        EXPECT_EQ(differing(l.picture, on.topLeft(), block.copy(on.translated(-l.selection.topLeft()))), 0)
            << "the block's pixels on the picture at " << l.selection_line.toStdString();
    int shown = 0;
    EXPECT_EQ(screen_misses(l, l.selection.topLeft(), block, &shown), 0)
        << "the block on the screen, " << l.screen_path.toStdString();
    // A block on the part of the view that shows is seen there.
    const QRect seen_part(l.spots.value("seen") - l.spots.value("view"),
                          l.spots.value("seen_end") - l.spots.value("view"));
    const QRectF on_view(l.selection.x() * l.zoom, l.selection.y() * l.zoom, l.selection.width() * l.zoom,
                         l.selection.height() * l.zoom);
    if (on_view.toRect().intersected(seen_part).intersected(QRect(QPoint(0, 0), l.picture.size() * l.zoom)).width() >
            40 &&
        on_view.toRect().intersected(seen_part).height() > 40)
        EXPECT_GT(shown, 0) << "none of the block's points on the screen: " << l.screen_path.toStdString();
    EXPECT_LE(std::abs(l.area.x() - l.selection.x() * l.zoom), 1.0) << l.selection_line.toStdString();
    EXPECT_LE(std::abs(l.area.y() - l.selection.y() * l.zoom), 1.0) << l.selection_line.toStdString();
}

void MoveHandEndToEnd::expect_moved(const Look& before, const Look& moved, QPoint travel, const QImage& block,
                                    const QImage& under, const std::string& what) const
{
    SCOPED_TRACE(what);
    expect_floating(moved, block, what);
    if (before.selection.isEmpty() || moved.selection.isEmpty() || moved.zoom <= 0)
        return;
    const QPointF went = QPointF(travel) / moved.zoom;
    EXPECT_LE(std::abs(moved.selection.x() - before.selection.x() - went.x()), 1.0)
        << before.selection_line.toStdString() << " -> " << moved.selection_line.toStdString();
    EXPECT_LE(std::abs(moved.selection.y() - before.selection.y() - went.y()), 1.0)
        << before.selection_line.toStdString() << " -> " << moved.selection_line.toStdString();
    int left_behind = 0;
    const QRect was = before.selection.intersected(moved.picture.rect()).intersected(under.rect());
    for (int y = was.top(); y <= was.bottom(); ++y)
        for (int x = was.left(); x <= was.right(); ++x)
            if (!moved.selection.contains(x, y) && moved.picture.pixel(x, y) != under.pixel(x, y))
                ++left_behind;
    EXPECT_EQ(left_behind, 0) << "pixels where the block was that do not show the picture under it";
}

TEST_F(MoveHandEndToEnd, BlockPastedThroughTheEditMenuMovesWithItsPixels)
{
    paste_and_move({400, 300}, "paste_menu");
}

TEST_F(MoveHandEndToEnd, BlockPastedInAMaximisedWindowMovesWithItsPixels)
{
    // The window maximised: the Edit menu drops down over the picture.
    paste_and_move({400, 300}, "paste_menu_maximised", true);
}

TEST_F(MoveHandEndToEnd, BlockPastedOnAFittedPictureMovesWithItsPixels)
{
    // Larger than the window: shown at the zoom that fits it.
    paste_and_move({1600, 1200}, "paste_menu_fitted");
}

TEST_F(MoveHandEndToEnd, BlockPastedOnACoverSizedPictureAt60PercentGoesAsFarAsThePointer)
{
    // A new cover's size, fitted into the window at 60 %: a zoom whose
    // factor rounds to a whole 1, so a drag that counted whole factors
    // would carry the block 1 / 0.6 times as far as the pointer went (at
    // the 40 % of the larger picture above the two agree).
    paste_and_move({1207, 800}, "paste_menu_cover", false, 60);
}

TEST_F(MoveHandEndToEnd, PasteAfterTheCopyingRunEndedLeavesThePictureWholeThenPastesTheNextCopy)
{
    // A block copied through the Edit menu, and the program ended: the
    // clipboard went with it (no clipboard manager keeps it on this
    // display). The next run's Edit > Paste, picked with the pointer, has
    // nothing to paste and leaves the picture as it is, nothing floating;
    // a block copied and pasted in that run then comes in whole at the top
    // left.
    const QSize size(400, 300);
    const QImage original = distinct_pixels(size);
    const QString path = inst->root() + "/distinct.png";
    ASSERT_TRUE(original.save(path, "PNG"));
    const Start how{.catalogue_current = true, .large_window = true, .picture = path};
    write_editor_settings(how);

    start(opening_steps(how) + QStringList{"do: report spots", "do: await-tool 5"} +
          after_hand("selected", "report selection") + after_pick(1) + QStringList{"do: menu mnu_file_exit"});
    QHash<QString, QPoint> spots = first_spots();
    ASSERT_TRUE(spots.contains("view") && spots.contains("tool5")) << log_text();
    choose_tool(spots, 5);
    hand->drag(spots.value("view") + QPoint(200, 120), spots.value("view") + QPoint(300, 200));
    tell_program(QStringLiteral("hand: selected"));
    ASSERT_FALSE(selection_of(nth_line("selection: ", 1)).isEmpty()) << log_text();
    pick_from_edit_menu(spots, 1, "mnu_edit_copy");
    finished_log();

    const QString after_empty_paste = inst->root() + "/after_empty_paste.png";
    const QString pasted = inst->root() + "/pasted.png";
    const QString shot = fresh_artifact("editor", "paste_after_restart_screen.png");
    start(opening_steps(how) + QStringList{"message: No", "do: report spots"} + after_pick(1) +
          QStringList{"do: report selection", "do: grab-picture " + after_empty_paste, "do: await-tool 5"} +
          after_hand("selected", "report selection") + after_pick(2) + after_pick(3) +
          QStringList{"do: report selection", "do: grab-picture " + pasted, "do: grab screen " + shot,
                      "do: menu mnu_file_exit"});
    spots = first_spots();
    ASSERT_TRUE(spots.contains("view") && spots.contains("tool5")) << log_text();
    pick_from_edit_menu(spots, 1, "mnu_edit_paste");
    ASSERT_TRUE(nth_line("selection: ", 1).startsWith("shown 0 ")) << log_text();

    choose_tool(spots, 5);
    hand->drag(spots.value("view") + QPoint(60, 40), spots.value("view") + QPoint(140, 100));
    tell_program(QStringLiteral("hand: selected"));
    const QRect lifted = selection_of(nth_line("selection: ", 2));
    ASSERT_FALSE(lifted.isEmpty()) << log_text();
    pick_from_edit_menu(spots, 2, "mnu_edit_copy");
    pick_from_edit_menu(spots, 3, "mnu_edit_paste");
    const QStringList log = finished_log();
    const std::string all = log.join('\n').toStdString();

    const QImage untouched = QImage(after_empty_paste).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(untouched.size(), size) << all;
    EXPECT_EQ(differing(untouched, {0, 0}, original), 0) << "the picture after a paste with nothing to paste";
    EXPECT_EQ(selection_of(lines(log, "selection: ").value(2)), QRect(QPoint(0, 0), lifted.size())) << all;
    const QImage picture = QImage(pasted).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), size) << all;
    EXPECT_EQ(differing(picture, {0, 0}, original.copy(lifted)), 0) << "the block pasted in the second run";
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(MoveHandEndToEnd, DragTheWindowManagerHoldsBackIsWholeInTheProgramWhenTheHandLetsGo)
{
    // The window manager stopped while the select tool is dragged, as a
    // busy one is slow to hand a press on: the X server holds the press's
    // followers back, and the program has none of the drag. The hand's
    // release returns only once the window manager has run again and the
    // drag is the program's, press and release on the view, the block
    // selected.
    const QSize size(400, 300);
    const QString path = inst->root() + "/distinct.png";
    ASSERT_TRUE(distinct_pixels(size).save(path, "PNG"));
    const Start how{.catalogue_current = true, .large_window = true, .picture = path};
    write_editor_settings(how);
    start(opening_steps(how) + QStringList{"message: No", "do: report spots", "do: await-tool 5"} +
          after_hand("held", "report selection") + after_hand("selected", "report selection") +
          QStringList{"do: menu mnu_file_exit"});
    const QHash<QString, QPoint> spots = first_spots();
    ASSERT_TRUE(spots.contains("view") && spots.contains("tool5")) << log_text();
    choose_tool(spots, 5);
    const QPoint view = spots.value("view");
    const int events_before = count_with_prefix(inst->log_lines(), "view-mouse: ");

    wm->pause();
    hand->move_to(view + QPoint(200, 120));
    hand->press();
    for (int i = 1; i <= 8; ++i)
        hand->move_to(view + QPoint(200, 120) + QPoint(100, 80) * i / 8);
    auto released = std::async(std::launch::async, [this] { hand->release(); });
    // The program looks once the server has passed on all it had: the
    // drag is not among it, and the hand is still waiting.
    tell_program(QStringLiteral("hand: held"));
    const QString held = nth_line("selection: ", 1);
    const bool hand_waits = released.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    wm->resume();
    released.get();
    EXPECT_TRUE(held.startsWith("shown 0 ")) << "the program had the drag while the window manager held it back";
    EXPECT_TRUE(hand_waits) << "the hand let go while the window manager held the drag back";

    tell_program(QStringLiteral("hand: selected"));
    const QStringList log = finished_log();
    const std::string all = log.join('\n').toStdString();
    EXPECT_FALSE(selection_of(lines(log, "selection: ").value(1)).isEmpty()) << all;
    const QStringList events = lines(log, "view-mouse: ").mid(events_before);
    EXPECT_EQ(events.filter(QRegularExpression("^view-mouse: press left at 200,120 held left \\| taken 1$")).size(), 1)
        << all;
    EXPECT_EQ(events.filter(QRegularExpression("^view-mouse: release left at 300,200 held none \\| taken 1$")).size(),
              1)
        << all;
}

TEST_F(MoveHandEndToEnd, CropReadOutIsTheSizeOfTheCroppedPicture)
{
    // A picture larger than the window, shown fitted; the crop tool dragged
    // with the pointer and the crop confirmed: the drag size read-out names the cropped picture's
    // size, and so the saved file's.
    const QImage original = distinct_pixels({1600, 1200});
    const QString path = inst->root() + "/distinct.png";
    ASSERT_TRUE(original.save(path, "PNG"));
    const QString saved = inst->root() + "/cropped";
    const QString shot = fresh_artifact("editor", "crop_readout_screen.png");
    const Start how{.catalogue_current = true, .large_window = true, .picture = path};
    write_editor_settings(how);
    start(opening_steps(how) + QStringList{"message: Yes", "message: No", "do: report spots", "do: await-tool 7"} +
          after_hand("cropped", "report readouts") +
          QStringList{"do: report image", "do: grab screen " + shot, "save_filter: 2", "save: " + saved,
                      "do: menu mnu_file_save", "do: menu mnu_file_exit"});
    const QHash<QString, QPoint> spots = first_spots();
    ASSERT_TRUE(spots.contains("view") && spots.contains("tool7")) << log_text();
    choose_tool(spots, 7);
    const QPoint view = spots.value("view");
    // Ends whose picture pixels round apart (at 40 %, where a 1600 pixel
    // wide picture shows in this window): the press rounds one way, the
    // release the other.
    hand->drag(view + QPoint(10, 11), view + QPoint(10 + 201, 11 + 201), 10);
    tell_program(QStringLiteral("hand: cropped"));
    const QStringList log = finished_log();
    const std::string all = log.join('\n').toStdString();

    static const QRegularExpression area(QStringLiteral("\\| area (\\d+) x (\\d+)$"));
    const QRegularExpressionMatch shown = area.match(lines(log, "readouts: ").value(0));
    ASSERT_TRUE(shown.hasMatch()) << all;
    const QSize read_out(shown.captured(1).toInt(), shown.captured(2).toInt());
    EXPECT_TRUE(lines(log, "image: ")
                    .value(0)
                    .contains(QStringLiteral(" | %1x%2 | ").arg(read_out.width()).arg(read_out.height())))
        << all;
    EXPECT_EQ(QImage(saved + ".png").size(), read_out) << all;
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(MoveHandEndToEnd, SelectionFollowsThePointerAt150Percent)
{
    // The magnifier clicked five times (100 % to 150 %), a block taken
    // with the select tool and dragged 150 by 90 screen pixels with the
    // move tool: it goes 100 by 60 picture pixels, its pixels whole.
    const QSize size(400, 300);
    const QImage original = distinct_pixels(size);
    const QString path = inst->root() + "/distinct.png";
    ASSERT_TRUE(original.save(path, "PNG"));
    const QString moved = inst->root() + "/moved.png";
    const QString shot = fresh_artifact("editor", "move_at_150_screen.png");
    const Start how{.catalogue_current = true, .large_window = true, .picture = path};
    write_editor_settings(how);
    start(opening_steps(how) + QStringList{"message: No", "do: report spots", "do: await-tool 2"} +
          after_hand("zoom 0", "report image") + after_hand("zoom 1", "report image") +
          after_hand("zoom 2", "report image") + after_hand("zoom 3", "report image") +
          after_hand("zoom 4", "report image") + after_hand("zoomed", "report spots") +
          QStringList{"do: await-tool 5"} + after_hand("selected", "report selection") +
          QStringList{"do: await-tool 0"} + after_hand("moved", "report selection") +
          QStringList{"do: grab-picture " + moved, "do: grab screen " + shot, "do: menu mnu_file_exit"});
    QHash<QString, QPoint> spots = first_spots();
    ASSERT_TRUE(spots.contains("view") && spots.contains("tool2")) << log_text();
    choose_tool(spots, 2);
    // The picture grows about its middle: a point near its top left stays
    // on it.
    for (int i = 0; i < 5; ++i) {
        click(spots.value("view") + QPoint(30, 30));
        tell_program(QStringLiteral("hand: zoom %1").arg(i));
        nth_line("image: ", i + 1);
    }
    tell_program(QStringLiteral("hand: zoomed"));
    const QString zoomed = nth_line("spots: ", 2);
    ASSERT_TRUE(zoomed.endsWith(" zoom=150")) << log_text();
    spots = points(zoomed);
    const QPoint view = spots.value("view");

    choose_tool(spots, 5);
    hand->drag(view + QPoint(150, 120), view + QPoint(300, 240));
    tell_program(QStringLiteral("hand: selected"));
    const QRect lifted = selection_of(nth_line("selection: ", 1));
    ASSERT_FALSE(lifted.isEmpty()) << log_text();

    choose_tool(spots, 0);
    const QPoint grip = view + QPoint(225, 180);
    hand->drag(grip, grip + QPoint(150, 90), 15);
    tell_program(QStringLiteral("hand: moved"));
    const QStringList log = finished_log();
    const std::string all = log.join('\n').toStdString();

    const QRect landed = selection_of(lines(log, "selection: ").value(1));
    ASSERT_FALSE(landed.isEmpty()) << all;
    EXPECT_LE(std::abs(landed.x() - lifted.x() - 100), 1) << all;
    EXPECT_LE(std::abs(landed.y() - lifted.y() - 60), 1) << all;
    const QImage picture = QImage(moved).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), size) << all;
    EXPECT_EQ(differing(picture, landed.topLeft(), original.copy(lifted)), 0) << "the moved block's pixels";
    EXPECT_FALSE(QImage(shot).isNull());
}


// The middle of a look's floating selection on the screen.
QPoint grip_of(const QHash<QString, QPoint>& spots, const QRectF& area)
{
    return spots.value("view") + area.center().toPoint();
}

MoveHandEndToEnd::Step MoveHandEndToEnd::drag_on_view(QPoint from, QPoint to, int moves)
{
    return look([this, from, to, moves] { hand->drag(seen(from), seen(to), moves); });
}

MoveHandEndToEnd::Step MoveHandEndToEnd::keys(const QStringList& chord)
{
    return look([this, chord] { EXPECT_TRUE(hand->chord(chord)); });
}

MoveHandEndToEnd::Step MoveHandEndToEnd::grab_and_drag(std::size_t n, QPoint travel, int moves)
{
    return look([this, n, travel, moves] {
        const QPoint g = grip_of(looks[n].spots, looks[n].area);
        hand->drag(g, g + travel, moves);
    });
}

TEST_F(MoveHandEndToEnd, BlockPastedWithTheKeysAndThenWithTheMenuMovesEachTimeWithItsPixels)
{
    // One run: a block copied and pasted with Ctrl+C and Ctrl+V and moved,
    // then copied and pasted through the Edit menu and moved, then pasted
    // a second time and moved.
    const QImage original = distinct_pixels({400, 300});
    Start how;
    ASSERT_NO_FATAL_FAILURE(on_picture(original, how));
    const QStringList log = run_steps("paste_keys_and_menu", how, {},
                                      {
                                          tool(5),
                                          drag_on_view({200, 120}, {300, 200}),
                                          keys({"Control_L", "c"}),
                                          keys({"Control_L", "v"}),
                                          grab_and_drag(2, {150, 100}),
                                          edit_item("mnu_edit_copy"),
                                          edit_item("mnu_edit_paste"),
                                          look(),
                                          tool(0),
                                          grab_and_drag(4, {60, 150}),
                                          edit_item("mnu_edit_paste"),
                                          look(),
                                          grab_and_drag(6, {220, 30}),
                                      });
    ASSERT_EQ(looks.size(), 8u) << log.join('\n').toStdString();
    const QImage block = original.copy(looks[0].selection);
    expect_floating(looks[2], block, "pasted with Ctrl+V");
    EXPECT_EQ(looks[2].selection.topLeft(), QPoint(0, 0));
    expect_moved(looks[2], looks[3], {150, 100}, block, original, "moved after Ctrl+V");
    // The second copy was taken of the block where it had gone, as it
    // shows there.
    const QImage second = looks[3].picture.copy(looks[3].selection);
    expect_floating(looks[4], second, "pasted through the menu");
    expect_moved(looks[4], looks[5], {60, 150}, second, looks[3].picture, "moved after the menu's paste");
    expect_floating(looks[6], second, "pasted again");
    expect_moved(looks[6], looks[7], {220, 30}, second, looks[5].picture, "the second paste moved");
}

TEST_F(MoveHandEndToEnd, BlockPastedOnANewCoverMovesWithItsPixels)
{
    // File > New > Cover in ImgTool at the DVD size, fitted into the window
    // (60 %): a block of its start picture copied, pasted and dragged.
    const Start how{.catalogue_current = true, .large_window = true};
    write_editor_settings(how);
    const QStringList log =
        run_steps("paste_new_cover", how, {"new_image: Default DVD Size", "do: menu mnu_file_new_imgtool"},
                  {
                      look(),
                      tool(5),
                      drag_on_view({100, 60}, {300, 200}),
                      edit_item("mnu_edit_copy"),
                      edit_item("mnu_edit_paste"),
                      look(),
                      tool(0),
                      grab_and_drag(2, {250, 150}),
                  });
    ASSERT_EQ(looks.size(), 4u) << log.join('\n').toStdString();
    EXPECT_EQ(std::lround(looks[0].zoom * 100), 60) << log.join('\n').toStdString();
    const QImage block = looks[1].picture.copy(looks[1].selection);
    expect_floating(looks[2], block, "pasted");
    expect_moved(looks[2], looks[3], {250, 150}, block, looks[1].picture, "moved");
}

TEST_F(MoveHandEndToEnd, BlockCopiedInOneImageWindowMovesWithItsPixelsInTheOther)
{
    // Two pictures open: a block copied in the second window, pasted into
    // the first (brought to the front by its title bar) and moved there,
    // then pasted back into the second and moved there.
    const QImage a = distinct_pixels({400, 300});
    const QImage b = distinct_pixels({500, 360}).mirrored(true, true);
    const QString path_b = inst->root() + "/b.png";
    ASSERT_TRUE(b.save(path_b, "PNG"));
    Start how;
    ASSERT_NO_FATAL_FAILURE(on_picture(a, how, "a.png"));
    const QStringList log = run_steps("paste_two_windows", how, {"do: open-image " + path_b},
                                      {
                                          look(),
                                          tool(5),
                                          drag_on_view({60, 50}, {160, 130}),
                                          edit_item("mnu_edit_copy"),
                                          look([&] { click(looks[1].spots.value("title1")); }),
                                          edit_item("mnu_edit_paste"),
                                          look(),
                                          tool(0),
                                          grab_and_drag(3, {150, 100}),
                                          // The second window back in front through the Window menu
                                          // (the first one covers its title bar now).
                                          program_lines({"do: window-menu " + path_b}),
                                          look(),
                                          edit_item("mnu_edit_paste"),
                                          look(),
                                          grab_and_drag(6, {120, 90}),
                                      });
    ASSERT_EQ(looks.size(), 8u) << log.join('\n').toStdString();
    EXPECT_EQ(looks[2].picture.size(), a.size()) << "the first window is in front";
    EXPECT_EQ(looks[5].picture.size(), b.size()) << "the second window is in front";
    const QImage block = b.copy(looks[1].selection);
    expect_floating(looks[3], block, "pasted in the other window");
    expect_moved(looks[3], looks[4], {150, 100}, block, a, "moved in the other window");
    expect_floating(looks[6], block, "pasted back in the first window");
    expect_moved(looks[6], looks[7], {120, 90}, block, looks[5].picture, "moved in the first window");
}

TEST_F(MoveHandEndToEnd, BlockPastedInAScrolledViewMovesWithItsPixelsOnceScrolledBack)
{
    // A picture larger than the window, magnified until it scrolls and
    // scrolled away from its top left: the pasted block comes in where the
    // view begins; scrolled back to the top left, it is grabbed and moved.
    const QImage original = distinct_pixels({1600, 1200});
    Start how;
    ASSERT_NO_FATAL_FAILURE(on_picture(original, how));
    std::vector<Step> steps = zoomed_in(4);
    steps.push_back(program_lines({"do: scroll 300 200"}));
    steps.push_back(look());
    steps.push_back(tool(5));
    steps.push_back(drag_on_view({200, 120}, {300, 200}));
    steps.push_back(edit_item("mnu_edit_copy"));
    steps.push_back(edit_item("mnu_edit_paste"));
    steps.push_back(look());
    steps.push_back(program_lines({"do: scroll 0 0"}));
    steps.push_back(look());
    steps.push_back(grab_and_drag(8, {150, 100}));
    const QStringList log = run_steps("paste_scrolled", how, {}, steps);
    ASSERT_EQ(looks.size(), 10u) << log.join('\n').toStdString();
    const Look& pasted = looks[7];
    EXPECT_EQ(std::lround(pasted.zoom * 100), 80) << log.join('\n').toStdString();
    // Where the view began when it was pasted.
    const QPoint began = looks[5].spots.value("seen") - looks[5].spots.value("view");
    EXPECT_LE(std::abs(pasted.area.x() - began.x()), 1.0) << pasted.selection_line.toStdString();
    EXPECT_LE(std::abs(pasted.area.y() - began.y()), 1.0) << pasted.selection_line.toStdString();
    const QImage block = original.copy(looks[6].selection);
    expect_floating(pasted, block, "pasted in the scrolled view");
    expect_floating(looks[8], block, "scrolled back");
    expect_moved(looks[8], looks[9], {150, 100}, block, original, "moved");
}

TEST_F(MoveHandEndToEnd, BlockHalfScrolledOutOfViewMovesFromItsVisibleCorner)
{
    // At 100 % a block pasted at the picture's top left, the view then
    // scrolled so that only its bottom right shows: grabbed there, it is
    // moved whole.
    const QImage original = distinct_pixels({1600, 1200});
    Start how;
    ASSERT_NO_FATAL_FAILURE(on_picture(original, how));
    std::vector<Step> steps = zoomed_in(6);
    steps.push_back(program_lines({"do: scroll 0 0"}));
    steps.push_back(tool(5));
    steps.push_back(drag_on_view({300, 200}, {500, 400}));
    steps.push_back(edit_item("mnu_edit_copy"));
    steps.push_back(edit_item("mnu_edit_paste"));
    steps.push_back(look());
    steps.push_back(program_lines({"do: scroll 120 90"}));
    steps.push_back(look());
    steps.push_back(look([&] {
        const QPoint corner = looks[9].spots.value("view") + looks[9].area.bottomRight().toPoint() - QPoint(8, 8);
        hand->drag(corner, corner + QPoint(200, 150), 12);
    }));
    const QStringList log = run_steps("paste_half_scrolled", how, {}, steps);
    ASSERT_EQ(looks.size(), 11u) << log.join('\n').toStdString();
    EXPECT_EQ(std::lround(looks[8].zoom * 100), 100) << log.join('\n').toStdString();
    const QImage block = original.copy(looks[7].selection);
    expect_floating(looks[8], block, "pasted");
    expect_floating(looks[9], block, "half scrolled out of view");
    expect_moved(looks[9], looks[10], {200, 150}, block, original, "moved from its visible corner");
}

TEST_F(MoveHandEndToEnd, BlockSelectedBeforeTheZoomChangedIsPastedAndMovedWithItsPixels)
{
    // The block selected at the fitted zoom, the magnifier clicked once,
    // then the copy, the paste and the move at the new zoom.
    const QImage original = distinct_pixels({1600, 1200});
    Start how;
    ASSERT_NO_FATAL_FAILURE(on_picture(original, how));
    const QStringList log = run_steps("paste_after_zoom", how, {},
                                      {
                                          look(),
                                          tool(5),
                                          drag_on_view({200, 120}, {300, 200}),
                                          tool(2),
                                          look([&] {
                                              click(seen({500, 400}));
                                          }),
                                          edit_item("mnu_edit_copy"),
                                          edit_item("mnu_edit_paste"),
                                          look(),
                                          tool(0),
                                          grab_and_drag(3, {150, 100}),
                                      });
    ASSERT_EQ(looks.size(), 5u) << log.join('\n').toStdString();
    EXPECT_NE(looks[2].zoom, looks[1].zoom) << log.join('\n').toStdString();
    const QImage block = original.copy(looks[1].selection);
    expect_floating(looks[3], block, "pasted after the zoom");
    expect_moved(looks[3], looks[4], {150, 100}, block, original, "moved after the zoom");
}

TEST_F(MoveHandEndToEnd, BlockLargerThanTheViewIsPastedAndMovedWithItsPixels)
{
    // At 80 % the select tool dragged past the window's corner: a block
    // larger than the part of the view that shows, pasted and moved.
    const QImage original = distinct_pixels({1600, 1200});
    Start how;
    ASSERT_NO_FATAL_FAILURE(on_picture(original, how));
    std::vector<Step> steps = zoomed_in(4);
    steps.push_back(tool(5));
    steps.push_back(look([&] { hand->drag(seen({10, 10}), QPoint(1275, 1020), 20); }));
    steps.push_back(edit_item("mnu_edit_copy"));
    steps.push_back(edit_item("mnu_edit_paste"));
    steps.push_back(look());
    steps.push_back(tool(0));
    steps.push_back(look([&] {
        const QPoint g = seen({200, 200});
        hand->drag(g, g + QPoint(150, 100), 12);
    }));
    const QStringList log = run_steps("paste_larger_than_view", how, {}, steps);
    ASSERT_EQ(looks.size(), 8u) << log.join('\n').toStdString();
    const QRect shown(looks[5].spots.value("seen"), looks[5].spots.value("seen_end"));
    EXPECT_GT(looks[5].area.width(), shown.width() - 4) << looks[5].selection_line.toStdString();
    const QImage block = original.copy(looks[5].selection);
    expect_floating(looks[6], block, "pasted");
    expect_moved(looks[6], looks[7], {150, 100}, block, original, "moved");
}

TEST_F(MoveHandEndToEnd, PressJustInsideThePastedBlocksEdgeMovesItAndAPressOutsideLaysItDown)
{
    // The move tool chosen before the paste. The pasted block grabbed one
    // pixel inside its outline and moved, then grabbed in its middle and
    // moved; a click outside lays it down, and a drag inside its old
    // outline then moves nothing.
    const QImage original = distinct_pixels({400, 300});
    Start how;
    ASSERT_NO_FATAL_FAILURE(on_picture(original, how));
    const QStringList log = run_steps("paste_edge_and_outside", how, {},
                                      {
                                          tool(5),
                                          drag_on_view({200, 120}, {300, 200}),
                                          tool(0),
                                          edit_item("mnu_edit_copy"),
                                          edit_item("mnu_edit_paste"),
                                          look(),
                                          look([&] {
                                              const QPoint edge = looks[1].spots.value("view") +
                                                                  looks[1].area.topLeft().toPoint() + QPoint(1, 1);
                                              hand->drag(edge, edge + QPoint(150, 100), 12);
                                          }),
                                          grab_and_drag(2, {50, 30}, 4),
                                          look([&] {
                                              click(seen({390, 290}));
                                              const QPoint g = grip_of(looks[3].spots, looks[3].area);
                                              hand->drag(g, g + QPoint(40, 40), 4);
                                          }),
                                      });
    ASSERT_EQ(looks.size(), 5u) << log.join('\n').toStdString();
    const QImage block = original.copy(looks[0].selection);
    expect_floating(looks[1], block, "pasted");
    expect_moved(looks[1], looks[2], {150, 100}, block, original, "grabbed at its edge");
    expect_moved(looks[2], looks[3], {50, 30}, block, original, "grabbed in its middle");
    EXPECT_TRUE(looks[4].selection.isEmpty()) << looks[4].selection_line.toStdString();
    EXPECT_EQ(differing(looks[4].picture, looks[3].selection.topLeft(), block), 0) << "the block laid down";
}

TEST_F(MoveHandEndToEnd, WholePictureCopiedIntoASmallerOneMovesThroughUndoRedoMaximiseAndADragOutOfTheWindow)
{
    // A picture opened through File > Open, Select All and Copy; a smaller
    // picture opened beside it, the copy pasted over it (larger than it),
    // Undo and Redo, then moved; the window maximised, moved again, and
    // last dragged to beyond the window's edge and let go there.
    const QImage big = distinct_pixels({1600, 1200});
    const QImage small = distinct_pixels({400, 300}).mirrored(true, false);
    const QString path_small = inst->root() + "/small.png";
    ASSERT_TRUE(small.save(path_small, "PNG"));
    Start how{.open = Open::dialog};
    ASSERT_NO_FATAL_FAILURE(on_picture(big, how, "big.png"));
    const QStringList log = run_steps("paste_whole_into_smaller", how, {},
                                      {
                                          look(),
                                          edit_item("mnu_edit_select_all"),
                                          edit_item("mnu_edit_copy"),
                                          program_lines({"do: open-image " + path_small}),
                                          look(),
                                          edit_item("mnu_edit_paste"),
                                          look(),
                                          edit_item("mnu_edit_undo"),
                                          look(),
                                          edit_item("mnu_edit_redo"),
                                          look(),
                                          look([&] {
                                              const QPoint g = seen({100, 80});
                                              hand->drag(g, g + QPoint(60, 40), 12);
                                          }),
                                          program_lines({"do: maximise-image"}),
                                          look(),
                                          look([&] {
                                              const QPoint g = seen({100, 80});
                                              hand->drag(g, g + QPoint(-30, -20), 6);
                                          }),
                                          look([&] {
                                              // On the picture (the block's middle lies past it).
                                              const QPoint g = looks[7].spots.value("view") + QPoint(60, 60);
                                              hand->drag(g, QPoint(1275, 1020), 20);
                                          }),
                                      });
    ASSERT_EQ(looks.size(), 9u) << log.join('\n').toStdString();
    ASSERT_EQ(looks[1].picture.size(), small.size()) << log.join('\n').toStdString();
    expect_floating(looks[2], big, "pasted");
    EXPECT_TRUE(looks[3].selection.isEmpty()) << looks[3].selection_line.toStdString();
    EXPECT_EQ(differing(looks[3].picture, {0, 0}, small), 0) << "undone";
    expect_floating(looks[4], big, "redone");
    expect_moved(looks[4], looks[5], {60, 40}, big, small, "moved");
    expect_floating(looks[6], big, "maximised");
    expect_moved(looks[6], looks[7], {-30, -20}, big, small, "moved in the maximised window");
    const QPoint grip = looks[7].spots.value("view") + QPoint(60, 60);
    expect_moved(looks[7], looks[8], QPoint(1275, 1020) - grip, big, small, "let go past the window's edge");
}

TEST_F(MoveHandEndToEnd, BlockPastedByDraggingDownTheEditMenuMovesAfterThePointerWanderedOverIt)
{
    // A maximised window: the select tool let go outside the picture, then
    // a block selected; Copy and Paste picked by pressing on the Edit menu
    // and letting go on the item; the pointer wanders over the view before
    // the pasted block is dragged in two steps. Pasted again, wandered over
    // and dragged in three.
    const QImage original = distinct_pixels({1207, 800});
    Start how;
    ASSERT_NO_FATAL_FAILURE(on_picture(original, how));
    const auto wander = [this](const Look& l) {
        const QPoint g = grip_of(l.spots, l.area);
        for (int i = 0; i < 30; ++i)
            hand->move_to(g + QPoint((i * 37) % 300 - 150, (i * 53) % 200 - 100));
        hand->move_to(spots.value("mnu_edit") + QPoint(0, 300));
    };
    const QStringList log = run_steps("paste_menu_dragged", how, {"do: maximise-image"},
                                      {
                                          look(),
                                          tool(5),
                                          look([&] {
                                              hand->drag(seen({200, 120}), QPoint(1275, 1020), 10);
                                          }),
                                          drag_on_view({200, 120}, {400, 300}, 10),
                                          edit_drag("mnu_edit_copy"),
                                          edit_drag("mnu_edit_paste"),
                                          look([&] { wander(looks[2]); }),
                                          grab_and_drag(3, {150, 100}, 2),
                                          edit_drag("mnu_edit_paste"),
                                          look(),
                                          look([&] {
                                              wander(looks[5]);
                                              const QPoint g = grip_of(looks[5].spots, looks[5].area);
                                              hand->drag(g, g + QPoint(300, 20), 3);
                                          }),
                                      });
    ASSERT_EQ(looks.size(), 7u) << log.join('\n').toStdString();
    const QImage block = original.copy(looks[2].selection);
    expect_floating(looks[3], block, "pasted, wandered over");
    expect_moved(looks[3], looks[4], {150, 100}, block, original, "moved");
    expect_floating(looks[5], block, "pasted again");
    expect_moved(looks[5], looks[6], {300, 20}, block, looks[4].picture, "wandered over and moved");
}

}  // namespace
