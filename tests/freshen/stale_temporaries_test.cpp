// What a Freshen or updater that was killed leaves behind, and what the next
// run removes: only the temporary files Freshen itself makes, in the folders
// it makes them in; never a file of the user's.

#include "app/mod_reg.h"
#include "freshen/freshen_paths.h"
#include "freshen/stale_temporaries.h"
#include "freshen/temp_target.h"
#include "support/file_contents.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Sets up a small installation of three registered products, fills it with leftovers and
// look-alikes, runs remove_stale_temporaries once and compares what is gone with what it reports.
// The sweep finds its folders through the install_dir values in the registry, so SetUp must write
// them first. A file goes only if both its name and its folder fit: download names in the updates
// folder, names of 16 lower-case hex digits in the product folders. The last test covers
// TempTarget, which shows no name in the folder until commit.
class StaleTemporaries : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        // The sweep deletes files, so the test stops here unless the updates folder in use is the
        // one inside this test's temporary root.
        ASSERT_EQ(freshen::updates_folder(), updates());
        set_install_dir("Jacketeer", m_root.program_dir());
        set_install_dir("SHARED", m_root.shared_dir());
        set_install_dir("Inkwell", inkwell());
        QDir().mkpath(inkwell());
        QDir().mkpath(updates());
    }
    void TearDown() override { reset_program_state(); }

    // Registers a product folder under the product's own key, for instance
    // Software\Tessaly\Inkwell. The folder "elsewhere" in the cases is never registered, and so
    // its file must stay although the name fits.
    static void set_install_dir(const QString& app, const QString& dir)
    {
        const QString key = "Software\\Tessaly\\" + app;
        reg_create_key(HKEY_LOCAL_MACHINE, key);
        reg_set_value(HKEY_LOCAL_MACHINE, key, "install_dir", dir);
    }

    QString updates() const { return m_root.shared_dir() + "/updates"; }
    QString inkwell() const { return m_root.root() + "/inkwell"; }

    TempRoot m_root;
};

TEST_F(StaleTemporaries, OnlyFreshensOwnLeftoversGo)
{
    // The form of a new file's temporary name: ".freshen-", 16 lower-case hex digits, ".tmp". The
    // cases reuse it in several folders to show that the folder decides as well.
    const QString target_name = ".freshen-0123456789abcdef.tmp";
    const struct {
        const char* name;
        QString path;
        bool stale;
    } cases[] = {
        {"a download cut off", updates() + "/.freshen-download-language.dat-a1B2c3", true},
        {"a download of a program cut off", updates() + "/.freshen-download-jacketeer-Zz09Aa", true},
        {"a new file in the program folder", m_root.program_dir() + "/" + target_name, true},
        {"a new Freshen in the shared folder", m_root.shared_dir() + "/.freshen-fedcba9876543210.tmp", true},
        {"a new file in another product's folder", inkwell() + "/" + target_name, true},
        {"a package that arrived", updates() + "/language.dat", false},
        {"the manifest", updates() + "/freshen.manifest", false},
        {"a file being installed", m_root.program_dir() + "/language.dat", false},
        {"a user's hidden file like ours", m_root.program_dir() + "/.freshen-notes.tmp", false},
        {"upper-case digits", m_root.program_dir() + "/.freshen-0123456789ABCDEF.tmp", false},
        {"a download's name outside the updates folder",
         m_root.program_dir() + "/.freshen-download-language.dat-a1B2c3", false},
        {"a new file's name in the updates folder", updates() + "/" + target_name, false},
        {"a user's backup in the updates folder", updates() + "/.language.dat.backup", false},
        {"a user's hidden file in the updates folder", updates() + "/.language.dat-a1B2c3", false},
        {"a folder of no product", m_root.root() + "/elsewhere/" + target_name, false},
    };
    // All the files are in place before the single sweep, so stale and kept ones lie side by side
    // in the same folders.
    for (const auto& c : cases)
        write_bytes(c.path, "bytes of " + QByteArray(c.name));
    // A link and a folder of our name are not ours: neither goes, and nor
    // does the file the link points to.
    const QString pointed = m_root.write("pointed.txt", "the user's");
    // The 16 letters are valid hex digits, so the name fits fully and only the kind of entry can
    // save it; the same holds for the folder below.
    const QString link = m_root.program_dir() + "/.freshen-aaaaaaaaaaaaaaaa.tmp";
    ASSERT_TRUE(QFile::link(pointed, link));
    const QString folder = m_root.program_dir() + "/.freshen-bbbbbbbbbbbbbbbb.tmp";
    ASSERT_TRUE(QDir().mkpath(folder));

    const QStringList removed = freshen::remove_stale_temporaries();

    QStringList expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QFileInfo::exists(c.path), !c.stale);
        if (c.stale)
            expected.append(c.path);
    }
    // The order of the reported paths is not part of the promise, so both lists are sorted.
    // Equality then means exactly the five stale paths, without the link or the folder.
    QStringList sorted = removed;
    sorted.sort();
    expected.sort();
    EXPECT_EQ(sorted, expected);
    // Asks about the link itself; exists() would follow it and answer for the file it points to.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(read_bytes(pointed), "the user's");
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// A new file on its way into place has no name beside its target: a run
// ended by force there leaves nothing to clear.
TEST_F(StaleTemporaries, ANewFileHasNoNameWhileItIsWritten)
{
    const QString target = m_root.program_dir() + "/language.dat";
    freshen::TempTarget temp(target);
    // Hidden names are included, since a temporary name starting with a dot would otherwise escape
    // the comparison made after the 12 bytes are written.
    const QStringList before = QDir(m_root.program_dir()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_TRUE(temp.open());
    ASSERT_TRUE(temp.write_all("new language", 12));
    EXPECT_EQ(QDir(m_root.program_dir()).entryList(QDir::Files | QDir::Hidden), before);
    // Only now does the content take the target's name, with mode 0644; a run that ends before
    // this call leaves the folder listing as it was.
    ASSERT_TRUE(temp.commit(0644));
    EXPECT_EQ(read_bytes(target), "new language");
}

}  // namespace
