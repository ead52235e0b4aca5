#pragma once
// The one owner of the main window's work modes (Download Module, File
// Browser, Multi-Print, Multi-Download, Multi-Upload), the Image Tool and
// the bottom panes' visibility. Every road to them (a View item, Tools >
// Options' Save & Exit, an image window coming or going, the start's
// restore, an opened print list or picture, the multi window's closing, a
// cover type's layout, a cover window's close, the New Image dialog, the
// program's end) hands its request to change(): the meeting table is asked
// first, and a change it refuses changes nothing; otherwise the flags are
// set, the controls follow them, and the panes are laid out once, from the
// sizes the user gave them.

#include "app/work_mode_request.h"
#include "library/meetings.h"

#include <QList>

#include <optional>

class frm_main;
enum class JobKind;

// The modes as they stand, as the meeting reads them.
struct ModeFlags {
    bool downloads = false;
    bool file_browser = false;
    // A batch as the user sees it: the flag, or the multi window showing.
    bool multi_print = false;
    bool multi_download = false;
    bool multi_upload = false;
    bool img_tool = false;
    // The multi window shows with no batch on: a cover type without
    // Multi-Print switched it off and left the list for the next one.
    bool list_left = false;
};

// What a request amounts to at the meeting table: the commands it gives
// (each asked in turn; one refused refuses the request), and whether it
// switches the running job's own batch mode off (which cancels the job).
struct ModeMeeting {
    QList<Command> asked;
    bool ends_job = false;
};

// The meeting of request, with the modes now and the kind of the job that
// runs (none: no job).
ModeMeeting meeting_of(const ModeRequest& request, const ModeFlags& now, std::optional<JobKind> job);

class ModeOwner {
public:
    explicit ModeOwner(frm_main& window) : w(window) {}

    ModeAnswer change(const ModeRequest& request);
    // The refusal of request, told in the status bar and the log; empty
    // when it may go ahead. Changes nothing else.
    QString refused(const ModeRequest& request);

    // The modes now, as the meeting reads them.
    ModeFlags flags() const;

    // A ticked module is on for what the side pane's button starts now,
    // also after a cover type switched its flag off under the mark.
    void take_module_marks();

private:
    void view_switch(ModeSwitch which, bool on);
    void download_module(bool on);
    void file_browser(bool on);
    void multi_download_mode(bool on);
    void multi_print_mode(bool on);
    // Multi-Print's or Multi-Download's window opened or closed as its View
    // item says, then the active cover laid out anew.
    void switch_print_batch(bool on, const char* print_caption, const char* side_caption);
    // The multi window shown for a print batch, its button and the side
    // pane's with the batch's captions.
    void open_print_batch(const char* print_caption, const char* side_caption);
    void multi_upload_mode(bool on);
    void image_tool(bool on);
    void pane(ModeSwitch which, bool on);
    void options_save(const ModeRequest& request);
    void print_list(const ModeRequest& request);
    void opened_file(const ModeRequest& request);
    void start_restore();
    void multi_closed(const ModeRequest& request);
    // The side pane's controls, the Download button and the View marks as
    // the three flags MultiPrint, multi_upload and Downloads say.
    void controls_follow_batch();
    // Ends the batch whose window closes, with the line a user reads.
    void end_batch_window(bool upload);
    // A ticked module whose pane shows shows its whole face.
    void settle_side_pane();
    frm_main& w;
};
