#pragma once
// The exchange of the roaming wanted list with the user's FTP account
// through Varevu (the transfer owner, library/transfer.h): its fetch
// ("covers_needed" = "Retrieve", answered in "get_success") and its send of
// "roaming.zcn" as it is in the program folder ("file_type" =
// "Covers_Needed", "covers_needed" = "Upload", answered in
// "upload_success"). The wanted window asks whether the exchange may start
// (library/meetings.h) before it starts one; the answer goes to the
// window's status bar and the log, and then to the window's list
// (roaming_fetched, roaming_sent of the library's services), also when the
// window has closed meanwhile.

// Sends the fetch's request; false, with nothing out, when it could not be
// sent.
bool start_roaming_fetch();
// The same for the send.
bool start_roaming_send();
