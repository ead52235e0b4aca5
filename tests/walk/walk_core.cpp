#include "walk/walk_core.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <random>
#include <set>

namespace walk {
namespace {

// The sample catalogue's titles the walk downloads: "TYPE:TITLE".
const QStringList k_titles = {"DVD:Blue Summit", "DVD:Harbor Lights", "DVD:Iron Meadow", "PSX:Crystal Caves",
                              "PSX:Brick Racer", "CD:Amber Fields",   "CD:Evening Tide", "XBOX:Apex Drift",
                              "VCD:Garden Tour", "PSX2:Deep Reef"};

const QStringList k_cover_templates = {
    "mnu_mode_disc",    "mnu_mode_jewel",       "mnu_mode_case_1",          "mnu_mode_case_3",   "mnu_mode_case_5",
    "mnu_mode_case_7",  "mnu_mode_dvd_no_fold", "mnu_mode_dvd_single_fold", "mnu_mode_dvd_back", "mnu_mode_dvd_front",
    "mnu_mode_dvd_txt", "mnu_mode_mini_case",   "mnu_mode_vhs_full",        "mnu_mode_zip_case"};

// What a download in the same step meets: the work modes (Multi-Print
// most often), a cover type that switches the module flags off, the text
// cover.
const QStringList k_switches_meeting_a_download = {
    "mnu_view_multiprint", "mnu_view_multiprint",    "mnu_view_multiprint",
    "mnu_view_multiprint", "mnu_view_multidownload", "mnu_view_imgtool",
    "mnu_view_browser",    "mnu_mode_vhs_full",      "mnu_mode_dvd_txt"};

// The work modes (twice: where features meet) and the panes.
const QStringList k_view_switches = {"mnu_view_multiprint", "mnu_view_multidownload", "mnu_view_download",
                                     "mnu_view_imgtool",    "mnu_view_multiprint",    "mnu_view_multidownload",
                                     "mnu_view_download",   "mnu_view_imgtool",       "mnu_view_assets",
                                     "mnu_view_logging",    "mnu_view_preview",       "mnu_view_browser",
                                     "mnu_view_multiupload"};

// The meetings a walk draws from (each as often as it is listed). A walk
// takes each road where faults have been met once first (fault_roads), then
// draws from the whole list, where those roads are listed a few times more
// than the other cells of the table: the side pane's button during a job;
// a row removed during a job (the row on its way, one done before it);
// Multi-Print switched on during a multi-download; Help > Freshen while a
// cover is on its way; a cover type or a media type meanwhile.
QStringList meeting_parameters()
{
    QStringList p;
    const auto add = [&p](int times, const QString& parameter) {
        for (int i = 0; i < times; ++i)
            p << parameter;
    };
    add(3, "job-download: side-button");
    add(2, "job-print: side-button");
    add(2, "job-download: remove-row 1");
    add(2, "job-print: remove-row 1");
    add(2, "job-print: remove-row done");
    add(4, "job-download: on mnu_view_multiprint");
    add(3, "job-download: on mnu_view_multiprint, remove-row 1");
    add(4, "single: freshen");
    add(1, "job-download: freshen");
    add(3, "single: template mnu_mode_vhs_full");
    add(2, "single: template mnu_mode_jewel");
    add(2, "single: media PSX");
    // The work modes changed in Tools > Options during a job (the job's own
    // batch mode unticked ends it, any other is refused), and a batch mode
    // switched on while a cover is on its way, by the View menu or Options.
    add(3, "job-print: options chk_multiprint off");
    add(2, "job-download: options chk_download off");
    add(2, "job-download: options chk_multiprint off");
    add(1, "job-print: options chk_download off");
    add(3, "single: on mnu_view_multiprint");
    add(2, "single: options chk_multiprint on");
    add(1, "single: options chk_download off");
    add(1, "catalogue: options chk_multiprint on");
    for (const char* each : {"catalogue: template mnu_mode_vhs_full",
                             "catalogue: side-button",
                             "catalogue: print-all",
                             "catalogue: update-list",
                             "catalogue: exit",
                             "catalogue: on mnu_view_multiprint",
                             "catalogue: freshen",
                             "single: on mnu_view_multidownload",
                             "single: off mnu_view_download",
                             "single: on mnu_view_browser",
                             "single: side-button",
                             "single: open-list",
                             "single: save",
                             "single: compare",
                             "single: print",
                             "single: print-all",
                             "single: update-list",
                             "single: close-cover",
                             "single: close-wanted",
                             "single: on mnu_view_browser, on mnu_view_multiupload, side-button",
                             "single: exit",
                             "single: on mnu_view_multiprint, side-button",
                             "job-download: template mnu_mode_jewel",
                             "job-download: media XBOX",
                             "job-download: off mnu_view_multidownload",
                             "job-download: off mnu_view_download",
                             "job-download: remove-row 2",
                             "job-download: open-list",
                             "job-download: save-as",
                             "job-download: compare",
                             "job-download: print-all",
                             "job-download: update-list",
                             "job-download: close-cover",
                             "job-download: close-multi",
                             "job-download: close-wanted",
                             "job-download: exit",
                             "job-print: template mnu_mode_vhs_full",
                             "job-print: media PSX",
                             "job-print: off mnu_view_multiprint",
                             "job-print: on mnu_view_multidownload",
                             "job-print: remove-row 2",
                             "job-print: open-list",
                             "job-print: save",
                             "job-print: compare",
                             "job-print: print",
                             "job-print: update-list",
                             "job-print: close-cover",
                             "job-print: close-multi",
                             "job-print: exit",
                             "job-print: remove-row 2, side-button"})
        add(1, each);
    return p;
}

QList<Action> make_table()
{
    QList<Action> t;
    const auto add = [&t](const QString& name, int weight, How how, const QStringList& lines, unsigned allow,
                          const QStringList& parameters = {}, bool downloads = false) -> Action& {
        Action a;
        a.name = name;
        a.weight = weight;
        a.how = how;
        a.lines = lines;
        a.allow = allow;
        a.parameters = parameters;
        a.downloads = downloads;
        t.append(a);
        return t.last();
    };
    // The catalogue pane: a media type, the whole list, a title, Download.
    const QStringList download_lines = {"do: choose cmb_type {type}", "do: choose cmb_letter Complete List",
                                        "do: click lst_covers {title}", "do: press cmd_download"};
    add("download", 8, How::script, download_lines, allow_asset_replace | allow_type_windows, k_titles, true);
    // A work mode or a cover type chosen at once, in the same breath as the
    // Download press, so that the switch meets the cover on its way however
    // fast the stand-in answers (a step of its own may come after the
    // arrival); then the user waits for the cover, so that it arrives within
    // the step and no next step cancels it. Multi-Print most often: a
    // single download's arrival must not be printed by it.
    QStringList meeting_downloads;
    for (const QString& title : {"DVD:Blue Summit", "PSX:Crystal Caves", "CD:Amber Fields", "DVD:Harbor Lights"})
        for (const QString& then : k_switches_meeting_a_download)
            meeting_downloads << title + " then " + then;
    // The download is a single one: a batch mode left on by an earlier
    // step would make the press add the title to the batch list and the
    // switch end that mode instead, so the user switches them off first.
    add("download-meets", 6, How::script, download_lines + QStringList{"do: menu {then}", "walk: wait"},
        allow_asset_replace | allow_type_windows | allow_window_close, meeting_downloads, true)
        .setup = {"walk: off mnu_view_multiprint", "walk: off mnu_view_multidownload",
                  "walk: off mnu_view_multiupload"};
    add("choose-type", 2, How::script, {"do: choose cmb_type {}"}, allow_silent | allow_type_windows,
        {"DVD", "PSX", "CD", "XBOX"});
    // A template switch clears the current cover window's picture (unless
    // Multi-Download runs), so its assets row may go.
    add("cover-template", 5, How::script, {"do: menu {}"}, allow_silent | allow_asset_replace | allow_type_windows,
        k_cover_templates);
    // A work mode's own window gives way to the next mode's.
    add("view-switch", 8, How::script, {"do: menu {}"}, allow_window_close, k_view_switches);
    add("print", 3, How::script, {"print_dialog: Test PDF", "do: menu mnu_file_print"}, allow_print);
    // The preview is modal: a user looks at it and closes it before the
    // main window takes anything again (commands sent under it would reach
    // the program by a road no user has).
    add("print-preview", 1, How::script, {"do: preview"}, allow_nothing);
    // Its first load lays the cover out as a DVD full cover, which puts
    // the text cover window away.
    add("covers-needed", 4, How::script, {"do: menu mnu_tool_cneeded"}, allow_cover_hide | allow_type_windows);
    add("search", 1, How::script, {"search: text {}", "search: search", "do: menu mnu_tool_search"}, allow_nothing,
        {"Blue Summit", "Crystal", "kite"});
    add("update-list", 2, How::script, {"do: menu mnu_file_update"}, allow_nothing, {}, true);
    add("window-arrange", 1, How::script, {"do: menu {}"}, allow_silent,
        {"mnu_windows_cascade", "mnu_windows_horzontal", "mnu_windows_vertical", "mnu_windows_icons"});
    // Each answer twice: the script's for a walk with the scripted dialogs,
    // the button pressed for one with the real dialogs (the other form is
    // not used).
    add("close-window", 2, How::script, {"message: No", "do: menu mnu_file_close", "do: answer-message No"},
        allow_window_close | allow_silent);
    add("close-all", 1, How::script, {"message: No", "do: menu mnu_file_close_all", "do: answer-message No"},
        allow_window_close | allow_silent);
    add("history", 1, How::script, {"do: menu {}"}, allow_nothing,
        {"mnu_view_history_download", "mnu_view_history_print"});
    add("format-lines", 1, How::script, {"do: menu {}"}, allow_silent, {"mnu_format_cutlines", "mnu_format_foldlines"});
    // The image editor: a picture opened, a new one, a selection, the
    // clipboard, the move tool's drag at the zoom the picture has.
    add("editor-open", 3, How::script,
        {"open: {stand-in}/content/jacketeersoft/{}", "do: menu mnu_file_open_in_editor",
         "do: answer-file-dialog {stand-in}/content/jacketeersoft/{}"},
        allow_nothing, {"dvd/Blue_Summit_full.jpg", "psx/Crystal_Caves-front.jpg"});
    add("editor-new", 1, How::script, {"new_image: Custom 200 120 White", "do: menu mnu_file_new_imgtool"},
        allow_nothing);
    add("editor-select", 3, How::pointer, {}, allow_silent, {"small", "large"});
    add("editor-copy", 3, How::pointer, {}, allow_silent, {"menu", "pointer-menu"});
    add("editor-paste", 3, How::pointer, {}, allow_silent, {"menu", "pointer-menu"});
    add("editor-move", 3, How::pointer, {}, allow_silent, {"right", "down", "diagonal"});
    add("editor-zoom", 1, How::script, {"do: press LeftBar/Cmd 3", "do: mouse press 20 20", "do: mouse release 20 20"},
        allow_silent);
    add("editor-undo", 1, How::script, {"do: menu mnu_edit_undo"}, allow_silent | allow_file_change);
    // Ends and new starts. File > Exit may ask once for each window with
    // changes (a picture, the wanted list, ...): each is answered No, by
    // the scripted answers or in the real message box.
    const QStringList exit_lines = {"message: No",
                                    "message: No",
                                    "message: No",
                                    "message: No",
                                    "do: menu mnu_file_exit",
                                    "do: answer-message No",
                                    "do: answer-message No",
                                    "do: answer-message No",
                                    "do: answer-message No"};
    add("exit", 2, How::exit, exit_lines, allow_window_close);
    add("kill", 1, How::kill, {}, allow_window_close);
    add("print-list", 1, How::print_list, exit_lines, allow_window_close | allow_print);
    // The walk's first step, one walk in two: File > Exit once the cover
    // list has come, then every start of the walk keeps the real dialogs
    // (a walk without it has them from its first new start on).
    add("real-dialogs", 0, How::real_start, exit_lines, allow_window_close);
    // The first start cut off by kill -9 once the language is chosen: drawn
    // as a walk's first step only.
    add("interrupted-start", 0, How::start, {}, allow_window_close);
    // Where features meet in the editor: a selection copied, pasted and the
    // pasted block moved with the real pointer (each also a step of its own).
    add("editor-clipboard", 4, How::pointer, {}, allow_silent, {"menu", "pointer-menu"});
    // The stand-in's answers.
    add("faults", 3, How::faults, {}, allow_silent, {"normal", "slow 3", "hold", "missing", "cut", "error"});

    // The rows below answer their dialogs through the real widgets only: in
    // a walk with the scripted dialogs those take their defaults (a file
    // dialog is cancelled).
    // File > Open Cover through Qt's own file dialog: a picture opens into
    // the cover window; a cancelled dialog says so in the log.
    add("open-cover", 3, How::script, {"do: menu mnu_file_open_cover", "do: answer-file-dialog {file}"},
        allow_window_close | allow_asset_replace | allow_type_windows,
        {"dvd/Blue_Summit_full.jpg", "psx/Crystal_Caves-front.jpg", "dvd/Harbor_Lights_full.jpg", "cancel"});
    // Tools > Options: a harmless choice (the Logging module at start),
    // then Save & Exit, Close or the close box. Saving writes settings.dat.
    add("options", 2, How::script,
        {"do: menu mnu_tool_options", "do: on-modal tab 0", "do: on-modal check chk_logging {flag}",
         "do: on-modal {end}"},
        allow_file_change, {"save-exit on", "save-exit off", "close on", "close-box off"});
    // Tools > File Association, nothing ticked: OK, Cancel, the close box.
    add("file-association", 1, How::script, {"do: menu mnu_tool_assoc", "do: on-modal {end}"}, allow_nothing,
        {"ok", "cancel", "close-box"});
    // The search window shown and closed without a search.
    add("search-close", 1, How::script, {"search: text {}", "do: menu mnu_tool_search"}, allow_silent,
        {"Blue Summit", "kite"});
    // The wanted window's own controls, the window opened first when it is
    // not shown (which hides the active cover window).
    const QString wanted_window = "walk: window Covers Needed | do: menu mnu_tool_cneeded";
    add("needed-type", 2, How::script, {wanted_window, "do: needed type txt_needed {}"}, allow_cover_hide,
        {"Blue Summit", "Harbor Lights", "Nowhere Else"});
    add("needed-add", 3, How::script,
        {wanted_window, "do: needed type txt_needed {}", "do: press frm_needed/cmd_add", "do: answer-message OK"},
        allow_cover_hide, {"Blue Summit", "Crystal Caves", "Nowhere Else", "Comma, \"Quoted\""});
    // Data > Remove Printed takes out the rows marked printed: with none
    // marked it has nothing to act on and rightly does nothing.
    add("needed-remove", 1, How::script, {wanted_window, "do: needed menu mnu_remove"},
        allow_cover_hide | allow_silent);
    // Compare (or Update List): a list without its file is saved first,
    // through the save dialog, into the home.
    add("needed-compare", 2, How::script,
        {wanted_window, "do: press frm_needed/cmd_compare", "do: answer-file-dialog {home}/wanted.zcn"},
        allow_cover_hide | allow_window_close | allow_asset_replace | allow_type_windows | allow_file_change)
        .answers = {"OK", "Yes"};
    // File > Exit of the wanted window: its question answered No, Cancel,
    // or Yes and the list saved into the home.
    add("needed-exit", 1, How::script,
        {wanted_window, "do: needed menu mnu_exit", "do: answer-message {}",
         "do: answer-file-dialog {home}/wanted.zcn"},
        allow_cover_hide | allow_window_close | allow_file_change, {"No", "Cancel", "Yes"})
        .answers = {"{}"};
    // The multi window's Print (Multi-Print switched on first when it is
    // off), its question answered OK or Cancel; the summary that follows
    // is answered OK.
    add("multi-print", 2, How::script,
        {"walk: on mnu_view_multiprint", "do: press frm_multi/cmd_print", "do: answer-message {}"},
        allow_print | allow_window_close | allow_asset_replace | allow_type_windows, {"OK", "Cancel"})
        .answers = {"{}", "OK"};
    // File > Save of the multi window: the print list into the home, which
    // a later "print-list" step prints with `jacketeer /p`; the list saved
    // before (by a run before this one) is replaced. With another window
    // active File > Save has nothing to save.
    add("save-print-list", 2, How::script,
        {"walk: on mnu_view_multiprint", "do: window-menu Multi", "do: menu mnu_file_save",
         "do: answer-file-dialog {home}/walk-list.zpl"},
        allow_file_change | allow_silent)
        .answers = {"Yes"};
    // A cover loaded from disk (downloaded, then downloaded again), a batch
    // mode switched on and off, Cover Templates > VHS Full Cover: then
    // Download, the step that is checked.
    add("vhs-download", 4, How::script, {"do: click lst_covers {title}", "do: press cmd_download"},
        allow_asset_replace | allow_type_windows, {"DVD:Blue Summit", "DVD:Iron Meadow", "PSX:Crystal Caves"}, true)
        .setup = {
        "walk: off mnu_view_multiprint",   "walk: off mnu_view_multidownload", "walk: off mnu_view_multiupload",
        "walk: on mnu_view_download",      "do: choose cmb_type {type}",       "do: choose cmb_letter Complete List",
        "do: click lst_covers {title}",    "do: press cmd_download",           "walk: wait",
        "do: click lst_covers {title}",    "do: press cmd_download",           "walk: wait",
        "do: menu mnu_view_multidownload", "do: menu mnu_view_multidownload",  "do: menu mnu_mode_vhs_full"};

    // Tools > Options, a work mode's box ticked or unticked (or the dialog
    // saved as it was, straight or after a text-cover type), Save & Exit:
    // the modes the dialog stores act at once. The multi window goes with
    // Multi-Print, a text-cover window with its type.
    add("options-mode", 1, How::script, {"{before}", "{options}"},
        allow_file_change | allow_window_close | allow_silent | allow_asset_replace | allow_type_windows,
        {"chk_download on", "chk_download off", "chk_multiprint on", "chk_multiprint off", "chk_imgtool on",
         "chk_imgtool off", "unchanged", "mnu_mode_dvd_txt then unchanged"})
        .setup = {"walk: off mnu_view_imgtool", "walk: on mnu_view_download"};
    // The Image Tool's round trip from the Download Module: on, something
    // (the Options dialog saved as it was), off again.
    add("imgtool-trip", 1, How::script, {"walk: on mnu_view_imgtool", "{options}", "walk: off mnu_view_imgtool"},
        allow_file_change | allow_silent, {"unchanged"})
        .setup = {"walk: off mnu_view_imgtool", "walk: off mnu_view_multiprint", "walk: off mnu_view_multidownload",
                  "walk: off mnu_view_multiupload", "walk: on mnu_view_download"};
    // View > Cover Module > Download Module off and on again: the panes
    // come back as they were.
    add("download-toggle", 1, How::script, {"walk: off mnu_view_download", "walk: on mnu_view_download"}, allow_silent)
        .setup = {"walk: off mnu_view_imgtool", "walk: on mnu_view_download"};
    // File > Open Cover cancelled (Escape in the dialog) with rows in the
    // multi window: three titles added to a fresh Multi-Print list first
    // (Multi-Print switched off and on: its button is "Add to List").
    add("open-cancel-rows", 1, How::script, {"do: menu mnu_file_open_cover", "do: cancel-file-dialog"}, allow_silent,
        {"DVD:Blue Summit,Harbor Lights,Iron Meadow", "PSX:3D Puzzle Tower,Brick Racer,Crystal Caves",
         "XBOX:Apex Drift,Bolt Brigade,Cinder Keep"})
        .setup = {"walk: off mnu_view_imgtool", "walk: off mnu_view_multidownload",    "walk: off mnu_view_multiupload",
                  "walk: on mnu_view_download", "walk: off mnu_view_multiprint",       "walk: on mnu_view_multiprint",
                  "do: choose cmb_type {type}", "do: choose cmb_letter Complete List", "{rows}"};
    // File > Print Preview of the active cover window, then File > Print
    // of it: what the preview shows against the page printed. Its road
    // (the session's): a new cover window laid out in another type, then
    // the one before brought forward again.
    add("preview-print", 1, How::preview, {}, allow_print | allow_type_windows | allow_asset_replace | allow_silent,
        {"other mnu_mode_dvd_no_fold", "other mnu_mode_jewel", "other mnu_mode_dvd_back", "same"});

    // A transfer or a job held at the stand-in while the user gives
    // commands (meeting_cell says what each may do meanwhile; which ones
    // meeting_parameters says). Until the walk has taken the roads where
    // faults were met (fault_roads), more than one step in two; then about
    // one in ten.
    add("meeting", 12, How::meeting, {},
        allow_silent | allow_window_close | allow_asset_replace | allow_type_windows | allow_print,
        meeting_parameters());

    // Where features meet: right after a step, the actions that meet what
    // it left (a transfer on its way, a cover shown, a pasted block, the
    // wanted window) are drawn more often than the table's weights say.
    const auto meet = [&t](const QStringList& after, const QList<FollowUp>& met_by) {
        for (Action& a : t)
            if (after.contains(a.name))
                a.met_by += met_by;
    };
    // A transfer on its way: a mode, a type, another window, a print or an
    // end meets it, about two steps in three.
    QList<FollowUp> meeting_a_transfer;
    for (const char* name : {"view-switch", "cover-template", "choose-type", "covers-needed", "print", "print-preview",
                             "close-window", "exit", "kill", "update-list", "open-cover", "multi-print", "options"})
        for (const Action& a : t)
            if (a.name == QLatin1String(name))
                meeting_a_transfer.append({a.name, a.weight * 5});
    meet({"download", "download-meets", "vhs-download", "update-list"}, meeting_a_transfer);
    // A cover shown (or on its way): the wanted window opened over it, whose
    // load lays out a cover of its own and sets the shown one aside (while
    // the window is open, it is closed first: after_any_step); the next
    // Download press met by a switch, Multi-Print most often.
    const QStringList showing_a_cover = {"download", "download-meets", "vhs-download", "open-cover"};
    meet(showing_a_cover, {{"covers-needed", 24, {}, FollowUp::When::cover_waits},
                           {"needed-add", 8, {}, FollowUp::When::cover_waits},
                           {"needed-type", 6, {}, FollowUp::When::cover_waits}});
    meet({"download", "vhs-download", "open-cover"},
         {{"download-meets", 30, " then mnu_view_multiprint"}, {"download-meets", 6}});
    // A media type chosen, a cover type or a mode switched: a Download press
    // follows, met by a switch on its way.
    meet({"choose-type", "cover-template", "view-switch", "faults"},
         {{"download", 6},
          {"download-meets", 16, " then mnu_view_multiprint"},
          {"download-meets", 6},
          {"vhs-download", 10}});
    // The wanted window open: its own controls, the jobs of its list that
    // meet the cover windows, its close; closed, it opens afresh.
    meet({"covers-needed", "needed-type", "needed-add", "needed-remove"},
         {{"needed-add", 6}, {"needed-compare", 4}, {"needed-exit", 4}, {"download", 4}, {"close-window", 3}});
    meet({"needed-exit", "needed-compare"}, {{"covers-needed", 8}, {"open-cover", 4}});
    // The editor: a picture opened is selected, a selection copied, a copy
    // pasted, and a pasted block moved with the real pointer most of all.
    meet({"editor-open", "editor-new"}, {{"editor-select", 16}, {"editor-clipboard", 60}, {"editor-zoom", 3}});
    meet({"editor-select"}, {{"editor-copy", 24}, {"editor-move", 8}});
    meet({"editor-copy"}, {{"editor-paste", 40}, {"editor-select", 4}});
    meet({"editor-paste"}, {{"editor-move", 150}, {"editor-undo", 4}, {"editor-zoom", 4}});
    meet({"editor-clipboard", "editor-move"}, {{"editor-move", 12}, {"editor-undo", 6}, {"editor-zoom", 6}});
    meet({"editor-zoom"}, {{"editor-move", 10}, {"editor-select", 8}, {"editor-paste", 4}});
    // An editor step of the pointer that met no picture: the user opens
    // one (or makes one) next, most of the time.
    meet({"editor-select", "editor-copy", "editor-paste", "editor-move", "editor-clipboard"},
         {{"editor-open", 90, {}, FollowUp::When::no_picture}, {"editor-new", 20, {}, FollowUp::When::no_picture}});
    // A print list saved is printed from the command line.
    meet({"save-print-list", "multi-print"}, {{"print-list", 4}});
    return t;
}

QString digest_name(const QString& invariant)
{
    return invariant;
}

}  // namespace

namespace {

QStringList expand(const QStringList& lines_of, const QString& parameter, const Places& places)
{
    // Options and File Association: "END [FLAG]", the way the window is
    // left and the tick of the choice.
    static const QMap<QString, QString> ends = {{"save-exit", "press cmd_save 1"},
                                                {"close", "press cmd_save 0"},
                                                {"close-box", "close"},
                                                {"ok", "press cmd_task 1"},
                                                {"cancel", "press cmd_task 0"}};
    const QString file = places.stand_in + "/content/jacketeersoft/" + parameter;
    QStringList lines;
    for (QString line : lines_of) {
        if (line == QLatin1String("{before}")) {
            // "ITEM then BOX": the menu item chosen before the dialog.
            if (parameter.contains(" then "))
                lines << "do: menu " + parameter.section(" then ", 0, 0);
            continue;
        }
        if (line == QLatin1String("{options}")) {
            // Tools > Options, the work mode's box as the parameter says
            // ("chk_download off"; "unchanged": none touched), Save & Exit.
            const QString box = parameter.section(" then ", -1);
            if (box == QLatin1String("nothing"))
                continue;
            lines << "do: menu mnu_tool_options"
                  << "do: on-modal tab 0";
            if (box.startsWith(QLatin1String("chk_")))
                lines << "do: on-modal check " + box;
            lines << "do: on-modal press cmd_save 1";
            continue;
        }
        if (line == QLatin1String("{rows}")) {
            // "TYPE:TITLE,TITLE,...": each title selected alone and added.
            for (const QString& title : parameter.section(':', 1).split(',', Qt::SkipEmptyParts))
                lines << "do: click lst_covers " + title << "do: press cmd_download";
            continue;
        }
        if (parameter == QLatin1String("cancel") && line.startsWith("do: answer-file-dialog "))
            line = "do: cancel-file-dialog";
        line.replace("{stand-in}", places.stand_in).replace("{home}", places.home).replace("{file}", file);
        line.replace("{end}", ends.value(parameter.section(' ', 0, 0))).replace("{flag}", parameter.section(' ', 1, 1));
        const QString download = parameter.section(" then ", 0, 0);
        line.replace("{type}", download.section(':', 0, 0)).replace("{title}", download_title(parameter));
        line.replace("{then}", parameter.section(" then ", 1));
        line.replace("{}", parameter);
        lines << line;
    }
    return lines;
}

}  // namespace

QString download_title(const QString& parameter)
{
    return parameter.section(" then ", 0, 0).section(':', 1);
}

QStringList step_lines(const Action& action, const QString& parameter, const Places& places)
{
    return expand(action.lines, parameter, places);
}

QStringList setup_lines(const Action& action, const QString& parameter, const Places& places)
{
    return expand(action.setup, parameter, places);
}

QString step_window(const QStringList& lines)
{
    for (const QString& line : lines)
        if (line.startsWith("walk: window "))
            return line.mid(13).section(" | ", 0, 0);
    return {};
}

Reach window_reach(const QString& caption, const QStringList& windows, const QString& state_line)
{
    if (caption.isEmpty() ||
        std::none_of(windows.cbegin(), windows.cend(), [&](const QString& w) { return w.startsWith(caption); }))
        return Reach::not_shown;
    // "active: MAIN / CHILD": the child window in front, after the main
    // window's own caption.
    const QString active = state_line.section(" | active: ", 1).section(" | ", 0, 0).section(" / ", 1);
    return active.startsWith(caption) ? Reach::in_front : Reach::behind;
}

const QList<Action>& action_table()
{
    static const QList<Action> table = make_table();
    return table;
}

const Action* find_action(const QString& name)
{
    for (const Action& a : action_table())
        if (a.name == name)
            return &a;
    return nullptr;
}

namespace {

int table_weight()
{
    int total = 0;
    for (const Action& a : action_table())
        total += a.weight;
    return total;
}

// The parameters of action that hold the text (all of them for none).
QStringList parameters_with(const Action& action, const QString& text)
{
    if (text.isEmpty())
        return action.parameters;
    QStringList found;
    for (const QString& p : action.parameters)
        if (p.contains(text))
            found << p;
    return found;
}

// What is left after the step, by what was left before it. The ends and
// new starts take the pictures and covers with the program; a window
// closed may be the picture's or the cover's (the walker closes the active
// one), so it is taken for closed.
Drawn drawn_after(Drawn drawn, const Step& step)
{
    static const QStringList closing = {"exit",         "kill",     "print-list", "real-dialogs", "interrupted-start",
                                        "close-window", "close-all"};
    static const QStringList showing = {"download", "download-meets", "vhs-download", "open-cover"};
    // Tools > Covers Needed, and the wanted window's own steps, which open
    // it first when it is not.
    static const QStringList opening_needed = {"covers-needed", "needed-type", "needed-add", "needed-remove",
                                               "needed-compare"};
    if (closing.contains(step.action))
        return {};
    // A meeting's Exit or Freshen ends the program, and what it showed.
    if (step.action == QLatin1String("meeting") &&
        (step.parameter.contains("exit") || step.parameter.contains("freshen")))
        return {};
    if (step.action == QLatin1String("editor-open") || step.action == QLatin1String("editor-new"))
        drawn.picture_open = true;
    if (showing.contains(step.action) && step.parameter != QLatin1String("cancel"))
        drawn.cover_waits = true;
    if (opening_needed.contains(step.action)) {
        // Its load met the cover shown; one opened already is not loaded.
        if (!drawn.needed_open)
            drawn.cover_waits = false;
        drawn.needed_open = true;
    }
    // Its File > Exit closes it, unless its question is cancelled.
    if (step.action == QLatin1String("needed-exit") && step.parameter != QLatin1String("Cancel"))
        drawn.needed_open = false;
    return drawn;
}

// A cover shown that the wanted window's load has not met: Tools > Covers
// Needed after any step, until it comes (its load sets the shown cover
// aside); with the wanted window open (opened again it is not loaded), its
// File > Exit first.
const QList<FollowUp>& after_any_step()
{
    static const QList<FollowUp> odds = {{"covers-needed", 12, {}, FollowUp::When::cover_waits},
                                         {"needed-exit", 12, "No", FollowUp::When::cover_waits_needed_open}};
    return odds;
}

// The follow-ups of the step before, and those of any step, that count now.
QList<FollowUp> follow_ups(const Action* previous, Drawn drawn)
{
    QList<FollowUp> counting;
    if (previous)
        for (const FollowUp& f : previous->met_by + after_any_step())
            if (f.when == FollowUp::When::always || (f.when == FollowUp::When::no_picture && !drawn.picture_open) ||
                (f.when == FollowUp::When::cover_waits && drawn.cover_waits && !drawn.needed_open) ||
                (f.when == FollowUp::When::cover_waits_needed_open && drawn.cover_waits && drawn.needed_open))
                counting << f;
    return counting;
}

// A step drawn with the table's weights and the follow-ups of the step
// before (none for the first).
// The weight a meeting has on top of the table's while the walk has fault
// roads left to take: early in a walk, most steps are meetings.
constexpr int k_road_weight = 600;

Step draw_step(std::mt19937_64& rng, const Action* previous, Drawn drawn, const QStringList& roads_taken)
{
    const int base = table_weight();
    int total = base;
    const QList<FollowUp> met_by = follow_ups(previous, drawn);
    for (const FollowUp& f : met_by)
        total += f.weight;
    // An editor step that met no picture is followed by opening one before
    // the roads go on: the editor's steps need a picture to mean anything.
    const bool roads_untaken = roads_taken.size() < fault_roads().size();
    const bool roads_left = roads_untaken && std::none_of(met_by.cbegin(), met_by.cend(), [](const FollowUp& f) {
                                return f.when == FollowUp::When::no_picture;
                            });
    if (roads_left)
        total += k_road_weight;
    int pick = static_cast<int>(rng() % static_cast<std::uint64_t>(total));
    const Action* chosen = &action_table().front();
    QStringList parameters;
    if (roads_left && pick >= total - k_road_weight) {
        // One of the roads not taken yet: a step of its own, or a meeting
        // that takes it.
        // The roads of the earliest tier with roads untaken.
        QStringList untaken;
        for (const QStringList& tier : road_tiers()) {
            for (const QString& road : tier)
                if (!roads_taken.contains(road))
                    untaken << road;
            if (!untaken.isEmpty())
                break;
        }
        const QString road = untaken[static_cast<int>(rng() % static_cast<std::uint64_t>(untaken.size()))];
        if (road_actions().contains(road)) {
            chosen = find_action(road);
            parameters = chosen->parameters;
        } else {
            chosen = find_action("meeting");
            for (const QString& p : chosen->parameters)
                if (fault_roads_of(p).contains(road))
                    parameters << p;
        }
    } else if (pick < base) {
        for (const Action& a : action_table()) {
            if (pick < a.weight) {
                chosen = &a;
                break;
            }
            pick -= a.weight;
        }
        parameters = chosen->parameters;
    } else {
        pick -= base;
        for (const FollowUp& f : met_by) {
            if (pick < f.weight) {
                chosen = find_action(f.action);
                parameters = parameters_with(*chosen, f.parameter_with);
                break;
            }
            pick -= f.weight;
        }
    }
    Step step{chosen->name, {}};
    if (chosen->how == How::meeting && roads_untaken) {
        // The fault roads the walk has not taken yet come first.
        QStringList untaken;
        for (const QString& p : std::as_const(parameters))
            for (const QString& road : fault_roads_of(p))
                if (!roads_taken.contains(road)) {
                    untaken << p;
                    break;
                }
        if (!untaken.isEmpty())
            parameters = untaken;
    }
    if (!parameters.isEmpty())
        step.parameter = parameters[static_cast<int>(rng() % parameters.size())];
    return step;
}

}  // namespace

Sequence draw_sequence(std::uint64_t seed, int steps)
{
    std::mt19937_64 rng(seed);
    Sequence s;
    // One walk in four begins with a first start cut off.
    if (steps > 0 && rng() % 4 == 0) {
        s.push_back({"interrupted-start", {}});
        --steps;
    }
    // One in two goes on with the real dialogs at once.
    if (steps > 0 && rng() % 2 == 0) {
        s.push_back({"real-dialogs", {}});
        --steps;
    }
    const Action* previous = nullptr;
    Drawn drawn;
    // The fault roads the walk's meetings have taken.
    QStringList roads_taken;
    for (int i = 0; i < steps; ++i) {
        s.push_back(draw_step(rng, previous, drawn, roads_taken));
        previous = find_action(s.back().action);
        drawn = drawn_after(drawn, s.back());
        for (const QString& road : roads_of(s.back()))
            if (!roads_taken.contains(road))
                roads_taken << road;
    }
    return s;
}

const QStringList& fault_roads()
{
    static const QStringList roads = [] {
        QStringList r = {"job-side-button", "job-row-removed", "download-multiprint", "single-freshen",
                         "single-type",     "job-options",     "single-batch"};
        r += road_actions();
        return r;
    }();
    return roads;
}

const QList<QStringList>& road_tiers()
{
    // The roads to the faults met last first, those that leave the program
    // as it was before those that may leave it in another mode (a fault on
    // the way may leave the side pane bare, or a batch mode half on, for
    // the rest of the run): the multi window's list and the modes met while
    // a cover is on its way, then the preview (its road opens a picture and
    // another cover type), then the Options dialog during a job (whose road
    // needs the side pane), then the Image Tool and the Options dialog while
    // idle; then the meetings' older roads.
    static const QList<QStringList> tiers = [] {
        QList<QStringList> t = {{"open-cancel-rows", "single-batch", "download-toggle"},
                                {"preview-print"},
                                {"job-options"},
                                {"imgtool-trip", "options-mode"}};
        QStringList rest;
        for (const QString& road : fault_roads())
            if (std::none_of(t.cbegin(), t.cend(), [&](const QStringList& tier) { return tier.contains(road); }))
                rest << road;
        t << rest;
        return t;
    }();
    return tiers;
}

const QStringList& first_roads()
{
    static const QStringList roads = [] {
        QStringList r;
        for (qsizetype i = 0; i + 1 < road_tiers().size(); ++i)
            r += road_tiers()[i];
        return r;
    }();
    return roads;
}

const QStringList& road_actions()
{
    static const QStringList roads = {"imgtool-trip", "options-mode", "download-toggle", "open-cancel-rows",
                                      "preview-print"};
    return roads;
}

QStringList fault_roads_of(const QString& meeting_parameter)
{
    // Drawing asks for each parameter of the table at every meeting drawn.
    static QHash<QString, QStringList> known;
    if (const auto it = known.constFind(meeting_parameter); it != known.cend())
        return *it;
    const std::optional<Meeting> m = parse_meeting(meeting_parameter);
    QStringList roads;
    if (!m) {
        known.insert(meeting_parameter, roads);
        return roads;
    }
    const bool job = m->running.startsWith(QLatin1String("job-"));
    const bool single = m->running == QLatin1String("single");
    for (const QString& c : m->commands) {
        if (job && c == QLatin1String("side-button"))
            roads << "job-side-button";
        if (job && (c == QLatin1String("remove-row 1") || c == QLatin1String("remove-row done")))
            roads << "job-row-removed";
        if (m->running == QLatin1String("job-download") && c == QLatin1String("on mnu_view_multiprint"))
            roads << "download-multiprint";
        if (single && c == QLatin1String("freshen"))
            roads << "single-freshen";
        if (single && (c.startsWith(QLatin1String("template ")) || c.startsWith(QLatin1String("media "))))
            roads << "single-type";
        if (job && c.startsWith(QLatin1String("options ")))
            roads << "job-options";
        if (single && (c == QLatin1String("on mnu_view_multiprint") || c == QLatin1String("options chk_multiprint on")))
            roads << "single-batch";
    }
    roads.removeDuplicates();
    known.insert(meeting_parameter, roads);
    return roads;
}

QStringList roads_of(const Step& step)
{
    if (step.action == QLatin1String("meeting"))
        return fault_roads_of(step.parameter);
    if (road_actions().contains(step.action))
        return {step.action};
    return {};
}

Drawn drawn_after(const Sequence& steps)
{
    Drawn drawn;
    for (const Step& step : steps)
        drawn = drawn_after(drawn, step);
    return drawn;
}

double follow_chance(const QString& after, const QString& action, const QString& parameter_with, Drawn state)
{
    const Action* previous = find_action(after);
    const Action* next = find_action(action);
    if (!previous || !next)
        return 0;
    // The part of the drawn parameters that hold the text.
    const auto share = [&](const QStringList& parameters) {
        if (parameter_with.isEmpty())
            return 1.0;
        if (parameters.isEmpty())
            return 0.0;
        const auto holding = std::count_if(parameters.cbegin(), parameters.cend(),
                                           [&](const QString& p) { return p.contains(parameter_with); });
        return double(holding) / double(parameters.size());
    };
    double weight = next->weight * share(next->parameters);
    int total = table_weight();
    for (const FollowUp& f : follow_ups(previous, state)) {
        total += f.weight;
        if (f.action == action)
            weight += f.weight * share(parameters_with(*next, f.parameter_with));
    }
    return weight / total;
}

QString step_text(const Step& step)
{
    return step.parameter.isEmpty() ? step.action : step.action + " | " + step.parameter;
}

QString sequence_text(const Sequence& sequence)
{
    QString text;
    for (const Step& s : sequence)
        text += step_text(s) + "\n";
    return text;
}

std::optional<Sequence> parse_sequence(const QString& text, QString* why)
{
    Sequence s;
    for (const QString& raw : text.split('\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype bar = line.indexOf(" | ");
        Step step{bar < 0 ? line : line.left(bar).trimmed(), bar < 0 ? QString() : line.mid(bar + 3).trimmed()};
        if (!find_action(step.action)) {
            if (why)
                *why = "no action named " + step.action;
            return std::nullopt;
        }
        s.push_back(step);
    }
    return s;
}

Sequence shrink(const Sequence& failing, const std::function<bool(const Sequence&)>& fails, int max_runs)
{
    // Zeller's ddmin: try each of n chunks alone, then each complement;
    // on no progress split finer, until chunks are single steps.
    Sequence current = failing;
    int runs = 0;
    std::set<std::vector<QString>> tried;
    const auto test = [&](const Sequence& candidate) {
        std::vector<QString> key;
        for (const Step& s : candidate)
            key.push_back(step_text(s));
        if (candidate.empty() || runs >= max_runs || !tried.insert(key).second)
            return false;
        ++runs;
        return fails(candidate);
    };
    std::size_t n = 2;
    while (current.size() >= 2 && runs < max_runs) {
        const std::size_t chunk = (current.size() + n - 1) / n;
        bool reduced = false;
        for (std::size_t start = 0; start < current.size() && !reduced; start += chunk) {
            const Sequence part(current.begin() + static_cast<std::ptrdiff_t>(start),
                                current.begin() + static_cast<std::ptrdiff_t>(std::min(current.size(), start + chunk)));
            if (test(part)) {
                current = part;
                n = 2;
                reduced = true;
            }
        }
        for (std::size_t start = 0; start < current.size() && !reduced; start += chunk) {
            Sequence rest(current.begin(), current.begin() + static_cast<std::ptrdiff_t>(start));
            if (start + chunk < current.size())
                rest.insert(rest.end(), current.begin() + static_cast<std::ptrdiff_t>(start + chunk), current.end());
            if (rest.size() < current.size() && test(rest)) {
                current = rest;
                n = std::max<std::size_t>(n - 1, 2);
                reduced = true;
            }
        }
        if (!reduced) {
            if (n >= current.size())
                break;
            n = std::min(current.size(), n * 2);
        }
    }
    return current;
}

QString asset_identity(const QString& row)
{
    const qsizetype slash = row.lastIndexOf('/');
    return slash < 0 ? row : row.left(slash);
}

const QStringList& invariant_names()
{
    static const QStringList names = {"crash",
                                      "no-answer",
                                      "start-failed",
                                      "exit-hang",
                                      "companion-left",
                                      "part-left",
                                      "printed-unasked",
                                      "file-lost",
                                      "file-emptied",
                                      "file-shortened",
                                      "window-vanished",
                                      "asset-vanished",
                                      "cover-not-back",
                                      "cover-pixels",
                                      "menu-vanished",
                                      "nothing-happened",
                                      "download-never-ended",
                                      "download-failure-unnamed",
                                      "request-not-sent",
                                      "block-pixels",
                                      "cover-elsewhere",
                                      "cover-retyped",
                                      "picture-changed",
                                      "job-unended",
                                      "row-unfounded",
                                      "printed-unstarted",
                                      "varevu-left",
                                      "refusal-unsaid",
                                      "download-dropped",
                                      "controls-missing",
                                      "pane-resized",
                                      "list-differs",
                                      "preview-differs"};
    return names;
}

std::optional<QStringList> parse_gate(const QString& text, QString* why)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("all"))
        return invariant_names();
    QStringList gate;
    for (const QString& raw : trimmed.split(',', Qt::SkipEmptyParts)) {
        const QString name = raw.trimmed();
        if (!invariant_names().contains(name)) {
            if (why)
                *why = "no invariant named " + name;
            return std::nullopt;
        }
        if (!gate.contains(name))
            gate << name;
    }
    return gate;
}

