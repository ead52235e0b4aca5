// The real jacketeer program and the files around its settings file: the
// user's copies beside it, a settings file the user may not read, and one
// that is a link. A start and File > Exit loses none of the user's bytes.

#include "app/settings_file.h"
#include "support/file_contents.h"
#include "support/installation.h"
#include "support/ordinary_user_child.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <optional>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString settings_e2e_path(const Installation& inst)
{
    return inst.program_dir() + "/settings.dat";
}

mode_t settings_e2e_mode(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode & 07777;
}

// The installation's settings with FoldLines on, enciphered as the program
// writes them: a value that defaults would turn off.
QByteArray settings_e2e_with_fold_lines(const Installation& inst)
{
    const std::optional<QByteArray> plain = decipher_settings_bytes(read_bytes(settings_e2e_path(inst)));
    if (!plain || !plain->contains("[SETTINGS]\r\n"))
        return {};
    QByteArray text = *plain;
    return encipher_settings_bytes(text.replace("[SETTINGS]\r\n", "[SETTINGS]\r\nFoldLines=True\r\n"));
}

// Hands the whole installation (links as links) to the ordinary user, so
// that the program runs there as that user would in his own installation.
bool settings_e2e_hand_over(const QString& root)
{
    if (::geteuid() != 0)
        return true;
    const auto give = [](const QString& path) {
        return ::lchown(QFile::encodeName(path).constData(), k_ordinary_user_id, k_ordinary_user_id) == 0;
    };
    bool ok = give(root);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = give(it.next()) && ok;
    return ok;
}

// Runs a program of the installation to its end as the ordinary user
// (user and group 65534, no other groups) when the test runs as root, as
// itself otherwise; the exit code, -1 when it did not end normally in time.
// A child that cannot give up root ends with 97 before the program starts.
int settings_e2e_run_as_ordinary_user(const Installation& inst, const QString& program)
{
    QProcess p;
    p.setProcessEnvironment(inst.environment());
    p.setProgram(inst.program_dir() + "/" + program);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (::geteuid() == 0) {
        p.setChildProcessModifier([] {
            const gid_t group = k_ordinary_user_id;
            if (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0 ||
                ::setresuid(k_ordinary_user_id, k_ordinary_user_id, k_ordinary_user_id) != 0 || ::geteuid() == 0)
                ::_exit(97);
        });
    }
    p.start();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(2000);
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Names a user gives his own copies of the settings file. The exit's save
// (provably made: the file changed) leaves every one of them byte for byte.
TEST(JacketeerSettingsFile, StartAndExitLeaveTheUsersCopiesBesideTheSettings)
{
    Installation inst;
    const QStringList copies = {"settings.dat.backup", "settings.dat.before", "settings.dat.ABCDEF"};
    for (const QString& name : copies)
        write_bytes(inst.program_dir() + "/" + name, "the user's own copy: " + name.toUtf8());
    const QByteArray before = read_bytes(settings_e2e_path(inst));

    inst.set_script({"do: menu mnu_file_exit"});
    ASSERT_EQ(inst.run("jacketeer"), 0);
    const QStringList log = inst.log_lines();
    ASSERT_GE(index_of_prefix(log, "exit: 0"), 0) << log.join('\n').toStdString();
    EXPECT_NE(read_bytes(settings_e2e_path(inst)), before) << "the save at exit ran";
    EXPECT_TRUE(log.filter("prompt: ").isEmpty()) << log.join('\n').toStdString();
    for (const QString& name : copies)
        EXPECT_EQ(read_bytes(inst.program_dir() + "/" + name), "the user's own copy: " + name.toUtf8())
            << name.toStdString();
}

// A settings file its own user may write but not read (mode 0200): the run
// goes on with defaults, says so, and the file's settings survive the exit,
// kept aside under a dated name.
TEST(JacketeerSettingsFile, SettingsTheUserCannotReadAreNotReplacedByDefaults)
{
    Installation inst;
    const QString path = settings_e2e_path(inst);
    const QByteArray own = settings_e2e_with_fold_lines(inst);
    ASSERT_FALSE(own.isEmpty());
    write_bytes(path, own);
    inst.set_script({"do: menu mnu_file_exit"});
    ASSERT_TRUE(settings_e2e_hand_over(inst.root()));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);

    ASSERT_EQ(settings_e2e_run_as_ordinary_user(inst, "jacketeer"), 0);
    const QStringList log = inst.log_lines();
    ASSERT_GE(index_of_prefix(log, "exit: 0"), 0) << log.join('\n').toStdString();
    EXPECT_GE(index_of_prefix(log, "prompt: Your settings could not be read from \"" + QDir::toNativeSeparators(path) +
                                       "\": " + QString::fromLocal8Bit(std::strerror(EACCES))),
              0)
        << log.join('\n').toStdString();

    const QStringList kept = QDir(inst.program_dir()).entryList({"settings.dat.unreadable-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << log.join('\n').toStdString();
    const QByteArray kept_bytes = read_bytes(inst.program_dir() + "/" + kept.first());
    EXPECT_EQ(kept_bytes, own);
    const std::optional<QByteArray> plain = decipher_settings_bytes(kept_bytes);
    ASSERT_TRUE(plain.has_value());
    EXPECT_TRUE(plain->contains("FoldLines=True"));
    EXPECT_NE(read_bytes(path), own);
}

// settings.dat as a link to another file of the folder: the exit does not
// write through it and says why; the linked file keeps its bytes and mode.
TEST(JacketeerSettingsFile, ASettingsFileThatIsALinkIsNotWrittenThrough)
{
    Installation inst;
    const QString path = settings_e2e_path(inst);
    const QString linked = inst.program_dir() + "/my-settings.dat";
    const QByteArray own = settings_e2e_with_fold_lines(inst);
    ASSERT_FALSE(own.isEmpty());
    write_bytes(linked, own);
    ASSERT_EQ(::chmod(QFile::encodeName(linked).constData(), 0640), 0);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(linked, path));

    inst.set_script({"do: menu mnu_file_exit"});
    ASSERT_EQ(inst.run("jacketeer"), 0);
    const QStringList log = inst.log_lines();
    ASSERT_GE(index_of_prefix(log, "exit: 0"), 0) << log.join('\n').toStdString();
    EXPECT_GE(index_of_prefix(log, "prompt: Your settings could not be saved to \"" + QDir::toNativeSeparators(path) +
                                       "\": is a link"),
              0)
        << log.join('\n').toStdString();
    EXPECT_EQ(read_bytes(linked), own);
    EXPECT_EQ(settings_e2e_mode(linked), mode_t(0640));
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), linked);
}

}  // namespace
