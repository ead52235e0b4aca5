// The real jacketeer program on a virtual X display with the real varevu
// against a local web server: the whole wanted-list cycle as a user goes
// through it. A ".zcn" of four rows opened in Tools > Covers Needed, one
// more title added, Compare with Find Exact Matches and Load Matches, the
// multi-print of the matches on the PDF printer, the wanted window back
// with the printed rows marked and saved, Remove Printed, and the list of
// the covers still awaiting print printed to PDF. The wanted window is kept
// in the build folder's artifacts/library.

#include "app/language.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "covers/cover_types.h"
#include "library/ui/dvd_print_run.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/site_files.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

class NeededCycleEndToEnd : public ProgramEndToEnd {
protected:
    NeededCycleEndToEnd() : ProgramEndToEnd(Screen::xvfb) {}
    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        user_language = QStringLiteral("English");
    }
};

TEST_F(NeededCycleEndToEnd, CompareMultiPrintMarkRemoveAndPrintTheList)
{
    LocalHttpServer server(inst->root() + "/server");
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QString folder = "/content/jacketeersoft/dvd/";
    const QList<QPair<QString, QString>> covers = {
        {"The_Long_Road", "The Long Road"}, {"Night_Train", "Night Train"}, {"Alien", "Alien"}};
    for (const auto& [name, title] : covers)
        server.put(folder + name + "_full.jpg",
                   titled_jpeg(QSize(1075, 725), title, QColor(40, 60, 110), QColor(40, 60, 110)));
    // Two more English titles in the DVD catalogue.
    add_dvd_titles(*inst, {"Night_Train", "Alien"});
    write_site(*inst, {{"main_web_host", server.host()}, {"second_web_host", dead_host()}, {"low_speed_time", "60"}});

    save_dvd_pdf_settings();

    // Four wanted rows: two in the catalogue, one not, one printed before.
    const QString zcn = inst->root() + "/wanted.zcn";
    write_bytes(zcn, "1,The Long Road,False\r\n2,Night Train,False\r\n3,Zardoz,False\r\n4,Casablanca,True\r\n");

    const QString artifacts = QString(JK_BINARY_DIR) + "/artifacts/library";
    QDir().mkpath(artifacts);
    const QString png = artifacts + "/wanted_window_after_print.png";
    QFile::remove(png);
    const QStringList script = {
        // The start-up's note on the cover languages.
        "message: OK",
        "do: menu mnu_view_download",
        "do: choose cmb_type DVD",
        "do: choose cmb_letter Complete List",
        "do: menu mnu_tool_cneeded",
        "do: needed menu mnu_open",
        "open: " + zcn,
        "do: needed type txt_id 5",
        "do: needed type txt_needed Alien",
        "do: press cmd_add",
        "do: needed tick chk_exact 1",
        "do: needed tick chk_method 1",
        "do: press cmd_compare",
        "do: report titles",
        "do: press cmd_print",
        // The confirmation of the job.
        "message: OK",
        "do: wait-log 90 prompt: " + text("21058") + ": ",
        "message: OK",
        "do: needed report",
        "do: needed grab " + png,
        "do: needed menu mnu_remove",
        "do: needed report",
        "do: needed menu mnu_print",
        "print_dialog: Test PDF",
        "do: needed report",
        "do: needed menu mnu_exit",
        "do: menu mnu_file_exit",
    };
    ASSERT_EQ(run_code(script, {}, {.timeout_ms = 180000}), 0) << log_text();
    const QStringList log = inst->log_lines();
    const QString all = log.join('\n');
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all.toStdString();

    // The three matches were fetched and printed, one PDF each, then the list.
    EXPECT_EQ(server.requests().size(), 3) << server.requests().join('|').toStdString();
    const QStringList pdfs = lines_with_prefix(log, "pdf: ");
    ASSERT_EQ(pdfs.size(), 4) << all.toStdString();

    const QStringList reports = lines_with_prefix(log, "needed: ");
    ASSERT_EQ(reports.size(), 3) << all.toStdString();
    // Back after the job: the printed rows marked, Compare again.
    EXPECT_TRUE(reports[0].startsWith("needed: 1/The Long Road/True | 2/Night Train/True | 3/Zardoz/False | "
                                      "4/Casablanca/True | 5/Alien/True ; "))
        << reports[0].toStdString();
    EXPECT_TRUE(reports[0].contains(" ; compare=" + text("21015") + " ; ")) << reports[0].toStdString();
    EXPECT_TRUE(reports[0].contains(" ; lst_needed=8,8 393x161 ; shown=yes")) << reports[0].toStdString();
    // Remove Printed leaves the unprinted row.
    EXPECT_TRUE(reports[1].startsWith("needed: 3/Zardoz/False ; ")) << reports[1].toStdString();
    // The list went to a PDF file: the status names it, the log where it is.
    const QString list_pdf = pdfs.last().mid(5);
    EXPECT_TRUE(reports[2].contains(" ; status=List sent to Printer: " + QFileInfo(list_pdf).fileName() + " ; "))
        << reports[2].toStdString();
    EXPECT_EQ(lines_with_prefix(log, "log: ").filter(" List sent to Printer: " + list_pdf).size(), 1)
        << all.toStdString();

    // The file holds the flags (saved by the step after the job).
    EXPECT_EQ(read_bytes(zcn), QByteArray("1,The Long Road,True\r\n2,Night Train,True\r\n3,Zardoz,False\r\n"
                                          "4,Casablanca,True\r\n5,Alien,True\r\n"));
    EXPECT_EQ(read_bytes(inst->program_dir() + "/cn_printed.txt"),
              QByteArray("The Long Road\r\nNight Train\r\nCasablanca\r\nAlien"));

    // The printed list: the heading and every unprinted row.
    // (pdftotext lays the columns out with blanks of its own.)
    const QString page = pdf_text(pdfs.last().mid(5)).simplified();
    EXPECT_TRUE(page.contains("Covers Currently Not Available")) << page.toStdString();
    EXPECT_TRUE(page.contains("Count | ID NUMBER | TITLE")) << page.toStdString();
    EXPECT_TRUE(page.contains("0001 | 0003 | Zardoz")) << page.toStdString();
    EXPECT_FALSE(page.contains("Alien")) << page.toStdString();

    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 400);
}

}  // namespace
