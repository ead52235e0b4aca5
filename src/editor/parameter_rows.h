#pragma once
// The parameter dialog without its widgets: where each row of the dialog
// goes (in twips), how tall the dialog grows, and how the typed values are
// read. Each row is a caption with one control of a type from 0 to 4; rows
// are stacked from the top, each one 190 twips below the label above it,
// and the OK / Cancel strip of 735 twips sits 190 twips below the last
// label.

#include <QString>

#include <cstdint>
#include <vector>

namespace parameter_rows {

// The control of a row.
enum ControlType : int {
    text_box = 0,
    color_button = 1,
    drop_down = 2,
    check_box = 3,
    option_button = 4,
};
bool valid_type(int type);

// The designed places, in twips.
inline constexpr int label_left = 120;
inline constexpr int first_label_top = 360;
inline constexpr int design_label_height = 195;
inline constexpr int control_left = 2100;
inline constexpr int row_gap = 190;
inline constexpr int bottom_height = 735;
inline constexpr int design_inner_width = 5415;
inline constexpr int design_inner_height = 3435;

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipsRect&) const = default;
};

// One placed row. The label keeps its place (and so sets the next row's
// top) also for a check box or option button, which carry their caption
// themselves and leave the label hidden.
struct Row {
    int type = text_box;
    int label_top = first_label_top;
    int label_height = design_label_height;
    bool label_shown = true;
    TwipsRect control;
};

// The control's designed size for a type (width x height; left and top 0).
TwipsRect control_size(int type);

// The row after previous (nullptr: the first row, at the designed places:
// a text box or colour button at 300, the other controls at 360, its label
// at 360), with its label label_height tall. A later row's label starts
// 190 twips below the previous label's bottom, and its control is level
// with it.
Row place_row(int type, const Row* previous, int label_height = design_label_height);

// The inner height of the dialog once last is the last row: the OK strip
// begins 190 twips below the bottom of its label.
int inner_height(const Row& last);

// All rows at once, labels label_heights tall (missing heights: the
// designed 195).
std::vector<Row> place_rows(const std::vector<int>& types, const std::vector<int>& label_heights = {});

// ---- The typed values ----
// The number the text starts with (after leading blanks): a sign, digits
// with an optional fraction and exponent. 0 when the text starts with no
// number.
double leading_number(const QString& text);
// That number rounded to a whole one, halves to even, held to the 32-bit
// range.
std::int32_t read_long(const QString& text);
// Rounded likewise and held to 0..255 (thresholds, opacity).
int read_byte(const QString& text);

}  // namespace parameter_rows
