// The real freshen against what can fill a disk: a download killed half
// way leaves no file behind, an earlier version's leftovers go at the next
// start,
// a list that claims a package larger than its kind may be fails that row
// with the reason in the log, without asking the server for it, and a
// package that a full disk cannot take is named with the system's reason.

#include "app/mod_reg.h"
#include "support/event_wait.h"
#include "support/file_contents.h"
#include "support/program_run.h"
#include "support/small_disk.h"
#include "wizard_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace {

using namespace freshen_e2e;

QStringList dot_files(const QString& folder)
{
    return QDir(folder).entryList({".*"}, QDir::Files | QDir::Hidden | QDir::System);
}

TEST_F(FreshenWizard, ADownloadKilledHalfWayLeavesNothingAndOldLeftoversAreClearedAtTheNextStart)
{
    const Package p{"Jacketeer", "Language", "Child", "1.0.1", "language.dat", QByteArray(300000, 'L')};
    serve({p});
    // 512 bytes every 0.1 s: the download runs until the kill.
    server->set_fault("trickle", package_path(p));
    const QString updates = inst->shared_dir() + "/updates";
    sign_served();
    QProcess& freshen = start({"do: wait-log 10 freshen-list: ", "do: press cmd_next",
                               "do: wait-log 10 freshen-page: 2", "do: press cmd_next"},
                              {}, QStringLiteral("freshen"));
    // The body streams into a file of the updates folder that has no name.
    const bool streaming = run_events_until(
        [&] {
        for (const QString& open : files_open_in(freshen.processId(), updates))
            if (QFileInfo(open).size() > 0)
                return true;
        return false;
        },
        30000);
    ASSERT_TRUE(streaming) << log_text();
    freshen.kill();
    ASSERT_TRUE(freshen.waitForFinished(10000));
    EXPECT_EQ(dot_files(updates), QStringList{});

    // What a kill left of earlier versions, which named their temporary
    // files: a download half done, and a new file half written beside the
    // one it was to replace.
    const QString half_downloaded = updates + "/.freshen-download-language.dat-a1B2c3";
    write_bytes(half_downloaded, QByteArray(4096, 'd'));
    const QString half_written = inst->program_dir() + "/.freshen-00000000deadbeef.tmp";
    write_bytes(half_written, QByteArray(4096, 'h'));

    const QStringList log = run({"do: close"}, false);
    EXPECT_EQ(last_exit, 0) << log.join('\n').toStdString();
    EXPECT_TRUE(dot_files(updates).isEmpty()) << dot_files(updates).join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(half_written));
    EXPECT_TRUE(log.contains("freshen-cleanup: " + half_downloaded)) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("freshen-cleanup: " + half_written)) << log.join('\n').toStdString();
}

