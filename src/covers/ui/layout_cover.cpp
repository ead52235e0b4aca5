#include "covers/ui/layout_cover.h"

#include "app/guarded.h"
#include "app/app_state.h"
#include "app/language.h"
#include "app/log.h"
#include "app/settings.h"
#include "covers/cover_services.h"
#include "covers/cover_templates_menu.h"
#include "covers/cover_types.h"
#include "covers/ui/arrange_cover_window.h"
#include "covers/ui/cover_windows.h"
#include "library/job.h"
#include "library/job_queue.h"
#include "app/main_window_host.h"
#include "covers/cover_provider.h"
#include "platform/gui/picture_reader.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// A step on the window; skipped when there is none.
template <typename F>
void on_window(frm_cover* cover, F&& f)
{
    if (cover)
        f(*cover);
}

void set_reverse(frm_cover* cover, bool enabled)
{
    on_window(cover, [enabled](frm_cover& c) { c.cmd_reverse->setEnabled(enabled); });
}

// The window's layout: its type and, for the full cover, the case size it
// was asked in (the user's when none was named).
void set_last_mode(frm_cover* cover, const QString& mode, const QString& case_type)
{
    on_window(cover, [&mode, &case_type](frm_cover& c) {
        c.set_layout(mode, case_type.isEmpty() ? settings.Case_Type : case_type);
    });
}

void set_switch(frm_cover* cover, bool on)
{
    on_window(cover, [on](frm_cover& c) { c.switch_ = on; });
}

void set_import_one(frm_cover* cover)
{
    on_window(cover, [](frm_cover& c) { c.import_ = 1; });
}

void clear_unless_multi_download(frm_cover* cover)
{
    if (!multi_download)
        clear_cover_window(cover);
}

void update_last_type(frm_cover* cover)
{
    on_window(cover, [](frm_cover& c) { c.last_type = image_arrangement(c.last_mode); });
}

}  // namespace

void update_last_type()
{
    update_last_type(active_cover);
}

void clear_cover_window(frm_cover* cover)
{
    printing_list = false;
    left_image_path.clear();
    right_image_path.clear();
    set_import_one(cover);
    for (CoverImage which : {CoverImage::full, CoverImage::left, CoverImage::right}) {
        on_window(cover, [which](frm_cover& c) {
            c.set_picture(which, QImage());
            c.set_image_visible(which, false);
        });
    }
    // An empty window names no cover: not in its caption, not in the assets
    // list (where Print would still find it).
    on_window(cover, [](frm_cover& c) {
        c.forget_cover_title();
        c.fetched_files.clear();
    });
    guarded("show text cover", [] { cover_services().show_text_cover(false); });
    guarded("erase text cover", [] { cover_services().erase_text_cover(); });
    add_log(get_text(QStringLiteral("21002")), 3);
}

void clear_cover(frm_cover* cover)
{
    clear_cover_window(cover);
    clear_job_list();
}

void clear_job_list()
{
    // A running job's list, progress and rows are the job's: a window laid
    // out on its way (one opened for a cover) leaves them alone.
    if (!running_job()) {
        main_host().clear_multi_rows();
        queue.clear_rows(1, queue_last_row);
        queue_copy.clear_rows(1, queue_last_row);
        main_host().set_multi_progress(0);
        guarded("set status text", [] { set_status_text(QString()); });
        queue_count = 0;
        batch_index = 0;
        // The list is gone, and with it the file it came from: File > Save
        // asks for one rather than write the next list over it.
        last_save_name.clear();
    }
    // A transfer that is out keeps its request: it belongs to the window or
    // the job that asked for it, and only they end it (library/transfer.h).
}

void clear_cover()
{
    clear_cover(active_cover);
}

