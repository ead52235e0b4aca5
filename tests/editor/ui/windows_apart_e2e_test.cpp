// The real jacketeer with two pictures open in two image windows: what is
// done in one window stays with it. Undo and Redo work on the window they
// were done in, whatever was done in the other window since; an Undo or a
// filter keeps the window's own zoom; Ctrl+Z in a window that was just
// opened changes nothing, and a picture saved through the File menu no
// longer counts as changed; no save, export or close writes one window's
// picture into the file of the other (Save As answered with the window's
// own file, as its dialog proposes). The windows are switched through the
// Window menu, as a user does.

#include "support/editor_e2e.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <cstdlib>
#include <utility>

namespace {

class WindowsApartEndToEnd : public EditorEndToEnd {
protected:
    // Two flat pictures saved in the installation's root: a.png red and
    // b.png blue, each 200 x 100.
    void SetUp() override
    {
        EditorEndToEnd::SetUp();
        a = inst->root() + "/a.png";
        b = inst->root() + "/b.png";
        ASSERT_TRUE(flat(a_colour).save(a, "PNG"));
        ASSERT_TRUE(flat(b_colour).save(b, "PNG"));
    }

    static QImage flat(QRgb colour, QSize size = {200, 100})
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        return picture;
    }

    // The program run with both pictures opened (b's window in front) and
    // the steps; its log.
    QStringList run_two(const QStringList& steps)
    {
        return run_editor(QStringList{"do: open-image " + a, "do: open-image " + b} + steps,
                          {.image_tool = ImageTool::at_start, .catalogue_current = true, .large_window = true});
    }

    // The window of that picture brought to the front through the Window
    // menu.
    static QString to(const QString& path) { return "do: window-menu " + path; }

    // A pen stroke across the top left of the active window's view.
    static QStringList stroke()
    {
        return {"do: press LeftBar/Cmd 1", "do: mouse press 20 20", "do: mouse move 60 40", "do: mouse release 60 40"};
    }

    // The active window's report field by number: 1 size, 2 zoom, 3 dirty.
    static QString field(const QString& report, int n)
    {
        static const QRegularExpression form(
            QStringLiteral("^image: .* \\| (\\d+x\\d+) \\| zoom (\\d+) \\| dirty (\\d) \\| tool \\d+$"));
        return form.match(report).captured(n);
    }

    const QRgb a_colour = qRgb(200, 30, 30);
    const QRgb b_colour = qRgb(30, 30, 200);
    QString a;
    QString b;
};

