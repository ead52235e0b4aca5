// Installing downloaded packages: files put in place through a temporary
// file, records written only after, failures that keep the old file whole,
// the staged Freshen and the relaunch.

#include "freshen/installation.h"

#include "app/mod_reg.h"
#include "freshen/staging.h"
#include "platform/launcher.h"
#include "platform/prompter.h"
#include "support/file_contents.h"
#include "support/file_size_limit.h"
#include "support/no_file_override.h"
#include "support/program_state.h"
#include "support/recording_launcher.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using freshen::Downloaded;
using freshen::install_context;
using freshen::install_updates;
using freshen::update_row;
using freshen::update_table;

// Runs install_updates inside the test process on hand-made rows and compares the files, registry
// records and messages it leaves. staged() writes a package into updates/ and returns a row
// describing it, table_of() wraps rows into a table, and install() runs them against that folder.
// A test that wants a failure spoils something between staged() and install(), so that the row
// still describes the original bytes. SetUp records an install_dir for both apps, since that is
// where installed files go, and program state is reset before and after each test.
class InstallationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        m_updates = m_root.shared_dir() + "/updates";
        QDir().mkpath(m_updates);
        set_install_dir("Jacketeer", m_root.program_dir());
        set_install_dir("SHARED", m_root.shared_dir());
    }
    void TearDown() override { reset_program_state(); }

    // Also called later in tests to point an app at another folder: it overwrites install_dir and
    // leaves subkeys such as Language alone.
    static void set_install_dir(const QString& app, const QString& dir)
    {
        const QString key = "Software\\Tessaly\\" + app;
        reg_create_key(HKEY_LOCAL_MACHINE, key);
        reg_set_value(HKEY_LOCAL_MACHINE, key, "installed", "1");
        reg_set_value(HKEY_LOCAL_MACHINE, key, "install_dir", dir);
    }

    // A ticked, downloaded row whose package waits in updates/ with bytes.
    update_row staged(const QString& app, const QString& title, const QString& object, const QString& pkg,
                      const QByteArray& bytes, bool with_sum = true)
    {
        // The digest below is taken from bytes, not from the file, so changing the file after this
        // call gives a package that no longer matches its row. With with_sum false the digest
        // stays empty, as for a list entry without one.
        write_bytes(m_updates + "/" + pkg, bytes);
        update_row r;
        r.app = app;
        r.title = title;
        r.object = object;
        r.pkg = pkg;
        r.kb = "1";
        r.ver = "1.0.1";
        if (with_sum)
            r.sha256 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        r.offered = r.checked = true;
        r.downloaded = Downloaded::yes;
        return r;
    }

    static update_table table_of(std::vector<update_row> rows)
    {
        update_table t;
        // The index of the last row that counts, not a number of rows: two rows give 1, none give
        // -1. It is taken before the move below, which leaves rows without its contents.
        t.product_last = static_cast<int>(rows.size()) - 1;
        t.rows = std::move(rows);
        return t;
    }

    freshen::install_result install(update_table& t) { return install_updates(t, install_context{m_updates}); }

    // Files of folder whose names start with "." (a temporary left behind).
    static QStringList hidden_files(const QString& folder)
    {
        // Names with a leading dot are listed only with QDir::Hidden; QDir::System adds special
        // files such as FIFOs and broken links.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QRegularExpression("^\\."));
    }

    TempRoot m_root;
    QString m_updates;
};

// Gives an empty text when the key or its version is missing, which the failure tests use to show
// that nothing was recorded.
QString version_of(const QString& key)
{
    return reg_get_text(HKEY_LOCAL_MACHINE, key, "version");
}

