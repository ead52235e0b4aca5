// The real jacketeer program on a virtual X display with the real varevu
// against a local web server: what the cover type switches leave of the
// download module and the batch modes. A title that is in the covers folder
// already loads without a transfer; one that is not is fetched.

#include "app/language.h"
#include "library/ui/dvd_print_run.h"
#include "library/ui/web_server_e2e.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

namespace {


class CoverTypeTransfersEndToEnd : public WebServerEndToEnd {
protected:
    // The state of one item in a "items: MENU ..." line: "shown,checked".
    static QString item_state(const QString& items_line, const QString& name)
    {
        for (const QString& word : items_line.split(' '))
            if (word.startsWith(name + "="))
                return word.section('=', 1);
        return "absent";
    }

    void put_cover_on_disk(const QString& server_name)
    {
        QDir().mkpath(inst->covers_dir() + "/DVD");
        write_bytes(inst->covers_dir() + "/DVD/" + server_name + "_full.jpg",
                    titled_jpeg(QSize(1075, 725), server_name, QColor(40, 40, 70), QColor(200, 190, 220)));
    }
};

// Every cover type of the menu, each followed by the DVD full cover again:
// afterwards the Download button still downloads (from disk, and from the
// server), the View menu still offers Multi-Print and Multi-Download, and
// a Multi-Print of two titles prints both.
TEST_F(CoverTypeTransfersEndToEnd, EveryCoverTypeSwitchLeavesDownloadAndTheBatchModesWorking)
{
    save_dvd_pdf_settings();
    add_dvd_titles(*inst, {"Blue_Summit"});
    put_cover_on_disk("The_Long_Road");
    const QString fetched = k_dvd + "Blue_Summit_full.jpg";
    server->put(fetched, titled_jpeg(QSize(1075, 725), "Blue Summit", QColor(20, 90, 40), QColor(230, 230, 200)));
    const QString loaded = text("21076");
    const QStringList types = {"mnu_mode_vhs_full", "mnu_mode_dvd_no_fold", "mnu_mode_dvd_single_fold",
                               "mnu_mode_dvd_back", "mnu_mode_dvd_front",   "mnu_mode_mini_case",
                               "mnu_mode_zip_case", "mnu_mode_disc",        "mnu_mode_jewel",
                               "mnu_mode_case_3"};
    const QString png = fresh_artifact("library", "download_after_cover_types.png");
    QStringList script =
        QStringList{
            // The start-up's note on the cover languages.
            "message: OK",
        } +
        download_steps("The Long Road") + QStringList{"do: wait-log 5 status: " + loaded};
    for (const QString& type : types) {
        script << "do: menu " + type << "do: report items mnu_view"
               << "do: menu mnu_mode_case_1"
               << "do: choose cmb_type DVD"
               << "do: choose cmb_letter Complete List"
               << "do: click lst_covers The Long Road"
               << "do: press cmd_download"
               << "do: wait-log 5 status: " + loaded << "do: report items mnu_view";
    }
    script << "do: click lst_covers Blue Summit"
           << "do: press cmd_download"
           << "do: wait-log 30 status: " + loaded
           << "do: grab " + png
           // Multi-Print of the two, both on disk now.
           << "do: menu mnu_view_multiprint"
           << "do: click lst_covers The Long Road"
           << "do: press cmd_download"
           << "do: click lst_covers Blue Summit"
           << "do: press cmd_download"
           << "do: press cmd_print"
           << "message: OK"
           << "do: wait-log 60 prompt: " + text("21058") + ": "
           << "message: OK"
           << "do: menu mnu_file_exit";
    const QStringList log = run(script, {}, {.timeout_ms = 180000});
    const std::string all = log.join('\n').toStdString();

    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    // Once before the switches, once after each, once more in the job.
    EXPECT_EQ(logged(log, loaded + " \"The Long Road\""), types.size() + 2) << all;
    EXPECT_EQ(logged(log, loaded + " \"Blue Summit\""), 2) << all;
    EXPECT_TRUE(server->requests().contains("GET " + fetched)) << all;
    const QStringList items = lines(log, "items: ");
    ASSERT_EQ(items.size(), 2 * types.size()) << all;
    for (int i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(types[i].toStdString());
        const QString& after_type = items[qsizetype{2} * i];
        const QString& after_dvd = items[qsizetype{2} * i + 1];
        // The layouts that hide Multi-Print clear its mark; the others keep
        // it offered. Multi-Download stays offered with the download module.
        EXPECT_FALSE(item_state(after_type, "mnu_view_multiprint").contains("checked")) << after_type.toStdString();
        EXPECT_EQ(item_state(after_dvd, "mnu_view_multiprint"), "shown") << after_dvd.toStdString();
        EXPECT_EQ(item_state(after_dvd, "mnu_view_multidownload"), "shown") << after_dvd.toStdString();
        EXPECT_EQ(item_state(after_dvd, "mnu_view_download"), "shown,checked") << after_dvd.toStdString();
    }
    EXPECT_EQ(lines(log, "prompt: " + text("21058")),
              QStringList{"prompt: " + text("21058") + ": 2 " + text("21059") + " 2 " + text("21060")})
        << all;
    EXPECT_EQ(lines(log, "pdf: ").size(), 2) << all;
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
}

// Multi-Download on, then a cover type that turns the multi-print flag off
// (VHS), then the DVD full cover again: the job the user confirms runs to
// its summary.
TEST_F(CoverTypeTransfersEndToEnd, MultiDownloadAfterACoverTypeRoundTripRunsItsJob)
{
    save_dvd_pdf_settings();
    add_dvd_titles(*inst, {"Blue_Summit"});
    const QString fetched = k_dvd + "Blue_Summit_full.jpg";
    server->put(fetched, titled_jpeg(QSize(1075, 725), "Blue Summit", QColor(20, 90, 40), QColor(230, 230, 200)));
    const QStringList log = run(
        {
            // The start-up's note on the cover languages.
            "message: OK",
            "do: menu mnu_view_download",
            "do: choose cmb_type DVD",
            "do: choose cmb_letter Complete List",
            "do: menu mnu_view_multidownload",
            "do: menu mnu_mode_vhs_full",
            "do: menu mnu_mode_case_1",
            "do: click lst_covers Blue Summit",
            "do: press cmd_download",
            "do: press cmd_print",
            // The confirmation of the job, then its summary.
            "message: OK",
            "do: wait-log 30 prompt: " + text("21124"),
            "message: OK",
            "do: menu mnu_file_exit",
        },
        {}, {.timeout_ms = 120000});
    const std::string all = log.join('\n').toStdString();

    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_TRUE(server->requests().contains("GET " + fetched)) << all;
    EXPECT_EQ(lines(log, "prompt: " + text("21124")).size(), 1) << all;
    EXPECT_TRUE(QFile::exists(inst->covers_dir() + "/DVD/Blue_Summit_full.jpg")) << all;
}

}  // namespace
