// The real jacketeer under a window manager (openbox on virtual X displays
// of several sizes): Tools > File Association shows its image types from
// the first row, drawn whole at the top of the list, once the window
// manager has shown and focused the window, however the user got there and
// whatever the desktop looks like: picked by the script, with the pointer,
// or from the keyboard (Alt+T and the item's letter, or Alt+T, Up and
// Enter, then Tab into the list); on a screen too small for the main
// window's least size, on a wide one, after a run that left the main window
// squeezed; after a run that ticked types in the middle or at the end of
// the list, by the script or with the pointer; opened a second time in the
// same run; in another widget style, with large fonts and at a high-DPI
// scale. The screens are kept in the build folder's artifacts/dialogs.

#include "desktop_e2e.h"

#include "support/pdf_tools.h"
#include "support/x_hand.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QPair>
#include <QThread>

#include <string>

namespace {

const QString k_title = QStringLiteral("Jacketeer File Association");

enum class Opening {
    script,   // the script's menu verb
    pointer,  // a click on Tools, then on File Association
    letter,   // Alt+T, then F
    arrows,   // Alt+T, Up (round to the menu's last item), Enter
};

struct ScreenCase {
    const char* name;
    const char* screen;  // Xvfb's WxHxD
    // What the user did in the run before, if anything.
    QStringList before;
    Opening opening = Opening::script;
    // Set for the program of both runs.
    QList<QPair<QString, QString>> environment;
    // A run before in which the user ticked PCX and PNG with the pointer
    // and pressed OK.
    bool ticks_clicked_before = false;
    // Opened, cancelled and opened again in the same run.
    bool twice = false;
    // Key chords pressed in the shown window before the list is looked at
    // again; they end with the keyboard in the list.
    QList<QStringList> keys;
    // The window opens on the image types' tab (else on the tab of the last
    // OK, and the keys bring the image types forward).
    bool image_tab_at_open = true;
    // The run waits for the window manager to maximise the main window
    // (at a scale of 2 its frame and the work area differ by a rounding
    // and never read as equal).
    bool wait_maximised = true;
};

// The screen rectangle of the last "target: NAME X Y W H" in the log; empty
// when there is none.
QRect target_of(const QStringList& log, const QString& name)
{
    QRect last;
    for (const QString& line : log) {
        const QStringList words = line.split(' ');
        if (words.size() == 6 && words[0] == "target:" && words[1] == name)
            last = {words[2].toInt(), words[3].toInt(), words[4].toInt(), words[5].toInt()};
    }
    return last;
}

// One "modal: ... rows lv_images ..." line taken apart.
struct ListLook {
    int first_y = -1;      // the first row's top in the list's viewport
    int first_height = 0;  // its height
    QPoint first_at;       // its top left on the screen
    int view_height = 0;   // the viewport's height
    int scroll = -1;       // the scroll position
    QString current;       // the current row, "(none)"
    bool focus = false;    // the list holds the keyboard focus
    QStringList ticked;    // the ticked rows
    bool shown = false;    // its tab page is in front
    bool read = false;
};

ListLook list_look(const QString& line)
{
    ListLook look;
    const QStringList w = line.section(" rows lv_images ", 1).split(' ');
    // first Y H at X,Y view H scroll V of M current C focus F ticked T shown S
    if (w.size() != 19 || w[0] != "first" || w[3] != "at" || w[5] != "view" || w[7] != "scroll" || w[11] != "current" ||
        w[13] != "focus" || w[15] != "ticked" || w[17] != "shown")
        return look;
    look.first_y = w[1].toInt();
    look.first_height = w[2].toInt();
    look.first_at = QPoint(w[4].section(',', 0, 0).toInt(), w[4].section(',', 1, 1).toInt());
    look.view_height = w[6].toInt();
    look.scroll = w[8].toInt();
    look.current = w[12];
    look.focus = w[14] == "yes";
    look.ticked = w[16] == "(none)" ? QStringList() : w[16].split(',');
    look.shown = w[18] == "yes";
    look.read = true;
    return look;
}

class FileAssociationScreens : public ProgramEndToEnd, public ::testing::WithParamInterface<ScreenCase> {
protected:
    FileAssociationScreens() : ProgramEndToEnd(Screen::xvfb) {}

