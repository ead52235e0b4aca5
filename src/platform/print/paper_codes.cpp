/*
 * Translates between numeric paper codes and Qt page sizes through one small table, searched from
 * the top in both directions. sheet_twips builds on page_size to give a sheet's measures in twips.
 */
#include "platform/print/paper_codes.h"

#include "platform/twips.h"

namespace paper_codes {
namespace {

struct Entry {
    int code;
    QPageSize::PageSizeId id;
};

// Lowest number first, so code_of finds letter (1) before letter small (2).
constexpr Entry k_papers[] = {
    {1, QPageSize::Letter},   {2, QPageSize::Letter},    {3, QPageSize::Tabloid}, {4, QPageSize::Ledger},
    {5, QPageSize::Legal},    {7, QPageSize::Executive}, {8, QPageSize::A3},      {9, QPageSize::A4},
    {10, QPageSize::A4},      {11, QPageSize::A5},       {12, QPageSize::JisB4},  {13, QPageSize::JisB5},
    {17, QPageSize::Tabloid},
};

}  // namespace

std::optional<QPageSize> page_size(int code)
{
    for (const Entry& e : k_papers) {
        if (e.code == code)
            return QPageSize(e.id);
    }
    return std::nullopt;
}

int code_of(const QPageSize& size)
{
    // Sizes are compared, not ids, and several codes may share one: A4 gives 9, never 10.
    for (const Entry& e : k_papers) {
        if (QPageSize(e.id).isEquivalentTo(size))
            return e.code;
    }
    return 0;
}

QSizeF sheet_twips(int code, int orientation)
{
    const std::optional<QPageSize> size = page_size(code);
    // An unknown code gives an invalid QSizeF.
    if (!size)
        return {};
    const QSizeF def = size->definitionSize();
    QSizeF t;
    // A4 is 210 mm wide: 210 * 1440 / 25.4 is about 11906 twips.
    if (size->definitionUnits() == QPageSize::Millimeter)
        t = def * (twips::per_inch / 25.4);
    else if (size->definitionUnits() == QPageSize::Inch)
        t = def * twips::per_inch;
    else
        t = size->size(QPageSize::Point) * twips::per_point;
    return orientation == landscape ? t.transposed() : t;
}

}  // namespace paper_codes
