#include "library/ui/batch.h"

#include "app/app_state.h"
#include "app/guarded.h"
#include "app/language.h"
#include "app/log.h"
#include "app/main_window_host.h"
#include "app/mod_fileio.h"
#include "app/settings.h"
#include "covers/cover_templates_menu.h"
#include "covers/cover_types.h"
#include "covers/print_cover.h"
#include "covers/ui/cover_windows.h"
#include "library/job_queue.h"
#include "library/library_provider.h"
#include "library/library_services.h"
#include "library/media_types.h"
#include "library/transfer_state.h"
#include "library/ui/downloads.h"
#include "library/ui/multiprint_menu.h"
#include "library/ui/open_files.h"
#include "platform/prompter.h"
#include "platform/safe_names.h"
#include "platform/script_verbs.h"
#include "platform/test_mode.h"

#include <QAction>
#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>

#include <stdexcept>
#include <utility>

namespace {

enum class JobKind { download, upload, print };

// The kind of the job by the batch flags: a multi-download, else a
// multi-upload, else a multi-print.
JobKind job_kind()
{
    if (multi_download)
        return JobKind::download;
    if (multi_upload)
        return JobKind::upload;
    return JobKind::print;
}

void message(const QString& what)
{
    prompter().message(what, PromptButtons::ok, PromptIcon::information);
}

// "TEXT "title"" at level 1, for the title the batch names (downloads.cpp's
// log_title names the request's; a unity build sees both).
void log_titled(const QString& what, const QString& title)
{
    add_log(what + QStringLiteral(" \"") + title + QLatin1Char('"'), 1);
}

void set_row_status(int row, const QString& status)
{
    main_host().set_multi_row_status(row, status);
}

bool on_disk(const QString& path)
{
    try {
        return file_exists(path);
    } catch (const FileListingError&) {
        // A folder that cannot be listed: the cover is fetched.
        return false;
    }
}

// The image files of a cover of the cover type mode, in the order they are
// looked for: base is the media folder and the server name. None for a
// cover type without images of its own.
QStringList cover_files_of(const QString& mode, const QString& base)
{
    if (mode == cover_mode::dvd_full_cover)
        return {base + QStringLiteral("_full.jpg")};
    if (mode == cover_mode::jewel_case)
        return {base + QStringLiteral("-back.jpg"), base + QStringLiteral("-front.jpg")};
    if (mode == cover_mode::disc_label)
        return {base + QStringLiteral("-cd.jpg")};
    return {};
}

// The loop of batch_next_cover: while it runs, a call only marks the next
// row as due.
bool g_walking = false;
bool g_next_due = false;

// A multi-print of disc labels: the row whose label waits in the cover
// window for the second label of its sheet (0: none), that window, and the
// files of the row being fetched. A multi-download gives each label a
// window of its own, so the waiting label is not always in the window the
// next label arrives in.
int g_label_row = 0;
QPointer<frm_cover> g_label_window;
QStringList g_row_files;

// The rows of the running job whose cover arrived (note_row_arrived).
QSet<int> g_arrived_rows;

void next_cover_once()
{
    if (batch_index < 1 || batch_index > queue_rows_in_use())
        return;
    current_title = queue.at(batch_index, queue_source);
    server_name = server_name_of(current_title);
    const QString mode = settings.Mode;
    if (mode != cover_mode::dvd_full_cover && mode != cover_mode::jewel_case && mode != cover_mode::disc_label) {
        // The job stops at this row.
        message(get_text("21062"));
        return;
    }
    // A title that may not name a file never becomes a path.
    if (!is_safe_cover_name(server_name) || !find_media_type(settings.Download_Mode)) {
        add_log(QStringLiteral("Refused the cover name \"") + server_name + QLatin1Char('"'), 2);
        local_file.clear();
        batch_row_failed();
        return;
    }
    const QStringList files = cover_files_of(mode, media_local_folder(settings.Download_Mode) + server_name);
    local_file = files.first();
    g_row_files = files;
    // The first label of a sheet stays in the window with its file; every
    // other cover starts its own list.
    if (images_loaded != 1 || !multiprint_checked()) {
        batch_cover_files.clear();
        g_label_row = 0;
        g_label_window.clear();
    } else if (g_label_row == 0) {
        // The label of the row before waits for this one, in the window it
        // was loaded into.
        g_label_row = batch_index - 1;
        g_label_window = active_cover;
    }
    if (multiprint_checked())
        batch_cover_files << files;

    // What arrives for this row, from disk or from Varevu, is the job's.
    transfer_slot().take(TransferState::batch_row, batch_index);
    transfer_slot().name_cover(mode, settings.Download_Mode);
    // A jewel case counts as present only with both of its pictures.
    bool present = true;
    for (const QString& file : files) {
        if (!on_disk(file)) {
            present = false;
            break;
        }
    }
    if (present) {
        finish_from_disk();
    } else {
        start_download();
    }
}

// Prints the active cover window for rows (the rows of the sheet) and marks
// them: "21031" when it printed, "21064" when it did not.
void print_rows(std::initializer_list<int> rows)
{
    // Whatever the outcome, no label waits any more.
    g_label_row = 0;
    g_label_window.clear();
    const bool printed = print_cover() == PrintOutcome::printed;
    for (const int row : rows)
        set_row_status(row, get_text(printed ? "21031" : "21064"));
    if (printed)
        add_log(get_text("21068") + QStringLiteral(" \"") + current_title + QStringLiteral("\" ") +
                    get_text("21031").toLower(),
                1);
    else
        log_titled(get_text("21064"), current_title);
}

// A multi-download gives each label a window of its own: the label that
// waits for its sheet is moved into the window of this row (cover), on the
// left, and this row's label, when one came, goes on the right. The sheet is
// printed from that window, and a later label pairs with it there.
void gather_waiting_label(frm_cover* cover)
{
    frm_cover* first = g_label_window;
    if (!cover || !first || first == cover)
        return;
    const QImage waiting = first->picture(first->has_picture(CoverImage::left) ? CoverImage::left : CoverImage::right);
    if (waiting.isNull())
        return;
    const QImage own = cover->picture(cover->has_picture(CoverImage::left) ? CoverImage::left : CoverImage::right);
    cover->set_picture(CoverImage::left, waiting);
    cover->set_image_visible(CoverImage::left, true);
    cover->set_picture(CoverImage::right, own);
    cover->set_image_visible(CoverImage::right, !own.isNull());
    // What goes on paper from here on is in this window.
    first->set_picture(CoverImage::left, QImage());
    first->set_picture(CoverImage::right, QImage());
    g_label_window = cover;
}

// A disc label that could not be had while the label of row waiting waits
// in the window for the second half of its sheet: the row is marked and
// logged, and the waiting label pairs with the next label that comes, or
// prints alone when no row is left.
void label_row_failed(int waiting)
{
    set_row_status(batch_index, get_text("21064"));
    log_titled(get_text("21064"), current_title);
    // The failed row's files are no part of the sheet.
    for (const QString& file : std::as_const(g_row_files))
        batch_cover_files.removeAll(file);
    if (batch_index < queue_count) {
        // The window keeps its label: no reset for the next row.
        main_host().set_multi_progress(main_host().multi_progress() + 1);
        images_loaded = 1;
        ++batch_index;
        batch_next_cover();
        return;
    }
    current_title = queue.at(waiting, queue_source);
    print_rows({waiting});
    if (frm_cover* window = active_cover)
        window->set_picture(CoverImage::full, QImage());
    batch_advance();
}

// The numbers in a summary: "S 21059 R 21060".
QString tally(int success, int rows)
{
    return QString::number(success) + QLatin1Char(' ') + get_text("21059") + QLatin1Char(' ') + QString::number(rows) +
           QLatin1Char(' ') + get_text("21060");
}

// The sum of the pending counters, wide enough for seven counters at their
// top value.
qint64 pending_sum()
{
    const StatsCounters& s = pending_stats;
    return qint64(s.Downloads) + s.Downloads_Failed + s.ListUpdate + s.ListUpdate_Failed + s.Uploads +
           s.Uploads_Failed + s.Sent_To_Printer;
}

QString without_picture_endings(QString name)
{
    name.remove(QStringLiteral("_full.jpg"));
    name.remove(QStringLiteral(".jpg"));
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    return name;
}

// Adds one job and its line; false when the queue is full (the status bar
// says so).
bool queue_job(const QString& title, const QString& source)
{
    const int row = add_job(title, source);
    if (row == 0) {
        main_host().set_status_text(get_text("21129"));
        return false;
    }
    main_host().add_multi_row(title, row);
    return true;
}

// The selected files of the file face: folder, "/" and name, shown without
// their picture endings.
void queue_selected_files()
{
    const QString folder = main_host().file_list_folder();
    for (const QString& name : main_host().selected_file_names())
        if (!queue_job(queued_file_title(name), folder + QLatin1Char('/') + name))
            return;
}

}  // namespace

