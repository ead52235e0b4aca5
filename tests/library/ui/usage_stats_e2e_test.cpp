// The real jacketeer program on a virtual X display (Xvfb; the offscreen
// platform when Xvfb is missing) showing View > Usage Statistics: the
// totals of a fresh installation, the starts counted from the very first,
// and the covers the real varevu fetched from a local web server. The
// window's picture is kept in the build folder's artifacts/library.

#include "app/language.h"
#include "library/ui/web_server_e2e.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/test_bytes.h"

#include <QFile>
#include <QImage>

#include <memory>

namespace {

class UsageStatsEndToEnd : public ProgramEndToEnd {};

TEST_F(UsageStatsEndToEnd, UsageStatisticsOpensFromTheViewMenuWithTheTotals)
{
    const QString shot = fresh_artifact("library", "usage_stats_program.png");
    run({
        "usage_stats: grab " + shot,
        "usage_stats: close",
        "do: menu mnu_view_usage",
        "do: wait-log 20 usage-stats: ",
        "do: menu mnu_file_exit",
    });

    const QStringList shown = lines("usage-stats: ");
    ASSERT_EQ(shown.size(), 1) << log_text();
    // A fresh installation: nothing counted yet, the label without a value
    // as it is.
    for (const char* part :
         {"usage-stats: Usage Statistics | Last List Update:  ", " | Downloads:  0 | ", " | Failures:  0 | ",
          " | Printed:  0 | ", " | Since installation | ", " | Times Run:  ", " | List Updates:  0 | ",
          " | List Failures:  0 | ", " | Uploads:  0 | ", " | Upload Failures:  0"})
        EXPECT_TRUE(shown[0].contains(QLatin1String(part))) << part << "\n" << shown[0].toStdString();
    const QImage picture(shot);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(312, 213));
}

TEST_F(UsageStatsEndToEnd, TimesRunCountsEachStartFromTheFirst)
{
    // A first start has no settings file; three starts in all.
    QFile::remove(inst->program_dir() + "/settings.dat");
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        QStringList script = {
            // No record of a catalogue update: none is fetched.
            "message: Cancel",
        };
        if (start == 3)
            script << "usage_stats: close"
                   << "do: menu mnu_view_usage"
                   << "do: wait-log 20 usage-stats: ";
        script << "do: menu mnu_file_exit";
        const QStringList log = run(script);
        if (start == 3) {
            const QStringList shown = lines(log, "usage-stats: ");
            ASSERT_EQ(shown.size(), 1) << log.join('\n').toStdString();
            EXPECT_TRUE(shown[0].contains(" | Times Run:  3 | ")) << shown[0].toStdString();
        }
    }
}

class UsageStatsDownloadsEndToEnd : public WebServerEndToEnd {};

TEST_F(UsageStatsDownloadsEndToEnd, EachCoverTheServerSentIsCountedAsADownload)
{
    const QString dvd = "/content/jacketeersoft/dvd/";
    server->put(dvd + "The_Long_Road_full.jpg",
                titled_jpeg(QSize(1075, 725), "The Long Road", Qt::darkBlue, Qt::white));
    const QString loading = "status: " + get_text(QStringLiteral("21073"));
    const QString shot = fresh_artifact("library", "usage_stats_downloads.png");
    const QStringList log = run(
        QStringList{
            // The start-up's note on the cover languages.
            "message: OK",
        } + download_steps("The Long Road") +
            QStringList{
                "do: wait-log 60 " + loading,
                // Not on the server: a failed download.
                "do: click lst_covers Amélie",
                "do: press cmd_download",
                // Followed by what the server answered.
                "do: wait-log 60 status: " + get_text(QStringLiteral("21078")).chopped(1),
                "usage_stats: grab " + shot,
                "usage_stats: close",
                "do: menu mnu_view_usage",
                "do: wait-log 20 usage-stats: ",
                "do: menu mnu_file_exit",
            },
        {}, {.timeout_ms = 120000});
    const QString all = log.join('\n');
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all.toStdString();
    const QStringList shown = lines(log, "usage-stats: ");
    ASSERT_EQ(shown.size(), 1) << all.toStdString();
    EXPECT_TRUE(shown[0].contains(" | Downloads:  1 | ")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(" | Failures:  1 | ")) << shown[0].toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
