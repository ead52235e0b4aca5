// The main program against a registry store it cannot use: held by another
// process's write for longer than the start-up waits, or broken on disk. The
// user is told which store and why, and nothing in the store or beside it
// changes.

#include "app/app_version.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "platform/registry_store.h"
#include "support/event_wait.h"
#include "support/installation.h"
#include "support/log_wait.h"
#include "support/env_guard.h"
#include "support/program_run.h"
#include "support/program_state.h"
#include "support/small_disk.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

constexpr int k_wait_ms = 1500;  // the start-up's bounded wait in these tests
const QString k_python = QStringLiteral("/usr/bin/python3");
const QString k_store_prompt = QStringLiteral("prompt: Jacketeer cannot use its registry store");

// Takes the store's write lock from a second process and keeps it for
// seconds, the way another program's long write would.
const char* const k_hold_script = R"(
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=10)
db.execute('BEGIN IMMEDIATE')
print('held', flush=True)
time.sleep(float(sys.argv[2]))
db.execute('ROLLBACK')
)";

// Takes the store's write lock and keeps it until a line comes on its
// standard input.
const char* const k_hold_until_told_script = R"(
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=10)
db.execute('BEGIN IMMEDIATE')
print('held', flush=True)
sys.stdin.readline()
db.execute('ROLLBACK')
print('let go', flush=True)
)";

// Takes the whole store the way a program that keeps it in a rollback
// journal does: the store leaves WAL, and the exclusive lock keeps even
// readers out, until a line comes on standard input. Says the journal it
// switched to, then that it holds the store.
const char* const k_hold_whole_script = R"(
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=10)
print(db.execute('PRAGMA journal_mode=DELETE').fetchone()[0], flush=True)
db.execute('BEGIN EXCLUSIVE')
print('held', flush=True)
sys.stdin.readline()
db.execute('ROLLBACK')
)";

// True when the process has the file open.
bool has_open(qint64 pid, const QString& path)
{
    const QByteArray canonical = QFile::encodeName(QFileInfo(path).canonicalFilePath());
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t n = ::readlink(QFile::encodeName(fds + "/" + fd).constData(), target, sizeof target);
        if (n > 0 && QByteArray(target, n) == canonical)
            return true;
    }
    return false;
}

// The next whole line the process writes, without its end: a wait for
// output may end on a part of a line (a line and its end can come apart
// in the pipe).
QByteArray whole_line(QProcess& process)
{
    QElapsedTimer waited;
    waited.start();
    while (!process.canReadLine() && waited.elapsed() < 10000)
        process.waitForReadyRead(100);
    return process.readLine().trimmed();
}

class RegistryStoreE2E : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

// The whole of one root as jreg prints it.
QString dump(const Installation& inst, const QString& root)
{
    QProcess jreg;
    jreg.setProcessEnvironment(inst.environment());
    jreg.start(built_program("jreg"), {"dump", root});
    if (!jreg.waitForFinished(10000) || jreg.exitCode() != 0)
        return "jreg failed: " + QString::fromUtf8(jreg.readAllStandardError());
    return QString::fromUtf8(jreg.readAllStandardOutput());
}

// A user of this very version: installed, with a language, pane sizes and a
// few keys of their own, which a first installation would wipe.
void seed_existing_user()
{
    const QString& key = reg_keys::jacketeer;
    reg_create_key(HKEY_LOCAL_MACHINE, key);
    reg_set_value(HKEY_LOCAL_MACHINE, key, "installed", "1");
    reg_set_value(HKEY_LOCAL_MACHINE, key, "version", app_version::text());
    reg_create_key(HKEY_CURRENT_USER, reg_keys::main_window_bottom);
    reg_set_value(HKEY_CURRENT_USER, key, "existing_user", "1");
    reg_set_value(HKEY_CURRENT_USER, key, "user_language", "English");
    reg_set_value(HKEY_CURRENT_USER, reg_keys::main_window_bottom, "bottom_height", "2345");
    reg_create_key(HKEY_CURRENT_USER, reg_keys::varevu);
    reg_set_value(HKEY_CURRENT_USER, reg_keys::varevu, "server", "1");
}

