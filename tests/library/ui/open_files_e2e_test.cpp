// The real jacketeer program on a virtual X display (Xvfb; the offscreen
// platform when Xvfb is missing) opening pictures as a user does: File >
// Open Cover with a PNG, which is converted and shown as temp.jpg, and a
// JPEG named on the command line. Pictures of the main window are kept in
// the build folder's artifacts/library for a person to look at.

#include "app/settings.h"
#include "app/settings_file.h"
#include "covers/cover_types.h"
#include "library/ui/dvd_print_run.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <memory>

#include <sys/stat.h>

namespace {

class OpenFilesEndToEnd : public ProgramEndToEnd {
protected:
    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        if (!inst)
            return;
        // A DVD full cover of a 1 or 2 disc case, the Download Module on:
        // opening a picture switches it off.
        save_dvd_cover_settings(/*downloads=*/true);
    }

    // The lines of the test log from the end of the start-up on that start
    // with prefix, in order.
    QStringList lines_after_start(const QString& prefix) const
    {
        const QStringList log = inst->log_lines();
        return lines(log.mid(std::max(index_of_prefix(log, "ready: "), 0)), prefix);
    }
};

TEST_F(OpenFilesEndToEnd, OpenCoverConvertsAPngAndShowsItAsTempJpeg)
{
    const QColor colour(30, 150, 60);
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(colour);
    const QString png = inst->root() + "/Scan of a cover.png";
    ASSERT_TRUE(picture.save(png));
    const QString shot = artifacts_dir("library") + "/open_cover_png.png";
    QFile::remove(shot);
    const QStringList script = {
        "open: " + png,     "do: menu mnu_file_open_cover", "do: report windows", "do: report assets",
        "do: grab " + shot, "do: menu mnu_file_exit",
    };
    ASSERT_EQ(run_code(script), 0) << log_text();

    const QString temp = inst->program_dir() + "/temp.jpg";
    EXPECT_EQ(lines("open-file: "), (QStringList{"open-file: " + png, "open-file: " + temp}));
    EXPECT_EQ(lines("windows: "), QStringList{"windows: Cover 1 - temp.jpg"}) << log_text();
    EXPECT_EQ(lines("assets: "), QStringList{"assets: temp.jpg/" + cover_mode::dvd_full_cover});
    EXPECT_EQ(QImage(temp, "JPEG").size(), QSize(600, 400));
    EXPECT_EQ(read_bytes(inst->program_dir() + "/download.hst"), QByteArray("temp.jpg\""));
    EXPECT_TRUE(lines_after_start("prompt: ").isEmpty()) << log_text();
    // Download mode went off with the opening, and the settings kept it.
    load_settings();
    EXPECT_FALSE(settings.Downloads);

    // The cover window shows the picture.
    const QImage window(shot);
    ASSERT_FALSE(window.isNull());
    EXPECT_GT(pixels_of(window, colour), 5000);
}

