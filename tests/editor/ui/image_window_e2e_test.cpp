// The real jacketeer program in image-tool mode with a picture put into an
// image window as Open in Editor puts it: the window reports its caption,
// size, zoom and change flag, opening, zooming and scrolling leave the
// picture unchanged and a closing window asks nothing, a dot drawn marks it
// changed and the close then asks about the change. The main window is kept
// in the build folder's artifacts/editor.

#include "support/editor_e2e.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"

#include <QImage>
#include <QRegularExpression>


namespace {

class ImageWindowEndToEnd : public EditorEndToEnd {};

TEST_F(ImageWindowEndToEnd, OpenedPictureReportsItselfAndAStrokeMakesTheExitAsk)
{
    const QImage picture = quarters(QSize(2400, 1600), Qt::red, Qt::green, Qt::blue, Qt::yellow);
    const QString path = inst->root() + "/quadrants.png";
    ASSERT_TRUE(picture.save(path));
    const QString shot = fresh_artifact("editor", "image_window_e2e.png");
    const QString back = inst->root() + "/back.png";
    const QString stroked = inst->root() + "/stroked.png";
    const QStringList steps = {
        "message: No",
        "do: report image",
        "do: open-image " + path,
        "do: report image",
        "do: grab-picture " + back,
        "do: press LeftBar/Cmd 1",
        "do: mouse press 20 20",
        "do: mouse move 40 30",
        "do: mouse release 40 30",
        "do: report image",
        "do: grab-picture " + stroked,
        "do: grab " + shot,
        "do: menu mnu_file_exit",
    };
    const QStringList log = run_editor(steps, {.image_tool = ImageTool::at_start});
    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 3) << log.join('\n').toStdString();
    EXPECT_EQ(reports[0], QStringLiteral("image: none | tool 0"));
    // Unchanged as opened; the pen's stroke is checked on the picture below.
    const QString caption = "^image: " + QRegularExpression::escape(path) + " - (\\d+)% \\| 2400x1600 \\| zoom (\\d+)";
    const QRegularExpression opened(caption + " \\| dirty 0 \\| tool 0$");
    const QRegularExpressionMatch m = opened.match(reports[1]);
    ASSERT_TRUE(m.hasMatch()) << reports[1].toStdString();
    EXPECT_EQ(m.captured(1), m.captured(2));
    EXPECT_LT(m.captured(2).toInt(), 100) << "fitted to the window";
    EXPECT_EQ(m.captured(2).toInt() % 10, 0);
    EXPECT_TRUE(QRegularExpression(caption + " \\| dirty \\d \\| tool 1$").match(reports[2]).hasMatch())
        << reports[2].toStdString();

    // The picture came in whole, and the exit asked about the change.
    EXPECT_EQ(QImage(back).convertToFormat(QImage::Format_RGB32), picture);

    // The stroke: a black line of one pen width in the red quarter, from
    // under the press to under the release (view positions over the zoom),
    // and the picture unchanged everywhere else.
    const double k = 100.0 / m.captured(2).toDouble();
    const QRect reach(QPoint(int(20 * k) - 2, int(20 * k) - 2), QPoint(int(40 * k) + 2, int(30 * k) + 2));
    const QImage after = QImage(stroked).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(after.size(), picture.size());
    int inked = 0;
    int elsewhere = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) == picture.pixel(x, y))
                continue;
            const bool in_line = reach.contains(x, y) && after.pixel(x, y) == qRgb(0, 0, 0);
            (in_line ? inked : elsewhere) += 1;
        }
    EXPECT_GE(inked, int(20 * k)) << "a line as long as the drag";
    EXPECT_EQ(elsewhere, 0);
    EXPECT_GE(index_of_prefix(log, "prompt: The image has been changed."), 0) << log.join('\n').toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(ImageWindowEndToEnd, MagnifierChosenOnThePaletteZoomsTheViewInAndOut)
{
    // Fitted well above 10 %, so that three steps down stay above it.
    QImage picture(1200, 800, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString path = inst->root() + "/cyan.png";
    ASSERT_TRUE(picture.save(path));
    const QString shot = fresh_artifact("editor", "magnifier_e2e.png");
    const QStringList steps = {
        "message: No",
        "do: press LeftBar/Cmd 1",
        "do: report image",
        "do: open-image " + path,
        "do: report image",
        "do: press LeftBar/Cmd 2",
        "do: mouse press 50 50",
        "do: mouse release 50 50",
        "do: report image",
        "do: mouse press 50 50 right",
        "do: mouse release 50 50 right",
        "do: mouse press 50 50 right",
        "do: mouse release 50 50 right",
        "do: report image",
        "do: mouse press 50 50 alt",
        "do: mouse release 50 50",
        "do: report image",
        "do: grab " + shot,
        "do: menu mnu_file_exit",
    };
    const QStringList log = run_editor(steps, {.image_tool = ImageTool::at_start});
    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 5) << log.join('\n').toStdString();
    EXPECT_EQ(reports[0], QStringLiteral("image: none | tool 1"));
    // Zooming never counts as a change.
    const QRegularExpression zoom_of("zoom (\\d+) \\| dirty 0 \\| tool (\\d+)$");
    QList<int> zooms;
    QList<int> tools;
    for (int i = 1; i < reports.size(); ++i) {
        const QRegularExpressionMatch m = zoom_of.match(reports[i]);
        ASSERT_TRUE(m.hasMatch()) << reports[i].toStdString();
        zooms << m.captured(1).toInt();
        tools << m.captured(2).toInt();
    }
    EXPECT_EQ(tools, (QList<int>{1, 2, 2, 2}));
    ASSERT_GE(zooms[0], 30);
    // In by 10 with the left button, out by 10 with each right click, and
    // out again with Alt held.
    EXPECT_EQ(zooms[1], zooms[0] + 10);
    EXPECT_EQ(zooms[2], zooms[0] - 10);
    EXPECT_EQ(zooms[3], zooms[0] - 20);
    EXPECT_FALSE(QImage(shot).isNull());
    // The exit, past the close step of the image window, asked nothing.
    EXPECT_GE(index_of_prefix(log, "exit: 0"), 0) << log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "prompt: The image has been changed."), -1) << log.join('\n').toStdString();
}