QString queued_file_title(const QString& file_name)
{
    return without_picture_endings(file_name);
}

void queue_selection()
{
    if (multi_upload) {
        // Only while its View item is checked.
        const QAction* item = main_host().menu_item(QStringLiteral("mnu_view_multiupload"));
        if (item && item->isChecked())
            queue_selected_files();
    } else if (settings.Downloads) {
        for (const QString& title : main_host().selected_cover_titles()) {
            if (multi_download && queue_count > 24) {
                // Nothing more happens: the list stays as it was.
                main_host().set_status_text(get_text("21126"));
                return;
            }
            if (!is_safe_cover_name(server_name_of(title))) {
                add_log(QStringLiteral("Refused the cover name \"") + title + QLatin1Char('"'), 2);
                continue;
            }
            if (!queue_job(title, title))
                break;
        }
    } else {
        queue_selected_files();
    }
    main_host().sync_multi_queue();
    main_host().focus_multi_list();
}

void start_batch()
{
    try {
        // A cover type's layout turns MultiPrint off under a running
        // Multi-Download or Multi-Upload (VHS, the in-lays, ...); their
        // window is in use all the same, and the job the user confirmed
        // runs (it meets its cover type at its first row).
        if (!settings.MultiPrint && !multi_download && !multi_upload)
            return;
        const JobKind kind = job_kind();
        // A job's first request would overwrite the running transfer's (a
        // cover's waits for a catalogue request).
        if (!refuse_while_transferring(QStringLiteral("start the job after it"), kind != JobKind::upload).isEmpty())
            return;
        const std::optional<QString> first = main_host().multi_row_title(1);
        if (!first)
            return;
        if (first->isEmpty()) {
            message(get_text(kind == JobKind::download ? "21123" : kind == JobKind::upload ? "21070" : "21122"));
            return;
        }
        main_host().set_multi_progress_maximum(main_host().multi_row_count());
        main_host().set_status_text(get_text(kind == JobKind::upload ? "21069" : "21063"));
        batch_index = 1;
        g_label_row = 0;
        g_label_window.clear();
        g_arrived_rows.clear();
        if (kind == JobKind::upload)
            library_provider().upload_next();
        else
            batch_next_cover();
    } catch (const std::exception&) {
        // The attempt ends without a word.
    }
}

