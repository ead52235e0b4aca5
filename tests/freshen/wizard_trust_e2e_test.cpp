// The real freshen and what it may trust: without the list's public key it
// installs nothing and says where the key goes; with a key a row without
// its SHA-256 is never fetched; a size that is no whole number of
// kilobytes is not offered; Cancel while the list still loads ends the
// program at once; a relaunch that cannot start the updater says so; the
// bars follow each received block; a link in the manifest's place is never
// written through.

#include "support/log_wait.h"
#include "support/pdf_tools.h"
#include "wizard_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

using namespace freshen_e2e;

// A newer main program than the installed one (4.0.0), listed with its
// SHA-256.
const Package k_newer_program{"Jacketeer", "Jacketeer", "Main", "9.0.0", "jacketeer", "#!/bin/sh\necho new program\n"};
const Package k_trusted_language{"Jacketeer", "Language", "Child", "1.0.1", "language.dat", QByteArray(3000, 'L')};
const Package k_staged_engine{"SHARED", "Freshen", "SHARED", "99.0.0", "freshen.new", k_new_freshen};

QString fresh_shot_path(const QString& name)
{
    const QString shot = artifacts_dir("freshen") + "/" + name + ".png";
    QFile::remove(shot);
    return shot;
}

TEST_F(FreshenWizard, WithTheShippedSiteIniNothingIsFetchedOrInstalledAndTheKeyIsAskedFor)
{
    // The site.ini the repository ships, pointed at the local server: it
    // names no public key.
    QByteArray shipped = read_bytes(JK_SOURCE_DIR "/data/shared/site.ini");
    const QRegularExpression server_line(QStringLiteral("^update_server=.*$"), QRegularExpression::MultilineOption);
    ASSERT_TRUE(server_line.match(QString::fromLatin1(shipped)).hasMatch());
    shipped = QString::fromLatin1(shipped)
                  .replace(server_line, QStringLiteral("update_server=http://") + server->host())
                  .toLatin1();
    ASSERT_TRUE(shipped.contains("\nupdate_public_key=\n") || shipped.contains("\nupdate_public_key=\r\n"));
    write_bytes(inst->shared_dir() + "/site.ini", shipped);
    // A list that would pass every other check: a newer program whose
    // bytes match the list's SHA-256, signed even.
    serve({k_newer_program});
    const QString program = inst->program_dir() + "/jacketeer";
    const QByteArray installed = read_bytes(program);
    ASSERT_FALSE(installed.isEmpty());

    const QString shot = fresh_shot_path("wizard_no_key");
    const QStringList log =
        run({"do: grab " + shot, "do: press cmd_next", "do: wait-log 10 prompt: ", "do: press cmd_next"});
    const std::string text = log.join('\n').toStdString();
    EXPECT_EQ(last_exit, 0) << text;
    EXPECT_TRUE(log.contains("status: Updates cannot be verified")) << text;
    const int prompt = index_of_prefix(log, "prompt: ");
    ASSERT_GE(prompt, 0) << text;
    EXPECT_TRUE(log[prompt].startsWith("prompt: Updates cannot be verified")) << text;
    EXPECT_TRUE(log[prompt].contains("update_public_key")) << text;
    EXPECT_TRUE(log[prompt].contains(inst->shared_dir() + "/site.ini")) << text;
    EXPECT_EQ(count_with_prefix(log, "prompt: "), 1) << text;
    EXPECT_FALSE(log.contains("freshen-page: 2")) << text;
    // Nothing was asked of the server, nothing changed.
    EXPECT_EQ(server->requests(), QStringList());
    EXPECT_EQ(read_bytes(program), installed);
    EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, reg_keys_jacketeer(), "version"), "4.0.0");
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(FreshenWizard, WithAKeyARowWithoutItsDigestIsNeverFetchedEvenWhenChecksumsAreSwitchedOff)
{
    server->put(k_list_path, record(k_trusted_language, false));
    server->put(package_path(k_trusted_language), k_trusted_language.bytes);
    write_bytes(inst->shared_dir() + "/site.ini", shared_site_ini(server->host(), test_list_keys().public_base64)
                                                      .replace("require_checksum=1", "require_checksum=0"));
    const QString target = inst->program_dir() + "/language.dat";
    write_bytes(target, "old language\n");

    const QStringList log = run({"do: press cmd_next", "do: wait-log 10 freshen-page: 2", "do: press cmd_next",
                                 "do: wait-log 20 status: At Least", "do: press cmd_next"});
    const std::string text = log.join('\n').toStdString();
    EXPECT_EQ(last_exit, 0) << text;
    EXPECT_TRUE(log.contains("freshen-offer: [Jacketeer Component] - Language")) << text;
    EXPECT_TRUE(log.contains("status: At Least one Update Failed to download")) << text;
    EXPECT_EQ(requests_for(package_path(k_trusted_language)), 0) << server->requests().join('\n').toStdString();
    EXPECT_EQ(read_bytes(target), "old language\n");
}