// Names, sizes and contents of every file below folder (the folder itself
// when it is a file), so that any write shows.
QStringList snapshot(const QString& path)
{
    QStringList out;
    const QFileInfo info(path);
    if (info.isFile()) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return {path + " " + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()};
    }
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        out << (QFileInfo(p).isDir() ? p + "/" : snapshot(p).join(""));
    }
    out.sort();
    return out;
}

// Runs a Python statement list against the store file (layout changes the
// store itself never makes).
bool run_python(const QString& code, const QStringList& args)
{
    QProcess p;
    p.start(k_python, QStringList{"-c", code} + args);
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

TEST_F(RegistryStoreE2E, HeldWriteLockAtStartLosesNothingAndTellsTheUser)
{
    Installation inst;
    inst.set_environment("JACKETEER_REGISTRY_WAIT_MS", QString::number(k_wait_ms));
    seed_existing_user();
    const QString hkcu = dump(inst, "HKCU");
    const QString hklm = dump(inst, "HKLM");
    ASSERT_TRUE(hkcu.contains("bottom_height")) << hkcu.toStdString();

    // Held until the test lets go: the prompt can only come from a program
    // that gave up waiting, however slowly the machine starts it.
    QProcess holder;
    holder.start(k_python, {"-c", k_hold_script, inst.registry(), "600"});
    ASSERT_EQ(whole_line(holder), "held");

    auto p = inst.start("jacketeer");
    const bool told = inst.wait_for_log(k_store_prompt, 60000);
    const bool ended = p->waitForFinished(30000);
    if (!ended) {
        p->kill();
        p->waitForFinished(2000);
    }
    const bool still_held = holder.state() == QProcess::Running;
    holder.kill();
    holder.waitForFinished(5000);

    const QStringList log = inst.log_lines();
    ASSERT_TRUE(told) << log.join('\n').toStdString();
    EXPECT_TRUE(still_held);
    EXPECT_TRUE(ended);
    EXPECT_GE(index_of_prefix(log, k_store_prompt + "\\n" + inst.registry() + "\\nThe store is in use by another"), 0)
        << log.join('\n').toStdString();
    // The start-up went no further: no stage ran, nothing was started.
    EXPECT_LT(index_of_prefix(log, "stage: "), 0) << log.join('\n').toStdString();
    EXPECT_LT(index_of_prefix(log, "start: "), 0);
    EXPECT_EQ(dump(inst, "HKCU"), hkcu);
    EXPECT_EQ(dump(inst, "HKLM"), hklm);
}

// A write held for a moment shorter than the wait is simply waited for.
TEST_F(RegistryStoreE2E, ShortWriteAtStartIsWaitedFor)
{
    Installation inst;
    // Longer than any start takes to reach the store: the lock is let go
    // while the program is still waiting for it.
    inst.set_environment("JACKETEER_REGISTRY_WAIT_MS", "60000");
    seed_existing_user();
    QProcess holder;
    holder.start(k_python, {"-c", k_hold_until_told_script, inst.registry()});
    ASSERT_EQ(whole_line(holder), "held");
    auto p = inst.start("jacketeer");
    // The program has met the held store: it has it open and cannot be
    // ready while the lock is held.
    EXPECT_TRUE(run_events_until([&] { return has_open(p->processId(), inst.registry()); }, 30000));
    EXPECT_LT(index_of_prefix(inst.log_lines(), "ready: "), 0) << inst.log_lines().join('\n').toStdString();
    holder.write("go\n");
    ASSERT_EQ(whole_line(holder), "let go");
    EXPECT_TRUE(inst.wait_for_log("ready: ", 30000)) << inst.log_lines().join('\n').toStdString();
    p->kill();
    p->waitForFinished(5000);
    holder.waitForFinished(5000);
    EXPECT_LT(index_of_prefix(inst.log_lines(), k_store_prompt), 0);
    QVariant height;
    EXPECT_EQ(reg_read_value(HKEY_CURRENT_USER, reg_keys::main_window_bottom, "bottom_height", height), RegRead::found);
    EXPECT_EQ(height, QVariant(QString("2345")));
}

TEST_F(RegistryStoreE2E, BrokenStoreEndsTheStartWithAMessageAndWritesNothing)
{
    // A store of this program with the user's values, closed cleanly.
    const auto good_store = [](const Installation& i) {
        registry::Store store(i.registry());
        store.create_key(registry::current_user, reg_keys::jacketeer);
        store.set_value(registry::current_user, reg_keys::jacketeer, "existing_user", 1, QString("1"));
        for (int n = 0; n < 200; ++n)  // a few pages, so damage can miss the header
            store.set_value(registry::current_user, reg_keys::jacketeer, QString("v%1").arg(n), 1,
                            QString(100, QChar('a' + n % 26)));
    };
    struct Case {
        const char* name;
        void (*spoil)(Installation&);
        const char* reason;
    } cases[] =
        {
            {"not a database", [](Installation& i) { i.write("config/registry.db", "just some text\n"); },
             "is not a Jacketeer registry store"},
            {"random bytes",
             [](Installation& i) {
        QByteArray bytes(8192, '\0');
        QRandomGenerator gen(16);
        for (char& c : bytes)
            c = char(gen.bounded(256));
        i.write("config/registry.db", bytes);
             },
             "is not a Jacketeer registry store"},
            {"a directory", [](Installation& i) { QDir().mkpath(i.registry()); }, "cannot be opened"},
            {"a newer layout",
             [](Installation& i) {
        registry::Store(i.registry());
        run_python("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\nc.execute('PRAGMA user_version=2')\n"
                   "c.commit()\nc.close()",
                   {i.registry()});
             },
             "was written by a newer version of Jacketeer"},
      {"read-only",
       [](Installation& i) {
        registry::Store(i.registry());
        QFile::setPermissions(i.registry(), QFile::ReadOwner);
       },
       "cannot be written"},
        {"a path under a file",
         [](Installation& i) {
        i.write("blocked", "a file where a folder should be");
        i.set_environment("JACKETEER_REGISTRY", i.root() + "/blocked/registry.db");
         },
         "cannot be opened"},
        {"malformed",
         [](Installation& i) {
        // The header stays, the pages after it turn to noise.
        QFile f(i.registry());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 3 * 4096);
        f.seek(4096);
        f.write(QByteArray(int(f.size()) - 4096, '\x5a'));
         },
         "is damaged"},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_program_state();
        Installation inst;
        inst.set_environment("JACKETEER_REGISTRY_WAIT_MS", QString::number(k_wait_ms));
        QDir().mkpath(QFileInfo(inst.registry()).absolutePath());
        if (QString(c.name) == "read-only" || QString(c.name) == "malformed")
            good_store(inst);
        c.spoil(inst);
        const QString store_path = inst.environment().value("JACKETEER_REGISTRY");
        const QString store_folder = QFileInfo(store_path).absolutePath();
        const QStringList before = snapshot(store_folder);
        const QStringList program_before = snapshot(inst.program_dir());

        EXPECT_EQ(inst.run("jacketeer", {}, 15000), 0);
        const QStringList log = inst.log_lines();
        EXPECT_GE(index_of_prefix(log, k_store_prompt + "\\n" + store_path + "\\nThe store " + c.reason), 0)
            << log.join('\n').toStdString();
        EXPECT_LT(index_of_prefix(log, "stage: "), 0) << log.join('\n').toStdString();
        EXPECT_EQ(snapshot(store_folder).join('\n').toStdString(), before.join('\n').toStdString());
        EXPECT_EQ(snapshot(inst.program_dir()).join('\n').toStdString(), program_before.join('\n').toStdString());
        QFile::setPermissions(inst.registry(), QFile::ReadOwner | QFile::WriteOwner);
    }
}

