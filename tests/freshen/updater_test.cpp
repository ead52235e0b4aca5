// The updater, run as the real program in a test installation: what it
// records, that it leaves everything alone with nothing staged, and how it
// puts a staged Freshen in place (or refuses to).

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "freshen/freshen_paths.h"
#include "freshen/staging.h"
#include "freshen/updater_run.h"
#include "platform/launcher.h"
#include "support/env_guard.h"
#include "support/file_contents.h"
#include "support/log_wait.h"
#include "support/program_e2e.h"
#include "support/recording_launcher.h"
#include "update_records.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>

#include <memory>

#include <sys/stat.h>

namespace {

class UpdaterTest : public ProgramEndToEnd {
protected:
    UpdaterTest() : ProgramEndToEnd(Screen::offscreen) {}

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        // The programs of the installation keep their locks in its root; so
        // does this test when it plays a running Freshen.
        m_env.set("XDG_RUNTIME_DIR", inst->root());
        ASSERT_EQ(freshen::updates_folder(), updates());
        m_built_freshen = read_bytes(freshen_path());
        ASSERT_FALSE(m_built_freshen.isEmpty());
    }

    void TearDown() override
    {
        m_env.restore();
        ProgramEndToEnd::TearDown();
    }

    QString updates() const { return inst->shared_dir() + "/updates"; }
    QString freshen_path() const { return inst->shared_dir() + "/freshen"; }

    // Puts bytes in the updates folder as pkg, with a manifest naming it and
    // the digest of listed.
    void stage(const QString& pkg, const QByteArray& bytes, const QByteArray& listed)
    {
        write_bytes(updates() + "/" + pkg, bytes);
        ASSERT_TRUE(freshen::write_manifest(updates(), {pkg, sha256_hex(listed)}));
    }

    // Every file below the root but the registry store and the test log:
    // path, kind and content.
    QMap<QString, QByteArray> files() const
    {
        QMap<QString, QByteArray> all;
        QDirIterator it(inst->root(), QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            if (path.startsWith(inst->root() + "/config/") || path == inst->log_path())
                continue;
            QByteArray entry = info.isSymLink() ? "link " + info.symLinkTarget().toUtf8()
                               : info.isDir()   ? QByteArray("folder")
                                                : "file " + sha256_hex(read_bytes(path));
            entry += " " + QByteArray::number(static_cast<int>(info.permissions()));
            all.insert(path, entry);
        }
        return all;
    }

    bool new_freshen_ran() const
    {
        const QString mark = inst->shared_dir() + "/new-freshen-ran";
        return wait_for_lines(
            mark, [&](const QStringList&) { return read_bytes(mark) == "ran"; }, 10000);
    }

    EnvGuard m_env;
    QByteArray m_built_freshen;
};

TEST_F(UpdaterTest, RecordsItselfAndWithNothingToDoChangesNoFile)
{
    const struct {
        const char* name;
        QStringList args;
        bool staged;  // a good Freshen waits in the updates folder
    } cases[] = {
        {"no arguments, nothing staged", {}, false},
        {"setupreg, nothing staged", {"setupreg"}, false},
        {"setupreg with a Freshen staged", {"setupreg"}, true},
        {"any argument with a Freshen staged", {"x"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reg_delete_key_tree(HKEY_LOCAL_MACHINE, reg_keys::updater_record);
        QDir(updates()).removeRecursively();
        if (c.staged)
            stage("freshen.new", k_new_freshen, k_new_freshen);
        const QMap<QString, QByteArray> before = files();
        EXPECT_EQ(inst->run("updater", c.args), 0);
        EXPECT_EQ(files(), before);
        EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::updater_record, "installed"), "1");
        EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::updater_record, "version"), "1.0.0");
        EXPECT_EQ(index_of_prefix(inst->log_lines(), "start: "), -1);
    }
}

