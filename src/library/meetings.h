#pragma once
// The refusals of the table in library/transfer.h: whether a command the
// user gives now must wait for the transfer or the job that runs, and the
// words that tell him so. Every command that may meet a transfer or a job
// asks here before it changes anything; the cancels of the table are done
// by the commands themselves (they end the job or the transfer they
// stop).

#include <QString>

#include <functional>

enum class Command {
    // A cover type, case size or paper template of the Cover Templates menu.
    cover_type,
    // The side pane's media type box.
    media_type,
    // Download Module or File Browser switched on or off. Refused beside a
    // single download too: the other module's button ("Load Cover") or no
    // side pane at all would leave the download without its Cancel.
    module_switch,
    // Multi-Print, Multi-Download or Multi-Upload switched on, or switched
    // off while it is not the running job's own mode. Also refused beside
    // a single download: the side pane's button is its Cancel.
    batch_mode,
    // View > Image Tool on or off (the editor's panes take the side pane
    // away, with the Download button that cancels a single download).
    image_tool,
    // Tools > Options' Save & Exit: refused as each work mode switch it
    // makes; named in the refusal as the save.
    options_save,
    // The side pane's button in a batch mode: the selection added to the
    // multi window's list.
    add_to_list,
    // The side pane's button in the Download Module: a single download.
    download,
    // A double click that removes rows of the multi window's list.
    remove_rows,
    // File > Open of a list or a picture (also a file dropped on a window).
    open_file,
    // The wanted window's Compare (with Load Matches ticked it replaces the
    // job list; without, it empties the active cover window).
    compare_load_matches,
    // Print All, Download All, Upload All: a job of catalogue covers.
    start_catalogue_job,
    // Print All of local files (one pass, no transfer).
    start_local_job,
    // Upload All.
    start_upload_job,
    // File > Get Updated List.
    update_cover_list,
    // Tools > Upload a Cover.
    upload_cover,
    // The roaming wanted list's fetch or send.
    roaming_exchange,
    // File > Print of the open covers while a job runs.
    print_covers,
};

// The refusal ("Multi-Print running: choose the cover type after it") when
// command must not act now; empty when it may.
QString refusal(Command command);
// The refusal of command, worded as the refusal of named (a switch that an
// Options' save makes is refused as the save).
QString refusal(Command command, Command named);

// Refuses command when it must not act now: the refusal goes to the status
// bar and the log (level 1). True when it was refused.
bool refuse(Command command);
bool refuse(Command command, Command named);

// What runs, as the refusals name it ("Download running"); empty when
// nothing runs.
QString what_runs();

// What a refusal put in a status bar is over once what it waited for has
// ended: the main window's status bar reads "Ready" again (before the end's
// own report, which may follow), and a window that showed a refusal of its
// own (the wanted window) clears it with clear, which it gives here when it
// shows one. Called by the transfer owner whenever a transfer ends.
void refusals_over();
void note_refusal_shown(std::function<void()> clear);

// Back to the state at start (tests).
void reset_meetings();
