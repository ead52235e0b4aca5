#pragma once
// The multi jobs of the job queue (library/job_queue.h) in the multi
// window: queueing the side pane's selection, the batch engine of a
// multi-download or a multi-print of catalogue covers (one row per Varevu
// answer, rows whose cover is on disk at once), the multi-print of local
// files in one pass, and the summary that ends every kind of job.
//
// Rows whose cover is on disk are not handled one call level deeper per
// row: batch_next_cover called while a row is being handled only notes that
// the next row is due, and the outermost call takes the rows one after
// another in a loop. A job of 2000 such rows runs in constant stack depth.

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
// (a multi-upload: its first upload) from row 1.
void start_batch();
// Fetches the cover of row batch_index: from disk when its files are there,
// else through Varevu.
void batch_next_cover();
// Prints the cover of row batch_index that was just loaded, then goes on.
// Disc labels print two to a sheet: a label that waits in the window for
// the second half of its sheet stays there when the next row brings none
// (that row is marked 21064), pairs with the next label that comes, and
// prints alone when no row is left.
void print_step();
// The next row, or the summary after the last.
void batch_advance();
// The cover of the job's row has arrived and loaded (also one disc label of
// a sheet of two). A multi-download's summary counts these rows: one that
// was printed after it arrived shows its print in the list, but it was
// downloaded all the same.
void note_row_arrived(int row);
// Ends a job: the summary box of its kind and what follows it.
void batch_summary();
// The cover of row batch_index could not be fetched or shown: a multi-print
// goes through print_step (which marks the row), a multi-download marks the
// row with text 21064 and goes on with the next row.
void batch_row_failed();

// Prints the queued local files in one pass.
void print_local_queue();

// The test mode's "grab-multi FILE": saves a picture of the multi window
// with its frame and logs "multi: progress N | TITLE: STATUS | ...".
void register_batch_verbs();
