// The real freshen against what can fill a disk: a download killed half
// way leaves no file behind, an earlier version's leftovers go at the next
// start,
// and a list that claims a package larger than its kind may be fails that
// row with the reason in the log, without asking the server for it.

#include "support/event_wait.h"
#include "support/file_contents.h"
#include "wizard_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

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
    QProcess& freshen =
        start({"do: wait-log 10 freshen-list: ", "do: next", "do: wait-log 10 freshen-page: 2", "do: next"}, {},
              QStringLiteral("freshen"));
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

    const QStringList log = run(
        {"do: next", "do: wait-log 10 freshen-page: 2", "do: next", "do: wait-log 20 status: At Least", "do: next"});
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

}  // namespace
