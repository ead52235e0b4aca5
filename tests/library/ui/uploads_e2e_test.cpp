// The real jacketeer program with the real varevu against a local FTP
// server: Tools > Upload a Cover, the open dialog answered by the script,
// the cover arriving in the maker's uploads folder and the status bar
// saying so; a multi-upload of three covers picked in the file face, each
// row marked by its own result, with the usage report that follows it
// received by a local web server.

#include "app/language.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "library/ui/dvd_print_run.h"
#include "library/ui/upload_account.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/site_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <memory>

namespace {

// Runs the program by script against an FTP server started afresh for each test, then judges the
// run from three sides: the lines of its log, the files in the account's folder on the server and
// the files the program keeps itself. SetUp builds the installation first, because the server's
// folder lies under its root. A test then writes the site settings, lays out its pictures and
// calls run, which returns the log. The pictures and settings have to be in place before that
// call. Log lines are found by their prefix, and an index of -1 means there is no such line.
class JacketeerUploads : public ProgramEndToEnd {
protected:
    JacketeerUploads() : ProgramEndToEnd(Screen::offscreen) {}

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        server = std::make_unique<LocalFtpServer>(inst->root() + "/ftp",
                                                  QList<FtpAccount>{{k_upload_user, k_upload_password, "maker"}});
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        // The account's uploads folder exists from the start, so a cover that is missing later was
        // not sent or was refused, and not turned away for want of a folder.
        QDir().mkpath(server->home("maker") + "/uploads");
        user_language = QStringLiteral("English");
    }

    void TearDown() override
    {
        // The server ends before the base class takes the installation down, as the folder it
        // serves lies under inst->root().
        server.reset();
        ProgramEndToEnd::TearDown();
    }

    // Writes the site settings for the next run. The password is a parameter so that a test can
    // have the login refused with everything else left right. The web site is a name under
    // .example, which is reserved and belongs to no real site.
    void use_account(const QString& password)
    {
        write_site(*inst, {{"upload_ftp_host", server->host()},
                           {"upload_ftp_user", k_upload_user},
                           {"upload_ftp_password", password},
                           {"web_site", "https://www.tessaly-covers.example/"}});
    }

    std::unique_ptr<LocalFtpServer> server;
};

TEST_F(JacketeerUploads, UploadACoverSendsTheChosenFileAndSaysSo)
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(30, 110, 160));
    const QString folder = inst->root() + "/pictures";
    QDir().mkpath(folder);
    const QString path = folder + "/My_Film_full.jpg";
    ASSERT_TRUE(image.save(path, "JPEG"));
    // The bytes are read back from the saved file, as JPEG encoding changes the picture: what
    // arrives is compared with the file, not with the image in memory.
    const QByteArray bytes = read_bytes(path);

    // Both cases share one installation and one server folder, so their order matters: "refused"
    // expects no file at the server and has to run before "sent" puts one there under the same
    // name.
    struct Case {
        const char* name;
        QString password;
        QString status;
        QString log;
        bool arrives;
    } cases[] = {
        {"refused", "wrong", "Upload Failed to FTP Server", "Failed to Uploaded \"My_Film_full.jpg\" to FTP Server",
         false},
        {"sent", k_upload_password, "Uploaded Successfully to FTP Server",
         "Successfully Uploaded \"My_Film_full.jpg\" to FTP Server", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use_account(c.password);
        const QString png = fresh_artifact("library", QString("upload_cover_") + c.name + ".png");
        // The script waits for the case's own status text before it takes the picture and exits,
        // so the upload has had its result by then. A status that does not come shows as a
        // wait-timeout line, which the first check below looks for.
        const QStringList log = run({
            "open: " + path,
            "do: menu mnu_tool_upload",
            "do: wait-log 30 status: " + c.status,
            "do: grab " + png,
            "do: menu mnu_file_exit",
        });
        EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << log.join('\n').toStdString();
        EXPECT_GE(index_of_prefix(log, "open-dialog:"), 0);
        EXPECT_GE(index_of_prefix(log, "start: varevu jacketeer"), 0);
        EXPECT_GE(index_of_prefix(log, "status: Uploading Cover"), 0);
        // The filter looks for the whole sentence with the file's name, and a size of 1 means the
        // result was logged once, neither missing nor repeated.
        EXPECT_EQ(lines_with_prefix(log, "log: ").filter(c.log).size(), 1) << log.join('\n').toStdString();
        EXPECT_EQ(QFileInfo::exists(server->home("maker") + "/uploads/My_Film_full.jpg"), c.arrives);
        EXPECT_FALSE(QImage(png).isNull());
    }
    // Only the second case stored a file, so this compares its upload byte for byte with the
    // source.
    EXPECT_EQ(read_bytes(server->home("maker") + "/uploads/My_Film_full.jpg"), bytes);
    // A single upload is not recorded.
    EXPECT_FALSE(QFileInfo::exists(inst->program_dir() + "/uploads.hst"));
}

