// The real jacketeer program at a first installation, an upgrade and an
// ordinary start: which file types it leaves registered in the classes root.

#include "app/app_version.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "platform/desktop_mirror.h"
#include "platform/registry_store.h"
#include "preferences/classes_root.h"
#include "support/installation.h"
#include "support/file_contents.h"
#include "support/site_files.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>

namespace {

const QStringList k_image_extensions = {".bmp", ".dib", ".rle", ".emf",  ".gif",  ".ico", ".jpg", ".jpeg",
                                        ".pbm", ".pcd", ".pcx", ".pgm",  ".png",  ".ppm", ".psd", ".psp",
                                        ".sgi", ".tga", ".tif", ".tiff", ".wbmp", ".wmf"};

void set(std::uint32_t root, const QString& key, const QString& name, const QString& value)
{
    reg_create_key(root, key);
    reg_set_value(root, key, name, value);
}

// An earlier installation of the given version that this user has run.
void record_installation(const QString& version)
{
    set(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, "installed", "1");
    set(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, "version", version);
    set(HKEY_CURRENT_USER, reg_keys::jacketeer, "existing_user", "1");
}

// Settings as the run before left them, with the integration window's three
// choices.
void write_shell_settings(bool choices)
{
    const QString b = choices ? "True" : "False";
    write_settings("[REGISTRATION]\r\nLast_Update=" + QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss") +
                   "\r\n\r\n[SETTINGS]\r\nList_Frequency=0\r\n\r\n[Languages]\r\nEnglish=True\r\n\r\n"
                   "[SHELL_EXTENSIONS]\r\nEXT_Open=" +
                   b + "\r\nEXT_Print=" + b + "\r\nDefault_APP=" + b + "\r\n");
}

// .jpg registered by an earlier run with the three verbs; .jpeg not.
void register_jpg(const QString& program)
{
    const QString open = "\"" + program + "\" \"%1\"";
    set(HKEY_CLASSES_ROOT, ".jpg", QString(), "Jacketeer.jpg");
    set(HKEY_CLASSES_ROOT, "Jacketeer.jpg\\shell\\Open\\command", QString(), open);
    set(HKEY_CLASSES_ROOT, "Jacketeer.jpg\\shell\\ZebNOpen", QString(), "Open With Jacketeer");
    set(HKEY_CLASSES_ROOT, "Jacketeer.jpg\\shell\\ZebNOpen\\command", QString(), open);
    set(HKEY_CLASSES_ROOT, "Jacketeer.jpg\\shell\\Jacketeer", QString(), "Jacketeer NOW");
    set(HKEY_CLASSES_ROOT, "Jacketeer.jpg\\shell\\Jacketeer\\command", QString(), "\"" + program + "\" /p \"%1\"");
}

void run_until_ready(Installation& inst)
{
    auto p = inst.start("jacketeer");
    ASSERT_TRUE(inst.wait_for_log("ready: ", 20000)) << inst.log_lines().join('\n').toStdString();
    p->kill();
    p->waitForFinished(5000);
}

TEST(ShellRegistrationAtStart, FreshInstallationRegistersTheOwnTypesAndNoImageType)
{
    Installation inst;
    run_until_ready(inst);
    const QString open = "\"" + inst.program_dir() + "/jacketeer\" \"%1\"";
    for (const QString ext : {".zcn", ".zpl"}) {
        EXPECT_EQ(default_text(ext), "Jacketeer" + ext);
        EXPECT_EQ(default_text("Jacketeer" + ext + "\\shell\\Open\\command"), open);
    }
    for (const QString& ext : k_image_extensions) {
        EXPECT_FALSE(key_exists(ext)) << ext.toStdString();
        EXPECT_FALSE(key_exists("Jacketeer" + ext)) << ext.toStdString();
    }
    // The desktop's files, in the test's own data folder: the two list types
    // declared and opened by the program; no image type among them.
    QFile package(desktop_mirror::mime_package_path());
    ASSERT_TRUE(package.open(QIODevice::ReadOnly)) << package.fileName().toStdString();
    const QByteArray declared = package.readAll();
    EXPECT_TRUE(declared.contains("application/x-jacketeer-zcn")) << declared.toStdString();
    EXPECT_TRUE(declared.contains("application/x-jacketeer-zpl")) << declared.toStdString();
    QFile entry(desktop_mirror::files_entry_path());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly)) << entry.fileName().toStdString();
    const QByteArray files = entry.readAll();
    EXPECT_TRUE(files.contains("application/x-jacketeer-zcn;")) << files.toStdString();
    EXPECT_FALSE(files.contains("image/")) << files.toStdString();
}