// A picture opened with File > Open Cover ends the Download Module's and
// Multi-Print's flags under their marks: the View items keep their ticks
// for this run, the next start opens neither.
TEST_F(OpenFilesEndToEnd, APictureOpenedClearsTheModeFlagsUnderTheirMarks)
{
    struct Case {
        const char* name;
        bool multi_print;
    } cases[] = {{"Download Module", false}, {"Download Module and Multi-Print", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load_settings();
        settings.MultiPrint = c.multi_print;
        save_settings();
        QImage picture(500, 340, QImage::Format_RGB32);
        picture.fill(QColor(40, 90, 160));
        const QString jpg = inst->root() + "/Harbour.jpg";
        ASSERT_TRUE(picture.save(jpg, "JPEG"));
        const QStringList script = {
            "open: " + jpg,     "do: menu mnu_file_open_cover", "do: report windows",
            "do: report state", "do: menu mnu_file_exit",
        };
        ASSERT_EQ(run_code(script), 0) << log_text();

        const QStringList windows = lines("windows: ");
        ASSERT_EQ(windows.size(), 1) << log_text();
        EXPECT_TRUE(windows[0].split(": ").last().split(" | ").contains("Cover 1 - Harbour.jpg")) << log_text();
        const QStringList state = lines("state: ");
        ASSERT_EQ(state.size(), 1) << log_text();
        EXPECT_TRUE(state[0].contains("mnu_view_download")) << log_text();
        EXPECT_EQ(state[0].contains("mnu_view_multiprint"), c.multi_print) << log_text();
        load_settings();
        EXPECT_FALSE(settings.Downloads);
        EXPECT_FALSE(settings.MultiPrint);
        save_dvd_cover_settings(/*downloads=*/true);
    }
}

// Multi-Print's own cover window is current while the mode is on, and never
// shown: a CD picture the user opens then goes to a window that shows it.
TEST_F(OpenFilesEndToEnd, ALabelOpenedDuringMultiPrintShowsInAWindow)
{
    QImage picture(500, 500, QImage::Format_RGB32);
    picture.fill(QColor(150, 60, 40));
    const QString jpg = inst->root() + "/Label.jpg";
    ASSERT_TRUE(picture.save(jpg, "JPEG"));
    const QStringList script = {
        "do: choose cmb_type CD", "do: menu mnu_view_multiprint",
        "open: " + jpg,           "do: menu mnu_file_open_cover",
        "do: report windows",     "do: report assets",
        "do: report state",       "do: menu mnu_file_exit",
    };
    ASSERT_EQ(run_code(script), 0) << log_text();

    const QStringList state = lines("state: ");
    ASSERT_EQ(state.size(), 1) << log_text();
    EXPECT_TRUE(state[0].contains("mnu_view_multiprint")) << log_text();
    const QStringList assets = lines("assets: ");
    ASSERT_EQ(assets.size(), 1) << log_text();
    ASSERT_TRUE(assets[0].contains("Label.jpg")) << log_text();
    // The picture the assets list names shows in a window.
    const QStringList windows = lines("windows: ");
    ASSERT_EQ(windows.size(), 1) << log_text();
    EXPECT_TRUE(windows[0].contains("Label.jpg")) << log_text();
}

// The same picture in two cover windows of different types gives two rows of
// one title: the second window emptied (a layout that takes no picture) or
// closed takes its own row away, never the first window's listed before it.
TEST_F(OpenFilesEndToEnd, TwoWindowsOfOneTitleEachKeepTheirOwnAssetsRow)
{
    QImage picture(500, 340, QImage::Format_RGB32);
    picture.fill(QColor(90, 120, 40));
    const QString jpg = inst->root() + "/Twice.jpg";
    ASSERT_TRUE(picture.save(jpg, "JPEG"));
    const QString first = "Twice.jpg/" + cover_mode::dvd_full_cover;
    struct Case {
        const char* name;
        const char* step;
        const char* windows_after;
    } cases[] = {
        {"closed", "do: close-window Cover 2 - Twice.jpg", "windows: Cover 1 - Twice.jpg"},
        {"emptied", "do: menu mnu_mode_zip_case", "windows: Cover 1 - Twice.jpg | Cover 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save_dvd_cover_settings(/*downloads=*/true);
        const QStringList script = {
            "open: " + jpg,
            "do: menu mnu_file_open_cover",
            // An empty second window laid out as a VHS cover takes the
            // picture again.
            "do: menu mnu_file_new_cover",
            "do: menu mnu_mode_vhs_full",
            "open: " + jpg,
            "do: menu mnu_file_open_cover",
            "do: report windows",
            "do: report assets",
            c.step,
            "do: report windows",
            "do: report assets",
            "do: menu mnu_file_exit",
        };
        ASSERT_EQ(run_code(script), 0) << log_text();

        EXPECT_EQ(lines("windows: "),
                  (QStringList{"windows: Cover 1 - Twice.jpg | Cover 2 - Twice.jpg", c.windows_after}))
            << log_text();
        EXPECT_EQ(lines("assets: "), (QStringList{
                                         "assets: " + first + " | Twice.jpg/" + cover_mode::vhs_full_cover,
                                         "assets: " + first,
                                     }))
            << log_text();
    }
}

TEST_F(OpenFilesEndToEnd, FileNamedOnTheCommandLineOpensInACoverWindow)
{
    const QColor colour(170, 40, 120);
    QImage picture(500, 340, QImage::Format_RGB32);
    picture.fill(colour);
    const QString jpg = inst->root() + "/Heat.jpg";
    ASSERT_TRUE(picture.save(jpg, "JPEG"));
    const QString shot = artifacts_dir("library") + "/command_line_jpg.png";
    QFile::remove(shot);
    const QStringList script = {
        "do: report windows",
        "do: report assets",
        "do: grab " + shot,
        "do: menu mnu_file_exit",
    };
    ASSERT_EQ(run_code(script, {jpg}), 0) << log_text();

    EXPECT_EQ(lines("windows: "), QStringList{"windows: Cover 1 - Heat.jpg"}) << log_text();
    EXPECT_EQ(lines("assets: "), QStringList{"assets: Heat.jpg/" + cover_mode::dvd_full_cover});
    EXPECT_FALSE(QFile::exists(inst->program_dir() + "/temp.jpg"));
    EXPECT_EQ(read_bytes(inst->program_dir() + "/download.hst"), QByteArray("Heat.jpg\""));
    const QImage window(shot);
    ASSERT_FALSE(window.isNull());
    EXPECT_GT(pixels_of(window, colour), 5000);
}

TEST_F(OpenFilesEndToEnd, UnreadablePictureSaysSoAndOpensNothing)
{
    const QString wmf = inst->root() + "/drawing.wmf";
    write_bytes(wmf, QByteArray::fromHex("d7cdc69a0000000000000000e80340000000") + QByteArray(64, '\x01'));
    // An earlier conversion's picture stays out of it.
    QImage old(50, 50, QImage::Format_RGB32);
    old.fill(Qt::yellow);
    ASSERT_TRUE(old.save(inst->program_dir() + "/temp.jpg", "JPEG"));
    const QStringList script = {
        "open: " + wmf,
        "do: menu mnu_file_open_cover",
        "do: report windows",
        "do: menu mnu_file_exit",
    };
    ASSERT_EQ(run_code(script), 0) << log_text();
    EXPECT_EQ(lines_after_start("prompt: "),
              QStringList{"prompt: The picture could not be read. It may be damaged, or in a "
                          "format Jacketeer cannot read."})
        << log_text();
    EXPECT_EQ(lines("windows: "), QStringList{"windows: "});
    EXPECT_FALSE(QFile::exists(inst->program_dir() + "/temp.jpg"));
}

// A picture named on the command line that cannot be read opens no empty
// cover window, is not logged as loaded nor recorded, and the user hears
// why. A folder named like a picture stands for a file its user may not
// read (a test that runs as root reads any file).
TEST_F(OpenFilesEndToEnd, PictureNamedOnTheCommandLineThatCannotBeReadSaysSoAndOpensNoWindow)
{
    struct Case {
        const char* name;
        QString path;
        std::function<void(const QString&)> make;
    };
    const Case cases[] =
        {
            {"missing", inst->root() + "/Gone.jpg", [](const QString&) {}},
            {"FIFO", inst->root() + "/Pipe.jpg",
             [](const QString& path) { ASSERT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0); }},
            {"folder", inst->root() + "/Folder.jpg", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }},
            {"damaged", inst->root() + "/Damaged.jpg",
             [](const QString& path) {
        write_bytes(path, QByteArray("\xFF\xD8\xFF\xE0 not a picture") + QByteArray(200, 'x'));
             }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(c.path);
        QFile::remove(inst->program_dir() + "/download.hst");
        const QStringList script = {
            // The start-up's note on the cover languages, then the box that
            // tells why.
            "message: OK", "message: OK", "do: report windows", "do: report assets", "do: menu mnu_file_exit",
        };
        ASSERT_EQ(run_code(script, {c.path}, {.timeout_ms = 60000}), 0) << log_text();
        const QStringList log = inst->log_lines();
        const QStringList said = lines(log.mid(std::max(index_of_prefix(log, "command-line: "), 0)), "prompt: ");
        ASSERT_EQ(said.size(), 1) << log_text();
        EXPECT_TRUE(said[0].startsWith("prompt: The picture could not be read.")) << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(c.path)) << said[0].toStdString();
        EXPECT_EQ(lines("windows: "), QStringList{"windows: "}) << log_text();
        EXPECT_EQ(lines("assets: "), QStringList{"assets: "}) << log_text();
        EXPECT_EQ(lines("log: ").filter("Cover loaded"), QStringList()) << log_text();
        EXPECT_FALSE(QFile::exists(inst->program_dir() + "/download.hst"));
    }
}

}  // namespace
