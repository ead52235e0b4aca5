// The real jacketeer program on a virtual X display with the real varevu
// against a local web server: what the user is told is what happened. The
// questions before a job name what the job will do, each load and each
// printed file is said once and truly, lines a list leaves out are said,
// titles look alike in every cover type, and a cover taken from disk is no
// download in the usage statistics. The windows are kept in the build
// folder's artifacts/library.

#include "app/language.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "library/ui/dvd_print_run.h"
#include "library/ui/web_server_e2e.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

const QString k_cd = QStringLiteral("/content/jacketeersoft/cd/");

class ToldOutcomesEndToEnd : public WebServerEndToEnd {
protected:
    // The installation's settings as save_dvd_pdf_settings leaves them,
    // without a module an earlier run left on: View > Download Module
    // switches the Download Module on.
    static void save_settings_without_batch()
    {
        save_dvd_pdf_settings();
        const SettingsRecord saved = settings;
        load_settings();
        settings.MultiPrint = false;
        settings.Downloads = false;
        save_settings();
        settings = saved;
    }

    // The "state" line's part that starts with name ("status: ...").
    static QString state_part(const QString& state, const QString& name)
    {
        for (const QString& part : state.split(" | "))
            if (part.startsWith(name + ": "))
                return part.mid(name.size() + 2);
        return QStringLiteral("absent");
    }

    // The log lines ("log: N TEXT") whose text contains what.
    static QStringList logged_with(const QStringList& log, const QString& what)
    {
        QStringList out;
        for (const QString& line : log)
            if (line.startsWith("log: ") && line.section(' ', 2).contains(what))
                out << line.section(' ', 2);
        return out;
    }
};

