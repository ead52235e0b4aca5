// The real jacketeer program on a virtual X display (Xvfb; the offscreen
// platform when Xvfb is missing): the cover type chosen in the Cover
// Templates menu, a picture dropped, File > Print, the printer picked in
// the printer dialog, and the printed PDF checked. A picture of the printer
// dialog is kept in the build folder's artifacts/covers.

#include "app/settings.h"
#include "app/settings_file.h"
#include "covers/cover_types.h"
#include "covers/paper_sizes.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <memory>

namespace {

// Two virtual PDF printers; the second is the one the user picks.
const QString k_printers = QStringLiteral("Other PDF;Test PDF");

class PrintDialogEndToEnd : public ProgramEndToEnd {
protected:
    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        if (!inst)
            return;
        inst->set_environment("JACKETEER_PRINTERS", k_printers);
    }

    // settings.dat of the installation: a DVD full cover of a 1 or 2 disc
    // case on the given DVD paper, no saved printer: the dialog shows at
    // every print, and the printer values are the file's defaults
    // ("Disabled", "High Resolution"), which name no entry of the dialog.
    void write_settings(const QString& dvd_paper)
    {
        const SettingsRecord saved = settings;
        load_settings();
        settings.Mode = cover_mode::dvd_full_cover;
        settings.Case_Type = case_size::one_or_two;
        settings.Download_Mode = QStringLiteral("DVD");
        settings.DVD_Paper = dvd_paper;
        settings.Save_Printer = false;
        settings.Print_Copies = 1;
        settings.CutLines = true;
        settings.FoldLines = false;
        save_settings();
        settings = saved;
    }

    // The settings the program saved when it closed.
    SettingsRecord saved_settings() const
    {
        const SettingsRecord kept = settings;
        load_settings();
        const SettingsRecord saved = settings;
        settings = kept;
        return saved;
    }

    QString write_picture(const QString& name, int grey) const
    {
        return write_grey_picture(inst->root() + "/" + name, grey);
    }

    QStringList pdfs() const { return QDir(inst->root() + "/pdf").entryList({"*.pdf"}, QDir::Files, QDir::Name); }
};

TEST_F(PrintDialogEndToEnd, ThreeDiscCaseCoverPrintsOnThePrinterPickedInTheDialog)
{
    write_settings(paper::legal);
    const QString picture = write_picture("cover.png", 200);
    const QString shot = artifacts_dir("covers") + "/print_dialog.png";
    QFile::remove(shot);
    const QStringList script = {
        "print_dialog_grab: " + shot,  "print_dialog: Test PDF",
        "do: menu mnu_file_new_cover", "do: menu mnu_mode_case_3",
        "do: drop " + picture,         "do: menu mnu_file_print",
        "do: report printer",          "do: close",
    };
    ASSERT_EQ(run_code(script), 0) << log_text();

    const QStringList log = inst->log_lines();
    // The dialog came up once, with both printers, the first one (the
    // system names no default) and the PDF printer's own resolution chosen
    // for want of saved ones that name an entry.
    const int shown = index_of_prefix(log, "print-dialog: Select Printer and then Print | printers: Other PDF, Test PDF"
                                           " | printer: Other PDF | quality: High Resolution | copies: 1"
                                           " | button: &Print");
    ASSERT_GE(shown, 0) << log_text();
    EXPECT_EQ(index_of_prefix(log, "print-dialog: ", shown + 1), -1);
    EXPECT_GE(index_of_prefix(log, "printer-settings: Selected_Printer=Test PDF Quality=-4 Print_Copies=1"), 0)
        << log_text();
    // No letter paper, no warning.
    EXPECT_EQ(index_of_prefix(log, "nag: "), -1);

    const QStringList files = pdfs();
    ASSERT_EQ(files.size(), 1) << log_text();
    const QString pdf = inst->root() + "/pdf/" + files.first();
    const std::optional<PdfInfo> info = pdf_info(pdf);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->pages, 1);
    EXPECT_NEAR(info->page_sizes[0].width(), 1008, 0.5);
    EXPECT_NEAR(info->page_sizes[0].height(), 612, 0.5);
    const int dpi = 72;
    const QImage page = pdf_page_image(pdf, 1, dpi, artifacts_dir("covers") + "/three_disc_case.png");
    ASSERT_FALSE(page.isNull());
    // The cut lines of the legal template cross the page at x 2340 and 17815
    // twips, y 900 and 11335; the picture fills the rectangle between them.
    auto px = [&](double twips) { return twips * dpi / 1440.0; };
    const QRect top_band = dark_bounds(page, 128, QRect(0, 0, page.width(), int(px(800))));
    EXPECT_NEAR(top_band.left(), px(2340), 2);
    EXPECT_NEAR(top_band.right(), px(17815), 2);
    const QRect left_band = dark_bounds(page, 128, QRect(0, 0, int(px(2200)), page.height()));
    EXPECT_NEAR(left_band.top(), px(900), 2);
    EXPECT_NEAR(left_band.bottom(), px(11335), 2);
    EXPECT_NEAR(qGray(page.pixel(int(px(10080)), int(px(6120)))), 200, 3);

    const SettingsRecord saved = saved_settings();
    EXPECT_EQ(saved.Mode, cover_mode::dvd_full_cover);
    EXPECT_EQ(saved.Case_Type, case_size::three);

    // The dialog as the user saw it, with the picked printer.
    const QImage dialog(shot);
    ASSERT_FALSE(dialog.isNull()) << shot.toStdString();
    EXPECT_EQ(dialog.size(), QSize(468, 412));
}

