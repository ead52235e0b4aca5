// The real jacketeer program on a virtual X display with the real varevu
// against a local web server: the Download button of a single cover while
// the catalogue is on its way (the cover is fetched once the catalogue has
// arrived), and a single download that fails (no empty cover window is
// left behind for it; a cover the disk cannot take is named with the
// system's reason), and a cover type the server has no pictures of, refused
// before a window opens for it.

#include "library/ui/dvd_print_run.h"
#include "library/ui/web_server_e2e.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/small_disk.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cerrno>

namespace {

const QString k_clist = "/content/jacketeersoft/clist.txt";

using SingleDownloadEndToEnd = WebServerEndToEnd;

// The steps that show the complete DVD section in the catalogue face.
QStringList dvd_face()
{
    return {"do: menu mnu_view_download", "do: choose cmb_type DVD", "do: choose cmb_letter Complete List"};
}

// The cover the download tests fetch, and where the server keeps it.
const QString k_long_road_path = k_dvd + "The_Long_Road_full.jpg";

QByteArray long_road_cover()
{
    return titled_jpeg(QSize(1075, 725), "The Long Road", QColor(40, 40, 70), QColor(200, 190, 220));
}

// Downloads The Long Road from the catalogue face until the status line
// tells the download failed, reports what is asked for, and quits.
QStringList failing_download_script(const QStringList& reports)
{
    QStringList script = dvd_face();
    script << "do: click lst_covers The Long Road"
           << "do: press cmd_download"
           << "do: wait-log 60 status: " + text("21078").chopped(1) << reports << "do: menu mnu_file_exit";
    return script;
}

TEST_F(SingleDownloadEndToEnd, DownloadPressedWhileTheCatalogueArrivesFetchesTheCoverAfterIt)
{
    const QByteArray catalogue = read_bytes(QString(JK_SOURCE_DIR) + "/data/stand-in/content/jacketeersoft/clist.txt");
    ASSERT_FALSE(catalogue.isEmpty());
    server->put(k_clist, catalogue);
    server->set_fault("hold", k_clist);
    const QString cover_path = k_long_road_path;
    const QByteArray cover = long_road_cover();
    server->put(cover_path, cover);

    QStringList script = dvd_face();
    script << "do: menu mnu_file_update"
           << "do: wait-log 60 test: the server holds the catalogue"
           << "do: click lst_covers The Long Road"
           << "do: press cmd_download"
           << "do: wait-log 60 status: " + text("21076") << "do: report windows"
           << "do: menu mnu_file_exit";
    start(script);

    ASSERT_TRUE(wait_until([&] { return server->requests().contains("GET " + k_clist); }, 60000)) << log_text();
    tell_program("test: the server holds the catalogue");
    // The press has been answered (the cover waits for the catalogue)
    // before the catalogue may come.
    ASSERT_TRUE(inst->wait_for_log("status: The cover list is being downloaded", 30000)) << log_text();
    EXPECT_FALSE(server->requests().contains("GET " + cover_path));
    server->clear_faults();
    ASSERT_TRUE(program->waitForFinished(120000)) << log_text();
    EXPECT_EQ(program->exitCode(), 0);

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    // The catalogue first, then the cover, each once.
    EXPECT_EQ(server->requests(), (QStringList{"GET " + k_clist, "GET " + cover_path}))
        << server->requests().join('|').toStdString();
    EXPECT_TRUE(read_bytes(inst->covers_dir() + "/DVD/The_Long_Road_full.jpg") == cover);
    EXPECT_EQ(logged(log, text("21040")), 1) << all;
    EXPECT_EQ(logged(log, text("21076") + " \"The Long Road\""), 1) << all;
    EXPECT_EQ(lines(log, "windows: "), QStringList{"windows: Cover 1 - The Long Road"}) << all;
}

TEST_F(SingleDownloadEndToEnd, FailedDownloadLeavesNoEmptyCoverWindow)
{
    // Nothing on the server: the cover's request is answered 404.
    const QStringList log =
        run(failing_download_script({"do: report windows", "do: report assets"}), {}, {.timeout_ms = 120000});
    const std::string all = log.join('\n').toStdString();

    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_EQ(server->requests(), QStringList{"GET " + k_dvd + "The_Long_Road_full.jpg"})
        << server->requests().join('|').toStdString();
    EXPECT_EQ(logged(log, text("21079") + " \"The Long Road\": the server answered HTTP 404"), 1) << all;
    EXPECT_EQ(lines(log, "windows: "), QStringList{"windows: "}) << all;
    EXPECT_EQ(lines(log, "assets: "), QStringList{"assets: "}) << all;
    EXPECT_FALSE(QFileInfo::exists(inst->covers_dir() + "/DVD/The_Long_Road_full.jpg"));
}

// The cover folder on a disk filled to its last block: the server delivers,
// Varevu cannot store the picture and answers why; the main program's log
// and status line say it, and the folder gets nothing.
TEST_F(SingleDownloadEndToEnd, ACoverTheFullDiskCannotTakeIsLoggedWithTheSystemsReason)
{
    const QString cover_path = k_long_road_path;
    server->put(cover_path, long_road_cover());
    const QString folder = inst->covers_dir() + "/DVD";
    SmallDisk disk(folder, qint64{3} * 1024 * 1024);
    ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
    ASSERT_TRUE(disk.fill());
    const QString reason = qt_error_string(ENOSPC);
    const QString failed = "status: The download failed: " + reason;

    const QStringList log = run(failing_download_script({"do: report windows"}), {}, {.timeout_ms = 120000});
    const std::string all = log.join('\n').toStdString();

    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_EQ(server->requests(), QStringList{"GET " + cover_path}) << server->requests().join('|').toStdString();
    EXPECT_EQ(logged(log, text("21079") + " \"The Long Road\": " + reason), 1) << all;
    EXPECT_EQ(lines(log, failed), QStringList{failed}) << all;
    EXPECT_EQ(lines(log, "windows: "), QStringList{"windows: "}) << all;
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{".filler"});
}