TEST_F(JacketeerUploads, MultiUploadMarksEachRowAndTheReportOfTheCountsFollows)
{
    // The web server's address goes into the site settings as web_site, so the usage report comes
    // here and its request can be read afterwards. It is a local of the test and so outlives the
    // run.
    LocalHttpServer web(inst->root() + "/web");
    ASSERT_TRUE(web.running()) << web.error().toStdString();
    write_site(*inst, {{"upload_ftp_host", server->host()},
                       {"upload_ftp_user", k_upload_user},
                       {"upload_ftp_password", k_upload_password},
                       {"web_site", "http://" + web.host() + "/"}});
    // Eight uploads counted before and not reported yet: with the three of
    // this job more than nine wait, and the job's end reports them.
    const SettingsRecord saved = settings;
    // The file is loaded first so that saving changes only the fields set here. The load
    // overwrites the settings in memory, which is why they were copied before and are put back
    // after the save.
    load_settings();
    settings.Logging_Level = 3;
    // Clearing the other counts makes the report predictable: downloads and prints have to be
    // reported as 0. The totals start from the same 8, so they can be followed through the job as
    // well.
    pending_stats = {};
    pending_stats.Uploads = 8;
    total_stats = pending_stats;
    save_settings();
    settings = saved;

    // Each cover has a colour of its own, so the files differ in their bytes and a cover stored
    // under another's name would fail the comparison below.
    const QList<QPair<QString, QColor>> covers = {{"First_full.jpg", QColor(30, 110, 160)},
                                                  {"Second_full.jpg", QColor(160, 60, 30)},
                                                  {"Third_full.jpg", QColor(40, 140, 60)}};
    QDir().mkpath(inst->covers_dir());
    for (const auto& [name, colour] : covers) {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(inst->covers_dir() + "/" + name, "JPEG"));
    }
    // A folder of the second file's name: the server refuses to store it.
    const QString uploads = server->home("maker") + "/uploads";
    QDir().mkpath(uploads + "/Second_full.jpg");

    const QString png = fresh_artifact("library", "multi_upload_done.png");
    // In the file face cmd_download adds the clicked file as a row, and cmd_print starts the job.
    // The script waits for the stats-report line before it exits, because the report follows the
    // summary and the counts are checked in the settings file afterwards.
    const QStringList log = run(
        {
            // The start-up's note on the cover languages.
            "message: OK",
            "do: menu mnu_view_browser",
            "do: menu mnu_view_multiupload",
            "do: click File1 First_full.jpg",
            "do: press cmd_download",
            "do: click File1 Second_full.jpg",
            "do: press cmd_download",
            "do: click File1 Third_full.jpg",
            "do: press cmd_download",
            "do: press cmd_print",
            // The confirmation of the job.
            "message: OK",
            "do: wait-log 60 prompt: " + text("21056") + " ",
            "message: OK",
            "do: wait-log 30 stats-report: ",
            "do: grab-multi " + png,
            "do: menu mnu_file_exit",
        },
        {}, {.timeout_ms = 120000});
    const QString all = log.join('\n');
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all.toStdString();

    const QStringList asked = lines_with_prefix(log, "prompt: " + text("21128"));
    ASSERT_EQ(asked.size(), 1) << all.toStdString();
    EXPECT_TRUE(asked[0].startsWith("prompt: " + text("21128") + " 3 " + text("21060"))) << asked[0].toStdString();
    // Two sent of three: the summary counts the refused row in the total only. Comparing whole
    // lists also proves that the summary was shown once.
    EXPECT_EQ(lines_with_prefix(log, "prompt: " + text("21056")),
              QStringList{"prompt: " + text("21056") + " 2 " + text("21059") + " 3 " + text("21060")});
    // Each row by its own result, as the window showed it.
    const QString sent = text("21055");
    const QString refused = text("21081") + " Tessaly";
    // The rows are named by their files without "_full.jpg". The refusal of the second row does
    // not stop the third, and the bar is back at 0 once the job is over.
    EXPECT_EQ(lines_with_prefix(log, "multi: "),
              QStringList{"multi: progress 0 | First: " + sent + " | Second: " + refused + " | Third: " + sent})
        << all.toStdString();
    // One Varevu for each row, the refused one included: that row fails at the server, not before
    // the sending.
    EXPECT_EQ(lines_with_prefix(log, "start: varevu jacketeer").size(), 3) << all.toStdString();
    for (const auto& [name, colour] : covers) {
        // At this name the server has the folder made above, so there is no file to compare.
        if (name == "Second_full.jpg")
            continue;
        EXPECT_EQ(read_bytes(uploads + "/" + name), read_bytes(inst->covers_dir() + "/" + name)) << name.toStdString();
    }
    // The history holds the two covers that were stored, in the order of their rows, with a line
    // break between them and none after the last. The refused cover is left out.
    EXPECT_EQ(read_bytes(inst->program_dir() + "/uploads.hst"),
              (inst->covers_dir() + "/First_full.jpg\"\r\n" + inst->covers_dir() + "/Third_full.jpg\"").toUtf8());

    // The report: the eight counted before and the three of the job, once,
    // received; what it reported is no longer pending, the totals keep it.
    const QStringList reports = web.requests().filter("Jacketeer_Stats");
    ASSERT_EQ(reports.size(), 1) << web.requests().join('|').toStdString();
    EXPECT_TRUE(reports[0].startsWith("GET /modules.php?")) << reports[0].toStdString();
    // 8 counted before and 2 sent give u_s=10; the refused row gives u_f=1.
    for (const char* part : {"op=update", "u_s=10", "u_f=1", "d_s=0", "pntd=0"})
        EXPECT_TRUE(reports[0].contains(part)) << part << " " << reports[0].toStdString();
    EXPECT_EQ(lines_with_prefix(log, "stats-report: "),
              QStringList{"stats-report: received, the reported counts taken off"});
    // The program is a process of its own, so its counts are read back from the settings file. The
    // pending ones are 0 after the report, while the totals stand at 8 + 2 = 10 sent and 0 + 1 = 1
    // failed.
    load_settings();
    EXPECT_EQ(pending_stats.Uploads, 0);
    EXPECT_EQ(pending_stats.Uploads_Failed, 0);
    EXPECT_EQ(total_stats.Uploads, 10);
    EXPECT_EQ(total_stats.Uploads_Failed, 1);
    EXPECT_FALSE(QImage(png).isNull());
}

