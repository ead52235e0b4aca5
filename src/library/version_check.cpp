#include "library/version_check.h"

#include "app/app_state.h"
#include "app/installation_check.h"
#include "app/language.h"
#include "app/settings.h"
#include "app/site_config.h"
#include "app/start_phase.h"
#include "net/url_path.h"
#include "platform/test_mode.h"

#include <utility>

namespace {

constexpr int k_tick_ms = 1000;
// A version list is a few lines; a page far beyond that is not one.
constexpr qint64 k_list_max_bytes = qint64(256) << 10;

}  // namespace

QUrl version_list_url(const QString& update_server)
{
    return net::site_url(update_server, QStringLiteral("/content/freshen2/UpdateList/versions.txt"));
}

VersionCheck::VersionCheck(VersionCheckSteps steps, std::function<void(const QString&)> show_message)
    : m_steps(std::move(steps)), m_show_message(std::move(show_message)), m_get(k_list_max_bytes)
{
    m_timer.setInterval(k_tick_ms);
    connect(&m_timer, &QTimer::timeout, this, &VersionCheck::tick);
}

void VersionCheck::check_for_updates()
{
    if (waiting() || m_deferred || m_request_waiting)
        return;
    // At the first start after an installation the companions are still
    // recording their versions: the gate waits for them, for a while.
    m_deferred = true;
    after_registrations(this, QStringLiteral("version-gate"), [this] {
        m_deferred = false;
        check_now();
    });
}

void VersionCheck::check_now()
{
    if (!check_access_version(m_show_message))
        return;
    startup_done = true;
    if (!settings.Check_Update) {
        test_mode::log(QStringLiteral("version-check"), QStringLiteral("off"));
        m_steps.set_status(get_text(QStringLiteral("21001")));
        return;
    }
    const QUrl url = version_list_url(site_config::update_server());
    test_mode::log(QStringLiteral("version-check"), QString::fromLatin1(url.toEncoded()));
    // The request is sent once the start-up has reached "ready": the
    // transfer loads the network library, which the start does not need.
    m_request_waiting = true;
    start_phase::after_start(this, [this, url] {
        m_request_waiting = false;
        request(url);
    });
}

void VersionCheck::request(const QUrl& url)
{
    // An address that cannot be asked is a server that cannot be reached:
    // the comparison runs over no records, as after a closed port.
    if (!url.isValid() || !m_get.start(QString::fromLatin1(url.toEncoded()))) {
        offer_newer_version(version_answer_records(0, {}, m_steps), m_steps);
        return;
    }
    m_timer.start();
}

void VersionCheck::tick()
{
    if (m_get.busy())
        return;
    m_timer.stop();
    const long status = m_get.error() == net::GetError::none ? m_get.status() : 0;
    const QString page = QString::fromUtf8(m_get.body());
    offer_newer_version(version_answer_records(static_cast<int>(status), page, m_steps), m_steps);
}
