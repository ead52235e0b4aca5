// The real jacketeer program: View > Image Tool, then File > Open > Open in
// Editor of a large JPEG answered by the scripted open dialog, and File >
// New > Cover in ImgTool answered by the New Image dialog's scripted line.
// The main window and the dialog are kept in the build folder's
// artifacts/editor.

#include "sane_test_config.h"
#include "support/editor_e2e.h"
#include "support/env_guard.h"
#include "support/local_servers.h"
#include "support/pdf_tools.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <memory>

namespace {

class ImageOpenEndToEnd : public EditorEndToEnd {};

TEST_F(ImageOpenEndToEnd, OpenInEditorAndNewImageOpenTheirWindows)
{
    const QImage picture =
        quarters(QSize(2400, 1600), QColor(200, 40, 40), QColor(40, 40, 200), QColor(200, 40, 40), QColor(40, 40, 200));
    const QString path = inst->root() + "/big cover.jpg";
    ASSERT_TRUE(picture.save(path, "JPEG", 90));
    const QString opened_shot = fresh_artifact("editor", "open_in_editor_e2e.png");
    const QString dialog_shot = fresh_artifact("editor", "new_image_dialog_e2e.png");
    const QString new_shot = fresh_artifact("editor", "new_image_e2e.png");
    const QString made = inst->root() + "/made.png";
    const QStringList steps = {
        "message: No",
        "message: No",
        "message: No",
        "new_image_grab: " + dialog_shot,
        "new_image: Custom 300 200 White",
        "new_image: Default CD/VCD Back Size",
        // A main window filling most of the 1280 x 1024 screen: a new image
        // window takes three quarters of its window area.
        "do: report image",
        "do: grab " + opened_shot,
        "do: menu mnu_file_new_imgtool",
        "do: report image",
        "do: grab-picture " + made,
        "do: grab " + new_shot,
        "do: menu mnu_file_new_imgtool",
        "do: report image",
        "do: menu mnu_file_exit",
    };
    const QStringList log = run_editor(steps, {.large_window = true, .picture = path, .open = Open::dialog});
    const QString all = log.join('\n');
    EXPECT_GE(index_of_prefix(log, "open-dialog: Open..."), 0) << all.toStdString();
    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 3) << all.toStdString();
    EXPECT_EQ(reports[0], "image: " + path + " - 30% | 2400x1600 | zoom 30 | dirty 0 | tool 0") << all.toStdString();
    EXPECT_GE(index_of_prefix(log, "new-image: Default DVD Size | 1207 x 800 (locked) | Untitled 1 | White"), 0)
        << all.toStdString();
    EXPECT_TRUE(reports[1].startsWith("image: Untitled 1 - 100% | 300x200 | zoom 100")) << reports[1].toStdString();
    // The second New: the preset's start picture at the size the dialog
    // showed.
    EXPECT_GE(index_of_prefix(log, "new-image: Default DVD Size | 1207 x 800 (locked) | Untitled 2 | White"), 0)
        << all.toStdString();
    EXPECT_TRUE(reports[2].contains(" | 825x650 | ")) << reports[2].toStdString();
    EXPECT_TRUE(reports[2].startsWith("image: Untitled 2 - ")) << reports[2].toStdString();
    const QImage blank(made);
    ASSERT_EQ(blank.size(), QSize(300, 200));
    EXPECT_EQ(blank.pixel(150, 100), qRgb(255, 255, 255));
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all.toStdString();

    // The shots: the opened picture shows its two halves, the dialog its
    // size boxes.
    const QImage shot = QImage(opened_shot).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    // At 30 % the 2400 x 1600 picture shows as 720 x 480: each half well
    // over 300 x 400 pixels of its colour on the screen.
    int red = 0;
    int blue = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            red += c.red() > 160 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
            blue += c.blue() > 160 && c.red() < 90 && c.green() < 90 ? 1 : 0;
        }
    EXPECT_GT(red, 300 * 400);
    EXPECT_GT(blue, 300 * 400);
    EXPECT_EQ(QImage(dialog_shot).size(), QSize(397, 253));
    EXPECT_FALSE(QImage(new_shot).isNull());
}

// File > Open > Open in Editor of a picture whose data stops short of the
// size its header claims: the message says why, not only that the picture
// could not be read, and no window opens.
TEST_F(ImageOpenEndToEnd, AnUnreadablePictureIsRefusedWithItsCause)
{
    QByteArray png;
    {
        QImage big(4000, 4000, QImage::Format_RGB32);
        big.fill(Qt::red);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(big.save(&buffer, "PNG"));
    }
    const QString path = inst->root() + "/cut cover.png";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(png.left(200));
    }
    const QStringList log = run_editor({"message: OK", "do: report windows", "do: menu mnu_file_exit"},
                                       {.catalogue_current = true, .picture = path, .open = Open::dialog});
    const std::string all = log.join('\n').toStdString();
    const QStringList prompts = lines_with_prefix(log, "prompt: The picture could not be read.");
    ASSERT_EQ(prompts.size(), 1) << all;
    EXPECT_TRUE(prompts.first().contains(path)) << all;
    EXPECT_TRUE(prompts.first().contains("PNG file too short")) << all;
    EXPECT_EQ(lines_with_prefix(log, "windows: "), QStringList{"windows: "}) << all;
}

