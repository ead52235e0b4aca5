/*
 * Answers what a cover type or case size entails by looking its text up in two constant tables.
 * The category, arrangement and paper class functions all go through find_cover_type, and differ
 * in what they return for an unknown text. paper_class_of also consults the case sizes when the
 * type has no class of its own.
 */
#include "covers/cover_types.h"

const QList<CoverType>& cover_types()
{
    using C = TemplateCategory;
    using M = CoverMenuItem;
    // Built on the first call and never changed, so the pointers find_cover_type hands out stay
    // valid. Only the DVD full cover has no paper class here, which sends paper_class_of to the
    // case sizes.
    static const QList<CoverType> types = {
        {cover_mode::dvd_full_cover, C::dvd, std::nullopt, arrangement_full, M::mnu_mode_dvd_full},
        {cover_mode::dvd_split_front, C::dvd, 1, arrangement_two, M::mnu_mode_dvd_front},
        {cover_mode::dvd_split_back, C::dvd, 1, arrangement_two, M::mnu_mode_dvd_back},
        {cover_mode::dvd_text_cover, std::nullopt, 1, arrangement_text, M::mnu_mode_dvd_txt},
        {cover_mode::dvd_no_fold_inlay, C::inlay, 0, arrangement_full, M::mnu_mode_dvd_no_fold},
        {cover_mode::dvd_single_fold_inlay, C::inlay, 1, arrangement_full, M::mnu_mode_dvd_single_fold},
        {cover_mode::disc_label, C::disc, 0, arrangement_two, M::mnu_mode_disc},
        {cover_mode::jewel_case, C::jewel, 1, arrangement_two, M::mnu_mode_jewel},
        {cover_mode::minidisc_case, C::minidisc_jewel, 0, arrangement_full, M::mnu_mode_mini_case},
        {cover_mode::vhs_full_cover, C::vhs, 1, arrangement_full, M::mnu_mode_vhs_full},
        {cover_mode::zip_disc_case, C::zipdisc, 0, arrangement_full, M::mnu_mode_zip_case},
    };
    return types;
}

const QList<CaseSize>& case_sizes()
{
    static const QList<CaseSize> sizes = {
        {case_size::one_or_two, CoverMenuItem::mnu_mode_case_1, 1, 2},
        {case_size::three, CoverMenuItem::mnu_mode_case_3, 2, 3},
        {case_size::four_or_five, CoverMenuItem::mnu_mode_case_5, 3, 4},
        {case_size::six_or_seven, CoverMenuItem::mnu_mode_case_7, 3, 5},
    };
    return sizes;
}

const CoverType* find_cover_type(const QString& mode)
{
    for (const CoverType& t : cover_types()) {
        if (t.mode == mode)
            return &t;
    }
    return nullptr;
}

const CaseSize* find_case_size(const QString& case_type)
{
    for (const CaseSize& c : case_sizes()) {
        if (c.case_type == case_type)
            return &c;
    }
    return nullptr;
}

std::optional<TemplateCategory> cover_category(const QString& mode)
{
    const CoverType* t = find_cover_type(mode);
    return t ? t->category : std::nullopt;
}

std::int16_t image_arrangement(const QString& mode)
{
    const CoverType* t = find_cover_type(mode);
    return t ? t->arrangement : arrangement_unknown;
}

std::optional<std::int16_t> paper_class_of(const QString& mode, const QString& case_type)
{
    const CoverType* t = find_cover_type(mode);
    if (!t)
        return std::nullopt;
    // Tests whether a class is present, not its value: the disc label's class 0 is returned here
    // too.
    if (t->paper_class)
        return t->paper_class;
    const CaseSize* c = find_case_size(case_type);
    // Reached by the DVD full cover alone: "4 or 5 Disc Case" gives 3, an unknown size 1, the same
    // as "1 or 2 Disc Case".
    return c ? c->paper_class : std::int16_t(1);
}

// Does not follow settings.Mode or settings.Case_Type by itself; whoever changes those must set it
// as well.
std::int16_t paper_class = 0;
