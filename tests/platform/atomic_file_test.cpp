#include "platform/atomic_file.h"
#include "support/file_size_limit.h"
#include "support/ordinary_user_child.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

mode_t mode_of(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode & 07777;
}

// Writes bytes as the whole content of path: a file there before the test.
bool put_file(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

std::optional<QByteArray> content_of(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

mode_t current_umask()
{
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

constexpr auto k_private = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

enum class Trouble { none, ordinary_user, write_fails, folder_missing, folder_in_the_way, empty_path };

TEST(AtomicFile, WritesWholeFilesWithTheAskedModeAndLeavesOldFilesWholeOnFailure)
{
    const mode_t fresh = 0666 & ~current_umask();
    const QByteArray big(qsizetype{64} * 1024, 'n');
    struct Case {
        const char* name;
        std::optional<QByteArray> old;  // the file before, if any
        mode_t old_mode;
        std::optional<QFileDevice::Permissions> mode;
        QByteArray bytes;
        Trouble trouble;
        bool ok;
        std::optional<QByteArray> after;  // std::nullopt: no file
        mode_t after_mode;                // 0: not checked
    } cases[] = {
        {"new file, no mode", std::nullopt, 0, std::nullopt, "new", Trouble::none, true, "new", fresh},
        {"new file, private", std::nullopt, 0, k_private, "new", Trouble::none, true, "new", 0600},
        {"new empty file", std::nullopt, 0, std::nullopt, "", Trouble::none, true, "", fresh},
        {"old file keeps its mode", "old", 0640, std::nullopt, "new", Trouble::none, true, "new", 0640},
        {"old file made private", "old", 0644, k_private, "new", Trouble::none, true, "new", 0600},
        {"private file stays private", "old", 0600, std::nullopt, "new", Trouble::none, true, "new", 0600},
        {"longer old file is cut to the new bytes", "old old old", 0644, std::nullopt, "new", Trouble::none, true,
         "new", 0644},
        // The real user's right (access()) only: the folder would take the
        // new file.
        {"old file this user may not write", "old", 0444, std::nullopt, "new", Trouble::ordinary_user, false, "old",
         0444},
        {"write fails half-way", "old", 0640, std::nullopt, big, Trouble::write_fails, false, "old", 0640},
        // Fewer bytes than Qt's write buffer holds: the write itself fails
        // (a full disk), not only a later flush.
        {"short write fails", "old", 0640, std::nullopt, QByteArray(8000, 's'), Trouble::write_fails, false, "old",
         0640},
        {"write of a private file fails", "old", 0600, k_private, big, Trouble::write_fails, false, "old", 0600},
        {"new file whose write fails", std::nullopt, 0, k_private, big, Trouble::write_fails, false, std::nullopt, 0},
        {"folder missing", std::nullopt, 0, std::nullopt, "new", Trouble::folder_missing, false, std::nullopt, 0},
        {"folder in the way", std::nullopt, 0, std::nullopt, "new", Trouble::folder_in_the_way, false, std::nullopt, 0},
        {"empty path", std::nullopt, 0, std::nullopt, "new", Trouble::empty_path, false, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QString path = dir.filePath("file.dat");
        if (c.old) {
            ASSERT_TRUE(put_file(path, *c.old));
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.old_mode), 0);
        }
        bool ok = false;
        QString reason;
        switch (c.trouble) {
        case Trouble::none:
            ok = write_file_atomically(path, c.bytes, c.mode, &reason);
            break;
        case Trouble::ordinary_user: {
            // The check asks access() about the real user, which root stays
            // whatever its thread may do: the write runs in a child that is
            // an ordinary user, in a folder everyone may write (the
            // temporary folder must let that user through), so that the
            // file's mode alone stands in the way. The file stays root's
            // (or this user's).
            ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
            const int code = exit_code_as_ordinary_user([&] {
                if (::access(QFile::encodeName(dir.path()).constData(), W_OK | X_OK) != 0)
                    return 8;  // the folder out of reach: nothing tried
                QString why;
                const bool wrote = write_file_atomically(path, c.bytes, c.mode, &why);
                return (wrote ? 1 : 0) | (why.isEmpty() ? 0 : 2);
            });
            ASSERT_GE(code, 0) << "the child did not run as an ordinary user";
            ASSERT_NE(code, 8) << "an ordinary user cannot write into " << dir.path().toStdString();
            ok = (code & 1) != 0;
            reason = (code & 2) != 0 ? QStringLiteral("(given in the child)") : QString();
            break;
        }
        case Trouble::write_fails: {
            const FileSizeLimit limit(4096);
            ok = write_file_atomically(path, c.bytes, c.mode, &reason);
            break;
        }
        case Trouble::folder_missing:
            path = dir.filePath("missing/file.dat");
            ok = write_file_atomically(path, c.bytes, c.mode, &reason);
            break;
        case Trouble::folder_in_the_way:
            ASSERT_TRUE(QDir(dir.path()).mkdir("file.dat"));
            ok = write_file_atomically(path, c.bytes, c.mode, &reason);
            EXPECT_TRUE(QFileInfo(path).isDir());
            path = dir.filePath("file.dat/inside");  // nothing was written into it
            break;
        case Trouble::empty_path:
            ok = write_file_atomically(QString(), c.bytes, c.mode, &reason);
            break;
        }
        EXPECT_EQ(ok, c.ok);
        // A failure says why, for the message that names it.
        EXPECT_EQ(reason.isEmpty(), c.ok) << reason.toStdString();
        EXPECT_EQ(content_of(path), c.after);
        if (c.after && c.after_mode != 0) {
            EXPECT_EQ(mode_of(path), c.after_mode) << std::oct << mode_of(path);
        }
        // No temporary file is left beside the file.
        const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        const QStringList expected =
            c.after || c.trouble == Trouble::folder_in_the_way ? QStringList{"file.dat"} : QStringList{};
        EXPECT_EQ(left, expected);
        if (c.old)
            ::chmod(QFile::encodeName(dir.filePath("file.dat")).constData(), 0600);
    }
}

}  // namespace

namespace {

TEST(AtomicFile, PiecesBecomeTheFileOnlyWhenAllWereWrittenAndTheFillCompleted)
{
    const QByteArray half(3000, 'h');
    struct Case {
        const char* name;
        std::optional<QByteArray> old;
        std::vector<QByteArray> pieces;
        int give_up_after;  // pieces written before fill returns false; -1: fill completes
        rlim_t limit;       // file size limit while writing; 0: none
        bool ok;
        std::vector<bool> writes;  // what the writer answered, piece by piece
        std::optional<QByteArray> after;
    } cases[] = {
        {"pieces in order, an empty one among them",
         "old old old",
         {"ab", "", "cd", half},
         -1,
         0,
         true,
         {true, true, true, true},
         "abcd" + half},
        {"no piece at all: an empty file", "old", {}, -1, 0, true, {}, QByteArray("")},
        {"fill gives up: the old file stays", "old", {"ab", "cd"}, 1, 0, false, {true}, "old"},
        {"fill gives up: no new file", std::nullopt, {"ab"}, 0, 0, false, {}, std::nullopt},
        // The second piece crosses the limit: it is written in part and
        // fails, and the writer refuses every piece after it.
        {"a piece fails half-way", "old", {half, half, "tail"}, -1, 4096, false, {true, false, false}, "old"},
        {"a failed piece on a new file", std::nullopt, {half, half}, -1, 4096, false, {true, false}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("file.dat");
        if (c.old)
            ASSERT_TRUE(put_file(path, *c.old));
        std::vector<bool> writes;
        const auto fill = [&](const PieceWriter& write) {
            for (std::size_t i = 0; i < c.pieces.size(); ++i) {
                if (static_cast<int>(i) == c.give_up_after)
                    return false;
                // Goes on after a refused piece, as a careless fill would:
                // the write still fails as a whole.
                writes.push_back(write(c.pieces[i].constData(), c.pieces[i].size()));
            }
            return c.give_up_after < 0 || c.give_up_after >= static_cast<int>(c.pieces.size());
        };
        QString reason;
        bool ok = false;
        if (c.limit != 0) {
            const FileSizeLimit limit(c.limit);
            ok = write_file_atomically_in_pieces(path, fill, std::nullopt, &reason);
        } else {
            ok = write_file_atomically_in_pieces(path, fill, std::nullopt, &reason);
        }
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(reason.isEmpty(), c.ok) << reason.toStdString();
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(content_of(path), c.after);
        const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        EXPECT_EQ(left, c.after ? QStringList{"file.dat"} : QStringList{});
    }
}

}  // namespace

namespace {

QStringList entries_beside(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

// What stands in the target's place: the writer leaves each of them where
// it is and names why, whether the bytes come whole, piece by piece or over
// time; a file a link points to keeps its bytes and its mode.
TEST(AtomicFile, TargetsThatAreNoRegularFileAreLeftWhereTheyAre)
{
    enum class Way { whole, pieces, streaming };
    struct Case {
        const char* name;
        std::function<bool(const QString& dir, const QString& target)> make;
        const char* reason;
    } cases[] = {
        {"a link to a file of the folder",
         [](const QString& dir, const QString& target) { return QFile::link(dir + "/linked.dat", target); },
         "is a link"},
        {"a link to nothing",
         [](const QString& dir, const QString& target) { return QFile::link(dir + "/nothing.dat", target); },
         "is a link"},
        {"a link to a folder",
         [](const QString& dir,
            const QString& target) { return QDir(dir).mkdir("sub") && QFile::link(dir + "/sub", target); },
         "is a link"},
        {"a FIFO",
         [](const QString&,
            const QString& target) { return ::mkfifo(QFile::encodeName(target).constData(), 0600) == 0; },
         "not a regular file"},
        {"a folder", [](const QString& dir, const QString&) { return QDir(dir).mkdir("file.dat"); },
         "not a regular file"},
    };
    for (const Case& c : cases) {
        for (const Way way : {Way::whole, Way::pieces, Way::streaming}) {
            for (const std::optional<QFileDevice::Permissions> mode :
                 {std::optional<QFileDevice::Permissions>{}, std::optional{k_private}}) {
                SCOPED_TRACE(std::string(c.name) + " way " + std::to_string(int(way)) + (mode ? " private" : ""));
                QTemporaryDir dir;
                ASSERT_TRUE(dir.isValid());
                const QString linked = dir.filePath("linked.dat");
                ASSERT_TRUE(put_file(linked, "the user's own file"));
                ASSERT_EQ(::chmod(QFile::encodeName(linked).constData(), 0644), 0);
                const QString target = dir.filePath("file.dat");
                ASSERT_TRUE(c.make(dir.path(), target));
                const QStringList before = entries_beside(dir.path());
                const QString link_before = QFileInfo(target).symLinkTarget();

                bool ok = true;
                QString reason;
                switch (way) {
                case Way::whole:
                    ok = write_file_atomically(target, "new bytes", mode, &reason);
                    break;
                case Way::pieces:
                    ok = write_file_atomically_in_pieces(
                        target, [](const PieceWriter& write) { return write("new bytes", 9); }, mode, &reason);
                    break;
                case Way::streaming: {
                    AtomicFileWriter writer;
                    ok = writer.open(target, mode) && writer.write("new bytes", 9) && writer.commit();
                    reason = writer.reason();
                    break;
                }
                }
                EXPECT_FALSE(ok);
                EXPECT_EQ(reason, QString::fromLatin1(c.reason));
                EXPECT_EQ(content_of(linked), QByteArray("the user's own file"));
                EXPECT_EQ(mode_of(linked), mode_t(0644)) << std::oct << mode_of(linked);
                EXPECT_EQ(entries_beside(dir.path()), before) << "no temporary file, nothing moved";
                EXPECT_EQ(QFileInfo(target).symLinkTarget(), link_before);
                EXPECT_FALSE(QFileInfo::exists(dir.filePath("nothing.dat")));
            }
        }
    }
}

// A link or a FIFO put in the target's place while a streaming write runs
// (between the open and the commit) is left as well: the commit looks again.
TEST(AtomicFile, SomethingPutInPlaceBeforeTheCommitIsLeftAsItIs)
{
    struct Case {
        const char* name;
        bool fifo;
        const char* reason;
    } cases[] = {
        {"a link to another file", false, "is a link"},
        {"a FIFO", true, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString target = dir.filePath("file.dat");
        const QString other = dir.filePath("other.dat");
        for (const QString& p : {target, other})
            ASSERT_TRUE(put_file(p, "old"));
        ASSERT_EQ(::chmod(QFile::encodeName(other).constData(), 0640), 0);
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.open(target));
        ASSERT_TRUE(writer.write("new", 3));
        ASSERT_TRUE(QFile::remove(target));
        if (c.fifo)
            ASSERT_EQ(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link(other, target));
        EXPECT_FALSE(writer.commit());
        EXPECT_EQ(writer.reason(), QString::fromLatin1(c.reason));
        EXPECT_EQ(content_of(other), QByteArray("old"));
        EXPECT_EQ(mode_of(other), mode_t(0640));
        EXPECT_EQ(QFileInfo(target).isSymLink(), !c.fifo);
        EXPECT_EQ(entries_beside(dir.path()), (QStringList{"file.dat", "other.dat"}));
    }
}

// A write the disk cuts short names the system's reason for the message.
// The limit on the file's size stands in for a full disk (it can be set by
// any user, root included, on the test's own file): the reason then is
// EFBIG's, "File too large", passed through as ENOSPC's would be. A write
// that goes out in part before it fails is the case that lost the reason.
TEST(AtomicFile, AWriteCutShortNamesTheSystemsReason)
{
    struct Case {
        const char* name;
        qsizetype bytes;
        bool streaming;
    } cases[] = {
        {"part of the bytes go out first", 8000, false},
        {"nothing of a piece goes out", 4096 + 100, false},
        {"many times the limit", qsizetype{256} * 1024, false},
        {"streaming, part of the bytes go out first", 8000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("file.dat");
        ASSERT_TRUE(put_file(path, "old"));
        const QByteArray bytes(c.bytes, 'b');
        bool ok = true;
        QString reason;
        {
            const FileSizeLimit limit(4096);
            if (c.streaming) {
                AtomicFileWriter writer;
                ok = writer.open(path) && writer.write(bytes.constData(), bytes.size()) && writer.commit();
                reason = writer.reason();
            } else if (c.bytes == 4096 + 100) {
                ok = write_file_atomically_in_pieces(
                    path,
                    [](const PieceWriter& write) {
                    return write(QByteArray(4096, 'a').constData(), 4096) && write("tail", 4);
                    },
                    std::nullopt, &reason);
            } else {
                ok = write_file_atomically(path, bytes, std::nullopt, &reason);
            }
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(reason, qt_error_string(EFBIG));
        EXPECT_EQ(content_of(path), QByteArray("old"));
        EXPECT_EQ(entries_beside(dir.path()), QStringList{"file.dat"});
    }
}

// The room a test leaves the writer behaves as a full disk: what fits goes
// out, the write fails with the system's own words, and the old file stays.
TEST(AtomicFile, AWriteBeyondTheRoomLeftFailsAsOnAFullDisk)
{
    struct Case {
        const char* name;
        qint64 room;
        qsizetype bytes;
        bool written;
    } cases[] = {
        {"no room at all", 0, 10, false},
        {"room for part of it", 5, 10, false},
        {"room for exactly all of it", 10, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("file.dat");
        ASSERT_TRUE(write_file_atomically(path, "old"));
        QString reason;
        set_atomic_write_room(c.room);
        const bool ok = write_file_atomically(path, QByteArray(c.bytes, 'n'), std::nullopt, &reason);
        set_atomic_write_room(-1);
        EXPECT_EQ(ok, c.written);
        EXPECT_EQ(reason, c.written ? QString() : qt_error_string(ENOSPC));
        EXPECT_EQ(content_of(path), c.written ? QByteArray(c.bytes, 'n') : QByteArray("old"));
        EXPECT_EQ(entries_beside(dir.path()), QStringList{"file.dat"});
    }
}

// A streaming write leaves the old file in place until its commit; without
// one (cancelled, or the writer gone) nothing of it stays.
TEST(AtomicFile, StreamingWriteReplacesTheFileOnlyAtItsCommit)
{
    enum class End { commit, cancel, destroy };
    struct Case {
        const char* name;
        std::optional<QByteArray> old;
        End end;
        std::optional<QByteArray> after;
    } cases[] = {
        {"committed over an old file", "old", End::commit, "new piece"},
        {"committed as a new file", std::nullopt, End::commit, "new piece"},
        {"cancelled", "old", End::cancel, "old"},
        {"writer gone without a commit", "old", End::destroy, "old"},
        {"new file, writer gone", std::nullopt, End::destroy, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("file.dat");
        if (c.old)
            ASSERT_TRUE(put_file(path, *c.old));
        {
            AtomicFileWriter writer;
            ASSERT_TRUE(writer.open(path));
            ASSERT_TRUE(writer.write("new ", 4));
            ASSERT_TRUE(writer.write("piece", 5));
            // Meanwhile the old file is there whole, and nothing beside it:
            // the new content has no name before its commit.
            EXPECT_EQ(content_of(path), c.old);
            EXPECT_EQ(entries_beside(dir.path()), c.old ? QStringList{"file.dat"} : QStringList{});
            if (c.end == End::commit)
                EXPECT_TRUE(writer.commit()) << writer.reason().toStdString();
            else if (c.end == End::cancel)
                writer.cancel();
            EXPECT_TRUE(writer.reason().isEmpty());
        }
        EXPECT_EQ(content_of(path), c.after);
        EXPECT_EQ(entries_beside(dir.path()), c.after ? QStringList{"file.dat"} : QStringList{});
    }
}

// The names of the writer's temporary files, which a write ended by force
// can leave in the instant between naming the new content and renaming it,
// are told apart from names a user gives his copies.
TEST(AtomicFile, OnlyTheWritersOwnNamesCountAsItsTemporaries)
{
    const struct {
        const char* name;
        bool ours;
    } names[] = {
        {"settings.dat.backup", false},
        {"settings.dat.before", false},
        {"settings.dat.ABCDEF", false},
        {"settings.dat.a1b2c3", false},
        {"settings.dat", false},
        {".settings.dat", false},
        {".settings.dat.jk-part-", false},
        {".settings.dat.jk-part-abcd123", false},
        {".settings.dat.jk-part-abcd12345", false},
        {".settings.dat.jk-part-ABCD1234", false},
        {".settings.dat.jk-part-abcd/234", false},
        {"settings.dat.jk-part-abcd1234", false},
        {".settings.da.jk-part-abcd1234", false},
        {".other.dat.jk-part-abcd1234", false},
        {".settings.dat.jk-part-abcd1234", true},
    };
    for (const auto& n : names)
        EXPECT_EQ(is_atomic_write_temporary(QString::fromLatin1(n.name), "settings.dat"), n.ours) << n.name;
}

// A target named in letters beyond ASCII: the file system holds more bytes
// than the name has letters, and a leftover is told by its bytes.
TEST(AtomicFileNames, TellsTheLeftoversOfATargetNamedBeyondAscii)
{
    const QString target = QStringLiteral("Bücher €.dat");
    const struct {
        QString name;
        bool ours;
    } names[] = {
        {QStringLiteral(".Bücher €.dat.jk-part-abcd1234"), true},
        {QStringLiteral(".Bücher €.dat.jk-part-abcd123"), false},
        {QStringLiteral(".Bücher €.dat.jk-part-abcd12345"), false},
        {QStringLiteral(".Bucher €.dat.jk-part-abcd1234"), false},
        {QStringLiteral(".Bächer €.dat.jk-part-abcd1234"), false},
        {QStringLiteral(".Bücher €.dat.jk-part-abcdé234"), false},
        {QStringLiteral("Bücher €.dat.jk-part-abcd12345"), false},
    };
    for (const auto& n : names)
        EXPECT_EQ(is_atomic_write_temporary(n.name, target), n.ours) << n.name.toStdString();

    // And what a write into such a name leaves at a kill is cleared by the next.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString leftover = dir.path() + QStringLiteral("/.Bücher €.dat.jk-part-abcd1234");
    {
        QFile f(leftover);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(write_file_atomically(dir.path() + '/' + target, "new"));
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{target});
}

// A process killed while it writes, or at the commit once the new content is
// complete (stopped there by the commit hook, then sent SIGKILL), leaves the
// old file whole and nothing beside it, whichever way the bytes came.
TEST(AtomicFile, AWriteKilledBeforeItsRenameLeavesNothingBehind)
{
    enum class Stop { while_writing, at_commit };
    enum class Way { whole, streaming };
    struct Case {
        const char* name;
        std::optional<QByteArray> old;
        Way way;
        Stop stop;
        std::optional<QFileDevice::Permissions> mode;
    } cases[] = {
        {"whole, at the commit, over an old file", "old", Way::whole, Stop::at_commit, std::nullopt},
        {"whole, at the commit, private", "old", Way::whole, Stop::at_commit, k_private},
        {"whole, at the commit, new file", std::nullopt, Way::whole, Stop::at_commit, std::nullopt},
        {"streaming, at the commit", "old", Way::streaming, Stop::at_commit, std::nullopt},
        {"streaming, while writing", "old", Way::streaming, Stop::while_writing, std::nullopt},
        {"streaming, while writing a new file", std::nullopt, Way::streaming, Stop::while_writing, k_private},
    };
    const QByteArray fresh(qsizetype{256} * 1024, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("file.dat");
        if (c.old)
            ASSERT_TRUE(put_file(path, *c.old));
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            set_atomic_write_commit_hook([] { ::raise(SIGSTOP); });
            bool wrote = false;
            if (c.way == Way::whole) {
                wrote = write_file_atomically(path, fresh, c.mode);
            } else {
                AtomicFileWriter writer;
                wrote = writer.open(path, c.mode) && writer.write(fresh.constData(), fresh.size());
                if (wrote && c.stop == Stop::while_writing)
                    ::raise(SIGSTOP);
                wrote = wrote && writer.commit();
            }
            ::_exit(wrote ? 3 : 4);  // never reached when the kill comes
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
        const bool stopped = WIFSTOPPED(status);
        ::kill(child, SIGKILL);
        if (stopped)
            ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(stopped) << "the child ended before the point of the kill, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(content_of(path), c.old);
        EXPECT_EQ(entries_beside(dir.path()), c.old ? QStringList{"file.dat"} : QStringList{});
    }
}

// What writes of earlier runs left in a folder (the writer's own names,
// regular files of this user) goes at the next write into that folder,
// whatever target they were for; a link, a folder, another user's file, a
// name of another pattern and the temporary of a write still running stay.
TEST(AtomicFile, LeftoversOfEarlierWritesGoAtTheNextWriteInTheirFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto make = [&](const QString& name, const QByteArray& bytes) { return put_file(dir.filePath(name), bytes); };
    const QStringList gone = {".file.dat.jk-part-abcd1234", ".file.dat.jk-part-0000zzzz",
                              ".cover 1.jpg.jk-part-q1w2e3r4"};
    for (const QString& name : gone)
        ASSERT_TRUE(make(name, "a half write"));
    ASSERT_TRUE(make("file.dat", "old"));
    ASSERT_TRUE(make("linked.dat", "the user's own file"));
    QStringList kept = {"file.dat", "linked.dat"};
    const auto keep = [&](const QString& name) { kept.append(name); };

    ASSERT_TRUE(QFile::link(dir.filePath("linked.dat"), dir.filePath(".file.dat.jk-part-link0000")));
    keep(".file.dat.jk-part-link0000");
    ASSERT_TRUE(QFile::link(dir.filePath("nothing.dat"), dir.filePath(".file.dat.jk-part-dead0000")));
    keep(".file.dat.jk-part-dead0000");
    ASSERT_TRUE(QDir(dir.path()).mkdir(".file.dat.jk-part-fold0000"));
    keep(".file.dat.jk-part-fold0000");
    for (const QString& name : {".file.dat.jk-part-ABCD1234", "file.dat.jk-part-abcd1234",
                                ".file.dat.jk-part-abcd12345", ".file.dat.jk-part-abc", ".file.dat.tmp"}) {
        ASSERT_TRUE(make(name, "the user's copy"));
        keep(name);
    }
    // Another user's file of the writer's name: not this user's to remove.
    if (::geteuid() == 0) {
        ASSERT_TRUE(make(".file.dat.jk-part-other000", "someone else's"));
        ASSERT_EQ(::chown(QFile::encodeName(dir.filePath(".file.dat.jk-part-other000")).constData(), k_ordinary_user_id,
                          k_ordinary_user_id),
                  0);
        keep(".file.dat.jk-part-other000");
    }
    // A write of another process on its way in holds its file locked.
    ASSERT_TRUE(make(".file.dat.jk-part-live0000", "a write running"));
    keep(".file.dat.jk-part-live0000");
    const int live =
        ::open(QFile::encodeName(dir.filePath(".file.dat.jk-part-live0000")).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX | LOCK_NB), 0);

    QString reason;
    EXPECT_TRUE(write_file_atomically(dir.filePath("file.dat"), "new", std::nullopt, &reason)) << reason.toStdString();
    ::close(live);
    kept.sort();
    EXPECT_EQ(entries_beside(dir.path()), kept);
    EXPECT_EQ(content_of(dir.filePath("file.dat")), QByteArray("new"));
    EXPECT_EQ(content_of(dir.filePath("linked.dat")), QByteArray("the user's own file"));
    EXPECT_EQ(content_of(dir.filePath(".file.dat.jk-part-live0000")), QByteArray("a write running"));
}

}  // namespace