// jreg on the installation's store, as a script of the user's runs it.
ProgramRun jreg(const Installation& inst, const QStringList& args)
{
    EnvGuard env;
    env.set("JACKETEER_REGISTRY", inst.environment().value("JACKETEER_REGISTRY"));
    env.set("JACKETEER_REGISTRY_WAIT_MS", QString::number(k_wait_ms));
    return run_program(built_program("jreg"), args, 60000);
}

// What jreg answers from a store it may read and not write (store names
// it in its messages): the reads as always, every write refused with the
// reason. run runs jreg with the arguments.
void expect_read_only_answers(const QString& store, const std::function<ProgramRun(const QStringList&)>& run)
{
    const struct {
        const char* name;
        QStringList args;
        int exit_code;
        QByteArray printed;
        const char* said;  // in the standard error stream
    } cases[] = {
        {"get", {"get", "HKCU", reg_keys::jacketeer, "user_language"}, 0, "English\n", ""},
        {"get of a missing value", {"get", "HKCU", reg_keys::jacketeer, "no_such_value"}, 1, "", ""},
        {"list", {"list", "HKCU", reg_keys::jacketeer}, 0, "user_language\n", ""},
        {"set",
         {"set", "HKCU", reg_keys::jacketeer, "user_language", "German"},
         3,
         "",
         "\nThe store cannot be written"},
        {"create", {"create", "HKCU", "Software\\Tessaly\\Other"}, 3, "", "\nThe store cannot be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun r = run(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.stderr_text.toStdString();
        EXPECT_EQ(r.stdout_bytes, c.printed);
        if (*c.said == '\0')
            EXPECT_TRUE(r.stderr_text.isEmpty()) << r.stderr_text.toStdString();
        else
            EXPECT_TRUE(r.stderr_text.contains(store + c.said)) << r.stderr_text.toStdString();
    }
}

// A store of this program with one value of the user's, written by jreg:
// nothing in the test process has the store open, so another process can
// take it whole.
void seed_with_jreg(const Installation& inst)
{
    ASSERT_EQ(jreg(inst, {"create", "HKCU", reg_keys::jacketeer}).exit_code, 0);
    ASSERT_EQ(jreg(inst, {"set", "HKCU", reg_keys::jacketeer, "user_language", "English"}).exit_code, 0);
}

// Another program holds the store whole in a rollback journal: reads wait
// as much as writes. Every use of the store waits the one bound and then
// says the store is in use, as it does for a write held in WAL; the start
// never hangs after the window is painted.
TEST_F(RegistryStoreE2E, AStoreHeldWholeInARollbackJournalIsWaitedForOnceThenNamed)
{
    Installation inst;
    inst.set_environment("JACKETEER_REGISTRY_WAIT_MS", QString::number(k_wait_ms));
    seed_with_jreg(inst);
    const QString hkcu = dump(inst, "HKCU");
    ASSERT_TRUE(hkcu.contains("user_language")) << hkcu.toStdString();

    QProcess holder;
    holder.start(k_python, {"-c", k_hold_whole_script, inst.registry()});
    ASSERT_EQ(whole_line(holder), "delete");
    ASSERT_EQ(whole_line(holder), "held");

    // The main program's start: told, and ended, while the store is held.
    auto p = inst.start("jacketeer");
    const bool told = inst.wait_for_log(k_store_prompt, 60000);
    const bool ended = p->waitForFinished(30000);
    if (!ended) {
        p->kill();
        p->waitForFinished(2000);
    }
    // jreg reading and writing: the store's exit code and the same reason.
    const struct {
        const char* name;
        QStringList args;
    } runs[] = {
        {"jreg get", {"get", "HKCU", reg_keys::jacketeer, "user_language"}},
        {"jreg set", {"set", "HKCU", reg_keys::jacketeer, "user_language", "German"}},
    };
    QList<ProgramRun> jreg_runs;
    for (const auto& run : runs)
        jreg_runs << jreg(inst, run.args);
    const bool still_held = holder.state() == QProcess::Running;
    holder.write("go\n");
    holder.waitForFinished(5000);

    const QStringList log = inst.log_lines();
    ASSERT_TRUE(told) << log.join('\n').toStdString();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(still_held);
    EXPECT_GE(index_of_prefix(log, k_store_prompt + "\\n" + inst.registry() + "\\nThe store is in use by another"), 0)
        << log.join('\n').toStdString();
    EXPECT_LT(index_of_prefix(log, "ready: "), 0) << log.join('\n').toStdString();
    EXPECT_LT(index_of_prefix(log, "stage: "), 0) << log.join('\n').toStdString();
    for (qsizetype i = 0; i < jreg_runs.size(); ++i) {
        SCOPED_TRACE(runs[i].name);
        EXPECT_EQ(jreg_runs[i].exit_code, 3) << jreg_runs[i].stderr_text.toStdString();
        EXPECT_TRUE(jreg_runs[i].stderr_text.contains(inst.registry() + "\nThe store is in use by another program"))
            << jreg_runs[i].stderr_text.toStdString();
        EXPECT_TRUE(jreg_runs[i].stdout_bytes.isEmpty());
    }
    EXPECT_EQ(dump(inst, "HKCU"), hkcu);
}

// A store whose mode forbids writing (0400) is still read: jreg's reads
// answer from it, its writes are refused with the reason, and nothing is
// made or changed beside it. The mode is what counts, so root, whose rights
// pass any mode, is refused the write all the same.
TEST_F(RegistryStoreE2E, AReadOnlyStoreAnswersReadsAndRefusesWrites)
{
    Installation inst;
    seed_with_jreg(inst);
    ASSERT_TRUE(QFile::setPermissions(inst.registry(), QFile::ReadOwner));
    const QString folder = QFileInfo(inst.registry()).absolutePath();
    const QStringList before = snapshot(folder);

    expect_read_only_answers(inst.registry(), [&inst](const QStringList& args) { return jreg(inst, args); });
    EXPECT_EQ(snapshot(folder).join('\n').toStdString(), before.join('\n').toStdString());
    QFile::setPermissions(inst.registry(), QFile::ReadOwner | QFile::WriteOwner);
}

// A store in a folder its user may not add files to (mode 0555), the store
// file itself still writable: jreg reads it as it reads a read-only store,
// and a write says the store cannot be written. The user is an ordinary one
// (as root, nobody), for whom the folder's mode holds.
TEST_F(RegistryStoreE2E, AStoreInAFolderItsUserMayNotWriteAnswersReads)
{
    QByteArray folder_template = QDir::tempPath().toLocal8Bit() + "/jk-store-folder-XXXXXX";
    ASSERT_NE(::mkdtemp(folder_template.data()), nullptr);
    const QString folder = QString::fromLocal8Bit(folder_template);
    const bool as_root = ::geteuid() == 0;
    ASSERT_EQ(::chmod(folder_template.constData(), 0755), 0);
    if (as_root)
        ASSERT_EQ(::chown(folder_template.constData(), 65534, 65534), 0);
    const QString store = folder + "/registry.db";
    // jreg as the folder's ordinary user.
    const auto jreg_as_user = [&store, as_root](const QStringList& args) {
        EnvGuard env;
        env.set("JACKETEER_REGISTRY", store);
        env.set("JACKETEER_REGISTRY_WAIT_MS", QString::number(k_wait_ms));
        if (!as_root)
            return run_program(built_program("jreg"), args, 60000);
        return run_program(
            "/usr/bin/setpriv",
            QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--", built_program("jreg")} + args, 60000);
    };
    ASSERT_EQ(jreg_as_user({"create", "HKCU", reg_keys::jacketeer}).exit_code, 0);
    ASSERT_EQ(jreg_as_user({"set", "HKCU", reg_keys::jacketeer, "user_language", "English"}).exit_code, 0);
    ASSERT_EQ(::chmod(folder_template.constData(), 0555), 0);
    const QStringList before = snapshot(folder);

    expect_read_only_answers(store, jreg_as_user);
    EXPECT_EQ(snapshot(folder).join('\n').toStdString(), before.join('\n').toStdString());
    ::chmod(folder_template.constData(), 0755);
    QDir(folder).removeRecursively();
}

// A link in the store's place that leads nowhere: the user is told so, with
// the link's target and the system's reason, and that the link was left as
// it is; nothing is made where it points.
TEST_F(RegistryStoreE2E, ADanglingLinkInPlaceOfTheStoreIsNamedAsSuch)
{
    Installation inst;
    inst.set_environment("JACKETEER_REGISTRY_WAIT_MS", QString::number(k_wait_ms));
    const QString target = inst.root() + "/gone/registry.db";
    ASSERT_TRUE(QFile::link(target, inst.registry()));
    const QString reason = "The store cannot be opened: registry.db is a link to " + target +
                           ", which cannot be followed (" + qt_error_string(ENOENT) + "); the link is left as it is";

    EXPECT_EQ(inst.run("jacketeer", {}, 60000), 0);
    const QStringList log = inst.log_lines();
    EXPECT_GE(index_of_prefix(log, k_store_prompt + "\\n" + inst.registry() + "\\n" + reason), 0)
        << log.join('\n').toStdString();
    EXPECT_LT(index_of_prefix(log, "stage: "), 0) << log.join('\n').toStdString();

    const ProgramRun r = jreg(inst, {"get", "HKCU", reg_keys::jacketeer, "user_language"});
    EXPECT_EQ(r.exit_code, 3) << r.stderr_text.toStdString();
    EXPECT_TRUE(r.stderr_text.contains(inst.registry() + "\n" + reason)) << r.stderr_text.toStdString();

    EXPECT_EQ(QFileInfo(inst.registry()).symLinkTarget(), target);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(target).absolutePath()));
}

