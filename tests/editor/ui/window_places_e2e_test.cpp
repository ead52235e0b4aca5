// The real jacketeer under a window manager (openbox on a virtual X display)
// over a store whose remembered window places are of no use: every window
// squeezed to a title bar, or placed far beyond the screen. The cover window
// and two image windows open usable (no smaller than 200 x 150 pixels) and
// inside the window area; the user's pointer then zooms the picture in with
// the magnifier and maximises the image window with its title bar's
// button, and the picture fills the view at once, at every zoom. The
// screens are kept in the build folder's artifacts/windows.

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "platform/twips.h"
#include "support/editor_e2e.h"
#include "support/pdf_tools.h"
#include "support/window_manager.h"
#include "support/screen_colours.h"
#include "support/x_hand.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <memory>
#include <string>

namespace {

constexpr int k_least_width = 200;
constexpr int k_least_height = 150;
const QColor k_picture_colour(200, 30, 40);

struct ChildPlace {
    QString caption;
    QString state;
    QRect frame;
    QRect back;
    QRect paint;
    QRect max;  // the title bar's maximise button
};

// "child-place: CAPTION | STATE | frame=... back=... paint=..."
ChildPlace child_place(const QString& line)
{
    const QStringList parts = line.section(": ", 1).split(" | ");
    return {parts.value(0),
            parts.value(1),
            reported_rect(line, "frame"),
            reported_rect(line, "back"),
            reported_rect(line, "paint"),
            reported_rect(line, "max")};
}


// A stored place for every window of the program: the main window, the
// cover window closed last, the image windows, in twips as text.
struct StoredPlace {
    const char* name;
    const char* top;
    const char* left;
    const char* width;
    const char* height;
    int magnifier_clicks;  // zoom steps of 10 the user makes before maximising
};

class WindowPlacesFixture : public EditorEndToEnd {
protected:
    void SetUp() override
    {
        EditorEndToEnd::SetUp();
        if (!display || display->display().isEmpty())
            GTEST_SKIP() << "no virtual display: the hand and the window manager need one";
        wm = std::make_unique<WindowManager>(display->display());
        ASSERT_TRUE(wm->ok()) << wm->why().toStdString() << " (scripts/deps.sh installs openbox)";
        inst->set_environment("HOME", inst->root());
    }

    void TearDown() override
    {
        end_program();
        wm.reset();
        EditorEndToEnd::TearDown();
    }

    // The child-place lines written since the n-th "child-area:" line.
    QList<ChildPlace> places_of_report(int n) const
    {
        const QStringList log = inst->log_lines();
        QList<ChildPlace> out;
        int areas = 0;
        int i = 0;
        for (; i < log.size() && areas < n; ++i)
            areas += log[i].startsWith("child-area: ") ? 1 : 0;
        for (; i < log.size() && !log[i].startsWith("child-area: "); ++i)
            if (log[i].startsWith("child-place: "))
                out << child_place(log[i]);
        return out;
    }

    QRect area_of_report(int n) const
    {
        const QStringList areas = lines("child-area: ");
        return reported_rect("at=" + areas.value(n).mid(12), "at");
    }

