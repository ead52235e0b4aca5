#include "library/ui/print_lists.h"

#include "app/app_state.h"
#include "app/guarded.h"
#include "app/language.h"
#include "app/log.h"
#include "app/main_window_host.h"
#include "app/mod_fileio.h"
#include "app/settings.h"
#include "library/job_queue.h"
#include "library/print_list.h"
#include "library/ui/in_quotes.h"
#include "library/ui/multiprint_menu.h"
#include "library/unread_file.h"
#include "platform/bounded_read.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "platform/prompter.h"
#include "platform/safe_names.h"

#include <QAction>
#include <QFileInfo>

namespace {

// A print list names pictures by their full paths: a relative one would
// mean whatever folder the program happens to run in.
bool is_listed_file(const QString& path)
{
    const QFileInfo info(path);
    return info.isAbsolute() && info.isFile();
}

QList<PrintListRow> queued_rows()
{
    QList<PrintListRow> rows;
    const int count = queue_rows_in_use();
    for (int row = 1; row <= count; ++row)
        rows.append({queue.at(row, queue_title), queue.at(row, queue_source)});
    return rows;
}

// How many names of a long list a message shows.
constexpr int k_named = 10;

// The first names of a long list (names, of count in all), one a line,
// control characters escaped.
QString named_lines(const QStringList& names, int count)
{
    QStringList shown;
    for (const QString& name : names.mid(0, k_named))
        shown << escape_controls(name);
    if (count > shown.size())
        shown << QStringLiteral("...");
    return shown.join(QLatin1Char('\n'));
}

// A list that names files no longer there says so when it is opened; one
// whose every file is gone would otherwise open a job that prints nothing.
// missing holds the first names of the count missing.
void tell_missing_files(const QStringList& missing, int count, int queued)
{
    if (count == 0)
        return;
    if (count < queued) {
        main_host().set_status_text(QString::number(count) + QStringLiteral(" of the ") + QString::number(queued) +
                                    QStringLiteral(" pictures in the print list were not found."));
        return;
    }
    const QString said = QStringLiteral("None of the pictures in the print list were found.");
    main_host().set_status_text(said);
    add_log(QStringLiteral("None of the pictures in the print list ") + in_quotes(open_path) +
                QStringLiteral(" were found"),
            1);
    // A long list is named by its first files.
    prompter().message(said + QStringLiteral("\n") + open_path + QStringLiteral("\n\n") + named_lines(missing, count),
                       PromptButtons::ok, PromptIcon::warning);
}

// Lines of a list that were not queued (a title that would name a path, a
// line of a local list that is no full path) are said, not only logged.
// refused holds the first of the count left out.
void tell_refused_lines(const QStringList& refused, int count, PrintListKind kind)
{
    if (count == 0)
        return;
    const QString said =
        QString::number(count) + (count == 1 ? QStringLiteral(" line of the print list was left out")
                                             : QStringLiteral(" lines of the print list were left out"));
    const QString why =
        kind == PrintListKind::download
            ? QStringLiteral("A cover title may not hold \"/\", \"\\\", \":\", \"*\", \"?\" or a control character, "
                             "nor start with \".\".")
            : QStringLiteral("Each line of a list of pictures must be the full path of a picture file.");
    main_host().set_status_text(said + QLatin1Char('.'));
    add_log(said + QStringLiteral(" of ") + in_quotes(open_path), 1);
    prompter().message(said + QStringLiteral(".\n") + why + QStringLiteral("\n") + open_path + QStringLiteral("\n\n") +
                           named_lines(refused, count),
                       PromptButtons::ok, PromptIcon::warning);
}

}  // namespace

void save_print_list(bool save_as)
{
    if (!multiprint_checked())
        return;
    if (save_as)
        last_save_name.clear();
    if (last_save_name.isEmpty()) {
        FileDialogRequest request;
        request.filter = qt_filter(get_text(QStringLiteral("21090")) + QStringLiteral(" (*.zpl)|*.zpl"));
        request.initial_dir = folders::app_path();
        last_save_name = file_dialogs().save_file(request).value_or(QString());
    }
    if (last_save_name.isEmpty()) {
        add_log(get_text(QStringLiteral("21091")), 2);
        return;
    }

    const QList<PrintListRow> rows = queued_rows();
    const PrintListKind kind =
        saved_print_list_kind(settings.Downloads, rows.isEmpty() ? QString() : rows.first().source, is_listed_file);
    QString reason;
    if (write_list_file(last_save_name, print_list_text(rows, kind), &reason)) {
        add_log(QStringLiteral("Saved ZPL to ") + in_quotes(last_save_name), 1);
    } else {
        // The name stays: the next File > Save tries the same file again.
        const QString account = failed_save_account(last_save_name, reason);
        prompter().message(QStringLiteral("Failed to Save to Destination Path\n\n") + account, PromptButtons::ok);
        add_log(QStringLiteral("Failed to Save ZPL to ") + in_quotes(last_save_name) + QStringLiteral(": ") +
                    QString(account).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                1);
    }
}