void batch_next_cover()
{
    g_next_due = true;
    if (g_walking)
        return;
    g_walking = true;
    const auto done = qScopeGuard([] {
        g_walking = false;
        g_next_due = false;
    });
    while (std::exchange(g_next_due, false))
        next_cover_once();
}

void print_step()
{
    frm_cover* cover = active_cover;
    const auto holds = [cover](CoverImage which) { return cover && cover->has_picture(which); };
    const int row = batch_index;
    const bool labels = settings.Mode == cover_mode::disc_label;
    // The row of a label that waits in the window for this one, when there
    // is such a label.
    int waiting = labels && g_label_row >= 1 && g_label_row < row ? g_label_row : 0;
    if (waiting && !g_label_window) {
        // Its window was closed before the sheet printed: the label is gone,
        // and its file is no part of what this row prints.
        set_row_status(waiting, get_text("21064"));
        log_titled(get_text("21064"), queue.at(waiting, queue_source));
        batch_cover_files = g_row_files;
        g_label_row = 0;
        waiting = 0;
    } else if (waiting) {
        gather_waiting_label(cover);
    }
    if (holds(CoverImage::full)) {
        print_rows({row});
    } else if (holds(CoverImage::left) && holds(CoverImage::right)) {
        // Two disc labels share the sheet: the first one's row is marked too.
        if (labels)
            print_rows({waiting ? waiting : row - 1, row});
        else
            print_rows({row});
    } else if (waiting && (holds(CoverImage::left) || holds(CoverImage::right))) {
        // This row brought no label; the one that waits is kept.
        label_row_failed(waiting);
        return;
    } else if (holds(CoverImage::left) || holds(CoverImage::right)) {
        // The last label of an odd count prints alone; otherwise the row
        // keeps its status.
        if (settings.Mode == cover_mode::disc_label && row == queue_count)
            print_rows({row});
    } else {
        set_row_status(row, get_text("21064"));
        log_titled(get_text("21064"), current_title);
    }
    if (frm_cover* window = active_cover)
        window->set_picture(CoverImage::full, QImage());
    batch_advance();
}