QString needed_box_after(const QString& may_hold, const QStringList& lines)
{
    static const QString typed = QStringLiteral("do: needed type txt_needed ");
    QString now = may_hold;
    for (const QString& line : lines)
        if (line.startsWith(typed))
            now = line.mid(typed.size());
    return now;
}

bool types_what_the_box_may_hold(const Step& step, const QString& may_hold)
{
    // Add and the others press something after typing: only the bare typing
    // may leave the window as it was.
    return step.action == QLatin1String("needed-type") && !may_hold.isEmpty() && step.parameter == may_hold;
}

bool is_seen_line(const QString& line)
{
    // The walker's own reports and the program's inner workings; what is
    // left is what a user sees: statuses, messages, prompts, windows.
    static const QStringList hidden = {
        "do",     "mark",        "state",        "target",           "windows",     "menus",        "items",
        "assets", "titles",      "wait-log",     "wait-timeout",     "service",     "guard",        "widths",
        "places", "cover-place", "needed-place", "scroll",           "await-size",  "answered",     "image",
        "tool",   "ready",       "start",        "version-check",    "usage-stats", "stats-report", "roaming",
        "window", "printer",     "log",          "pdf-folder-start", "key",         "colors",       "status-panel"};
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return false;
    return !hidden.contains(line.left(colon));
}

