// The real jacketeer program on a virtual X display (Xvfb), as the window
// system sees it: the caption a desktop shows, the icon it gets, the splash
// in the middle of the screen, and the language chooser's window functions.
// The X side is read with xprop and xwininfo (x11-utils). Pictures are kept
// in the build folder's artifacts/look for a person to look at.

#include "support/motif_hints.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <memory>
#include <string>

namespace {

class DesktopLook : public ProgramEndToEnd {
protected:
    DesktopLook() : ProgramEndToEnd(Screen::xvfb) {}

    void SetUp() override
    {
        if (QStandardPaths::findExecutable("xprop").isEmpty() || QStandardPaths::findExecutable("xwininfo").isEmpty())
            GTEST_SKIP() << "xprop and xwininfo (x11-utils) are not installed";
        ProgramEndToEnd::SetUp();
        if (!inst)
            return;
        inst->set_environment("HOME", inst->root());
    }

    // "NAME(TYPE) = VALUE", as xprop prints a window's property.
    std::string property(const QString& window, const QString& name) const
    {
        return x_tool("xprop", {"-id", window, name}).trimmed().toStdString();
    }
};

TEST_F(DesktopLook, CaptionIconAndSplashAsTheWindowSystemShowsThem)
{
    const QString dir = artifacts_dir("look");
    const QString splash_shot = dir + "/splash_screen.png";
    const QString window_shot = dir + "/main_window.png";
    const QString titled_shot = dir + "/main_window_titled.png";
    const QString icon_shot = dir + "/main_window_icon.png";
    const QString screen_shot = dir + "/screen.png";
    for (const QString& f : {splash_shot, window_shot, titled_shot, icon_shot, screen_shot})
        QFile::remove(f);
    start({
        "splash_grab: " + splash_shot,
        "do: grab " + window_shot,
        "do: grab titled " + titled_shot,
        "do: grab icon " + icon_shot,
        "do: grab screen " + screen_shot,
        // Last: once it is in the log, the pictures are written.
        "do: report window",
    });
    ASSERT_TRUE(inst->wait_for_log("window: ", 30000)) << log_text();
    const QStringList log = inst->log_lines();

    // The caption as the window manager reads it: the program's own, with
    // nothing appended.
    const QString id = log[index_of_prefix(log, "window: ")].section(' ', 1, 1);
    EXPECT_EQ(property(id, "_NET_WM_NAME"), "_NET_WM_NAME(UTF8_STRING) = \"Jacketeer 4.0.0\"");
    EXPECT_EQ(property(id, "WM_CLASS"), "WM_CLASS(STRING) = \"jacketeer\", \"Jacketeer\"");
    // The icon goes to the window manager in its small and large sizes.
    const std::string icon = property(id, "_NET_WM_ICON");
    EXPECT_NE(icon.find("Icon (16 x 16)"), std::string::npos) << icon.substr(0, 200);
    EXPECT_NE(icon.find("Icon (128 x 128)"), std::string::npos) << icon.substr(0, 200);

    // The splash stood in the middle of the screen's work area, and the
    // screen showed it there.
    const int splash_line = index_of_prefix(log, "splash: ");
    ASSERT_GE(splash_line, 0) << log_text();
    static const QRegularExpression place(
        QStringLiteral("^splash: (-?\\d+),(-?\\d+) (\\d+)x(\\d+) on (-?\\d+),(-?\\d+) (\\d+)x(\\d+)$"));
    const QRegularExpressionMatch m = place.match(log[splash_line]);
    ASSERT_TRUE(m.hasMatch()) << log[splash_line].toStdString();
    const auto n = [&m](int i) { return m.captured(i).toInt(); };
    const QRect splash(n(1), n(2), n(3), n(4));
    const QRect area(n(5), n(6), n(7), n(8));
    EXPECT_EQ(splash.size(), QSize(500, 500));
    EXPECT_EQ(splash.left(), area.left() + area.width() / 2 - 250);
    EXPECT_EQ(splash.top(), area.top() + area.height() / 2 - 250);
    const QImage screen(splash_shot);
    ASSERT_FALSE(screen.isNull()) << splash_shot.toStdString();
    EXPECT_EQ(screen.size(), area.size());
    // The splash picture's dark ground above its white status line.
    const QRgb ground = screen.pixel(splash.left() + 300, splash.top() + 330);
    const QRgb status = screen.pixel(splash.left() + 300, splash.top() + 352);
    EXPECT_LT(qGray(ground), 80);
    EXPECT_EQ(status, qRgb(255, 255, 255));

    // The pictures a person looks at.
    for (const QString& f : {window_shot, titled_shot, icon_shot, screen_shot})
        EXPECT_FALSE(QImage(f).isNull()) << f.toStdString();
}

TEST_F(DesktopLook, LanguageChooserOffersNoMinimiseOrMaximise)
{
    // Outside the scripted mode the first start asks for the language and
    // waits: the chooser stays up until the test ends the program.
    inst->set_environment("JACKETEER_TEST_SCRIPT", "");
    start({});
    const QString id = window_named("Select Language Translation", 30000);
    ASSERT_FALSE(id.isEmpty());

    const QString hints = QString::fromStdString(property(id, "_MOTIF_WM_HINTS"));
    static const QRegularExpression values(QStringLiteral("= (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)"));
    const QRegularExpressionMatch m = values.match(hints);
    ASSERT_TRUE(m.hasMatch()) << hints.toStdString();
    const unsigned flags = m.captured(1).toUInt(nullptr, 16);
    const unsigned functions = m.captured(2).toUInt(nullptr, 16);
    const unsigned decorations = m.captured(3).toUInt(nullptr, 16);
    // The functions are given, and neither minimise nor maximise is among
    // them ("all" would turn the list into the ones left out).
    ASSERT_TRUE(flags & k_hints_functions) << hints.toStdString();
    EXPECT_FALSE(functions & k_func_all) << hints.toStdString();
    EXPECT_FALSE(functions & (k_func_minimize | k_func_maximize)) << hints.toStdString();
    if (flags & k_hints_decorations) {
        EXPECT_FALSE(decorations & k_decor_all) << hints.toStdString();
        EXPECT_FALSE(decorations & (k_decor_minimize | k_decor_maximize)) << hints.toStdString();
    }
    // A fixed size, which window managers also read as "not maximisable".
    const QString size = QString::fromStdString(property(id, "WM_NORMAL_HINTS"));
    static const QRegularExpression min(QStringLiteral("minimum size: (\\d+ by \\d+)"));
    static const QRegularExpression max(QStringLiteral("maximum size: (\\d+ by \\d+)"));
    ASSERT_TRUE(min.match(size).hasMatch()) << size.toStdString();
    EXPECT_EQ(min.match(size).captured(1), max.match(size).captured(1)) << size.toStdString();
}

}  // namespace
