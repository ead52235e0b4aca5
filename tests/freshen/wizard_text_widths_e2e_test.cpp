// Freshen's wizard on a small and a large virtual screen at the program's
// default font, driven through its pages as a user does against a local
// update server: the scan window, page 1, page 2 with an offer, page 3
// while a package with a long file name downloads, and in later runs page
// 3 when it is done and page 2 with nothing to offer. After each step the
// walk ("report widths") lists every label, button, check box, list box and
// text box whose text is wider than the place it is given. The window and
// its controls have fixed places: a text too long for its place shows cut
// with "…" and whole in the control's tooltip, which the test checks for
// the file name and the status bar's panel.

#include "support/pdf_tools.h"
#include "wizard_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

namespace {

using namespace freshen_e2e;

struct WidthScreen {
    const char* size;
};

class FreshenTextWidths : public FreshenWizard, public ::testing::WithParamInterface<WidthScreen> {};

// The walks of a log: each on the screen asked for; the lines of the texts
// that do not fit.
QStringList cut_texts(const QStringList& log, const QString& size, int walks_expected)
{
    const QStringList walks = lines_with_prefix(log, "widths: ").filter(" screen=");
    EXPECT_EQ(walks.size(), walks_expected) << log.join('\n').toStdString();
    for (const QString& walk : walks)
        EXPECT_TRUE(walk.contains(" screen=" + size + " ")) << walk.toStdString();
    return lines_with_prefix(log, "width: ");
}

TEST_P(FreshenTextWidths, EveryPageShowsItsWholeTextOrCutWithItsTooltip)
{
    const QString size = GetParam().size;
    // This test's own screen size in place of the fixture's.
    display = XvfbDisplay::for_test(XvfbDisplay::WhenMissing::skip, {"-screen", "0", size + "x24"});
    if (!display)
        GTEST_SKIP() << "no Xvfb";
    inst->use_display(display->display());

    // A package whose file name is longer than the place page 3 gives it,
    // sent so slowly at first that the page shows it downloading.
    const QString long_name = "Jacketeer_Cover_Language_Filters_Complete_Update.dat";
    const Package filters{"Jacketeer", "Filters", "Child", "1.0.1", long_name, QByteArray(3'000'000, 'F')};
    serve({filters});
    server->set_fault("trickle", package_path(filters));
    const QString downloading_shot = artifacts_dir("freshen") + "/wizard_text_widths_downloading_" + size + ".png";
    QFile::remove(downloading_shot);
    const QStringList downloading = run({
        "scan_widths: scan",
        "do: report widths page-1",
        "do: press cmd_next",
        "do: wait-log 10 freshen-page: 2",
        "do: report widths page-2",
        "do: press cmd_next",
        "do: wait-log 10 freshen-speed: ",
        "do: report widths page-3-downloading",
        "do: report label lbl_dfile",
        "do: grab " + downloading_shot,
        "do: press cmd_cancel",
    });
    const std::string downloading_all = downloading.join('\n').toStdString();
    EXPECT_EQ(last_exit, 0) << downloading_all;
    EXPECT_EQ(lines_with_prefix(downloading, "do: "), QStringList{}) << downloading_all;
    // Window | object | text | needed and given width in pixels.
    const QStringList cut = cut_texts(downloading, size, 4);
    EXPECT_EQ(cut, QStringList{}) << cut.join('\n').toStdString();
    // The file name cut to its place, whole in the tooltip.
    const QStringList file = lines_with_prefix(downloading, "label: lbl_dfile | ");
    ASSERT_EQ(file.size(), 1) << downloading_all;
    EXPECT_TRUE(file[0].contains(QString::fromUtf8("…"))) << file[0].toStdString();
    EXPECT_TRUE(file[0].endsWith(" | tip " + long_name)) << file[0].toStdString();
    EXPECT_FALSE(QImage(downloading_shot).isNull());

    // Served at full speed: page 3 at its end, the result in the status
    // bar's panel.
    server->clear_faults();
    const QString shot = artifacts_dir("freshen") + "/wizard_text_widths_" + size + ".png";
    QFile::remove(shot);
    const QStringList done = run({
        "do: press cmd_next",
        "do: wait-log 10 freshen-page: 2",
        "do: press cmd_next",
        "do: wait-log 30 status: Successfully",
        "do: report widths page-3-done",
        "do: report status-panel",
        "do: grab " + shot,
        "do: press cmd_next",
    });
    const std::string done_all = done.join('\n').toStdString();
    EXPECT_EQ(last_exit, 0) << done_all;
    EXPECT_EQ(lines_with_prefix(done, "do: "), QStringList{}) << done_all;
    EXPECT_EQ(read_bytes(inst->program_dir() + "/" + long_name), filters.bytes);
    const QStringList cut_done = cut_texts(done, size, 1);
    EXPECT_EQ(cut_done, QStringList{}) << cut_done.join('\n').toStdString();
    EXPECT_TRUE(done.contains("status-panel: Successfully Update Products | tip ")) << done_all;
    EXPECT_FALSE(QImage(shot).isNull());

    // Everything listed is installed now: page 2 says the system is up to
    // date.
    const QStringList again = run({
        "scan_widths: scan",
        "do: press cmd_next",
        "do: wait-log 10 freshen-page: 2",
        "do: report widths page-2-up-to-date",
        "do: press cmd_next",
    });
    const std::string again_all = again.join('\n').toStdString();
    EXPECT_TRUE(again.contains("status: Your Computer System is up to date")) << again_all;
    const QStringList cut_again = cut_texts(again, size, 2);
    EXPECT_EQ(cut_again, QStringList{}) << cut_again.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, FreshenTextWidths,
                         ::testing::Values(WidthScreen{"1024x768"}, WidthScreen{"1600x1000"}),
                         [](const auto& info) { return std::string(info.param.size); });

}  // namespace
