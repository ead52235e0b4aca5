// The first cover as README.md tells a newcomer to make it: this build
// installed for a user with empty folders, scripts/run-with-stand-in.sh (what
// `make run` starts) bringing up the stand-in and jacketeer on a virtual X
// display, then each step of the README's list done through the real
// program: the Download Module from the View menu, "Complete List" in the
// section box (a new user's section "A" holds no DVD title), a title and
// Download, File > Print to the "Print to PDF" printer, the PDF folder asked
// for and the DVD cover on the page. Each step's words are looked up in the
// README first, so a README that tells another road fails here. The screen
// at each step and the printed page are kept in artifacts/library.

#include "platform/ini_reader.h"
#include "library/ui/user_install.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

QString english_text(const char* key)
{
    return ini::read_profile_string(QString(JK_SOURCE_DIR) + "/data/language.dat", "English", QString::fromLatin1(key));
}

QString one_line(QString text)
{
    return text.replace(QRegularExpression("\\s+"), " ");
}

// One step of the README's list: the words the README says it with, and
// what the user then does (script lines).
struct ReadmeStep {
    QString words;
    QStringList does;
};

using ReadmeWalk = StandInUser;

TEST_F(ReadmeWalk, TheReadmesFirstCoverStepsEndInAPrintedDvdCover)
{
    const QString readme = one_line(QString::fromUtf8(read_bytes(QString(JK_SOURCE_DIR) + "/README.md")));
    ASSERT_FALSE(readme.isEmpty());
    const QString art = artifacts_dir("library");
    const QString pdf_folder = root + "/home/Covers printed";
    QDir().mkpath(pdf_folder);
    const QString updated = "status: " + english_text("21040");
    const QString loaded = "status: " + english_text("21076");

    const QList<ReadmeStep> steps = {
        {"No record of when cover list was last updated",
         {"do: wait-log 60 " + updated, "do: grab screen " + art + "/readme_1_first_start.png"}},
        {"View > Cover Module > Download Module",
         {"do: menu mnu_view_download", "do: report titles", "do: grab screen " + art + "/readme_2_section_a.png"}},
        {"choose \"Complete List\"",
         {"do: choose cmb_letter Complete List", "do: report titles",
          "do: grab screen " + art + "/readme_3_complete_list.png"}},
        {"press Download",
         {"do: click lst_covers Blue Summit", "do: press cmd_download", "do: wait-log 60 " + loaded,
          "do: grab screen " + art + "/readme_4_downloaded.png"}},
        {"File > Print", {"print_dialog_grab: " + art + "/readme_5_print_dialog.png"}},
        {"choose \"Print to PDF\"", {"print_dialog: Print to PDF", "folder: " + pdf_folder}},
        {"a note asks you to load the right paper", {}},
        {"Save PDF Files In", {"do: menu mnu_file_print", "do: wait-log 60 pdf: "}},
        {"File > Exit", {"do: menu mnu_file_exit"}},
    };
    QStringList script;
    for (const ReadmeStep& step : steps) {
        EXPECT_TRUE(readme.contains(step.words)) << "README.md does not say: " << step.words.toStdString();
        script << step.does;
    }

    ASSERT_TRUE(run_demo(script)) << shown;
    EXPECT_LT(index_of_prefix(log, "wait-timeout:"), 0) << shown;

    // The first start asked for the cover list and got it. The log said
    // once that there was none, as the README tells it, and not also that
    // the list could not be read.
    EXPECT_GE(index_of_prefix(log, "prompt: No record of when cover list was last updated"), 0) << shown;
    EXPECT_TRUE(readme.contains("first says that no cover list was found")) << readme.toStdString();
    const QStringList logged = lines_with_prefix(log, "log: ");
    EXPECT_EQ(logged.filter(english_text("21036")).size(), 1) << shown;
    EXPECT_EQ(logged.filter(english_text("21037").chopped(1)).size(), 0) << shown;
    // The Download Module opened on section "A": no DVD title of the demo
    // catalogue starts with it. "Complete List" lists them all.
    const QStringList titles = lines_with_prefix(log, "titles:");
    ASSERT_EQ(titles.size(), 2) << shown;
    EXPECT_EQ(titles[0].trimmed(), "titles:");
    EXPECT_EQ(titles[1], "titles: 2 Rivers | Blue Summit | Glass Lighthouse | Harbor Lights | Iron Meadow | "
                         "Midnight Garden | The Long Corridor | Yellow Kite");
    EXPECT_GE(index_of_prefix(log, loaded), 0) << shown;

    // The printer dialog offered "Print to PDF"; the PDF folder was asked
    // for, and the one PDF file went there.
    EXPECT_GE(index_of_prefix(log, "print-dialog: "), 0) << shown;
    EXPECT_TRUE(log.value(index_of_prefix(log, "print-dialog: ")).contains("Print to PDF")) << shown;
    EXPECT_GE(index_of_prefix(log, "prompt: Please Ensure the Appropriate Paper is loaded"), 0) << shown;
    // The folder dialog starts in the user's home.
    EXPECT_GE(index_of_prefix(log, "pdf-folder-start: " + root + "/home"), 0) << shown;
    const QStringList pdfs = lines_with_prefix(log, "pdf: ");
    ASSERT_EQ(pdfs.size(), 1) << shown;
    const QString pdf = pdfs[0].mid(5);
    EXPECT_EQ(QFileInfo(pdf).absolutePath(), pdf_folder);
    EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith("jacketeer-")) << pdf.toStdString();

    // The DVD full cover on one landscape legal page; the drawn demo cover
    // runs from dark at the top to light at the bottom.
    const std::optional<PdfInfo> info = pdf_info(pdf);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->pages, 1);
    EXPECT_NEAR(info->page_sizes[0].width(), 1008, 0.5);
    EXPECT_NEAR(info->page_sizes[0].height(), 612, 0.5);
    const QImage page = pdf_page_image(pdf, 1, 72, art + "/readme_6_printed_page.png");
    ASSERT_FALSE(page.isNull());
    // Twips to points at 72 dpi: one point is 20 twips.
    const int top = qGray(page.pixel(10080 / 20, 1500 / 20));
    const int bottom = qGray(page.pixel(10080 / 20, 10800 / 20));
    EXPECT_GE(bottom - top, 60) << "top " << top << ", bottom " << bottom;
}

}  // namespace