TEST_F(FreshenWizard, ASizeThatIsNoWholeNumberOfKilobytesIsNotOffered)
{
    install_shared_product();
    const Package fraction{"SHARED", "Filters", "SHARED", "1.0.1", "Filtercovers.dat", QByteArray(1536, 'F')};
    QByteArray list = record(fraction);
    ASSERT_TRUE(list.contains("[KB]2[/KB]"));
    list.replace("[KB]2[/KB]", "[KB]1.5[/KB]");
    list += record(k_trusted_language);
    server->put(k_list_path, list);
    server->put(package_path(fraction), fraction.bytes);
    server->put(package_path(k_trusted_language), k_trusted_language.bytes);
    const QString filters = inst->shared_dir() + "/Filtercovers.dat";
    const QByteArray old_filters = read_bytes(filters);

    const QString shot = fresh_shot_path("wizard_fractional_size");
    const QStringList log = run({"do: press cmd_next", "do: wait-log 10 freshen-page: 2", "do: grab " + shot,
                                 "do: press cmd_next", "do: wait-log 20 status: ", "do: press cmd_next"});
    const std::string text = log.join('\n').toStdString();
    EXPECT_EQ(last_exit, 0) << text;
    EXPECT_EQ(lines_with_prefix(log, "freshen-offer: "), QStringList{"freshen-offer: [Jacketeer Component] - Language"})
        << text;
    EXPECT_TRUE(log.contains("status: Successfully Update Products")) << text;
    EXPECT_EQ(requests_for(package_path(fraction)), 0);
    EXPECT_EQ(read_bytes(filters), old_filters);
    EXPECT_EQ(read_bytes(inst->program_dir() + "/language.dat"), k_trusted_language.bytes);
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(FreshenWizard, CancelWhileTheListLoadsEndsFreshenAndTheNextStartGetsTheLock)
{
    serve({k_trusted_language});
    // The server takes the request for the list and never answers; the
    // transfer would wait minutes for it.
    server->set_fault("hold", k_list_path);
    write_bytes(inst->shared_dir() + "/site.ini", shared_site_ini(server->host(), test_list_keys().public_base64, 600)
                                                      .replace("low_speed_time=2", "low_speed_time=600"));
    sign_served();
    const QString shot = fresh_shot_path("wizard_cancel_while_loading");
    QProcess& freshen =
        start({"do: wait-log 60 marker: list held", "do: grab " + shot, "do: report progress", "do: press cmd_cancel"},
              {}, "freshen");
    // Cancel only on the first page, once the server holds the list's
    // request.
    ASSERT_TRUE(inst->wait_for_log("freshen-page: 1", 30000)) << log_text();
    const QString request = "GET " + k_list_path;
    ASSERT_TRUE(wait_for_lines(
        inst->root() + "/server/requests.log", [&](const QStringList& lines) { return lines.contains(request); },
        30000))
        << server->requests().join('\n').toStdString();
    {
        QFile marker(inst->log_path());
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly | QIODevice::Append));
        marker.write("marker: list held\n");
    }
    ASSERT_TRUE(inst->wait_for_log("progress: ", 30000)) << log_text();
    // The bound only keeps a hanging program from holding the test: without
    // the stop the list's transfer lasts until the server gives up holding
    // it, a minute on.
    ASSERT_TRUE(freshen.waitForFinished(30000)) << log_text();
    EXPECT_EQ(freshen.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(freshen.exitCode(), 0);
    EXPECT_EQ(index_of_prefix(inst->log_lines(), "freshen-list: "), -1) << log_text();

    // A new start takes the lock: it shows its first page, and its close box
    // ends it while its list is held as well.
    const QStringList again = run({"do: close"}, false);
    const std::string text = again.join('\n').toStdString();
    EXPECT_EQ(last_exit, 0) << text;
    EXPECT_TRUE(again.contains("freshen-page: 1")) << text;
    server->clear_faults();
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(FreshenWizard, ASecondStartWhileOneRunsSaysSoAndLeavesTheFirstRunning)
{
    serve({k_trusted_language});
    // The first run's list stays held, so it waits on its first page.
    server->set_fault("hold", k_list_path);
    write_bytes(inst->shared_dir() + "/site.ini", shared_site_ini(server->host(), test_list_keys().public_base64, 600)
                                                      .replace("low_speed_time=2", "low_speed_time=600"));
    sign_served();
    QProcess& first = start({"do: wait-log 60 marker: second start ended", "do: close"}, {}, "freshen");
    ASSERT_TRUE(inst->wait_for_log("freshen-page: 1", 30000)) << log_text();
    const qsizetype before = inst->log_lines().size();

    EXPECT_EQ(inst->run("freshen"), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    // The second start said so, in a message and a log line, and showed no
    // page of its own (the first run writes nothing more while its list is
    // held).
    const QStringList second = inst->log_lines().mid(before);
    const std::string text = second.join('\n').toStdString();
    EXPECT_TRUE(second.contains("freshen-lock: another Freshen is running: this start ends")) << text;
    EXPECT_TRUE(second.contains("prompt: Freshen is already running.")) << text;
    EXPECT_EQ(index_of_prefix(second, "freshen-page: "), -1) << text;

    {
        QFile marker(inst->log_path());
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly | QIODevice::Append));
        marker.write("marker: second start ended\n");
    }
    EXPECT_TRUE(first.waitForFinished(30000)) << log_text();
    server->clear_faults();
}

