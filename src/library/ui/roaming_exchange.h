#pragma once
// The exchange of the roaming wanted list with the user's FTP account
// through Varevu: its fetch (read by the download poll) and its send (read
// by the upload poll). Each holds Varevu's one request slot
// (library/transfer_state.h) from its request until its answer has been
// taken, with the request's mark, so that it never crosses a cover's
// download or upload and an answer is taken only for the request it
// answers. The wanted window asks whether the slot is free before it
// starts one.

// Writes the fetch's request ("covers_needed" = "Retrieve"), starts Varevu
// and the download poll; false, with the slot free again and nothing left
// in it, when Varevu could not be started.
bool start_roaming_fetch();
// The same for the send of "roaming.zcn" as it is in the program folder
// ("file_type" = "Covers_Needed", "covers_needed" = "Upload"), read by
// the upload poll.
bool start_roaming_send();
// What the download poll asks while the fetch holds the slot: whether its
// own answer is in (an answer to another request is not taken; a Varevu of
// ours that ended without a word answers "False"). Then the poll stops and
// roaming_fetch_finished ends the fetch and hands the result to the wanted
// window.
bool take_roaming_fetch_answer();
void roaming_fetch_finished();