    void SetUp() override
    {
        reset_program_state();
        display = XvfbDisplay::for_test(XvfbDisplay::WhenMissing::skip, {"-screen", "0", GetParam().screen});
        if (!display)
            return;
        wm = std::make_unique<WindowManager>(display->display());
        ASSERT_TRUE(wm->ok()) << wm->why().toStdString() << " (scripts/deps.sh installs openbox)";
        inst = std::make_unique<Installation>();
        inst->use_display(display->display());
        inst->set_environment("HOME", inst->root());
        for (const auto& [name, value] : GetParam().environment)
            inst->set_environment(name, value);
    }

    void TearDown() override
    {
        end_program();
        wm.reset();
        ProgramEndToEnd::TearDown();
    }

    // Waits until count lines of the test log start with prefix.
    bool wait_for_count(const QString& prefix, int count) const
    {
        return wait_for_lines(
            inst->log_path(), [&](const QStringList& log) { return count_with_prefix(log, prefix) >= count; }, 60000);
    }

    // Waits until the window manager has made the window of that title the
    // active one, which takes the keyboard.
    bool wait_until_active(const QString& title) const
    {
        const QString id = window_named(title, 60000);
        if (id.isEmpty())
            return false;
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            const QString active = x_tool("xprop", {"-root", "_NET_ACTIVE_WINDOW"}).section("# ", 1).trimmed();
            if (!active.isEmpty() && active.toULongLong(nullptr, 16) == id.toULongLong(nullptr, 16))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // A run in which the user opens the window, ticks PCX (row 8) and PNG
    // (row 10) with the pointer and presses OK.
    void click_ticks_in_a_run_before()
    {
        start({"do: menu mnu_tool_assoc", "do: wait-log 60 test: shown before", "do: on-modal rows lv_images",
               "do: wait-log 60 test: clicked", "do: on-modal rows lv_images", "do: on-modal press cmd_task 1",
               "do: menu mnu_file_exit"});
        ASSERT_FALSE(window_named(k_title, 60000).isEmpty()) << log_text();
        tell_program("test: shown before");
        ASSERT_TRUE(inst->wait_for_log("modal: " + k_title + " rows lv_images ", 60000)) << log_text();
        const ListLook look = list_look(lines("modal: " + k_title + " rows lv_images ").value(0));
        ASSERT_TRUE(look.read) << log_text();
        XHand hand(display->display());
        ASSERT_TRUE(hand.ok()) << hand.why().toStdString();
        // The tick box sits at the left of the row's first column.
        for (const int row : {7, 9}) {
            hand.move_to(look.first_at + QPoint(10, row * look.first_height + look.first_height / 2));
            hand.press();
            hand.release();
        }
        tell_program("test: clicked");
        ASSERT_TRUE(program->waitForFinished(60000)) << log_text();
        const ListLook after = list_look(lines("modal: " + k_title + " rows lv_images ").value(1));
        ASSERT_EQ(after.ticked, (QStringList{"PCX", "PNG"})) << log_text();
        program.reset();
    }

    std::unique_ptr<WindowManager> wm;
};

// The script's part of opening the window the round-th time.
QStringList opening_script(Opening opening, int round)
{
    const QString r = QString::number(round);
    switch (opening) {
    case Opening::script:
        return {"do: menu mnu_tool_assoc"};
    case Opening::pointer:
        return {"do: report targets", "do: wait-log 60 test: menu open " + r, "do: report targets"};
    case Opening::letter:
    case Opening::arrows:
        return {"do: wait-log 60 test: keyed " + r, "do: report targets"};
    }
    return {};
}

TEST_P(FileAssociationScreens, ImageTypesShowFromTheFirstRowOnceTheWindowIsShown)
{
    if (!display)
        GTEST_SKIP() << "no virtual display";
    const ScreenCase& c = GetParam();
    if (!c.before.isEmpty())
        run(c.before + QStringList{"do: menu mnu_file_exit"});
    if (c.ticks_clicked_before)
        ASSERT_NO_FATAL_FAILURE(click_ticks_in_a_run_before());

    const int rounds = c.twice ? 2 : 1;
    QStringList shots;
    QStringList script{c.wait_maximised ? "do: await-size maximised" : "do: report frame"};
    for (int round = 1; round <= rounds; ++round) {
        const QString r = QString::number(round);
        shots << fresh_artifact(
            "dialogs",
            QStringLiteral("file_association_%1%2.png").arg(c.name, round == 1 ? QString() : QStringLiteral("_") + r));
        script += opening_script(c.opening, round);
        const QStringList look{"do: on-modal rows lv_images", "do: on-modal top lv_images"};
        script += "do: wait-log 60 test: shown " + r;
        script += look;
        if (!c.keys.isEmpty())
            script += QStringList{"do: wait-log 60 test: keyed in " + r} + look;
        script += QStringList{"do: grab screen " + shots.last(), "do: on-modal press cmd_task 0"};
    }
    script += "do: menu mnu_file_exit";
    start(script);

    XHand hand(display->display());
    ASSERT_TRUE(hand.ok()) << hand.why().toStdString();
    for (int round = 1; round <= rounds; ++round) {
        const QString r = QString::number(round);
        // The window of the round before has closed.
        ASSERT_TRUE(wait_for_count("modal: " + k_title + " press cmd_task 0", round - 1)) << log_text();
        if (c.opening == Opening::pointer) {
            ASSERT_TRUE(wait_for_count("target: menu:mnu_tools ", round)) << log_text();
            hand.move_to(target_of(inst->log_lines(), "menu:mnu_tools").center());
            hand.press();
            hand.release();
            tell_program("test: menu open " + r);
            ASSERT_TRUE(wait_for_count("target: action:mnu_tool_assoc ", round)) << log_text();
            hand.move_to(target_of(inst->log_lines(), "action:mnu_tool_assoc").center());
            hand.press();
            hand.release();
        } else if (c.opening != Opening::script) {
            ASSERT_TRUE(inst->wait_for_log(c.wait_maximised ? "await-size" : "frame", 60000)) << log_text();
            ASSERT_TRUE(wait_until_active("Jacketeer " + app_version::text())) << log_text();
            ASSERT_TRUE(hand.chord({"Alt_L", "t"}));
            tell_program("test: keyed " + r);
            // The Tools menu is open: its entries are on the screen.
            ASSERT_TRUE(wait_for_count("target: action:mnu_tool_assoc ", round)) << log_text();
            if (c.opening == Opening::letter) {
                ASSERT_TRUE(hand.chord({"f"}));
            } else {
                ASSERT_TRUE(hand.chord({"Up"}));
                ASSERT_TRUE(hand.chord({"Return"}));
            }
        }
        // The window manager has mapped the window before the test looks.
        ASSERT_FALSE(window_named(k_title, 60000).isEmpty()) << log_text();
        tell_program("test: shown " + r);
        if (!c.keys.isEmpty()) {
            ASSERT_TRUE(wait_for_count("modal: " + k_title + " top lv_images ", 2 * round - 1)) << log_text();
            // The window manager has handed the window the keyboard.
            ASSERT_TRUE(wait_until_active(k_title)) << log_text();
            for (const QStringList& chord : c.keys)
                ASSERT_TRUE(hand.chord(chord));
            tell_program("test: keyed in " + r);
        }
    }
    ASSERT_TRUE(program->waitForFinished(60000)) << log_text();

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    const QStringList tops = lines(log, "modal: " + k_title + " top lv_images ");
    const QStringList looks = lines(log, "modal: " + k_title + " rows lv_images ");
    // A look as the window opens, and one after the keys.
    const int looks_a_round = c.keys.isEmpty() ? 1 : 2;
    ASSERT_EQ(tops.size(), rounds * looks_a_round) << all;
    ASSERT_EQ(looks.size(), rounds * looks_a_round) << all;
    for (qsizetype i = 0; i < looks.size(); ++i) {
        const QString& line = looks[i];
        const ListLook look = list_look(line);
        ASSERT_TRUE(look.read) << line.toStdString();
        // The window opened on the tab of the last OK, the image types behind it.
        if (!c.image_tab_at_open && i % looks_a_round == 0) {
            EXPECT_FALSE(look.shown) << line.toStdString();
            continue;
        }
        EXPECT_TRUE(look.shown) << line.toStdString();
        EXPECT_EQ(tops[i].section(" top lv_images ", 1), "BMP scroll 0") << all;
        // The first row drawn whole at the top of the list.
        EXPECT_EQ(look.scroll, 0) << line.toStdString();
        EXPECT_EQ(look.first_y, 0) << line.toStdString();
        EXPECT_GT(look.first_height, 0) << line.toStdString();
        EXPECT_GE(look.view_height, 4 * look.first_height) << line.toStdString();
        if (c.ticks_clicked_before)
            EXPECT_EQ(look.ticked, (QStringList{"PCX", "PNG"})) << line.toStdString();
    }
    if (!c.keys.isEmpty()) {
        // The keys took the keyboard into the list, at its first row.
        for (int round = 1; round <= rounds; ++round) {
            const ListLook look = list_look(looks.value(round * looks_a_round - 1));
            EXPECT_TRUE(look.focus) << all;
            EXPECT_EQ(look.current, "BMP") << all;
        }
    }
    for (const QString& shot : shots)
        EXPECT_FALSE(QImage(shot).isNull()) << shot.toStdString();
}

const QStringList k_ticked_in_the_middle = {"do: menu mnu_tool_assoc", "do: on-modal row lv_images PCX on",
                                            "do: on-modal row lv_images PNG on", "do: on-modal press cmd_task 1"};

const QStringList k_tab_left_on_context = {"do: menu mnu_tool_assoc", "do: on-modal tab 2",
                                           "do: on-modal press cmd_task 1"};

INSTANTIATE_TEST_SUITE_P(
    Screens, FileAssociationScreens,
    ::testing::Values(
        ScreenCase{.name = "small", .screen = "800x600x24"}, ScreenCase{.name = "wide", .screen = "1920x1080x24"},
        ScreenCase{.name = "restored_squeezed",
                   .screen = "1280x1024x24",
                   .before = {"do: resize 90 1", "do: move 3000 2400"}},
        ScreenCase{.name = "types_ticked_before",
                   .screen = "1024x768x24",
                   .before = {"do: menu mnu_tool_assoc", "do: on-modal row lv_images TIFF on",
                              "do: on-modal row lv_images WMF on", "do: on-modal press cmd_task 1"}},
        ScreenCase{.name = "pointer_small", .screen = "800x600x24", .opening = Opening::pointer},
        ScreenCase{.name = "pointer_restored_squeezed",
                   .screen = "1280x1024x24",
                   .before = {"do: resize 90 1"},
                   .opening = Opening::pointer},
        ScreenCase{.name = "keys_letter", .screen = "800x600x24", .opening = Opening::letter},
        ScreenCase{.name = "keys_arrows", .screen = "800x600x24", .opening = Opening::arrows},
        ScreenCase{.name = "keys_tab_into_list", .screen = "800x600x24", .opening = Opening::letter, .keys = {{"Tab"}}},
        ScreenCase{.name = "keys_twice",
                   .screen = "800x600x24",
                   .opening = Opening::letter,
                   .twice = true,
                   .keys = {{"Tab"}}},
        // The tab bar holds the keyboard as the window opens: Left twice
        // brings the image types forward from the context tab.
        ScreenCase{.name = "keys_from_the_tab_of_the_last_ok",
                   .screen = "800x600x24",
                   .before = k_tab_left_on_context,
                   .opening = Opening::letter,
                   .keys = {{"Left"}, {"Left"}, {"Tab"}},
                   .image_tab_at_open = false},
        ScreenCase{.name = "ticks_clicked_then_keys",
                   .screen = "800x600x24",
                   .opening = Opening::letter,
                   .ticks_clicked_before = true,
                   .keys = {{"Tab"}}},
        ScreenCase{.name = "ticks_clicked_then_pointer",
                   .screen = "800x600x24",
                   .opening = Opening::pointer,
                   .ticks_clicked_before = true},
        ScreenCase{.name = "windows_style",
                   .screen = "800x600x24",
                   .before = k_ticked_in_the_middle,
                   .opening = Opening::letter,
                   .environment = {{"QT_STYLE_OVERRIDE", "windows"}},
                   .keys = {{"Tab"}}},
        ScreenCase{.name = "large_fonts",
                   .screen = "1024x768x24",
                   .before = k_ticked_in_the_middle,
                   .opening = Opening::letter,
                   .environment = {{"QT_FONT_DPI", "144"}}},
        ScreenCase{.name = "scale_1_5",
                   .screen = "1600x1000x24",
                   .before = k_ticked_in_the_middle,
                   .opening = Opening::letter,
                   .environment = {{"QT_SCALE_FACTOR", "1.5"}},
                   .keys = {{"Tab"}}},
        ScreenCase{.name = "scale_2",
                   .screen = "2400x1600x24",
                   .before = k_ticked_in_the_middle,
                   .opening = Opening::letter,
                   .environment = {{"QT_SCALE_FACTOR", "2"}},
                   .keys = {{"Tab"}},
                   .wait_maximised = false}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