// A store on a disk without room: the main program's start says so with
// the system's reason and ends; jreg reads a store of the user's that
// stands there, and cannot make a new one. Either way nothing is left
// beside the store that was not there before: no empty store, no -wal, no
// -shm.
TEST_F(RegistryStoreE2E, AStoreOnAFullDiskIsNamedAndLeavesNothingBeside)
{
    const struct {
        const char* name;
        bool users_store;  // a store of the user's stands on the disk
        int jreg_exit_code;
        QByteArray jreg_printed;
    } cases[] = {
        {"a new store", false, 3, ""},
        {"a store of the user's", true, 0, "English\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_program_state();
        Installation inst;
        inst.set_environment("JACKETEER_REGISTRY_WAIT_MS", QString::number(k_wait_ms));
        const QString folder = inst.root() + "/small";
        const QString store = folder + "/registry.db";
        SmallDisk disk(folder, qint64{3} * 1024 * 1024);
        ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
        inst.set_environment("JACKETEER_REGISTRY", store);
        if (c.users_store) {
            seed_with_jreg(inst);
            ASSERT_TRUE(QFile::exists(store));
        }
        ASSERT_TRUE(disk.fill());
        const QStringList before = snapshot(folder);

        EXPECT_EQ(inst.run("jacketeer", {}, 60000), 0);
        const QStringList log = inst.log_lines();
        EXPECT_GE(index_of_prefix(log, k_store_prompt + "\\n" + store +
                                           "\\nThe store cannot be written: " + qt_error_string(ENOSPC) + ".\\n"),
                  0)
            << log.join('\n').toStdString();
        EXPECT_LT(index_of_prefix(log, "stage: "), 0) << log.join('\n').toStdString();
        EXPECT_EQ(snapshot(folder).join('\n').toStdString(), before.join('\n').toStdString());

        const ProgramRun r = jreg(inst, {"get", "HKCU", reg_keys::jacketeer, "user_language"});
        EXPECT_EQ(r.exit_code, c.jreg_exit_code) << r.stderr_text.toStdString();
        EXPECT_EQ(r.stdout_bytes, c.jreg_printed);
        EXPECT_EQ(snapshot(folder).join('\n').toStdString(), before.join('\n').toStdString());
    }
}

}  // namespace
