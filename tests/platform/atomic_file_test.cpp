#include "platform/atomic_file.h"
#include "support/file_size_limit.h"
#include "support/ordinary_user_child.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t mode_of(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode & 07777;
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
        // QSaveFile's own check only: the folder would take the new file.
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
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*c.old);
            f.close();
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
        if (c.old) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*c.old);
        }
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
