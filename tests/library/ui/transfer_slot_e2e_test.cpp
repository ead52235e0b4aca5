// The real jacketeer program on a virtual X display with the real varevu
// against a local web server: Tools > Upload a Cover asked for while the
// server holds a cover download is refused with a status line, sends
// nothing, and the download's answer is still read as the download's. The
// window is kept in the build folder's artifacts/library.

#include "app/language.h"
#include "library/ui/web_server_e2e.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/site_files.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QThread>

#include <functional>
#include <memory>

namespace {

using SlotEndToEnd = WebServerEndToEnd;

TEST_F(SlotEndToEnd, UploadAskedForWhileTheServerHoldsADownloadIsRefusedAndTheCoverStillLoads)
{
    const QString cover_path = "/content/jacketeersoft/dvd/The_Long_Road_full.jpg";
    server->put(cover_path, titled_jpeg(QSize(1075, 725), "The Long Road", QColor(40, 40, 70), QColor(200, 190, 220)));
    server->set_fault("hold", cover_path);
    const QString picture = inst->root() + "/pictures/My_Film_full.jpg";
    QDir().mkpath(inst->root() + "/pictures");
    write_bytes(picture, titled_jpeg(QSize(120, 80), "Mine", QColor(30, 110, 160), QColor(255, 255, 255)));
    const QString refusal = "Download running: upload the cover after it";
    const QString loaded = get_text(QStringLiteral("21076"));
    const QString png = fresh_artifact("library", "upload_refused_during_download.png");
    start(download_steps("The Long Road") + QStringList{
                                                "do: wait-log 30 test: the server holds the cover",
                                                // Answered only if the dialog were shown.
                                                "open: " + picture,
                                                "do: menu mnu_tool_upload",
                                                "do: wait-log 30 status: " + refusal,
                                                "do: grab " + png,
                                                "do: wait-log 30 test: the server lets the cover go",
                                                "do: wait-log 60 status: " + loaded,
                                                "do: menu mnu_file_exit",
                                            });

    ASSERT_TRUE(wait_until([&] { return server->requests().contains("GET " + cover_path); }, 30000)) << log_text();
    tell_program("test: the server holds the cover");
    // The refusal is on the screen while the download is still held.
    ASSERT_TRUE(wait_until([&] { return !QImage(png).isNull(); }, 30000)) << log_text();
    tell_program("test: the server lets the cover go");
    server->clear_faults();
    ASSERT_TRUE(program->waitForFinished(60000));
    EXPECT_EQ(program->exitCode(), 0);

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    // No dialog, no second Varevu, and the status line said why.
    EXPECT_EQ(index_of_prefix(log, "open-dialog:"), -1) << all;
    EXPECT_EQ(lines(log, "start: varevu jacketeer").size(), 1) << all;
    const int refused = index_of_prefix(log, "status: " + refusal);
    ASSERT_GE(refused, 0) << all;
    EXPECT_GE(lines(log, "log: ").filter(refusal).size(), 1) << all;
    // The download's answer is the download's: the cover arrived and loaded.
    EXPECT_GT(index_of_prefix(log, "status: " + loaded, refused), refused) << all;
    EXPECT_EQ(lines(log, "log: ").filter(loaded + " \"The Long Road\"").size(), 1) << all;
    EXPECT_TRUE(QFile::exists(inst->covers_dir() + "/DVD/The_Long_Road_full.jpg")) << all;
    EXPECT_EQ(lines(log, "log: ").filter("Uploaded").size(), 0) << all;
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 500);
}

}  // namespace