void batch_advance()
{
    main_host().set_multi_progress(main_host().multi_progress() + 1);
    frm_cover* cover = active_cover;
    if (cover)
        cover->update();
    if (batch_index < queue_count) {
        ++batch_index;
        if (!multi_download && cover) {
            cover->new_cover();
            cover->cover_type = settings.Download_Mode;
            cover->Template_Type = get_cover_template();
            if (QMdiSubWindow* sub = cover->sub_window())
                sub->hide();
            else
                cover->hide();
        }
        batch_next_cover();
    } else {
        batch_summary();
    }
}

void note_row_arrived(int row)
{
    g_arrived_rows.insert(row);
}

void batch_summary()
{
    const JobKind kind = job_kind();
    batch_cover_files.clear();
    g_label_row = 0;
    g_label_window.clear();
    const QSet<int> arrived = std::exchange(g_arrived_rows, {});
    try {
        main_host().set_multi_progress(0);
        main_host().set_status_text(get_text("21057"));
        const int rows = main_host().multi_row_count();
        const QString success = get_text(kind == JobKind::download ? "21028"
                                         : kind == JobKind::upload ? "21055"
                                                                   : "21031");
        int done = 0;
        for (int row = 1; row <= rows; ++row) {
            // A multi-download that prints each cover marks its rows as
            // printed: the count still says how many covers arrived.
            const bool arrived_here = kind == JobKind::download && arrived.contains(row);
            if (arrived_here || main_host().multi_row_status(row).value_or(QString()) == success)
                ++done;
        }
        switch (kind) {
        case JobKind::download:
            message(get_text("21124") + QLatin1Char(' ') + tally(done, rows));
            main_host().close_multi_window();
            main_host().cascade_child_windows();
            break;
        case JobKind::upload:
            message(get_text("21056") + QLatin1Char(' ') + tally(done, rows));
            main_host().focus_multi_list();
            break;
        case JobKind::print:
            note_unprinted_covers(rows - done);
            message(get_text("21058") + QStringLiteral(": ") + tally(done, rows));
            if (batch_from_wanted)
                library_services().compare_needed_list(true);
            else
                main_host().focus_multi_list();
            // "Close Batch Printing When It Succeeds": a job that printed
            // every row leaves no multi window (after the wanted list has
            // read its printed rows from it).
            if (settings.CMD_Close_Print_Success && rows > 0 && done == rows)
                main_host().close_multi_window();
            break;
        }
        if (pending_sum() > 9)
            library_services().send_stats();
    } catch (const std::exception&) {
        message((kind == JobKind::upload ? QStringLiteral("You do not have any Covers to Upload")
                                         : QStringLiteral("You do not have any Covers Loaded to Print")) +
                QStringLiteral("\r\nRefer to the Readme or PDF for help"));
    }
}

