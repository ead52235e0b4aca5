/*
 * Stacks the rows of a dialog in twips and reads the numbers typed into them. place_rows hands
 * each placed row to place_row as the previous one, so tops build up from the labels, and
 * inner_height needs only the last row. Both typed readers parse with leading_number, then round
 * and limit through held().
 */
#include "editor/parameter_rows.h"

#include "app/value_convert.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace parameter_rows {

bool valid_type(int type)
{
    return type >= text_box && type <= option_button;
}

TwipsRect control_size(int type)
{
    switch (type) {
    case color_button:
        return {0, 0, 855, 315};
    case drop_down:
        return {0, 0, 3015, 315};
    case check_box:
        return {0, 0, 2955, 255};
    case option_button:
        return {0, 0, 3075, 255};
    // Text boxes, and also types outside 0 to 4.
    default:
        return {0, 0, 3075, 315};
    }
}

Row place_row(int type, const Row* previous, int label_height)
{
    Row row;
    row.type = type;
    row.label_height = label_height;
    row.label_shown = type == text_box || type == color_button || type == drop_down;
    row.control = control_size(type);
    row.control.left = control_left;
    if (!previous) {
        row.label_top = first_label_top;
        row.control.top = type == text_box || type == color_button ? 300 : 360;
    } else {
        // After a first label at 360 of height 195, the next starts at 360 + 195 + 190 = 745.
        row.label_top = previous->label_top + previous->label_height + row_gap;
        row.control.top = row.label_top;
    }
    return row;
}

int inner_height(const Row& last)
{
    return last.label_top + last.label_height + row_gap + bottom_height;
}

std::vector<Row> place_rows(const std::vector<int>& types, const std::vector<int>& label_heights)
{
    std::vector<Row> rows;
    rows.reserve(types.size());
    for (size_t i = 0; i < types.size(); ++i) {
        const int height = i < label_heights.size() ? label_heights[i] : design_label_height;
        rows.push_back(place_row(types[i], rows.empty() ? nullptr : &rows.back(), height));
    }
    return rows;
}

double leading_number(const QString& text)
{
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    // A lone sign or point ends here.
    if (digits == 0)
        return 0;
    // An exponent only when digits follow it ("12e" is 12).
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        // j looks ahead and i moves only once a digit is found, so "12e+" still reads as 12.
        int j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        int exponent_digits = 0;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            ++j;
            ++exponent_digits;
        }
        if (exponent_digits > 0)
            i = j;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    // A number too large for a double, such as "1e999", gives 0, so read_long returns 0 for it and
    // not its upper limit.
    return ok && std::isfinite(value) ? value : 0;
}

namespace {

double held(double value, double low, double high)
{
    // Rounding comes before the limits: 2.5 gives 2, and 255.5 rounds to 256 and is held to 255.
    return std::clamp(convert::round_half_even(value), low, high);
}

}  // namespace

std::int32_t read_long(const QString& text)
{
    // A double holds both 32-bit limits exactly, so the value is within range before the cast.
    return static_cast<std::int32_t>(
        held(leading_number(text), std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

int read_byte(const QString& text)
{
    return static_cast<int>(held(leading_number(text), 0, 255));
}

}  // namespace parameter_rows
