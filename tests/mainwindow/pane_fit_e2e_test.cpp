// The real jacketeer under a window manager, as on a desktop: openbox on a
// virtual X display of 1600 x 1000. The window manager maximises the window
// at start, and the panes fill the maximised window at once; a user's
// restore gives the window its normal 1016 x 641 again, and every pane (the
// catalogue side pane, the cover area, the bottom pane with its log, preview
// and assets panes) stays inside the window at no less than its least size.
// The log's newest line shows whole above the log's horizontal scroll bar.
// The screen is grabbed and its pixels checked; the pictures are kept in the
// build folder's artifacts/panes for a person to look at.

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "mainwindow/desktop_e2e.h"
#include "platform/program_clock.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/program_state.h"
#include "support/site_files.h"
#include "support/window_manager.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>

#include <memory>
#include <string>

namespace {

// The least sizes the window leaves its panes, in pixels.
constexpr int k_least_pane_width = 100;  // log, preview and assets pane
constexpr int k_least_side_width = 200;
constexpr int k_least_cover_width = 200;
constexpr int k_least_cover_height = 200;
constexpr int k_least_bottom_height = 80;

// The cover area's ground, and the lists' ground.
constexpr QRgb k_cover_ground = qRgb(0x80, 0x80, 0x80);
constexpr QRgb k_list_ground = qRgb(255, 255, 255);

// The columns of a screen row from..to (inclusive) that show colour.
int count_in_row(const QImage& screen, int y, int from, int to, QRgb colour)
{
    int n = 0;
    for (int x = std::max(0, from); x <= std::min(screen.width() - 1, to); ++x)
        n += screen.pixel(x, y) == colour ? 1 : 0;
    return n;
}

// The first and the last column of a screen row that show colour, within
// from..to; (-1, -1) when none does.
std::pair<int, int> span_in_row(const QImage& screen, int y, int from, int to, QRgb colour)
{
    int first = -1, last = -1;
    for (int x = std::max(0, from); x <= std::min(screen.width() - 1, to); ++x) {
        if (screen.pixel(x, y) != colour)
            continue;
        if (first < 0)
            first = x;
        last = x;
    }
    return {first, last};
}

class PaneFit : public DesktopEndToEnd {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("xwininfo").isEmpty())
            GTEST_SKIP() << "xwininfo (x11-utils) is not installed";
        // The screen of the desktop where the panes went out of reach.
        DesktopEndToEnd::SetUp();
        if (!inst)
            return;
        // A user of the catalogue: the side pane shows from the start, and
        // the catalogue holds titles the program refuses, each with a line
        // in the log, more than the log pane shows at once.
        write_settings(
            "[REGISTRATION]\r\nLast_Update=" + program_clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
            "\r\n\r\n[SETTINGS]\r\nList_Frequency=0\r\nDownloads=True\r\nCover_Segment=Complete "
            "List\r\n\r\n[Languages]\r\nEnglish=True\r\n");
        QFile fixture(test_data("catalogue/cover_list.dat"));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        QByteArray catalogue = fixture.readAll();
        QByteArray refused;
        for (int i = 1; i <= 40; ++i)
            refused += "Refused?Title_" + QByteArray::number(i) + "_of_the_damaged_catalogue_full.jpg\r\n";
        ASSERT_GE(catalogue.indexOf("[DVD]\r\n"), 0);
        catalogue.insert(catalogue.indexOf("[DVD]\r\n") + 7, refused);
        QFile out(inst->program_dir() + "/cover_list.dat");
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(catalogue);
        out.close();
        // A user who has run this version before, and who left the panes
        // as they suit the maximised window: the bottom pane a third of its
        // height (more than half the restored window's), the preview and the
        // assets panes far to the right.
        write_returning_user();
        const QString& bottom = reg_keys::main_window_bottom;
        reg_create_key(HKEY_CURRENT_USER, bottom);
        reg_set_value(HKEY_CURRENT_USER, bottom, "logs_left", "0");
        reg_set_value(HKEY_CURRENT_USER, bottom, "preview_left", "9000");
        reg_set_value(HKEY_CURRENT_USER, bottom, "assets_left", "13500");
        reg_set_value(HKEY_CURRENT_USER, bottom, "bottom_height", "4800");
    }

    void TearDown() override
    {
        end_program();
        DesktopEndToEnd::TearDown();
    }

    // The id of the program's window, from its "window: ID TITLE" line.
    QString window_id() const
    {
        static const QRegularExpression id(QStringLiteral("^window: (0x[0-9a-f]+) "));
        return id.match(lines("window: ").value(0)).captured(1);
    }

    // Every pane of the places line inside the window's inner area as the
    // X server holds it, no narrower (and no lower) than its least size,
    // and shown so on the screen's picture.
    void expect_every_pane_inside(const QHash<QString, QRect>& at, const QRect& window, const QString& shot_path)
    {
        const QImage shot = QImage(shot_path).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(shot.isNull()) << shot_path.toStdString();
        const std::string where = " on " + shot_path.toStdString();
        for (const char* name : {"side", "cover", "bottom", "logs", "preview", "assets"}) {
            const QRect r = at.value(name);
            ASSERT_FALSE(r.isEmpty()) << name << " does not show" << where;
            EXPECT_TRUE(window.contains(r)) << name << " " << r.x() << "," << r.y() << " " << r.width() << "x"
                                            << r.height() << " reaches out of the window " << window.x() << ","
                                            << window.y() << " " << window.width() << "x" << window.height() << where;
        }
        EXPECT_GE(at.value("side").width(), k_least_side_width);
        EXPECT_GE(at.value("cover").width(), k_least_cover_width);
        EXPECT_GE(at.value("cover").height(), k_least_cover_height);
        EXPECT_GE(at.value("bottom").height(), k_least_bottom_height);
        for (const char* name : {"logs", "preview", "assets"})
            EXPECT_GE(at.value(name).width(), k_least_pane_width) << name;

        // The pixels. The cover area: its grey ground across its whole
        // width, inside the window.
        const QRect cover = at.value("cover");
        const int cover_y = cover.center().y();
        const auto ground = span_in_row(shot, cover_y, window.left(), window.right(), k_cover_ground);
        EXPECT_LE(std::abs(ground.first - cover.left()), 2) << "cover area" << where;
        EXPECT_LE(std::abs(ground.second - cover.right()), 2) << "cover area" << where;
        EXPECT_GE(ground.second - ground.first + 1, k_least_cover_width) << where;
        // The log and the assets lists: their white ground from one edge
        // to the other (less the frame and a scroll bar), the assets list,
        // which has no rows, in its middle, the log below its last row.
        for (const char* name : {"logs", "assets"}) {
            const QRect r = at.value(name);
            const int y = r.bottom() - 24;
            const auto white = span_in_row(shot, y, r.left(), r.right(), k_list_ground);
            EXPECT_LE(white.first - r.left(), 3) << name << where;
            EXPECT_GE(white.second, r.right() - 24) << name << where;
        }
        // The side pane: its title list's white ground, inside the window.
        const QRect side = at.value("side");
        const auto list = span_in_row(shot, side.center().y(), side.left(), window.right() + 1, k_list_ground);
        EXPECT_GE(list.second - list.first + 1, k_least_side_width - 30) << "side pane" << where;
        EXPECT_LE(list.second, window.right()) << "side pane" << where;
        EXPECT_GT(count_in_row(shot, side.center().y(), side.left(), side.right(), k_list_ground), 0) << where;
    }
};

