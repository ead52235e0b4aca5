// The real jacketeer program on a virtual X display (Xvfb; the offscreen
// platform when Xvfb is missing) showing View > Usage Statistics. The
// window's picture is kept in the build folder's artifacts/library.

#include "support/pdf_tools.h"
#include "support/program_e2e.h"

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

}  // namespace
