// The real jacketeer program in image-tool mode with a picture put into an
// image window as Open in Editor puts it: the window reports its caption,
// size, zoom and change flag, the pointer on its view marks the picture
// changed, the picture comes back whole, and File > Exit asks about the
// change. The main window is kept in the build folder's artifacts/editor.

#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/site_files.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>


namespace {

class ImageWindowEndToEnd : public ProgramEndToEnd {};

TEST_F(ImageWindowEndToEnd, OpenedPictureReportsItselfAndAsksAtExit)
{
    write_settings("[SETTINGS]\r\nImgTool=True\r\nCheck_Update=False\r\n\r\n[Languages]\r\nEnglish=True\r\n");
    QImage picture(2400, 1600, QImage::Format_RGB32);
    {
        QPainter p(&picture);
        p.fillRect(0, 0, 1200, 800, Qt::red);
        p.fillRect(1200, 0, 1200, 800, Qt::green);
        p.fillRect(0, 800, 1200, 800, Qt::blue);
        p.fillRect(1200, 800, 1200, 800, Qt::yellow);
    }
    const QString path = inst->root() + "/quadrants.png";
    ASSERT_TRUE(picture.save(path));
    const QString shot = fresh_artifact("editor", "image_window_e2e.png");
    const QString back = inst->root() + "/back.png";
    const QStringList log = run({
        "message: No",
        "do: report image",
        "do: open-image " + path,
        "do: report image",
        "do: mouse press 20 20",
        "do: mouse move 40 30",
        "do: mouse release 40 30",
        "do: report image",
        "do: grab " + shot,
        "do: grab-picture " + back,
        "do: menu mnu_file_exit",
    });
    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 3) << log.join('\n').toStdString();
    EXPECT_EQ(reports[0], QStringLiteral("image: none | tool 0"));
    const QRegularExpression opened("^image: " + QRegularExpression::escape(path) +
                                    " - (\\d+)% \\| 2400x1600 \\| zoom (\\d+) \\| dirty 1 \\| tool 0$");
    const QRegularExpressionMatch m = opened.match(reports[1]);
    ASSERT_TRUE(m.hasMatch()) << reports[1].toStdString();
    EXPECT_EQ(m.captured(1), m.captured(2));
    EXPECT_LT(m.captured(2).toInt(), 100) << "fitted to the window";
    EXPECT_EQ(m.captured(2).toInt() % 10, 0);
    EXPECT_TRUE(opened.match(reports[2]).hasMatch()) << reports[2].toStdString();

    // The picture comes back whole, and the exit asked about the change.
    EXPECT_EQ(QImage(back).convertToFormat(QImage::Format_RGB32), picture);
    EXPECT_GE(index_of_prefix(log, "prompt: The image has been changed."), 0) << log.join('\n').toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(ImageWindowEndToEnd, MagnifierChosenOnThePaletteZoomsTheViewInAndOut)
{
    write_settings("[SETTINGS]\r\nImgTool=True\r\nCheck_Update=False\r\n\r\n[Languages]\r\nEnglish=True\r\n");
    // Fitted well above 10 %, so that three steps down stay above it.
    QImage picture(1200, 800, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString path = inst->root() + "/cyan.png";
    ASSERT_TRUE(picture.save(path));
    const QString shot = fresh_artifact("editor", "magnifier_e2e.png");
    const QStringList log = run({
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
    });
    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 5) << log.join('\n').toStdString();
    EXPECT_EQ(reports[0], QStringLiteral("image: none | tool 1"));
    EXPECT_EQ(index_of_prefix(log, "service: start_image_tool"), -1);
    const QRegularExpression zoom_of("zoom (\\d+) \\| dirty 1 \\| tool (\\d+)$");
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
}

TEST_F(ImageWindowEndToEnd, VerbsWithoutAWindowSayWhy)
{
    write_settings("[SETTINGS]\r\nImgTool=True\r\nCheck_Update=False\r\n\r\n[Languages]\r\nEnglish=True\r\n");
    const QString missing = inst->root() + "/no-such.png";
    const QStringList log = run({
        "do: mouse press 1 1",
        "do: mouse jump 1 1",
        "do: grab-picture " + inst->root() + "/none.png",
        "do: open-image " + missing,
        "do: report image",
        "do: menu mnu_file_exit",
    });
    EXPECT_GE(index_of_prefix(log, "do: mouse: no image window"), 0) << log.join('\n').toStdString();
    EXPECT_GE(index_of_prefix(log, "do: mouse: press, move or release"), 0);
    EXPECT_GE(index_of_prefix(log, "do: grab-picture: no file named or no image window"), 0);
    EXPECT_GE(index_of_prefix(log, "do: open-image: "), 0);
    EXPECT_EQ(lines_with_prefix(log, "image: "), QStringList{QStringLiteral("image: none | tool 0")});
}

}  // namespace
