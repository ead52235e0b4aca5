// Help > Freshen in the test process: the updater is asked for its wizard
// first, then the main window closes by the close box's road, so each open
// cover window runs its own close step. A window that refuses to close
// (an image window whose user keeps it) stops the road here, which keeps
// the test process alive and shows what ran before it.

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/updater_provider.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/print_ui_fixture.h"
#include "mainwindow/frm_main.h"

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

// Notes each wizard start with the cover windows still open at that moment.
class RecordingUpdater final : public UpdaterProvider {
public:
    explicit RecordingUpdater(QStringList* events) : m_events(events) {}
    bool start_wizard() override
    {
        *m_events << QStringLiteral("wizard with %1 cover windows").arg(frm_cover::shown_count());
        return true;
    }

private:
    QStringList* m_events;
};

using HelpFreshen = PrintUiFixture;

TEST_F(HelpFreshen, StartsTheWizardThenGivesEachCoverWindowItsCloseStep)
{
    QStringList events;
    ScopedProvider<UpdaterProvider> updater(std::make_unique<RecordingUpdater>(&events));
    main->show();
    open_cover_window();
    QPointer<frm_cover> cover = active_cover.data();
    cover->set_box({1200, 900, cover->Width(), cover->Height()});
    QMdiSubWindow* refusing = main->mdi()->addSubWindow(new RefusingChild);
    refusing->show();

    main->item("mnu_help_freshen")->trigger();
    settle();

    EXPECT_EQ(events, QStringList{"wizard with 1 cover windows"});
    // The cover window closed through its Unload, which stored its place.
    EXPECT_TRUE(cover.isNull());
    EXPECT_EQ(reg_get_value(HKEY_CURRENT_USER, reg_keys::cover_window, "left").toString(), "1200");
    EXPECT_EQ(reg_get_value(HKEY_CURRENT_USER, reg_keys::cover_window, "top").toString(), "900");
    // The refusal stopped the road before the unload step: nothing saved.
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(QFile::exists(root.program_dir() + "/settings.dat"));
}

}  // namespace
