// The real jacketeer program with a companion program that someone else
// could change: the companion is not started, the user is told which file
// and why, and the program goes on as it does without that companion. And
// with companions that take their time: the start-up goes on without them.

#include "support/installation.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Puts a copy of the built program in place of the installation's link, so
// its owner and mode can be changed without touching the build.
bool replace_with_copy(const QString& built, const QString& path, mode_t mode, uid_t owner)
{
    QFile::remove(path);
    if (!QFile::copy(built, path))
        return false;
    const QByteArray p = QFile::encodeName(path);
    return ::chmod(p.constData(), mode) == 0 && ::chown(p.constData(), owner, static_cast<gid_t>(-1)) == 0;
}

TEST(CompanionStart, ACompanionOthersMayChangeIsNotStarted)
{
    struct Case {
        const char* name;
        const char* program;
        mode_t mode;
        bool other_owner;    // given to another user (needs root)
        bool drop_language;  // the missing language file hands over to Freshen
    } cases[] = {
        {"varevu writable by its group", "varevu", 0775, false, false},
        {"updater of another user", "updater", 0755, true, false},
        {"freshen writable by everyone", "freshen", 0757, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Giving a file to another user needs root (as in CI).
        if (c.other_owner && ::geteuid() != 0)
            continue;
        Installation inst;
        const QString folder = QString(c.program) == "varevu" ? inst.program_dir() : inst.shared_dir();
        const QString path = folder + "/" + c.program;
        ASSERT_TRUE(replace_with_copy(built_program(c.program), path, c.mode, c.other_owner ? 54321 : ::geteuid()));
        if (c.drop_language)
            QFile::remove(inst.program_dir() + "/language.dat");

        auto p = inst.start("jacketeer");
        if (c.drop_language) {
            ASSERT_TRUE(p->waitForFinished(20000));
        } else {
            ASSERT_TRUE(inst.wait_for_log("ready: ")) << inst.log_lines().join('\n').toStdString();
            p->kill();
            p->waitForFinished(5000);
        }
        const QStringList log = inst.log_lines();
        const QString all = log.join('\n');
        EXPECT_GE(index_of_prefix(log, QString("refused: ") + c.program + ": "), 0) << all.toStdString();
        const int told = index_of_prefix(log, "prompt: \"" + path + "\" was not started: ");
        EXPECT_GE(told, 0) << all.toStdString();
        EXPECT_TRUE(log.filter(QRegularExpression(QString("^started: \\d+ ") + c.program + "$")).isEmpty())
            << all.toStdString();
        // One message says it all: no second one about a missing updater.
        EXPECT_FALSE(all.contains("could not be started")) << all.toStdString();
    }
}


// The companion file itself is safe, but its folder lets someone else put
// another file in its place between the check and the start. Root passes
// every permission check, so the faults are ones refused whoever runs:
// a folder writable by everyone, a folder of another user.
TEST(CompanionStart, ACompanionInAFolderOthersMayChangeIsNotStarted)
{
    struct Case {
        const char* name;
        const char* program;
        bool shared;  // the shared folder, else the program folder
        mode_t mode;  // of that folder
        uid_t owner;  // of that folder; 0 for the user running the test
        const char* reason;
    } cases[] = {
        {"program folder writable by everyone", "varevu", false, 0777, 0, "writable by its group or by everyone"},
        {"program folder of another user", "varevu", false, 0755, 65534, "belongs to another user"},
        {"shared folder writable by everyone", "updater", true, 0777, 0, "writable by its group or by everyone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Giving a folder to another user needs root (as in CI).
        if (c.owner && ::geteuid() != 0)
            continue;
        Installation inst;
        const QString folder = c.shared ? inst.shared_dir() : inst.program_dir();
        const QString path = folder + "/" + c.program;
        // A copy of the built program, safe in itself: only its folder is at fault.
        ASSERT_TRUE(replace_with_copy(built_program(c.program), path, 0755, ::geteuid()));
        const QByteArray f = QFile::encodeName(folder);
        ASSERT_EQ(::chmod(f.constData(), c.mode), 0);
        ASSERT_EQ(::chown(f.constData(), c.owner ? c.owner : ::geteuid(), static_cast<gid_t>(-1)), 0);

        auto p = inst.start("jacketeer");
        const bool ready = inst.wait_for_log("ready: ");
        p->kill();
        p->waitForFinished(5000);
        ::chown(f.constData(), ::geteuid(), static_cast<gid_t>(-1));
        ::chmod(f.constData(), 0755);
        const QStringList log = inst.log_lines();
        const QString all = log.join('\n');
        ASSERT_TRUE(ready) << all.toStdString();
        const int refused = index_of_prefix(log, QString("refused: ") + c.program + ": ");
        ASSERT_GE(refused, 0) << all.toStdString();
        EXPECT_TRUE(log.at(refused).contains(folder)) << all.toStdString();
        EXPECT_TRUE(log.at(refused).contains(c.reason)) << all.toStdString();
        const int told = index_of_prefix(log, "prompt: \"" + path + "\" was not started: ");
        EXPECT_GE(told, 0) << all.toStdString();
        EXPECT_TRUE(log.filter(QRegularExpression(QString("^started: \\d+ ") + c.program + "$")).isEmpty())
            << all.toStdString();
    }
}


// The start-up reads nothing back from the companions it starts, so it does
// not wait for them: every companion here runs until the test lets it go,
// which it does only once the program is ready.
TEST(CompanionStart, TheStartGoesOnWhileItsCompanionsRun)
{
    Installation inst;
    const QString release = inst.root() + "/release";
    const QByteArray held = "#!/bin/sh\nwhile [ ! -e '" + QFile::encodeName(release) + "' ]; do sleep 0.02; done\n";
    for (const QString& path :
         {inst.program_dir() + "/varevu", inst.shared_dir() + "/updater", inst.shared_dir() + "/freshen"}) {
        QFile::remove(path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(held);
        f.close();
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    struct Case {
        const char* name;
        QStringList started;
    } cases[] = {
        // The registry is set up first: the companions' own set-up, then
        // the check of the components.
        {"first start", {"freshen", "varevu", "updater", "varevu", "updater"}},
        {"later start", {"varevu", "updater"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(release);
        QFile::remove(inst.log_path());
        auto p = inst.start("jacketeer");
        ASSERT_TRUE(inst.wait_for_log("ready: ", 20000)) << inst.log_lines().join('\n').toStdString();
        const QStringList log = inst.log_lines();
        EXPECT_EQ(started_names(log), c.started) << log.join('\n').toStdString();
        for (pid_t pid : started_pids(log))
            EXPECT_TRUE(process_still_running(pid)) << pid;

        QFile(release).open(QIODevice::WriteOnly);
        EXPECT_TRUE(started_programs_end(log, 30000));
        p->kill();
        p->waitForFinished(5000);
    }
}

}  // namespace
