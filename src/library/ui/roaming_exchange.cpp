/*
 * Starts the two exchanges of the wanted list and reports how each ended. Both starters go through
 * one helper, which hands the transfer owner a request together with the handler for its answer
 * and returns without waiting for that answer. The handler later sets the status text, writes the
 * log line and passes the ok flag on to the library's services.
 */
#include "library/ui/roaming_exchange.h"

#include "app/guarded.h"
#include "app/log.h"
#include "covers/cover_services.h"
#include "library/library_services.h"
#include "library/transfer.h"
#include "library/ui/downloads.h"

namespace {

void fetched(const TransferRequest&, const TransferAnswer& answer)
{
    if (answer.ok) {
        cover_library_services().set_needed_status_text(QStringLiteral("Retrieved Successfully"));
        add_log(QStringLiteral("Successfully Retrieved Covers Needed List"), 1);
    } else {
        cover_library_services().set_needed_status_text(QStringLiteral("Download Failed"));
        add_log(QStringLiteral("Failed to Retrieve Covers Needed List"), 1);
    }
    guarded("roaming list fetched", [&answer] { library_services().roaming_fetched(answer.ok); });
}

void sent(const TransferRequest&, const TransferAnswer& answer)
{
    if (answer.ok) {
        cover_library_services().set_needed_status_text(QStringLiteral("Uploaded Successfully"));
        add_log(QStringLiteral("Successfully Uploaded List to Server"), 1);
    } else {
        cover_library_services().set_needed_status_text(QStringLiteral("Upload Failed"));
        add_log(QStringLiteral("Failed to Upload List to Server"), 1);
    }
    guarded("roaming list sent", [&answer] { library_services().roaming_sent(answer.ok); });
}

// Only Start::sent counts as started. Any other result becomes false with no status text or log
// line written here, so telling the user is left to the caller.
bool start(TransferKind kind, const AnswerHandler& on_answer)
{
    TransferRequest request;
    request.kind = kind;
    request.title = QStringLiteral("roaming.zcn");
    transfer().set_context(transfer_context());
    return transfer().start(request, on_answer) == Transfer::Start::sent;
}

}  // namespace

bool start_roaming_fetch()
{
    return start(TransferKind::roaming_fetch, fetched);
}

bool start_roaming_send()
{
    return start(TransferKind::roaming_send, sent);
}
