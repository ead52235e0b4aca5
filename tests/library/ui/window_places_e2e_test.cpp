// The real jacketeer program on a virtual X display: the wanted-covers
// window and a cover window moved by the user come back where they were at
// the next start. The first run ends by the main window's close box (each
// child window's own close step runs), the second by File > Exit (no child
// window's close step runs). The screen of the second and third start is
// kept in the build folder's artifacts/library for a person to look at.

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

namespace {

class WindowPlacesEndToEnd : public ProgramEndToEnd {
protected:
    WindowPlacesEndToEnd() : ProgramEndToEnd(Screen::xvfb) {}

    static QString needed_value(const char* name)
    {
        return reg_get_text(HKEY_CURRENT_USER, reg_keys::cover_needed, QString::fromLatin1(name));
    }
    static QString cover_value(const char* name)
    {
        return reg_get_text(HKEY_CURRENT_USER, reg_keys::cover_window, QString::fromLatin1(name));
    }
};

TEST_F(WindowPlacesEndToEnd, MovedWindowsComeBackWhereTheyWereAfterARestart)
{
    const QString after_close_box = artifacts_dir("library") + "/window_places_after_close_box.png";
    const QString after_exit = artifacts_dir("library") + "/window_places_after_file_exit.png";
    QFile::remove(after_close_box);
    QFile::remove(after_exit);

    // Both windows moved, the program closed by its close box.
    const QStringList first = run({
        "do: menu mnu_tool_cneeded",
        "do: needed move 120 90",
        "do: menu mnu_file_new_cover",
        "do: cover-move 200 150",
        "do: needed place",
        "do: cover-place",
        "do: close",
    });
    ASSERT_EQ(lines(first, "needed-place: "), QStringList{"needed-place: 120,90 shown=yes"}) << log_text();
    ASSERT_EQ(lines(first, "cover-place: "), QStringList{"cover-place: 200,150"}) << log_text();
    EXPECT_EQ(needed_value("frm_left"), "1800");
    EXPECT_EQ(needed_value("frm_top"), "1350");
    EXPECT_EQ(cover_value("left"), "3000");
    EXPECT_EQ(cover_value("top"), "2250");

    // Both back there; the wanted window moved again, the program ended by
    // File > Exit.
    const QStringList second = run({
        "do: menu mnu_tool_cneeded",
        "do: needed place",
        "do: menu mnu_file_new_cover",
        "do: cover-place",
        "do: grab screen " + after_close_box,
        "do: needed move 60 200",
        "do: menu mnu_file_exit",
    });
    EXPECT_EQ(lines(second, "needed-place: "), QStringList{"needed-place: 120,90 shown=yes"}) << log_text();
    EXPECT_EQ(lines(second, "cover-place: "), QStringList{"cover-place: 200,150"}) << log_text();
    EXPECT_EQ(needed_value("frm_left"), "900");
    EXPECT_EQ(needed_value("frm_top"), "3000");

    const QStringList third = run({
        "do: menu mnu_tool_cneeded",
        "do: needed place",
        "do: grab screen " + after_exit,
        "do: menu mnu_file_exit",
    });
    EXPECT_EQ(lines(third, "needed-place: "), QStringList{"needed-place: 60,200 shown=yes"}) << log_text();

    for (const QString& png : {after_close_box, after_exit}) {
        const QImage shot(png);
        ASSERT_FALSE(shot.isNull()) << png.toStdString();
        EXPECT_GT(shot.width(), 400);
    }
}

}  // namespace
