// Help > Freshen in the test process: the main window's close questions come
// first. Each open child window gets its own close step (a cover window
// stores its placement); one that refuses (an image window whose user keeps
// it) keeps the program open and nothing is started. Once every window has
// closed, the settings are saved, the main window closes and only then is
// the updater asked for its wizard, just before the process ends (a
// throwing hook here, so the test process lives on).

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/updater_provider.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/print_ui_fixture.h"
#include "mainwindow/frm_main.h"
#include "platform/process.h"

#include <QCloseEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

namespace {

class RefusingChild : public QWidget {
protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

struct FreshenProcessEnded {
    int code = 0;
};

// Notes each wizard start with what was still open and saved at that moment.
class RecordingUpdater final : public UpdaterProvider {
public:
    RecordingUpdater(QStringList* events, const QString& settings_file, const QWidget* main_window)
        : m_events(events), m_settings_file(settings_file), m_main(main_window)
    {
    }
    bool start_wizard() override
    {
        *m_events << QStringLiteral("wizard with %1 cover windows, settings %2, main window %3")
                         .arg(frm_cover::shown_count())
                         .arg(QFile::exists(m_settings_file) ? "saved" : "not saved")
                         .arg(m_main->isVisible() ? "shown" : "closed");
        return true;
    }

private:
    QStringList* m_events;
    QString m_settings_file;
    const QWidget* m_main;
};

using HelpFreshen = PrintUiFixture;

TEST_F(HelpFreshen, CloseStepsComeFirstAndTheWizardStartsOnlyWhenEveryWindowClosed)
{
    struct Case {
        const char* name;
        bool refusing_window;
        QStringList events;  // the wizard starts, with what was open then
        bool ended;
    };
    const Case cases[] = {
        {"a window stays open", true, {}, false},
        {"every window closes", false, {"wizard with 0 cover windows, settings saved, main window closed"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(root.program_dir() + "/settings.dat");
        reg_delete_value(HKEY_CURRENT_USER, reg_keys::cover_window, "left");
        log.clear();
        QStringList events;
        ScopedProvider<UpdaterProvider> updater(
            std::make_unique<RecordingUpdater>(&events, root.program_dir() + "/settings.dat", main.get()));
        set_end_process_hook([](int code) { throw FreshenProcessEnded{code}; });
        main->show();
        open_cover_window();
        QPointer<frm_cover> cover = active_cover.data();
        cover->set_box({1200, 900, cover->Width(), cover->Height()});
        QPointer<QMdiSubWindow> refusing;
        if (c.refusing_window) {
            refusing = main->mdi()->addSubWindow(new RefusingChild);
            refusing->show();
        }

        bool ended = false;
        try {
            main->item("mnu_help_freshen")->trigger();
        } catch (const FreshenProcessEnded& e) {
            ended = true;
            EXPECT_EQ(e.code, 0);
        }
        set_end_process_hook({});
        settle();

        EXPECT_EQ(ended, c.ended);
        EXPECT_EQ(events, c.events);
        // The cover window closed through its Unload, which stored its
        // place, in both cases: the close steps ran before anything else.
        EXPECT_TRUE(cover.isNull());
        EXPECT_EQ(reg_get_value(HKEY_CURRENT_USER, reg_keys::cover_window, "left").toString(), "1200");
        EXPECT_EQ(reg_get_value(HKEY_CURRENT_USER, reg_keys::cover_window, "top").toString(), "900");
        // A refusal stops the road before the unload step: nothing saved,
        // the program stays, and the log says why nothing started.
        EXPECT_EQ(main->isVisible(), !c.ended);
        EXPECT_EQ(QFile::exists(root.program_dir() + "/settings.dat"), c.ended);
        EXPECT_EQ(log.filter("Freshen was not started: a window stayed open").size(), c.refusing_window ? 1 : 0)
            << log.join('\n').toStdString();
        if (refusing)
            delete refusing->widget(), delete refusing.data();
    }
}

}  // namespace
