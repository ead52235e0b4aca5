// The real jacketeer program with the lists a user names his covers in, and
// the file each File > Save writes: a print list saved under one name and
// then another list opened, or the multi window's list replaced by a
// Compare's matches; a wanted list joined by the rows of a second file, a
// wanted list whose second file was not there, and a wanted list that the
// roaming copy's rows were fetched into. No road writes one list over
// another list's file: Save writes the file the list came from, or asks.
// Also what is read: a print list another editor wrote as UTF-8, and a
// folder or a FIFO given as a wanted list; and what keeps a print list: a
// cancelled File > Open, a cover type that Multi-Print does not print, and
// the user's own cover window beside an opened list.

#include "app/settings.h"
#include "app/settings_file.h"
#include "library/ui/dvd_print_run.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

class ListSavesEndToEnd : public DiskDvdCoverEndToEnd {
protected:
    // A picture of one grey on the disk; its path.
    QString picture(const QString& name, int grey) const
    {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(QColor(grey, grey, grey));
        const QString file = path(name);
        EXPECT_TRUE(image.save(file, "JPEG"));
        return file;
    }

    // A file of the given lines, each ended by CR LF; its path.
    QString list_file(const QString& name, const QStringList& lines) const
    {
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += line.toUtf8() + "\r\n";
        write_bytes(path(name), bytes);
        return path(name);
    }

    static QByteArray crlf_lines(const QStringList& lines)
    {
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += line.toUtf8() + "\r\n";
        return bytes;
    }
};