    std::unique_ptr<WindowManager> wm;
};

class WindowPlaces : public WindowPlacesFixture, public ::testing::WithParamInterface<StoredPlace> {};

TEST_P(WindowPlaces, EveryWindowOpensUsableOnScreenAndThePictureShowsAtOnce)
{
    const StoredPlace& c = GetParam();
    XHand hand(display->display());
    ASSERT_TRUE(hand.ok()) << hand.why().toStdString();

    const Start how{.image_tool = ImageTool::off, .catalogue_current = true};
    write_editor_settings(how);
    // A first start sets the installation up; the store then holds what
    // the runs after it left.
    ASSERT_EQ(run_code({"do: menu mnu_file_exit"}), 0) << log_text();
    for (const QString& key : {reg_keys::main_window, reg_keys::cover_window, reg_keys::image_window}) {
        reg_create_key(HKEY_CURRENT_USER, key);
        reg_set_value(HKEY_CURRENT_USER, key, "top", c.top);
        reg_set_value(HKEY_CURRENT_USER, key, "left", c.left);
        reg_set_value(HKEY_CURRENT_USER, key, "width", c.width);
        reg_set_value(HKEY_CURRENT_USER, key, "height", c.height);
    }
    QImage picture(1600, 1200, QImage::Format_RGB32);
    picture.fill(k_picture_colour);
    const QString path = inst->root() + "/red.png";
    ASSERT_TRUE(picture.save(path, "PNG"));
    const QString opened = fresh_artifact("windows", QStringLiteral("%1_opened.png").arg(c.name));
    const QString maximised = fresh_artifact("windows", QStringLiteral("%1_maximised.png").arg(c.name));

    start({"do: await-size maximised", "do: menu mnu_file_new_cover", "do: report child-places",
           "do: menu mnu_view_imgtool", "do: open-image " + path, "do: open-image " + path, "do: press LeftBar/Cmd 2",
           "do: report child-places", "do: grab screen " + opened, "do: report image", "do: wait-log 60 test: zoomed",
           "do: report image",
           // The window manager may take a click for itself: the test
           // clicks again when the window did not maximise.
           "do: wait-log 60 test: maximise 1", "do: await-child maximised 15", "do: wait-log 60 test: maximise 2",
           "do: await-child maximised 15", "do: wait-log 60 test: maximise 3", "do: await-child maximised 15",
           "do: report child-places", "do: report image", "do: grab screen " + maximised, "message: No", "message: No",
           "do: menu mnu_file_exit"});

    ASSERT_TRUE(inst->wait_for_log("image: ", 60000)) << log_text();
    ASSERT_FALSE(lines("await-size: ").value(0).contains("timeout")) << log_text();

    // Opened: the cover window, then the cover window and the two image
    // windows, each usable and inside the window area.
    for (int report : {0, 1}) {
        const QRect area = area_of_report(report);
        const QList<ChildPlace> children = places_of_report(report);
        ASSERT_EQ(children.size(), report == 0 ? 1 : 3) << log_text();
        for (const ChildPlace& w : children) {
            SCOPED_TRACE(w.caption.toStdString());
            EXPECT_EQ(w.state, "normal");
            EXPECT_GE(w.frame.width(), k_least_width);
            EXPECT_GE(w.frame.height(), k_least_height);
            // Inside the area; a cover window at least with its least
            // size, the part the user reaches it by.
            const QRect reach = w.caption.startsWith("Cover")
                                    ? QRect(w.frame.topLeft(), QSize(k_least_width, k_least_height))
                                    : w.frame;
            EXPECT_TRUE(area.contains(reach))
                << "frame " << w.frame.x() << "," << w.frame.y() << " " << w.frame.width() << "x" << w.frame.height()
                << " area " << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
        }
    }
    const ChildPlace image = places_of_report(1).last();
    ASSERT_FALSE(image.back.isEmpty()) << log_text();

    // The user's magnifier clicks in the middle of the view.
    for (int i = 0; i < c.magnifier_clicks; ++i) {
        hand.move_to(image.back.center());
        hand.press();
        hand.release();
    }
    // The program has taken the clicks in before the next one.
    tell_program("test: zoomed");
    ASSERT_TRUE(wait_for_lines(
        inst->log_path(), [](const QStringList& log) { return count_with_prefix(log, "image: ") == 2; }, 60000))
        << log_text();
    // A click on the title bar's maximise button.
    ASSERT_FALSE(image.max.isEmpty()) << log_text();
    for (int click = 1; click <= 3; ++click) {
        hand.move_to(image.max.center());
        hand.press();
        hand.release();
        tell_program(QString("test: maximise %1").arg(click));
        ASSERT_TRUE(wait_for_lines(
            inst->log_path(), [&](const QStringList& log) { return count_with_prefix(log, "await-child: ") == click; },
            60000))
            << log_text();
        if (lines(inst->log_lines(), "await-child: ").last() == "await-child: maximised") {
            for (int rest = click + 1; rest <= 3; ++rest)
                tell_program(QString("test: maximise %1").arg(rest));
            break;
        }
    }
    ASSERT_TRUE(program->waitForFinished(60000)) << log_text();
    EXPECT_EQ(program->exitCode(), 0) << log_text();
    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;

    // The zoom the clicks gave, steps of 10 up from the fit (clicks close
    // together may count as a double-click, one step).
    const QStringList images = lines(log, "image: ");
    ASSERT_EQ(images.size(), 3) << all;
    static const QRegularExpression zoom_re(QStringLiteral("zoom (\\d+)"));
    const int fit = zoom_re.match(images[0]).captured(1).toInt();
    const int zoomed = zoom_re.match(images[2]).captured(1).toInt();
    EXPECT_GE(fit, 10) << all;
    if (c.magnifier_clicks == 0)
        EXPECT_EQ(zoomed, fit) << all;
    else
        EXPECT_GT(zoomed, fit) << all;
    // Maximised by one of the clicks, and still at the end.
    EXPECT_TRUE(lines(log, "await-child: ").contains("await-child: maximised")) << all;
    EXPECT_EQ(lines(log, "await-child: ").last(), "await-child: maximised") << all;

    // Both screens: the view shows the picture wherever the picture lies
    // under the viewport.
    const QList<ChildPlace> after = places_of_report(2);
    ASSERT_EQ(after.size(), 3) << all;
    EXPECT_EQ(after.last().state, "maximised") << all;
    const struct {
        const QString& shot;
        ChildPlace place;
    } screens[] = {{opened, image}, {maximised, after.last()}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.shot.toStdString());
        const QImage screen = QImage(s.shot).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(screen.isNull());
        // Inside the surface's one-pixel edge.
        const QRect shown = s.place.paint.adjusted(2, 2, -2, -2).intersected(s.place.back.adjusted(1, 1, -1, -1));
        ASSERT_GT(shown.width(), 50) << all;
        ASSERT_GT(shown.height(), 50) << all;
        EXPECT_GE(colour_share(screen, shown, k_picture_colour), 0.99) << all;
    }
}