// With no folder fit for the single-instance lock (both candidates open
// to every user) Freshen cannot know it runs alone: it says why, shows no
// page, fetches nothing and ends with a failure.
TEST_F(FreshenWizard, WithoutAFolderForTheLockFreshenSaysWhyAndDoesNothing)
{
    serve({k_trusted_language});
    const QString open_runtime = inst->root() + "/open-runtime";
    const QString open_locks = inst->root() + "/open-cache/Tessaly/locks";
    ASSERT_TRUE(QDir().mkpath(open_runtime));
    ASSERT_TRUE(QDir().mkpath(open_locks));
    ASSERT_EQ(::chmod(QFile::encodeName(open_runtime).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(open_locks).constData(), 0777), 0);
    inst->set_environment("XDG_RUNTIME_DIR", open_runtime);
    inst->set_environment("XDG_CACHE_HOME", inst->root() + "/open-cache");

    EXPECT_EQ(inst->run("freshen"), 1);
    const QStringList lines = inst->log_lines();
    const std::string text = lines.join('\n').toStdString();
    const int said = index_of_prefix(lines, "freshen-lock: no lock for a single instance: ");
    ASSERT_GE(said, 0) << text;
    EXPECT_TRUE(lines[said].contains("may be written by other users")) << text;
    EXPECT_GE(index_of_prefix(lines, "prompt: Freshen cannot make sure that it runs only once: "), 0) << text;
    // The run reached its end: nothing of the wizard came after.
    EXPECT_EQ(index_of_prefix(lines, "freshen-page: "), -1) << text;
    EXPECT_EQ(requests_for(k_list_path), 0);
}