TEST_F(ImageOpenEndToEnd, NewDvdCoverIsSavedAtTheSizeItsDialogShows)
{
    // File > New > Cover in ImgTool with the DVD preset, then File > Save as
    // PNG: the dialog's 1207 x 800 is the picture's and the file's size.
    const QString saved = inst->root() + "/dvd";
    const QString shot = fresh_artifact("editor", "new_dvd_cover_e2e.png");
    const QStringList steps = {
        "message: No",
        "new_image: Default DVD Size",
        "do: menu mnu_file_new_imgtool",
        "do: report image",
        "do: grab " + shot,
        "save_filter: 2",
        "save: " + saved,
        "do: menu mnu_file_save",
        "do: menu mnu_file_exit",
    };
    const QStringList log = run_editor(steps, {.large_window = true});
    const std::string all = log.join('\n').toStdString();
    EXPECT_GE(index_of_prefix(log, "new-image: Default DVD Size | 1207 x 800 (locked) | Untitled 1 | White"), 0) << all;
    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 1) << all;
    EXPECT_TRUE(reports[0].contains(" | 1207x800 | ")) << all;
    // Fitted to the window: before the save the status line last named the
    // window by the zoom its title shows (the start may write its own
    // "Ready" after it); the save names it by its new file, at that zoom.
    const QString title = reports[0].mid(7).section(QStringLiteral(" | "), 0, 0);
    EXPECT_FALSE(title.endsWith(" - 100%")) << all;
    const qsizetype save_at = index_of_prefix(log, "save-dialog:");
    ASSERT_GE(save_at, 0) << all;
    QString named;
    QString named_after_save;
    for (qsizetype i = 0; i < log.size(); ++i)
        if (log[i].startsWith("status: ") && log[i].endsWith(" is Active form"))
            (i < save_at ? named : named_after_save) = log[i];
    EXPECT_EQ(named, "status: " + title + " is Active form") << all;
    EXPECT_EQ(named_after_save,
              "status: " + saved + ".png - " + title.section(QStringLiteral(" - "), -1) + " is Active form")
        << all;
    EXPECT_EQ(QImage(saved + ".png").size(), QSize(1207, 800)) << all;
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace

namespace {

// File > Open from URL against a local web server, then File > Import:
// the scanner chosen among SANE's "test" devices (named alone in a
// configuration folder of the test) and a scan with it.
class ImageImportEndToEnd : public EditorEndToEnd {
protected:
    void SetUp() override
    {
        EditorEndToEnd::SetUp();
        if (!inst)
            return;
        server = std::make_unique<LocalHttpServer>(inst->root() + "/web");
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        const QString config = inst->root() + "/sane.d";
        QDir().mkpath(config);
        write_file(config + "/dll.conf", "test\n");
        write_file(config + "/test.conf", k_sane_test_backend_conf);
        env.set("SANE_CONFIG_DIR", config);
    }
    void TearDown() override
    {
        env.restore();
        server.reset();
        EditorEndToEnd::TearDown();
    }
    static void write_file(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    std::unique_ptr<LocalHttpServer> server;
    EnvGuard env;
};

TEST_F(ImageImportEndToEnd, PictureFromTheWebAndAScanOpenTheirWindows)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(20, 160, 60));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
    }
    server->put("/art/green.png", png);
    const QString address = "http://" + server->host() + "/art/green.png";

    // What scanimage gives the same device with the options the program
    // scans with.
    // scanimage itself now and then stands still with SANE's test device
    // on a busy machine (no program of ours involved): a stuck one is
    // ended and asked again.
    QImage reference;
    for (int attempt = 0; attempt < 3 && reference.isNull(); ++attempt) {
        QProcess scanimage;
        scanimage.setStandardInputFile(QProcess::nullDevice());
        scanimage.start("scanimage", {"-d", "test:1", "--mode", "Color", "--format=pnm"});
        if (!scanimage.waitForFinished(30000)) {
            scanimage.kill();
            scanimage.waitForFinished(5000);
            continue;
        }
        reference = QImage::fromData(scanimage.readAllStandardOutput());
    }
    ASSERT_FALSE(reference.isNull());
    ASSERT_GT(reference.width(), 100);

    const QString shot = fresh_artifact("editor", "import_e2e.png");
    const QStringList log = run_editor({
        "message: No",
        "message: No",
        "input: " + address,
        "scan_source: test:1",
        "do: menu mnu_file_open_url",
        "do: report image",
        "do: menu mnu_file_select_twain",
        "do: menu mnu_file_acquire",
        "do: report image",
        "do: grab " + shot,
        "do: menu mnu_file_exit",
    });
    const QString all = log.join('\n');
    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 2) << all.toStdString();
    EXPECT_TRUE(reports[0].startsWith("image: " + address + " - 100% | 64x48 | zoom 100")) << all.toStdString();
    EXPECT_GE(index_of_prefix(log, "scan-source: test:0, test:1 | selected: test:0"), 0) << all.toStdString();
    EXPECT_TRUE(reports[1].startsWith(
        QStringLiteral("image: Untitled | %1x%2 | zoom 100").arg(reference.width()).arg(reference.height())))
        << all.toStdString();
    EXPECT_EQ(server->requests(), QStringList{"GET /art/green.png"});
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all.toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
