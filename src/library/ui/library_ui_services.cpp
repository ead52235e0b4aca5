#include "library/ui/library_ui_services.h"

#include "app/main_window_host.h"
#include "library/library_provider.h"
#include "library/ui/catalogue_update.h"
#include "library/ui/downloads.h"
#include "library/ui/open_files.h"
#include "platform/script_verbs.h"
#include "platform/test_mode.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

// The library's operations that need the windows; the catalogue reading and
// the defaults of the later jobs stay the base class's.
class LibraryWindowsProvider final : public LibraryProvider {
public:
    void check_up2date(bool& flag) override { ::check_up2date(flag); }
    void update_cover_list() override { ::update_cover_list(); }
    void open_file() override { ::open_file(); }
    void do_download() override { ::do_download(); }
    void end_access() override { ::end_access(); }
    void stop_transfer_timers() override { ::stop_transfer_timers(); }
};

// The scripted commands of the downloads: "download" presses the side
// pane's Download button as a user would; "wait-transfer SECONDS" lets the
// program run until the download poll has ended (or the time is up, which
// logs "wait-timeout: transfer").
void register_library_verbs()
{
    script_verbs::add_verb(QStringLiteral("download"), [](const QStringList&, const QString&) {
        QWidget* window = main_host().dialog_owner();
        auto* button = window ? window->findChild<QAbstractButton*>(QStringLiteral("cmd_download")) : nullptr;
        if (button)
            button->click();
        else
            test_mode::log(QStringLiteral("do"), QStringLiteral("download: there is no Download button"));
    });
    script_verbs::add_verb(QStringLiteral("wait-transfer"), [](const QStringList& words, const QString&) {
        const QDeadlineTimer deadline(qint64(words.value(1, QStringLiteral("30")).toDouble() * 1000));
        QEventLoop loop;
        QTimer check;
        check.setInterval(50);
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (!download_poll_active() || deadline.hasExpired())
                loop.quit();
        });
        check.start();
        if (download_poll_active())
            loop.exec();
        test_mode::log(download_poll_active() ? QStringLiteral("wait-timeout") : QStringLiteral("waited"),
                       QStringLiteral("transfer"));
    });
}

}  // namespace

void install_library_services()
{
    Provider<LibraryProvider>::install(std::make_unique<LibraryWindowsProvider>());
    register_library_verbs();
}