// Varevu sends whatever file it is named: a text file that only has a
// cover's name is not sent, and the user hears why.
TEST_F(JacketeerUploads, UploadACoverSendsNoFileThatIsNoJpegAndSaysWhy)
{
    // The right password, so that a cover that does not arrive cannot be put down to a refused
    // login.
    use_account(k_upload_password);
    const QString path = inst->root() + "/pictures/Notes_full.jpg";
    write_bytes(path, "not a picture\n");
    const QString png = fresh_artifact("library", "upload_cover_not_a_jpeg.png");
    const QStringList log = run({
        "open: " + path,
        "do: menu mnu_tool_upload",
        "message: OK",
        "do: grab " + png,
        "do: menu mnu_file_exit",
    });
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "do: "), -1) << all;
    const QStringList said =
        lines_with_prefix(log, "prompt: The cover was not uploaded: it does not read as a picture (");
    ASSERT_EQ(said.size(), 1) << all;
    // The log writes the message's line breaks as a backslash and an n, which keeps a message on
    // one line; the doubled backslashes here match that text. The file's path closes the message.
    EXPECT_TRUE(said[0].endsWith("\\n\\n" + path)) << all;
    // The file is turned down before a Varevu is started, so the server is not asked at all.
    EXPECT_EQ(index_of_prefix(log, "start: varevu jacketeer"), -1) << all;
    // "Uploaded" occurs in the log sentence for a success and in the one for a failure, so this
    // rules out both.
    EXPECT_EQ(lines_with_prefix(log, "log: ").filter("Uploaded").size(), 0) << all;
    EXPECT_TRUE(QDir(server->home("maker") + "/uploads").isEmpty());
    EXPECT_FALSE(QImage(png).isNull());
}

