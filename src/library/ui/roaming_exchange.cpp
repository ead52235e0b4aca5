#include "library/ui/roaming_exchange.h"

#include "app/guarded.h"
#include "app/log.h"
#include "app/request_values.h"
#include "covers/cover_services.h"
#include "library/library_services.h"
#include "library/transfer_state.h"
#include "library/ui/downloads.h"
#include "library/ui/uploads.h"

#include <utility>

namespace {

// An answer for another request has been logged for the fetch out now.
bool g_roaming_foreign_answer_seen = false;

}  // namespace

bool start_roaming_fetch()
{
    transfer_slot().take(TransferState::roaming_fetch);
    // An old result would end the fetch at once.
    varevu::delete_request_values({"get_success"});
    mark_request();
    varevu::write_request_value(QStringLiteral("covers_needed"), QStringLiteral("Retrieve"));
    if (!start_varevu()) {
        varevu::delete_request_values({"covers_needed"});
        transfer_slot().end();
        return false;
    }
    g_roaming_foreign_answer_seen = false;
    start_download_poll();
    return true;
}

bool start_roaming_send()
{
    transfer_slot().take(TransferState::roaming_send);
    varevu::delete_request_values({"upload_success"});
    mark_request();
    varevu::write_request_value(QStringLiteral("file_type"), QStringLiteral("Covers_Needed"));
    varevu::write_request_value(QStringLiteral("covers_needed"), QStringLiteral("Upload"));
    if (!start_varevu()) {
        varevu::delete_request_values({"file_type", "covers_needed"});
        transfer_slot().end();
        return false;
    }
    start_upload_poll();
    return true;
}

bool take_roaming_fetch_answer()
{
    // Asked before the result is read: a Varevu of ours that had ended by
    // then has written whatever it was going to write.
    const bool may_answer = own_varevu_may_answer();
    transfer_result = varevu::request_text("get_success");
    if (!transfer_result.isEmpty() && !transfer_slot().answers(varevu::request_text("answer_mark"))) {
        if (!std::exchange(g_roaming_foreign_answer_seen, true))
            add_log(QStringLiteral("An answer for another request was ignored"), 2);
        transfer_result.clear();
    }
    if (!transfer_result.isEmpty())
        return true;
    if (may_answer)
        return false;
    // Ours ended without a word (it was ended, or failed): the wanted window
    // is told rather than left waiting.
    log_no_answer(QStringLiteral("the wanted list's fetch"));
    transfer_result = varevu::bool_text(false);
    return true;
}

void roaming_fetch_finished()
{
    g_roaming_foreign_answer_seen = false;
    transfer_slot().end();
    varevu::delete_request_values({"covers_needed", "get_success"});
    const bool ok = transfer_result == QLatin1String("True");
    if (ok) {
        cover_library_services().set_needed_status_text(QStringLiteral("Retrieved Successfully"));
        add_log(QStringLiteral("Successfully Retrieved Covers Needed List"), 1);
    } else {
        cover_library_services().set_needed_status_text(QStringLiteral("Download Failed"));
        add_log(QStringLiteral("Failed to Retrieve Covers Needed List"), 1);
    }
    guarded("roaming list fetched", [ok] { library_services().roaming_fetched(ok); });
}
