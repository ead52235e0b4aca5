// The Qt-free whole-file writer against platform/atomic_file.h: the same
// refusals in the same words, the old file whole after a failure, the
// mode kept, and each clearing the other's leftovers.

#include "lite/atomic_writer.h"
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the lite writer through its open, write and commit steps in a temporary folder made fresh
// for each test, and judges it by what is on disk afterwards. For refusals the Qt writer gets the
// same target and its answer is the expectation; elsewhere the expected bytes, mode and folder
// listing are written out. The fixture's helpers seed files, read them back and list the folder,
// so a stray temporary file shows up as an extra entry. A last test, which needs no folder,
// compares the error wording number by number.
class LiteAtomicWriter : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString& name) const { return m_dir.path() + "/" + name; }
    static std::string native(const QString& p) { return QFile::encodeName(p).toStdString(); }
    static QByteArray contents(const QString& p)
    {
        QFile f(p);
        // The marker keeps a file that cannot be opened apart from an empty one, which reads as no
        // bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QStringList entries() const
    {
        // Hidden is needed because the temporary names begin with a dot, and System because a link
        // whose target is missing is listed only with it.
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
    static void put(const QString& p, const QByteArray& bytes)
    {
        QFile f(p);
        // A failed ASSERT leaves only this helper, not the test that called it. The bytes are
        // flushed when f goes out of scope.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir m_dir;
};

TEST_F(LiteAtomicWriter, RefusesWhatTheQtWriterRefusesInItsWords)
{
    put(path("readonly"), "kept");
    ASSERT_EQ(::chmod(QFile::encodeName(path("readonly")).constData(), 0444), 0);
    ASSERT_TRUE(QFile::link(path("readonly"), path("link")));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
    const struct {
        const char* what;
        QString target;
    } cases[] = {
        {"a link", path("link")},
        {"a folder", path("folder")},
        {"a folder that is not there", path("none/file")},
        {"a file its user may not write (root may)", path("readonly")},
        {"a name ending in a separator", path("folder/")},
        {"no name", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AtomicFileWriter qt;
        const bool qt_open = qt.open(c.target);
        lite::AtomicWriter ours;
        const bool our_open = ours.open(native(c.target));
        // The two answers are compared rather than expected to be false, because root can open the
        // 0444 file and the test must hold there too.
        EXPECT_EQ(our_open, qt_open);
        EXPECT_EQ(QString::fromStdString(ours.reason()), qt.reason());
    }
    // Neither writer was committed, so the text stays even where both opens succeeded.
    EXPECT_EQ(contents(path("readonly")), "kept");
}

TEST_F(LiteAtomicWriter, ReplacesTheFileOnlyAtTheCommitAndKeepsItsMode)
{
    const QString target = path("cover.jpg");
    put(target, "old");
    // 0640 is neither the 0600 of a mkstemp file nor the 0644 a usual umask gives, so the mode
    // found after the commit can only have been carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    {
        lite::AtomicWriter file;
        ASSERT_TRUE(file.open(native(target)));
        ASSERT_TRUE(file.write("new ", 4));
        ASSERT_TRUE(file.write("bytes", 5));
        EXPECT_EQ(contents(target), "old");
        // Dropped without a commit: the old file is whole, nothing else stays.
    }
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(entries(), QStringList{"cover.jpg"});

    lite::AtomicWriter file;
    ASSERT_TRUE(file.open(native(target)));
    ASSERT_TRUE(file.write("new bytes", 9));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(contents(target), "new bytes");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(), QStringList{"cover.jpg"});

    // A link put in the target's place before the commit is left alone.
    lite::AtomicWriter late;
    ASSERT_TRUE(late.open(native(target)));
    ASSERT_TRUE(late.write("later", 5));
    // The swap comes after a successful open, so the refusal has to come from a look at the target
    // made in commit itself.
    ASSERT_TRUE(QFile::remove(target));
    ASSERT_TRUE(QFile::link(path("elsewhere"), target));
    EXPECT_FALSE(late.commit());
    EXPECT_EQ(late.reason(), "is a link");
    // QFile::exists follows links, and nothing else creates this file: it would exist only if the
    // commit had written through the link.
    EXPECT_FALSE(QFile::exists(path("elsewhere")));
}

TEST_F(LiteAtomicWriter, ClearsWhatAKilledWriteLeftAndNothingElse)
{
    // What a write ended between naming and renaming leaves, by either
    // writer's name, beside a user's own files that look alike.
    const QStringList leftovers = {".cover.jpg.jk-part-abcd1234", ".other.jk-part-0000zzzz"};
    // Each differs from a leftover in one respect: no leading dot, capitals in the last part, or
    // no ".jk-part-" at all.
    const QStringList users = {"cover.jpg.jk-part-abcd1234", ".cover.jpg.jk-part-ABCD1234", ".cover.jpg.backup"};
    for (const QString& name : leftovers + users)
        put(path(name), "x");
    lite::AtomicWriter file;
    ASSERT_TRUE(file.open(native(path("cover.jpg"))));
    ASSERT_TRUE(file.write("c", 1));
    ASSERT_TRUE(file.commit());
    QStringList expected = users;
    expected << "cover.jpg";
    expected.sort();
    QStringList left = entries();
    // Both lists are sorted the same way, since entryList orders names by rules of its own.
    left.sort();
    EXPECT_EQ(left, expected);
}

TEST(LiteErrorText, WordsEveryErrorAsQtDoes)
{
    // Covers 1 to 133 without skipping gaps in the numbering, so the wording for a number that has
    // no error must agree as well.
    for (int error = 1; error < 134; ++error) {
        SCOPED_TRACE(error);
        EXPECT_EQ(QString::fromStdString(lite::error_text(error)), qt_error_string(error));
    }
}

}  // namespace