// File > Open > Open in Editor of a JPEG, zoomed with the magnifier and
// scrolled, then File > Close: nothing was changed, nothing is asked, and
// the file stays as it was (a Yes would write it anew). The same picture
// with one dot of the pen asks at the close; No keeps the file too.
TEST_F(ImageWindowEndToEnd, OnlyARealEditMakesTheCloseAsk)
{
    // A catalogue fetched just now: the start asks nothing and fetches
    // nothing, so the one answer of the script is the close's.
    write_editor_settings({.catalogue_current = true});
    const QImage picture = quarters(QSize(2400, 1600), QColor(200, 40, 40), QColor(40, 160, 40), QColor(40, 40, 200),
                                    QColor(220, 200, 40));
    const QString path = inst->root() + "/cover.jpg";
    ASSERT_TRUE(picture.save(path, "JPEG", 90));
    const QByteArray bytes = read_bytes(path);
    const QStringList opening =
        opening_steps({.picture = path, .open = Open::dialog}) + QStringList{"do: report image"};
    const QRegularExpression report("^image: " + QRegularExpression::escape(path) +
                                    " - \\d+% \\| 2400x1600 \\| zoom (\\d+) \\| dirty (\\d) \\| tool (\\d+)$");
    struct Run {
        const char* name;
        const char* answer;  // to the question, should it come
        QStringList steps;   // after the report of the opened picture
        const char* shot;
        bool zoomed;
        bool changed;
    };
    const Run runs[] = {
        {"zoomed and scrolled",
         "message: Yes",
         {"do: press LeftBar/Cmd 2", "do: mouse press 50 50", "do: mouse release 50 50", "do: mouse press 50 50",
          "do: mouse release 50 50", "do: scroll 200 150"},
         "image_zoomed_scrolled_e2e.png",
         true,
         false},
        {"one dot drawn",
         "message: No",
         {"do: press LeftBar/Cmd 1", "do: mouse press 60 40", "do: mouse release 60 40"},
         "image_dot_e2e.png",
         false,
         true},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        const QString shot = fresh_artifact("editor", r.shot);
        const QStringList log = run(QStringList{r.answer} + opening + r.steps +
                                    QStringList{"do: report image", "do: grab " + shot, "do: menu mnu_file_close",
                                                "do: report image", "do: menu mnu_file_exit"});
        const std::string all = log.join('\n').toStdString();
        const QStringList reports = lines_with_prefix(log, "image: ");
        ASSERT_EQ(reports.size(), 3) << all;
        const QRegularExpressionMatch before = report.match(reports[0]);
        const QRegularExpressionMatch after = report.match(reports[1]);
        ASSERT_TRUE(before.hasMatch()) << all;
        ASSERT_TRUE(after.hasMatch()) << all;
        EXPECT_EQ(before.captured(2), "0") << "opening changes nothing";
        EXPECT_EQ(after.captured(2), r.changed ? "1" : "0");
        if (r.zoomed) {
            EXPECT_EQ(after.captured(1).toInt(), before.captured(1).toInt() + 20);
            const QStringList scrolled = lines_with_prefix(log, "scroll: ");
            ASSERT_EQ(scrolled.size(), 1) << all;
            EXPECT_EQ(scrolled[0], "scroll: 200 150");
        }
        // The window closed (the question, had it come, came before).
        EXPECT_TRUE(reports[2].startsWith("image: none | ")) << all;
        const QStringList asked = lines_with_prefix(log, "prompt: ");
        ASSERT_EQ(asked.size(), r.changed ? 1 : 0) << all;
        if (r.changed)
            EXPECT_TRUE(asked[0].startsWith("prompt: The image has been changed.")) << all;
        EXPECT_TRUE(read_bytes(path) == bytes) << "the picture's file was written anew";
        EXPECT_FALSE(QImage(shot).isNull());
    }
}

TEST_F(ImageWindowEndToEnd, VerbsWithoutAWindowSayWhy)
{
    const QString missing = inst->root() + "/no-such.png";
    const QStringList steps = {
        "do: mouse press 1 1",       "do: mouse jump 1 1", "do: grab-picture " + inst->root() + "/none.png",
        "do: open-image " + missing, "do: report image",   "do: menu mnu_file_exit",
    };
    const QStringList log = run_editor(steps, {.image_tool = ImageTool::at_start});
    EXPECT_GE(index_of_prefix(log, "do: mouse: no image window"), 0) << log.join('\n').toStdString();
    EXPECT_GE(index_of_prefix(log, "do: mouse: press, move or release"), 0);
    EXPECT_GE(index_of_prefix(log, "do: grab-picture: no file named or no image window"), 0);
    EXPECT_GE(index_of_prefix(log, "do: open-image: "), 0);
    EXPECT_EQ(lines_with_prefix(log, "image: "), QStringList{QStringLiteral("image: none | tool 0")});
}

}  // namespace
