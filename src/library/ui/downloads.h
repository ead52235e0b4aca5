#pragma once
// The Download button and the download engine behind it: the request to
// Varevu, the poll of its result values, the end of a download and the
// cancel.
//
// A request is a set of values under Varevu's registry key; Varevu is
// started hidden with the one argument "jacketeer", and the download poll
// (tmr_download, once a second) reads its answer. The same poll ends the
// catalogue request (catalogue_update.h) and the fetch of the roaming
// wanted list. Everything runs on the main window's thread; nothing waits
// for Varevu.

#include <QString>

#include <functional>

class QObject;

// The Download button (also the double-clicks of the side pane's lists):
// cancels a running download, downloads the selected title into a cover
// window, or opens the selected files of the file face.
void do_download();
// Downloads the title selected in the catalogue list into the active cover
// window.
void download_selected();
// Downloads the catalogue title into the active cover window.
void download_title(const QString& title);
// Sends the request for server_name of Download_Mode and starts the poll.
// While a catalogue request runs the cover (a batch row's) waits for it
// (status line, the Download button cancels) and is sent when it ends; the
// Download button itself refuses a single download then, with the same
// status line.
void start_download();
// Ends a cover download: reads and clears the result, loads the images,
// reports and hands over to a running job.
void download_finished();
// Ends a cover whose images are all on disk already, at once and without
// Varevu: the single download's and a batch row's road. While the
// catalogue's request is out its request values are left alone.
void finish_from_disk();
// Ends the Varevu processes this program started (never another one).
void end_access();
// Whether a Varevu this program started may still be working: true while
// any of them runs, and when none was started here or end_access ended
// them (nothing to tell). Asked before a result is read, so that one which
// had ended by then has written whatever it was going to write. Shared by
// the download and the upload polls.
bool own_varevu_may_answer();
// The download poll and the pause off, except for a request that was sent:
// a cover download's or the catalogue's keeps its poll, its answer is
// still read.
void stop_transfer_timers();
// Starts Varevu with its request argument; false when it could not be
// started. Shared by the cover and the catalogue requests.
bool start_varevu();
// Marks the request about to be written for what the transfer slot
// serves (library/transfer_state.h): a fresh "request_mark", and no
// "answer_mark" or "failure_reason" of an earlier request left.
void mark_request();
// Text with the reason Varevu gave for a failed request ("failure_reason",
// the system's account of a file it could not store) after a colon, in
// place of a full stop that ends it; text alone when there is none.
QString with_reason(const QString& text, const QString& reason);
// The poll's road where our Varevu ended without writing an answer: the
// user is told the request failed, with no reason Varevu could give, so
// the log says (level 1) "No answer for REQUEST: our Varevu ended without
// writing one", request naming what was asked.
void log_no_answer(const QString& request);
// Turns the download poll on.
void start_download_poll();
// A transfer holds Varevu's one request slot: a catalogue request (also
// while it waits to be sent), a cover download (also one that waits for
// the catalogue), anything else the download poll waits for, or an upload.
bool transfer_running();
// Another transfer holds the slot (a cover download, an upload, the roaming
// wanted list's fetch, or a catalogue request unless the caller's requests
// wait for it, as cover downloads do): the refusal's status line
// "<what runs>: <what>", shown and logged; empty when the slot is free for
// the caller. A batch, a single download or upload and the roaming list's
// exchange ask before they send anything.
QString refuse_while_transferring(const QString& what, bool waits_for_catalogue);
// The catalogue request has ended: a cover request that waited for it is
// sent now (nothing when none waits or it was cancelled).
void release_held_cover();
// The object the transfers' waits live with: they end with the main
// window.
QObject* transfer_context();
// A downloaded image that would not load has been deleted: fetches the
// cover once more, or reports text 21077 when it was fetched again already.
void refetch_after_failed_load();

// One tick of the download poll (what the timer runs each second).
void download_poll_tick();
// Whether the download poll, and the pause while a cover loads, are on.
bool download_poll_active();
bool download_pause_active();

// What download_finished calls to put the fetched cover into its window;
// load_fetched_cover (open_files.h) unless a test sets another. An empty
// function puts that one back.
using CoverLoader = std::function<void(const QString& title)>;
void set_cover_loader(CoverLoader loader);

// Back to the state at start: the timers gone, no Varevu of ours known, the
// loader the real one (tests).
void reset_downloads();
