// The multi job queue: removing the selected jobs (the last job moves into
// each freed row), bringing the queue into the job list's order with the
// sources following their titles, and the table's bounds.

#include "library/job_queue.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Fills the global job table, changes it and reads titles and sources back to see that each pair
// stays in one row. Jobs stand in rows 1 to queue_count, and the tests share that one table and
// count, so the fixture resets the program state before and after each test. The first tests move
// and remove rows; the later ones push the row count and the cell indexes past their limits.
class JobQueue : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }

    // Queues each title with the source "/covers/<title>.jpg".
    static void fill(const QStringList& titles)
    {
        // add_job gives the new job's row number, or 0 when it takes none. A failed ASSERT leaves
        // only this function, so the test that called fill goes on with a shorter queue.
        for (const QString& t : titles)
            ASSERT_GT(add_job(t, "/covers/" + t + ".jpg"), 0);
    }

    static QStringList sources()
    {
        QStringList out;
        for (int row = 1; row <= queue_count; ++row)
            out << queue.at(row, queue_source);
        return out;
    }
};

TEST_F(JobQueue, RemovingRowsMovesTheLastJobIntoEachFreedRow)
{
    struct Case {
        const char* name;
        QStringList queued;
        // Row numbers as they stand before the call. With A, B, C and {1, 2, 3}, removing upwards
        // by these numbers would move C into row 1, take B out of row 2 and find no row 3, leaving
        // C behind.
        QList<int> removed;
        QStringList left;
    };
    const Case cases[] = {
        {"rows 2 and 4 of A..E", {"A", "B", "C", "D", "E"}, {2, 4}, {"A", "E", "C"}},
        {"the same, named in the other order", {"A", "B", "C", "D", "E"}, {4, 2}, {"A", "E", "C"}},
        {"nothing removed", {"A", "B", "C"}, {}, {"A", "B", "C"}},
        {"a row past the count", {"A", "B"}, {3, 0, -1}, {"A", "B"}},
        {"the last job", {"A", "B", "C"}, {3}, {"A", "B"}},
        {"the only job", {"A"}, {1}, {}},
        {"every job", {"A", "B", "C"}, {1, 2, 3}, {}},
        {"a row named twice", {"A", "B", "C"}, {2, 2}, {"A", "C"}},
        // Two jobs of one title: only the row named goes.
        {"the second of two rows of one title", {"X", "A", "X"}, {3}, {"X", "A"}},
        {"the first of two rows of one title", {"X", "A", "X"}, {1}, {"X", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_program_state();
        fill(c.queued);
        remove_jobs(c.removed);
        EXPECT_EQ(queued_titles(), c.left);
        EXPECT_EQ(queue_count, c.left.size());
        for (int row = 1; row <= queue_count; ++row)
            EXPECT_EQ(queue.at(row, queue_source), "/covers/" + queue.at(row, queue_title) + ".jpg");
        // Lowering the count is not enough: the rows given up must be blank too, here rows 4 and 5
        // when A..E loses two jobs.
        for (int row = queue_count + 1; row <= int(c.queued.size()); ++row) {
            EXPECT_TRUE(queue.at(row, queue_title).isEmpty()) << row;
            EXPECT_TRUE(queue.at(row, queue_source).isEmpty()) << row;
        }
    }
}

TEST_F(JobQueue, TwoJobsOfOneTitleKeepTheirOwnPathsThroughARemovalAndASync)
{
    add_job("Cover", "/one/Cover.jpg");
    add_job("Other", "/two/Other.jpg");
    add_job("Cover", "/three/Cover.jpg");
    add_job("Last", "/four/Last.jpg");
    // The list shows the rows in another order; the second "Cover" goes.
    sync_queue({3, 1, 4, 2});
    // Entry n of the list is the old row that goes to row n, so {3, 1, 4, 2} starts with old row
    // 3, the second job named Cover.
    EXPECT_EQ(sources(), QStringList({"/three/Cover.jpg", "/one/Cover.jpg", "/four/Last.jpg", "/two/Other.jpg"}));
    remove_jobs({2});
    EXPECT_EQ(sources(), QStringList({"/three/Cover.jpg", "/two/Other.jpg", "/four/Last.jpg"}));
    EXPECT_EQ(queued_titles(), QStringList({"Cover", "Other", "Last"}));
}

TEST_F(JobQueue, SyncTakesTheListOrderAndKeepsEachSourceWithItsRow)
{
    fill({"A", "B", "C"});
    sync_queue({3, 1, 2});
    EXPECT_EQ(queued_titles(), QStringList({"C", "A", "B"}));
    EXPECT_EQ(sources(), QStringList({"/covers/C.jpg", "/covers/A.jpg", "/covers/B.jpg"}));
    // The scratch copy is left empty.
    for (int row = 1; row <= 3; ++row)
        EXPECT_TRUE(queue_copy.at(row, queue_title).isEmpty() && queue_copy.at(row, queue_source).isEmpty());
}

TEST_F(JobQueue, SyncWithAShorterListOrRowsNotInUseLeavesThoseRowsEmpty)
{
    fill({"A", "B", "C"});
    sync_queue({2, 9});
    // Row 2 is given row 9, which holds no job, and row 3 is given nothing; both end blank while
    // the count stays at 3.
    EXPECT_EQ(queued_titles(), QStringList({"B", "", ""}));
    EXPECT_EQ(queue.at(1, queue_source), "/covers/B.jpg");
    EXPECT_TRUE(queue.at(2, queue_source).isEmpty());
}

TEST_F(JobQueue, HoldsAtMostTwoThousandJobs)
{
    for (int i = 1; i <= queue_last_row; ++i)
        ASSERT_EQ(add_job(QString::number(i), {}), i);
    EXPECT_EQ(add_job("one too many", "x"), 0);
    EXPECT_EQ(queue_count, queue_last_row);
    EXPECT_EQ(queue.at(queue_last_row, queue_title), "2000");
}

TEST_F(JobQueue, CellsOutsideTheTableAreRefused)
{
    const std::pair<int, int> outside[] = {{-1, 0}, {2001, 0}, {1, -1}, {1, 2}, {100000, 1}};
    for (const auto& [row, column] : outside) {
        EXPECT_THROW((void)queue.at(row, column), std::out_of_range) << row << "," << column;
        const QueueTable& read_only = queue;
        EXPECT_THROW((void)read_only.at(row, column), std::out_of_range) << row << "," << column;
    }
    // Row 0 is a legal cell although jobs begin at row 1, so the table has rows 0 to 2000 and
    // columns 0 and 1.
    EXPECT_NO_THROW((void)queue.at(0, 0));
    EXPECT_NO_THROW((void)queue.at(2000, 1));
}

TEST_F(JobQueue, ACountOutsideTheTableIsKeptWithinIt)
{
    fill({"A", "B"});
    queue_count = -5;
    EXPECT_EQ(queue_rows_in_use(), 0);
    EXPECT_TRUE(queued_titles().isEmpty());
    // Removing from a count of -5 also puts the stored count right, to 0.
    remove_jobs({1});
    EXPECT_EQ(queue_count, 0);

    queue_count = 30000;
    EXPECT_EQ(queue_rows_in_use(), queue_last_row);
    // A count of 30000 is taken as a full table, so add_job refuses instead of writing to row
    // 30001.
    EXPECT_EQ(add_job("C", {}), 0);
    EXPECT_NO_THROW(remove_jobs({2001}));
    EXPECT_NO_THROW(sync_queue({}));
}

}  // namespace