TEST(ShellRegistrationAtStart, UpgradeAppliesTheImageTypesWithTheUsersChoices)
{
    struct Case {
        const char* name;
        QString recorded_version;
        bool choices;  // EXT_Open, EXT_Print, Default_APP
        bool applied;  // the image types read back and written again
    } cases[] = {
        {"upgrade, choices on", "1.0.0", true, true},
        {"upgrade, choices off", "1.0.0", false, true},
        {"ordinary start", app_version::text(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation inst;
        record_installation(c.recorded_version);
        write_shell_settings(c.choices);
        const QString program = inst.program_dir() + "/jacketeer";
        register_jpg(program);
        set(HKEY_CLASSES_ROOT, ".png", QString(), "OtherApp.png");
        run_until_ready(inst);

        // The verbs follow the user's choices at an upgrade, and stay as
        // they were otherwise. The row's other extension, registered to
        // nobody, is not taken over.
        EXPECT_FALSE(key_exists(".jpeg"));
        EXPECT_FALSE(key_exists("Jacketeer.jpeg"));
        const bool verbs = c.applied ? c.choices : true;
        const QString shell = "Jacketeer.jpg\\shell\\";
        EXPECT_EQ(key_exists(shell + "Open\\command"), verbs);
        EXPECT_EQ(key_exists(shell + "ZebNOpen\\command"), verbs);
        EXPECT_EQ(key_exists(shell + "Jacketeer\\command"), verbs);
        EXPECT_EQ(default_text(".png"), "OtherApp.png");
        EXPECT_FALSE(key_exists("Jacketeer.png"));
    }
}

// .jpg registered to the program and .jpeg to another one, with the user's
// choices all on: an upgrade writes .jpg again as it was and leaves .jpeg,
// its class and everything else of the classes root as they were.
TEST(ShellRegistrationAtStart, UpgradeLeavesAnotherProgramsExtensionOfATickedRowAsItWas)
{
    Installation inst;
    record_installation("1.0.0");
    write_shell_settings(true);
    const QString program = inst.program_dir() + "/jacketeer";
    register_jpg(program);
    set(HKEY_CLASSES_ROOT, ".jpeg", QString(), "OtherApp.jpeg");
    set(HKEY_CLASSES_ROOT, ".jpeg", "Content Type", "image/jpeg");
    set(HKEY_CLASSES_ROOT, "OtherApp.jpeg\\shell\\open\\command", QString(), "other \"%1\"");
    // The own types as the installation registers them.
    for (const QString ext : {".zcn", ".zpl"}) {
        set(HKEY_CLASSES_ROOT, ext, QString(), "Jacketeer" + ext);
        set(HKEY_CLASSES_ROOT, "Jacketeer" + ext + "\\shell\\Open\\command", QString(), "\"" + program + "\" \"%1\"");
    }
    const ClassesRootTree before = classes_root_snapshot();
    ASSERT_TRUE(before.contains("OtherApp.jpeg\\shell\\open\\command"));

    // "ready" comes after the upgrade's pass over the image types.
    run_until_ready(inst);
    EXPECT_EQ(classes_root_snapshot(), before);
    EXPECT_EQ(default_text(".jpeg"), "OtherApp.jpeg");
}

// The user's mimeapps.list, with another program as the desktop's default
// for JPEG images.
const QByteArray k_users_defaults = "[Default Applications]\n"
                                    "image/jpeg=org.gnome.eog.desktop;\n"
                                    "text/plain=org.gnome.TextEditor.desktop;\n";

// .jpg ours with every verb, .jpeg another program's, the user's choices all
// on and another program the desktop's default for JPEG. Neither an upgrade
// start nor Tools > File Association closed with OK without a change takes
// anything of the other program's: .jpeg and its class stay as they were,
// and so does the user's default line; JPEG is still among the types the
// program opens.
TEST(ShellRegistrationAtStart, NeitherAnUpgradeNorAnUnchangedOkTakesAnotherProgramsTypeOrDefault)
{
    struct Case {
        const char* name;
        QString recorded_version;
        QStringList script;
    } cases[] = {
        {"upgrade start", "1.0.0", {}},
        {"File Association closed with OK",
         app_version::text(),
         {"do: menu mnu_tool_assoc", "do: on-modal press cmd_task 1", "do: menu mnu_file_exit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation inst;
        record_installation(c.recorded_version);
        write_shell_settings(true);
        const QString program = inst.program_dir() + "/jacketeer";
        register_jpg(program);
        set(HKEY_CLASSES_ROOT, ".jpeg", QString(), "OtherApp.jpeg");
        set(HKEY_CLASSES_ROOT, "OtherApp.jpeg\\shell\\open\\command", QString(), "other \"%1\"");
        for (const QString ext : {".zcn", ".zpl"}) {
            set(HKEY_CLASSES_ROOT, ext, QString(), "Jacketeer" + ext);
            set(HKEY_CLASSES_ROOT, "Jacketeer" + ext + "\\shell\\Open\\command", QString(),
                "\"" + program + "\" \"%1\"");
        }
        write_bytes(desktop_mirror::mimeapps_path(), k_users_defaults);
        const ClassesRootTree before = classes_root_snapshot();

        if (c.script.isEmpty()) {
            // "ready" comes after the upgrade's pass over the image types.
            run_until_ready(inst);
        } else {
            inst.set_script(c.script);
            EXPECT_EQ(inst.run("jacketeer"), 0) << inst.log_lines().join('\n').toStdString();
            EXPECT_TRUE(inst.log_lines().contains("modal: Jacketeer File Association press cmd_task 1"))
                << inst.log_lines().join('\n').toStdString();
        }
        EXPECT_EQ(default_text(".jpeg"), "OtherApp.jpeg");
        EXPECT_FALSE(key_exists("Jacketeer.jpeg"));
        EXPECT_EQ(classes_root_snapshot(), before);
        // The registration reached the desktop: its entry opens JPEG.
        EXPECT_TRUE(read_bytes(desktop_mirror::files_entry_path()).contains("MimeType=") &&
                    read_bytes(desktop_mirror::files_entry_path()).contains("image/jpeg;"))
            << read_bytes(desktop_mirror::files_entry_path()).toStdString();
        // The user's lines stay byte for byte; only the program's own list
        // types, which no other program opens, get their lines.
        EXPECT_EQ(read_bytes(desktop_mirror::mimeapps_path()),
                  k_users_defaults + "application/x-jacketeer-zcn=jacketeer-files.desktop;\n"
                                     "application/x-jacketeer-zpl=jacketeer-files.desktop;\n")
            << read_bytes(desktop_mirror::mimeapps_path()).toStdString();
    }
}

// Asked for, the desktop's default is ours: the default box ticked in the
// window and OK put the program first on the JPEG line, and keep the other
// program's name after it.
TEST(ShellRegistrationAtStart, TheDefaultBoxTickedInTheWindowMakesTheProgramTheDesktopsDefault)
{
    Installation inst;
    record_installation(app_version::text());
    write_shell_settings(false);
    register_jpg(inst.program_dir() + "/jacketeer");
    write_bytes(desktop_mirror::mimeapps_path(), k_users_defaults);
    inst.set_script({"do: menu mnu_tool_assoc", "do: on-modal tab 2", "do: on-modal check chk_makedefault on",
                     "do: on-modal press cmd_task 1", "do: menu mnu_file_exit"});
    EXPECT_EQ(inst.run("jacketeer"), 0) << inst.log_lines().join('\n').toStdString();
    EXPECT_EQ(read_bytes(desktop_mirror::mimeapps_path()), "[Default Applications]\n"
                                                           "image/jpeg=jacketeer-files.desktop;org.gnome.eog.desktop;\n"
                                                           "text/plain=org.gnome.TextEditor.desktop;\n")
        << inst.log_lines().join('\n').toStdString();
    EXPECT_FALSE(key_exists(".jpeg"));
}

// The desktop's entry for the list files, written by the real program
// installed in a folder named "my $dir", starts that program on a file whose
// name has a blank: the folder breaks nothing and the file arrives whole.
TEST(ShellRegistrationAtStart, TheDesktopStartsTheProgramOfAnAwkwardFolderWithTheFileWhole)
{
    Installation inst;
    const QString folder = inst.root() + "/my $dir";
    ASSERT_TRUE(QFile::link(inst.program_dir(), folder));
    inst.set_environment("JACKETEER_PROGRAM_DIR", folder);
    run_until_ready(inst);
    QFile entry(desktop_mirror::files_entry_path());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly)) << entry.fileName().toStdString();
    EXPECT_TRUE(entry.readAll().contains("Exec=\"" + inst.root().toUtf8() + "/my \\\\$dir/jacketeer\" %f\n"));

    const QString list = inst.root() + "/a b.zpl";
    write_bytes(list, "Download on the Fly\r\nThe Matrix\r\n");
    inst.set_script({"do: menu mnu_file_exit"});
    // The program outlives gio and keeps its output: files, not pipes that
    // close when gio ends.
    QProcess gio;
    gio.setProcessEnvironment(inst.environment());
    const QString output = inst.root() + "/gio-output.txt";
    gio.setStandardOutputFile(output);
    gio.setStandardErrorFile(output, QIODevice::Append);
    gio.start("gio", {"launch", desktop_mirror::files_entry_path(), list});
    ASSERT_TRUE(gio.waitForFinished(20000));
    EXPECT_EQ(gio.exitCode(), 0) << read_bytes(output).toStdString();
    ASSERT_TRUE(inst.wait_for_log("command-line: " + list, 20000)) << inst.log_lines().join('\n').toStdString();
    EXPECT_TRUE(inst.wait_for_log("exit: 0", 20000)) << inst.log_lines().join('\n').toStdString();
}

}  // namespace
