// The real jacketeer on a virtual display: Tools > Options with a look at
// every tab and the folder chooser, the logging box unticked and a covers
// folder of the user's own chosen, and saved;
// Help > About and Help > Contents opened and closed; Tools > File
// Association with JPEG ticked and OK. The windows are kept as pictures in
// the build folder's artifacts/preferences.

#include "support/file_contents.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/site_files.h"
#include "support/temp_root.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

namespace {

using PreferencesOnScreen = ProgramEndToEnd;

QString settings_text()
{
    QProcess show;
    show.start(built_program("jsettings"), {"show"});
    if (!show.waitForFinished(10000) || show.exitCode() != 0)
        return {};
    return QString::fromLatin1(show.readAllStandardOutput());
}

TEST_F(PreferencesOnScreen, OptionsSavesTheUntickedLoggingBoxAboutAndContentsOpenAndClose)
{
    // The logging pane shown at the start and the program's own covers
    // folder in use, as the user had them (the first key of a name counts).
    QString before = settings_text();
    ASSERT_TRUE(before.contains("[SETTINGS]\r\n")) << before.toStdString();
    before.replace("[SETTINGS]\r\n", "[SETTINGS]\r\nShow_Logging=True\r\nUse_Default_Path=False\r\n");
    write_settings(before);
    const QString covers = inst->root() + "/mycovers";
    ASSERT_TRUE(QDir().mkpath(covers));
    const QString dir = artifacts_dir("preferences");
    QStringList pictures;
    QStringList script = {"do: menu mnu_tool_options"};
    for (int tab = 0; tab < 8; ++tab) {
        pictures << dir + QString("/options_tab%1.png").arg(tab);
        script << QString("do: on-modal tab %1").arg(tab) << "do: on-modal grab " + pictures.last();
    }
    pictures << dir + "/folder_chooser.png" << dir + "/about.png" << dir + "/contents.png";
    for (const QString& p : pictures)
        QFile::remove(p);
    script << "do: on-modal tab 5"
           << "do: on-modal check chk_cover_path on"
           << "do: on-modal text txt_coverpath " + covers << "do: on-modal press cmd_broswe"
           << "do: wait-log 10 folder-chooser: shown"
           << "do: on-modal grab " + pictures[8] << "do: on-modal press cmd_cancel"
           << "do: on-modal tab 4"
           << "do: on-modal text txt_password secret-word"
           << "do: on-modal tab 0"
           << "do: on-modal check chk_logging off"
           << "do: on-modal press cmd_save 1"
           << "do: menu mnu_help_about"
           << "do: on-modal grab " + pictures[9] << "do: on-modal press cmd_ok"
           << "do: menu mnu_help_contents"
           << "do: on-modal grab " + pictures[10] << "do: on-modal close"
           << "do: close";
    const QStringList log = run(script);

    for (const QString& p : pictures)
        EXPECT_FALSE(QImage(p).isNull()) << p.toStdString() << "\n" << log_text();
    const QStringList modal = lines(log, "modal: ");
    EXPECT_TRUE(modal.contains("modal: Set Path press cmd_cancel")) << log_text();
    EXPECT_TRUE(modal.contains("modal: About Jacketeer press cmd_ok")) << log_text();
    EXPECT_FALSE(log.join('\n').contains("secret-word"));
    EXPECT_EQ(lines(log, "do: ").size(), 0) << log_text();
    EXPECT_EQ(lines(log, "wait-timeout: ").size(), 0) << log_text();

    const QString saved = settings_text();
    EXPECT_TRUE(saved.contains("Show_Logging=False\r\n")) << saved.toStdString();
    // The box "Use another covers folder" ticked, and the folder typed into
    // it kept by Cancel in the chooser, saved with its closing slash.
    EXPECT_TRUE(saved.contains("Use_Default_Path=True\r\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Covers_Path=" + covers + "/\r\n")) << saved.toStdString();
}

// A batch's window stays on the screen when a cover type or an opened
// picture clears the batch flag under it: Options saved with only the
// logging box changed leaves that window where it is, and a cover window
// its picture; the Multi-Print box unticked by the user puts the batch's
// window away.
TEST_F(PreferencesOnScreen, OptionsSavedKeepsTheBatchWindowTheUserSees)
{
    // Each case from the settings the installation wrote.
    const QString settings_file = inst->program_dir() + "/settings.dat";
    const QByteArray installed = read_bytes(settings_file);
    ASSERT_FALSE(installed.isEmpty());
    const QString picture = inst->root() + "/Heat_full.jpg";
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    ASSERT_TRUE(image.save(picture, "JPEG"));
    const QStringList multi_print = {"do: menu mnu_view_download", "do: menu mnu_view_multiprint"};
    struct Case {
        const char* name;
        QStringList before;
        // The user unticks the Multi-Print box too.
        bool untick_multiprint;
    } cases[] = {
        {"a VHS cover type chosen during Multi-Print", multi_print + QStringList{"do: menu mnu_mode_vhs_full"}, false},
        {"Multi-Download switched on with a VHS cover type",
         {"do: menu mnu_mode_vhs_full", "do: menu mnu_view_download", "do: menu mnu_view_multidownload"},
         false},
        {"a picture opened during Multi-Print",
         multi_print + QStringList{"open: " + picture, "do: menu mnu_file_open_cover"}, false},
        {"the Multi-Print box unticked", multi_print, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(settings_file, installed);
        QStringList script = c.before;
        script << "do: report windows"
               << "do: menu mnu_tool_options"
               << "do: on-modal tab 0"
               << "do: on-modal check chk_logging off";
        if (c.untick_multiprint)
            script << "do: on-modal check chk_multiprint off";
        script << "do: on-modal press cmd_save 1"
               << "do: report windows"
               << "do: close";
        const QStringList log = run(script);
        QList<QStringList> shown;
        for (const QString& line : lines(log, "windows: "))
            shown << line.mid(9).split(" | ", Qt::SkipEmptyParts);
        ASSERT_EQ(shown.size(), 2) << log_text();
        EXPECT_TRUE(shown[0].contains("Multi")) << log_text();
        // The other windows as they were: a cover window keeps its picture.
        QStringList expected = shown[0];
        if (c.untick_multiprint)
            expected.removeAll("Multi");
        EXPECT_EQ(shown[1], expected) << log_text();
        EXPECT_TRUE(log.contains("modal: Options press cmd_save 1")) << log_text();
        EXPECT_EQ(lines(log, "do: ").size(), 0) << log_text();
    }
}

TEST_F(PreferencesOnScreen, FileAssociationTicksJpegAndOkRegistersItAndTellsTheDesktop)
{
    const QString dir = artifacts_dir("preferences");
    const QStringList pictures = {dir + "/file_association.png", dir + "/file_association_other.png",
                                  dir + "/file_association_context.png"};
    for (const QString& p : pictures)
        QFile::remove(p);
    const QStringList log =
        run({"do: menu mnu_tool_assoc", "do: on-modal row lv_images JPEG on", "do: on-modal grab " + pictures[0],
             "do: on-modal tab 1", "do: on-modal grab " + pictures[1], "do: on-modal tab 2",
             "do: on-modal grab " + pictures[2], "do: on-modal press cmd_task 1", "do: close"});
    for (const QString& p : pictures)
        EXPECT_FALSE(QImage(p).isNull()) << p.toStdString() << "\n" << log_text();
    EXPECT_TRUE(log.contains("modal: Jacketeer File Association row lv_images JPEG on")) << log_text();
    EXPECT_TRUE(log.contains("modal: Jacketeer File Association press cmd_task 1")) << log_text();
    EXPECT_EQ(lines(log, "do: ").size(), 0) << log_text();

    // The registration, as the store's own tool reads it.
    for (const QString ext : {".jpg", ".jpeg"}) {
        QProcess jreg;
        jreg.setProcessEnvironment(inst->environment());
        jreg.start(built_program("jreg"), {"get", "HKCR", ext, ""});
        ASSERT_TRUE(jreg.waitForFinished(10000));
        EXPECT_EQ(jreg.exitCode(), 0) << ext.toStdString();
        EXPECT_EQ(QString::fromUtf8(jreg.readAllStandardOutput()).trimmed(), "Jacketeer" + ext);
    }
    // The desktop's entry for the program's files, in the test's data folder,
    // now opens JPEG images too.
    QFile entry(inst->xdg_data_home() + "/applications/jacketeer-files.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly)) << entry.fileName().toStdString();
    const QByteArray text = entry.readAll();
    EXPECT_TRUE(text.contains("image/jpeg")) << text.toStdString();
    EXPECT_FALSE(text.contains("image/png")) << text.toStdString();
    // OK was pressed on the context tab: the next opening starts there.
    const QString saved = settings_text();
    EXPECT_TRUE(saved.contains("Shell_Tab=2\r\n")) << saved.toStdString();
}

}  // namespace