TEST_F(ListSavesEndToEnd, PrintListSaveWritesTheFileOfTheListOpenedLast)
{
    const QString first = picture("Big_Movie_full.jpg", 60);
    const QString second = picture("Night Train.jpg", 170);
    const QString b = list_file("B.zpl", {first});
    const QString a = list_file("A.zpl", {second});
    const QString x = path("X.zpl");
    const QString shot = fresh_artifact("library", "print_list_saved_after_open.png");
    const QStringList log = run({
        "do: menu mnu_file_open_cover",
        "open: " + b,
        "do: menu mnu_file_save_as",
        "save: " + x,
        // Another list: File > Save is for its own file now.
        "do: menu mnu_file_open_cover",
        "open: " + a,
        "do: menu mnu_file_save",
        "do: grab " + shot,
        "do: menu mnu_file_exit",
    });
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(lines(log, "do: "), QStringList()) << all;
    // Only Save As asked for a name.
    EXPECT_EQ(lines(log, "save-dialog: ").size(), 1) << all;
    EXPECT_EQ(read_bytes(x), crlf_lines({first})) << all;
    EXPECT_EQ(read_bytes(a), crlf_lines({second})) << all;
    EXPECT_EQ(log.filter("Saved ZPL to").size(), 2) << all;
    EXPECT_EQ(log.filter("Saved ZPL to \"" + a + "\"").size(), 1) << all;
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(ListSavesEndToEnd, MatchesACompareLoadedAskForTheirOwnFile)
{
    add_dvd_titles(*inst, {"Night_Train"});
    const QString first = picture("Big_Movie_full.jpg", 60);
    const QString b = list_file("B.zpl", {first});
    const QString x = path("X.zpl");
    const QString wanted = list_file("wanted.zcn", {"1,Night Train,False"});
    const QStringList log = run({
        "do: menu mnu_file_open_cover",
        "open: " + b,
        "do: menu mnu_file_save_as",
        "save: " + x,
        // The wanted list's matches take the multi window's list.
        "do: menu mnu_tool_cneeded",
        "do: needed menu mnu_open",
        "open: " + wanted,
        "do: needed tick chk_exact 1",
        "do: needed tick chk_method 1",
        "do: press cmd_compare",
        "do: report titles",
        "do: window-menu Multi",
        "do: menu mnu_file_save",
        // The name is asked for; the user cancels.
        "save:",
        "do: report windows",
        "do: menu mnu_file_exit",
    });
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(lines(log, "do: "), QStringList()) << all;
    EXPECT_EQ(lines(log, "save-dialog: ").size(), 2) << all;
    EXPECT_EQ(log.filter("Saved ZPL to").size(), 1) << all;
    EXPECT_EQ(read_bytes(x), crlf_lines({first})) << all;
    EXPECT_EQ(read_bytes(wanted), crlf_lines({"1,Night Train,False"})) << all;
}

TEST_F(ListSavesEndToEnd, WantedListJoinedByASecondFileAsksForItsFile)
{
    const QString a = list_file("A.zcn", {"1,Alien,False"});
    const QString b = list_file("B.zcn", {"2,Brazil,False"});
    const QString joined = path("joined.zcn");
    const QString shot = fresh_artifact("library", "wanted_list_joined.png");
    const QStringList log = run({
        "do: menu mnu_tool_cneeded",
        "do: needed menu mnu_open",
        "open: " + a,
        "do: needed menu mnu_open",
        "open: " + b,
        "do: needed menu mnu_save",
        "save: " + joined,
        "do: needed report",
        "do: needed grab " + shot,
        "do: needed menu mnu_exit",
        "do: menu mnu_file_exit",
    });
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(lines(log, "do: "), QStringList()) << all;
    EXPECT_EQ(lines(log, "save-dialog: ").size(), 1) << all;
    EXPECT_EQ(read_bytes(a), crlf_lines({"1,Alien,False"})) << all;
    EXPECT_EQ(read_bytes(b), crlf_lines({"2,Brazil,False"})) << all;
    EXPECT_EQ(read_bytes(joined), crlf_lines({"1,Alien,False", "2,Brazil,False"})) << all;
    // Saved, the list closes without a question.
    EXPECT_EQ(lines(log, "prompt: The Covers Needed list has changed").size(), 0) << all;
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(ListSavesEndToEnd, WantedListKeepsItsFileWhenTheNextFileIsNotThere)
{
    const QString a = list_file("A.zcn", {"1,Alien,False"});
    const QString missing = path("missing.zcn");
    const QStringList log = run({
        "do: menu mnu_tool_cneeded",
        "do: needed menu mnu_open",
        "open: " + a,
        "do: needed type txt_id 2",
        "do: needed type txt_needed Brazil",
        "do: press cmd_add",
        "do: needed menu mnu_open",
        "open: " + missing,
        "do: needed menu mnu_save",
        "do: needed menu mnu_exit",
        "do: menu mnu_file_exit",
    });
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(lines(log, "do: "), QStringList()) << all;
    EXPECT_EQ(lines(log, "prompt: File Not Found").size(), 1) << all;
    EXPECT_EQ(lines(log, "save-dialog: ").size(), 0) << all;
    EXPECT_EQ(read_bytes(a), crlf_lines({"1,Alien,False", "2,Brazil,False"})) << all;
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(ListSavesEndToEnd, WantedListWithTheRoamingCopysRowsIsNotSavedOverTheLocalFile)
{
    const QString roamer = "roamer";
    const QString password = "roam-lists-789";
    LocalFtpServer server(inst->root() + "/ftp", QList<FtpAccount>{{roamer, password, "roamer"}});
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    write_bytes(server.home("roamer") + "/roaming.zcn", "7,Heat,False\r\n");
    load_settings();
    settings.FTP_Host = server.host();
    settings.FTP_Username = roamer;
    settings.FTP_Password = password;
    settings.FTP_Path = QString();
    settings.FTP_Prefix = QString();
    settings.Roaming_User = false;
    save_settings();

    const QString a = list_file("A.zcn", {"1,Alien,False"});
    const QStringList log = run(
        {
            // The start-up's note on the cover languages.
            "message: OK",
            "do: menu mnu_tool_cneeded",
            "do: needed menu mnu_open",
            "open: " + a,
            // Roaming on: File > Open fetches the copy into the list.
            "do: needed menu mnu_roam",
            "do: needed menu mnu_open",
            "do: wait-log 30 roaming: ",
            // Roaming off again: File > Save is the local one.
            "do: needed menu mnu_roam",
            "do: needed menu mnu_save",
            "save:",
            "do: needed report",
            "do: needed menu mnu_exit",
            "message: No",
            "do: menu mnu_file_exit",
        },
        {}, {.timeout_ms = 90000});
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_EQ(lines(log, "roaming: "), QStringList{"roaming: fetched"}) << all;
    EXPECT_TRUE(lines(log, "needed: ").value(0).startsWith("needed: 1/Alien/False | 7/Heat/False ; ")) << all;
    EXPECT_EQ(lines(log, "save-dialog: ").size(), 1) << all;
    EXPECT_EQ(read_bytes(a), crlf_lines({"1,Alien,False"})) << all;
}

// File > Open of a print list replaces the list, not the user's own cover:
// his window keeps its caption and its assets row, and stays on the screen.
TEST_F(ListSavesEndToEnd, PrintListOpenedLeavesTheUsersCoverWindowAsItWas)
{
    const QString own = picture("Own Cover.jpg", 90);
    const QString list = list_file("Two.zpl", {picture("Big_Movie_full.jpg", 60), picture("Night Train.jpg", 120)});
    const QString shot = fresh_artifact("library", "own_cover_after_print_list.png");
    const QStringList log = run({
        "do: menu mnu_file_open_cover",
        "open: " + own,
        "do: report assets",
        "do: menu mnu_file_open_cover",
        "open: " + list,
        "do: report assets",
        "do: report windows",
        "do: grab " + shot,
        "do: menu mnu_file_exit",
    });
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(lines(log, "do: "), QStringList()) << all;
    const QStringList assets = lines(log, "assets: ");
    ASSERT_EQ(assets.size(), 2) << all;
    EXPECT_EQ(assets[0], "assets: Own Cover.jpg/" + cover_mode::dvd_full_cover) << all;
    EXPECT_EQ(assets[1], assets[0]) << all;
    const QStringList windows = lines(log, "windows: ");
    ASSERT_EQ(windows.size(), 1) << all;
    EXPECT_EQ(windows[0], "windows: Cover 1 - Own Cover.jpg | Multi") << all;
    EXPECT_FALSE(QImage(shot).isNull());
}

// A print list of three rows stays the list after a road that could have
// lost it: the multi window still shows the three rows, File > Save writes
// them (to the file they came from, without asking), and a line tells what
// was kept.
// - A cancelled File > Open changes nothing: Print All would print the
//   three (its question counts them; not printed).
// - A cover type that Multi-Print does not print (the no-fold in-lay) turns
//   Multi-Print off and says so; once Multi-Print is on again the list is
//   the one File > Save writes.
struct ListKeptCase {
    const char* name;
    // The artifact of the multi window's grab.
    const char* grab;
    // The steps after the list was opened; "{grab}" is the multi window's
    // grab.
    QStringList steps;
    // The one line that tells what was kept: the lines of its prefix, the
    // words it holds, and how it starts.
    std::function<QString()> told_prefix;
    QString told_words;
    std::function<QString()> told_start;
};

const ListKeptCase k_list_kept_cases[] = {
    {"PrintListKeepsItsRowsAndItsFileWhenTheOpenDialogIsCancelled",
     "multi_after_cancelled_open.png",
     {
         "do: menu mnu_file_open_cover",
         "open:",
         "do: window-menu Multi",
         "do: grab-multi {grab}",
         "do: menu mnu_file_save",
         "do: press cmd_print",
         // What Print All would print; not printed.
         "message: Cancel",
         "do: menu mnu_file_exit",
     },
     [] { return "prompt: " + text("21102"); },
     "",
     [] { return "prompt: " + text("21102") + " 3 " + text("21060"); }},
    {"CoverTypeWithoutMultiPrintKeepsTheListAndSaysSo",
     "multi_after_inlay.png",
     {
         "do: menu mnu_mode_dvd_no_fold",
         "do: grab-multi {grab}",
         "do: menu mnu_mode_case_1",
         "do: menu mnu_view_multiprint",
         "do: window-menu Multi",
         "do: menu mnu_file_save",
         "do: menu mnu_file_exit",
     },
     [] { return QString("log: "); },
     "the list of 3 covers is kept",
     [] { return QString("log: "); }},
};

class ListKeptEndToEnd : public ListSavesEndToEnd, public ::testing::WithParamInterface<ListKeptCase> {};

TEST_P(ListKeptEndToEnd, TheListShownIsTheListSaved)
{
    const ListKeptCase& c = GetParam();
    const QStringList files = {picture("Big_Movie_full.jpg", 60), picture("Night Train.jpg", 120),
                               picture("Coastal_Walks_full.jpg", 180)};
    const QString list = list_file("Three.zpl", files);
    const QString grab = fresh_artifact("library", c.grab);
    QStringList script = {"do: menu mnu_file_open_cover", "open: " + list};
    for (const QString& step : c.steps)
        script << QString(step).replace("{grab}", grab);
    const QStringList log = run(script);
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(lines(log, "do: "), QStringList()) << all;
    EXPECT_EQ(lines(log, "multi: "),
              QStringList{"multi: progress 0 | Big Movie:  | Night Train.jpg:  | Coastal Walks: "})
        << all;
    // Save asked for no name: the list went back to its own file, whole.
    EXPECT_EQ(lines(log, "save-dialog: "), QStringList()) << all;
    EXPECT_EQ(log.filter("Saved ZPL to \"" + list + "\"").size(), 1) << all;
    EXPECT_EQ(read_bytes(list), crlf_lines(files)) << all;
    const QStringList told = lines(log, c.told_prefix()).filter(c.told_words);
    ASSERT_EQ(told.size(), 1) << all;
    EXPECT_TRUE(told[0].startsWith(c.told_start())) << all;
}

INSTANTIATE_TEST_SUITE_P(Roads, ListKeptEndToEnd, ::testing::ValuesIn(k_list_kept_cases),
                         [](const ::testing::TestParamInfo<ListKeptCase>& info) { return info.param.name; });

// Another editor writes UTF-8 without a byte-order mark: the titles read as
// written, and a save keeps them (the mark then tells the next reader).
TEST_F(ListSavesEndToEnd, PrintListInUtf8WithoutAMarkReadsAndSavesAsWritten)
{
    const QByteArray text = QString::fromUtf8("Download on the Fly\r\nОдин\r\nAmélie\r\n").toUtf8();
    write_bytes(path("Utf8.zpl"), text);
    const QString copy = path("Copy.zpl");
    const QString shot = fresh_artifact("library", "print_list_utf8.png");
    const QStringList log = run({
        "do: menu mnu_file_open_cover",
        "open: " + path("Utf8.zpl"),
        "do: grab-multi " + shot,
        "do: menu mnu_file_save_as",
        "save: " + copy,
        "do: menu mnu_file_exit",
    });
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(lines(log, "do: "), QStringList()) << all;
    EXPECT_EQ(lines(log, "multi: "), QStringList{QString::fromUtf8("multi: progress 0 | Один:  | Amélie: ")}) << all;
    EXPECT_EQ(read_bytes(copy), "\xEF\xBB\xBF" + text) << all;
    EXPECT_EQ(read_bytes(path("Utf8.zpl")), text);
    EXPECT_FALSE(QImage(shot).isNull());
}

// A folder or a FIFO named like a wanted list is said for what it is; the
// FIFO is not waited on.
TEST_F(ListSavesEndToEnd, WantedListOfAFolderOrAFifoSaysWhatItIs)
{
    const QString folder = path("Folder.zcn");
    const QString fifo = path("Pipe.zcn");
    QDir().mkpath(folder);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString shot = fresh_artifact("library", "wanted_list_fifo.png");
    const QStringList log = run(
        {
            // The start-up's note on the cover languages.
            "message: OK",
            "message: OK",
            "do: needed menu mnu_open",
            "open: " + fifo,
            "message: OK",
            "do: needed report",
            "do: needed grab " + shot,
            "do: needed menu mnu_exit",
            "do: menu mnu_file_exit",
        },
        {folder});
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(lines(log, "do: "), QStringList()) << all;
    EXPECT_EQ(lines(log, "prompt: This"),
              (QStringList{"prompt: This is a folder, not a Covers Needed list.\\n\\n" + folder,
                           "prompt: This is a named pipe (FIFO), not a Covers Needed list.\\n\\n" + fifo}))
        << all;
    EXPECT_TRUE(lines(log, "needed: ").value(0).startsWith("needed:  ; ")) << all;
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
