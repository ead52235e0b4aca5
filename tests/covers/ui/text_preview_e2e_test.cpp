// The real jacketeer program in a temporary installation, under Xvfb when
// the machine has it (else on the offscreen platform): a title typed on the
// text cover, and File > Print Preview of the text cover and of a DVD full
// cover; and the text cover window on the offscreen platform held against
// the picture of it in tests/data. The windows are kept as pictures in the
// build folder's artifacts/covers for a person to look at.

#include "app/settings.h"
#include "app/settings_file.h"
#include "covers/cover_types.h"
#include "support/installation.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace {

void write_settings(const QString& mode)
{
    const SettingsRecord saved = settings;
    load_settings();
    settings.Mode = mode;
    settings.Case_Type = mode == cover_mode::dvd_full_cover ? case_size::one_or_two : QString();
    settings.Download_Mode = QStringLiteral("DVD");
    settings.Save_Printer = false;
    save_settings();
    settings = saved;
}

// The program under Xvfb with the X11 platform; the exit code, or -1 when it
// did not end in time.
int run_under_xvfb(const Installation& inst, int timeout_ms)
{
    const QString xvfb_run = QStringLiteral("/usr/bin/xvfb-run");
    QProcess p;
    QProcessEnvironment env = inst.environment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    p.setProcessEnvironment(env);
    p.setProgram(xvfb_run);
    p.setArguments({"-a", "-s", "-screen 0 1400x1000x24", inst.program_dir() + "/jacketeer"});
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start();
    if (!p.waitForStarted(5000))
        return -1;
    if (!p.waitForFinished(timeout_ms)) {
        // xvfb-run ends its X server when it is asked to stop.
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(2000);
        }
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Runs the program to its end under Xvfb. When xvfb-run is missing or its
// X server does not come up (the program then never starts and writes no
// log line), the program runs as the installation runs it.
int run_on_a_screen(const Installation& inst, int timeout_ms = 60000)
{
    if (QFileInfo(QStringLiteral("/usr/bin/xvfb-run")).isExecutable()) {
        const int code = run_under_xvfb(inst, timeout_ms);
        if (code == 0 || !inst.log_lines().isEmpty())
            return code;
    }
    return inst.run("jacketeer", {}, timeout_ms);
}

QString preview_line(const Installation& inst)
{
    const QStringList log = inst.log_lines();
    const int i = index_of_prefix(log, "preview: ");
    return i < 0 ? QString() : log[i];
}

TEST(TextCoverAndPreviewOnScreen, TypedTitleShowsOnTheTextCoverAndItsPreview)
{
    Installation inst;
    write_settings(cover_mode::dvd_text_cover);
    const QString dir = artifacts_dir("covers");
    const QString window = dir + "/text_cover_window.png";
    const QString whole = dir + "/text_cover_main_window.png";
    const QString preview = dir + "/text_cover_preview.png";
    for (const QString& f : {window, whole, preview})
        QFile::remove(f);
    // The start-up takes the cover type from the media type; the text cover
    // is chosen afterwards.
    inst.set_script({"do: menu mnu_file_new_cover", "do: cover-type DVD Text Cover", "do: text-title The Matrix",
                     "do: grab-text-cover " + window, "do: grab " + whole, "do: preview " + preview, "do: close"});
    ASSERT_EQ(run_on_a_screen(inst), 0) << inst.log_lines().join('\n').toStdString();

    const QImage shown(window);
    ASSERT_FALSE(shown.isNull()) << inst.log_lines().join('\n').toStdString();
    EXPECT_GE(shown.width(), 590);
    // The title box's preview: letter or legal landscape, five papers.
    const QString line = preview_line(inst);
    EXPECT_TRUE(line.startsWith("preview: papers=11 x 17|8 1/2 x 11|8 1/2 x 14|A3, 297 x 420 mm|A4, 210 x 297 mm "))
        << line.toStdString();
    EXPECT_TRUE(line.endsWith("locked=0")) << line.toStdString();
    const QImage sheet(preview);
    ASSERT_FALSE(sheet.isNull());
    EXPECT_FALSE(QImage(whole).isNull());
    // The title on the preview: the box at 240, 480 in the window, the cover
    // at 920, 385 on it, the picture's twips at 5160 / 8560 of their size;
    // 15 twips to the pixel.
    auto on_sheet = [](double left, double top, double right, double bottom) {
        const double s = 5160.0 / 8560;
        auto x = [s](double t) { return qRound((240 + 920 + t * s) / 15); };
        auto y = [s](double t) { return qRound((480 + 385 + t * s) / 15); };
        return QRect(QPoint(x(left), y(top)), QPoint(x(right), y(bottom)));
    };
    // Spine: the cell left of x 4525 from y 1900 down; front: from x 5500
    // on the line below y 2200.
    EXPECT_FALSE(dark_bounds(sheet, 100, on_sheet(4165, 1900, 4525, 4000)).isEmpty());
    EXPECT_FALSE(dark_bounds(sheet, 100, on_sheet(5500, 2200, 8000, 2560)).isEmpty());
    EXPECT_TRUE(dark_bounds(sheet, 100, on_sheet(5500, 300, 8000, 2000)).isEmpty());
}

// The text cover window with a typed title, on the offscreen platform: the
// same picture at every run of the same build, so it can be held against a
// picture taken before.
QImage text_cover_window_picture(const QString& file)
{
    Installation inst;
    write_settings(cover_mode::dvd_text_cover);
    QFile::remove(file);
    inst.set_script({"do: menu mnu_file_new_cover", "do: cover-type DVD Text Cover", "do: text-title The Matrix",
                     "do: grab-text-cover " + file, "do: close"});
    EXPECT_EQ(inst.run("jacketeer"), 0) << inst.log_lines().join('\n').toStdString();
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// The background is made when the text cover is first shown, not at start:
// the window must look as it did when the start made it (tests/data holds
// the picture the program showed then), every colour within 1 level.
TEST(TextCoverAndPreviewOnScreen, TextCoverShowsItsBackgroundAsBefore)
{
    const QImage shown = text_cover_window_picture(artifacts_dir("covers") + "/text_cover_window_offscreen.png");
    const QImage before = QImage(test_data("covers/text_cover_window.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(shown.size(), before.size());
    int worst = 0;
    QPoint where;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = before.pixel(x, y);
            const int d =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            if (d > worst) {
                worst = d;
                where = QPoint(x, y);
            }
        }
    }
    EXPECT_LE(worst, 1) << "at " << where.x() << "," << where.y();
}

TEST(TextCoverAndPreviewOnScreen, DvdFullCoverPreviewShowsTheCoverCentredOnLegal)
{
    Installation inst;
    write_settings(cover_mode::dvd_full_cover);
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(QColor(30, 60, 150));
    const QString picture_path = inst.root() + "/cover.png";
    ASSERT_TRUE(picture.save(picture_path));
    const QString preview = artifacts_dir("covers") + "/dvd_full_cover_preview.png";
    QFile::remove(preview);
    inst.set_script({"do: menu mnu_file_new_cover", "do: drop " + picture_path, "do: preview " + preview, "do: close"});
    ASSERT_EQ(run_on_a_screen(inst), 0) << inst.log_lines().join('\n').toStdString();

    EXPECT_EQ(preview_line(inst), "preview: papers=11 x 17|8 1/2 x 11|8 1/2 x 14|A3, 297 x 420 mm|A4, 210 x 297 mm "
                                  "selected=8 1/2 x 14 box=7000x4250 locked=0");
    const QImage shown(preview);
    ASSERT_FALSE(shown.isNull());
    // The window is 7480 x 5770 twips; the sheet at 240, 480; the cover at
    // 920, 385 on it, 5160 x 3480 preview units; 15 of them to the pixel.
    EXPECT_EQ(shown.size(), QSize(499, 385));
    auto at = [&shown](int x_twips, int y_twips) {
        return shown.pixelColor(qRound(x_twips / 15.0), qRound(y_twips / 15.0));
    };
    EXPECT_EQ(at(240 + 920 + 2580, 480 + 385 + 1740), QColor(30, 60, 150));
    EXPECT_EQ(at(240 + 300, 480 + 2125), QColor(Qt::white));
    EXPECT_EQ(at(240 + 3500, 480 + 150), QColor(Qt::white));
}

}  // namespace
