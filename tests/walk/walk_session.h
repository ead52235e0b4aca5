#pragma once
// One walk through the running programs: this build installed into a new
// user's empty home, the stand-in script (scripts/run-with-stand-in.sh)
// starting the loopback stand-ins and the real jacketeer on a display, the
// steps carried out through the followed test script, the real pointer and
// (after the first start) the real dialogs' own widgets, and the invariants
// checked after each step.

#include "walk/walk_core.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class XHand;

namespace walk {

struct Finding {
    // The step (from 0) after which an invariant broke; -1 at the start.
    int step = -1;
    Broken broken;
    // A break of an invariant of the gate fails the walk; any other is a
    // finding that is told and kept.
    bool gated = true;
};

struct Outcome {
    // An invariant of the gate broke.
    bool failed = false;
    // The first finding of each invariant, in the order found.
    std::vector<Finding> findings;
    // Steps carried out (a walk with a time limit may stop early).
    int steps_done = 0;
};

struct WalkOptions {
    QString work_dir;  // each walk gets a folder of its own below it
    QString display;   // ":N" with a window manager
    bool verbose = true;
    // The walk ends at the first broken invariant (or only at the first of
    // this one); else it notes each and goes on where the program still
    // answers.
    bool stop_at_first = false;
    QString stop_at;
    // The invariants whose break fails the walk (empty: all of them).
    QStringList gate;
    qint64 deadline_ms = 0;  // 0: none; else the walk stops taking steps then
    // A command's answer (the mark) must come back within this.
    int answer_ms = 30000;
    // A download asked for must end within this: within the installation's
    // own limits. A cover both stand-in hosts hold fails after each host has
    // had the site's low-speed time (30 s), a minute in all; one asked for
    // while the catalogue's request is out is sent only once that request
    // has failed the same way: two minutes, and the companions' starts.
    int download_ms = 150000;
};

class Session {
public:
    explicit Session(WalkOptions options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Outcome run(const Sequence& sequence);

private:
    struct PendingDownload {
        QString title;
        int start_line = 0;
        qint64 asked_ms = 0;
        int step = 0;
        // The stand-in's request logs' lengths when it was asked.
        QList<int> requests_from;
        // The stand-in had a fault mode at some time since it was asked.
        bool faulted = false;
    };
    struct Target {
        QString name;
        QRect rect;
        QStringList extra;
    };

    bool prepare(QString* why);
    // real: with the real dialogs. A start whose start-up shows a dialog
    // before the script's commands run (none can answer it then) is ended
    // and made again with the scripted ones.
    bool start_program(const QStringList& arguments, bool wait_ready, QString* why, bool real = false);
    // Carries out the lines of a step, the walker's own among them
    // (walk_core.h); false when the program did not answer. title: the
    // download "walk: wait" waits for.
    bool carry_out(const QStringList& lines, const QString& title);
    // After the Options dialog's Save & Exit: a save refused (something
    // runs that the change must wait for) leaves the dialog open, and a
    // user who is told that nothing was saved leaves it with Cancel before
    // going on; false when the program did not answer.
    bool close_refused_options();
    // With the real dialogs: answers the dialogs left open (a message box
    // with the first of preferred it has, else OK, No, Cancel, Close, Yes;
    // a file dialog cancelled; any other window closed), as a user does
    // before the next command; true when it answered one. A user who is
    // leaving answers as leaving_answers says.
    bool answer_dialogs(const QStringList& preferred, std::optional<Broken>* broken, bool leaving = false);
    // A multi job the step started (its log from line since) is waited for
    // until it ends, its boxes answered as answer_dialogs does, as a user
    // who waits for the job's summary: what it prints is the step's. A job
    // that shows nothing new for the download limit is no longer waited for.
    void wait_for_job(int since, const QStringList& preferred, std::optional<Broken>* broken);
    // The menu item as a user finds it who opens its menu; false when the
    // program did not answer.
    bool read_menu_item(const QString& item, std::optional<MenuItem>* found);
    // Whether a user can choose the item from the menu bar now: its menu
    // on the bar, the item shown and enabled in it.
    bool reachable_from_menu_bar(const QString& item);
    // Presses a button as the program's "do: press" does; false when it was
    // out of reach (hidden or disabled) and nothing was pressed.
    bool press(const QString& button);
    // The print lists the walk saved in the home, by name.
    QStringList saved_lists() const;
    Places places() const;
    bool stop_everything();
    void append(const QStringList& lines);
    void read_log();
    // Appends the lines, then a mark, and waits for it; false when it did
    // not come back in time. first_line: the index of the log line the
    // lines' effect starts at.
    bool command(const QStringList& lines, int* first_line = nullptr);
    bool observe(Observation& o, int since_line);
    std::optional<Broken> perform(const Step& step, const Action& action, int index);
    std::optional<Broken> pointer_step(const Step& step);
    std::optional<Broken> check_downloads(bool at_end);
    // The lines of the stand-ins' request logs (the main web host's, then
    // the second's), each from its line in from (empty: from the first).
    QList<QStringList> stand_in_requests() const;
    QStringList stand_in_requests_since(const QList<int>& from) const;
    QList<int> stand_in_request_counts() const;
    std::optional<Broken> check_clean_end();
    // The window the step works in ("walk: window"), shown behind another,
    // brought forward through the Window menu as a user does before typing
    // or pressing there. *moved (if given): whether it was; false when the
    // program did not answer.
    bool bring_forward(const Action& action, bool* moved = nullptr);
    // A cover download asked for has not ended yet (by the log so far).
    bool cover_coming();
    // After a step that may hide cover windows: each cover window that left
    // the screen comes back from the Window menu with its caption, its
    // assets row and its picture; now becomes what the screen shows then.
    // since_line: the log line the step began at.
    std::optional<Broken> bring_back_covers(const Observation& before, const QImage& shot_before,
                                            const QList<Target>& targets_before, Observation& now, int since_line);
    QImage grab_screen();
    QStringList checked_items();
    QList<Target> targets();
    std::optional<Target> target(const QString& name);
    // active: whether it is the active image window's (else a drag on it
    // makes it active).
    std::optional<Target> picture(bool* active = nullptr);
    QImage grab_picture();
    // The picture a grab verb writes to NAME in the walk's folder; the
    // file stays only when keep is set.
    QImage grab_to(const QString& verb, const QString& name, bool keep);
    // A meeting step (How::meeting): its road, the request held at the
    // stand-in, the commands, the release, the end of what ran, and the
    // meeting's invariants (into m_side_broken). Returns a break that ends
    // the step (the program gone or not answering).
    std::optional<Broken> meeting_step(const Step& step, int index);
    // A preview step (How::preview): its road (another cover window laid
    // out in another type, the one before brought forward), File > Print
    // Preview and File > Print of the active cover window, the previewed
    // sheet against the printed page (into m_side_broken).
    std::optional<Broken> preview_step(const Step& step, int index);
    // A list shown is the list saved: with the multi window's rows waiting
    // and no job running, its Print All asked and cancelled, the rows its
    // question counts against the rows shown.
    std::optional<Broken> list_check();
    // The road of a meeting: the titles of the media type a job or a
    // download asks for, none of them on disk.
    QStringList titles_off_disk(const QString& media, int count);
    bool on_disk(const QString& title, const QString& media) const;
    // The multi window's rows as "TITLE: STATUS" (none without the window).
    QStringList multi_rows();
    // The active child window's name, and the cover windows' pictures as the
    // screen shows them: the whole screen, and for each shown cover window
    // (by name) its frame on the screen and the part of its inside that
    // shows, from the frame's corner.
    QString active_child();
    struct CoverShot {
        QImage screen;
        QMap<QString, QRect> surface;
        QMap<QString, QRect> shown;
    };
    CoverShot cover_shot();
    // The cover windows' shot with no dialog over them: one that showed
    // meanwhile is answered first (with the real dialogs; the scripted ones
    // show none). A break when the program stops answering.
    std::optional<Broken> unobstructed_shot(CoverShot& shot);
    // A double click with the real pointer on the multi window's row
    // (from 1); false when it could not be given.
    bool double_click_row(int row);
    // The Varevu processes of the run still there after ms (each waited
    // for until then), ended then by their process id.
    QStringList varevu_outliving(int ms);
    // The lines of printed.hst.
    QStringList printed_history() const;
    QList<int> program_pids() const;
    int jacketeer_pid() const;
    bool wait_program_end(int ms);
    // After the user asked the program to end: its end, answering with
    // answers (the real dialogs only) a question that held it up.
    bool wait_leaving(const QStringList& answers);
    void set_faults(const QString& mode);
    void say(const QString& text) const;

    WalkOptions m_options;
    QString m_root;
    QString m_program_dir;
    QProcessEnvironment m_env;
    std::unique_ptr<QProcess> m_script_run;
    std::unique_ptr<XHand> m_hand;
    int m_start = 0;
    // A picture was opened since a batch mode was last chosen: the View
    // menu's batch ticks stand for no mode (Print All prints at once).
    bool m_batch_ticks_only = false;
    // A batch mode's View item was sent to the program during the step.
    bool m_batch_chosen = false;
    QString m_script_path;
    QString m_log_path;
    qint64 m_log_offset = 0;
    QStringList m_log;
    int m_mark = 0;
    QElapsedTimer m_clock;
    QList<PendingDownload> m_pending;
    QString m_fault = "normal";
    Observation m_last;
    // The length of the log when the last observation had been read.
    int m_observed_end = 0;
    // The editor as the walker knows it: the selection in picture pixels,
    // the copied pixels, the pasted block's place.
    QRect m_selection;
    QImage m_copied;
    QPoint m_copied_from;
    std::optional<QPoint> m_block;
    bool m_move_tool = false;
    // The picture (its target's name) the selection and the block are in.
    QString m_editor_window;
    // What the wanted window's box may hold (needed_box_after).
    QString m_needed_box;
    QString m_pointer_note;
    // The start that runs has the real dialogs; every later start has them.
    bool m_real = false;
    bool m_want_real = false;
    // The menu item (or the box to type into) the step needed that was out
    // of the user's reach (the step was then not taken), or empty.
    QString m_out_of_reach;
    // The texts of the dialogs the walker answered since the step began.
    QStringList m_answered;
    // A print command was given whose job has not told its summary yet.
    bool m_print_asked = false;
    // The step that gave it, and the log line its step began at.
    int m_print_step = -1;
    int m_print_from = 0;
    // What a step found besides the break that ends it (a meeting's
    // invariants, a Varevu left after a kill): checked with the step.
    std::vector<Broken> m_side_broken;
    // Scripted answers to message boxes ("message: ...") written that no
    // box has taken yet: the next box takes the first of them.
    int m_stale_answers = 0;
};

// The programs of the walk running now, by process id: those whose program
// file lies in the walk's installation. Safe to call from another thread
// (jk_walk's end on SIGINT or SIGTERM).
QList<int> running_walk_programs();

// Every user file below root (is_user_file) with its facts; the number of
// printed pages in pdf_dir and of printed.hst lines below root.
QMap<QString, FileFacts> user_files(const QString& root);
int printed_pages(const QString& pdf_dir);
int printed_history_lines(const QString& root);
// Hidden temporaries of the atomic writer (".*.jk-part-*") below root.
QStringList part_files(const QString& root);

}  // namespace walk
