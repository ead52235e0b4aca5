#include "covers/ui/print_command.h"

#include "app/app_state.h"
#include "app/language.h"
#include "app/log.h"
#include "app/settings.h"
#include "covers/cover_placement.h"
#include "covers/cover_types.h"
#include "covers/mod_templates.h"
#include "covers/paper_sizes.h"
#include "covers/print_command_rules.h"
#include "covers/print_cover.h"
#include "covers/template_categories.h"
#include "covers/text_cover.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/frm_nag.h"
#include "covers/ui/frm_print.h"
#include "covers/ui/frm_text_cover.h"
#include "covers/ui/layout_cover.h"
#include "library/job_queue.h"
#include "app/main_window_host.h"
#include "platform/print/printer_device.h"
#include "platform/prompter.h"
#include "library/library_provider.h"
#include "library/meetings.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <stdexcept>

QString last_announced_type;

namespace {

// Set when the letter-paper warning came up during the current check.
bool g_warning_shown = false;

void start_upload_run()
{
    if (main_host().multi_row_count() == 0) {
        // Nothing queued: say so instead of asking the transfer program to
        // send a cover that is not there.
        prompter().message(get_text(QStringLiteral("21070")), PromptButtons::ok, PromptIcon::information);
        return;
    }
    // Files leave the computer: the user says so first, knowing how many.
    const QString box = multi_job_confirmation(MultiJob::upload, queue_count);
    if (prompter().message(box, PromptButtons::ok_cancel, PromptIcon::question) != PromptAnswer::ok)
        return;
    main_host().set_multi_progress_maximum(queue_count);
    main_host().set_multi_progress(0);
    library_provider().start_upload_job();
}

// The command a print starts in the work mode of job, as the refusals
// name it.
Command command_of(MultiJob job)
{
    switch (job) {
    case MultiJob::upload:
        return Command::start_upload_job;
    case MultiJob::download_print_list:
    case MultiJob::multi_download:
        return Command::start_catalogue_job;
    case MultiJob::print_local_files:
        return Command::start_local_job;
    case MultiJob::none:
        break;
    }
    return Command::print_covers;
}

// Whether a Multi-Download prints what it fetches: View > Multi-Print is
// checked beside it (the job reads the same mark when it starts).
bool multi_download_prints()
{
    const QAction* item = main_host().menu_item(QStringLiteral("mnu_view_multiprint"));
    return item && item->isChecked();
}

// Refuses a job of catalogue covers in a cover type the server has no
// pictures of, before anything asks or prints: true when it did.
bool refuse_cover_type(MultiJob job)
{
    if (!job_cannot_fetch(job, settings.Mode))
        return false;
    prompter().message(get_text(QStringLiteral("21062")), PromptButtons::ok, PromptIcon::information);
    return true;
}

bool no_templates_loaded()
{
    for (const TemplateCategoryInfo& c : template_categories())
        if (template_table(c.category).count() > 0)
            return false;
    return true;
}

}  // namespace

bool mnu_file_print_Click()
{
    const int before = printed_cover_count();
    try {
        previewing = false;
        frm_print::form().set_caption(get_text(QStringLiteral("23001")));
        start_print();
    } catch (const std::exception&) {
    }
    return printed_cover_count() > before;
}

void mnu_file_page_setup_Click()
{
    try {
        frm_print& dialog = frm_print::form();
        dialog.set_caption(get_text(QStringLiteral("23010")));
        dialog.cmd_print->setText(get_text(QStringLiteral("23011")));
        dialog.show_modal();
    } catch (const std::exception&) {
    }
}

void start_print()
{
    try {
        // What the command would start meets what runs before any dialog
        // or question: a job's list and windows are its own, and a job's
        // first request would take a running transfer's place.
        if (refuse(command_of(multi_job())) || refuse_cover_type(multi_job()))
            return;
        if (multi_upload) {
            start_upload_run();
            return;
        }
        if (no_templates_loaded()) {
            // Every cover is laid out by a template: without any, each print
            // would fail with no more than a log line.
            prompter().message(QStringLiteral("No paper templates are loaded, so nothing can be printed.\n\n") +
                                   QDir::toNativeSeparators(templates_file_path()) +
                                   QStringLiteral(" is missing or holds no template."),
                               PromptButtons::ok, PromptIcon::warning);
            return;
        }
        if (multi_download) {
            confirm_and_print();
            return;
        }
        g_warning_shown = false;
        const bool saved_printer = check_category_paper();
        if (g_warning_shown) {
            // The warning is read first; closing it shows the printer dialog,
            // whose Print button prints.
            return;
        }
        if (saved_printer)
            confirm_and_print();
        else
            frm_print::form().show_modal();
    } catch (const std::exception&) {
        frm_print::form().show_modal();
    }
}

bool check_category_paper()
{
    const std::optional<TemplateCategory> category = cover_category(settings.Mode);
    if (!category)
        return settings.Save_Printer;
    const QString paper = paper_setting(*category);
    if (paper.isEmpty() || template_setting(*category).isEmpty())
        settings.Save_Printer = false;
    check_letter_paper(paper);
    return settings.Save_Printer;
}

void check_letter_paper(const QString& paper_name)
{
    settings.Paper_Size = paper_code(paper_name);
    if (!letter_warning_due())
        return;
    g_warning_shown = true;
    frm_nag::form().show_warning();
    frm_print::form().hide();
}

