// The usage statistics window as View > Usage Statistics opens it: its
// texts, the totals after ":  ", its places, and a picture of it.

#include "app/settings.h"
#include "library/ui/frm_stats.h"
#include "library/ui/library_ui_fixture.h"
#include "support/pdf_tools.h"
#include "support/window_answer.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>
#include <utility>

namespace {

class FrmStatsTest : public LibraryUiFixture {};

// The columns of a label's painted text: first and last column whose pixels
// differ from the label's background; {-1, -1} for a label with no ink.
std::pair<int, int> ink_columns(const QImage& picture)
{
    const QRgb background = picture.pixel(0, 0);
    int first = -1;
    int last = -1;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y) {
            const QRgb c = picture.pixel(x, y);
            if (std::abs(qGray(c) - qGray(background)) > 60) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}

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
    const WindowAnswer<frm_stats> answer(QStringLiteral("usage_stats"), [&](frm_stats& w) {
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
        QStringList shown{w.windowTitle()};
        for (const Row& r : rows) {
            SCOPED_TRACE(r.label);
            QLabel* label = w.label(r.label);
            ASSERT_NE(label, nullptr);
            const QString expected = r.value.isEmpty() ? text(r.key) : text(r.key) + ":  " + r.value;
            EXPECT_EQ(label->text(), expected);
            EXPECT_FALSE(text(r.key).isEmpty());
            EXPECT_EQ(label->geometry(), r.place);
            shown << expected;
        }
        // What a reader of the window is told: the title and every label as
        // the window shows it, in the order above.
        const WindowView& view = w;
        EXPECT_EQ(view.shown_state(), shown.join(" | "));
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

// The date of the last update is a title over the frame, centred in its
// line; the counters in the frame start at their labels' left edges.
TEST_F(FrmStatsTest, TitleLineIsCentredAndCountersStartAtTheLeft)
{
    settings.Last_Update = QStringLiteral("12/14/2026");
    settings.Times_Run = 7;
    total_stats.Downloads = 3;
    total_stats.ListUpdate = 4;
    bool shown = false;
    const WindowAnswer<frm_stats> answer(QStringLiteral("usage_stats"), [&](frm_stats& w) {
        shown = true;
        const QImage window = w.grab().toImage();
        const auto columns = [&](const char* name) {
            QLabel* label = w.label(name);
            EXPECT_NE(label, nullptr);
            return label ? ink_columns(window.copy(label->geometry())) : std::pair{-1, -1};
        };
        {
            SCOPED_TRACE("lbl_coverupdate");
            const int width = w.label("lbl_coverupdate")->width();
            const auto [first, last] = columns("lbl_coverupdate");
            ASSERT_GE(first, 0);
            // Room on both sides, the same give or take a pixel of rounding.
            EXPECT_GT(first, 10);
            EXPECT_LE(std::abs(first - (width - 1 - last)), 1) << first << " " << last << " of " << width;
        }
        for (const char* counter : {"lbl_downs", "lbl_lists", "lbl_abuse", "lbl_run"}) {
            SCOPED_TRACE(counter);
            const auto [first, last] = columns(counter);
            ASSERT_GE(first, 0);
            EXPECT_LE(first, 2);
        }
        w.cmd_close()->click();
    });
    menu("mnu_view_usage")->trigger();
    EXPECT_TRUE(shown);
}

}  // namespace