// A Multi-Upload row whose file is not sent says why in the log; the rows
// around it go.
TEST_F(JacketeerUploads, MultiUploadLogsWhyARowWasNotSent)
{
    write_site(*inst, {{"upload_ftp_host", server->host()},
                       {"upload_ftp_user", k_upload_user},
                       {"upload_ftp_password", k_upload_password},
                       {"web_site", "https://www.tessaly-covers.example/"}});
    QDir().mkpath(inst->covers_dir());
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(30, 110, 160));
    ASSERT_TRUE(image.save(inst->covers_dir() + "/First_full.jpg", "JPEG"));
    // It lies beside the real cover and has a cover's name, so the file face offers both and only
    // the content tells them apart.
    write_bytes(inst->covers_dir() + "/Notes_full.jpg", "not a picture\n");

    const QString png = fresh_artifact("library", "multi_upload_row_not_sent.png");
    const QStringList log = run(
        {
            "message: OK",
            "do: menu mnu_view_browser",
            "do: menu mnu_view_multiupload",
            "do: click File1 First_full.jpg",
            "do: press cmd_download",
            "do: click File1 Notes_full.jpg",
            "do: press cmd_download",
            "do: press cmd_print",
            "message: OK",
            "do: wait-log 60 prompt: " + text("21056") + " ",
            "message: OK",
            "do: grab-multi " + png,
            "do: menu mnu_file_exit",
        },
        {}, {.timeout_ms = 120000});
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    const QString notes = inst->covers_dir() + "/Notes_full.jpg";
    // The row reads the same as one the server refused, so the window alone does not tell the two
    // apart; the log line checked next gives the reason and the path.
    EXPECT_EQ(lines_with_prefix(log, "multi: "),
              QStringList{"multi: progress 0 | First: " + text("21055") + " | Notes: " + text("21081") + " Tessaly"})
        << all;
    EXPECT_EQ(lines_with_prefix(log, "log: ")
                  .filter("Not sent (it does not read as a picture (no readable picture)): \"" + notes + "\"")
                  .size(),
              1)
        << all;
    // Two rows but one start: only the readable picture got a Varevu.
    EXPECT_EQ(lines_with_prefix(log, "start: varevu jacketeer").size(), 1) << all;
    EXPECT_EQ(QDir(server->home("maker") + "/uploads").entryList(QDir::Files), QStringList{"First_full.jpg"});
    EXPECT_FALSE(QImage(png).isNull());
}

}  // namespace
