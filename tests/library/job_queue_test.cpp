// The multi job queue: removing the selected jobs (the last job moves into
// each freed row), bringing the queue into the job list's order with the
// sources following their titles, and the table's bounds.

#include "library/job_queue.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class JobQueue : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }

    // Queues each title with the source "/covers/<title>.jpg".
    static void fill(const QStringList& titles)
    {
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

TEST_F(JobQueue, RemovingSelectedJobsMovesTheLastJobIntoEachFreedRow)
{
    struct Case {
        const char* name;
        QStringList queued;
        QStringList selected;
        QStringList left;
    };
    const Case cases[] = {
        {"B and D of A..E", {"A", "B", "C", "D", "E"}, {"B", "D"}, {"A", "E", "C"}},
        {"nothing selected", {"A", "B", "C"}, {}, {"A", "B", "C"}},
        {"a title that is not queued", {"A", "B"}, {"Z"}, {"A", "B"}},
        {"the last job", {"A", "B", "C"}, {"C"}, {"A", "B"}},
        {"the only job", {"A"}, {"A"}, {}},
        {"every job", {"A", "B", "C"}, {"A", "B", "C"}, {}},
        // Both rows of the title go, except one moved into a freed row
        // during the same scan.
        {"two rows of one title", {"A", "X", "B", "X"}, {"X"}, {"A", "X", "B"}},
        {"two rows of one title, the first moved over", {"X", "A", "X"}, {"X"}, {"X", "A"}},
        {"two separate rows of one title", {"X", "A", "X", "B"}, {"X"}, {"B", "A"}},
        {"titles compare exactly", {"Alien", "alien", "Alien "}, {"alien"}, {"Alien", "Alien "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_program_state();
        fill(c.queued);
        remove_jobs(c.selected);
        EXPECT_EQ(queued_titles(), c.left);
        EXPECT_EQ(queue_count, c.left.size());
        // Each remaining job keeps its own source, and no row past the
        // count keeps anything.
        for (int row = 1; row <= queue_count; ++row)
            EXPECT_EQ(queue.at(row, queue_source), "/covers/" + queue.at(row, queue_title) + ".jpg");
        for (int row = queue_count + 1; row <= int(c.queued.size()); ++row) {
            EXPECT_TRUE(queue.at(row, queue_title).isEmpty()) << row;
            EXPECT_TRUE(queue.at(row, queue_source).isEmpty()) << row;
        }
    }
}

TEST_F(JobQueue, SyncTakesTheListOrderAndKeepsEachSourceWithItsTitle)
{
    fill({"A", "B", "C"});
    sync_queue({"C", "A", "B"});
    EXPECT_EQ(queued_titles(), QStringList({"C", "A", "B"}));
    EXPECT_EQ(sources(), QStringList({"/covers/C.jpg", "/covers/A.jpg", "/covers/B.jpg"}));
    // The scratch copy is left empty.
    for (int row = 1; row <= 3; ++row)
        EXPECT_TRUE(queue_copy.at(row, queue_title).isEmpty() && queue_copy.at(row, queue_source).isEmpty());
}

TEST_F(JobQueue, SyncKeepsBothSourcesOfTwoJobsWithTheSameTitle)
{
    // Two files of one name from two folders are two jobs.
    add_job("Cover", "/one/Cover.jpg");
    add_job("Other", "/two/Other.jpg");
    add_job("Cover", "/three/Cover.jpg");
    sync_queue({"Cover", "Other", "Cover"});
    EXPECT_EQ(sources(), QStringList({"/one/Cover.jpg", "/two/Other.jpg", "/three/Cover.jpg"}));
}

TEST_F(JobQueue, SyncWithAShorterListLeavesTheRowsItDoesNotReachEmpty)
{
    fill({"A", "B", "C"});
    sync_queue({"B"});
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
    EXPECT_NO_THROW((void)queue.at(0, 0));
    EXPECT_NO_THROW((void)queue.at(2000, 1));
}

TEST_F(JobQueue, ACountOutsideTheTableIsKeptWithinIt)
{
    fill({"A", "B"});
    queue_count = -5;
    EXPECT_EQ(queue_rows_in_use(), 0);
    EXPECT_TRUE(queued_titles().isEmpty());
    remove_jobs({"A"});
    EXPECT_EQ(queue_count, 0);

    queue_count = 30000;
    EXPECT_EQ(queue_rows_in_use(), queue_last_row);
    EXPECT_EQ(add_job("C", {}), 0);
    EXPECT_NO_THROW(remove_jobs({"nothing"}));
    EXPECT_NO_THROW(sync_queue({}));
}

}  // namespace
