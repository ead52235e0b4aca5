// Every kind of save and download of the real main program (with the real
// Varevu for the downloads) into a folder on a disk filled to its last
// block: a 3 MB tmpfs of the test's own (support/small_disk.h), on which
// every write fails with the system's own "No space left on device". Each
// says that reason where the user reads it (a message, the status line or
// the log) and with it that the old file is kept; the old file stays whole,
// the writer leaves nothing of its own there, and `jreg get` still answers
// from the registry store the programs used meanwhile (the store stays on
// the installation's disk: the request values of a download are written
// there). Freshen's download on
// such a disk is tested with Freshen's own fixture (tests/freshen).

#include "support/editor_e2e.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/program_run.h"
#include "support/site_files.h"
#include "support/small_disk.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <memory>
#include <optional>

namespace {

const qint64 k_disk_bytes = qint64{3} * 1024 * 1024;

class FullDisk : public EditorEndToEnd {
protected:
    void SetUp() override
    {
        EditorEndToEnd::SetUp();
        if (!inst)
            return;
        server = serve_main_web_host(*inst);
        ASSERT_TRUE(server->running()) << server->error().toStdString();
    }

    void TearDown() override
    {
        server.reset();
        EditorEndToEnd::TearDown();
    }

    std::unique_ptr<LocalHttpServer> server;
};

// The hidden files of the shared writer in folder.
QStringList writer_files(const QString& folder)
{
    return QDir(folder).entryList({".*.jk-part-*"}, QDir::Files | QDir::Hidden | QDir::System);
}

TEST_F(FullDisk, EachSaveAndDownloadSaysWhyKeepsTheOldFileAndTheStoreAnswers)
{
    const QString reason = qt_error_string(ENOSPC);
    const QString small = inst->root() + "/small";
    const QString picture = inst->root() + "/picture.png";
    ASSERT_TRUE(quarters(QSize(600, 400), Qt::red, Qt::green, Qt::blue, Qt::yellow).save(picture));
    const QString print_list = inst->root() + "/three.zpl";
    write_bytes(print_list, "Download on the Fly\r\nThe Matrix\r\nHeat\r\n");
    server->put("/content/jacketeersoft/clist.txt",
                read_bytes(QString(JK_SOURCE_DIR) + "/data/stand-in/content/jacketeersoft/clist.txt"));
    server->put("/content/jacketeersoft/dvd/The_Long_Road_full.jpg",
                titled_jpeg(QSize(1075, 725), "The Long Road", QColor(40, 40, 70), QColor(200, 190, 220)));

    struct Row {
        QString name;
        QString disk;                   // the folder the small disk is mounted on
        QString target;                 // the file the save or download writes
        std::optional<QByteArray> old;  // put there before the disk is filled
        Start start;
        QStringList steps;
        QStringList arguments = {};
        QString said_in;  // the kind of test-log line that says the reason
        // What the same line says was kept, where a file was there before.
        QString kept = QStringLiteral("The file that was there is kept as it was.");
    };
    QList<Row> rows;
    const struct {
        int filter;
        const char* ending;
    } formats[] = {
        {1, "jpg"}, {2, "png"},  {3, "psd"}, {4, "tif"}, {5, "pcx"},
        {6, "tga"}, {7, "wbmp"}, {8, "bmp"}, {9, "wmf"}, {10, "emf"},
    };
    for (const auto& f : formats) {
        rows.append({.name = QString("picture saved as ") + f.ending,
                     .disk = small,
                     .target = small + "/saved." + f.ending,
                     .old = "the old picture, which must stay whole",
                     .start = Start{.catalogue_current = true, .picture = picture},
                     .steps = {"save_filter: " + QString::number(f.filter), "save: " + small + "/saved",
                               "do: menu mnu_file_save", "do: menu mnu_file_exit"},
                     .said_in = "prompt: "});
    }
    rows.append({.name = "wanted list",
                 .disk = small,
                 .target = small + "/mylist.zcn",
                 .old = "1,Alien,True\r\n2,Brazil,False\r\n",
                 .start = Start{.image_tool = ImageTool::off, .catalogue_current = true},
                 .steps = {"do: menu mnu_tool_cneeded", "do: needed menu mnu_open", "open: " + small + "/mylist.zcn",
                           "do: needed type txt_id 7", "do: needed type txt_needed Zardoz", "do: press cmd_add",
                           "do: needed menu mnu_save", "do: needed menu mnu_exit", "do: menu mnu_file_exit",
                           // The failed save's message, then the question at the window's close: the
                           // list the disk cannot take is given up.
                           "message: OK", "message: No"},
                 .said_in = "prompt: "});
    rows.append({.name = "print list",
                 .disk = small,
                 .target = small + "/again.zpl",
                 .old = "Download on the Fly\r\nAlien\r\n",
                 .start = Start{.image_tool = ImageTool::off,
                                .settings = {"Downloads=True", "File_Browser=False"},
                                .catalogue_current = true},
                 .steps = {"save: " + small + "/again.zpl", "do: menu mnu_file_save_as", "do: menu mnu_file_exit"},
                 .arguments = {print_list},
                 .said_in = "prompt: "});
    rows.append({.name = "settings",
                 .disk = inst->program_dir(),
                 .target = inst->program_dir() + "/settings.dat",
                 .start = Start{.image_tool = ImageTool::off, .catalogue_current = true},
                 .steps = {"do: menu mnu_tool_options", "do: on-modal press cmd_save 1", "do: menu mnu_file_exit"},
                 .said_in = "prompt: ",
                 .kept = "The settings file was left as it was."});
    rows.append(
        {.name = "cover download",
         .disk = inst->covers_dir() + "/DVD",
         .target = inst->covers_dir() + "/DVD/The_Long_Road_full.jpg",
         .start = Start{.image_tool = ImageTool::off, .catalogue_current = true},
         .steps = {"do: menu mnu_view_download", "do: choose cmb_type DVD", "do: choose cmb_letter Complete List",
                   "do: click lst_covers The Long Road", "do: press cmd_download",
                   "do: wait-log 60 status: The download failed", "do: menu mnu_file_exit"},
         .said_in = "log: "});
    rows.append({.name = "catalogue download",
                 .disk = inst->program_dir(),
                 .target = inst->program_dir() + "/cover_list.dat",
                 .start = Start{.image_tool = ImageTool::off, .catalogue_current = true},
                 .steps = {"do: menu mnu_file_update", "do: wait-log 60 status: The cover list could not be updated",
                           "do: menu mnu_file_exit"},
                 .said_in = "status: ",
                 .kept = "The cover list that was there is kept as it was."});

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        write_editor_settings(row.start);
        if (row.old)
            write_bytes(row.target, *row.old);
        QDir().mkpath(row.disk);
        const std::unique_ptr<SmallDisk> disk = small_disk_holding(row.disk, k_disk_bytes);
        ASSERT_TRUE(disk->mounted()) << disk->error().toStdString();
        const QByteArray before = read_bytes(row.target);
        ASSERT_EQ(before.isEmpty(), !row.old.has_value() && !QFileInfo::exists(row.target));
        ASSERT_TRUE(disk->fill());

        const QStringList log = run(opening_steps(row.start) + row.steps, row.arguments, {.timeout_ms = 120000});
        const std::string all = log.join('\n').toStdString();
        EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
        QStringList said;
        for (const QString& line : lines(log, row.said_in))
            if (line.contains(reason))
                said << line;
        EXPECT_FALSE(said.isEmpty()) << all;
        // With the reason, what was kept: the old file whole.
        if (!before.isEmpty())
            EXPECT_FALSE(said.filter(row.kept).isEmpty()) << all;
        EXPECT_EQ(read_bytes(row.target), before);
        EXPECT_EQ(writer_files(row.disk), QStringList{});

        const ProgramRun got =
            run_program(built_program("jreg"), {"get", "HKLM", "Software\\Tessaly\\Jacketeer", "version"});
        EXPECT_EQ(got.exit_code, 0) << got.stderr_text.toStdString();
        EXPECT_FALSE(got.stdout_bytes.trimmed().isEmpty());
    }
}

}  // namespace