// The question before a Multi-Download says what the job will do: with
// View > Multi-Print checked beside it the covers are downloaded and
// printed, without it only downloaded (no word of a printer). A cover type
// the server has no pictures of is refused before the question, and the
// status bar does not go on saying that the job list is being worked
// through.
TEST_F(ToldOutcomesEndToEnd, MultiDownloadIsAskedForAsTheJobItWillDo)
{
    const QString r = "\\n";
    const QString download_only =
        "prompt: Jacketeer will download 1 " + text("21060") + r + text("21100") + r + r + text("21101");
    const QString download_and_print = "prompt: " + text("21121") + " 1 " + text("21060") + r + text("21099") + r +
                                       text("21100") + r + r + text("21101");
    const struct Case {
        const char* name;
        // The Cover Templates item chosen after the media type, which sets
        // a cover type of its own.
        QString cover_type_item;
        bool multiprint;
        QString asked;
        const char* answer;
    } cases[] = {
        // The question is not taken up: no job starts.
        {"downloads only", "", false, download_only, "Cancel"},
        {"downloads and prints", "", true, download_and_print, "Cancel"},
        {"a cover type without pictures", "mnu_mode_vhs_full", false, "prompt: " + text("21062"), "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save_settings_without_batch();
        QStringList script = {// The start-up's note on the cover languages.
                              "message: OK", "do: menu mnu_view_download", "do: choose cmb_type DVD",
                              "do: choose cmb_letter Complete List"};
        if (!c.cover_type_item.isEmpty())
            script << "do: menu " + c.cover_type_item;
        if (c.multiprint)
            script << "do: menu mnu_view_multiprint";
        script << "do: menu mnu_view_multidownload"
               << "do: click lst_covers The Long Road"
               << "do: press cmd_download"
               << "do: press cmd_print" << QString("message: ") + c.answer << "do: report state"
               << "do: menu mnu_file_exit";
        const QStringList log = run(script, {}, {.timeout_ms = 120000});
        const std::string all = log.join('\n').toStdString();

        EXPECT_EQ(lines(log, "prompt: ").mid(1), QStringList{c.asked}) << all;
        const QStringList state = lines(log, "state: ");
        ASSERT_EQ(state.size(), 1) << all;
        EXPECT_NE(state_part(state[0], "status"), text("21063")) << state[0].toStdString();
        EXPECT_TRUE(server->requests().filter("_full.jpg").isEmpty()) << all;
    }
}

// A Multi-Download that prints (View > Multi-Print checked too): each
// cover is logged as loaded once, not once by the job and again by the
// loader.
TEST_F(ToldOutcomesEndToEnd, EachRowOfAJobLogsItsCoverLoadedOnce)
{
    save_dvd_pdf_settings();
    server->put(k_dvd + "The_Long_Road_full.jpg",
                titled_jpeg(QSize(1075, 725), "The Long Road", QColor(40, 60, 110), QColor(200, 190, 220)));
    const QString summary = "prompt: " + text("21124") + " 1 " + text("21059") + " 1 " + text("21060");
    const QStringList log = run(
        {
            "do: menu mnu_view_download",
            "do: choose cmb_type DVD",
            "do: choose cmb_letter Complete List",
            "do: menu mnu_view_multiprint",
            "do: menu mnu_view_multidownload",
            "do: click lst_covers The Long Road",
            "do: press cmd_download",
            "do: press cmd_print",
            // The question, then the summary.
            "message: OK",
            "do: wait-log 60 " + summary,
            "message: OK",
            "do: menu mnu_file_exit",
        },
        {}, {.timeout_ms = 120000});
    const std::string all = log.join('\n').toStdString();

    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_EQ(lines(log, "pdf: ").size(), 1) << all;
    EXPECT_EQ(logged_with(log, text("21074")).size(), 1) << all;
}

// A list of the user's own pictures naming one that is gone: the job says
// it could not load that one, and does not also say it loaded it.
TEST_F(ToldOutcomesEndToEnd, ALocalListsGoneFileIsNotAlsoSaidLoaded)
{
    save_dvd_pdf_settings();
    const SettingsRecord saved = settings;
    load_settings();
    settings.Downloads = false;
    save_settings();
    settings = saved;
    const QString there = write_grey_picture(inst->root() + "/Big_Movie_full.jpg", 60);
    const QString gone = inst->root() + "/Gone_full.jpg";
    const QString list = inst->root() + "/two.zpl";
    write_bytes(list, (there + "\r\n" + gone + "\r\n").toUtf8());
    const QStringList log = run(
        {
            "open: " + list,
            "do: menu mnu_file_open_cover",
            "do: press cmd_print",
            // The list's news of the file gone, the question, the summary.
            "message: OK",
            "message: OK",
            "message: OK",
            "do: menu mnu_file_exit",
        },
        {}, {.timeout_ms = 120000});
    const std::string all = log.join('\n').toStdString();

    EXPECT_EQ(lines(log, "pdf: ").size(), 1) << all;
    EXPECT_EQ(logged_with(log, "Loaded file \"Big Movie\"").size(), 1) << all;
    EXPECT_EQ(logged_with(log, "Loaded file \"Gone\""), QStringList()) << all;
    EXPECT_EQ(logged_with(log, "Could not load \"" + gone + "\"").size(), 1) << all;
}

// Lines of a print list that are not queued are told, not only logged;
// names read from a damaged (binary) list show their control bytes
// written out in the log, never raw.
TEST_F(ToldOutcomesEndToEnd, LinesAPrintListLeavesOutAreToldAndShownEscaped)
{
    save_dvd_pdf_settings();
    const QString list = inst->root() + "/damaged.zpl";
    write_bytes(list, QByteArray("Download on the Fly\r\nThe Long Road\r\n../../outside\r\nBad") + '\x01' + '\x02' +
                          "Name\x7f\r\n");
    const QStringList log = run({
        "open: " + list,
        "do: menu mnu_file_open_cover",
        "message: OK",
        "do: report state",
        "do: menu mnu_file_exit",
    });
    const std::string all = log.join('\n').toStdString();

    const QStringList asked = lines(log, "prompt: 2 lines of the print list were left out.");
    ASSERT_EQ(asked.size(), 1) << all;
    EXPECT_TRUE(asked[0].contains(list)) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].contains("../../outside")) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].contains("Bad\\x01\\x02Name\\x7f")) << asked[0].toStdString();
    EXPECT_EQ(logged_with(log, "Refused the cover name \"Bad\\x01\\x02Name\\x7f\"").size(), 1) << all;
    for (const QString& line : lines(log, "log: "))
        for (const QChar c : line)
            EXPECT_FALSE(c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0)) << line.toStdString();
    const QStringList state = lines(log, "state: ");
    ASSERT_EQ(state.size(), 1) << all;
    EXPECT_EQ(state_part(state[0], "status"), "2 lines of the print list were left out.") << state[0].toStdString();
}

// File > Print of several open covers on the PDF printer: the status bar
// ends naming every file written, not only the last.
TEST_F(ToldOutcomesEndToEnd, FilePrintOfSeveralCoversNamesEachFile)
{
    save_dvd_pdf_settings();
    const QString first = write_grey_picture(inst->root() + "/Heat.jpg", 90);
    const QString second = write_grey_picture(inst->root() + "/Alien.jpg", 150);
    const QStringList log = run(
        {
            "open: " + second,
            "do: menu mnu_file_open_cover",
            "do: menu mnu_file_print",
            // The paper note.
            "message: OK",
            "do: menu mnu_file_exit",
        },
        {first}, {.timeout_ms = 120000});
    const std::string all = log.join('\n').toStdString();

    const QStringList files = lines(log, "pdf: ");
    ASSERT_EQ(files.size(), 2) << all;
    // The print's last word in the status bar (the start-up's version check
    // may write its own around it).
    const QStringList printed = lines(log, "status: " + text("21031") + ": ");
    ASSERT_FALSE(printed.isEmpty()) << all;
    for (const QString& file : files)
        EXPECT_TRUE(printed.last().contains(QFileInfo(file.mid(5)).fileName())) << printed.last().toStdString();
}