void confirm_and_print()
{
    const MultiJob job = multi_job();
    // The printer dialog leads here too, and it may have stood open while
    // a job or a transfer began: refused before the question, not after it.
    if (refuse(command_of(job)) || refuse_cover_type(job))
        return;
    if (job == MultiJob::upload) {
        start_upload_run();
        return;
    }
    if (job == MultiJob::none) {
        print_open_covers();
        return;
    }
    const QString box = multi_job_confirmation(job, queue_count, multi_download_prints());
    if (prompter().message(box, PromptButtons::ok_cancel, PromptIcon::question) != PromptAnswer::ok)
        return;
    if (job == MultiJob::print_local_files)
        library_provider().print_local_queue();
    else
        library_provider().start_batch();
}

namespace {

void count_printed()
{
    add_log(get_text(QStringLiteral("21068")) + QStringLiteral(" \"") + current_title + QStringLiteral("\" ") +
                get_text(QStringLiteral("21031")).toLower(),
            1);
}

bool text_cover_shown()
{
    const frm_text_cover* window = text_cover_window(false);
    if (!window)
        return false;
    return window->sub_window() ? !window->sub_window()->isHidden() : !window->isHidden();
}

// The title a printed text cover is recorded under: the title drawn last
// on it, else the one typed, else the window's caption.
QString text_cover_title()
{
    const QList<TextOperation>& drawn = text_cover_picture().operations();
    if (!drawn.isEmpty())
        return drawn.last().text;
    const frm_text_cover* window = text_cover_window(false);
    if (window && !window->txt_caption->text().isEmpty())
        return window->txt_caption->text();
    return window ? window->windowTitle() : QString();
}

// The visible cover window laid out as the text cover: the active one
// first, then the first in creation order; nullptr when there is none.
frm_cover* text_cover_carrier()
{
    if (frm_cover* cover = active_cover; cover && cover->last_mode == cover_mode::dvd_text_cover)
        return cover;
    for (QMdiSubWindow* sub : main_host().child_windows()) {
        auto* cover = qobject_cast<frm_cover*>(sub->widget());
        if (cover && !sub->isHidden() && cover->last_mode == cover_mode::dvd_text_cover)
            return cover;
    }
    return nullptr;
}

// The open text cover window, unless the assets rows printed it already: a
// cover window that never held a picture has no row, and the start-up's
// switch to the text cover shows it with no cover window at all.
bool print_shown_text_cover()
{
    if (!text_cover_shown())
        return false;
    current_title = text_cover_title();
    frm_cover* carrier = text_cover_carrier();
    const PrintOutcome outcome = carrier ? print_cover(carrier) : print_text_cover_alone();
    if (outcome != PrintOutcome::printed)
        return false;
    count_printed();
    return true;
}

// The file the cover just printed went to, when the printer writes files.
void note_written(QStringList& written)
{
    if (const QString file = printer().last_output_file(); !file.isEmpty())
        written << file;
}

// Each cover printed to a file names its file in the status bar, the next
// one's replacing it, and its path in the log: after several, the status
// bar names them all.
void tell_written_files(const QStringList& written)
{
    if (written.size() < 2)
        return;
    QStringList names;
    for (const QString& file : written)
        names << QFileInfo(file).fileName();
    main_host().set_status_text(get_text(QStringLiteral("21031")) + QStringLiteral(": ") +
                                names.join(QStringLiteral(", ")));
}

}  // namespace

void print_open_covers()
{
    // Sorted once, so the covers of one layout print together; rows
    // added later are not sorted.
    main_host().sort_asset_rows();
    const int rows = main_host().asset_row_count();
    // The text cover is one picture for the whole program: printed once.
    bool text_cover_done = false;
    QStringList written;
    for (int i = 1; i <= rows; ++i) {
        // The window is held by a guard: the paper prompt runs the event
        // loop, in which the user may close it.
        const QPointer<frm_cover> cover = activate_listed_cover(i);
        if (!cover)
            continue;
        // Each window is recorded under its own row's title, not under
        // whatever the last download named.
        if (const std::optional<AssetRow> row = main_host().asset_row(i - 1))
            current_title = row->title;
        if (cover->last_mode == cover_mode::dvd_text_cover)
            text_cover_done = true;
        if (print_cover(cover) != PrintOutcome::printed)
            continue;
        count_printed();
        note_written(written);
    }
    if (!text_cover_done && print_shown_text_cover())
        note_written(written);
    tell_written_files(written);
}

frm_cover* activate_listed_cover(int i)
{
    const std::optional<AssetRow> row = main_host().asset_row(i - 1);
    if (!row)
        return nullptr;
    const QString title = row->title;
    const QString type = row->type;
    for (QMdiSubWindow* sub : main_host().child_windows()) {
        if (sub->isHidden())
            continue;
        auto* cover = qobject_cast<frm_cover*>(sub->widget());
        if (!cover || cover->cover_title.isEmpty() || cover->cover_title != title)
            continue;
        // The paper prompt runs the event loop, in which the window may close.
        const QPointer<frm_cover> shown = cover;
        const QPointer<QMdiSubWindow> frame = sub;
        if (type != last_announced_type) {
            last_announced_type = type;
            prompter().message(paper_prompt(type), PromptButtons::ok, PromptIcon::information);
        }
        if (!shown || !frame || shown->unloaded())
            return nullptr;
        // The user sees the window that prints come to the front.
        try {
            main_host().activate_child_window(frame);
            if (shown)
                shown->setFocus(Qt::OtherFocusReason);
        } catch (const std::exception&) {
        }
        return shown;
    }
    return nullptr;
}
