#pragma once
// The multi jobs of the job queue (library/job_queue.h) in the multi
// window: queueing the side pane's selection, the batch engine of a
// multi-download or a multi-print of catalogue covers (one row per Varevu
// answer, rows whose cover is on disk at once), the multi-print of local
// files in one pass, and the summary that ends every kind of job.

// The Download button in a batch mode: queues the selected catalogue titles
// or files of the file face, then brings the queue into the list's order.
void queue_selection();

// Starts the confirmed multi-download or multi-print of catalogue covers
// (a multi-upload: its first upload) from row 1.
void start_batch();
// Fetches the cover of row batch_index: from disk when its files are there,
// else through Varevu.
void batch_next_cover();
// Prints the cover of row batch_index that was just loaded, then goes on.
void print_step();
// The next row, or the summary after the last.
void batch_advance();
// Ends a job: the summary box of its kind and what follows it.
void batch_summary();

// Prints the queued local files in one pass.
void print_local_queue();
