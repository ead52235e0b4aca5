// The real jacketeer program facing files and registry values that a user, a
// crash or a damaged installation left in a state the program never writes.

#include "app/app_version.h"
#include "app/cls_blowfish.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "platform/atomic_file.h"
#include "support/file_contents.h"
#include "support/hostile_files.h"
#include "support/installation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <sys/stat.h>

namespace {

QByteArray enciphered(const QByteArray& plain, const QString& key)
{
    QByteArray bytes = plain;
    clsBlowfish cipher;
    cipher.EncryptByte(bytes, key);
    return bytes;
}

QStringList kept_settings(const Installation& inst)
{
    return QDir(inst.program_dir()).entryList({"settings.dat.unreadable-*"}, QDir::Files | QDir::Hidden);
}

int count_prefix(const QStringList& lines, const QString& prefix)
{
    int n = 0;
    for (const QString& l : lines)
        n += l.startsWith(prefix) ? 1 : 0;
    return n;
}

// An installation of this version that this user has run before: the start
// keeps the user's stored values instead of writing first-start defaults.
void mark_known_user()
{
    const QString key = reg_keys::jacketeer;
    reg_create_key(HKEY_LOCAL_MACHINE, key);
    reg_set_value(HKEY_LOCAL_MACHINE, key, "installed", "1");
    reg_set_value(HKEY_LOCAL_MACHINE, key, "version", app_version::text());
    reg_create_key(HKEY_CURRENT_USER, key);
    reg_set_value(HKEY_CURRENT_USER, key, "existing_user", "1");
    reg_set_value(HKEY_CURRENT_USER, key, "user_language", "English");
}

TEST(JacketeerSettingsFile, UndecipherableSettingsAreKeptAsideAndNeverOverwritten)
{
    Installation inst;
    // Settings written under a key this installation does not hold: an FTP
    // account and counters the user would lose.
    const QByteArray foreign = enciphered("[FTP_INFORMATION]\r\nFTP_Host=ftp.example.org\r\nFTP_Password=secret\r\n"
                                          "[TOTAL_STATS]\r\nDownloads=412\r\n",
                                          "1OTHERK");
    write_bytes(inst.program_dir() + "/settings.dat", foreign);

    inst.set_script({"do: menu mnu_file_exit"});
    ASSERT_EQ(inst.run("jacketeer"), 0);
    const QStringList log = inst.log_lines();

    // Kept whole under a dated name, private, and the user told once where.
    const QStringList kept = kept_settings(inst);
    ASSERT_EQ(kept.size(), 1) << log.join('\n').toStdString();
    const QString kept_path = inst.program_dir() + "/" + kept.first();
    EXPECT_EQ(read_bytes(kept_path), foreign);
    EXPECT_TRUE(QRegularExpression("^settings\\.dat\\.unreadable-\\d{8}-\\d{6}$").match(kept.first()).hasMatch());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(kept_path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(count_prefix(log, "prompt: Your settings could not be read"), 1) << log.join('\n').toStdString();
    EXPECT_GE(index_of_prefix(log, "prompt: Your settings could not be read from \"" +
                                       QDir::toNativeSeparators(inst.program_dir() + "/settings.dat")),
              0);
    EXPECT_TRUE(log.filter("prompt: ").join('\n').contains(kept.first()));
    // The program ran on defaults and wrote its own file at exit.
    EXPECT_GE(index_of_prefix(log, "stage: Loading...Load Complete"), 0);
    EXPECT_GE(index_of_prefix(log, "exit: 0"), 0);
    EXPECT_NE(read_bytes(inst.program_dir() + "/settings.dat"), foreign);

    // A second run finds readable settings: no message, and the kept file
    // is still there as it was.
    QFile::remove(inst.log_path());
    inst.set_script({"do: menu mnu_file_exit"});
    ASSERT_EQ(inst.run("jacketeer"), 0);
    EXPECT_EQ(count_prefix(inst.log_lines(), "prompt: Your settings could not be read"), 0);
    EXPECT_EQ(kept_settings(inst), kept);
    EXPECT_EQ(read_bytes(kept_path), foreign);
}

TEST(JacketeerSettingsFile, StrayTemporaryOfACrashedSaveIsRemovedAtTheNextSave)
{
    // No settings file before: the exit writes it.
    Installation inst(Installation::Start::first);
    // What a save cut short by a crash leaves: the writer's own hidden
    // temporary beside the file.
    const QString stray = inst.program_dir() + "/.settings.dat.jk-part-a1b2c3d4";
    write_bytes(stray, "half a settings file");
    ASSERT_TRUE(is_atomic_write_temporary(QFileInfo(stray).fileName(), "settings.dat"));
    // Names that only look alike are the user's: they stay.
    const QStringList users = {inst.program_dir() + "/settings.dat.a1B2c3",
                               inst.program_dir() + "/settings.dat.notours1"};
    for (const QString& path : users)
        write_bytes(path, "x");
    inst.set_script({"do: menu mnu_file_exit"});
    ASSERT_EQ(inst.run("jacketeer"), 0);
    EXPECT_TRUE(QFileInfo::exists(inst.program_dir() + "/settings.dat"));
    EXPECT_FALSE(QFileInfo::exists(stray));
    for (const QString& path : users)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

// Each file that the start-up reads, replaced by a FIFO (whose open would
// wait for a writer for ever) or by a link to an endless file of the test's
// folder: the program reaches a message or the end of its start-up within
// seconds.
TEST(JacketeerStartup, FifoOrEndlessFileInPlaceOfAStartupFileNeverHangs)
{
    struct Target {
        const char* name;
        QString (*path)(const Installation&);
    } targets[] = {
        {"settings.dat", [](const Installation& i) { return i.program_dir() + "/settings.dat"; }},
        {"language.dat", [](const Installation& i) { return i.program_dir() + "/language.dat"; }},
        {"site.ini", [](const Installation& i) { return i.program_dir() + "/site.ini"; }},
        {"cover_list.dat", [](const Installation& i) { return i.program_dir() + "/cover_list.dat"; }},
        {"swatch file", [](const Installation& i) { return i.program_dir() + "/swatches/Default.swt"; }},
        {"Filtercovers.dat", [](const Installation& i) { return i.shared_dir() + "/Filtercovers.dat"; }},
        {"Templates.dat", [](const Installation& i) { return i.shared_dir() + "/Templates.dat"; }},
    };
    for (const Target& t : targets) {
        for (const bool fifo : {true, false}) {
            SCOPED_TRACE(std::string(t.name) + (fifo ? " as a FIFO" : " as a link to an endless file"));
            Installation inst;
            const QString path = t.path(inst);
            QFile::remove(path);
            if (fifo) {
                ASSERT_TRUE(make_hostile_file(HostileFile::fifo, path));
            } else {
                const QString endless = inst.root() + "/endless";
                ASSERT_TRUE(make_hostile_file(HostileFile::endless, endless));
                ASSERT_TRUE(QFile::link(endless, path));
            }
            inst.set_script({"do: menu mnu_file_exit"});
            // A program that hangs never ends on its own; the bound only
            // keeps a failing run from holding the suite (a fatal guard
            // ends the run too, as a crash).
            auto p = inst.start("jacketeer");
            const bool ended = p->waitForFinished(120000);
            if (!ended) {
                p->kill();
                p->waitForFinished(2000);
            }
            const QStringList log = inst.log_lines();
            EXPECT_TRUE(ended) << "did not end\n" << log.join('\n').toStdString();
            const bool reached = index_of_prefix(log, "stage: Loading...Load Complete") >= 0 ||
                                 index_of_prefix(log, "prompt: ") >= 0 || index_of_prefix(log, "guard: ") >= 0;
            EXPECT_TRUE(reached) << log.join('\n').toStdString();
        }
    }
}

// A FIFO or an endless file named as a picture, taken the three ways a
// picture reaches a cover window: on the command line, by File > Open Cover
// and dropped on a cover window. The program says why it cannot read it,
// and takes the next command: the report after the message is written and
// the exit is an ordinary one.
TEST(JacketeerCoverRoad, FifoOrEndlessPictureGivesAMessageAndTheProgramStaysUsable)
{
    enum class Road { command_line, open_cover, drop };
    const struct {
        Road road;
        const char* name;
    } roads[] = {
        {Road::command_line, "command line"},
        {Road::open_cover, "File > Open Cover"},
        {Road::drop, "a drop on a cover window"},
    };
    const QString cannot_read = "prompt: The picture could not be read.";
    for (const auto& road : roads) {
        for (const char* name : {"cover.jpg", "cover.png", "cover.tga"}) {
            for (const HostileFile kind : {HostileFile::fifo, HostileFile::endless}) {
                SCOPED_TRACE(std::string(name) + " as " + hostile_name(kind) + " by " + road.name);
                Installation inst;
                const QString path = inst.root() + "/" + name;
                ASSERT_TRUE(make_hostile_file(kind, path));
                QStringList args;
                QStringList script;
                switch (road.road) {
                case Road::command_line:
                    args = {path};
                    break;
                case Road::open_cover:
                    script = {"open: " + path, "do: menu mnu_file_open_cover"};
                    break;
                case Road::drop:
                    script = {"do: menu mnu_file_new_cover", "do: drop " + path};
                    break;
                }
                script << "do: report windows"
                       << "do: menu mnu_file_exit";
                inst.set_script(script);
                // A program that hangs never ends on its own; the bound only
                // keeps a failing run from holding the suite.
                auto p = inst.start("jacketeer", args);
                const bool ended = p->waitForFinished(120000);
                if (!ended) {
                    p->kill();
                    p->waitForFinished(2000);
                }
                const QStringList log = inst.log_lines();
                const std::string shown = log.join('\n').toStdString();
                ASSERT_TRUE(ended) << "did not end\n" << shown;
                EXPECT_EQ(p->exitStatus(), QProcess::NormalExit) << shown;
                EXPECT_EQ(p->exitCode(), 0) << shown;

                // The Open dialog itself takes only files: a FIFO is not
                // found there, and the dialog comes again (unanswered: no
                // file chosen). Everything else reaches the picture reader,
                // which names why in the log pane. A ".jpg" is read as it
                // is, before a window is opened for it; the other endings
                // are converted first. Either failure shows the message.
                const bool dialog_refuses = road.road == Road::open_cover && kind == HostileFile::fifo;
                const QString why = kind == HostileFile::fifo ? "not a regular file" : "larger than ";
                // A line of the log pane, whatever its level.
                const auto in_log_pane = [&log](const QString& text) {
                    for (int i = 0; i < log.size(); ++i)
                        if (log[i].startsWith("log: ") && log[i].contains(text))
                            return i;
                    return -1;
                };
                int message = -1;
                if (dialog_refuses) {
                    message = index_of_prefix(log, "prompt: " + path + "\\nFile not found.");
                } else if (QString(name).endsWith(".jpg")) {
                    message = index_of_prefix(log, cannot_read);
                    EXPECT_GE(in_log_pane("Could not open \"" + path + "\": " + why), 0) << shown;
                } else {
                    message = index_of_prefix(log, cannot_read);
                    EXPECT_GE(in_log_pane("Could not convert \"" + path + "\": " + why), 0) << shown;
                }
                ASSERT_GE(message, 0) << shown;
                if (!dialog_refuses)
                    EXPECT_GE(index_of_prefix(log, "refused: " + path + ": " + why), 0) << shown;
                EXPECT_GT(index_of_prefix(log, "windows: ", message), message) << shown;
                EXPECT_GE(index_of_prefix(log, "exit: 0"), 0) << shown;
                EXPECT_TRUE(QFileInfo(path).exists());
            }
        }
    }
}

// Placement values that no window ever wrote: each of them in every stored
// window and pane value. The window opens on its defaults and what goes back
// at exit is an ordinary number again.
TEST(JacketeerStartup, NonFinitePlacementValuesFallBackToDefaults)
{
    const QString& main = reg_keys::main_window;
    const QString bottom = main + "\\bottom";
    const QList<QPair<QString, QString>> stored = {
        {main, "top"},
        {main, "left"},
        {main, "width"},
        {main, "height"},
        {bottom, "logs_left"},
        {bottom, "preview_left"},
        {bottom, "assets_left"},
        {bottom, "bottom_height"},
        {reg_keys::main_window_dlbar, "width"},
    };
    for (const char* bad : {"nan", "inf", "-inf", "1e30", "-1e30"}) {
        SCOPED_TRACE(bad);
        Installation inst;
        mark_known_user();
        for (const auto& [key, name] : stored) {
            reg_create_key(HKEY_CURRENT_USER, key);
            reg_set_value(HKEY_CURRENT_USER, key, name, bad);
        }
        inst.set_script({"do: menu mnu_file_exit"});
        ASSERT_EQ(inst.run("jacketeer"), 0) << inst.log_lines().join('\n').toStdString();
        for (const auto& [key, name] : stored) {
            const QString text = reg_get_text(HKEY_CURRENT_USER, key, name);
            bool ok = false;
            const double v = QLocale::c().toDouble(text, &ok);
            EXPECT_TRUE(ok && std::isfinite(v) && std::abs(v) < 1e6)
                << key.toStdString() << "\\" << name.toStdString() << " = " << text.toStdString();
        }
    }
}

}  // namespace
