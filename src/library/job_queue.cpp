/*
 * Holds the queue as a fixed table whose filled rows run from 1 to queue_count. Additions go after
 * the last filled row, removals close the gap with the last row, and sync_queue() reorders the
 * rows by way of queue_copy. Cells are reached through at(), which throws before the array is
 * indexed.
 */
#include "library/job_queue.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

QueueTable queue;
QueueTable queue_copy;
std::int16_t queue_count = 0;
std::int16_t batch_index = 0;

namespace {

void check(int row, int column)
{
    if (row < 0 || row > queue_last_row || column < 0 || column > 1)
        throw std::out_of_range("job queue cell out of range");
}

}  // namespace

QString& QueueTable::at(int row, int column)
{
    check(row, column);
    return m_cells[std::size_t(row)][std::size_t(column)];
}

const QString& QueueTable::at(int row, int column) const
{
    check(row, column);
    return m_cells[std::size_t(row)][std::size_t(column)];
}

void QueueTable::clear_rows(int first, int last)
{
    // After clamping, first may exceed last, as in clear_rows(1, 0) for an empty queue; the loop
    // then does not run.
    first = std::max(first, 1);
    last = std::min(last, queue_last_row);
    for (int row = first; row <= last; ++row) {
        at(row, queue_title).clear();
        at(row, queue_source).clear();
    }
}

int queue_rows_in_use()
{
    return std::clamp<int>(queue_count, 0, queue_last_row);
}

int add_job(const QString& title, const QString& source)
{
    const int row = queue_rows_in_use() + 1;
    if (row > queue_last_row)
        return 0;
    queue.at(row, queue_title) = title;
    queue.at(row, queue_source) = source;
    queue_count = static_cast<std::int16_t>(row);
    return row;
}

QStringList queued_titles()
{
    QStringList titles;
    const int rows = queue_rows_in_use();
    for (int row = 1; row <= rows; ++row)
        titles << queue.at(row, queue_title);
    return titles;
}

void remove_jobs(const QList<int>& rows)
{
    // The clamped count is written back because the loop below uses queue_count itself as a row
    // number.
    queue_count = static_cast<std::int16_t>(queue_rows_in_use());
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    // A row named twice would otherwise also remove the job just moved into it.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (const int row : sorted) {
        if (row < 1 || row > queue_count)
            continue;
        // With 5 rows and {2, 5} to remove, row 5 is emptied first, then row 2 takes row 4,
        // leaving 3.
        const int last = queue_count;
        queue.at(row, queue_title) = queue.at(last, queue_title);
        queue.at(row, queue_source) = queue.at(last, queue_source);
        if (row != last)
            queue.clear_rows(last, last);
        else
            queue.clear_rows(row, row);
        --queue_count;
    }
}

void sync_queue(const QList<int>& list_rows)
{
    // The old rows are copied first, since writing in place would overwrite rows still to be read.
    // For list_rows {3, 1, 2}, row 1 takes old row 3. queue_count stays as it is.
    const int rows = queue_rows_in_use();
    for (int row = 1; row <= rows; ++row) {
        queue_copy.at(row, queue_title) = queue.at(row, queue_title);
        queue_copy.at(row, queue_source) = queue.at(row, queue_source);
    }
    queue.clear_rows(1, rows);
    for (int row = 1; row <= rows && row <= list_rows.size(); ++row) {
        const int old = list_rows.at(row - 1);
        if (old < 1 || old > rows)
            continue;
        queue.at(row, queue_title) = queue_copy.at(old, queue_title);
        queue.at(row, queue_source) = queue_copy.at(old, queue_source);
    }
    queue_copy.clear_rows(1, rows);
}