// Whatever was done in a, Undo there, work in b, then Ctrl+Z back in a:
// a stays undone (b's change did not hand a's Undo back), and Redo in a
// brings its own change again.
TEST_F(WindowsApartEndToEnd, UndoAndRedoBelongToTheWindowTheyWereDoneIn)
{
    const struct {
        const char* name;
        QStringList work;  // in a
        QSize done_size;   // a's picture after it
    } rows[] = {
        {"a pen stroke", stroke(), {200, 100}},
        {"a crop",
         {"message: Yes", "do: press LeftBar/Cmd 7", "do: mouse press 10 10", "do: mouse move 110 60",
          "do: mouse release 110 60"},
         {100, 50}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString done = inst->root() + "/done.png";
        const QString undone = inst->root() + "/undone.png";
        const QString again = inst->root() + "/again.png";
        const QString redone = inst->root() + "/redone.png";
        const QString b_after = inst->root() + "/b_after.png";
        const QString shot = fresh_artifact("editor", "windows_apart_undo_e2e.png");
        const QStringList log = run_two(
            QStringList{to(a)} + r.work +
            QStringList{"do: grab-picture " + done, "do: key Ctrl+Z", "do: grab-picture " + undone, to(b)} + stroke() +
            QStringList{"do: grab-picture " + b_after, to(a), "do: key Ctrl+Z", "do: grab-picture " + again,
                        "do: grab " + shot, "do: menu mnu_edit_redo", "do: grab-picture " + redone, "message: No",
                        "message: No", "do: menu mnu_file_exit"});
        const std::string all = log.join('\n').toStdString();
        EXPECT_EQ(index_of_prefix(log, "do: window-menu:"), -1) << all;
        EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;
        const QImage done_picture(done);
        ASSERT_EQ(done_picture.size(), r.done_size) << all;
        EXPECT_EQ(QImage(undone).convertToFormat(QImage::Format_RGB32), flat(a_colour)) << all;
        EXPECT_NE(QImage(b_after).convertToFormat(QImage::Format_RGB32), flat(b_colour)) << "b was drawn on";
        // The second Ctrl+Z found nothing to undo in a.
        EXPECT_EQ(QImage(again).convertToFormat(QImage::Format_RGB32), flat(a_colour)) << all;
        EXPECT_GE(index_of_prefix(log, "key: Ctrl+Z nothing"), 0) << all;
        EXPECT_EQ(QImage(redone), done_picture) << all;
        EXPECT_FALSE(QImage(shot).isNull());
    }
}

// a fitted to its window, b zoomed in with the magnifier; back in a, Undo,
// a filter or a dialog command re-applies a's own zoom, not the one b
// reported last.
TEST_F(WindowsApartEndToEnd, UndoAndFiltersKeepTheWindowsOwnZoom)
{
    // Larger than the window: a opens fitted, below 100 %.
    ASSERT_TRUE(flat(a_colour, {3000, 2000}).save(a, "PNG"));
    const struct {
        const char* name;
        QStringList command;
    } rows[] = {
        {"Undo", {"do: key Ctrl+Z"}},
        {"a filter", {"do: menu mnu_filters_blur_action 0"}},
        {"a dialog command cancelled", {"resize: cancel", "do: menu mnu_image_resize"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QStringList log = run_two(
            QStringList{to(a), "do: report image"} + stroke() +
            QStringList{to(b), "do: press LeftBar/Cmd 2", "do: mouse press 30 30", "do: mouse release 30 30",
                        "do: mouse press 30 30", "do: mouse release 30 30", "do: report image", to(a)} +
            r.command + QStringList{"do: report image", "message: No", "message: No", "do: menu mnu_file_exit"});
        const std::string all = log.join('\n').toStdString();
        const QStringList reports = lines_with_prefix(log, "image: ");
        ASSERT_EQ(reports.size(), 3) << all;
        const int a_zoom = field(reports[0], 2).toInt();
        const int b_zoom = field(reports[1], 2).toInt();
        ASSERT_GT(a_zoom, 0) << all;
        ASSERT_NE(a_zoom, b_zoom) << all;
        EXPECT_TRUE(reports[2].startsWith("image: " + a + " - ")) << all;
        EXPECT_EQ(field(reports[2], 2).toInt(), a_zoom) << all;
        EXPECT_TRUE(reports[2].contains(QStringLiteral(" - %1%").arg(a_zoom))) << "the caption shows the zoom: " << all;
    }
}

// The change flag follows what the picture holds: Ctrl+Z in a window just
// opened leaves it unchanged (its close asks nothing), and a stroke saved
// through Save or Save As is no change any more (the close asks nothing and
// the file holds the stroke); a Save whose dialog is cancelled keeps it.
TEST_F(WindowsApartEndToEnd, ChangeFlagFollowsUndoOnAFreshWindowAndSaving)
{
    const QString saved = inst->root() + "/saved.png";
    const struct {
        const char* name;
        QStringList steps;  // on b, in front
        const char* dirty;  // after them
        const char* file;   // written with b's stroke; none: b.png untouched
        // The file b's window is about after them (its title): the one
        // saved to becomes the window's.
        const char* owns = "b";
    } rows[] = {
        {"Ctrl+Z on a fresh window", {"do: key Ctrl+Z"}, "0", nullptr},
        {"a stroke saved with Save", stroke() + QStringList{"save: " + saved, "do: menu mnu_file_save"}, "0", "saved",
         "saved"},
        {"a stroke written back with Save As", stroke() + QStringList{"save: " + b, "do: menu mnu_file_save_as"}, "0",
         "b"},
        {"a stroke whose Save is cancelled", stroke() + QStringList{"save:", "do: menu mnu_file_save"}, "1", nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QFile::remove(saved);
        ASSERT_TRUE(flat(b_colour).save(b, "PNG"));
        const QByteArray b_bytes = read_bytes(b);
        const QStringList log =
            run_two(r.steps + QStringList{"do: report image", "message: No", "do: menu mnu_file_close",
                                          "do: report image", "do: menu mnu_file_exit"});
        const std::string all = log.join('\n').toStdString();
        const QStringList reports = lines_with_prefix(log, "image: ");
        ASSERT_EQ(reports.size(), 2) << all;
        EXPECT_TRUE(reports[0].startsWith("image: " + (QString(r.owns) == "b" ? b : saved) + " - ")) << all;
        EXPECT_EQ(field(reports[0], 3), r.dirty) << all;
        // b closed; a, never touched, is in front.
        EXPECT_TRUE(reports[1].startsWith("image: " + a + " - ")) << all;
        const QStringList asked = lines_with_prefix(log, "prompt: The image has been changed.");
        EXPECT_EQ(asked.size(), QString(r.dirty) == "1" ? 1 : 0) << all;
        if (!r.file) {
            EXPECT_EQ(read_bytes(b), b_bytes) << all;
            continue;
        }
        const QImage written(QString(r.file) == "b" ? b : saved);
        ASSERT_EQ(written.size(), QSize(200, 100)) << all;
        EXPECT_NE(written.convertToFormat(QImage::Format_RGB32), flat(b_colour)) << "the stroke was written";
        EXPECT_EQ(written.pixel(190, 90), b_colour);
    }
}

// Work in a, then a file command in b: b's picture goes to b's file (or the
// file b's dialog names), a's file is never written; closing a from behind
// b with Yes writes a's own picture to a's own file. The picture opened
// again into a third window saves into that file alone.
TEST_F(WindowsApartEndToEnd, NoCommandWritesOnePictureIntoTheOthersFile)
{
    const QString named = inst->root() + "/named.png";
    const QString c = inst->root() + "/c.png";
    const QRgb c_colour = qRgb(30, 200, 30);
    ASSERT_TRUE(flat(c_colour).save(c, "PNG"));
    const QString temp = inst->program_dir() + "/temp.jpg";
    const QStringList work_in_a = QStringList{to(a)} + stroke();
    const struct {
        const char* name;
        QStringList steps;
        // The colour each file holds afterwards in its far corner (0: the
        // file is as it was; 1: not there), and whether a's file holds a
        // stroke.
        QRgb a_file, b_file, named_file, c_file;
        bool a_stroked;
    } rows[] = {
        {"Save As in b", work_in_a + QStringList{to(b), "save: " + b, "do: menu mnu_file_save_as"}, 0, b_colour, 1, 0,
         false},
        {"Save in b", work_in_a + QStringList{to(b), "save: " + named, "do: menu mnu_file_save"}, 0, 0, b_colour, 0,
         false},
        {"Undo in a, Save As in b",
         work_in_a + QStringList{"do: key Ctrl+Z", to(b), "save: " + b, "do: menu mnu_file_save_as"}, 0, b_colour, 1, 0,
         false},
        {"a closed from behind b, its question answered Yes",
         work_in_a + QStringList{to(b), "message: Yes", "do: close-window " + a + " - 100%", "save: " + b,
                                 "do: menu mnu_file_save_as"},
         a_colour, b_colour, 1, 0, true},
        {"c opened while a is changed, Save As in c",
         work_in_a + QStringList{"do: open-image " + c, "save: " + c, "do: menu mnu_file_save_as"}, 0, 0, 1, c_colour,
         false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QFile::remove(named);
        for (const auto& [path, colour] : {std::pair{a, a_colour}, {b, b_colour}, {c, c_colour}})
            ASSERT_TRUE(flat(colour).save(path, "PNG"));
        const QByteArray a_bytes = read_bytes(a);
        const QByteArray b_bytes = read_bytes(b);
        const QByteArray c_bytes = read_bytes(c);
        const QStringList log = run_two(r.steps + QStringList{"do: menu mnu_file_export", "message: No", "message: No",
                                                              "message: No", "do: menu mnu_file_exit"});
        const std::string all = log.join('\n').toStdString();
        EXPECT_EQ(index_of_prefix(log, "do: window-menu:"), -1) << all;
        EXPECT_EQ(index_of_prefix(log, "do: close-window:"), -1) << all;
        const auto expect_file = [&](const QString& path, QRgb colour, const QByteArray& before) {
            SCOPED_TRACE(path.toStdString());
            if (colour == 0) {
                EXPECT_EQ(read_bytes(path), before) << all;
                return;
            }
            if (colour == 1) {
                EXPECT_FALSE(QFile::exists(path)) << all;
                return;
            }
            const QImage written(path);
            ASSERT_EQ(written.size(), QSize(200, 100)) << all;
            EXPECT_EQ(written.pixel(190, 90), colour) << all;
        };
        expect_file(a, r.a_file, a_bytes);
        expect_file(b, r.b_file, b_bytes);
        expect_file(named, r.named_file, {});
        expect_file(c, r.c_file, c_bytes);
        if (r.a_stroked)
            EXPECT_NE(QImage(a).convertToFormat(QImage::Format_RGB32), flat(a_colour)) << all;
        // Export Cover of the window in front: its own picture.
        const QImage exported(temp);
        ASSERT_EQ(exported.size(), QSize(200, 100)) << all;
        const QColor corner = exported.pixelColor(190, 90);
        const QColor front = QColor::fromRgb(QString(r.name).startsWith("c ") ? c_colour : b_colour);
        EXPECT_LT(std::abs(corner.red() - front.red()) + std::abs(corner.green() - front.green()) +
                      std::abs(corner.blue() - front.blue()),
                  30)
            << corner.name().toStdString();
    }
}

}  // namespace
