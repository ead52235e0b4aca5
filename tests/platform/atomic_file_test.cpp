#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <optional>
#include <sys/resource.h>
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

// Files above this size cannot be written while it holds: a write that fails
// half-way for root too. SIGXFSZ is ignored meanwhile, so the write fails
// with EFBIG instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_old_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old {};
    void (*m_old_handler)(int) = nullptr;
};

constexpr auto k_private = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

enum class Trouble { none, write_fails, folder_missing, folder_in_the_way, empty_path };

TEST(AtomicFile, WritesWholeFilesWithTheAskedModeAndLeavesOldFilesWholeOnFailure)
{
    const bool root = ::geteuid() == 0;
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
        // QSaveFile's own check only: root may write every file (and the
        // mode it then gives follows Qt's idea of root's permissions).
        {"old file this user may not write", "old", 0444, std::nullopt, "new", Trouble::none, root,
         root ? "new" : "old", root ? mode_t(0) : mode_t(0444)},
        {"write fails half-way", "old", 0640, std::nullopt, big, Trouble::write_fails, false, "old", 0640},
        // Fewer bytes than Qt's write buffer holds: the write itself fails
        // (a full disk), not only a later flush.
        {"short write fails", "old", 0640, std::nullopt, QByteArray(8000, 's'), Trouble::write_fails, false, "old",
         0640},
        {"write of a private file fails", "old", 0600, k_private, big, Trouble::write_fails, false, "old", 0600},
        {"new file whose write fails", std::nullopt, 0, k_private, big, Trouble::write_fails, false, std::nullopt,
         0},
        {"folder missing", std::nullopt, 0, std::nullopt, "new", Trouble::folder_missing, false, std::nullopt, 0},
        {"folder in the way", std::nullopt, 0, std::nullopt, "new", Trouble::folder_in_the_way, false, std::nullopt,
         0},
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
        if (c.after && c.after_mode != 0)
            EXPECT_EQ(mode_of(path), c.after_mode) << std::oct << mode_of(path);
        // No temporary file is left beside the file.
        const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        const QStringList expected = c.after || c.trouble == Trouble::folder_in_the_way ? QStringList{"file.dat"}
                                                                                         : QStringList{};
        EXPECT_EQ(left, expected);
        if (c.old)
            ::chmod(QFile::encodeName(dir.filePath("file.dat")).constData(), 0600);
    }
}

}  // namespace