TEST_F(PrintDialogEndToEnd, DialogOpensWithTheDefaultPrinterAndItsResolutionSelected)
{
    // No saved printer: "Disabled" and "High Resolution" name no entry.
    write_settings(paper::legal);
    const QString picture = write_picture("cover.png", 200);
    const QString shot = artifacts_dir("covers") + "/print_dialog_defaults.png";
    QFile::remove(shot);
    const QStringList script = {
        "print_dialog_grab: " + shot,
        "print_dialog: print",
        "do: menu mnu_file_new_cover",
        "do: drop " + picture,
        "do: menu mnu_file_print",
        "do: report printer",
        "do: close",
    };
    ASSERT_EQ(run_code(script), 0) << log_text();
    const QStringList log = inst->log_lines();
    EXPECT_GE(index_of_prefix(log, "print-dialog: Select Printer and then Print | printers: Other PDF, Test PDF"
                                   " | printer: Other PDF | quality: High Resolution"),
              0)
        << log_text();
    // The selection is the setting, as if clicked, and Print prints there.
    EXPECT_GE(index_of_prefix(log, "printer-settings: Selected_Printer=Other PDF Quality=-4 "), 0) << log_text();
    EXPECT_EQ(pdfs().size(), 1);
    const QImage dialog(shot);
    ASSERT_FALSE(dialog.isNull()) << shot.toStdString();
    EXPECT_EQ(dialog.size(), QSize(468, 412));
}

TEST_F(PrintDialogEndToEnd, LetterPaperWarningComesFirstAndCanBeSwitchedOff)
{
    write_settings(paper::letter);
    const QString picture = write_picture("cover.png", 180);
    const QStringList script = {
        "nag: ok+never",
        "print_dialog: print",
        "do: menu mnu_file_new_cover",
        "do: drop " + picture,
        "do: menu mnu_file_print",
        // Switched off: the second print shows no warning.
        "do: menu mnu_file_print",
        "do: close",
    };
    ASSERT_EQ(run_code(script), 0) << log_text();

    const QStringList log = inst->log_lines();
    const int nag = index_of_prefix(log, "nag: ");
    ASSERT_GE(nag, 0) << log_text();
    EXPECT_EQ(index_of_prefix(log, "nag: ", nag + 1), -1);
    EXPECT_GT(index_of_prefix(log, "print-dialog: "), nag);
    // Two prints, each through the dialog (no printer is saved).
    EXPECT_EQ(pdfs().size(), 2) << log_text();
    EXPECT_TRUE(saved_settings().No_8x11_Nag);
}

}  // namespace