TEST_F(UpdaterTest, AStagedFreshenReplacesTheLinkAndStarts)
{
    ASSERT_TRUE(QFileInfo(freshen_path()).isSymLink() || read_bytes(freshen_path()) == m_built_freshen);
    const QString built = QFileInfo(freshen_path()).canonicalFilePath();
    stage("freshen.new", k_new_freshen, k_new_freshen);

    EXPECT_EQ(inst->run("updater"), 0);

    const QFileInfo program(freshen_path());
    EXPECT_FALSE(program.isSymLink());
    EXPECT_EQ(read_bytes(freshen_path()), k_new_freshen);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(freshen_path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    // The file the link pointed to (the build's own program) is untouched.
    EXPECT_EQ(read_bytes(built), m_built_freshen);
    // Nothing stays in the updates folder, no temporary file in Freshen's.
    EXPECT_TRUE(QDir(updates()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(QDir(inst->shared_dir()).entryList({".freshen*"}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_GE(index_of_prefix(inst->log_lines(), "start: freshen"), 0) << inst->log_lines().join('\n').toStdString();
    EXPECT_TRUE(new_freshen_ran());
}

// The road a user takes when the updater started by Freshen could not finish
// (Freshen did not end in time): the next start of Jacketeer starts the
// updater, which puts the waiting Freshen in place.
TEST_F(UpdaterTest, JacketeersStartFinishesAStagedUpdate)
{
    stage("freshen.new", k_new_freshen, k_new_freshen);
    inst->set_script({"do: menu mnu_file_exit"});
    EXPECT_EQ(inst->run("jacketeer"), 0) << inst->log_lines().join('\n').toStdString();
    ASSERT_TRUE(inst->wait_for_log("start: freshen")) << inst->log_lines().join('\n').toStdString();
    EXPECT_TRUE(new_freshen_ran());
    EXPECT_EQ(read_bytes(freshen_path()), k_new_freshen);
    EXPECT_TRUE(QDir(updates()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::updater_record, "version"), "1.0.0");
}

TEST_F(UpdaterTest, AStagedFreshenThatFailsItsCheckIsDroppedAndFreshenStaysAsItWas)
{
    const QByteArray changed = QByteArray(k_new_freshen).replace("ran", "bad");
    const struct {
        const char* name;
        QString pkg;
        QByteArray staged;  // empty: no package file
        QByteArray listed;
    } cases[] = {
        {"changed after it was checked", "freshen.new", changed, k_new_freshen},
        {"same size, one byte changed", "freshen.new", QByteArray(k_new_freshen).replace("ran", "raN"), k_new_freshen},
        {"the package is gone", "freshen.new", {}, k_new_freshen},
        {"the manifest names the site configuration", "site.ini", {}, k_new_freshen},
    };
    const QByteArray site = read_bytes(inst->shared_dir() + "/site.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(inst->log_path());
        QDir(updates()).removeRecursively();
        if (c.staged.isEmpty()) {
            QDir().mkpath(updates());
            ASSERT_TRUE(freshen::write_manifest(updates(), {c.pkg, sha256_hex(c.listed)}));
        } else {
            stage(c.pkg, c.staged, c.listed);
        }
        EXPECT_EQ(inst->run("updater"), 1);
        EXPECT_EQ(read_bytes(freshen_path()), m_built_freshen);
        EXPECT_TRUE(QDir(updates()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_EQ(read_bytes(inst->shared_dir() + "/site.ini"), site);
        EXPECT_EQ(index_of_prefix(inst->log_lines(), "start: "), -1);
    }
    EXPECT_TRUE(QDir(inst->shared_dir()).entryList({".freshen*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(UpdaterTest, AFreshenThatCannotBeReplacedKeepsThePackageStaged)
{
    // A folder in the program's place: the rename cannot go over it.
    ASSERT_TRUE(QFile::remove(freshen_path()));
    write_bytes(freshen_path() + "/inside", "x");
    stage("freshen.new", k_new_freshen, k_new_freshen);
    EXPECT_EQ(inst->run("updater"), 1);
    EXPECT_EQ(read_bytes(freshen_path() + "/inside"), QByteArray("x"));
    EXPECT_EQ(read_bytes(updates() + "/freshen.new"), k_new_freshen);
    EXPECT_TRUE(freshen::read_manifest(updates()).has_value());
    EXPECT_TRUE(QDir(inst->shared_dir()).entryList({".freshen*"}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(index_of_prefix(inst->log_lines(), "start: "), -1);
}

TEST_F(UpdaterTest, WaitsForARunningFreshenToEnd)
{
    stage("freshen.new", k_new_freshen, k_new_freshen);
    auto running = freshen::take_freshen_lock();
    ASSERT_TRUE(running->acquired());
    auto updater = inst->start("updater");
    // The updater has found Freshen's lock taken: it says so before it
    // waits, and would have replaced the program before that line.
    ASSERT_TRUE(inst->wait_for_log("updater: waiting for Freshen to end", 20000))
        << inst->log_lines().join('\n').toStdString();
    // Still waiting: Freshen's program is as it was.
    EXPECT_EQ(updater->state(), QProcess::Running);
    EXPECT_EQ(read_bytes(freshen_path()), m_built_freshen);
    EXPECT_EQ(index_of_prefix(inst->log_lines(), "updater: Freshen replaced"), -1);
    running.reset();
    ASSERT_TRUE(updater->waitForFinished(15000));
    EXPECT_EQ(updater->exitCode(), 0);
    EXPECT_EQ(read_bytes(freshen_path()), k_new_freshen);
    EXPECT_TRUE(new_freshen_ran());
}

// In-process, with a short wait: a Freshen that does not end keeps its
// program, and the package waits for the next start.
TEST_F(UpdaterTest, GivesUpWhenFreshenDoesNotEndAndKeepsThePackageStaged)
{
    stage("freshen.new", k_new_freshen, k_new_freshen);
    RecordingLauncher starts;
    set_launcher(&starts);
    auto running = freshen::take_freshen_lock();
    ASSERT_TRUE(running->acquired());
    EXPECT_EQ(freshen::run_updater({}, 300), 1);
    EXPECT_EQ(read_bytes(freshen_path()), m_built_freshen);
    EXPECT_EQ(read_bytes(updates() + "/freshen.new"), k_new_freshen);
    EXPECT_TRUE(freshen::read_manifest(updates()).has_value());
    EXPECT_TRUE(starts.starts.isEmpty());

    // Once it has ended, the next run puts the package in place.
    running.reset();
    EXPECT_EQ(freshen::run_updater({}, 300), 0);
    EXPECT_EQ(read_bytes(freshen_path()), k_new_freshen);
    ASSERT_EQ(starts.starts.size(), 1);
    EXPECT_EQ(starts.starts[0].program, freshen_path());
    EXPECT_TRUE(starts.starts[0].args.isEmpty());
    set_launcher(nullptr);
}

// The main program starts the updater at every start: a FIFO in the
// manifest's or the staged package's place must not hold it for ever.
TEST_F(UpdaterTest, AFifoInPlaceOfTheManifestOrThePackageIsRefusedAtOnce)
{
    const struct {
        const char* name;
        bool fifo_manifest;  // else the staged package is the FIFO
        int exit_code;
        QString fifo;
    } cases[] = {
        {"the manifest", true, 0, freshen::manifest_path(updates())},
        {"the staged package", false, 1, updates() + "/freshen.new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(inst->log_path());
        QDir(updates()).removeRecursively();
        QDir().mkpath(updates());
        ASSERT_EQ(::mkfifo(QFile::encodeName(c.fifo).constData(), 0600), 0);
        if (!c.fifo_manifest)
            ASSERT_TRUE(freshen::write_manifest(updates(), {"freshen.new", sha256_hex(k_new_freshen)}));
        // A run that hangs is killed after the bound and counts as -1: the
        // bound only keeps a failing run from holding the suite.
        EXPECT_EQ(inst->run("updater"), c.exit_code) << inst->log_lines().join('\n').toStdString();
        EXPECT_GE(index_of_prefix(inst->log_lines(), "refused: " + c.fifo + ": not a regular file"), 0)
            << inst->log_lines().join('\n').toStdString();
        EXPECT_EQ(read_bytes(freshen_path()), m_built_freshen);
        EXPECT_EQ(index_of_prefix(inst->log_lines(), "start: "), -1);
    }
}

}  // namespace