// Freshen killed at the worst moment of a download into the updates
// folder and of the installation into the program folder (the new content
// whole and named, not yet renamed over its target: the scripted test
// mode's JACKETEER_TEST_KILL_AT_COMMIT): the old file is whole, and the
// next run puts the new one in place and leaves no hidden file.
TEST_F(FreshenWizard, KilledAtTheCommitOfADownloadOrAnInstallKeepsTheOldFileAndTheNextRunLeavesNothing)
{
    const Package p{"Jacketeer", "Language", "Child", "1.0.1", "language.dat", QByteArray(30000, 'N')};
    const QString updates = inst->shared_dir() + "/updates";
    const QString installed = inst->program_dir() + "/language.dat";
    const struct {
        const char* name;
        QString killed_at;
        QByteArray old;  // in the killed file's place before
    } cases[] = {
        {"download", updates + "/language.dat", "an older package"},
        {"installation", installed, "the installed language"},
    };
    serve({p});
    const QStringList steps = {"do: press cmd_next", "do: wait-log 10 freshen-page: 2", "do: press cmd_next",
                               "do: wait-log 20 status: ", "do: press cmd_next"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reg_delete_key_tree(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\Jacketeer\\Language");
        write_bytes(installed, "the installed language");
        write_bytes(c.killed_at, c.old);
        const QFileInfo target(c.killed_at);
        const auto leftovers = [&] {
            return QDir(target.absolutePath())
                .entryList({"." + target.fileName() + ".jk-part-*"}, QDir::Files | QDir::Hidden | QDir::System);
        };

        inst->set_environment("JACKETEER_TEST_KILL_AT_COMMIT", c.killed_at);
        run(steps);
        inst->unset_environment("JACKETEER_TEST_KILL_AT_COMMIT");
        EXPECT_EQ(last_exit, -1) << log_text();
        EXPECT_EQ(leftovers().size(), 1) << log_text();
        EXPECT_EQ(read_bytes(c.killed_at), c.old);
        EXPECT_EQ(read_bytes(installed), "the installed language");

        const QStringList log = run(steps);
        EXPECT_EQ(last_exit, 0) << log.join('\n').toStdString();
        EXPECT_TRUE(log.contains("status: Successfully Update Products")) << log.join('\n').toStdString();
        EXPECT_EQ(read_bytes(installed), p.bytes);
        EXPECT_EQ(leftovers(), QStringList{});
        EXPECT_EQ(dot_files(updates), QStringList{});
    }
}

TEST_F(FreshenWizard, APackageListedLargerThanItsKindMayBeFailsWithItsReason)
{
    const Package p{"Jacketeer", "Language", "Child", "1.0.1", "language.dat", QByteArray(3000, 'N')};
    QByteArray list = record(p);
    ASSERT_TRUE(list.contains("[KB]3[/KB]"));
    // A terabyte, and a server that would send it.
    list.replace("[KB]3[/KB]", "[KB]1073741824[/KB]");
    server->put(k_list_path, list);
    server->put(package_path(p), p.bytes);
    server->set_fault("flood", package_path(p));
    const QString target = inst->program_dir() + "/language.dat";
    write_bytes(target, "old language");

    const QStringList log = run({"do: press cmd_next", "do: wait-log 10 freshen-page: 2", "do: press cmd_next",
                                 "do: wait-log 20 status: At Least", "do: press cmd_next"});
    const std::string text = log.join('\n').toStdString();
    EXPECT_EQ(last_exit, 0) << text;
    EXPECT_TRUE(log.contains("freshen-download: language.dat size: listed at 1073741824 KB, more than the 16777216 "
                             "bytes a data file may have"))
        << text;
    EXPECT_TRUE(log.contains("status: At Least one Update Failed to download")) << text;
    EXPECT_EQ(requests_for(package_path(p)), 0);
    EXPECT_EQ(read_bytes(target), "old language");
    EXPECT_TRUE(QDir(inst->shared_dir() + "/updates").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// The shared folder, where Freshen keeps its updates folder, on a disk
// filled to its last block: the package arrives and cannot be kept. Its row
// says why in the system's words, nothing is installed, the old file is
// whole, and the registry store still answers.
TEST_F(FreshenWizard, APackageTheFullDiskCannotTakeSaysWhyAndInstallsNothing)
{
    const Package p{"Jacketeer", "Language", "Child", "1.0.1", "language.dat", QByteArray(300000, 'N')};
    serve({p});
    const QString installed = inst->program_dir() + "/language.dat";
    write_bytes(installed, "the installed language");
    const QString shared = inst->shared_dir();
    const std::unique_ptr<SmallDisk> disk = small_disk_holding(shared, qint64{3} * 1024 * 1024);
    ASSERT_TRUE(disk->mounted()) << disk->error().toStdString();
    ASSERT_TRUE(disk->fill());

    const QStringList log = run({"do: press cmd_next", "do: wait-log 10 freshen-page: 2", "do: press cmd_next",
                                 "do: wait-log 20 status: At Least", "do: press cmd_next"});
    const std::string text = log.join('\n').toStdString();
    const QString reason = qt_error_string(ENOSPC);
    EXPECT_EQ(last_exit, 0) << text;
    EXPECT_EQ(requests_for(package_path(p)), 1) << text;
    EXPECT_TRUE(log.contains("status: Download of language.dat failed: " + reason +
                             ". The installed files were kept as they were."))
        << text;
    EXPECT_TRUE(log.contains("status: At Least one Update Failed to download")) << text;
    EXPECT_EQ(read_bytes(installed), "the installed language");
    EXPECT_EQ(dot_files(shared + "/updates"), QStringList{});

    const ProgramRun got = run_program(built_program("jreg"), {"get", "HKLM", reg_keys_jacketeer(), "version"});
    EXPECT_EQ(got.exit_code, 0) << got.stderr_text.toStdString();
    EXPECT_EQ(got.stdout_bytes, "4.0.0\n");
}

}  // namespace
