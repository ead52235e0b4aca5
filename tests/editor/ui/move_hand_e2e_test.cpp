// The real jacketeer under a window manager (openbox on a virtual X
// display), driven by a hand on the display's pointer as a user drives it:
// the tool bar's buttons, the Edit menu dropped down and its items picked,
// the view dragged. A block taken with the select tool, copied and pasted
// through the Edit menu is dragged away with the move tool: it goes with
// its pixels and leaves the picture's own pixels behind; Undo brings it
// back where it was pasted. A copy made by a run that has ended is gone with
// it: the next run's paste leaves the picture whole, and pastes its own
// copy. At zooms the magnifier sets, a selection goes as far as the pointer
// did. The screens are kept in the build folder's artifacts/editor for a
// person to look at.

#include "support/editor_e2e.h"
#include "support/pdf_tools.h"
#include "support/window_manager.h"
#include "support/x_hand.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>

#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <string>

namespace {

class MoveHandEndToEnd : public EditorEndToEnd {
protected:
    void SetUp() override
    {
        EditorEndToEnd::SetUp();
        if (!display)
            GTEST_SKIP() << "no virtual display: the hand needs the X test extension";
        wm = std::make_unique<WindowManager>(display->display());
        if (wm->missing())
            GTEST_SKIP() << "openbox is not installed (scripts/deps.sh installs it)";
        ASSERT_TRUE(wm->ok()) << wm->why().toStdString();
        hand = std::make_unique<XHand>(display->display());
        ASSERT_TRUE(hand->ok()) << hand->why().toStdString();
    }

    void TearDown() override
    {
        end_program();
        hand.reset();
        wm.reset();
        EditorEndToEnd::TearDown();
    }

    // The n-th (from 1) line of the program that starts with prefix, once
    // it is written; empty when it is not within a minute.
    QString nth_line(const QString& prefix, int n)
    {
        const bool there = wait_for_lines(
            inst->log_path(), [&](const QStringList& log) { return count_with_prefix(log, prefix) >= n; }, 60000);
        return there ? lines(prefix).value(n - 1).mid(prefix.size()) : QString();
    }

    // "name=X,Y ..." of a line as screen points by name.
    static QHash<QString, QPoint> points(const QString& line)
    {
        static const QRegularExpression pair(QStringLiteral("(\\w+)=(-?\\d+),(-?\\d+)"));
        QHash<QString, QPoint> out;
        for (const QRegularExpressionMatch& m : pair.globalMatch(line))
            out.insert(m.captured(1), QPoint(m.captured(2).toInt(), m.captured(3).toInt()));
        return out;
    }

    void click(QPoint at)
    {
        hand->move_to(at);
        hand->press();
        hand->release();
    }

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
    // reports what the act did (the verb report).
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

    std::unique_ptr<WindowManager> wm;
    std::unique_ptr<XHand> hand;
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

}  // namespace
