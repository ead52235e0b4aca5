#pragma once
// Paper size numbers as printers take them (the Windows paper numbers the
// settings and templates store: 1 letter, 5 legal, 9 A4 ...) and the page
// sizes they stand for.

#include <QPageSize>
#include <QSizeF>

#include <optional>

namespace paper_codes {

// Orientation numbers of the printer device.
inline constexpr int portrait = 1;
inline constexpr int landscape = 2;

// The page size of a paper number, or std::nullopt for a number the device
// does not know (it then refuses the paper). Known: 1 letter, 2 letter small,
// 3 tabloid (11 x 17 in), 4 ledger (17 x 11 in), 5 legal, 7 executive, 8 A3,
// 9 A4, 10 A4 small, 11 A5, 12 B4 (JIS), 13 B5 (JIS), 17 11 x 17 in.
std::optional<QPageSize> page_size(int code);

// The paper number of a page size among the known ones (the lowest number
// when two stand for the same size), or 0.
int code_of(const QPageSize& size);

// Whole-sheet size in twips for a paper number and orientation; an empty
// size for an unknown number. Exact: millimetre papers are converted from
// their millimetres, inch papers from their inches.
QSizeF sheet_twips(int code, int orientation);

}  // namespace paper_codes