void switch_cover_window(frm_cover* cover, const QString& mode, const QString& case_type)
{
    // The user's own type (the settings'), as against a type a window is
    // opened in for a cover asked for in it.
    const bool users_type = mode == settings.Mode;
    // A new type for the window asks for the printer again. The start-up's
    // switch, before any cover window exists, is no new type: it leaves
    // the saved printer alone, or that choice could never outlive a run.
    if (users_type && (cover ? mode != cover->last_mode : startup_done))
        settings.Save_Printer = false;
    // From here last_type tells the window's previous layout.
    update_last_type(cover);

    // Changing the type empties the window, never the job list: the list
    // names covers, not a layout, and stays until the user replaces it.
    if (mode == cover_mode::dvd_full_cover) {
        if (users_type && case_type.isEmpty()) {
            settings.Case_Type = case_size::one_or_two;
            paper_class = 1;
            cover_templates_menu().set_checked(CoverMenuItem::mnu_mode_case_1, true);
        }
        set_import_one(cover);
        set_switch(cover, false);
        clear_unless_multi_download(cover);
        set_last_mode(cover, cover_mode::dvd_full_cover, case_type);
        set_reverse(cover, false);
    } else if (mode == cover_mode::dvd_split_front || mode == cover_mode::dvd_split_back) {
        if (cover && cover->last_type == arrangement_two) {
            // The two pictures change sides; their paths stay.
            cover->set_picture(CoverImage::right, read_picture(left_image_path));
            cover->set_picture(CoverImage::left, read_picture(right_image_path));
            set_import_one(cover);
        } else {
            clear_cover_window(cover);
        }
        set_switch(cover, true);
        set_last_mode(cover, mode, case_type);
        set_reverse(cover, true);
    } else if (mode == cover_mode::vhs_full_cover) {
        set_import_one(cover);
        set_switch(cover, false);
        clear_cover_window(cover);
        set_last_mode(cover, mode, case_type);
        set_reverse(cover, false);
    } else if (mode == cover_mode::dvd_no_fold_inlay || mode == cover_mode::dvd_single_fold_inlay) {
        // The two in-lays take the same picture.
        const QString& other =
            mode == cover_mode::dvd_no_fold_inlay ? cover_mode::dvd_single_fold_inlay : cover_mode::dvd_no_fold_inlay;
        if (!cover || cover->last_mode != other)
            clear_cover_window(cover);
        set_last_mode(cover, mode, case_type);
        set_reverse(cover, false);
    } else if (mode == cover_mode::disc_label || mode == cover_mode::jewel_case) {
        clear_unless_multi_download(cover);
        set_switch(cover, true);
        set_last_mode(cover, mode, case_type);
        set_reverse(cover, true);
    } else if (mode == cover_mode::zip_disc_case || mode == cover_mode::minidisc_case) {
        set_import_one(cover);
        set_switch(cover, false);
        clear_cover_window(cover);
        set_last_mode(cover, mode, case_type);
    } else if (mode == cover_mode::dvd_text_cover) {
        clear_cover_window(cover);
        guarded("show text cover", [] { cover_services().show_text_cover(true); });
        set_last_mode(cover, mode, case_type);
        set_reverse(cover, false);
    } else {
        // A type nobody knows is repaired to the DVD full cover; the
        // repaired type is laid out and logged at once.
        settings.Mode = cover_mode::dvd_full_cover;
        set_last_mode(cover, cover_mode::dvd_full_cover, case_type);
        set_reverse(cover, false);
        guarded("clear mode menus", [] { cover_provider().clear_mode_menus(); });
        settings.Case_Type = case_size::one_or_two;
        cover_templates_menu().set_checked(CoverMenuItem::mnu_mode_case_1, true);
        guarded("apply cover type", [] { cover_provider().apply_cover_type(); });
        paper_class = 1;
    }
}

void switch_cover_window()
{
    const QString mode = settings.Mode;
    const QString case_type = settings.Case_Type;
    switch_cover_window(active_cover, mode, case_type);
}

void show_cover_images(frm_cover* cover)
{
    // From here last_type tells the window's new layout.
    update_last_type(cover);
    on_window(cover, [](frm_cover& c) {
        auto show_by_path = [&c](CoverImage which, const QString& path) {
            c.set_image_visible(which, !path.isEmpty());
        };
        switch (c.last_type) {
        case arrangement_two:
            c.set_picture(CoverImage::full, QImage());
            show_by_path(CoverImage::left, left_image_path);
            if (left_image_path.isEmpty())
                c.import_ = 1;
            show_by_path(CoverImage::right, right_image_path);
            if (right_image_path.isEmpty())
                c.import_ = 1;
            c.set_image_visible(CoverImage::full, false);
            guarded("show text cover", [] { cover_services().show_text_cover(false); });
            break;
        case arrangement_text:
            for (CoverImage which : {CoverImage::full, CoverImage::left, CoverImage::right}) {
                c.set_picture(which, QImage());
                c.set_image_visible(which, false);
            }
            guarded("show text cover", [] { cover_services().show_text_cover(true); });
            break;
        default:
            c.set_picture(CoverImage::left, QImage());
            c.set_picture(CoverImage::right, QImage());
            show_by_path(CoverImage::full, left_image_path);
            c.set_image_visible(CoverImage::left, false);
            c.set_image_visible(CoverImage::right, false);
            guarded("show text cover", [] { cover_services().show_text_cover(false); });
            break;
        }
    });
    add_log(get_text(QStringLiteral("21005")), 3);
}

void show_cover_images()
{
    show_cover_images(active_cover);
}

void layout_cover(frm_cover* cover, const QString& mode, const QString& case_type)
{
    switch_cover_window(cover, mode, case_type);
    // The user's type may have been repaired, or given its case size, on
    // the way: it is laid out as the settings hold it now.
    const bool users_type = mode == settings.Mode || !find_cover_type(mode);
    arrange_cover_window(cover, users_type ? settings.Mode : mode, users_type ? settings.Case_Type : case_type);
    show_cover_images(cover);
    // A cover that kept its pictures is listed under its new layout.
    on_window(cover, [](frm_cover& c) { c.list_layout_type(); });
}

void layout_cover()
{
    const QString mode = settings.Mode;
    const QString case_type = settings.Case_Type;
    layout_cover(active_cover, mode, case_type);
}
