// The real jacketeer program with list files past what it reads: a wanted
// list and a print list 90 bytes over the lists' 16 MB cap, and a catalogue
// 90 bytes over its 64 MB cap, each a sparse file in the test's folder. The
// user is told why each was not read, with its size and the cap, where he
// reads it; a wanted list or print list that was not read opens nothing
// that a later Save, or the save question on closing, could write over the
// file: only a name the user gives in the Save dialog is written.

#include "library/ui/dvd_print_run.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cstdint>

namespace {

constexpr std::int64_t k_oversize_list_bytes = std::int64_t{16} * 1024 * 1024 + 90;
constexpr std::int64_t k_oversize_catalogue_bytes = std::int64_t{64} * 1024 * 1024 + 90;

// A file of head followed by zeros up to size bytes, which take no room on
// the disk; false when it could not be made.
bool write_sparse_file(const QString& path, const QByteArray& head, std::int64_t size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(head) == head.size() &&
           file.resize(size);
}

// Whether the file at path still is the sparse file made of head.
bool still_sparse_file(const QString& path, const QByteArray& head, std::int64_t size)
{
    QFile file(path);
    return QFileInfo(path).size() == size && file.open(QIODevice::ReadOnly) && file.read(head.size()) == head;
}

using OversizeListsEndToEnd = DiskDvdCoverEndToEnd;

const QByteArray k_wanted_head = "1,Alien,False\r\n";

struct OversizeWantedCase {
    const char* name;
    bool command_line;         // the file named on the command line
    QStringList open;          // else the steps that open it
    QStringList save;          // the steps that save the list, after a row was added
    bool window_closes_first;  // the save steps close the wanted window
};

TEST_F(OversizeListsEndToEnd, AWantedListOverTheCapSaysWhyAndOnlyANameGivenInTheDialogIsWritten)
{
    const QString zcn = path("big.zcn");
    const QString named = path("named.zcn");
    const QStringList by_needed_open = {"do: menu mnu_tool_cneeded", "do: needed menu mnu_open", "open: " + zcn};
    const QStringList by_file_open = {"do: menu mnu_file_open_cover", "open: " + zcn};
    const QStringList by_save = {"do: needed menu mnu_save", "save: " + named};
    // The save question's Yes: the list is saved first.
    const QStringList by_close = {"do: needed menu mnu_exit", "message: Yes", "save: " + named};
    const QStringList by_exit = {"do: menu mnu_file_exit", "message: Yes", "save: " + named};
    const OversizeWantedCase cases[] = {
        {"command line, File > Save", true, {}, by_save, false},
        {"command line, saved on closing the window", true, {}, by_close, true},
        {"command line, saved on leaving the program", true, {}, by_exit, true},
        {"Covers Needed > Open, File > Save", false, by_needed_open, by_save, false},
        {"Covers Needed > Open, saved on closing the window", false, by_needed_open, by_close, true},
        {"File > Open Cover, File > Save", false, by_file_open, by_save, false},
    };
    const QString said = "prompt: The Covers Needed list \"" + zcn +
                         "\" could not be read: it is 16777306 bytes, larger than the 16777216 bytes (16 MB) a "
                         "Covers Needed list may be.";
    // The first start's note on the cover languages, once.
    run({"do: menu mnu_file_exit"});
    for (const OversizeWantedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(write_sparse_file(zcn, k_wanted_head, k_oversize_list_bytes));
        QFile::remove(named);
        // The warning comes before every other message.
        QStringList script = {"message: OK"};
        script << c.open;
        script << "do: needed report"
               << "do: needed type txt_id 2"
               << "do: needed type txt_needed Brazil"
               << "do: press cmd_add";
        script << c.save;
        if (!c.window_closes_first)
            script << "do: needed menu mnu_exit";
        if (!c.save.contains("do: menu mnu_file_exit"))
            script << "do: menu mnu_file_exit";
        const QStringList log = run(script, c.command_line ? QStringList{zcn} : QStringList{});
        const std::string all = log.join('\n').toStdString();

        EXPECT_EQ(lines(log, "do: "), QStringList()) << all;
        // The warning's OK, then the save question's Yes.
        QStringList answers = {"answer: OK"};
        if (c.window_closes_first)
            answers << "answer: Yes";
        EXPECT_EQ(lines(log, "answer: "), answers) << all;
        const QStringList warnings = lines(log, said);
        EXPECT_EQ(warnings.size(), 1) << all;
        EXPECT_TRUE(warnings.value(0).endsWith("No covers were read from it; the file is left as it is.")) << all;
        EXPECT_EQ(lines(log, "log: ").filter("\"" + zcn + "\" could not be read: it is 16777306 bytes").size(), 1)
            << all;
        // Nothing was read, so no count of rows read is logged.
        EXPECT_EQ(lines(log, "log: ").filter("\"" + zcn + "\" " + text("21028")).size(), 0) << all;
        const QStringList reports = lines(log, "needed: ");
        EXPECT_TRUE(reports.value(0).startsWith("needed:  ; ")) << all;
        // The list had no file: saving it asked for one.
        EXPECT_EQ(lines(log, "save-dialog: ").size(), 1) << all;
        EXPECT_EQ(read_bytes(named), QByteArray("2,Brazil,False\r\n")) << all;
        EXPECT_TRUE(still_sparse_file(zcn, k_wanted_head, k_oversize_list_bytes)) << QFileInfo(zcn).size();
    }
}

TEST_F(OversizeListsEndToEnd, AWantedListOverTheCapOpenedOverAListKeepsThatListAndItsFile)
{
    const QString zcn = path("big.zcn");
    ASSERT_TRUE(write_sparse_file(zcn, k_wanted_head, k_oversize_list_bytes));
    const QString small = path("small.zcn");
    write_bytes(small, "5,Heat,False\r\n");
    const QString shot = fresh_artifact("library", "wanted_list_over_the_cap.png");
    const QStringList log = run({
        "do: menu mnu_tool_cneeded",
        "do: needed menu mnu_open",
        "open: " + small,
        "do: needed menu mnu_open",
        "open: " + zcn,
        "do: needed type txt_id 2",
        "do: needed type txt_needed Brazil",
        "do: press cmd_add",
        "do: needed report",
        "do: needed grab " + shot,
        "do: needed menu mnu_save",
        "do: needed menu mnu_exit",
        "do: menu mnu_file_exit",
    });
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(lines(log, "do: "), QStringList()) << all;
    EXPECT_EQ(lines(log, "prompt: ").filter("could not be read: it is 16777306 bytes").size(), 1) << all;
    const QStringList reports = lines(log, "needed: ");
    ASSERT_EQ(reports.size(), 1) << all;
    EXPECT_TRUE(reports[0].startsWith("needed: 5/Heat/False | 2/Brazil/False ; ")) << reports[0].toStdString();
    EXPECT_TRUE(reports[0].contains("status=The list could not be read")) << reports[0].toStdString();
    // The list is still the small file's: Save writes it there, asking no name.
    EXPECT_EQ(lines(log, "save-dialog: ").size(), 0) << all;
    EXPECT_EQ(read_bytes(small), QByteArray("5,Heat,False\r\n2,Brazil,False\r\n")) << all;
    EXPECT_TRUE(still_sparse_file(zcn, k_wanted_head, k_oversize_list_bytes)) << QFileInfo(zcn).size();
    EXPECT_FALSE(QImage(shot).isNull());
}

const QByteArray k_print_head = "Download on the Fly\r\nHeat\r\nRonin\r\n";

TEST_F(OversizeListsEndToEnd, APrintListOverTheCapSaysWhyAndOpensNothing)
{
    const QString zpl = path("big.zpl");
    const QString small = path("small.zpl");
    const QString said = "prompt: The print list \"" + zpl +
                         "\" could not be read: it is 16777306 bytes, larger than the 16777216 bytes (16 MB) a print "
                         "list may be.";
    struct Case {
        const char* name;
        bool command_line;
        bool small_first;  // a readable list is open before
    } cases[] = {
        {"command line", true, false},
        {"File > Open Cover", false, false},
        {"File > Open Cover over an open list", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(write_sparse_file(zpl, k_print_head, k_oversize_list_bytes));
        write_bytes(small, "Download on the Fly\r\nAlien\r\n");
        const QString shot = fresh_artifact("library", QString("print_list_over_the_cap_%1.png").arg(c.small_first));
        QStringList script;
        if (c.small_first)
            script << "do: menu mnu_file_open_cover"
                   << "open: " + small;
        if (!c.command_line)
            script << "do: menu mnu_file_open_cover"
                   << "open: " + zpl;
        script << "do: report windows"
               << "do: grab " + shot << "do: report state"
               << "do: menu mnu_file_save"
               << "do: menu mnu_file_exit";
        const QStringList log = run(script, c.command_line ? QStringList{zpl} : QStringList{});
        const std::string all = log.join('\n').toStdString();

        EXPECT_EQ(lines(log, "do: "), QStringList()) << all;
        EXPECT_EQ(lines(log, "prompt: ").filter(said).size(), 1) << all;
        EXPECT_EQ(lines(log, "log: ").filter("\"" + zpl + "\" could not be read: it is 16777306 bytes").size(), 1)
            << all;
        const QStringList windows = lines(log, "windows: ");
        ASSERT_EQ(windows.size(), 1) << all;
        // No multi window holds an empty list in the big list's place.
        EXPECT_EQ(windows[0].contains("Multi"), c.small_first) << all;
        // The status bar said it (the start's update check puts "Ready"
        // there when its answer comes, which may be later).
        EXPECT_EQ(lines(log, "status: ").filter("status: The print list could not be read.").size(), 1) << all;
        EXPECT_EQ(lines(log, "save-dialog: ").size(), 0) << all;
        EXPECT_EQ(log.filter("Saved ZPL to \"" + zpl).size(), 0) << all;
        // The list that was open is still its file's.
        EXPECT_EQ(log.filter("Saved ZPL to \"" + small + "\"").size(), c.small_first ? 1 : 0) << all;
        EXPECT_EQ(read_bytes(small), QByteArray("Download on the Fly\r\nAlien\r\n"));
        EXPECT_TRUE(still_sparse_file(zpl, k_print_head, k_oversize_list_bytes)) << QFileInfo(zpl).size();
        EXPECT_FALSE(QImage(shot).isNull());
    }
}

TEST_F(OversizeListsEndToEnd, ACatalogueOverItsCapSaysItsSizeAndTheCap)
{
    save_dvd_cover_settings(/*downloads=*/true);
    settings.Logging_Level = 3;
    save_settings();
    const QString catalogue = inst->program_dir() + "/cover_list.dat";
    const QByteArray head = read_bytes(catalogue);
    ASSERT_FALSE(head.isEmpty());
    ASSERT_TRUE(write_sparse_file(catalogue, head, k_oversize_catalogue_bytes));
    const QString shot = fresh_artifact("library", "catalogue_over_the_cap.png");
    const QStringList log = run({"do: grab " + shot, "do: menu mnu_file_exit"});
    const std::string all = log.join('\n').toStdString();

    EXPECT_EQ(lines(log, "do: "), QStringList()) << all;
    const QString said = "The cover list could not be read: it is 67108954 bytes, larger than the 67108864 bytes (64 "
                         "MB) a cover list may be.";
    EXPECT_GE(lines(log, "log: ").filter(said).size(), 1) << all;
    EXPECT_EQ(lines(log, "status: ").filter("status: " + said).size(), 1) << all;
    EXPECT_TRUE(still_sparse_file(catalogue, head, k_oversize_catalogue_bytes)) << QFileInfo(catalogue).size();
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