void note_step_line(Observation& o, const QString& line)
{
    if (is_seen_line(line))
        o.seen_lines << line;
    else if (line.startsWith(QLatin1String("log: ")))
        o.log_lines << line;
}

bool is_user_file(const QString& relative_path)
{
    const QString name = QFileInfo(relative_path).fileName().toLower();
    if (name.contains(".jk-part-"))
        return false;
    if (relative_path.startsWith("stand-in/") || relative_path.startsWith("walk/") || relative_path.startsWith("pdf/"))
        return false;
    static const QRegularExpression wanted(
        R"(^(cover_list\.dat|settings\.dat|.*\.(zcn|zpl|jpg|jpeg|png|bmp|gif|tif|tiff)|printed\.hst)$)");
    return wanted.match(name).hasMatch();
}

namespace {

// Whether the seen lines hold the summary of a job that closes the multi
// window after it: a multi-download's. A multi-print leaves the list in its
// window whatever it printed.
bool job_summary_closed_multi(const QStringList& seen_lines)
{
    static const QRegularExpression summary(R"(^prompt: Downloaded \d+ of \d+ covers\.)");
    return std::any_of(seen_lines.cbegin(), seen_lines.cend(),
                       [](const QString& line) { return summary.match(line).hasMatch(); });
}

}  // namespace