// Follows links, so for a link it gives the mode of the file behind it. The mask drops the file
// type and keeps the permission bits with setuid, setgid and sticky.
mode_t mode_of(const QString& path)
{
    // Zeroed, so a path that cannot be read gives mode 0 and fails the comparison instead of
    // yielding chance values.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

TEST_F(InstallationTest, TwoRowsBothInstalled)
{
    const QString old_language = m_root.program_dir() + "/language.dat";
    // Writing the 12 new bytes over these 5000 without cutting the file would leave a tail of
    // them, which the comparison below would catch.
    write_bytes(old_language, QByteArray(5000, 'o'));  // older and longer
    ::chmod(QFile::encodeName(old_language).constData(), 0640);
    update_table t = table_of({
        staged("Jacketeer", "Language", "Child", "language.dat", "new language"),
        staged("SHARED", "Filtercovers", "SHARED", "Filtercovers.dat", "filters", false),
    });
    const freshen::install_result r = install(t);
    EXPECT_FALSE(r.failure);
    EXPECT_FALSE(r.relaunch);
    EXPECT_TRUE(r.row_messages.isEmpty());
    EXPECT_EQ(r.status, "Successfully Update Products");
    EXPECT_EQ(read_bytes(old_language), "new language");
    // The new file takes over the old one's unusual mode; a new data file would get 0644.
    EXPECT_EQ(mode_of(old_language), 0640u);
    EXPECT_EQ(read_bytes(m_root.shared_dir() + "/Filtercovers.dat"), "filters");
    EXPECT_EQ(version_of("Software\\Tessaly\\Jacketeer\\Language"), "1.0.1");
    EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\Jacketeer\\Language", "installed"), "1");
    EXPECT_EQ(version_of("Software\\Tessaly\\SHARED\\Filtercovers"), "1.0.1");
    // Installed packages are removed from updates/, and no temporary stays there or beside the
    // targets.
    EXPECT_TRUE(QDir(m_updates).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_TRUE(hidden_files(m_root.program_dir()).isEmpty());
}

TEST_F(InstallationTest, TwoRowsOfOnePackageBothInstall)
{
    // Equal list texts, one package: each row is put in place and recorded.
    update_row first = staged("SHARED", "Filtercovers", "SHARED", "Filtercovers.dat", "filters");
    // Both rows point at one file in updates/, so it must not be removed once the first row is
    // done, or the second would find no package.
    update_row second = first;
    second.ver = "1.0.2";
    update_table t = table_of({first, second});
    const freshen::install_result r = install(t);
    EXPECT_FALSE(r.failure);
    EXPECT_EQ(read_bytes(m_root.shared_dir() + "/Filtercovers.dat"), "filters");
    // Rows are recorded in table order, so the later one's version stands.
    EXPECT_EQ(version_of("Software\\Tessaly\\SHARED\\Filtercovers"), "1.0.2");
    EXPECT_FALSE(QFileInfo::exists(m_updates + "/Filtercovers.dat"));
}

TEST_F(InstallationTest, MainRowsRecordUnderTheirTitle)
{
    // A Main row writes its version straight into Software\Tessaly\Jacketeer, while a Child row
    // gets a subkey named by its title. The second check makes sure no such subkey version appears
    // here.
    update_table t = table_of({staged("Jacketeer", "Jacketeer", "Main", "jacketeer.bin", "program")});
    EXPECT_FALSE(install(t).failure);
    EXPECT_EQ(version_of("Software\\Tessaly\\Jacketeer"), "1.0.1");
    EXPECT_TRUE(version_of("Software\\Tessaly\\Jacketeer\\Jacketeer").isEmpty());
}

TEST_F(InstallationTest, TakesOnlyTickedDownloadedRowsOfTheList)
{
    update_row ticked = staged("Jacketeer", "Language", "Child", "a.dat", "a");
    update_row unticked = staged("Jacketeer", "Other", "Child", "b.dat", "b");
    unticked.checked = false;
    update_row failed = staged("Jacketeer", "Third", "Child", "c.dat", "c");
    failed.downloaded = Downloaded::no;
    // Ticked and downloaded like the first row, so only its place in the table can keep it out.
    update_row past_last = staged("Jacketeer", "Fourth", "Child", "d.dat", "d");
    update_table t = table_of({ticked, unticked, failed, past_last});
    // Rows 0 to 2 belong to the list; this one at index 3 does not.
    t.product_last = 2;
    const freshen::install_result r = install(t);
    EXPECT_TRUE(QFileInfo::exists(m_root.program_dir() + "/a.dat"));
    for (const char* name : {"b.dat", "c.dat", "d.dat"}) {
        EXPECT_FALSE(QFileInfo::exists(m_root.program_dir() + "/" + name)) << name;
        // Skipped rows keep their packages in updates/.
        EXPECT_TRUE(QFileInfo::exists(m_updates + "/" + name)) << name;
    }
    // The failed download counts, with its message already given.
    EXPECT_TRUE(r.failure);
    EXPECT_TRUE(r.row_messages.isEmpty());
    // A download failure has its own status text, apart from the "Failed to Install" one that a
    // failing installation gives.
    EXPECT_EQ(r.status, "At Least one Update Failed to download");
}

TEST_F(InstallationTest, AFailedRowKeepsTheOldFileAndWritesNoVersion)
{
    const QString target = m_root.program_dir() + "/language.dat";
    struct Case {
        const char* name;
        // Runs after staged() and may change the row, the package or the registry, so each case
        // breaks exactly one thing in an otherwise good update.
        std::function<void(update_row&, const QString& updates)> prepare;
    } cases[] =
        {
            {"package missing", [](update_row&, const QString& u) { QFile::remove(u + "/language.dat"); }},
            {"package changed after the download",
             [](update_row&, const QString& u) { write_bytes(u + "/language.dat", "NEW LANGUAGE"); }},
            {"package is a link",
             [](update_row&, const QString& u) {
        // Ends up beside updates/, in the shared folder. The link made below leads to the right
        // bytes, so the digest would match and the row has to fail for being a link.
        const QString real = u + "/../real.dat";
        QFile::rename(u + "/language.dat", real);
        QFile::link(real, u + "/language.dat");
             }},
            {"no install_dir",
             [](update_row&, const QString&) {
        // The key and its "installed" value stay; only the folder is unknown.
        reg_delete_value(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\Jacketeer", "install_dir");
             }},
      {"relative install_dir",
       [](update_row&, const QString&) {
        // A relative folder would depend on the directory the program happens to run in.
        reg_set_value(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\Jacketeer", "install_dir", "Jacketeer");
       }},
        {"install_dir that does not exist",
         [this](update_row&, const QString&) { set_install_dir("Jacketeer", m_root.root() + "/gone"); }},
        {"install_dir below a regular file",
         [this](update_row&, const QString&) { set_install_dir("Jacketeer", m_root.program_dir() + "/site.ini/x"); }},
        {"install_dir that nobody may write",
         [](update_row&, const QString&) { set_install_dir("Jacketeer", "/proc"); }},
        {"PKG site.ini",
         [](update_row& r, const QString& u) {
        // The renamed package keeps its bytes and still matches its digest, so the name alone must
        // cause the refusal; installing it would overwrite the program's settings.
        QFile::rename(u + "/language.dat", u + "/site.ini");
        r.pkg = "site.ini";
         }},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what an earlier case may have left: the record must be absent for the key check
        // below, and several cases change or delete install_dir.
        reg_delete_key_tree(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\Jacketeer\\Language");
        set_install_dir("Jacketeer", m_root.program_dir());
        write_bytes(target, "old language");
        const QByteArray old_site = read_bytes(m_root.program_dir() + "/site.ini");
        // Staged before prepare runs, so that the row carries the digest of the good package.
        update_row row = staged("Jacketeer", "Language", "Child", "language.dat", "new language");
        c.prepare(row, m_updates);
        update_table t = table_of({row});
        const freshen::install_result r = install(t);
        EXPECT_TRUE(r.failure);
        // The package arrived: the failure is the installation's, with its reason.
        ASSERT_EQ(r.row_messages.size(), 1);
        // Uses row.pkg, not a fixed name, because the site.ini case changes it.
        EXPECT_TRUE(r.row_messages[0].startsWith("Installation of " + row.pkg + " failed: "))
            << r.row_messages[0].toStdString();
        EXPECT_TRUE(r.row_messages[0].endsWith(". The installed files were kept as they were."));
        EXPECT_EQ(r.status, "At Least one Update Failed to Install");
        // Checked in the usual program folder even where the case sent install_dir elsewhere, so a
        // fallback to that folder would show.
        EXPECT_EQ(read_bytes(target), "old language");
        EXPECT_EQ(read_bytes(m_root.program_dir() + "/site.ini"), old_site);
        EXPECT_FALSE(
            registry::Store::global().key_exists(registry::local_machine, "Software\\Tessaly\\Jacketeer\\Language"));
        EXPECT_TRUE(hidden_files(m_root.program_dir()).isEmpty());
        // Failed packages, links among them, can still lie here, so the next case gets an empty
        // folder.
        QDir(m_updates).removeRecursively();
        QDir().mkpath(m_updates);
    }
}

TEST_F(InstallationTest, AnUnwritableTargetFolderKeepsTheOldFile)
{
    // A folder of its own, so that the locked mode does not touch the rest of the temporary tree.
    const QString dir = m_root.root() + "/locked";
    write_bytes(dir + "/language.dat", "old language");
    set_install_dir("Jacketeer", dir);
    ::chmod(QFile::encodeName(dir).constData(), 0500);
    update_table t = table_of({staged("Jacketeer", "Language", "Child", "language.dat", "new language")});
    freshen::install_result r;
    {
        // The folder's mode binds root too (the install writes on this thread).
        const NoFileOverride as_owner;
        // Mode 0500 lets the folder be read and entered but no name in it be made or replaced.
        // Root would normally pass over that, so the override is taken away just for this call.
        r = install(t);
    }
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    EXPECT_TRUE(r.failure);
    EXPECT_EQ(read_bytes(dir + "/language.dat"), "old language");
    EXPECT_TRUE(version_of("Software\\Tessaly\\Jacketeer\\Language").isEmpty());

    // The folder's mode was all that stood in the way.
    update_table again = table_of({staged("Jacketeer", "Language", "Child", "language.dat", "new language")});
    {
        // The same restriction as in the first run, so that the folder's mode is the only
        // difference between the failure and this success.
        const NoFileOverride as_owner;
        EXPECT_FALSE(install(again).failure);
    }
    EXPECT_EQ(read_bytes(dir + "/language.dat"), "new language");
}

TEST_F(InstallationTest, AWriteThatFailsHalfWayKeepsTheOldFile)
{
    const QString target = m_root.program_dir() + "/language.dat";
    write_bytes(target, "old language");
    // Staged before the limit applies, since writing the 200000-byte package would itself run into
    // it.
    update_table t = table_of({staged("Jacketeer", "Language", "Child", "language.dat", QByteArray(200000, 'n'))});
    freshen::install_result r;
    {
        // Half the package fits, so the write starts and then breaks off with EFBIG. The block
        // ends the limit before the checks that follow.
        const FileSizeLimit limit(100000);
        r = install(t);
    }
    EXPECT_TRUE(r.failure);
    // The system's reason for the write cut short, and what was kept.
    EXPECT_EQ(r.row_messages, QStringList{"Installation of language.dat failed: " + qt_error_string(EFBIG) +
                                          ". The installed files were kept as they were."});
    EXPECT_EQ(r.status, "At Least one Update Failed to Install");
    // Holds because the new bytes go to a temporary file and take the target's name only once
    // complete; writing in place would have left a cut-off file.
    EXPECT_EQ(read_bytes(target), "old language");
    EXPECT_TRUE(hidden_files(m_root.program_dir()).isEmpty());
    EXPECT_TRUE(version_of("Software\\Tessaly\\Jacketeer\\Language").isEmpty());
    // The package is still whole in updates/ after the failure.
    EXPECT_EQ(read_bytes(m_updates + "/language.dat").size(), 200000);
}

TEST_F(InstallationTest, AFolderInTheTargetsPlaceStays)
{
    // Makes language.dat a folder with a file in it, which a plain file cannot be renamed over.
    // The installation must fail and not clear the folder away.
    write_bytes(m_root.program_dir() + "/language.dat/inside", "kept");
    update_table t = table_of({staged("Jacketeer", "Language", "Child", "language.dat", "new language")});
    EXPECT_TRUE(install(t).failure);
    EXPECT_EQ(read_bytes(m_root.program_dir() + "/language.dat/inside"), "kept");
    EXPECT_TRUE(hidden_files(m_root.program_dir()).isEmpty());
    EXPECT_TRUE(version_of("Software\\Tessaly\\Jacketeer\\Language").isEmpty());
}

TEST_F(InstallationTest, ALinkInTheTargetsPlaceIsReplacedNotWrittenThrough)
{
    const QString elsewhere = m_root.root() + "/build/jacketeer";
    // Stands for a program kept elsewhere and only linked into the program folder; opening the
    // target for writing would change this file instead.
    write_bytes(elsewhere, "the build's program");
    ::chmod(QFile::encodeName(elsewhere).constData(), 0755);
    const QString target = m_root.program_dir() + "/jacketeer";
    ASSERT_TRUE(QFile::link(elsewhere, target));
    update_table t = table_of({staged("Jacketeer", "Jacketeer", "Main", "jacketeer", "new program")});
    EXPECT_FALSE(install(t).failure);
    // Replacing the name, not the file behind it, turns the link into a regular file and leaves
    // the linked one as it was.
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(read_bytes(target), "new program");
    EXPECT_EQ(mode_of(target), 0755u);  // the linked program's mode
    EXPECT_EQ(read_bytes(elsewhere), "the build's program");
}

TEST_F(InstallationTest, ModesOfNewFiles)
{
    // None of these files exists beforehand, so the mode has to be chosen for the new file: 0755
    // for the ELF header and the script, 0644 for data and for an empty package. The ELF text is
    // split after \x7f because the letter E would otherwise be read as a further hex digit.
    struct Case {
        const char* pkg;
        QByteArray bytes;
        mode_t mode;
    } cases[] = {
        {"tool",
         QByteArray("\x7f"
                    "ELF\x02\x01\x01",
                    7),
         0755},
        {"tool.sh", "#!/bin/sh\nexit 0\n", 0755},
        {"data.dat", "data", 0644},
        {"empty.dat", "", 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pkg);
        update_table t = table_of({staged("Jacketeer", "Item", "Child", c.pkg, c.bytes)});
        EXPECT_FALSE(install(t).failure);
        EXPECT_EQ(read_bytes(m_root.program_dir() + "/" + c.pkg), c.bytes);
        EXPECT_EQ(mode_of(m_root.program_dir() + "/" + c.pkg), c.mode);
    }
    // An old file's mode, less write for group and others.
    const QString old = m_root.program_dir() + "/open.dat";
    // 0666 loses the write bits of group and others (022) and becomes 0644; the 0640 in
    // TwoRowsBothInstalled has neither bit and stays whole.
    write_bytes(old, "old");
    ::chmod(QFile::encodeName(old).constData(), 0666);
    update_table t = table_of({staged("Jacketeer", "Item", "Child", "open.dat", "new")});
    EXPECT_FALSE(install(t).failure);
    EXPECT_EQ(mode_of(old), 0644u);
}

TEST_F(InstallationTest, ANewFreshenIsStagedForTheUpdater)
{
    const QByteArray engine = "new freshen";
    // Freshen comes first on purpose: staging it must not stop the rows after it from being
    // installed in the same run.
    update_table t = table_of({
        staged("SHARED", "Freshen", "SHARED", "freshen", engine),
        staged("Jacketeer", "Language", "Child", "language.dat", "new language"),
    });
    const freshen::install_result r = install(t);
    EXPECT_TRUE(r.relaunch);
    EXPECT_FALSE(r.failure);
    EXPECT_EQ(read_bytes(m_root.program_dir() + "/language.dat"), "new language");
    // Staged, not installed, not recorded.
    EXPECT_EQ(read_bytes(m_updates + "/freshen"), engine);
    // The running Freshen does not replace itself. The package stays in updates/ with a manifest
    // naming it and its digest, and the version is not recorded yet.
    EXPECT_FALSE(QFileInfo::exists(m_root.shared_dir() + "/freshen"));
    EXPECT_TRUE(version_of("Software\\Tessaly\\SHARED\\Freshen").isEmpty());
    const auto manifest = freshen::read_manifest(m_updates);
    // Stops the test here if there is no manifest, since the lines below dereference it.
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->pkg, "freshen");
    EXPECT_EQ(manifest->sha256, QCryptographicHash::hash(engine, QCryptographicHash::Sha256).toHex());
}

TEST_F(InstallationTest, AChangedFreshenPackageIsNotStaged)
{
    update_table t = table_of({staged("SHARED", "Freshen", "SHARED", "freshen", "new freshen")});
    // As long as the original, 11 bytes, so a check of the size alone would not notice the change.
    write_bytes(m_updates + "/freshen", "NEW FRESHEN");
    const freshen::install_result r = install(t);
    EXPECT_FALSE(r.relaunch);
    EXPECT_TRUE(r.failure);
    EXPECT_EQ(r.row_messages, QStringList{"Installation of freshen failed: the package does not match its SHA-256. "
                                          "The installed files were kept as they were."});
    // Without a manifest nothing is announced to the updater, although the package file is still
    // there.
    EXPECT_FALSE(QFileInfo::exists(freshen::manifest_path(m_updates)));
}

TEST_F(InstallationTest, TheRelaunchTellsTheUserAndStartsTheUpdater)
{
    ScriptedPrompter prompts;
    set_prompter(&prompts);
    RecordingLauncher starts;
    set_launcher(&starts);
    EXPECT_TRUE(freshen::relaunch_freshen());
    EXPECT_EQ(prompts.texts(), QStringList{"Relaunching Freshen with newly updated Engine."});
    ASSERT_EQ(starts.starts.size(), 1);
    // What gets started is the updater from the shared folder, not freshen itself, and it gets no
    // arguments.
    EXPECT_EQ(starts.starts[0].program, m_root.shared_dir() + "/updater");
    EXPECT_TRUE(starts.starts[0].args.isEmpty());

    // The return value tells whether the start worked: with the launcher failing, the same call
    // gives false.
    starts.fail = true;
    EXPECT_FALSE(freshen::relaunch_freshen());
    set_launcher(nullptr);
    set_prompter(nullptr);
}

// Another process may put its own file under the package's name at any
// moment. The hook swaps it in right after Freshen opened the package and
// before it read a byte: what is checked and installed (or staged) must be
// the bytes of the file opened, never the file swapped in.
TEST_F(InstallationTest, TheBytesCheckedAreTheBytesInstalledWhateverIsSwappedIn)
{
    const QByteArray genuine = "genuine package";
    const QByteArray planted = "planted by someone else";
    const QString elsewhere = m_root.root() + "/planted";
    struct Case {
        const char* name;
        bool with_sum;
        // Runs inside install(), from the hook. A failing ASSERT in it leaves only the lambda, not
        // the test.
        std::function<void(const QString& path)> swap;
    } cases[] =
        {
            {"another file renamed over it", true,
             [&](const QString& path) {
        write_bytes(elsewhere, planted);
        // The rename swaps the name in one step, while the file already open keeps its bytes. Code
        // that opened the path a second time would read the planted ones.
        ASSERT_EQ(::rename(QFile::encodeName(elsewhere).constData(), QFile::encodeName(path).constData()), 0);
             }},
            {"a link put in its place", true,
             [&](const QString& path) {
        // The planted file stays outside updates/, and only a link to it takes the package's name.
        write_bytes(elsewhere, planted);
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::link(elsewhere, path));
             }},
      {"renamed over, no digest listed", false,
       [&](const QString& path) {
        // With no digest to compare, nothing would reject the planted bytes, so this case passes
        // only if the installation keeps reading the file it first opened.
        write_bytes(elsewhere, planted);
        ASSERT_EQ(::rename(QFile::encodeName(elsewhere).constData(), QFile::encodeName(path).constData()), 0);
       }},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = m_root.program_dir() + "/language.dat";
        write_bytes(target, "old language");
        reg_delete_key_tree(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\Jacketeer\\Language");
        update_table t = table_of({staged("Jacketeer", "Language", "Child", "language.dat", genuine, c.with_sum)});
        int opened = 0;
        freshen::set_package_opened_hook([&](const QString& path) {
            ++opened;
            c.swap(path);
        });
        const freshen::install_result r = install(t);
        // The hook outlives this pass and refers to its locals, so it is cleared straight after
        // the install.
        freshen::set_package_opened_hook({});
        // Shows that the swap really took place, and just once; without it the case would pass
        // with nothing swapped.
        ASSERT_EQ(opened, 1);
        EXPECT_FALSE(r.failure) << r.problems.join('\n').toStdString();
        EXPECT_EQ(read_bytes(target), genuine);
        EXPECT_EQ(version_of("Software\\Tessaly\\Jacketeer\\Language"), "1.0.1");
        // Only the link case leaves this file; the renames have moved it away.
        QFile::remove(elsewhere);
        EXPECT_TRUE(hidden_files(m_root.program_dir()).isEmpty());
        QDir(m_updates).removeRecursively();
        QDir().mkpath(m_updates);
    }
}

TEST_F(InstallationTest, AStagedFreshenIsNamedByTheDigestOfTheBytesChecked)
{
    const QByteArray genuine = "new freshen";
    update_table t = table_of({staged("SHARED", "Freshen", "SHARED", "freshen", genuine)});
    freshen::set_package_opened_hook([&](const QString& path) {
        const QString other = m_root.root() + "/planted";
        write_bytes(other, "planted freshen");
        // From here on the name in updates/ leads to the planted file, while Freshen still holds
        // the genuine one open.
        ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    });
    const freshen::install_result r = install(t);
    freshen::set_package_opened_hook({});
    // The staging itself succeeds, since the bytes that were read match the row. The mismatch with
    // the file now in place is left for the updater to find through the manifest.
    EXPECT_TRUE(r.relaunch);
    const auto manifest = freshen::read_manifest(m_updates);
    ASSERT_TRUE(manifest);
    // The listed digest: the updater refuses the planted file that now
    // waits under the name.
    EXPECT_EQ(manifest->sha256, QCryptographicHash::hash(genuine, QCryptographicHash::Sha256).toHex());
}

TEST_F(InstallationTest, AFailedRowSaysWhyInTheLog)
{
    const QString target = m_root.program_dir() + "/language.dat";
    struct Case {
        const char* name;
        std::function<void(const QString& package)> prepare;
        // The exact text in problems: the package's name and the bare reason, without the
        // sentences that row_messages wraps around it.
        const char* why;
    } cases[] =
        {
            {"a FIFO in the package's place",
             [](const QString& p) {
        QFile::remove(p);
        // Nobody writes to this FIFO, so opening it for reading in the ordinary blocking way would
        // hang the test; the installation has to recognise it without waiting.
        ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
             },
             "language.dat: the package is not a regular file"},
            {"a link in the package's place",
             [this](const QString& p) {
        QFile::remove(p);
        // Leads to a file with the listed bytes, so the digest gives no cause to refuse it.
        ASSERT_TRUE(QFile::link(m_root.write("real.dat", "new language"), p));
             },
             "language.dat: the package is a link"},
      {"larger than a data file may be",
       [](const QString& p) { ASSERT_TRUE(QFile::resize(p, qint64(16) * 1024 * 1024 + 1)); },
       "language.dat: the package is larger than 16777216 bytes"},
      {"other bytes than listed", [](const QString& p) { write_bytes(p, "NEW LANGUAGE"); },
       "language.dat: the package does not match its SHA-256"},
      };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(target, "old language");
        update_table t = table_of({staged("Jacketeer", "Language", "Child", "language.dat", "new language")});
        c.prepare(m_updates + "/language.dat");
        const freshen::install_result r = install(t);
        EXPECT_TRUE(r.failure);
        // One reason for each row. The resized package is 16777217 bytes, one over the limit, and
        // no longer matches its digest either, yet the size is reported: that check comes first.
        EXPECT_EQ(r.problems, QStringList{QString::fromLatin1(c.why)});
        EXPECT_EQ(read_bytes(target), "old language");
        EXPECT_TRUE(hidden_files(m_root.program_dir()).isEmpty());
        QDir(m_updates).removeRecursively();
        QDir().mkpath(m_updates);
    }
}

TEST_F(InstallationTest, AManifestIsNeverWrittenThroughALink)
{
    const QString users_file = m_root.write("notes.txt", "the user's notes");
    // Takes the manifest's path before the installation runs, so writing there plainly would
    // overwrite the user's notes.
    ASSERT_TRUE(QFile::link(users_file, freshen::manifest_path(m_updates)));
    update_table t = table_of({staged("SHARED", "Freshen", "SHARED", "freshen", "new freshen")});
    const freshen::install_result r = install(t);
    EXPECT_FALSE(r.relaunch);
    EXPECT_TRUE(r.failure);
    // The user's message and the log's line give the same reason, with the path of the link; only
    // the wording around it differs.
    EXPECT_EQ(r.row_messages, QStringList{"Installation of freshen failed: the manifest could not be written: " +
                                          freshen::manifest_path(m_updates) +
                                          " is a link. The installed files were kept as they were."});
    EXPECT_EQ(
        r.problems,
        QStringList{"freshen: the manifest could not be written: " + freshen::manifest_path(m_updates) + " is a link"});
    EXPECT_EQ(read_bytes(users_file), "the user's notes");
    // Unlike a link in an installed file's place, which is replaced, this one is left alone and
    // the staging fails, so no relaunch follows.
    EXPECT_TRUE(QFileInfo(freshen::manifest_path(m_updates)).isSymLink());
}

}  // namespace