TEST_F(FreshenWizard, ARelaunchThatCannotStartTheUpdaterSaysSoAfterTheRunsFailures)
{
    install_shared_product();
    serve({k_staged_engine, k_trusted_language});
    // The language file arrives changed: its row fails.
    QByteArray tampered = k_trusted_language.bytes;
    tampered[10] = 'X';
    server->put(package_path(k_trusted_language), tampered);
    ASSERT_TRUE(QFile::remove(inst->shared_dir() + "/updater"));

    const QString shot = fresh_shot_path("wizard_relaunch_without_updater");
    const QStringList log =
        run({"do: press cmd_next", "do: wait-log 10 freshen-page: 2", "do: grab " + shot, "do: press cmd_next"});
    const std::string text = log.join('\n').toStdString();
    EXPECT_EQ(last_exit, 0) << text;
    const QStringList prompts = lines_with_prefix(log, "prompt: ");
    ASSERT_EQ(prompts.size(), 3) << text;
    EXPECT_EQ(prompts[0], "prompt: At Least one Update Failed to download\\nDownload of language.dat failed.");
    EXPECT_EQ(prompts[1], "prompt: Relaunching Freshen with newly updated Engine.");
    EXPECT_TRUE(prompts[2].startsWith("prompt: The updater could not be started (" + inst->shared_dir() +
                                      "/updater): Freshen was not replaced."))
        << prompts[2].toStdString();
    // The new Freshen waits, checked, for the updater's next run.
    EXPECT_EQ(read_bytes(inst->shared_dir() + "/updates/freshen.new"), k_new_freshen);
    EXPECT_TRUE(QFileInfo::exists(inst->shared_dir() + "/updates/freshen.manifest"));
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(FreshenWizard, TheBarsFollowEachBlockInWholeKilobytesHalvesToEven)
{
    // 2.5 KB, listed as 3: the last block shows 2 of 3, not 3.
    const Package half{"Jacketeer", "Language", "Child", "1.0.1", "language.dat", QByteArray(2560, 'H')};
    ASSERT_TRUE(record(half).contains("[KB]3[/KB]"));
    serve({half});

    const QString shot = fresh_shot_path("wizard_progress_done");
    const QStringList log = run({"do: press cmd_next", "do: wait-log 10 freshen-page: 2", "do: press cmd_next",
                                 "do: wait-log 20 status: ", "do: grab " + shot, "do: press cmd_next"});
    const std::string text = log.join('\n').toStdString();
    EXPECT_EQ(last_exit, 0) << text;
    EXPECT_TRUE(log.contains("status: Successfully Update Products")) << text;
    const QStringList bars = lines_with_prefix(log, "freshen-progress: ");
    ASSERT_FALSE(bars.isEmpty()) << text;
    EXPECT_EQ(bars.last(), "freshen-progress: single 2/3 total 2/3") << text;
    // Shown as the blocks came, before the package was booked.
    EXPECT_LT(index_of_prefix(log, "freshen-progress: "), index_of_prefix(log, "freshen-download: language.dat ok"))
        << text;
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(FreshenWizard, ALinkInTheManifestsPlaceIsNeverWrittenThrough)
{
    install_shared_product();
    serve({k_staged_engine});
    const QString updates = inst->shared_dir() + "/updates";
    ASSERT_TRUE(QDir().mkpath(updates));
    const QString users_file = inst->root() + "/users-notes.txt";
    const QByteArray notes = "the user's own notes\n";
    write_bytes(users_file, notes);
    ASSERT_TRUE(QFile::setPermissions(users_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(QFile::link(users_file, updates + "/freshen.manifest"));

    const QString shot = fresh_shot_path("wizard_manifest_link");
    const QStringList log = run({"do: press cmd_next", "do: wait-log 10 freshen-page: 2", "do: press cmd_next",
                                 "do: wait-log 20 status: At Least", "do: grab " + shot, "do: press cmd_next"});
    const std::string text = log.join('\n').toStdString();
    EXPECT_EQ(last_exit, 0) << text;
    EXPECT_EQ(read_bytes(users_file), notes);
    EXPECT_EQ(QFileInfo(users_file).permissions() & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                                QFileDevice::ReadGroup | QFileDevice::ReadOther);
    EXPECT_TRUE(QFileInfo(updates + "/freshen.manifest").isSymLink());
    EXPECT_FALSE(log.contains("prompt: Relaunching Freshen with newly updated Engine.")) << text;
    // The engine arrived; staging it is what failed.
    EXPECT_TRUE(log.contains("status: At Least one Update Failed to Install")) << text;
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
