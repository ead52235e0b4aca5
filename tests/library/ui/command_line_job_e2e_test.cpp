// The real jacketeer program on a virtual X display with the real varevu
// against a local web server: "jacketeer /p LIST" with a download list
// whose first cover is on disk and whose second is fetched (slowly) prints
// the whole list, shows the job's summary and only then ends, with no
// Varevu of its own left running.

#include "library/ui/dvd_print_run.h"
#include "library/ui/web_server_e2e.h"
#include "support/file_contents.h"
#include "support/installation.h"
#include "support/program_e2e.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using CommandLineJobEndToEnd = WebServerEndToEnd;

TEST_F(CommandLineJobEndToEnd, DownloadListNamedWithPPrintsEveryRowBeforeTheProgramEnds)
{
    save_dvd_pdf_settings();
    add_dvd_titles(*inst, {"Night_Train"});
    QDir().mkpath(inst->covers_dir() + "/DVD");
    write_bytes(inst->covers_dir() + "/DVD/The_Long_Road_full.jpg",
                titled_jpeg(QSize(1075, 725), "The Long Road", QColor(40, 40, 70), QColor(200, 190, 220)));
    const QString fetched = "/content/jacketeersoft/dvd/Night_Train_full.jpg";
    server->put(fetched, titled_jpeg(QSize(1075, 725), "Night Train", QColor(110, 50, 40), QColor(230, 220, 200)));
    // Long enough that a program that ends after sending the row ends first.
    server->set_fault("slow 3", fetched);
    const QString list = inst->root() + "/two.zpl";
    write_bytes(list, "Download on the Fly\r\nThe Long Road\r\nNight Train\r\n");

    const QStringList script = {
        // The start-up's note on the cover languages, the confirmation of
        // the job, then its summary.
        "message: OK",
        "message: OK",
        "message: OK",
    };
    ASSERT_EQ(run_code(script, {"/p", list}, {.timeout_ms = 120000}), 0) << log_text();
    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();

    EXPECT_EQ(lines(log, "open-file: "), QStringList{"open-file: " + list}) << all;
    EXPECT_TRUE(server->requests().contains("GET " + fetched)) << all;
    EXPECT_EQ(lines(log, "pdf: ").size(), 2) << all;
    EXPECT_EQ(lines(log, "prompt: " + text("21058")),
              QStringList{"prompt: " + text("21058") + ": 2 " + text("21059") + " 2 " + text("21060")})
        << all;
    // It ended without the exit road: no Varevu of its own lives on.
    const QStringList started = lines(log, "started: ").filter(" varevu");
    ASSERT_FALSE(started.isEmpty()) << all;
    for (const QString& line : started)
        EXPECT_TRUE(wait_until([&] { return !process_still_running(line.section(' ', 1, 1).toLongLong()); }, 10000))
            << line.toStdString();
}

}  // namespace
