// The Qt-free places, test log and file check against the Qt side's: the
// same files from the same environment.

#include "lite/places.h"
#include "lite/safe_file.h"
#include "lite/test_log.h"
#include "platform/folders.h"
#include "platform/launcher.h"
#include "platform/test_mode.h"
#include "support/env_guard.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Gives the lite functions and their Qt counterparts the same input and takes the Qt answer as the
// expectation, so hardly any result is spelled out here. Paths are compared as strings, logs as
// whole files and file checks by the reason given. The tests for places and for the log steer both
// sides through environment variables, which have to be set before the calls they are meant for.
// The file check instead depends on modes and links set up on disk, with the modes applied anew
// for each case.
TEST(LitePlaces, CleansAPathAsTheQtProgramsDo)
{
    // Between them these cover doubled and trailing slashes, dot parts, and climbs past the start:
    // "a//b" becomes "a/b", and "a/b/../../.." uses up both names and leaves "..". In
    // "/home/x/.config/" the dot belongs to a name and must stay.
    for (const char* path : {"", "/", "//", "/a/b", "/a/b/", "a//b", "./a", "/a/./b", "/a/../b", "/../a", "/a/../../b",
                             "a/..", "../a", "../../a/..", "a/b/../../..", "/a/b/../../..", "/home/x/.config/", "."}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(QString::fromStdString(lite::clean_path(path)), QDir::cleanPath(QString::fromUtf8(path)));
    }
}

TEST(LitePlaces, FindsTheFilesWhereTheQtProgramsDo)
{
    const struct {
        const char* what;
        // In this and the fields below, null means the variable is unset, while "" means it is set
        // but empty; the last two cases differ in just that for the folders.
        const char* registry;
        const char* common_files;
        const char* config_home;
        const char* data_home;
        const char* home;
    } cases[] = {
        {"everything set", "/r/reg.db", "/c/Common", "/x/config", "/x/data", "/h"},
        {"nothing but the home", nullptr, nullptr, nullptr, nullptr, "/home/someone/"},
        {"desktop folders", nullptr, nullptr, "/x//config/", "/x/./data", "/h"},
        {"relative desktop folders are ignored", nullptr, nullptr, "config", "data", "/h"},
        {"overrides to be cleaned", "/r/../reg//registry.db", "/c/./Common/", nullptr, nullptr, "/h"},
        {"no home at all", nullptr, nullptr, nullptr, nullptr, nullptr},
        {"an empty home", nullptr, nullptr, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EnvGuard env;
        // Unsetting matters as much as setting: a variable from the environment the tests run in
        // would otherwise reach a case that is meant to lack it.
        const auto put = [&env](const char* name, const char* value) {
            if (value)
                env.set(name, QString::fromUtf8(value));
            else
                env.unset(name);
        };
        put("JACKETEER_REGISTRY", c.registry);
        put("JACKETEER_COMMON_FILES", c.common_files);
        put("XDG_CONFIG_HOME", c.config_home);
        put("XDG_DATA_HOME", c.data_home);
        put("HOME", c.home);
        EXPECT_EQ(QString::fromStdString(lite::registry_path()), folders::registry_path());
        EXPECT_EQ(QString::fromStdString(lite::common_files_path()), folders::common_files_path());
        EXPECT_EQ(QString::fromStdString(lite::shared_path()), folders::shared_path());
    }
}

TEST(LitePlaces, WritesTheTestLogAsTheQtProgramsDo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EnvGuard env;
    // Line breaks come as CR LF, as a lone CR, as a lone LF and at the very end, since a break
    // inside a text could split its entry in the log. The last text has a two-byte UTF-8 letter.
    const char* texts[] = {"plain", "two\r\nlines", "a\rb\nc", "ends in a break\n", "", "Zo\xc3\xab"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        env.set("JACKETEER_TEST_LOG", dir.path() + "/qt.log");
        test_mode::log(QStringLiteral("registry"), QString::fromUtf8(text));
        // The variable is switched between the two calls so that each side writes a file of its
        // own.
        env.set("JACKETEER_TEST_LOG", dir.path() + "/lite.log");
        lite::test_log("registry", text);
        QFile qt(dir.path() + "/qt.log");
        QFile lite_log(dir.path() + "/lite.log");
        ASSERT_TRUE(qt.open(QIODevice::ReadOnly));
        ASSERT_TRUE(lite_log.open(QIODevice::ReadOnly));
        // The files are not removed between texts, so the comparison also takes in whatever
        // earlier turns left in them.
        EXPECT_EQ(lite_log.readAll(), qt.readAll());
    }
    // No log named: nothing is written anywhere.
    env.unset("JACKETEER_TEST_LOG");
    lite::test_log("registry", "nowhere");
    // The two are qt.log and lite.log from the loop; a file made by the call above would be a
    // third.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(LitePlaces, RefusesTheFilesTheLauncherRefuses)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder around module.so is fixed at 0700, so that what varies is the modes and paths of
    // the cases.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0700), 0);
    const QString file = dir.path() + "/module.so";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QDir().mkpath(dir.path() + "/open");
    const struct {
        const char* what;
        QString path;
        // Applied to module.so in every case, even where path names something else; for the link
        // cases it is thus the mode of the link's target.
        mode_t file_mode;
        mode_t folder_mode;  // of dir/open
    } cases[] = {
        {"a private file", file, 0755, 0700},
        {"a group-writable file", file, 0775, 0700},
        {"a file everyone may write", file, 0757, 0700},
        {"a missing file", dir.path() + "/missing.so", 0755, 0700},
        {"a folder", dir.path() + "/open", 0755, 0700},
        {"a link to a private file", dir.path() + "/link.so", 0755, 0700},
        {"a link in a folder everyone may change", dir.path() + "/open/link.so", 0755, 0777},
        {"the same with the sticky bit", dir.path() + "/open/link.so", 0755, 01777},
    };
    QFile::link(file, dir.path() + "/link.so");
    QFile::link(file, dir.path() + "/open/link.so");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both modes are set on each turn, so nothing carries over: the 0757 of the third case is
        // back to 0755 for the fourth. chmod is not subject to the umask, so the bits are exactly
        // those listed.
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.file_mode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path() + "/open").constData(), c.folder_mode), 0);
        const std::optional<QString> qt = unsafe_program_reason(c.path);
        const std::optional<std::string> lite_reason =
            lite::unsafe_file_reason(QFile::encodeName(c.path).toStdString());
        // No value means the file is accepted. This has to be an ASSERT, because the lite reason
        // is dereferenced below whenever Qt gives one, and an empty optional must not be.
        ASSERT_EQ(lite_reason.has_value(), qt.has_value()) << (qt ? qt->toStdString() : "safe");
        if (qt)
            EXPECT_EQ(QString::fromStdString(*lite_reason), *qt);
    }
    ::chmod(QFile::encodeName(dir.path() + "/open").constData(), 0700);
}

}  // namespace
