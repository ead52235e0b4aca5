// The manifest of a staged Freshen: what Freshen writes, what the updater
// accepts, and that a damaged or foreign manifest names no package.

#include "freshen/staging.h"
#include "support/file_contents.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Exercises the manifest in the updates folder that names a staged package and its SHA-256: a
// write and read back, refusals on both sides, the file digest, and a link in the manifest's
// place. Its text is two lines, the package name and 64 lower-case hex digits, each closed by a
// bare line feed. write_manifest refuses bad values before a file appears, and read_manifest
// checks again, since the file may have been changed in between. The digest here is that of the
// three bytes "abc", which the file_sha256 test relies on.
const QByteArray k_abc_sha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

class Staging : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        // The tests write straight into this folder, so a failure here ends the test before its
        // body runs.
        ASSERT_TRUE(QDir().mkpath(updates()));
    }
    void TearDown() override { reset_program_state(); }

    QString updates() const { return m_root.root() + "/updates"; }

    TempRoot m_root;
};

TEST_F(Staging, AWrittenManifestReadsBackAndIsTheOwnersAlone)
{
    ASSERT_TRUE(freshen::write_manifest(updates(), {"freshen-4.0.1", k_abc_sha256}));
    const std::optional<freshen::staged_package> read = freshen::read_manifest(updates());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->pkg, "freshen-4.0.1");
    EXPECT_EQ(read->sha256, k_abc_sha256);
    // The mask keeps only the read bits of group and others, and both must be clear: mode 0600
    // passes, 0640 would leave ReadGroup and fail.
    EXPECT_EQ(QFile::permissions(freshen::manifest_path(updates())) & (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());
    // A second write replaces the first.
    ASSERT_TRUE(freshen::write_manifest(updates(), {"other", QByteArray(64, 'f')}));
    EXPECT_EQ(freshen::read_manifest(updates())->pkg, "other");
}

TEST_F(Staging, WriteRefusesWhatTheUpdaterCouldNotTrust)
{
    const struct {
        const char* name;
        QString pkg;
        QByteArray sha256;
    } cases[] = {
        {"a path", "../freshen", k_abc_sha256},
        {"a folder", "a/b", k_abc_sha256},
        {"a hidden name", ".freshen", k_abc_sha256},
        {"no name", "", k_abc_sha256},
        {"63 digits", "freshen.new", k_abc_sha256.left(63)},
        {"upper-case digits", "freshen.new", k_abc_sha256.toUpper()},
        {"not hex", "freshen.new", QByteArray(64, 'g')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(freshen::write_manifest(updates(), {c.pkg, c.sha256}));
        EXPECT_FALSE(QFile::exists(freshen::manifest_path(updates())));
        // Hidden files are listed too, so a temporary file left by a refused write would also
        // show. The folder is empty after each case, which keeps the cases independent.
        EXPECT_TRUE(QDir(updates()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(Staging, ADamagedManifestNamesNoPackage)
{
    // Used in all the cases but the empty one, so that what refuses the text is the damage named
    // and not a wrong digest.
    const QByteArray good_digest = k_abc_sha256;
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"empty", ""},
        {"no final line end", "freshen.new\n" + good_digest},
        {"a line too many", "freshen.new\n" + good_digest + "\nmore\n"},
        {"a path for a name", "../../bin/sh\n" + good_digest + "\n"},
        {"a short digest", "freshen.new\n" + good_digest.left(60) + "\n"},
        {"Windows line ends", "freshen.new\r\n" + good_digest + "\r\n"},
        {"large", QByteArray(5000, 'a') + "\n" + good_digest + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written directly, because write_manifest would refuse some of these values and could not
        // produce the broken line ends.
        write_bytes(freshen::manifest_path(updates()), c.text);
        EXPECT_FALSE(freshen::read_manifest(updates()).has_value());
    }
    // A manifest that is not there reads like a damaged one: no package, and no separate error.
    QFile::remove(freshen::manifest_path(updates()));
    EXPECT_FALSE(freshen::read_manifest(updates()).has_value());
}

TEST_F(Staging, TheDigestOfAFile)
{
    write_bytes(updates() + "/abc", "abc");
    EXPECT_EQ(freshen::file_sha256(updates() + "/abc"), k_abc_sha256);
    // A file that is missing and a path that is a folder both give an empty digest, which can
    // never equal a real one of 64 digits.
    EXPECT_EQ(freshen::file_sha256(updates() + "/missing"), QByteArray());
    EXPECT_EQ(freshen::file_sha256(updates()), QByteArray());
}

TEST_F(Staging, AManifestIsNeverWrittenThroughALink)
{
    const QString users_file = m_root.write("notes.txt", "the user's notes");
    const struct {
        const char* name;
        QString target;
    } cases[] = {
        {"a link to a file", users_file},
        {"a link to nothing", m_root.root() + "/nothing-here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the link of the previous case, not the file it points to; the new link needs the
        // name free.
        QFile::remove(freshen::manifest_path(updates()));
        ASSERT_TRUE(QFile::link(c.target, freshen::manifest_path(updates())));
        QString reason;
        EXPECT_FALSE(freshen::write_manifest(updates(), {"freshen.new", k_abc_sha256}, &reason));
        EXPECT_EQ(reason, freshen::manifest_path(updates()) + " is a link");
        EXPECT_EQ(read_bytes(users_file), "the user's notes");
        // Opening a dangling link for writing would create its target, so the target must still be
        // absent.
        EXPECT_FALSE(QFileInfo::exists(m_root.root() + "/nothing-here"));
        // The link itself must survive too: the write may neither follow it nor put a regular file
        // in its place.
        EXPECT_TRUE(QFileInfo(freshen::manifest_path(updates())).isSymLink());
    }
}

}  // namespace
