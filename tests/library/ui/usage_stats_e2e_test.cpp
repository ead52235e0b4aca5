// The real jacketeer program on a virtual X display (Xvfb; the offscreen
// platform when Xvfb is missing) showing View > Usage Statistics. The
// window's picture is kept in the build folder's artifacts/library.

#include "support/installation.h"
#include "support/pdf_tools.h"
#include "support/program_state.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <memory>

namespace {

class UsageStatsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        display = std::make_unique<XvfbDisplay>();
        inst = std::make_unique<Installation>();
        inst->use_display(display->display());
    }

    void TearDown() override
    {
        inst.reset();
        display.reset();
        reset_program_state();
    }

    std::unique_ptr<XvfbDisplay> display;
    std::unique_ptr<Installation> inst;
};

TEST_F(UsageStatsEndToEnd, UsageStatisticsOpensFromTheViewMenuWithTheTotals)
{
    const QString shot = fresh_artifact("library", "usage_stats_program.png");
    inst->set_script({
        "usage_stats: grab " + shot,
        "usage_stats: close",
        "do: menu mnu_view_usage",
        "do: wait-log 20 usage-stats: ",
        "do: menu mnu_file_exit",
    });
    ASSERT_EQ(inst->run("jacketeer", {}, 60000), 0) << inst->log_lines().join('\n').toStdString();

    QStringList shown;
    for (const QString& line : inst->log_lines())
        if (line.startsWith("usage-stats: "))
            shown << line;
    ASSERT_EQ(shown.size(), 1) << inst->log_lines().join('\n').toStdString();
    // A fresh installation: nothing counted yet, the label without a value
    // as it is.
    for (const char* part : {"usage-stats: Usage Statistics | Last List Update:  ", " | Downloads:  0 | ",
                             " | Failures:  0 | ", " | Printed:  0 | ", " | Since installation | ", " | Times Run:  ",
                             " | List Updates:  0 | ", " | List Failures:  0 | ", " | Uploads:  0 | ",
                             " | Upload Failures:  0"})
        EXPECT_TRUE(shown[0].contains(QLatin1String(part))) << part << "\n" << shown[0].toStdString();
    const QImage picture(shot);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(312, 213));
}

}  // namespace
