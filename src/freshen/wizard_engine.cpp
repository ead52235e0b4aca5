#include "freshen/wizard_engine.h"

#include "app/site_config.h"
#include "freshen/choice_list.h"
#include "freshen/freshen_paths.h"
#include "freshen/installation.h"
#include "freshen/list_signature.h"
#include "freshen/package_request.h"
#include "freshen/update_list.h"
#include "net/async_get.h"
#include "net/http_fetch.h"
#include "net/package_download.h"
#include "platform/prompter.h"
#include "platform/test_mode.h"

#include <QDir>
#include <QStringList>

#include <cstdio>

namespace freshen {

namespace {

// A signature is a line of base64: anything longer is no signature of ours.
constexpr qint64 k_max_signature_bytes = 4096;

list_transfer transfer_of(const net::AsyncGet& get)
{
    return {get.error() == net::GetError::none, static_cast<int>(get.status()), get.body()};
}

}  // namespace

struct wizard_engine::state {
    net::AsyncGet* list_get = nullptr;
    net::AsyncGet* signature_get = nullptr;  // only while a public key is set
    bool list_started = false;
    net::PackageDownload* download = nullptr;
    int current_row = -1;
    qint64 done_kb = 0;
    qint64 total_kb = 0;
    qint64 current_kb = 0;
    QStringList failed_downloads;  // this run's download_failed_message of the rows not fetched
};

wizard_engine::wizard_engine(QObject* parent) : QObject(parent), m_state(std::make_unique<state>())
{
    m_state->list_get = new net::AsyncGet(max_update_list_bytes, this);
    m_state->download = new net::PackageDownload(this);
    connect(m_state->download, &net::PackageDownload::finished, this,
            [this](net::PackageResult) { download_finished(); });
    connect(m_state->download, &net::PackageDownload::progress, this, [this](qint64 bytes) {
        if (m_state->current_row >= 0 && on_progress)
            on_progress(bytes);
    });
}

wizard_engine::~wizard_engine()
{
    cancel();
}

bool wizard_engine::updates_verifiable()
{
    return !site_config::freshen_update_public_key().trimmed().isEmpty();
}

void wizard_engine::fetch_list()
{
    const std::optional<QString> url =
        net::web_url(site_config::freshen_update_server(), QStringLiteral("/content/freshen/UpdateList/updates.txt"));
    // Without an address nothing is asked: the list then fails as a server
    // that cannot be reached. Without a key no list could be verified, so
    // nothing is asked either (the wizard says so).
    if (!url || !updates_verifiable() || !m_state->list_get)
        return;
    m_state->list_started = true;
    m_state->list_get->start(*url, net::shared_transfer_settings());
    m_state->signature_get = new net::AsyncGet(k_max_signature_bytes, this);
    m_state->signature_get->start(*url + QStringLiteral(".sig"), net::shared_transfer_settings());
}

bool wizard_engine::list_busy() const
{
    return (m_state->list_get && m_state->list_get->busy()) ||
           (m_state->signature_get && m_state->signature_get->busy());
}

bool wizard_engine::read_list()
{
    list_transfer list;
    if (m_state->list_started && m_state->list_get)
        list = transfer_of(*m_state->list_get);
    std::optional<list_transfer> signature;
    if (m_state->signature_get)
        signature = transfer_of(*m_state->signature_get);
    const list_outcome outcome = accept_update_list(list, signature, site_config::freshen_update_public_key(), m_table);
    if (!outcome.loaded && on_status)
        on_status(outcome.status);
    return outcome.loaded;
}

std::vector<wizard_engine::offer> wizard_engine::build_choice_list(const scan_flags& found)
{
    const choice_list choices = freshen::build_choice_list(m_table, found);
    std::vector<offer> offers;
    for (const choice_item& item : choices.items)
        offers.push_back({item.row, item.text});
    if (choices.nothing_offered() && on_status)
        on_status(no_updates_status);
    return offers;
}

void wizard_engine::set_checked(int row, bool on)
{
    freshen::set_checked(m_table, row, on);
}

void wizard_engine::start_downloads()
{
    m_state->total_kb = sum_checked_kb(m_table);
    m_state->done_kb = 0;
    m_state->failed_downloads.clear();
    // A folder that cannot be made fails each package on its own.
    QDir().mkpath(updates_folder());
    start_next_download();
}

void wizard_engine::start_next_download()
{
    for (;;) {
        const int row = next_download_row(m_table);
        if (row < 0) {
            finish();
            return;
        }
        const update_row& r = m_table.rows[static_cast<std::size_t>(row)];
        // A signed list vouches for a package only through its SHA-256: with
        // a key set (and without one nothing gets here) a row without one is
        // never asked for, whatever require_checksum says.
        const bool require_checksum = updates_verifiable() || site_config::freshen_require_checksum();
        const std::optional<net::PackageRequest> request =
            package_request(r, site_config::freshen_update_server(), require_checksum, updates_folder());
        m_state->current_row = row;
        m_state->current_kb = request ? request->kb : 0;
        if (on_download_started)
            on_download_started(r.app, r.pkg, m_state->current_kb);
        if (request && m_state->download->start(*request, net::shared_transfer_settings()))
            return;
        // A row that may not be asked for fails without a request.
        fail_current();
    }
}

void wizard_engine::fail_current(const QString& reason)
{
    const update_row& r = m_table.rows[static_cast<std::size_t>(m_state->current_row)];
    m_state->failed_downloads.append(download_failed_message(r.pkg, reason));
    if (on_status)
        on_status(m_state->failed_downloads.last());
    book_download(m_table, m_state->current_row, false);
}

void wizard_engine::download_finished()
{
    if (m_state->current_row < 0)
        return;
    const net::PackageResult result = m_state->download->result();
    const QString& pkg = m_table.rows[static_cast<std::size_t>(m_state->current_row)].pkg;
    QString line = pkg + QLatin1Char(' ') + net::result_name(result);
    // A size failure says what was too large: the list's claim or the body.
    const QString reason = m_state->download->reason();
    if (!reason.isEmpty()) {
        line += QStringLiteral(": ") + reason;
        std::fprintf(stderr, "freshen: download of %s failed: %s\n", pkg.toLocal8Bit().constData(),
                     reason.toLocal8Bit().constData());
    }
    test_mode::log(QStringLiteral("freshen-download"), line);
    if (result == net::PackageResult::cancelled)
        return;
    if (result == net::PackageResult::ok) {
        book_download(m_table, m_state->current_row, true);
        m_state->done_kb += m_state->current_kb;
    } else {
        // A package that could not be kept (a full disk) says why; the other
        // failures keep their short message, the log has the details.
        fail_current(result == net::PackageResult::file_error ? reason : QString());
    }
    start_next_download();
}

void wizard_engine::finish()
{
    m_state->current_row = -1;
    const install_result result = install_updates(m_table, {updates_folder()});
    if (result.relaunch) {
        // The window goes with the relaunch: what failed in this run is
        // said before it, or the user would never see it.
        if (result.failure) {
            if (on_status)
                on_status(result.status);
            prompter().message(
                relaunch_failures_message(result.status, m_state->failed_downloads + result.row_messages),
                PromptButtons::ok);
        }
        if (!relaunch_freshen()) {
            const QString updater = updater_program();
            std::fprintf(stderr, "freshen: the updater could not be started: %s\n", updater.toLocal8Bit().constData());
            prompter().message(updater_not_started_message(updater), PromptButtons::ok);
        }
        if (on_finished)
            on_finished(true);
        return;
    }
    if (on_status)
        on_status(result.status);
    if (on_finished)
        on_finished(false);
}

qint64 wizard_engine::received_bytes() const
{
    return m_state->current_row < 0 ? 0 : m_state->download->received();
}

qint64 wizard_engine::done_kb() const
{
    return m_state->done_kb;
}

qint64 wizard_engine::total_kb() const
{
    return m_state->total_kb;
}

void wizard_engine::cancel()
{
    m_state->current_row = -1;
    m_state->download->cancel();
    // An AsyncGet stops its transfer when it goes (libcurl's progress call
    // comes about once a second, also while a server sends nothing) and
    // waits for its worker; waiting without the stop held the program
    // until the server's answer or the time limit.
    delete m_state->list_get;
    m_state->list_get = nullptr;
    delete m_state->signature_get;
    m_state->signature_get = nullptr;
}

}  // namespace freshen
