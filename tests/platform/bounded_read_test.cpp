#include "platform/bounded_read.h"
#include "platform/twips.h"
#include "support/hostile_files.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <sys/stat.h>

namespace {

// A folder of the test's own with a regular file of five bytes, a FIFO and
// an endless file (support/hostile_files.h) beside it.
class BoundedReads : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(make_hostile_file(HostileFile::fifo, fifo));
        ASSERT_TRUE(make_hostile_file(HostileFile::endless, endless, "12345"));
    }

    TempRoot root;
    const QString regular = root.write("a.txt", "12345");
    const QString fifo = root.root() + "/fifo";
    const QString endless = root.root() + "/endless";
};

TEST_F(BoundedReads, OnlyRegularFilesWithinTheCapAreRead)
{
    const QString endless_link = root.root() + "/endless-link";
    ASSERT_TRUE(QFile::link(endless, endless_link));
    const QString fifo_link = root.root() + "/fifo-link";
    ASSERT_TRUE(QFile::link(fifo, fifo_link));
    const QString link = root.root() + "/link";
    ASSERT_TRUE(QFile::link(regular, link));
    struct Case {
        QString path;
        std::int64_t cap;
        BoundedRead status;
        QByteArray bytes;
    } cases[] = {
        {regular, 5, BoundedRead::ok, "12345"},
        {regular, 4, BoundedRead::refused, {}},
        {link, 5, BoundedRead::ok, "12345"},
        {fifo, 5, BoundedRead::refused, {}},       // would block the open for ever
        {fifo_link, 5, BoundedRead::refused, {}},  // the same, through a link
        {endless, 5, BoundedRead::refused, {}},    // would take 8 GiB
        {endless, k_endless_file_size - 1, BoundedRead::refused, {}},
        {endless_link, 5, BoundedRead::refused, {}},
        {root.root(), 5, BoundedRead::refused, {}},
        {root.root() + "/none", 5, BoundedRead::missing, {}},
        // A regular file whose size reads as 0 though it holds more: only
        // the bound on what is read keeps it within the cap.
        {"/proc/self/maps", 16, BoundedRead::refused, {}},
    };
    for (const Case& c : cases) {
        const BoundedReadResult r = read_bounded_file(c.path, c.cap);
        EXPECT_EQ(r.status, c.status) << c.path.toStdString() << " cap " << c.cap;
        EXPECT_EQ(r.bytes, c.bytes) << c.path.toStdString();
        if (c.status != BoundedRead::ok) {
            EXPECT_FALSE(r.reason.isEmpty()) << c.path.toStdString();
        }
    }
}

// The piecewise read hands the bytes on as they come: a file refused for
// its size must not have handed on more than the cap before it is refused.
TEST_F(BoundedReads, PiecewiseReadHandsOnNoMoreThanTheCap)
{
    struct Case {
        QString path;
        std::int64_t cap;
        BoundedRead status;
        QByteArray bytes;  // what the sink got, for a read that succeeds
    } cases[] = {
        {regular, 5, BoundedRead::ok, "12345"},
        {regular, 4, BoundedRead::refused, {}},
        {fifo, 5, BoundedRead::refused, {}},
        {endless, 5, BoundedRead::refused, {}},
        {root.root() + "/none", 5, BoundedRead::missing, {}},
        // Its size reads as 0 though it holds more: only the bound on what
        // is read stops it.
        {"/proc/self/maps", 16, BoundedRead::refused, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " cap " + std::to_string(c.cap));
        QByteArray got;
        QString reason;
        const BoundedRead status = read_bounded_pieces(
            c.path, c.cap, [&got](QByteArrayView piece) { got.append(piece); }, &reason);
        EXPECT_EQ(status, c.status);
        EXPECT_LE(got.size(), c.cap);
        if (c.status == BoundedRead::ok)
            EXPECT_EQ(got, c.bytes);
        else
            EXPECT_FALSE(reason.isEmpty());
    }
}

// A reader that has what it looks for ends the read: the pieces after its
// "enough" are not read, and the read counts as whole; the cap still holds
// for the file as a whole, before any piece.
TEST(BoundedRead, PiecesEndWhereTheSinkHasEnough)
{
    TempRoot root;
    QByteArray bytes;
    for (int i = 0; bytes.size() < 300000; ++i)
        bytes += QByteArray::number(i) + "\r\n";
    const QString path = root.write("large.dat", bytes);
    struct Case {
        const char* name;
        qsizetype enough;  // bytes after which the sink has enough
        std::int64_t cap;
        BoundedRead status;
        bool whole;  // whether the sink got every byte
    } cases[] = {
        {"enough at the first piece", 1, bytes.size(), BoundedRead::ok, false},
        {"enough in the middle", bytes.size() / 2, bytes.size(), BoundedRead::ok, false},
        {"never enough", bytes.size() + 1, bytes.size(), BoundedRead::ok, true},
        {"a file above the cap", 1, bytes.size() - 1, BoundedRead::refused, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray got;
        int pieces_after_enough = 0;
        const BoundedRead status = read_bounded_pieces_while(path, c.cap, [&](QByteArrayView piece) {
            if (got.size() >= c.enough)
                ++pieces_after_enough;
            got.append(piece);
            return got.size() < c.enough;
        });
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(pieces_after_enough, 0);
        EXPECT_TRUE(bytes.startsWith(got));
        EXPECT_EQ(got.size() == bytes.size(), c.whole);
        if (c.status == BoundedRead::ok)
            EXPECT_GE(got.size(), std::min(c.enough, bytes.size()));
        else
            EXPECT_TRUE(got.isEmpty());
    }
}

TEST(ScreenReach, ValuesBeyondTenScreensOrNotFiniteAreRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::optional<double> value;
        bool kept;
    } cases[] = {
        {0.0, true},   {9000.0, true}, {-9000.0, true}, {100000.0, true}, {-100000.0, true},     {100001.0, false},
        {1e30, false}, {-1e30, false}, {inf, false},    {-inf, false},    {std::nan(""), false}, {std::nullopt, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(twips::within_screen_reach(c.value, 10000).has_value(), c.kept) << c.value.value_or(-1);
}

}  // namespace
