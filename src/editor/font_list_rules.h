#pragma once
// The text tool's font list without its window: the order of the font
// names, where each row's name line, sample and separator stand, and how
// far its scroll bar reaches. All sizes in pixels.

#include <QString>
#include <QStringList>

#include <vector>

namespace font_list {

// The names sorted without regard to case; names that compare equal keep
// the order they came in.
QStringList sorted_names(QStringList names);

// One row of the list: a name line, the sample under it, and a separator
// one pixel high at the sample's bottom.
struct Row {
    int name_top = 0;
    int name_height = 0;
    int sample_top = 0;
    int sample_height = 0;

    int sample_bottom() const { return sample_top + sample_height; }
    int split_top() const { return sample_bottom(); }
    bool operator==(const Row&) const = default;
};

// The rows for name lines of one height and samples of the heights given:
// row 0 at the top, every later row one pixel below the sample before it
// (just under that row's separator).
std::vector<Row> layout_rows(int name_height, const std::vector<int>& sample_heights);

// The list's height: the bottom of the last sample (0 without rows).
int list_height(const std::vector<Row>& rows);

// The row at a height of the list, or -1 where no row's name line or
// sample is (a separator, below the list).
int row_at(const std::vector<Row>& rows, int y);

// The scroll bar of a list taller than its frame's inner height: its
// largest value makes the last row reach the bottom, a small step is the
// average row height (rounded, halves to even) and a large step the
// frame's inner height. Not needed when the list fits.
struct ScrollRange {
    bool needed = false;
    int largest = 0;
    int small_step = 0;
    int large_step = 0;
    bool operator==(const ScrollRange&) const = default;
};
ScrollRange scroll_range(int list_height, int inner_height, int row_count);

}  // namespace font_list