void batch_row_failed()
{
    if (multiprint_checked()) {
        guarded("print step", [] { library_services().print_step(); });
        return;
    }
    if (!multi_download)
        return;
    set_row_status(batch_index, get_text("21064"));
    guarded("batch advance", [] { library_services().batch_advance(); });
}

void print_local_queue()
{
    try {
        const std::optional<QString> first = main_host().multi_row_title(1);
        if (!first)
            throw std::runtime_error("the job list is empty");
        int printed_rows = 0;
        if (first->isEmpty()) {
            message(get_text("21065"));
        } else {
            main_host().set_multi_progress_maximum(main_host().multi_row_count());
            main_host().set_status_text(get_text("21063"));
            const int rows = queue_rows_in_use();
            for (int d = 1; d <= rows; ++d) {
                set_row_status(d, get_text("21054"));
                const std::optional<QString> title = main_host().multi_row_title(d);
                if (!title)
                    throw std::runtime_error("a queued job has no line");
                current_title = without_picture_endings(*title);
                // The user's own files: a print never deletes them.
                local_file.clear();
                batch_cover_files.clear();
                load_cover_image(queue.at(d, queue_source));
                add_log(QStringLiteral("Loaded file \"") + current_title + QLatin1Char('"'), 1);
                frm_cover* cover = active_cover;
                const bool printed =
                    cover && cover->has_picture(CoverImage::full) && print_cover() == PrintOutcome::printed;
                if (printed) {
                    ++printed_rows;
                    set_row_status(d, get_text("21031"));
                    add_log(QStringLiteral("Picture \"") + current_title + QStringLiteral("\" sent to the printer"), 1);
                } else {
                    set_row_status(d, get_text("21064"));
                    log_titled(get_text("21064"), current_title);
                }
                if (frm_cover* window = active_cover) {
                    window->set_picture(CoverImage::full, QImage());
                    window->repaint();
                }
                main_host().set_multi_progress(main_host().multi_progress() + 1);
                main_host().repaint_job_progress();
            }
        }
        main_host().set_multi_progress(0);
        main_host().set_status_text(get_text("21057"));
        // The rows that did not print (a file gone, a picture that does not
        // read) count against the rows of the list, as a batch's summary
        // counts them.
        const int rows = main_host().multi_row_count();
        note_unprinted_covers(rows - printed_rows);
        message(get_text("21058") + QStringLiteral(": ") + tally(printed_rows, rows));
    } catch (const std::exception&) {
        message(get_text("21066") + QStringLiteral("\r\n") + get_text("21067"));
    }
}

void register_batch_verbs()
{
    script_verbs::add_verb(QStringLiteral("grab-multi"), [](const QStringList&, const QString& command) {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (widget->objectName() != QLatin1String("frm_multi") || !widget->isVisible())
                continue;
            QWidget* framed = qobject_cast<QMdiSubWindow*>(widget->parentWidget()) ? widget->parentWidget() : widget;
            framed->grab().save(command.section(QLatin1Char(' '), 1));
            // What the picture shows, for the test to read: the progress
            // and each line's title and status.
            QStringList shown{QStringLiteral("progress ") + QString::number(main_host().multi_progress())};
            for (int row = 1; const std::optional<QString> title = main_host().multi_row_title(row); ++row)
                shown << *title + QStringLiteral(": ") + main_host().multi_row_status(row).value_or(QString());
            test_mode::log(QStringLiteral("multi"), shown.join(QStringLiteral(" | ")));
            return;
        }
        test_mode::log(QStringLiteral("do"), QStringLiteral("grab-multi: there is no multi window"));
    });
}
