#pragma once
// The walker's pieces that need no running program: the table of a user's
// actions, the seeded choice of a sequence from it, the text form of a
// sequence (printed, written to a file, read back for a replay), the
// shrinking of a failing sequence, and the invariants, checked on two
// observations of the user's world (before and after one action).

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace walk {

// What an action may do without breaking an invariant.
enum Allow : unsigned {
    allow_nothing = 0,
    // It may change nothing a user sees (a choice already made, a command
    // with nothing to act on that the program may rightly ignore).
    allow_silent = 1,
    // It is a print command: new pages and printed.hst lines are expected.
    allow_print = 2,
    // The user's own Save, Delete or Remove: user files may change size or go.
    allow_file_change = 4,
    // It closes windows (a close box, File > Close, Exit, a kill).
    allow_window_close = 8,
    // It may put new content into the active window (a download loads into
    // the cover window that is open), so an asset row may give way.
    allow_asset_replace = 16,
    // It may hide a cover window (is_cover_window) on purpose, as the
    // wanted window does with the active one: the window keeps its assets
    // row and must come back whole from the Window menu (the session checks
    // that).
    allow_cover_hide = 32,
    // It may change the cover type (a template, a media type, a download
    // of another type): the text cover's own window ("Text Cover") belongs
    // to that type and is hidden when another is chosen.
    allow_type_windows = 64,
    // It is the user's drag of a splitter: the panes' sizes may change.
    allow_pane_drag = 128,
};

// How the walker carries an action out.
enum class How {
    script,      // its lines go to the script; the program runs them
    pointer,     // real pointer input at the places `report targets` gives
    exit,        // File > Exit, then the checks of a clean end, then a new start
    kill,        // kill -9 of jacketeer, then a new start
    print_list,  // File > Exit, `jacketeer /p LIST`, then a new start
    faults,      // the stand-in's fault mode
    start,       // how the walk's first start goes (only as its first step)
    real_start,  // File > Exit, then a new start with the real dialogs
    meeting,     // a transfer or a job held at the stand-in while commands
                 // are given (the parameter: parse_meeting)
    preview,     // File > Print Preview, then File > Print of the same
                 // window: the page previewed against the page printed
};

// An action that meets the one before it: right after a step of that one,
// the next step draws it with this weight on top of the table's weights
// (where features meet: a cover just shown meets the wanted window, a
// pasted block the move tool).
struct FollowUp {
    // When it counts, by what the walk's steps so far have left: always;
    // only while no picture is open in the image editor (an editor step
    // that met none opens one next); only while a cover shown waits for the
    // wanted window's load (it counts after any step then, not only right
    // after); only while a cover waits and the wanted window is open, so
    // that opening it again would not load it (closed, it loads afresh).
    enum class When { always, no_picture, cover_waits, cover_waits_needed_open };
    FollowUp(QString action_name, int extra_weight, QString parameter_text = {}, When only_when = When::always)
        : action(std::move(action_name))
        , weight(extra_weight)
        , parameter_with(std::move(parameter_text))
        , when(only_when)
    {
    }
    QString action;
    int weight = 0;
    // Only its parameters that hold this text are drawn (empty: any).
    QString parameter_with;
    When when = When::always;
};

struct Action {
    QString name;
    int weight = 1;
    How how = How::script;
    // The script lines; "{}" stands for the parameter.
    QStringList lines;
    unsigned allow = allow_nothing;
    // The parameter is drawn from these (none: no parameter).
    QStringList parameters;
    // It asks for a download of the title that is its parameter.
    bool downloads = false;
    // The road that leads to the action: lines carried out first and
    // checked as a step of their own, so the action's own check sees what
    // it alone did.
    QStringList setup;
    // With the real dialogs: the buttons a message box that shows during
    // the action is answered with, the first the box has ("{}": the
    // parameter).
    QStringList answers;
    // The actions that meet this one, drawn more often right after it.
    QList<FollowUp> met_by;
};

// Besides the script's own lines, lines and setup may hold the walker's:
//   "walk: wait"               waits for the end of the download asked for
//                              before it;
//   "walk: on ITEM"            chooses the menu ITEM unless it is ticked,
//   "walk: off ITEM"           chooses it if it is;
//   "walk: window CAPTION | LINE"
//                              carries out LINE unless a shown child
//                              window's caption starts with CAPTION (the
//                              window the action works in). A window
//                              that is shown behind another is brought
//                              forward first, on the road to the step.

// The caption of the window a step works in, from its "walk: window"
// line; empty where the step names none.
QString step_window(const QStringList& lines);
// Where that window stands for a user about to work in it, by the shown
// child windows (`report windows`) and the program's "state: ..." line
// (its active child): in front, shown behind another (a user brings it
// forward before typing or pressing there: what the step does in it is
// hidden until then), or not shown (the step opens it). A window is known
// by the start of its caption, as "walk: window" knows it.
enum class Reach { in_front, behind, not_shown };
Reach window_reach(const QString& caption, const QStringList& windows, const QString& state_line);

// The user's actions, by weight. Data: a new row is a new road.
const QList<Action>& action_table();
const Action* find_action(const QString& name);

// Where the walk's files are: the stand-in's copy of the site (its
// pictures), the user's home (lists the walk saves there).
struct Places {
    QString stand_in;
    QString home;
};

// The title a step's parameter asks to download: "TYPE:TITLE", or
// "TYPE:TITLE then ITEM" (a menu item chosen at once after the press).
QString download_title(const QString& parameter);

// The script lines of a step (or of the road to it): the action's lines
// with its parameter, the title and type it names and the places put in.
QStringList step_lines(const Action& action, const QString& parameter, const Places& places);
QStringList setup_lines(const Action& action, const QString& parameter, const Places& places);

// One step of a walk: an action of the table and its parameter.
struct Step {
    QString action;
    QString parameter;
    bool operator==(const Step&) const = default;
};
using Sequence = std::vector<Step>;

// A walk's steps drawn from the table with the seed: the same seed gives
// the same sequence. Each step after the first is drawn with the weights of
// the table and the follow-ups of the step before it.
Sequence draw_sequence(std::uint64_t seed, int steps);

// What a walk's steps so far have left, as drawing reads it: a picture
// open in the image editor (opened or made new, and not closed since by a
// window closed, an end or a new start); a cover shown (a download, a cover
// opened) that the wanted window's load has not met since; the wanted
// window open (Tools > Covers Needed or one of its own steps opened it, and
// it was not closed since): opened again it is not loaded again, and the
// load is what sets the shown cover aside.
struct Drawn {
    bool picture_open = false;
    bool cover_waits = false;
    bool needed_open = false;
    bool operator==(const Drawn&) const = default;
};
// The roads of a meeting where faults have been met (meeting_parameters
// draws them most often), by the meeting's parameter: "job-side-button"
// (the side pane's button during a job), "job-row-removed" (the row on its
// way, or one done before it, removed during a job), "download-multiprint"
// (Multi-Print switched on during a multi-download), "single-freshen"
// (Help > Freshen while a cover is on its way), "single-type" (a cover or
// media type while a cover is on its way). A walk's meetings take each of
// these once before they are drawn from the whole list. Besides the
// meetings': "job-options" (Tools > Options' Save & Exit with a work mode
// changed during a job), "single-batch" (a batch mode switched on, by the
// View menu or the Options dialog, while a cover is on its way), and the
// roads of single steps (road_actions): the Image Tool's round trip, a
// work mode changed in the Options dialog, Download Module off and on, a
// cancelled File > Open with rows in the multi window, a preview of a
// window whose type differs from another's.
const QStringList& fault_roads();
// The steps whose action is one of these are fault roads of their own,
// each the road of its name.
const QStringList& road_actions();
// The fault roads in the order a walk takes them: each tier's roads (in
// a drawn order) before the next tier's.
const QList<QStringList>& road_tiers();
// The roads a walk takes before the others: those of the faults met last
// (every tier but the last, the meetings' older roads).
const QStringList& first_roads();
QStringList fault_roads_of(const QString& meeting_parameter);
// The fault roads a step takes: a meeting's, or the road of its action.
QStringList roads_of(const Step& step);
Drawn drawn_after(const Sequence& steps);

// The chance that a step drawn right after a step of after is a step of
// action whose parameter holds parameter_with (empty: any), by the weights
// draw_sequence draws with where the steps so far left state.
double follow_chance(const QString& after, const QString& action, const QString& parameter_with = {},
                     Drawn state = {true, false});

// "action" or "action | parameter", one step a line; read back the same.
QString step_text(const Step& step);
QString sequence_text(const Sequence& sequence);
// Lines that are empty or start with '#' are skipped; a line naming no
// action of the table ends the reading with std::nullopt and why.
std::optional<Sequence> parse_sequence(const QString& text, QString* why = nullptr);

// Delta debugging (ddmin): the shortest sequence found that still fails, a
// subsequence of failing (which must fail). fails runs a candidate from a
// fresh start. Each candidate is tried at most once; at most max_runs runs.
Sequence shrink(const Sequence& failing, const std::function<bool(const Sequence&)>& fails, int max_runs = 200);

// A user file's facts: its size and a digest of its bytes.
struct FileFacts {
    qint64 size = 0;
    QByteArray digest;
    bool operator==(const FileFacts&) const = default;
};

// What the walker sees of the user's world at one moment.
struct Observation {
    // The program's digest of what a user sees (`report state`), the shown
    // child windows, the assets list's rows, the shown menu titles.
    QString state;
    QStringList windows;
    QStringList assets;
    QStringList menus;
    // A digest of the main window's pixels (its panes show nowhere else).
    QByteArray screen;
    // The user's files, by path below the user's root.
    QMap<QString, FileFacts> files;
    // The rows of each wanted list (".zcn") among them: a print of its rows
    // marks them printed, "False" becoming "True", a byte less each.
    QMap<QString, int> list_rows;
    // User files missing here that the program has moved aside (a
    // "NAME.bak" beside them, as a catalogue update does while it runs).
    QStringList moved_aside;
    // Printed pages (of every PDF the print system wrote) and printed.hst lines.
    int pdf_pages = 0;
    int printed_lines = 0;
    // The program's log lines written during the action that a user sees
    // (status, messages, prompts, errors, windows), without the walker's own
    // reports.
    QStringList seen_lines;
    // The log pane's lines written during the action ("log: 37 Loaded the
    // Covers Needed Form"): kept apart, as a line there alone is no answer
    // a user waits for, but what the program did is read from them.
    QStringList log_lines;
    // The same of the lines written after the observation before and
    // before the action began: what the program did on its own meanwhile
    // (a job that ended, a download that arrived).
    QStringList between_lines;
    // The side pane's catalogue face as a user finds it: the count shown
    // ("report count"), the section box shown ("report section"), and the
    // controls that show and take a click ("report targets", by object
    // name: "lst_covers", "cmd_download"...). Unread: count_read false.
    bool count_read = false;
    bool count_shown = false;
    bool section_shown = false;
    QStringList controls;
    // The panes' sizes as the window keeps them ("report panes": "logs_left=
    // 303 preview_left=... dlbar_width=..."); empty when unread.
    QString panes;
};

struct Broken {
    QString invariant;  // short name, the same for the same fault
    QString detail;
};

// Whether a window, by its caption's first part ("Cover 1" of "Cover 1 -
// Blue_Summit"), is a cover window: a numbered one, or Multi-Print's own
// ("Muliti-Print", so spelt by the program), which shows once a cover
// arrives into it and is then hidden like any active cover window.
bool is_cover_window(const QString& name);

// Whether the wanted window was loaded (opened afresh), by the log pane's
// lines of an action: its load lays the active cover out as a DVD full cover.
bool wanted_window_loaded(const QStringList& log_lines);

// A row of the assets list is the file or title it holds (the part before
// its last '/'); the rest names the cover type, which a template switch
// changes.
QString asset_identity(const QString& row);

// A download that fails or is cancelled closes the empty cover window it
// opened, whichever step its end comes in (and also while the wanted window
// hides it): whether the window of that caption went so, by the seen lines.
bool empty_download_window_closed(const QString& caption, const QStringList& seen_lines);

// Every invariant the walk checks, by the short name a Broken carries.
const QStringList& invariant_names();
// A gate: a comma-separated list of invariant names, or "all". Empty or
// "all" gives every invariant; an unknown name gives std::nullopt and why.
std::optional<QStringList> parse_gate(const QString& text, QString* why = nullptr);

// The invariants between two observations around one action. Files whose
// path matches one of user_file_patterns (wildcards on the file name) are
// the user's; an empty result: none broken.
std::vector<Broken> check_step(const Action& action, const Observation& before, const Observation& after);

// The wanted window's box: the program only ever empties it, so a text in
// it is the last one typed there. From the text it may hold before script
// lines, what it may hold after them (empty: none).
QString needed_box_after(const QString& may_hold, const QStringList& lines);
// Whether the step types into the box the text the box may hold already:
// then it may rightly change nothing a user sees.
bool types_what_the_box_may_hold(const Step& step, const QString& may_hold);

// A ticked module shows its controls: View > Cover Module > Download
// Module ticked (the state's checked items) with no dialog open shows the
// catalogue face (the count, the section box, the title list) and, outside
// the batch modes (whose button is "Add to ..." or gone by their rules),
// the Download button. The modes that hide the catalogue face by their
// rules are exempt: File Browser, Multi-Upload, the Image Tool.
std::optional<Broken> module_controls_missing(const Observation& o);

// The panes' sizes ("report panes") that differ between two reports, as
// "logs_left 303 -> 262"; empty when they are the same or one is unread.
QStringList pane_changes(const QString& before, const QString& after);

// The number of rows a job's question counts ("Jacketeer will download
// and print your print list of 3 covers." ...), from the lines a user saw
// or the boxes the walker answered; nothing when none asked.
std::optional<int> job_question_rows(const QStringList& lines);
// A list shown is the list saved: the multi window's rows against the rows
// the job's question counts (what Print All would work through).
std::optional<Broken> list_differs(const QStringList& rows_shown, std::optional<int> rows_counted);

// Where a cover's ink lies on a sheet, as parts of the sheet's width and
// height: the box round every pixel that is not near white, inside the
// sheet (the whole image, or the white box of the preview window).
struct InkBox {
    bool ink = false;
    double left = 0, top = 0, width = 0, height = 0;
    // Its width against its height in pixels: the cover's shape on paper,
    // whatever the sheet's size and the scale it is drawn at.
    double shape = 0;
};
// The ink of a page (the whole picture is the sheet).
InkBox page_ink(const QImage& page);
// The preview window's picture: the sheet is the white box at sheet (in
// the picture's pixels).
InkBox preview_ink(const QImage& preview, const QRect& sheet);
// The white box of the preview window, in its picture's pixels, from the
// size the preview reports ("preview: ... box=WxH ...", in twips): it
// stands at 240, 480 twips, 15 twips a pixel. Empty without a report.
QRect preview_sheet(const QString& preview_line);
// The preview shows what the print prints: ink on both or on neither, in
// boxes of the same shape (the preview may show another paper than the one
// printed on, and draws a little smaller or larger against its sheet, so
// places within the sheet are not compared).
std::optional<Broken> preview_differs(const InkBox& previewed, const InkBox& printed);
// File > Print prints every open cover window, each to its own file: the
// file written for the cover titled title, read from the program's log
// lines ("pdf: <file>" followed by the line that names the cover printed).
// Empty when no file names it.
QString printed_file_of(const QStringList& log, int from, const QString& title);

// Whether a log line is one a user sees (and not the walker's own report).
bool is_seen_line(const QString& line);
// Files one of the program's lines written during an action where the checks
// read it: among the seen lines or the log pane's.
void note_step_line(Observation& o, const QString& line);

// Whether the path (below the user's root) is a user file the walk keeps an
// eye on: the catalogue, wanted and print lists, covers, pictures, settings.
bool is_user_file(const QString& relative_path);

// A download of title asked for: its end among the log lines written since.
enum class DownloadEnd { pending, arrived, failed_named, failed_unnamed };
DownloadEnd download_end(const QString& title, const QStringList& lines_since);

// A download that ended failed while the stand-in answered every request
// normally (no fault mode from its ask to its end): the program's own
// failure when no request for it reached the stand-in, by the stand-in's
// request logs since the ask ("GET /content/jacketeersoft/clist.txt"). The
// user's cancel and a Varevu the program ended are ends on purpose, and a
// cover on disk that would not load was never to be fetched. The line that
// told the user of the failure, or nothing.
std::optional<QString> unsent_failure(const QString& title, const QStringList& lines_since,
                                      const QStringList& requests_since);

// Whether the log lines written since a step began show a multi job (a
// batch print, download or upload) that started and has not ended yet. A
// download job goes on by itself after the step's question is answered and
// prints each cover as it arrives: its pages are the step's that started it.
bool job_running(const QStringList& lines_since);

// A menu's item as a user who opens the menu finds it, read from the
// program's "items: MENU NAME=shown|hidden[,disabled][,checked] ..." line.
struct MenuItem {
    bool shown = false;
    bool enabled = false;
    bool checked = false;
};
std::optional<MenuItem> menu_item(const QString& items_line, const QString& name);
// The menu of the menu bar that holds an item: "mnu_view" for
// "mnu_view_multiprint".
QString menu_of(const QString& item);
// Whether a user who opens the item's menu can choose it: shown and
// enabled there.
bool in_reach(const std::optional<MenuItem>& item);
// Whether "walk: on ITEM" (want_on) or "walk: off ITEM" chooses the item:
// only one whose tick is not as wanted, and only one in reach. The tick of
// an item out of reach (a hidden item keeps one) is left as it is.
bool chooses_item(const std::optional<MenuItem>& item, bool want_on);
// The View menu item a script line chooses ("do: menu mnu_view_multiupload"
// gives "mnu_view_multiupload"), or nothing. The work modes and cover types
// hide and disable these: the walker chooses one only when it is in reach,
// as a user who opens the menu does.
std::optional<QString> view_menu_choice(const QString& line);
// Whether the lines sent to the program choose a batch mode's item of the
// View menu (Multi-Print, Multi-Download, Multi-Upload). A "walk: on" line
// is not a choice: the walker sends the item only where its tick is not as
// wanted, so an item already ticked is left as it stands.
bool chooses_batch_mode(const QStringList& sent_lines);

// Whether a user can choose the item from the menu bar: its menu is one of
// the bar's titles (`menu_bar`, the "menus:" of the program's state) and the
// item is in reach there. The editor's Edit menu leaves the bar while the
// editor is not in use (Image Tool off, a multi mode), though its items say
// shown and enabled.
bool on_menu_bar(const QStringList& menu_bar, const QString& name, const std::optional<MenuItem>& item);
// The menu bar's titles from the program's "state: ..." line.
QStringList menu_bar_of(const QString& state_line);
// Whether "do: press BUTTON" pressed it, from the log lines the press
// wrote: the program answers only for a button it could not press (one
// hidden, as the editor's tool bar is outside the editor, or disabled).
bool press_taken(const QStringList& lines_since);

// The answers a user who is leaving gives the box MODAL ("caption: text",
// as "report state" names it), best first: a question whether to save the
// changes of a window is answered No (a Yes opens the save dialog, which
// the walker cancels, and a cancelled save rightly calls the end off);
// any other box gets ANSWERS as they are (a running transfer the user
// stops to go on leaving).
QStringList leaving_answers(const QString& modal, const QStringList& answers);
// The lines of a step that ends the program with File > Exit (LINES),
// for the scripted boxes: each window open (WINDOWS, as "report windows"
// names them) may ask once whether to save its changes, and a scripted box
// with no answer left takes its default, Yes, whose save dialog the script
// cancels; so every window gets a No queued before the exit, besides those
// the lines queue. Answers left over end with the program.
QStringList leaving_lines(const QStringList& lines, const QStringList& windows);

// A `jacketeer /p LIST` run that ended before it was ready: the program's
// own end after the command-line print (the settings end such a run, with
// an exit status that tells how the print went), as opposed to a start that
// failed or crashed. The exit status the program wrote ("exit: N") after
// its command-line stage, or nothing.
std::optional<int> ended_after_command_line_print(const QStringList& log_lines);

// A place on the screen the program reports ("report targets"): its name
// ("picture:CAPTION", "window:CAPTION", ...) and where it shows.
struct ScreenTarget {
    QString name;
    QRect rect;
};
// The picture the editor's commands act on, among targets (the windows
// listed from back to front): the active image window's, known by its
// caption (active_caption). Two windows may show one file under one
// caption: the active one is the front one of them, the picture inside its
// frame. Where no picture is the active one, the last listed picture, which
// a drag on it makes active (active false). index -1: no picture shows,
// or none of those of the active caption lies in the front one's frame.
struct PictureChoice {
    int index = -1;
    bool active = false;
    bool operator==(const PictureChoice&) const = default;
};
PictureChoice choose_picture(const QList<ScreenTarget>& targets, const QString& active_caption);

// The pasted or moved block in the picture after the action against the
// copied pixels: the first pixel that differs, or nothing. The block is the
// copied image placed at at.
std::optional<QString> block_differs(const QImage& copied, const QImage& picture, int at_x, int at_y);

// Meetings: a transfer or a job held at the stand-in (its request has
// reached it and waits there) while the user gives one or more commands,
// then let go. A meeting step's parameter is "RUNNING: COMMAND, COMMAND":
// what runs (meeting_states) and the commands, in order (meeting_commands
// for their words).
struct Meeting {
    QString running;
    QStringList commands;
    bool operator==(const Meeting&) const = default;
};
std::optional<Meeting> parse_meeting(const QString& parameter);
// What may run during a meeting: the catalogue update ("catalogue"), a
// single cover download ("single"), a job of catalogue covers
// ("job-download", "job-print"). The uploads and the roaming wanted list go
// over FTP, which the stand-in does not hold.
const QStringList& meeting_states();
// The first word of each command a meeting may give: "template ITEM" (a
// Cover Templates item), "media TYPE" (the media type box), "on ITEM" and
// "off ITEM" (a View menu work mode), "side-button" (the side pane's
// button on another title), "remove-row N" (a double click on the multi
// window's row N), "open-list" (File > Open of the saved print list, else of
// a picture), "save", "save-as" (File > Save, Save As), "compare" (Covers
// Needed: Compare with Load Matches), "print" (File > Print), "print-all"
// (the multi window's button), "update-list" (File > Get Updated List),
// "freshen" (Help > Freshen), "close-cover" (the close box of the cover
// window the request named, else of the active one), "close-multi",
// "close-wanted" (the close boxes of those windows), "exit" (File > Exit),
// "options BOX on|off" (Tools > Options, a work mode's box of its first
// tab ticked or unticked, Save & Exit).
const QStringList& meeting_commands();

// What a command does while RUNNING runs, by the table of meetings: it
// acts as ever ("ahead"), waits and then acts ("queued"), changes nothing
// and says so ("refused"), or stops what runs and says why ("cancelled").
// before: the meeting's commands given before this one (a batch mode
// switched on turns the side pane's button into "Add to ...").
enum class Cell { ahead, queued, refused, cancelled };
Cell meeting_cell(const QString& command, const QString& running, const QStringList& before = {});
// Whether a line (the status bar's or the log's) is a refusal: "<RUNNING>:
// <WHAT> after it", RUNNING one of the table's.
bool is_refusal_line(const QString& line);
// What the invariants allow a meeting step as a whole (check_step): it
// changes windows, covers and types, and prints where a print job is part
// of it; the meeting's own invariants (check_meeting) judge the rest.
unsigned meeting_allow(const Meeting& meeting);

// The cover type a Cover Templates item lays a cover out as, as the assets
// list names it ("mnu_mode_case_3" gives "DVD Full Cover"); empty for none.
// From the checked items of the program's state: the type ticked there.
QString cover_type_of_item(const QString& item);
QString cover_type_ticked(const QStringList& checked);

// How a job ended, by the lines a user saw since its start: its summary
// box ("Downloaded 1 of 3 covers.", "Printed: 1 of 3 covers.", each may
// be led by "Multi-Download cancelled: WHY"), a box that names why it
// stopped (a cover type that cannot be downloaded, an error), or not at all.
struct JobEnd {
    enum class Kind { none, summary, stopped } kind = Kind::none;
    QString line;
    // The summary's verb ("Downloaded", "Printed", "Uploaded"), its counts,
    // and whether it says the job was cancelled.
    QString verb;
    int done = -1;
    int rows = -1;
    bool cancelled = false;
};
JobEnd job_end(const QStringList& lines_since_start);

// What the walker saw of one meeting.
struct MeetingCommand {
    QString command;
    // Whether it was given (an item out of reach, or a mode already as
    // wanted, is not chosen).
    bool given = true;
    // The ticked menu items before and after it; the lines a user saw
    // from it to the next command.
    QStringList checked_before;
    QStringList checked_after;
    QStringList lines;
};
struct MeetingRecord {
    Meeting meeting;
    QList<MeetingCommand> commands;
    // Its request reached the stand-in and was held there while the
    // commands were given.
    bool held = false;
    // The job of the meeting started (its first status came), and its kind
    // ("download", "print"); its rows' titles at its start, those whose
    // covers were on disk then, and those whose rows the user removed.
    bool job_started = false;
    QString job_kind;
    QStringList job_titles;
    QStringList on_disk;
    QStringList removed;
    // The single download's title, and the cover window its press chose.
    QString title;
    QString named_window;
    // The cover window that was active when the job started, when it was
    // empty: the job may take it as its own.
    QString job_window;
    // The child windows' captions before the ask and at the end, the
    // assets rows at the end.
    QStringList windows_before;
    QStringList windows_after;
    QStringList assets_after;
    // The cover type ticked at the ask and at the end (cover_type_ticked).
    QString type_before;
    QString type_after;
    // What a user saw from the ask to the end (statuses, logs, boxes), the
    // texts of the boxes the walker answered, the stand-in's requests.
    QStringList lines;
    QStringList answered;
    QStringList requests;
    // New printed pages, and the titles printed.hst gained.
    int new_pages = 0;
    QStringList printed_titles;
    // The multi window's rows ("TITLE: STATUS") as last seen.
    QStringList rows_end;
    // A command of the meeting ended jacketeer (Exit, Freshen); the
    // programs of the run's Varevu still running after it ended.
    bool program_ended = false;
    QStringList varevu_left;
};
// The meeting's invariants: cover-elsewhere, cover-retyped, job-unended,
// row-unfounded, printed-unstarted, varevu-left, refusal-unsaid, and
// download-never-ended for a download or list held that neither came nor
// failed by name once let go, download-dropped for a single download that
// no command cancels, cancelled all the same.
std::vector<Broken> check_meeting(const MeetingRecord& record);

// Where a double click lands on a row of the multi window's list (1 = the
// first below the header), found in the window's picture from the lines of
// text in the list's first column; the list's and the window's places are
// on the screen. None when the picture has no such row or the point would
// fall outside the list (a window squeezed narrow by a tiling).
std::optional<QPoint> multi_row_point(const QImage& shown, const QRect& list, const QRect& window, int row);

// Whether a stand-in request line asks for the cover of title (its server
// name, blanks as '_', percent-encoded or not).
bool requested(const QString& title, const QStringList& requests);

// The picture of one open cover window before and after a meeting: the
// part of its picture surface shown on the screen both times.
struct PicturePair {
    QImage before;
    QImage after;
};
// An open cover's picture changed without the user's action on it: each
// window (by name) whose two pictures differ in more than a tenth of their
// pixels, or in size, unless exempt names it (picture-changed).
std::vector<Broken> pictures_changed(const QMap<QString, PicturePair>& pictures, const QStringList& exempt);
// The names of the cover windows whose picture the meeting's commands may
// change on purpose: those a command acts on (the active one, named
// active) where the table lets it act.
QStringList acted_on_windows(const MeetingRecord& record, const QString& active);

}  // namespace walk