INSTANTIATE_TEST_SUITE_P(Store, WindowPlaces,
                         ::testing::Values(
                             // The store a squeezed pair of image windows left.
                             StoredPlace{"title_bars", "0", "0", "1800", "420", 0},
                             StoredPlace{"beyond_the_screen", "60000", "90000", "9000", "6000", 3},
                             StoredPlace{"title_bars_beyond_the_screen", "60000", "90000", "600", "300", 12}),
                         [](const ::testing::TestParamInfo<StoredPlace>& info) {
    return std::string(info.param.name);
});


// A new user opens one picture after another, each in its window, as the
// installation leaves the store: each window opens a step right of and
// below the one before (back at the area's corner once the next step
// would leave the area), inside the area, and never on top of the window
// before.
TEST_F(WindowPlacesFixture, NewImageWindowsCascadeAndNeverOpenOnTheOneBefore)
{
    write_editor_settings({.image_tool = ImageTool::off, .catalogue_current = true});
    QImage picture(200, 150, QImage::Format_RGB32);
    picture.fill(k_picture_colour);
    const QString path = inst->root() + "/small red.png";
    ASSERT_TRUE(picture.save(path, "PNG"));
    const QString shot = fresh_artifact("windows", "cascade.png");

    // More windows than the cascade has steps in the area: the windows
    // take three quarters of the area each way, a step is 20 pixels.
    constexpr int k_windows = 14;
    QStringList script = {"do: await-size maximised", "do: menu mnu_view_imgtool"};
    for (int i = 0; i < k_windows; ++i)
        script << "do: open-image " + path;
    script << "do: report child-places"
           << "do: grab screen " + shot;
    for (int i = 0; i < k_windows; ++i)
        script << "message: No";
    script << "do: menu mnu_file_exit";
    start(script);
    ASSERT_TRUE(program->waitForFinished(120000)) << log_text();
    EXPECT_EQ(program->exitCode(), 0) << log_text();

    const QRect area = area_of_report(0);
    const QList<ChildPlace> windows = places_of_report(0);
    ASSERT_EQ(windows.size(), k_windows) << log_text();
    const int step = twips::to_px(300);
    // The steps the area has room for, fewer than the windows.
    EXPECT_LT((area.height() - windows.first().frame.height()) / step + 1, k_windows) << log_text();
    bool wrapped = false;
    for (int i = 0; i < k_windows; ++i) {
        const QRect& frame = windows[i].frame;
        SCOPED_TRACE(i);
        EXPECT_EQ(windows[i].state, "normal");
        EXPECT_TRUE(area.contains(frame))
            << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << " area "
            << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
        if (i == 0) {
            EXPECT_EQ(frame.topLeft(), area.topLeft());
            continue;
        }
        const QPoint before = windows[i - 1].frame.topLeft();
        if (frame.topLeft() == area.topLeft()) {
            wrapped = true;
            continue;
        }
        EXPECT_EQ(frame.topLeft(), before + QPoint(step, step));
    }
    EXPECT_TRUE(wrapped) << log_text();
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
