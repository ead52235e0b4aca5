// The real jacketeer under a window manager (openbox on a virtual X
// display), driven by real key presses: while the Covers Needed window has
// the focus, the keys of its File menu run its own commands, also those the
// main window's File menu has too (Ctrl+O, Ctrl+S, Ctrl+P); once it is
// closed the same keys run the main window's commands again (Save that of
// an image window, the only window whose Save saves). The screen
// after it is kept in the build folder's artifacts/library.

#include "app/app_version.h"
#include "library/ui/dvd_print_run.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/window_manager.h"
#include "support/x_hand.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QImage>
#include <QThread>

#include <memory>

namespace {

class NeededKeys : public ProgramEndToEnd {
protected:
    NeededKeys() : ProgramEndToEnd(Screen::xvfb) {}

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        if (!display)
            return;
        wm = std::make_unique<WindowManager>(display->display());
        ASSERT_TRUE(wm->ok()) << wm->why().toStdString() << " (scripts/deps.sh installs openbox)";
        // A DVD full cover of a 1 or 2 disc case, pictures from the disk.
        save_dvd_cover_settings(/*downloads=*/false);
    }

    void TearDown() override
    {
        end_program();
        wm.reset();
        ProgramEndToEnd::TearDown();
    }

    // Waits until the window manager has made the window of that title the
    // active one, which takes the keyboard.
    bool wait_until_active_window(const QString& title) const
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

    // Presses the chord, tells the program, and waits for the script's
    // "mark: NAME" that follows: everything the keys did has run by then.
    void press_and_wait(XHand& hand, const QStringList& chord, const QString& name)
    {
        ASSERT_TRUE(hand.chord(chord)) << chord.join('+').toStdString();
        tell_program("test: keyed " + name);
        ASSERT_TRUE(inst->wait_for_log("mark: " + name, 60000)) << log_text();
    }

    std::unique_ptr<WindowManager> wm;
};

TEST_F(NeededKeys, FileMenuKeysRunTheFocusedWindowsOwnCommands)
{
    if (!display)
        GTEST_SKIP() << "no virtual display";
    const QString zcn = inst->root() + "/wanted.zcn";
    write_bytes(zcn, "1,Alien,False\r\n2,Brazil,True\r\n");
    QImage cover(500, 340, QImage::Format_RGB32);
    cover.fill(QColor(30, 150, 60));
    const QString jpg = inst->root() + "/Heat.jpg";
    ASSERT_TRUE(cover.save(jpg, "JPEG"));
    const QString print_list = inst->program_dir() + "/cn_print_list.txt";
    const QString opened = fresh_artifact("library", "needed_keys_opened.png");
    const QString shot = fresh_artifact("library", "needed_keys_after.png");

    // Each key's answer where it asks: the Covers Needed window's Open,
    // its two print lists, then the main window's Open, Save and Print.
    start({
        "message: OK",
        "do: menu mnu_tool_cneeded",
        "do: mark shown",
        "do: wait-log 60 test: keyed open",
        "do: needed report",
        "do: needed grab " + opened,
        "do: needed type txt_id 9",
        "do: needed type txt_needed Zardoz",
        "do: press cmd_add",
        "do: mark open",
        "do: wait-log 60 test: keyed save",
        "do: mark save",
        "do: wait-log 60 test: keyed print",
        "do: mark print",
        "do: wait-log 60 test: keyed removal",
        "do: mark removal",
        "do: wait-log 60 test: keyed exit",
        "do: report windows",
        "do: mark exit",
        "do: wait-log 60 test: keyed main open",
        "do: report windows",
        "do: mark main open",
        "do: wait-log 60 test: keyed main print",
        "do: mark main print",
        // An image window, whose picture the main window's Save saves.
        "do: menu mnu_file_open_in_editor",
        "do: mark editor",
        "do: wait-log 60 test: keyed main save",
        "do: grab screen " + shot,
        "do: mark main save",
        "do: menu mnu_file_exit",
        "open: " + zcn,
        "print_dialog: cancel",
        "print_dialog: cancel",
        "open: " + jpg,
        "print_dialog: cancel",
        "open: " + jpg,
        "save: ",
    });
    ASSERT_TRUE(inst->wait_for_log("mark: shown", 60000)) << log_text();
    ASSERT_TRUE(wait_until_active_window("Jacketeer " + app_version::text())) << log_text();
    XHand hand(display->display());
    ASSERT_TRUE(hand.ok()) << hand.why().toStdString();

    // Ctrl+O: the window's own Open reads the file into its list.
    ASSERT_NO_FATAL_FAILURE(press_and_wait(hand, {"Control_L", "o"}, "open"));
    EXPECT_EQ(lines("open-dialog: ").size(), 1) << log_text();
    EXPECT_TRUE(lines("needed: ").value(0).startsWith("needed: 1/Alien/False | 2/Brazil/True ; ")) << log_text();

    // Ctrl+S: its Save writes the list back to the file it came from.
    ASSERT_NO_FATAL_FAILURE(press_and_wait(hand, {"Control_L", "s"}, "save"));
    EXPECT_EQ(read_bytes(zcn), QByteArray("1,Alien,False\r\n2,Brazil,True\r\n9,Zardoz,False\r\n")) << log_text();
    EXPECT_TRUE(lines("save-dialog: ").isEmpty()) << log_text();

    // Ctrl+P and Ctrl+H: the list of the covers awaiting print, then of
    // those awaiting removal, each offered to the printer.
    ASSERT_NO_FATAL_FAILURE(press_and_wait(hand, {"Control_L", "p"}, "print"));
    EXPECT_EQ(lines("print-dialog: ").size(), 1) << log_text();
    QByteArray listed = read_bytes(print_list);
    EXPECT_TRUE(listed.contains("Alien") && listed.contains("Zardoz") && !listed.contains("Brazil"))
        << listed.toStdString();
    ASSERT_NO_FATAL_FAILURE(press_and_wait(hand, {"Control_L", "h"}, "removal"));
    EXPECT_EQ(lines("print-dialog: ").size(), 2) << log_text();
    listed = read_bytes(print_list);
    EXPECT_TRUE(listed.contains("Brazil") && !listed.contains("Alien")) << listed.toStdString();

    // Ctrl+Q: the window closes (the list was saved: nothing is asked).
    ASSERT_NO_FATAL_FAILURE(press_and_wait(hand, {"Control_L", "q"}, "exit"));
    EXPECT_EQ(lines("windows: "), QStringList{"windows: "}) << log_text();

    // The main window's own keys: Open Cover, Print of the cover it opened,
    // Save of a picture in an image window.
    ASSERT_NO_FATAL_FAILURE(press_and_wait(hand, {"Control_L", "o"}, "main open"));
    EXPECT_EQ(lines("open-dialog: ").size(), 2) << log_text();
    EXPECT_EQ(lines("windows: ").value(1), "windows: Cover 1 - Heat.jpg") << log_text();
    ASSERT_NO_FATAL_FAILURE(press_and_wait(hand, {"Control_L", "p"}, "main print"));
    EXPECT_EQ(lines("print-dialog: ").size(), 3) << log_text();
    ASSERT_TRUE(inst->wait_for_log("mark: editor", 60000)) << log_text();
    ASSERT_NO_FATAL_FAILURE(press_and_wait(hand, {"Control_L", "s"}, "main save"));
    EXPECT_EQ(lines("save-dialog: ").size(), 1) << log_text();

    ASSERT_TRUE(program->waitForFinished(60000)) << log_text();
    EXPECT_EQ(program->exitCode(), 0) << log_text();
    EXPECT_FALSE(QImage(opened).isNull());
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