// A server that takes the connection and never answers: the download
// fails at the site's low-speed limit (one second here, through the site
// settings), and the status line and the log say why and which host it
// was, as the cover list's road does.
TEST_F(SingleDownloadEndToEnd, ACoverFromAServerThatNeverAnswersFailsWithTheCauseAndTheHost)
{
    const QString cover_path = k_long_road_path;
    server->put(cover_path, long_road_cover());
    server->set_fault("slow 600", cover_path);
    write_site(*inst, {{"main_web_host", server->host()}, {"second_web_host", dead_host()}, {"low_speed_time", "1"}});
    const QString cause = "the server " + server->host() + " did not answer in time";

    const QStringList log = run(failing_download_script({"do: report windows"}), {}, {.timeout_ms = 120000});
    const std::string all = log.join('\n').toStdString();

    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_EQ(server->requests(), QStringList{"GET " + cover_path}) << server->requests().join('|').toStdString();
    const QString failed = "status: " + text("21078").chopped(1) + ": " + cause;
    EXPECT_EQ(lines(log, "status: " + text("21078").chopped(1)), QStringList{failed}) << all;
    EXPECT_EQ(logged(log, text("21079") + " \"The Long Road\": " + cause), 1) << all;
    EXPECT_EQ(lines(log, "windows: "), QStringList{"windows: "}) << all;
    EXPECT_FALSE(QFileInfo::exists(inst->covers_dir() + "/DVD/The_Long_Road_full.jpg"));
}

TEST_F(SingleDownloadEndToEnd, DownloadModuleAfterOptionsSavedWithEveryModuleOffDownloads)
{
    // Options saved with the Download Module off (as a new user's settings
    // have it) takes the work mode's button away; the module chosen from
    // the View menu then has it back, and the press fetches the cover.
    const QString cover_path = k_long_road_path;
    server->put(cover_path, long_road_cover());
    QStringList script = {"do: menu mnu_tool_options", "do: on-modal press cmd_save 1"};
    script << dvd_face() << "do: click lst_covers The Long Road"
           << "do: press cmd_download"
           << "do: wait-log 60 status: " + text("21076") << "do: menu mnu_file_exit";
    const QStringList log = run(script, {}, {.timeout_ms = 120000});
    const std::string all = log.join('\n').toStdString();

    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "do: press: cmd_download"), -1) << all;
    EXPECT_EQ(server->requests(), QStringList{"GET " + cover_path}) << server->requests().join('|').toStdString();
    EXPECT_EQ(logged(log, text("21076") + " \"The Long Road\""), 1) << all;
}

// A split cover type chosen in the Cover Templates menu: the server has no
// pictures of it. The real message box says so and where the type is chosen
// while no cover window has been opened for the download; nothing is left
// behind after it.
TEST_F(SingleDownloadEndToEnd, ASplitCoverTypeIsRefusedBeforeAnyWindowOpens)
{
    inst->set_environment("JACKETEER_REAL_DIALOGS", "1");
    const QString shot = fresh_artifact("library", "split_cover_type_refused.png");
    const QString said = text("21062") + " The cover type is chosen in the Cover Templates menu.";
    QStringList script = dvd_face();
    script << "do: click lst_covers The Long Road"
           << "do: menu mnu_mode_dvd_back"
           // The cover type's layout leaves the download mode; the user
           // turns the Download Module off and on again in the View menu.
           << "do: menu mnu_view_download"
           << "do: menu mnu_view_download"
           << "do: report windows"
           << "do: press cmd_download"
           // While the message shows.
           << "do: report windows"
           << "do: report state"
           << "do: grab screen " + shot << "do: answer-message OK"
           << "do: report windows"
           << "do: report state"
           << "do: menu mnu_file_exit";
    const QStringList log = run(script);
    const std::string all = log.join('\n').toStdString();

    EXPECT_EQ(lines(log, "answered: "), QStringList{"answered: message OK"}) << all;
    const QStringList states = lines(log, "state: ");
    ASSERT_EQ(states.size(), 2) << all;
    EXPECT_TRUE(states[0].contains(": " + said + " | ")) << states[0].toStdString();
    EXPECT_TRUE(states[1].contains("| modal: none |")) << states[1].toStdString();
    // No window before, while the message shows, or after it.
    EXPECT_EQ(lines(log, "windows: "), QStringList(3, "windows: ")) << all;
    EXPECT_TRUE(server->requests().isEmpty()) << server->requests().join('|').toStdString();
    EXPECT_EQ(index_of_prefix(log, "start: varevu jacketeer"), -1) << all;
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
