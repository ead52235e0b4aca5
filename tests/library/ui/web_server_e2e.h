#pragma once
// The real jacketeer on a virtual X display with the real varevu against a
// local web server as the main host (the second host a dead address, a slow
// answer waited for rather than taken for a dead host), in English.

#include "app/language.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "support/local_servers.h"
#include "support/program_e2e.h"
#include "support/site_files.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <functional>
#include <memory>

// The server folder of the DVD covers, as requests name it.
inline const QString k_dvd = QStringLiteral("/content/jacketeersoft/dvd/");

// A user's single download from the catalogue face: the Download Module
// opened, the media type and the complete list chosen, the title clicked,
// Download pressed.
inline QStringList download_steps(const QString& title, const QString& type = QStringLiteral("DVD"))
{
    return {"do: menu mnu_view_download", "do: choose cmb_type " + type, "do: choose cmb_letter Complete List",
            "do: click lst_covers " + title, "do: press cmd_download"};
}

// The text of a message without its full stop: the start of the line that
// goes on with its cause and what was kept ("... could not be updated: the
// server answered HTTP 404. The cover list that was there is kept as it
// was.").
inline QString opening(const QString& text)
{
    return text.endsWith('.') ? text.chopped(1) : text;
}

// Log lines ("log: N TEXT") whose text starts with what.
inline int logged_opening(const QStringList& log, const QString& what)
{
    int n = 0;
    for (const QString& line : log)
        if (line.startsWith("log: ") && line.section(' ', 2).startsWith(what))
            ++n;
    return n;
}

class WebServerEndToEnd : public ProgramEndToEnd {
protected:
    WebServerEndToEnd() : ProgramEndToEnd(Screen::xvfb) {}

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        if (!inst)
            return;
        user_language = QStringLiteral("English");
        server = serve_main_web_host(*inst);
        ASSERT_TRUE(server->running()) << server->error().toStdString();
    }

    void TearDown() override
    {
        server.reset();
        ProgramEndToEnd::TearDown();
    }

    // Waits until pred holds, looking every 20 ms; false after timeout_ms.
    static bool wait_until(const std::function<bool()>& pred, int timeout_ms)
    {
        const QDeadlineTimer deadline(timeout_ms);
        while (!pred()) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(20);
        }
        return true;
    }

    // Log lines ("log: N TEXT") whose text is exactly what.
    static int logged(const QStringList& log, const QString& what)
    {
        int n = 0;
        for (const QString& line : log)
            if (line.startsWith("log: ") && line.section(' ', 2) == what)
                ++n;
        return n;
    }

    // A request the server holds while the user acts, the script's steps
    // between "do: wait-log ... held" and "do: wait-log ... released": once
    // asked says the server has been asked for what it holds, the program
    // is told held and acts; once acted says it has, while_held looks (when
    // given), the server lets the request go, the program is told released,
    // and the run ends within end_ms.
    struct Hold {
        std::function<bool()> asked;
        QString held;
        std::function<bool()> acted;
        QString released;
        std::function<void()> while_held = {};
        int asked_ms = 30000;
        int end_ms = 60000;
    };
    void hold_while_the_user_acts(const Hold& hold)
    {
        ASSERT_TRUE(wait_until(hold.asked, hold.asked_ms)) << log_text();
        tell_program(hold.held);
        ASSERT_TRUE(wait_until(hold.acted, 60000)) << log_text();
        if (hold.while_held)
            hold.while_held();
        server->clear_faults();
        tell_program(hold.released);
        ASSERT_TRUE(program->waitForFinished(hold.end_ms)) << log_text();
        EXPECT_EQ(program->exitCode(), 0);
    }

    // The settings the program saved at its exit.
    static SettingsRecord saved_settings()
    {
        const SettingsRecord before = settings;
        load_settings();
        const SettingsRecord out = settings;
        settings = before;
        return out;
    }

    std::unique_ptr<LocalHttpServer> server;
};
