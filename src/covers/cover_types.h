#pragma once
// The cover types (`Mode`) and DVD case sizes (`Case_Type`), with what each
// decides: its template category, its paper class, the arrangement of
// pictures in a cover window and the Cover Templates item that chooses it.
//
// Types and case sizes are known by their text alone and compared exactly,
// with regard to case: "dvd full cover" is no cover type. Each caller says
// what it does with a text that matches nothing.

#include "covers/template_categories.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace cover_mode {
inline const QString dvd_full_cover = QStringLiteral("DVD Full Cover");
inline const QString dvd_split_front = QStringLiteral("DVD Split Cover (Spline w/ Front)");
inline const QString dvd_split_back = QStringLiteral("DVD Split Cover (Spline w/ Back)");
inline const QString dvd_text_cover = QStringLiteral("DVD Text Cover");
inline const QString dvd_no_fold_inlay = QStringLiteral("DVD No Fold In-Lay");
inline const QString dvd_single_fold_inlay = QStringLiteral("DVD Single Fold In-Lay");
inline const QString disc_label = QStringLiteral("CD\\DVD Disc Label");
inline const QString jewel_case = QStringLiteral("CD\\VCD Jewel Case");
inline const QString minidisc_case = QStringLiteral("Mini-Disc Case");
inline const QString vhs_full_cover = QStringLiteral("VHS Full Cover");
inline const QString zip_disc_case = QStringLiteral("ZIP Disc Case");
}  // namespace cover_mode

namespace case_size {
inline const QString one_or_two = QStringLiteral("1 or 2 Disc Case");
inline const QString three = QStringLiteral("3 Disc Case");
inline const QString four_or_five = QStringLiteral("4 or 5 Disc Case");
inline const QString six_or_seven = QStringLiteral("6 or 7 Disc Case");
}  // namespace case_size

// The sixteen items of the Cover Templates menu, in menu order.
enum class CoverMenuItem {
    mnu_mode_disc,
    mnu_mode_jewel,
    mnu_mode_dvd_full,  // submenu of the four case sizes
    mnu_mode_case_1,
    mnu_mode_case_3,
    mnu_mode_case_5,
    mnu_mode_case_7,
    mnu_mode_dvd_no_fold,
    mnu_mode_dvd_single_fold,
    mnu_mode_dvd_split,  // submenu of the two split covers
    mnu_mode_dvd_back,
    mnu_mode_dvd_front,
    mnu_mode_dvd_txt,
    mnu_mode_mini_case,
    mnu_mode_vhs_full,
    mnu_mode_zip_case,
};
inline constexpr int cover_menu_item_count = 16;

// Arrangement of the pictures in a cover window (`frm_cover.last_type`).
inline constexpr std::int16_t arrangement_full = 0;     // one full image
inline constexpr std::int16_t arrangement_two = 1;      // left and right images
inline constexpr std::int16_t arrangement_text = 2;     // the text cover
inline constexpr std::int16_t arrangement_unknown = 3;  // any other text

struct CoverType {
    QString mode;
    std::optional<TemplateCategory> category;  // none for the text cover
    std::optional<std::int16_t> paper_class;   // none: by the case size
    std::int16_t arrangement;
    CoverMenuItem menu_item;  // the item whose check mark shows the type
};

struct CaseSize {
    QString case_type;
    CoverMenuItem menu_item;
    std::int16_t paper_class;
    std::int16_t template_code;  // case-template code, 2 to 5
};

// The eleven cover types and the four case sizes, in table order.
const QList<CoverType>& cover_types();
const QList<CaseSize>& case_sizes();

// The entry of an exact text, or nullptr.
const CoverType* find_cover_type(const QString& mode);
const CaseSize* find_case_size(const QString& case_type);

// The template category of a type; none for the text cover and for a text
// that is no cover type.
std::optional<TemplateCategory> cover_category(const QString& mode);

// `last_type` for a window laid out as mode: arrangement_unknown for a text
// that is no cover type, the empty text included.
std::int16_t image_arrangement(const QString& mode);

// The paper class of a type with a case size. "DVD Full Cover" takes the
// class of its case size; with a case size that is none of the four (the
// empty text included) it is laid out as "1 or 2 Disc Case" and gets 1.
// None for a text that is no cover type.
std::optional<std::int16_t> paper_class_of(const QString& mode, const QString& case_type);

// The paper class of the current cover type (0 to 3): which papers the print
// preview offers. Not saved; 0 until the start-up sets it.
extern std::int16_t paper_class;
