#pragma once
// The real jacketeer under a window manager, as on a desktop: openbox on a
// virtual X display of 1600 x 1000, over an installation whose store holds
// a user who has run this version before.

#include "app/app_version.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "platform/program_clock.h"
#include "support/program_e2e.h"
#include "support/program_state.h"
#include "support/site_files.h"
#include "support/window_manager.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRect>
#include <QRegularExpression>
#include <QString>

#include <memory>

class DesktopEndToEnd : public ProgramEndToEnd {
protected:
    DesktopEndToEnd() : ProgramEndToEnd(Screen::xvfb) {}

    // No installation when the display is missing: the test skips.
    void SetUp() override
    {
        reset_program_state();
        display = XvfbDisplay::for_test(XvfbDisplay::WhenMissing::skip, {"-screen", "0", "1600x1000x24"});
        if (!display)
            return;
        wm = std::make_unique<WindowManager>(display->display());
        ASSERT_TRUE(wm->ok()) << wm->why().toStdString() << " (scripts/deps.sh installs openbox)";
        inst = std::make_unique<Installation>();
        inst->use_display(display->display());
        inst->set_environment("HOME", inst->root());
    }

    void TearDown() override
    {
        wm.reset();
        ProgramEndToEnd::TearDown();
    }

    // The machine's record of this version installed, and a user who has
    // run it before in English.
    static void write_returning_user()
    {
        const QString key = reg_keys::jacketeer;
        reg_create_key(HKEY_LOCAL_MACHINE, key);
        reg_set_value(HKEY_LOCAL_MACHINE, key, "installed", "1");
        reg_set_value(HKEY_LOCAL_MACHINE, key, "version", app_version::text());
        reg_create_key(HKEY_CURRENT_USER, key);
        reg_set_value(HKEY_CURRENT_USER, key, "existing_user", "1");
        reg_set_value(HKEY_CURRENT_USER, key, "user_language", "English");
    }

    // settings.dat of a user who updated the catalogue just now and lists
    // the whole catalogue, with the given lines of [SETTINGS] besides.
    static void write_user_settings(const QString& more)
    {
        write_settings(
            "[REGISTRATION]\r\nLast_Update=" + program_clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
            "\r\n\r\n[SETTINGS]\r\nList_Frequency=0\r\nCover_Segment=Complete List\r\n" + more +
            "\r\n[Languages]\r\nEnglish=True\r\n");
    }

    // "places: window=X,Y,WxH side=... cover=..." as rectangles on the
    // screen by name; a hidden one is an empty rectangle.
    static QHash<QString, QRect> places(const QString& line)
    {
        static const QRegularExpression place(QStringLiteral("(\\w+)=(-?\\d+),(-?\\d+),(\\d+)x(\\d+)"));
        QHash<QString, QRect> out;
        for (const QRegularExpressionMatch& m : place.globalMatch(line)) {
            const auto n = [&m](int i) { return m.captured(i).toInt(); };
            out.insert(m.captured(1), QRect(n(2), n(3), n(4), n(5)));
        }
        return out;
    }

    std::unique_ptr<WindowManager> wm;
};