// A fetched cover is named by its title as the catalogue lists it, with
// blanks, whatever its cover type (a DVD full cover; a CD's disc label, the
// cover type a CD title opens in): in its window's caption and its row of
// the assets list.
TEST_F(ToldOutcomesEndToEnd, FetchedCoversAreNamedByTheirCatalogueTitle)
{
    const struct Case {
        const char* name;
        QString media_type;
        QString title;
        QStringList files;
    } cases[] = {
        {"DVD full cover", "DVD", "The Long Road", {k_dvd + "The_Long_Road_full.jpg"}},
        {"disc label", "CD", "Abbey Road", {k_cd + "Abbey_Road-cd.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save_settings_without_batch();
        const QStringList steps = download_steps(c.title, c.media_type);
        for (const QString& file : c.files)
            server->put(file, titled_jpeg(QSize(600, 600), c.title, QColor(40, 60, 110), QColor(200, 190, 220)));
        const QString shot = fresh_artifact("library", QString("titled_%1.png").arg(QString(c.name).replace(' ', '_')));
        const QStringList log = run(steps +
                                        QStringList{
                                            "do: wait-log 60 status: " + text("21076"),
                                            "do: report windows",
                                            "do: report assets",
                                            "do: grab " + shot,
                                            "do: menu mnu_file_exit",
                                        },
                                    {}, {.timeout_ms = 120000});
        const std::string all = log.join('\n').toStdString();

        EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
        const QStringList windows = lines(log, "windows: ");
        ASSERT_EQ(windows.size(), 1) << all;
        EXPECT_TRUE(windows[0].contains("Cover 1 - " + c.title)) << windows[0].toStdString();
        EXPECT_FALSE(windows[0].contains('_')) << windows[0].toStdString();
        const QStringList assets = lines(log, "assets: ");
        ASSERT_EQ(assets.size(), 1) << all;
        EXPECT_TRUE(assets[0].startsWith("assets: " + c.title + "/")) << assets[0].toStdString();
        EXPECT_FALSE(QImage(shot).isNull());
    }
}

// View > History > Download History shows every cover by its file name: a
// downloaded DVD cover is not shown by its full path beside a picture
// opened from the disk; the file keeps the forms it has always had.
TEST_F(ToldOutcomesEndToEnd, DownloadHistoryShowsEveryRowByItsFileName)
{
    save_settings_without_batch();
    server->put(k_dvd + "The_Long_Road_full.jpg",
                titled_jpeg(QSize(1075, 725), "The Long Road", QColor(40, 60, 110), QColor(200, 190, 220)));
    const QString picture = write_grey_picture(inst->root() + "/Heat.jpg", 90);
    const QString shot = fresh_artifact("library", "download_history_alike.png");
    const QStringList log = run(download_steps("The Long Road") +
                                    QStringList{
                                        "do: wait-log 60 status: " + text("21076"),
                                        "open: " + picture,
                                        "do: menu mnu_file_open_cover",
                                        "history_viewer: grab " + shot,
                                        "history_viewer: close",
                                        "do: menu mnu_view_history_download",
                                        "do: wait-log 20 history-viewer: ",
                                        "do: menu mnu_file_exit",
                                    },
                                {}, {.timeout_ms = 120000});
    const std::string all = log.join('\n').toStdString();

    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    // The DVD cover by its path, the picture by its name, as ever.
    const QByteArray stored = read_bytes(inst->program_dir() + "/download.hst");
    EXPECT_TRUE(stored.startsWith(inst->covers_dir().toUtf8())) << stored.toStdString() << "\n" << all;
    EXPECT_TRUE(stored.endsWith("/The_Long_Road_full.jpg\"\r\nHeat.jpg\"")) << stored.toStdString();
    const QStringList shown = lines(log, "history-viewer: ");
    ASSERT_EQ(shown.size(), 1) << all;
    EXPECT_TRUE(shown[0].endsWith(" | The_Long_Road_full.jpg\\nHeat.jpg")) << shown[0].toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
}

// A cover found in the covers folder loads without a transfer: the usage
// statistics count no download for it.
TEST_F(ToldOutcomesEndToEnd, ACoverTakenFromDiskIsNoDownloadInTheUsageStatistics)
{
    save_settings_without_batch();
    QDir().mkpath(inst->covers_dir() + "/DVD");
    write_bytes(inst->covers_dir() + "/DVD/The_Long_Road_full.jpg",
                titled_jpeg(QSize(1075, 725), "The Long Road", QColor(40, 60, 110), QColor(200, 190, 220)));
    const QStringList log = run(download_steps("The Long Road") + QStringList{
                                                                      "do: wait-log 60 status: " + text("21076"),
                                                                      "usage_stats: close",
                                                                      "do: menu mnu_view_usage",
                                                                      "do: wait-log 20 usage-stats: ",
                                                                      "do: menu mnu_file_exit",
                                                                  });
    const std::string all = log.join('\n').toStdString();

    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_TRUE(server->requests().filter("_full.jpg").isEmpty()) << all;
    const QStringList shown = lines(log, "usage-stats: ");
    ASSERT_EQ(shown.size(), 1) << all;
    EXPECT_TRUE(shown[0].contains(" | Downloads:  0 | ")) << shown[0].toStdString();
}

}  // namespace