bool wanted_window_loaded(const QStringList& log_lines)
{
    static const QRegularExpression loaded(R"(^log: \d+ Loaded the Covers Needed Form$)");
    return std::any_of(log_lines.cbegin(), log_lines.cend(),
                       [](const QString& l) { return loaded.match(l).hasMatch(); });
}

bool is_cover_window(const QString& name)
{
    static const QRegularExpression cover_window(R"(^(Cover \d+|Muliti-Print)$)");
    return cover_window.match(name).hasMatch();
}

bool empty_download_window_closed(const QString& caption, const QStringList& seen_lines)
{
    // An empty cover window's caption names no cover: "Cover 3".
    static const QRegularExpression empty_cover_window(R"(^Cover \d+$)");
    if (!empty_cover_window.match(caption).hasMatch())
        return false;
    return std::any_of(seen_lines.cbegin(), seen_lines.cend(), [](const QString& l) {
        return l.contains("Could not download") || l.contains("The download failed") ||
               l.contains("Download cancelled");
    });
}

std::vector<Broken> check_step(const Action& action, const Observation& before, const Observation& after)
{
    std::vector<Broken> broken;
    if (!(action.allow & allow_print)) {
        if (after.pdf_pages > before.pdf_pages)
            broken.push_back(
                {"printed-unasked",
                 QString("%1 new printed page(s) without a print command").arg(after.pdf_pages - before.pdf_pages)});
        if (after.printed_lines > before.printed_lines)
            broken.push_back({"printed-unasked", QString("%1 new printed.hst line(s) without a print command")
                                                     .arg(after.printed_lines - before.printed_lines)});
    }
    if (!(action.allow & allow_file_change)) {
        for (auto it = before.files.cbegin(); it != before.files.cend(); ++it) {
            if (!is_user_file(it.key()) || it->size == 0)
                continue;
            const auto now = after.files.constFind(it.key());
            if (now == after.files.cend() && after.moved_aside.contains(it.key()))
                continue;
            if (now == after.files.cend())
                broken.push_back({"file-lost", it.key() + " is gone"});
            else if (now->size == 0)
                broken.push_back({"file-emptied", it.key() + " is empty"});
            else if (it.key().endsWith(".zcn") &&
                     after.list_rows.value(it.key(), -1) == before.list_rows.value(it.key()) &&
                     it->size - now->size <= before.list_rows.value(it.key()))
                continue;
            else if (now->size < it->size && !it.key().endsWith("settings.dat"))
                broken.push_back(
                    {"file-shortened", QString("%1: %2 bytes, was %3").arg(it.key()).arg(now->size).arg(it->size)});
        }
    }
    if (!(action.allow & allow_window_close)) {
        // A window is known by its caption's first part ("Cover 1" of
        // "Cover 1 - Blue_Summit"): the rest follows what it shows.
        QStringList now;
        for (const QString& w : after.windows)
            now << w.section(" - ", 0, 0);
        for (const QString& w : before.windows) {
            const QString name = w.section(" - ", 0, 0);
            if ((action.allow & allow_cover_hide) && is_cover_window(name))
                continue;
            if (empty_download_window_closed(w, after.seen_lines))
                continue;
            // The wanted window's load (Tools > Covers Needed, or a step of
            // its own that opens it first) lays the active cover out as a
            // DVD full cover: the text cover's window goes with its type.
            if (name == QLatin1String("Text Cover") &&
                ((action.allow & allow_type_windows) || wanted_window_loaded(after.log_lines)))
                continue;
            // A job that ended during the step (or just before it) took its
            // window with its summary, as the job engine does.
            if (name == QLatin1String("Multi") &&
                (job_summary_closed_multi(after.between_lines) || job_summary_closed_multi(after.seen_lines)))
                continue;
            if (!now.contains(name))
                broken.push_back({"window-vanished", "the window \"" + w + "\" left the screen"});
        }
        QStringList rows;
        for (const QString& row : after.assets)
            rows << asset_identity(row);
        for (const QString& row : before.assets)
            if (!(action.allow & allow_asset_replace) && !rows.contains(asset_identity(row)))
                broken.push_back({"asset-vanished", "\"" + row + "\" left the assets list"});
    }
    if (!(action.allow & allow_silent)) {
        const bool changed = before.state != after.state || before.windows != after.windows ||
                             before.assets != after.assets || before.menus != after.menus ||
                             before.screen != after.screen || before.pdf_pages != after.pdf_pages;
        if (!changed && after.seen_lines.isEmpty())
            broken.push_back({"nothing-happened", "the command changed nothing a user sees and said nothing"});
    }
    if (auto missing = module_controls_missing(after))
        broken.push_back(*missing);
    if (!(action.allow & allow_pane_drag))
        if (const QStringList changed = pane_changes(before.panes, after.panes); !changed.isEmpty())
            broken.push_back({"pane-resized", "the panes' sizes changed with no drag: " + changed.join(", ")});
    if (!before.menus.isEmpty() && !after.menus.isEmpty()) {
        // Menus of the menu bar come and go with the windows; the four that
        // every window has never go.
        for (const QString& m : {"mnu_file", "mnu_view", "mnu_tools", "mnu_help"})
            if (before.menus.contains(m) && !after.menus.contains(m))
                broken.push_back({"menu-vanished", QString("the menu %1 left the menu bar").arg(m)});
    }
    (void)digest_name;
    return broken;
}

