#pragma once
// The Download button and the download engine behind it: the request to
// Varevu, the poll of its result values, the end of a download and the
// cancel.

// The Download button (also the double-clicks of the side pane's lists).
void do_download();
// Downloads the title selected in the catalogue list into the active cover
// window.
void download_selected();
// Sends the request for server_name of Download_Mode and starts the poll.
void start_download();
// Ends a cover download: reads and clears the result, loads the images,
// reports and hands over to a running job.
void download_finished();
// Ends the Varevu processes this program started.
void end_access();
// The download poll and the pause off.
void stop_transfer_timers();
// Starts Varevu with its request argument; false when it could not be
// started. Shared by the cover and the catalogue requests.
bool start_varevu();
// Turns the download poll on.
void start_download_poll();
// A downloaded image that would not load has been deleted: fetches the
// cover once more, or reports text 21077 when it was fetched again already.
void refetch_after_failed_load();
