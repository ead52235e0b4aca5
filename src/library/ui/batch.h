#pragma once
// The multi jobs (library/job.h) over the multi window: queueing the side
// pane's selection, the engine of a multi-download or a multi-print of
// catalogue covers (one row per Varevu answer, rows whose cover is on disk
// at once), the multi-print of local files in one pass, and the end of every
// kind of job: its summary, or its cancel with the summary headed by why.
//
// Rows whose cover is on disk are not handled one call level deeper per
// row: a row that ends while another is being handled only notes that the
// next row is due, and the outermost call takes the rows one after another
// in a loop. A job of 2000 such rows runs in constant stack depth.

#include "library/job.h"

#include <QList>
#include <QString>

// The Download button in a batch mode: queues the selected catalogue titles
// (download mode) or files of the file face, then brings the queue into the
// list's order and gives the list the focus. A multi-download holds at most
// 25 rows (status text 21126), the queue 2000 (status text 21129); a title
// that may not name a file is logged and left out.
void queue_selection();

// The title a queued local file is shown under: its name without
// "_full.jpg" and ".jpg", every "_" a blank.
QString queued_file_title(const QString& file_name);

// Starts the confirmed multi-download or multi-print of catalogue covers
// (a multi-upload: start_upload_job) from the list's first row.
void start_batch();

// Prints the queued local files in one pass.
void print_local_queue();

// The rows of the multi window's list as a job takes them: each line's
// identity, title and source (the queue in the list's order).
QList<JobRow> listed_job_rows();

// Ends the running job with its summary box (and what follows its kind).
void finish_job();
// Stops the running job: its row out is cancelled, and its summary box,
// headed "NAME cancelled: why", says how far it came.
void cancel_job(const QString& why);
// While a job of catalogue covers or uploads runs, the multi window's
// button reads "Cancel" and stops it.
void set_job_button(bool running);

// Back to the state at start (tests).
void reset_batch();
