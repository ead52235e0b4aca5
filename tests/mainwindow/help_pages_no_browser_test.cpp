// Help > View the Jacketeer Homepage, Help > Goto Jacketeer Support Page
// and the about box's web site button with no browser to start: no xdg-open on the PATH (nor a BROWSER), or an
// xdg-open that runs and ends with an error because it found no browser.
// The user gets a message naming the page's address, instead of nothing on
// the screen. Once in the test process with the real message box (grabbed
// into the build folder's artifacts/mainwindow), then in the real jacketeer
// with its desktop URL opener and the scripted answer.

#include "main_window_fixture.h"

#include "platform/gui/gui_seams.h"
#include "support/env_guard.h"
#include "support/event_wait.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace {

// A folder for the PATH holding nothing but, when asked, an xdg-open that
// ends as one that found no browser does (exit code 3).
QString browserless_path(const QString& root, bool failing_xdg_open)
{
    const QString bin = root + (failing_xdg_open ? "/bin-failing" : "/bin-empty");
    QDir().mkpath(bin);
    if (failing_xdg_open) {
        QFile script(bin + "/xdg-open");
        EXPECT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                              QFileDevice::ExeOther);
    }
    return bin;
}

// Presses the first button of the first real message box that shows, as a
// user does, after noting its text and grabbing it.
class MessageBoxPresser : public QObject {
public:
    explicit MessageBoxPresser(QString grab_to) : m_grab_to(std::move(grab_to))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start(5);
    }
    QStringList texts;

private:
    void look()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible() || box == m_pressed)
                continue;
            texts << box->text();
            box->grab().save(m_grab_to);
            m_pressed = box;
            const QList<QAbstractButton*> buttons = box->buttons();
            if (!buttons.isEmpty())
                buttons.first()->click();
            else
                box->reject();
            return;
        }
    }

    QTimer m_timer;
    QString m_grab_to;
    QPointer<QMessageBox> m_pressed;
};

class HelpPagesWithoutBrowser : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        QFile site(root.program_dir() + "/site.ini");
        ASSERT_TRUE(site.open(QIODevice::WriteOnly | QIODevice::Truncate));
        site.write("[Site]\r\nweb_site=https://covers.example.org\r\n");
        site.close();
        env.unset("BROWSER");
        env.unset("DEFAULT_BROWSER");
        prompter_.set_parent(main.get());
        set_prompter(&prompter_);
        set_url_opener(&opener_);
    }
    void TearDown() override
    {
        set_prompter(&prompts);
        set_url_opener(&urls);
        env.restore();
        MainWindowFixture::TearDown();
    }

    EnvGuard env;
    WidgetPrompter prompter_;
    DesktopUrlOpener opener_;
};

TEST_F(HelpPagesWithoutBrowser, TheRealMessageBoxNamesTheAddress)
{
    struct Case {
        const char* name;
        const char* item;
        bool failing_xdg_open;
        QString address;
    };
    const Case cases[] = {
        {"home page, no xdg-open", "mnu_help_homepage", false, "https://covers.example.org/"},
        {"support page, xdg-open finds no browser", "mnu_help_support", true,
         "https://covers.example.org/modules.php?name=Forums&file=viewforum&f=1"},
    };
    // (On the offscreen platform Qt's own browser search finds nothing
    // either: only the real program below, on a display, tells an
    // xdg-open that is run and watched from one that Qt starts blindly.)
    show_main();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.set("PATH", browserless_path(root.root(), c.failing_xdg_open));
        const QString shot = fresh_artifact("mainwindow", QStringLiteral("no_browser_%1.png").arg(c.item));
        MessageBoxPresser presser(shot);
        main->item(c.item)->trigger();
        // The box of a failing xdg-open comes once it has ended.
        ASSERT_TRUE(run_events_until([&] { return !presser.texts.isEmpty(); }, 20000));
        ASSERT_EQ(presser.texts.size(), 1);
        EXPECT_TRUE(presser.texts.first().contains(c.address)) << presser.texts.first().toStdString();
        EXPECT_FALSE(QImage(shot).isNull());
    }
}

class HelpPagesWithoutBrowserEndToEnd : public ProgramEndToEnd {};

TEST_F(HelpPagesWithoutBrowserEndToEnd, TheMenuItemsNameTheAddressInAMessage)
{
    struct Case {
        const char* name;
        QStringList steps;  // up to the press that opens the page
        QStringList after;  // once the message has been answered
        bool failing_xdg_open;
        const char* page;   // after the site's address
        const char* visit;  // the log line of the visit, if the command writes one
    };
    const Case cases[] = {
        {"home page, no xdg-open", {"do: menu mnu_help_homepage"}, {}, false, "", "Accessing Jacketeer Homepage"},
        {"support page, xdg-open finds no browser",
         {"do: menu mnu_help_support"},
         {},
         true,
         "modules.php?name=Forums&file=viewforum&f=1",
         "Accessing the Support Site"},
        {"about box's web site button, xdg-open finds no browser",
         {"do: menu mnu_help_about", "do: on-modal press cmd_website 0"},
         {"do: on-modal close"},
         true,
         "",
         nullptr},
    };
    inst->set_environment("JACKETEER_URL_OPENER", "desktop");
    inst->unset_environment("BROWSER");
    inst->unset_environment("DEFAULT_BROWSER");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inst->set_environment("PATH", browserless_path(inst->root(), c.failing_xdg_open));
        const QString shot = fresh_artifact("mainwindow", QStringLiteral("no_browser_%1_e2e.png").arg(++n));
        const QStringList log = run(QStringList{"message: OK"} + c.steps +
                                    QStringList{"do: wait-log 20 prompt: No web browser", "do: grab " + shot} +
                                    c.after + QStringList{"do: menu mnu_file_exit"});
        const std::string all = log.join('\n').toStdString();
        EXPECT_EQ(lines(log, "do: "), QStringList{}) << all;
        const QStringList opened = lines(log, "open-url: ");
        ASSERT_EQ(opened.size(), 1) << all;
        const QString address = opened.first().mid(QStringLiteral("open-url: ").size());
        EXPECT_TRUE(address.startsWith("http://")) << all;
        EXPECT_TRUE(address.endsWith("/" + QString::fromLatin1(c.page))) << all;
        const QStringList prompts = lines(log, "prompt: ");
        ASSERT_EQ(prompts.size(), 1) << all;
        EXPECT_TRUE(prompts.first().contains(address)) << all;
        EXPECT_EQ(lines(log, "open-url-failed: ").size(), c.failing_xdg_open ? 1 : 0) << all;
        if (c.visit)
            EXPECT_FALSE(lines(log, QStringLiteral("log: ")).filter(c.visit).isEmpty()) << all;
        EXPECT_FALSE(QImage(shot).isNull());
    }
}

}  // namespace