bool print_list_readable(const QString& path)
{
    if (!what_is_not_a_file(path).isEmpty())
        return true;
    // The open and the size are judged as the reading judges them; one
    // piece is enough to know the file gives its bytes.
    QString reason;
    const BoundedRead status = read_bounded_pieces_while(
        path, file_caps::list, [](QByteArrayView) { return false; }, &reason);
    if (status == BoundedRead::ok || status == BoundedRead::missing)
        return true;
    const QString cause = unread_file_cause(path, status, reason, file_caps::list, QStringLiteral("a print list"));
    main_host().set_status_text(QStringLiteral("The print list could not be read."));
    add_log(QStringLiteral("The print list ") + in_quotes(path) + QStringLiteral(" could not be read: ") + cause, 1);
    prompter().message(QStringLiteral("The print list \"%1\" could not be read: %2.\n\nNo covers were queued; the "
                                      "file is left as it is.")
                           .arg(path, cause),
                       PromptButtons::ok, PromptIcon::warning);
    return false;
}

void read_print_list()
{
    guarded("mark multi-print", [] {
        main_host().change_work_modes({.road = ModeRoad::opened_file, .which = ModeSwitch::multi_print, .on = true});
    });

    // A list that is not there would otherwise queue nothing without a word
    // (jacketeer /p of a mistyped name).
    if (!QFileInfo::exists(open_path)) {
        prompter().message(
            QStringLiteral("File Not Found\n\n") + open_path + QStringLiteral("\nNo covers were queued."),
            PromptButtons::ok, PromptIcon::warning);
        add_log(QStringLiteral("The print list ") + in_quotes(open_path) + QStringLiteral(" was not found"), 1);
    } else if (const QString what = what_is_not_a_file(open_path); !what.isEmpty()) {
        // A folder or a FIFO of a list's name would open an empty list
        // without a word.
        prompter().message(QStringLiteral("This is ") + what + QStringLiteral(", not a print list.\n\n") + open_path +
                               QStringLiteral("\nNo covers were queued."),
                           PromptButtons::ok, PromptIcon::warning);
        add_log(QStringLiteral("The print list ") + in_quotes(open_path) + QStringLiteral(" is ") + what, 1);
    }
    // A file that cannot be read gives no lines: nothing is queued and the
    // work mode stays as it was. The file is read only as far as the job
    // list has rows for it, and of its lines left out or missing only the
    // first few are kept for the messages: a long list costs no more memory
    // than the rows it fills.
    const ListLines lines = list_file_lines(open_path);
    const PrintListReading reading = print_list_kind(lines, is_listed_file);
    if (reading.has_kind) {
        const bool downloads = reading.kind == PrintListKind::download;
        guarded("apply work mode", [downloads] {
            main_host().change_work_modes(
                {.road = ModeRoad::print_list, .downloads = downloads, .multi_print = settings.MultiPrint});
        });
    }
    guarded("open multi window", [] { main_host().open_multi_window(); });

    QStringList missing;
    QStringList refused;
    int missing_count = 0;
    int refused_count = 0;
    int queued = 0;
    // The list in the window is this file's only when every line of it was
    // taken: a File > Save of a list read in part would drop the rest.
    bool whole = reading.has_kind && !reading.first_line_dropped;
    print_list_entries(lines, reading, is_listed_file, is_safe_cover_name, [&](const PrintListEntry& entry) {
        if (entry.refused) {
            whole = false;
            if (refused_count++ < k_named)
                refused << entry.row.source;
            add_log(reading.kind == PrintListKind::download
                        ? QStringLiteral("Refused the cover name ") + in_quotes(entry.row.source)
                        : QStringLiteral("Left out of the print list, not a full path: ") + in_quotes(entry.row.source),
                    2);
            return true;
        }
        const int row = add_job(entry.row.title, entry.row.source);
        if (row == 0) {
            main_host().set_status_text(get_text(QStringLiteral("21129")));
            add_log(get_text(QStringLiteral("21129")), 2);
            whole = false;
            return false;
        }
        ++queued;
        main_host().add_multi_row(entry.row.title, row);
        // The row stays in the job list: the print marks it as not printed
        // and counts it in its summary.
        if (entry.missing) {
            if (missing_count++ < k_named)
                missing << entry.row.source;
            add_log(QStringLiteral("The print list names a file that is not there: ") + in_quotes(entry.row.source), 1);
        }
        return true;
    });
    guarded("sync queue", [] { main_host().sync_multi_queue(); });
    // File > Save writes the list back to the file it came from, and never
    // to the file of the list it replaced; a list read in part asks for a
    // name.
    last_save_name = whole ? open_path : QString();
    tell_refused_lines(refused, refused_count, reading.kind);
    tell_missing_files(missing, missing_count, queued);
}