// The log's newest line inside the rows area of its list, above the
// horizontal scroll bar.
void expect_last_log_line_whole(const QString& line)
{
    static const QRegularExpression re(QStringLiteral(
        "^log-pane: rows=(\\d+) last=(-?\\d+),(-?\\d+),(\\d+)x(\\d+) viewport=(\\d+)x(\\d+) hbar=(\\w+)$"));
    const QRegularExpressionMatch m = re.match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    const auto n = [&m](int i) { return m.captured(i).toInt(); };
    ASSERT_GT(n(1), 0) << line.toStdString();
    EXPECT_GE(n(3), 0) << line.toStdString();
    EXPECT_LE(n(3) + n(5), n(7)) << "the last line is cut off: " << line.toStdString();
}

// The two ways the window comes to its size: maximised by a window manager
// that answers only after the start-up, before the window's first paint;
// maximised at once and restored by the user afterwards.
struct FitCase {
    const char* name;
    bool late_window_manager;
    bool restore;
};

class PaneFitCases : public PaneFit, public ::testing::WithParamInterface<FitCase> {};

TEST_P(PaneFitCases, EveryPaneInsideTheWindowAtLeastItsLeastSize)
{
    const FitCase& c = GetParam();
    const QString maximised = fresh_artifact("panes", QStringLiteral("%1_maximised.png").arg(c.name));
    const QString restored = fresh_artifact("panes", QStringLiteral("%1_restored.png").arg(c.name));
    QStringList script = {"do: await-size maximised", "do: report window", "do: grab screen " + maximised,
                          "do: report places", "do: report log"};
    if (c.restore)
        script << "do: await-size 1016 641"
               << "do: grab screen " + restored << "do: report places"
               << "do: report log";
    // The window stays until the test has read its place from the X server.
    script << "do: wait-log 60 test: done"
           << "do: menu mnu_file_exit";
    if (c.late_window_manager)
        wm->pause();
    start(script);
    if (c.late_window_manager) {
        // The start-up has ended with the window not yet mapped: nothing
        // of it has been painted.
        ASSERT_TRUE(inst->wait_for_log("ready: ", 60000)) << log_text();
        wm->resume();
    }

    ASSERT_TRUE(inst->wait_for_log("log-pane: ", 60000)) << log_text();
    const QString id = window_id();
    ASSERT_FALSE(id.isEmpty()) << log_text();
    // The window manager's maximised window: its frame fills the screen.
    ASSERT_FALSE(lines("await-size: ").value(0).contains("timeout")) << log_text();
    const QRect maximised_window = x_window_rect(display->display(), id);
    QRect restored_window;
    if (c.restore) {
        // The user's click on the title bar's restore button.
        ASSERT_TRUE(x_request_maximised(display->display(), id, false));
        ASSERT_TRUE(wait_for_lines(
            inst->log_path(), [](const QStringList& log) { return count_with_prefix(log, "log-pane: ") == 2; }, 60000))
            << log_text();
        restored_window = x_window_rect(display->display(), id);
    }
    tell_program("test: done");
    ASSERT_TRUE(program->waitForFinished(60000)) << log_text();
    EXPECT_EQ(program->exitCode(), 0) << log_text();
    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;

    const QStringList place_lines = lines(log, "places: ");
    const QStringList log_lines = lines(log, "log-pane: ");
    ASSERT_EQ(place_lines.size(), c.restore ? 2 : 1) << all;

    // Maximised: the panes fill the window at once; the last of the bottom
    // panes reaches the bottom pane's right end (no band left bare there).
    const QHash<QString, QRect> max_at = places(place_lines[0]);
    expect_every_pane_inside(max_at, maximised_window, maximised);
    EXPECT_GE(max_at.value("assets").right(), max_at.value("bottom").right() - 10) << place_lines[0].toStdString();
    const QImage max_shot = QImage(maximised).convertToFormat(QImage::Format_RGB32);
    const QRect assets = max_at.value("assets");
    const auto white = span_in_row(max_shot, assets.bottom() - 24, max_at.value("preview").right() + 1,
                                   maximised_window.right(), k_list_ground);
    EXPECT_GE(white.second, max_at.value("bottom").right() - 24) << maximised.toStdString();
    expect_last_log_line_whole(log_lines.value(0));
    if (!c.restore)
        return;

    const QStringList sizes = lines(log, "await-size: ");
    ASSERT_EQ(sizes.value(1), "await-size: 1016x641") << all;
    const QHash<QString, QRect> at = places(place_lines[1]);
    EXPECT_EQ(restored_window.size(), QSize(1016, 641));
    expect_every_pane_inside(at, restored_window, restored);
    // The bottom pane takes no more than two fifths of the height it shares
    // with the cover area, instead of half the smaller window.
    const QRect cover = at.value("cover");
    const QRect bottom = at.value("bottom");
    EXPECT_LE(bottom.height(), 0.4 * (bottom.bottom() - cover.top() + 1) + 1) << place_lines[1].toStdString();
    expect_last_log_line_whole(log_lines.value(1));
}

INSTANTIATE_TEST_SUITE_P(WindowManager, PaneFitCases,
                         ::testing::Values(FitCase{"maximised_before_first_paint", true, false},
                                           FitCase{"restored", false, true}),
                         [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

}  // namespace