std::optional<Broken> module_controls_missing(const Observation& o)
{
    if (!o.count_read || !o.state.contains(QLatin1String("| modal: none |")))
        return std::nullopt;
    const QStringList checked = o.state.section(" | checked: ", 1).section(" | ", 0, 0).split(' ', Qt::SkipEmptyParts);
    if (!checked.contains(QLatin1String("mnu_view_download")))
        return std::nullopt;
    for (const char* hiding : {"mnu_view_browser", "mnu_view_multiupload", "mnu_view_imgtool"})
        if (checked.contains(QLatin1String(hiding)))
            return std::nullopt;
    QStringList missing;
    if (!o.count_shown)
        missing << "count";
    if (!o.section_shown)
        missing << "section box";
    if (!o.controls.contains(QLatin1String("lst_covers")))
        missing << "title list";
    bool batch = false;
    for (const char* mode : {"mnu_view_multiprint", "mnu_view_multidownload"})
        batch = batch || checked.contains(QLatin1String(mode));
    if (!batch && !o.controls.contains(QLatin1String("cmd_download")))
        missing << "Download button";
    if (missing.isEmpty())
        return std::nullopt;
    return Broken{"controls-missing", "View > Cover Module > Download Module is ticked, yet the side pane shows no " +
                                          missing.join(", no ")};
}

