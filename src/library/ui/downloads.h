#pragma once
// The Download button and the single download behind it: the user's own
// download of a catalogue title into a cover window, through the transfer
// owner (library/transfer.h), and the end of every transfer and job when
// the program closes.
//
// The button acts by the work mode it is in: in a batch mode it adds the
// selection to the multi window's list, in the Download Module it downloads
// the selected title (or, while that download runs, cancels it), in the
// File Browser it opens the selected files. Everything runs on the main
// window's thread; nothing waits for Varevu.

#include "library/ui/open_files.h"

#include <QString>

#include <functional>

class QObject;
class frm_cover;
struct TransferAnswer;
struct TransferRequest;

// The Download button (also the double-clicks of the side pane's lists).
void do_download();
// Downloads the catalogue title into the active cover window: at once from
// the covers folder when its images are there, else through Varevu.
void download_title(const QString& title);
// The same into window; window_opened: the window was opened for this
// download, and goes again when the cover never shows in it.
void download_into(const QString& title, frm_cover* window, bool window_opened);
// The user's own download is out, or waits behind the catalogue.
bool single_download_running();

// Everything that runs is stopped because the program closes (why: "Jacketeer
// is closing"): a running job ends with its summary headed by why, the
// transfer out is cancelled and every Varevu this program started is ended.
void end_transfers(const QString& why);

// Text with the reason Varevu gave for a failed request ("failure_reason",
// the system's account of a file it could not store) after a colon, in
// place of a full stop that ends it; text alone when there is none.
QString with_reason(const QString& text, const QString& reason);

// The media type whose part of the program folder's cover list names
// title, when media_type's part does not (a list of DVD titles printed
// while the media type is CD); empty when media_type's part names it, no
// part does, or the cover list cannot be read.
QString other_media_listing(const QString& title, const QString& media_type);

// Puts the cover a request fetched into window through the loader; the
// active window stays what the user's focus made it. first_label_of_sheet
// as for load_fetched_cover.
CoverLoad load_into(frm_cover* window, const TransferRequest& request, bool first_label_of_sheet);
// A new cover window laid out in the cover type and made for the media type
// the request was asked in, whatever the user has chosen since.
frm_cover* open_window_for(const TransferRequest& request);
// The case size a window opened in cover_type is laid out in: the user's
// while he works in that type, else none (the type's first).
QString case_type_for(const QString& cover_type);

// Whether a file of a cover is in the covers folder (a folder that cannot
// be listed counts as no), and whether every file a request brings is (a
// jewel case counts as present only with both of its pictures).
bool cover_on_disk(const QString& path);
bool cover_files_on_disk(const TransferRequest& request);
// The answer a cover whose files are all on disk ends with at once, without
// Varevu: it counts as downloaded.
TransferAnswer answer_from_disk();

// The object the transfers' waits live with: they end with the main window.
QObject* transfer_context();

// The pause while a fetched cover loads (500 ms ticks): on only during the
// load.
bool download_pause_active();
void start_pause();
void stop_pause();

// What puts a fetched cover into a window: load_fetched_cover unless a test
// sets another. An empty function puts that one back.
using CoverLoader =
    std::function<CoverLoad(const TransferRequest& request, frm_cover* window, bool first_label_of_sheet)>;
void set_cover_loader(CoverLoader loader);

// Back to the state at start: nothing out, no timers, the loader the real
// one (tests).
void reset_downloads();
