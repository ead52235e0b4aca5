#pragma once
// The multi job queue: the covers of a Multi-Print, Multi-Download or
// Multi-Upload run, in the order they are done. Widget-free: the multi job
// window lists it, the batch routines and the print code work through it.
//
// A table of rows 0 to 2000 with two text columns: column 0 the title the
// multi job window shows, column 1 the local path or the server name. Rows 1
// to queue_count are in use; row 0 is never used. Every access is checked
// against these bounds: a row or column outside them is refused with
// std::out_of_range, never read or written past the table.

#include <QString>
#include <QList>
#include <QStringList>

#include <array>
#include <cstdint>

inline constexpr int queue_last_row = 2000;
inline constexpr int queue_title = 0;   // column: title shown in the job list
inline constexpr int queue_source = 1;  // column: local path or server name

class QueueTable {
public:
    // The cell; std::out_of_range outside rows 0 to 2000 and columns 0, 1.
    QString& at(int row, int column);
    const QString& at(int row, int column) const;

    // Empties both columns of rows first to last, both within 1 to 2000
    // (clamped); nothing for an empty range.
    void clear_rows(int first, int last);

private:
    std::array<std::array<QString, 2>, queue_last_row + 1> m_cells;
};

extern QueueTable queue;
// Scratch copy used while the queue is brought into the list's order.
extern QueueTable queue_copy;
// Rows of queue in use (0 to 2000).
extern std::int16_t queue_count;
// The queue row of the running multi job.
extern std::int16_t batch_index;

// Number of rows in use, kept within 0 to 2000 whatever queue_count holds.
int queue_rows_in_use();

// Adds a job after the last row in use; its row number, or 0 when all 2000
// rows are taken (nothing is added then).
int add_job(const QString& title, const QString& source);

// The titles of rows 1 to queue_count, in order.
QStringList queued_titles();

// Removes the jobs of the given queue rows (the rows the selected lines of
// the job list carry). Each row's place is taken by the last row in use
// (both columns), the last row is emptied and queue_count drops by one. The
// rows are taken from the highest down, so a row moved into a freed place
// is never one that is still to go, and two jobs of one title stay apart:
// only the rows named go. Rows outside 1 to queue_count are passed over.
void remove_jobs(const QList<int>& rows);

// Brings the queue into the order of the job list, given by the queue row
// each of its lines carries: row i (1 to queue_count) takes both columns of
// the old row list_rows[i - 1]. A line whose row is not in use, and rows
// the list does not reach, are left empty.
void sync_queue(const QList<int>& list_rows);