QStringList pane_changes(const QString& before, const QString& after)
{
    // "name=value" words; the side pane's shown or hidden and the bottom
    // edges in pixels follow the modes and the window, not the sizes kept.
    static const QStringList kept = {"logs_left", "preview_left", "assets_left", "bottom_height", "dlbar_width"};
    const auto values = [](const QString& line) {
        QMap<QString, QString> v;
        for (const QString& word : line.split(' ', Qt::SkipEmptyParts))
            if (word.contains('='))
                v.insert(word.section('=', 0, 0), word.section('=', 1));
        return v;
    };
    QStringList changes;
    if (before.isEmpty() || after.isEmpty())
        return changes;
    const QMap<QString, QString> a = values(before);
    const QMap<QString, QString> b = values(after);
    for (const QString& name : kept)
        if (a.contains(name) && b.contains(name) && a.value(name) != b.value(name))
            changes << QString("%1 %2 -> %3").arg(name, a.value(name), b.value(name));
    return changes;
}

std::optional<int> job_question_rows(const QStringList& lines)
{
    static const QRegularExpression question(R"(Jacketeer will\D*?(\d+) )");
    for (const QString& line : lines)
        if (const QRegularExpressionMatch m = question.match(line); m.hasMatch())
            return m.captured(1).toInt();
    return std::nullopt;
}

