#include "covers/ui/layout_cover.h"

#include "app/app_state.h"
#include "app/language.h"
#include "app/log.h"
#include "app/settings.h"
#include "covers/cover_services.h"
#include "covers/cover_templates_menu.h"
#include "covers/cover_types.h"
#include "covers/ui/arrange_cover_window.h"
#include "covers/ui/cover_windows.h"
#include "mainwindow/main_services.h"

#include <QPushButton>

namespace {

template <typename F>
void step(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

void set_reverse(frm_cover& cover, bool enabled)
{
    cover.cmd_reverse->setEnabled(enabled);
}

}  // namespace

void update_last_type()
{
    if (frm_cover* cover = active_cover)
        cover->last_type = image_arrangement(cover->last_mode);
}

void clear_cover()
{
    printing_list = false;
    left_image_path.clear();
    right_image_path.clear();
    if (frm_cover* cover = active_cover) {
        cover->import_ = 1;
        for (CoverImage which : {CoverImage::full, CoverImage::left, CoverImage::right}) {
            cover->set_picture(which, QImage());
            cover->set_image_visible(which, false);
        }
    }
    step([] { cover_services().show_text_cover(false); });
    set_status_text(QString());
    add_log(get_text(QStringLiteral("21002")), 3);
}

void switch_cover_window()
{
    frm_cover* cover = active_cover;
    if (!cover || settings.Mode != cover->last_mode)
        settings.Save_Printer = false;
    update_last_type();
    if (!cover)
        return;
    const QString& mode = settings.Mode;
    auto clear_unless_multi_download = [] {
        if (!multi_download)
            clear_cover();
    };
    if (mode == cover_mode::dvd_full_cover) {
        if (settings.Case_Type.isEmpty()) {
            settings.Case_Type = case_size::one_or_two;
            paper_class = 1;
            cover_templates_menu().set_checked(CoverMenuItem::mnu_mode_case_1, true);
        }
        cover->import_ = 1;
        cover->switch_ = false;
        clear_unless_multi_download();
        cover->last_mode = cover_mode::dvd_full_cover;
        set_reverse(*cover, false);
    } else if (mode == cover_mode::dvd_split_front || mode == cover_mode::dvd_split_back) {
        if (cover->last_type == arrangement_two) {
            // The two pictures change sides; their paths stay.
            step([&] { cover->set_picture(CoverImage::right, QImage(left_image_path)); });
            step([&] { cover->set_picture(CoverImage::left, QImage(right_image_path)); });
            cover->import_ = 1;
        } else {
            clear_cover();
        }
        cover->switch_ = true;
        cover->last_mode = mode;
        set_reverse(*cover, true);
    } else if (mode == cover_mode::vhs_full_cover) {
        cover->import_ = 1;
        cover->switch_ = false;
        clear_cover();
        cover->last_mode = mode;
        set_reverse(*cover, false);
    } else if (mode == cover_mode::dvd_no_fold_inlay || mode == cover_mode::dvd_single_fold_inlay) {
        const QString& other =
            mode == cover_mode::dvd_no_fold_inlay ? cover_mode::dvd_single_fold_inlay : cover_mode::dvd_no_fold_inlay;
        if (cover->last_mode != other)
            clear_cover();
        cover->last_mode = mode;
        set_reverse(*cover, false);
    } else if (mode == cover_mode::disc_label || mode == cover_mode::jewel_case) {
        clear_unless_multi_download();
        cover->switch_ = true;
        cover->last_mode = mode;
        set_reverse(*cover, true);
    } else if (mode == cover_mode::zip_disc_case || mode == cover_mode::minidisc_case) {
        cover->import_ = 1;
        cover->switch_ = false;
        clear_cover();
        cover->last_mode = mode;
    } else if (mode == cover_mode::dvd_text_cover) {
        clear_cover();
        step([] { cover_services().show_text_cover(true); });
        cover->last_mode = mode;
        set_reverse(*cover, false);
    } else {
        // A type nobody knows is repaired to the DVD full cover.
        settings.Mode = cover_mode::dvd_full_cover;
        cover->last_mode = cover_mode::dvd_full_cover;
        set_reverse(*cover, false);
        step([] { main_services().clear_mode_menus(); });
        settings.Case_Type = case_size::one_or_two;
        cover_templates_menu().set_checked(CoverMenuItem::mnu_mode_case_1, true);
        step([] { main_services().apply_cover_type(); });
        paper_class = 1;
    }
}

void show_cover_images()
{
    update_last_type();
    frm_cover* cover = active_cover;
    if (cover) {
        auto show_by_path = [cover](CoverImage which, const QString& path) {
            cover->set_image_visible(which, !path.isEmpty());
        };
        switch (cover->last_type) {
        case arrangement_two:
            cover->set_picture(CoverImage::full, QImage());
            show_by_path(CoverImage::left, left_image_path);
            if (left_image_path.isEmpty())
                cover->import_ = 1;
            show_by_path(CoverImage::right, right_image_path);
            if (right_image_path.isEmpty())
                cover->import_ = 1;
            cover->set_image_visible(CoverImage::full, false);
            step([] { cover_services().show_text_cover(false); });
            break;
        case arrangement_text:
            for (CoverImage which : {CoverImage::full, CoverImage::left, CoverImage::right}) {
                cover->set_picture(which, QImage());
                cover->set_image_visible(which, false);
            }
            step([] { cover_services().show_text_cover(true); });
            break;
        default:
            cover->set_picture(CoverImage::left, QImage());
            cover->set_picture(CoverImage::right, QImage());
            show_by_path(CoverImage::full, left_image_path);
            cover->set_image_visible(CoverImage::left, false);
            cover->set_image_visible(CoverImage::right, false);
            step([] { cover_services().show_text_cover(false); });
            break;
        }
    }
    add_log(get_text(QStringLiteral("21005")), 3);
}

void layout_cover()
{
    step([] { switch_cover_window(); });
    step([] { arrange_cover_window(); });
    step([] { show_cover_images(); });
}
