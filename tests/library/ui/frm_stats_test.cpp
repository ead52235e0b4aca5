// The usage statistics window as View > Usage Statistics opens it: its
// texts, the totals after ":  ", its places, and a picture of it.

#include "app/settings.h"
#include "library/ui/frm_stats.h"
#include "library/ui/library_ui_fixture.h"
#include "support/pdf_tools.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace {

class FrmStatsTest : public LibraryUiFixture {};

TEST_F(FrmStatsTest, UsageStatisticsShowsEachTotalAfterItsLabel)
{
    settings.Last_Update = QStringLiteral("12/14/2026");
    settings.Times_Run = 42;
    total_stats.Downloads = 1;
    total_stats.Downloads_Failed = 2;
    total_stats.ListUpdate = 3;
    total_stats.ListUpdate_Failed = 4;
    total_stats.Uploads = 5;
    total_stats.Uploads_Failed = 6;
    total_stats.Sent_To_Printer = 12345;
    pending_stats.Uploads = 99;  // never shown

    const QString shot = fresh_artifact(QStringLiteral("library"), QStringLiteral("frm_stats.png"));
    bool shown = false;
    frm_stats::set_modal_driver([&](frm_stats& w) {
        shown = true;
        EXPECT_EQ(w.windowTitle(), text("23301"));
        EXPECT_EQ(w.size(), QSize(312, 213));
        struct Row {
            const char* label;
            const char* key;
            QString value;  // empty: the text alone
            QRect place;
        };
        const Row rows[] = {
            {"lbl_coverupdate", "23302", "12/14/2026", {24, 16, 265, 17}},
            {"lbl_downs", "23303", "1", {24, 56, 121, 17}},
            {"lbl_downf", "23304", "2", {24, 80, 121, 17}},
            {"lbl_printed", "23305", "12345", {24, 104, 121, 17}},
            {"lbl_abuse", "23306", "", {24, 128, 121, 17}},
            {"lbl_run", "23307", "42", {24, 160, 265, 17}},
            {"lbl_lists", "23308", "3", {168, 56, 121, 17}},
            {"lbl_listf", "23309", "4", {168, 80, 121, 17}},
            {"lbl_uploads", "23311", "5", {168, 104, 121, 17}},
            {"lbl_uploadf", "23310", "6", {168, 128, 121, 17}},
        };
        for (const Row& r : rows) {
            SCOPED_TRACE(r.label);
            QLabel* label = w.label(r.label);
            ASSERT_NE(label, nullptr);
            const QString expected = r.value.isEmpty() ? text(r.key) : text(r.key) + ":  " + r.value;
            EXPECT_EQ(label->text(), expected);
            EXPECT_FALSE(text(r.key).isEmpty());
            EXPECT_EQ(label->geometry(), r.place);
        }
        EXPECT_EQ(w.cmd_close()->text(), text("23312"));
        EXPECT_EQ(w.cmd_close()->geometry(), QRect(216, 192, 89, 17));
        ASSERT_TRUE(w.grab().save(shot));
        w.cmd_close()->click();
        EXPECT_FALSE(w.isVisible());
    });
    menu("mnu_view_usage")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(QFile::exists(shot));
}

}  // namespace
