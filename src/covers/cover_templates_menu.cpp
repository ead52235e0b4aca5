/*
 * Keeps the check marks of the cover templates menu and translates between them and the numeric
 * case-template codes. A fixed table describes the items, and one shared menu object holds their
 * marks and tells its listener about each one set. Reading a code looks through the marks of the
 * six coded items; setting one marks the matching item but clears no other, so clear_checks has to
 * come first when a single choice is wanted.
 */
#include "covers/cover_templates_menu.h"

#include <QLocale>

#include <cmath>

namespace {

// The items of the six case-template codes, by code.
constexpr CoverMenuItem k_code_items[] = {
    CoverMenuItem::mnu_mode_disc,   CoverMenuItem::mnu_mode_jewel,  CoverMenuItem::mnu_mode_case_1,
    CoverMenuItem::mnu_mode_case_3, CoverMenuItem::mnu_mode_case_5, CoverMenuItem::mnu_mode_case_7,
};

// The number a variant holds, as the classic comparison of a variant with a
// number saw it; none for a value that is not a number.
std::optional<double> number_of(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double d = QLocale().toDouble(v.toString().trimmed(), &ok);
        // Qt also reads texts such as "inf" and "nan" as numbers; these are turned away here.
        if (ok && std::isfinite(d))
            return d;
        return std::nullopt;
    }
    // A bool or an empty variant ends here, so true does not count as code 1.
    default:
        return std::nullopt;
    }
}

}  // namespace

const QList<CoverMenuItemInfo>& cover_menu_items()
{
    using M = CoverMenuItem;
    // The rows must stand in the order of the CoverMenuItem values, because cover_menu_item_info
    // uses the value as the index. The four case rows share one cover mode and differ only in case
    // size.
    static const QList<CoverMenuItemInfo> items = {
        {M::mnu_mode_disc, QStringLiteral("mnu_mode_disc"), 1, cover_mode::disc_label, {}, true},
        {M::mnu_mode_jewel, QStringLiteral("mnu_mode_jewel"), 1, cover_mode::jewel_case, {}, true},
        {M::mnu_mode_dvd_full, QStringLiteral("mnu_mode_dvd_full"), 1, {}, {}, false},
        {M::mnu_mode_case_1, QStringLiteral("mnu_mode_case_1"), 2, cover_mode::dvd_full_cover, case_size::one_or_two,
         true},
        {M::mnu_mode_case_3, QStringLiteral("mnu_mode_case_3"), 2, cover_mode::dvd_full_cover, case_size::three, true},
        {M::mnu_mode_case_5, QStringLiteral("mnu_mode_case_5"), 2, cover_mode::dvd_full_cover, case_size::four_or_five,
         true},
        {M::mnu_mode_case_7, QStringLiteral("mnu_mode_case_7"), 2, cover_mode::dvd_full_cover, case_size::six_or_seven,
         true},
        {M::mnu_mode_dvd_no_fold, QStringLiteral("mnu_mode_dvd_no_fold"), 1, cover_mode::dvd_no_fold_inlay, {}, true},
        {M::mnu_mode_dvd_single_fold,
         QStringLiteral("mnu_mode_dvd_single_fold"),
         1,
         cover_mode::dvd_single_fold_inlay,
         {},
         true},
        {M::mnu_mode_dvd_split, QStringLiteral("mnu_mode_dvd_split"), 1, {}, {}, false},
        {M::mnu_mode_dvd_back, QStringLiteral("mnu_mode_dvd_back"), 2, cover_mode::dvd_split_back, {}, true},
        {M::mnu_mode_dvd_front, QStringLiteral("mnu_mode_dvd_front"), 2, cover_mode::dvd_split_front, {}, true},
        {M::mnu_mode_dvd_txt, QStringLiteral("mnu_mode_dvd_txt"), 1, cover_mode::dvd_text_cover, {}, true},
        {M::mnu_mode_mini_case, QStringLiteral("mnu_mode_mini_case"), 1, cover_mode::minidisc_case, {}, true},
        {M::mnu_mode_vhs_full, QStringLiteral("mnu_mode_vhs_full"), 1, cover_mode::vhs_full_cover, {}, true},
        {M::mnu_mode_zip_case, QStringLiteral("mnu_mode_zip_case"), 1, cover_mode::zip_disc_case, {}, true},
    };
    return items;
}

const CoverMenuItemInfo& cover_menu_item_info(CoverMenuItem item)
{
    return cover_menu_items().at(static_cast<int>(item));
}

bool CoverTemplatesMenu::checked(CoverMenuItem item) const
{
    return m_checked.at(static_cast<std::size_t>(item));
}

void CoverTemplatesMenu::set_checked(CoverMenuItem item, bool checked)
{
    // Stored before the listener runs, so a listener that asks checked() gets the new state. It is
    // called even when the mark does not change.
    m_checked.at(static_cast<std::size_t>(item)) = checked;
    if (m_listener)
        m_listener(item, checked);
}

void CoverTemplatesMenu::clear_checks()
{
    for (int i = 0; i < cover_menu_item_count; ++i)
        set_checked(static_cast<CoverMenuItem>(i), false);
}

CoverTemplatesMenu& cover_templates_menu()
{
    static CoverTemplatesMenu menu;
    return menu;
}

std::int16_t get_cover_template()
{
    // With none of the six marked the result is 0, the same as for mnu_mode_disc.
    std::int16_t code = 0;
    for (std::int16_t c = 0; c < std::int16_t(std::size(k_code_items)); ++c) {
        // No break: the highest marked code wins, so marks on codes 1 and 3 give 3.
        if (cover_templates_menu().checked(k_code_items[c]))
            code = c;
    }
    return code;
}

void set_cover_template(const QVariant& sNum)
{
    const std::optional<double> n = number_of(sNum);
    if (!n)
        return;
    for (int c = 0; c < int(std::size(k_code_items)); ++c) {
        // Only an exact match counts: the text " 3 " marks mnu_mode_case_3, while 2.5, -1 or 6
        // leave the marks as they are.
        if (*n == c) {
            cover_templates_menu().set_checked(k_code_items[c], true);
            return;
        }
    }
}
