/*
 * Orders the font names and does the list's geometry: layout_rows stacks the rows, and list_height
 * and row_at read positions back from them.
 */
#include "editor/font_list_rules.h"

#include <algorithm>
#include <cmath>

namespace font_list {

QStringList sorted_names(QStringList names)
{
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

std::vector<Row> layout_rows(int name_height, const std::vector<int>& sample_heights)
{
    std::vector<Row> rows;
    rows.reserve(sample_heights.size());
    int top = 0;
    for (const int sample : sample_heights) {
        Row r;
        r.name_top = top;
        r.name_height = name_height;
        r.sample_top = top + name_height;
        r.sample_height = sample;
        rows.push_back(r);
        // The extra pixel is the separator. Names 10 high with samples of 20 and 30 put row 0 at 0
        // to 30 and row 1 at 31 to 71.
        top = r.sample_bottom() + 1;
    }
    return rows;
}

int list_height(const std::vector<Row>& rows)
{
    return rows.empty() ? 0 : rows.back().sample_bottom();
}

int row_at(const std::vector<Row>& rows, int y)
{
    // The first row whose sample ends below y.
    const auto it =
        std::upper_bound(rows.begin(), rows.end(), y, [](int at, const Row& r) { return at < r.sample_bottom(); });
    // The search needs rows in rising order, as layout_rows makes them. In that example y = 30
    // finds row 1, whose top is 31, so the separator gives -1.
    if (it == rows.end() || y < it->name_top)
        return -1;
    return static_cast<int>(it - rows.begin());
}

ScrollRange scroll_range(int list_height, int inner_height, int row_count)
{
    ScrollRange s;
    // Ruling out a row count of 0 also protects the division below.
    if (list_height <= inner_height || row_count <= 0)
        return s;
    s.needed = true;
    s.largest = list_height - inner_height;
    // Halves to the even neighbour, as every rounding of the editor.
    s.small_step = static_cast<int>(std::nearbyint(static_cast<double>(list_height) / row_count));
    s.large_step = inner_height;
    return s;
}

}  // namespace font_list
