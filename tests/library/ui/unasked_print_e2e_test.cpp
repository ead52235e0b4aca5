// The real jacketeer program on a virtual X display with the real varevu
// against a local web server that holds a cover download: a mode switch or
// a print list opened while the cover is on its way prints nothing. Only a
// job the user started prints; the single download's cover is loaded and
// reported. The windows are kept in the build folder's artifacts/library.

#include "library/ui/dvd_print_run.h"
#include "library/ui/web_server_e2e.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

namespace {

const QString k_cover = "/content/jacketeersoft/dvd/The_Long_Road_full.jpg";

class UnaskedPrintEndToEnd : public WebServerEndToEnd {
protected:
    void SetUp() override
    {
        WebServerEndToEnd::SetUp();
        if (!inst)
            return;
        save_dvd_pdf_settings();
        add_dvd_titles(*inst, {"Night_Train", "Blue_Summit"});
        server->put(k_cover, titled_jpeg(QSize(1075, 725), "The Long Road", QColor(40, 40, 70), QColor(200, 190, 220)));
        server->set_fault("hold", k_cover);
    }

    // The single download of "The Long Road", held by the server.
    static QStringList held_download()
    {
        return QStringList{
                   // The start-up's note on the cover languages.
                   "message: OK",
               } +
               download_steps("The Long Road") + QStringList{"do: wait-log 30 test: the server holds the cover"};
    }

    // Waits for the request to reach the server, tells the script, waits
    // for the line the script writes once it has done its step, and lets
    // the cover go.
    void hold_until(const QString& done_prefix)
    {
        ASSERT_TRUE(wait_until([&] { return server->requests().contains("GET " + k_cover); }, 30000)) << log_text();
        tell_program("test: the server holds the cover");
        ASSERT_TRUE(wait_until([&] { return !lines(done_prefix).isEmpty(); }, 30000)) << log_text();
        server->clear_faults();
        tell_program("test: the server lets the cover go");
    }

    // A print list of two titles other than the held one.
    QString two_title_list() const
    {
        const QString list = inst->root() + "/two.zpl";
        write_bytes(list, "Download on the Fly\r\nNight Train\r\nBlue Summit\r\n");
        return list;
    }

    // The steps once the server holds the cover: the list opened, its rows
    // grabbed before and after the cover arrives, and File > Exit.
    static QStringList open_list_until_the_cover_arrives(const QString& list, const QString& png)
    {
        return {
            "open: " + list,
            "do: menu mnu_file_open_cover",
            "do: grab-multi " + png,
            "do: wait-log 30 test: the server lets the cover go",
            "do: wait-log 60 status: " + text("21076"),
            "do: grab-multi " + png,
            "do: menu mnu_file_exit",
        };
    }

    // The run of a list opened while the cover was out: its rows shown the
    // same before and after the cover came, nothing printed and Night Train
    // not fetched.
    void expect_list_rows_kept(const QStringList& log) const
    {
        const std::string all = log.join('\n').toStdString();
        EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
        const QStringList shown = lines(log, "multi: ");
        ASSERT_EQ(shown.size(), 2) << all;
        EXPECT_EQ(shown[0], "multi: progress 0 | Night Train:  | Blue Summit: ") << all;
        EXPECT_EQ(shown[1], shown[0]) << all;
        EXPECT_EQ(lines(log, "pdf: ").size(), 0) << all;
        EXPECT_EQ(lines(log, "prompt: " + text("21058")).size(), 0) << all;
        EXPECT_EQ(server->requests().filter("Night_Train").size(), 0) << all;
    }
};

TEST_F(UnaskedPrintEndToEnd, MultiPrintSwitchedOnDuringASingleDownloadPrintsNothing)
{
    const QString png = fresh_artifact("library", "multiprint_on_during_download.png");
    start(held_download() + QStringList{"do: menu mnu_view_multiprint", "do: report items mnu_view",
                                        "do: wait-log 30 test: the server lets the cover go",
                                        "do: wait-log 60 status: " + text("21076"), "do: report windows",
                                        "do: grab " + png, "do: menu mnu_file_exit"});
    hold_until("items: ");
    ASSERT_TRUE(program->waitForFinished(60000));
    EXPECT_EQ(program->exitCode(), 0);

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    // Multi-Print is refused beside the download (the side pane's button
    // is its Cancel): the download goes on alone.
    EXPECT_FALSE(lines(log, "items: ").value(0).contains("mnu_view_multiprint=shown,checked")) << all;
    EXPECT_FALSE(lines(log, "status: ").filter("Download running: switch the mode after it").isEmpty()) << all;
    // The cover arrived and loaded, and nothing was printed or summed up.
    EXPECT_TRUE(QFile::exists(inst->covers_dir() + "/DVD/The_Long_Road_full.jpg")) << all;
    EXPECT_EQ(logged(log, text("21076") + " \"The Long Road\""), 1) << all;
    EXPECT_EQ(lines(log, "pdf: ").size(), 0) << all;
    EXPECT_EQ(lines(log, "prompt: " + text("21058")).size(), 0) << all;
    EXPECT_EQ(lines(log, "print-dialog").size(), 0) << all;
    // In the window the download was started for, which shows it.
    EXPECT_TRUE(lines(log, "windows: ").value(0).contains("The Long Road")) << all;
    EXPECT_FALSE(QImage(png).isNull());
}

TEST_F(UnaskedPrintEndToEnd, APrintListOpenedDuringADownloadKeepsItsRowsWhenTheCoverArrives)
{
    const QString list = two_title_list();
    const QString png = fresh_artifact("library", "print_list_during_download.png");
    start(held_download() + open_list_until_the_cover_arrives(list, png));
    hold_until("multi: ");
    ASSERT_TRUE(program->waitForFinished(60000));
    EXPECT_EQ(program->exitCode(), 0);

    // The list as it was opened, before and after the cover came.
    const QStringList log = inst->log_lines();
    expect_list_rows_kept(log);
    const std::string all = log.join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(inst->covers_dir() + "/DVD/The_Long_Road_full.jpg")) << all;
    // Nothing of the list was fetched.
    EXPECT_EQ(server->requests().filter("Blue_Summit").size(), 0) << all;
}

}  // namespace
