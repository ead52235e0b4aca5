// The real jacketeer program on a virtual X display with the real varevu
// against a local web server: the wanted covers found by Compare fetched and
// printed as one job on the PDF printer, and what the user sees after it:
// the log of the covers marked printed, and the multi window still there
// with its list whether "Close Batch Printing When It Succeeds" (an option
// of the command-line print) is ticked or not. The main window after
// the job is kept in the build folder's artifacts/library.

#include "library/ui/dvd_print_run.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/site_files.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

class NeededPrintEndToEnd : public ProgramEndToEnd {
protected:
    NeededPrintEndToEnd() : ProgramEndToEnd(Screen::xvfb) {}
    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        user_language = QStringLiteral("English");
    }

    // The multi window's caption, as "report windows" writes it.
    static QString multi_caption() { return QStringLiteral("Multi"); }

    // Prints the two wanted covers the catalogue lists with the option as
    // given; the test log.
    QStringList print_two(bool close_when_printed, const QString& shot)
    {
        LocalHttpServer server(inst->root() + "/server");
        EXPECT_TRUE(server.running()) << server.error().toStdString();
        const QString folder = "/content/jacketeersoft/dvd/";
        for (const auto& [name, title] :
             QList<QPair<QString, QString>>{{"The_Long_Road", "The Long Road"}, {"Night_Train", "Night Train"}})
            server.put(folder + name + "_full.jpg",
                       titled_jpeg(QSize(1075, 725), title, QColor(40, 60, 110), QColor(40, 60, 110)));
        add_dvd_titles(*inst, {"Night_Train"});
        write_site(*inst,
                   {{"main_web_host", server.host()}, {"second_web_host", dead_host()}, {"low_speed_time", "60"}});
        save_dvd_pdf_settings();
        load_settings();
        settings.CMD_Close_Print_Success = close_when_printed;
        save_settings();

        const QString zcn = inst->root() + "/wanted.zcn";
        write_bytes(zcn, "1,The Long Road,False\r\n2,Night Train,False\r\n3,Zardoz,False\r\n");
        return run(
            {
                // The start-up's note on the cover languages.
                "message: OK",
                "do: menu mnu_view_download",
                "do: choose cmb_type DVD",
                "do: choose cmb_letter Complete List",
                "do: menu mnu_tool_cneeded",
                "do: needed menu mnu_open",
                "open: " + zcn,
                "do: needed tick chk_exact 1",
                "do: needed tick chk_method 1",
                "do: press cmd_compare",
                "do: press cmd_print",
                // The confirmation of the job.
                "message: OK",
                "do: wait-log 90 prompt: " + text("21058") + ": ",
                "message: OK",
                "do: needed report",
                "do: report windows",
                "do: grab " + shot,
                "do: needed menu mnu_remove",
                "do: needed menu mnu_exit",
                "do: menu mnu_file_exit",
            },
            {}, {.timeout_ms = 180000});
    }
};

TEST_F(NeededPrintEndToEnd, EachPrintedCoverIsLoggedOnceAndTheMultiWindowStaysWithTheCloseOptionTicked)
{
    const QString shot = fresh_artifact("library", "needed_print_kept_ticked.png");
    const QStringList log = print_two(true, shot);
    const QString all = log.join('\n');
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all.toStdString();
    const QStringList reports = lines(log, "needed: ");
    ASSERT_EQ(reports.size(), 1) << all.toStdString();
    EXPECT_TRUE(reports[0].startsWith("needed: 1/The Long Road/True | 2/Night Train/True | 3/Zardoz/False ; "))
        << reports[0].toStdString();
    for (const QString title : {"The Long Road", "Night Train"}) {
        const QString marked = text("21032") + " \"" + title + "\" " + text("21033");
        EXPECT_EQ(lines(log, "log: ").filter(marked).size(), 1) << marked.toStdString() << "\n" << all.toStdString();
        // Remove Printed says what it did.
        const QString removed = "Removed the printed cover \"" + title + "\" from the Covers Needed list";
        EXPECT_EQ(lines(log, "log: ").filter(removed).size(), 1) << removed.toStdString() << "\n" << all.toStdString();
    }
    EXPECT_EQ(lines(log, "windows: ").filter(multi_caption()).size(), 1) << all.toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(NeededPrintEndToEnd, TheMultiWindowStaysOpenWhenTheOptionIsNotTicked)
{
    const QString shot = fresh_artifact("library", "needed_print_left_open.png");
    const QStringList log = print_two(false, shot);
    const QString all = log.join('\n');
    const QStringList reports = lines(log, "needed: ");
    ASSERT_EQ(reports.size(), 1) << all.toStdString();
    EXPECT_TRUE(reports[0].startsWith("needed: 1/The Long Road/True | 2/Night Train/True | 3/Zardoz/False ; "))
        << reports[0].toStdString();
    EXPECT_EQ(lines(log, "windows: ").filter(multi_caption()).size(), 1) << all.toStdString();
}

}  // namespace
