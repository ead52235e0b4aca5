/*
 * Keeps the menu's commands as a table and derives the menu's check marks from the current cover
 * type. check_mode_menu turns settings.Mode and settings.Case_Type into one item through
 * cover_menu_item_for, ticks it and sets the shared paper_class. clear_mode_menus wipes the marks
 * and Case_Type but leaves Mode and paper_class as they were.
 */
#include "covers/cover_type_commands.h"

#include "app/language.h"
#include "app/log.h"
#include "app/settings.h"
#include "covers/cover_templates_menu.h"

const QList<CoverTypeCommand>& cover_type_commands()
{
    using M = CoverMenuItem;
    const QString none;
    // The paper classes repeat those in cover_types() and case_sizes(), which check_mode_menu goes
    // by, so a change has to be made in both places.
    static const QList<CoverTypeCommand> commands = {
        {M::mnu_mode_disc, QStringLiteral("CD"), cover_mode::disc_label, none, 0},
        {M::mnu_mode_jewel, QStringLiteral("VCD"), cover_mode::jewel_case, none, 1},
        {M::mnu_mode_case_1, QStringLiteral("DVD"), cover_mode::dvd_full_cover, case_size::one_or_two, 1},
        {M::mnu_mode_case_3, QStringLiteral("DVD"), cover_mode::dvd_full_cover, case_size::three, 2},
        {M::mnu_mode_case_5, QStringLiteral("DVD"), cover_mode::dvd_full_cover, case_size::four_or_five, 3},
        {M::mnu_mode_case_7, QStringLiteral("DVD"), cover_mode::dvd_full_cover, case_size::six_or_seven, 3},
        {M::mnu_mode_dvd_no_fold, none, cover_mode::dvd_no_fold_inlay, none, 0},
        {M::mnu_mode_dvd_single_fold, none, cover_mode::dvd_single_fold_inlay, none, 1},
        {M::mnu_mode_dvd_back, none, cover_mode::dvd_split_back, none, 1},
        {M::mnu_mode_dvd_front, none, cover_mode::dvd_split_front, none, 1},
        {M::mnu_mode_dvd_txt, none, cover_mode::dvd_text_cover, none, 1},
        {M::mnu_mode_mini_case, none, cover_mode::minidisc_case, none, 0},
        {M::mnu_mode_vhs_full, none, cover_mode::vhs_full_cover, none, 1},
        {M::mnu_mode_zip_case, none, cover_mode::zip_disc_case, none, 0},
    };
    return commands;
}

const CoverTypeCommand* find_cover_type_command(CoverMenuItem item)
{
    for (const CoverTypeCommand& c : cover_type_commands()) {
        if (c.item == item)
            return &c;
    }
    return nullptr;
}

void clear_mode_menus()
{
    cover_templates_menu().clear_checks();
    settings.Case_Type.clear();
    add_log(get_text(QStringLiteral("21004")), 3);
}

std::optional<CoverMenuItem> cover_menu_item_for(const QString& mode, const QString& case_type)
{
    const CoverType* type = find_cover_type(mode);
    if (!type)
        return std::nullopt;
    // The table entry of the DVD full cover names the submenu, so its item has to come from the
    // case size: "3 Disc Case" gives mnu_mode_case_3, an empty text mnu_mode_case_1.
    if (type->mode != cover_mode::dvd_full_cover)
        return type->menu_item;
    const CaseSize* size = find_case_size(case_type);
    return size ? size->menu_item : CoverMenuItem::mnu_mode_case_1;
}

void check_mode_menu()
{
    // Not done through clear_mode_menus, which would empty the Case_Type that is read below.
    cover_templates_menu().clear_checks();
    add_log(get_text(QStringLiteral("21004")), 3);
    const std::optional<CoverMenuItem> item = cover_menu_item_for(settings.Mode, settings.Case_Type);
    if (!item)
        return;
    cover_templates_menu().set_checked(*item, true);
    // Both lookups rest on find_cover_type, so a ticked item also has a class: "6 or 7 Disc Case"
    // gives 3.
    if (const std::optional<std::int16_t> c = paper_class_of(settings.Mode, settings.Case_Type))
        paper_class = *c;
}
