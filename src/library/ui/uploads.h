#pragma once
// Cover uploads through Varevu: Tools > Upload a Cover (one file), the
// multi-upload of the job queue, and the upload poll (tmr_upload, once a
// second) that also reports the send of the roaming wanted list.

// Tools > Upload a Cover.
void upload_cover();
// Sends the file of queue row batch_index.
void upload_next();
// A multi-upload's step after a result: the row's status, uploads.hst, the
// next row or the summary.
void upload_finished();

// One tick of the upload poll, and whether the poll is on. The send of the
// roaming wanted list (file_type "Covers_Needed") turns the poll on with
// start_upload_poll after it started Varevu.
void upload_poll_tick();
void start_upload_poll();
bool upload_poll_active();

// Back to the state at start (tests).
void reset_uploads();
