#include "covers/print_cover.h"

#include "app/app_state.h"
#include "app/find_file.h"
#include "app/language.h"
#include "app/log.h"
#include "app/mod_fileio.h"
#include "app/settings.h"
#include "app/value_convert.h"
#include "covers/cover_placement.h"
#include "covers/cover_renderers.h"
#include "covers/cover_services.h"
#include "covers/cover_state.h"
#include "covers/cover_types.h"
#include "covers/cut_fold_lines.h"
#include "platform/folders.h"
#include "platform/print/paper_codes.h"
#include "platform/print/printer_device.h"
#include "platform/prompter.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

// Covers that went to the printer in this run.
int g_printed_covers = 0;
// Job rows that did not print, as the jobs' summaries counted them.
int g_unprinted_covers = 0;
// Whether this run said already that printed.hst cannot be written.
bool g_history_failure_told = false;

constexpr int k_line_width = 5;

// Delete_Covers: the image files downloads brought into the printed window
// (both labels of a disc-label sheet); a picture of the user's own is never
// deleted, nor the file of a cover the window does not show. True when a
// file was deleted: only then does the status say so.
bool delete_printed_files(CoverState& cover)
{
    bool deleted = false;
    for (const QString& file : std::as_const(cover.fetched_files))
        if (!file.isEmpty() && delete_file(file))
            deleted = true;
    cover.fetched_files.clear();
    return deleted;
}

bool holds_no_picture(const CoverState& cover)
{
    return !cover.has_picture(CoverImage::full) && !cover.has_picture(CoverImage::left) &&
           !cover.has_picture(CoverImage::right);
}

}  // namespace

QString printed_history_path()
{
    const QString folder = folders::app_path();
    const QString found = find_file_nocase(folder, QStringLiteral("printed.hst"));
    return found.isEmpty() ? folder + QStringLiteral("/printed.hst") : found;
}

bool select_saved_printer()
{
    PrinterDevice& p = printer();
    const QStringList names = p.printer_names();
    if (names.isEmpty())
        return false;
    // Of two printers with the same name the later one wins.
    const qsizetype match = names.lastIndexOf(settings.Selected_Printer);
    p.select_printer(match >= 0 ? static_cast<int>(match) : 0);
    return true;
}

namespace {

void setup_printer_for(const CoverState* cover)
{
    select_saved_printer();
    PrinterDevice& p = printer();
    // Portrait follows the media type of the window, not its layout: a disc
    // label of a DVD title prints landscape. The wanted list is portrait
    // whether or not a cover window is open.
    if (printing_list) {
        p.set_orientation(paper_codes::portrait);
    } else if (cover) {
        const bool portrait = cover->cover_type == QLatin1String("CD") || cover->cover_type == QLatin1String("VCD");
        p.set_orientation(portrait ? paper_codes::portrait : paper_codes::landscape);
    }
    p.set_draw_width(k_line_width);
    std::int16_t quality = 0;
    if (convert::to_int16(settings.Quality, quality))
        p.set_print_quality(quality);
    p.set_copies(settings.Print_Copies);
    printer_line_width = static_cast<std::int16_t>(p.draw_width());
}

// Prints window, recorded under title (empty: current_title, else the
// window's title); empty_after: the window is emptied for the next cover of
// a job.
PrintOutcome print_window(CoverState* window, const QString& title, bool empty_after)
{
    // The question box of an untested template runs the event loop, in
    // which the window may close.
    const CoverWatch watch(window);
    print_cancelled = false;
    setup_printer_for(window);

    CoverState* cover = watch.get();
    if (!cover || (holds_no_picture(*cover) && cover->last_mode != cover_mode::dvd_text_cover)) {
        prompter().message(get_text(QStringLiteral("21116")), PromptButtons::ok, PromptIcon::information);
        add_log(get_text(QStringLiteral("21105")), 2);
        return PrintOutcome::refused;
    }

    // The window's layout chooses the renderer and the lines alike.
    const QString mode = cover->last_mode;
    PrinterDevice& p = printer();
    const bool drawn = render_cover_for_print(cover, mode);
    cover = watch.get();
    if (!drawn || !cover) {
        p.kill_doc();
        return PrintOutcome::failed;
    }
    if (print_cancelled) {
        p.kill_doc();
        print_cancelled = false;
        return PrintOutcome::declined;
    }

    draw_cut_lines(mode);
    draw_fold_lines(mode);
    if (!p.end_doc()) {
        // Killed before the box, so the next print starts on a clean page.
        const QString reason = p.last_error();
        p.kill_doc();
        prompter().message(reason + QStringLiteral("\r\n") + get_text(QStringLiteral("21109")), PromptButtons::ok,
                           PromptIcon::critical);
        return PrintOutcome::failed;
    }

    const bool deleted = settings.Delete_Covers && delete_printed_files(*cover);
    const QString sent = get_text(deleted ? QStringLiteral("21106") : QStringLiteral("21108"));
    // A printer that writes files: the user is told where the page went,
    // by the file's path in the log and by its name in the status panel,
    // which is too narrow for the path or the longer texts.
    const QString written = p.last_output_file();
    if (written.isEmpty()) {
        // A print queue: the log says which one.
        set_status_text(sent);
        if (!p.device_name().isEmpty())
            add_log(sent + QStringLiteral(": ") + p.device_name(), 1);
    } else {
        set_status_text(get_text(QStringLiteral("21031")) + QStringLiteral(": ") + QFileInfo(written).fileName());
        add_log(sent + QStringLiteral(": ") + QDir::toNativeSeparators(written), 1);
    }
    // A job names the row it prints; a cover opened from a file was never
    // named by a download: it goes by the window's title. A cover without
    // any title leaves no empty line.
    QString recorded = title;
    if (recorded.isEmpty()) {
        if (current_title.isEmpty())
            current_title = cover->cover_title;
        recorded = current_title;
    }
    if (!recorded.isEmpty() && !append_text_line(recorded, printed_history_path()) && !g_history_failure_told) {
        // A link or a FIFO in the file's place is left alone; the user learns
        // once a run that prints go unrecorded, not at every cover.
        g_history_failure_told = true;
        add_log(QStringLiteral("Printed covers are not recorded: ") + QDir::toNativeSeparators(printed_history_path()) +
                    QStringLiteral(" is not a plain file that can be read and written"),
                1);
    }
    for (int copy = 0; copy < settings.Print_Copies; ++copy)
        count_stat_event(k_stat_sent_to_printer);

    if (empty_after) {
        cover->fetched_files.clear();
        cover->set_picture(CoverImage::full, QImage());
        cover->set_picture(CoverImage::left, QImage());
        cover->set_picture(CoverImage::right, QImage());
        left_image_path.clear();
        right_image_path.clear();
    }
    ++g_printed_covers;
    return PrintOutcome::printed;
}

}  // namespace

int printed_cover_count()
{
    return g_printed_covers;
}

void note_unprinted_covers(int count)
{
    if (count > 0)
        g_unprinted_covers += count;
}

int unprinted_cover_count()
{
    return g_unprinted_covers;
}

void setup_printer(const CoverState* cover)
{
    setup_printer_for(cover);
}

PrintOutcome print_cover(CoverState* cover)
{
    return print_window(cover, QString(), settings.MultiPrint);
}

PrintOutcome print_job_cover(CoverState* cover, const QString& title)
{
    return print_window(cover, title, true);
}

PrintOutcome print_text_cover_alone()
{
    CoverState alone;
    alone.last_mode = cover_mode::dvd_text_cover;
    alone.cover_type = settings.Download_Mode;
    return print_window(&alone, QString(), settings.MultiPrint);
}