std::optional<Broken> list_differs(const QStringList& rows_shown, std::optional<int> rows_counted)
{
    if (!rows_counted || *rows_counted == rows_shown.size())
        return std::nullopt;
    return Broken{"list-differs", QString("the multi window shows %1 row(s) (%2), yet its Print All counts %3")
                                      .arg(rows_shown.size())
                                      .arg(rows_shown.join(", "))
                                      .arg(*rows_counted)};
}

namespace {

bool near_white(QRgb p)
{
    return qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235;
}

InkBox ink_within(const QImage& image, const QRect& sheet)
{
    InkBox box;
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    const QRect area = sheet.intersected(img.rect());
    if (area.isEmpty())
        return box;
    // A cover is a filled area: ink counts where its eight neighbours two
    // pixels off are ink too, so that the thin cut and fold lines a
    // print draws out to the sheet's edges do not widen the box.
    const auto ink_at = [&img, &area](int x, int y) { return area.contains(x, y) && !near_white(img.pixel(x, y)); };
    const auto filled = [&ink_at](int x, int y) {
        // Diagonals too: where two lines cross, the corners stay white.
        for (int dy = -2; dy <= 2; dy += 2)
            for (int dx = -2; dx <= 2; dx += 2)
                if (!ink_at(x + dx, y + dy))
                    return false;
        return true;
    };
    int left = area.right() + 1, right = -1, top = area.bottom() + 1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            if (filled(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0)
        return box;
    box.ink = true;
    box.left = double(left - area.left()) / area.width();
    box.top = double(top - area.top()) / area.height();
    box.width = double(right - left + 1) / area.width();
    box.height = double(bottom - top + 1) / area.height();
    box.shape = double(right - left + 1) / (bottom - top + 1);
    return box;
}

}  // namespace

InkBox page_ink(const QImage& page)
{
    return ink_within(page, page.rect());
}

InkBox preview_ink(const QImage& preview, const QRect& sheet)
{
    // The box's own border is drawn on its edge: its inside is the sheet.
    return ink_within(preview, sheet.adjusted(2, 2, -2, -2));
}

QRect preview_sheet(const QString& preview_line)
{
    static const QRegularExpression box(R"(box=(\d+)x(\d+))");
    const QRegularExpressionMatch m = box.match(preview_line);
    if (!m.hasMatch())
        return {};
    return QRect(240 / 15, 480 / 15, m.captured(1).toInt() / 15, m.captured(2).toInt() / 15);
}

QString printed_file_of(const QStringList& log, int from, const QString& title)
{
    if (title.isEmpty())
        return {};
    const QString named = "Cover \"" + title + "\" printed";
    QString file;
    for (int i = std::max(from, 0); i < log.size(); ++i) {
        const QString& line = log[i];
        if (line.startsWith("pdf: "))
            file = line.mid(5);
        else if (!file.isEmpty() && line.startsWith("log: ") && line.endsWith(named))
            return file;
    }
    return {};
}

std::optional<Broken> preview_differs(const InkBox& previewed, const InkBox& printed)
{
    if (previewed.ink != printed.ink)
        return Broken{"preview-differs", previewed.ink ? "the preview shows a cover, the printed page is empty"
                                                       : "the preview shows an empty sheet, the printed page a cover"};
    if (!previewed.ink)
        return std::nullopt;
    const double ratio = previewed.shape / printed.shape;
    if (ratio > 0.8 && ratio < 1.25)
        return std::nullopt;
    return Broken{"preview-differs",
                  QString("the preview draws the cover %1 x %2 of its sheet (%3 wide to 1 high), the print %4 x %5 "
                          "of the page (%6 to 1)")
                      .arg(previewed.width, 0, 'f', 2)
                      .arg(previewed.height, 0, 'f', 2)
                      .arg(previewed.shape, 0, 'f', 2)
                      .arg(printed.width, 0, 'f', 2)
                      .arg(printed.height, 0, 'f', 2)
                      .arg(printed.shape, 0, 'f', 2)};
}

namespace {

// The walker's report of the program's state repeats the last status and
// log line: an old end of another download of the same title is no end of
// this one.
bool is_state_report(const QString& line)
{
    return line.startsWith(QLatin1String("state: "));
}

}  // namespace

DownloadEnd download_end(const QString& title, const QStringList& lines_since)
{
    if (title == QLatin1String("cover list")) {
        for (const QString& line : lines_since) {
            if (is_state_report(line))
                continue;
            if (line.contains("The cover list is up to date"))
                return DownloadEnd::arrived;
            if (line.contains("The cover list could not be updated") ||
                line.contains("cover list download was stopped"))
                return DownloadEnd::failed_named;
            if (line.contains("Could not download") || line.contains("The download failed"))
                return DownloadEnd::failed_unnamed;
        }
        return DownloadEnd::pending;
    }
    // A line naming the title that says it did not come to the screen
    // outweighs an earlier "loaded"; then an arrival; then a failure that
    // names another title or none.
    const QString quoted = "\"" + title + "\"";
    const QString quoted_file = "\"" + QString(title).replace(' ', '_') + "\"";
    bool arrived = false;
    bool failed_untitled = false;
    bool failed_other = false;
    for (const QString& line : lines_since) {
        if (is_state_report(line))
            continue;
        const bool names = line.contains(quoted) || line.contains(quoted_file);
        const bool bad = line.contains("Could not") || line.contains("not shown") || line.contains("cancelled") ||
                         line.contains("failed") || line.contains("could not");
        if (bad && names)
            return DownloadEnd::failed_named;
        if (line.contains("Could not download \"\""))
            failed_other = true;
        if (line.startsWith("status: Cover downloaded") || line.startsWith("status: Cover loaded") ||
            (line.contains("Cover loaded:") && names))
            arrived = true;
        if (line.contains("The download failed") || line.contains("could not be shown"))
            failed_untitled = true;
    }
    if (failed_other)
        return DownloadEnd::failed_unnamed;
    if (arrived)
        return DownloadEnd::arrived;
    // A failure that names no title may be another download's: this one
    // is still waited for.
    (void)failed_untitled;
    return DownloadEnd::pending;
}

std::optional<QString> unsent_failure(const QString& title, const QStringList& lines_since,
                                      const QStringList& requests_since)
{
    const bool cover_list = title == QLatin1String("cover list");
    // The server names a cover's files by its title with '_' for blanks.
    const QStringList names = cover_list ? QStringList{"clist"} : QStringList{QString(title).replace(' ', '_'), title};
    for (const QString& request : requests_since) {
        const QString path = QUrl::fromPercentEncoding(request.toUtf8());
        for (const QString& name : names)
            if (path.contains(name))
                return std::nullopt;
    }
    const QString quoted = "\"" + title + "\"";
    std::optional<QString> told;
    for (const QString& line : lines_since) {
        if (is_state_report(line))
            continue;
        if (line.contains("cancelled") || line.contains("ended without writing"))
            return std::nullopt;
        const bool failed = cover_list ? line.contains("The cover list could not be updated")
                                       : line.contains("Could not download " + quoted);
        if (failed && !told)
            told = line;
    }
    return told;
}

bool job_running(const QStringList& lines_since)
{
    // The job's first status, and its last one (or the box of a print job
    // that stopped on an error, which has none).
    qsizetype started = -1;
    qsizetype ended = -1;
    for (qsizetype i = 0; i < lines_since.size(); ++i) {
        const QString& line = lines_since[i];
        if (line == QLatin1String("status: Working through the job list...") ||
            line == QLatin1String("status: Uploading the covers..."))
            started = i;
        else if (line == QLatin1String("status: The job is finished.") ||
                 (line.startsWith("prompt: ") && line.contains("The multi-print stopped because of an error.")))
            ended = i;
    }
    return started > ended;
}

std::optional<MenuItem> menu_item(const QString& items_line, const QString& name)
{
    for (const QString& word : items_line.split(' ', Qt::SkipEmptyParts)) {
        if (word.section('=', 0, 0) != name || !word.contains('='))
            continue;
        const QStringList facts = word.section('=', 1).split(',');
        MenuItem item;
        item.shown = facts.contains(QLatin1String("shown"));
        item.enabled = !facts.contains(QLatin1String("disabled"));
        item.checked = facts.contains(QLatin1String("checked"));
        return item;
    }
    return std::nullopt;
}

QString menu_of(const QString& item)
{
    // The cover types' items sit in the Cover Templates menu.
    if (item.startsWith(QLatin1String("mnu_mode_")))
        return "mnu_cover_templates";
    return item.section('_', 0, 1);
}

bool in_reach(const std::optional<MenuItem>& item)
{
    return item && item->shown && item->enabled;
}

bool chooses_item(const std::optional<MenuItem>& item, bool want_on)
{
    return in_reach(item) && item->checked != want_on;
}

bool on_menu_bar(const QStringList& menu_bar, const QString& name, const std::optional<MenuItem>& item)
{
    return menu_bar.contains(menu_of(name)) && in_reach(item);
}

QStringList menu_bar_of(const QString& state_line)
{
    if (!state_line.contains(" | menus: "))
        return {};
    return state_line.section(" | menus: ", 1).section(" | ", 0, 0).split(' ', Qt::SkipEmptyParts);
}

bool press_taken(const QStringList& lines_since)
{
    return std::none_of(lines_since.cbegin(), lines_since.cend(),
                        [](const QString& l) { return l.startsWith("do: press: "); });
}

QStringList leaving_answers(const QString& modal, const QStringList& answers)
{
    static const QRegularExpression asks_to_save(R"(save the changes\?|save it before)",
                                                 QRegularExpression::CaseInsensitiveOption);
    if (!asks_to_save.match(modal).hasMatch())
        return answers;
    QStringList best = {"No"};
    for (const QString& a : answers)
        if (!best.contains(a))
            best << a;
    return best;
}

QStringList leaving_lines(const QStringList& lines, const QStringList& windows)
{
    const auto queued = lines.count(QStringLiteral("message: No"));
    QStringList more;
    for (qsizetype w = queued; w < windows.size(); ++w)
        more << QStringLiteral("message: No");
    return more + lines;
}

std::optional<QString> view_menu_choice(const QString& line)
{
    static const QRegularExpression choice(R"(^do: menu (mnu_view_\w+)$)");
    const QRegularExpressionMatch m = choice.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

bool chooses_batch_mode(const QStringList& sent_lines)
{
    return std::any_of(sent_lines.cbegin(), sent_lines.cend(), [](const QString& line) {
        const std::optional<QString> item = view_menu_choice(line);
        return item && item->startsWith(QLatin1String("mnu_view_multi"));
    });
}

std::optional<int> ended_after_command_line_print(const QStringList& log_lines)
{
    // A crash or a kill writes no exit line of the program's own.
    bool printing = false;
    for (const QString& line : log_lines) {
        printing = printing || line.startsWith("command-line: /p ");
        if (printing && line.startsWith("exit: ")) {
            bool number = false;
            const int code = line.mid(6).toInt(&number);
            if (number)
                return code;
        }
    }
    return std::nullopt;
}

PictureChoice choose_picture(const QList<ScreenTarget>& targets, const QString& active_caption)
{
    static const QString picture = QStringLiteral("picture:");
    PictureChoice choice;
    QList<int> shown_active;
    for (int i = 0; i < targets.size(); ++i) {
        if (!targets[i].name.startsWith(picture))
            continue;
        choice.index = i;
        if (!active_caption.isEmpty() && targets[i].name.mid(picture.size()) == active_caption)
            shown_active << i;
    }
    if (shown_active.isEmpty())
        return choice;
    // A window behind the active one may still show a strip of its picture
    // beside it: the picture is the one inside the front window's frame.
    QRect front;
    for (const ScreenTarget& t : targets)
        if (t.name == QStringLiteral("window:") + active_caption)
            front = t.rect;
    for (int i : shown_active)
        if (shown_active.size() == 1 || front.contains(targets[i].rect))
            return {i, true};
    return {-1, false};
}

std::optional<QString> block_differs(const QImage& copied, const QImage& picture, int at_x, int at_y)
{
    if (copied.isNull())
        return std::nullopt;
    const QImage a = copied.convertToFormat(QImage::Format_RGB32);
    const QImage b = picture.convertToFormat(QImage::Format_RGB32);
    // The block may land a pixel off where the pointer's steps round at a
    // zoom: the best of the nearby places counts.
    int best = -1;
    QString first;
    for (int dy = -8; dy <= 8; ++dy) {
        for (int dx = -8; dx <= 8; ++dx) {
            int differing = 0;
            QString here;
            for (int y = 0; y < a.height(); ++y) {
                for (int x = 0; x < a.width(); ++x) {
                    const int px = at_x + dx + x;
                    const int py = at_y + dy + y;
                    if (px < 0 || py < 0 || px >= b.width() || py >= b.height())
                        continue;
                    const QRgb want = a.pixel(x, y);
                    const QRgb got = b.pixel(px, py);
                    if (std::abs(qRed(want) - qRed(got)) > 8 || std::abs(qGreen(want) - qGreen(got)) > 8 ||
                        std::abs(qBlue(want) - qBlue(got)) > 8) {
                        if (here.isEmpty())
                            here = QString("picture pixel (%1,%2) is #%3, the copy's (%4,%5) is #%6")
                                       .arg(px)
                                       .arg(py)
                                       .arg(got & 0xffffff, 6, 16, QChar('0'))
                                       .arg(x)
                                       .arg(y)
                                       .arg(want & 0xffffff, 6, 16, QChar('0'));
                        ++differing;
                    }
                }
            }
            // A few edge pixels of a dotted frame may differ.
            const int allowed = (a.width() + a.height()) * 3;
            if (differing <= allowed)
                return std::nullopt;
            if (best < 0 || differing < best) {
                best = differing;
                first = here;
            }
        }
    }
    return QString("%1 of %2 pixels of the block differ; %3").arg(best).arg(a.width() * a.height()).arg(first);
}

}  // namespace walk
