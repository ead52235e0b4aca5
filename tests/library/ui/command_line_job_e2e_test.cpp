// The real jacketeer program on a virtual X display with the real varevu
// against a local web server: "jacketeer /p LIST" with a download list
// whose first cover is on disk and whose second is fetched (slowly) prints
// the whole list, shows the job's summary and only then ends, with no
// Varevu of its own left running; also when the start-up's catalogue
// request is out and the list's row to fetch waits behind it. While the
// job runs, the screen shows its windows, not the start-up's splash.

#include "app/settings.h"
#include "app/settings_file.h"
#include "covers/cover_types.h"
#include "library/ui/dvd_print_run.h"
#include "library/ui/web_server_e2e.h"
#include "support/file_contents.h"
#include "support/installation.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

namespace {

using CommandLineJobEndToEnd = WebServerEndToEnd;

// Where the log's "splash: X,Y WxH on ..." line says the splash stood; an
// empty rectangle when the line is not there.
QRect logged_splash_place(const QStringList& log)
{
    static const QRegularExpression place(QStringLiteral("^splash: (-?\\d+),(-?\\d+) (\\d+)x(\\d+) on "));
    for (const QString& line : log)
        if (const QRegularExpressionMatch m = place.match(line); m.hasMatch())
            return {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
    return {};
}

// The splash picture at that place of a picture of the screen: its dark
// ground, its white status line and the orange of the disc case on it.
bool splash_shows(const QImage& screen, const QRect& splash)
{
    if (screen.isNull() || !screen.rect().contains(splash))
        return false;
    const QRgb ground = screen.pixel(splash.topLeft() + QPoint(300, 330));
    const QRgb status = screen.pixel(splash.topLeft() + QPoint(300, 352));
    const QRgb cover = screen.pixel(splash.topLeft() + QPoint(180, 60));
    return qGray(ground) < 80 && status == qRgb(255, 255, 255) && qRed(cover) > 180 && qBlue(cover) < 100;
}

TEST_F(CommandLineJobEndToEnd, DownloadListNamedWithPPrintsEveryRowBeforeTheProgramEnds)
{
    save_dvd_pdf_settings();
    add_dvd_titles(*inst, {"Night_Train"});
    QDir().mkpath(inst->covers_dir() + "/DVD");
    write_bytes(inst->covers_dir() + "/DVD/The_Long_Road_full.jpg",
                titled_jpeg(QSize(1075, 725), "The Long Road", QColor(40, 40, 70), QColor(200, 190, 220)));
    const QString fetched = "/content/jacketeersoft/dvd/Night_Train_full.jpg";
    server->put(fetched, titled_jpeg(QSize(1075, 725), "Night Train", QColor(110, 50, 40), QColor(230, 220, 200)));
    // Long enough that a program that ends after sending the row ends first.
    server->set_fault("slow 3", fetched);
    const QString list = inst->root() + "/two.zpl";
    write_bytes(list, "Download on the Fly\r\nThe Long Road\r\nNight Train\r\n");

    const QStringList script = k_command_line_print_answers;
    ASSERT_EQ(run_code(script, {"/p", list}, {.timeout_ms = 120000}), 0) << log_text();
    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();

    EXPECT_EQ(lines(log, "open-file: "), QStringList{"open-file: " + list}) << all;
    EXPECT_TRUE(server->requests().contains("GET " + fetched)) << all;
    EXPECT_EQ(lines(log, "pdf: ").size(), 2) << all;
    EXPECT_EQ(lines(log, "prompt: " + text("21058")),
              QStringList{"prompt: " + text("21058") + ": 2 " + text("21059") + " 2 " + text("21060")})
        << all;
    // It ended without the exit road: no Varevu of its own lives on.
    const QStringList started = lines(log, "started: ").filter(" varevu");
    ASSERT_FALSE(started.isEmpty()) << all;
    for (const QString& line : started)
        EXPECT_TRUE(wait_until([&] { return !process_still_running(line.section(' ', 1, 1).toLongLong()); }, 10000))
            << line.toStdString();
}

// A list of DVD titles printed while the media type is CD: no row can
// print, and each row's failure says that the cover list has the title as
// a DVD cover, not one of the media type's.
TEST_F(CommandLineJobEndToEnd, AListOfAnotherMediaSaysSoForEveryRow)
{
    save_dvd_pdf_settings();
    add_dvd_titles(*inst, {"Night_Train"});
    save_media_and_cover_type(QStringLiteral("CD"), cover_mode::disc_label);
    const QString list = inst->root() + "/dvd.zpl";
    write_bytes(list, "Download on the Fly\r\nThe Long Road\r\nNight Train\r\n");

    const QStringList script = k_command_line_print_answers;
    // Rows that did not print end the command-line print with exit status 1.
    const int code = run_code(script, {"/p", list}, {.timeout_ms = 120000});
    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();

    EXPECT_EQ(code, 1) << all;
    EXPECT_EQ(lines(log, "pdf: ").size(), 0) << all;
    for (const char* title : {"The Long Road", "Night Train"}) {
        SCOPED_TRACE(title);
        EXPECT_EQ(logged(log, text("21079") + " \"" + title +
                                  "\": the cover list has it as a DVD cover, and the media type is CD"),
                  1)
            << all;
    }
    EXPECT_EQ(lines(log, "prompt: " + text("21058")),
              QStringList{"prompt: " + text("21058") + ": 0 " + text("21059") + " 2 " + text("21060")})
        << all;
}

// The catalogue was last updated a minute before midnight and is to be
// updated every day: the start asks about it and, answered Yes, sends the
// catalogue request, which the server holds. The list's first cover is on
// disk and prints at once; the second waits behind the catalogue. The
// command-line stage waits for the job's summary, after the catalogue has
// arrived and the second cover has been fetched, and only then ends.
TEST_F(CommandLineJobEndToEnd, DownloadListWaitsForItsRowQueuedBehindTheStartUpCatalogue)
{
    inst->write_update_settings("2026-12-13 23:59:00", 1);
    inst->set_environment("JACKETEER_NOW", "2026-12-14T00:01:00");
    save_dvd_pdf_settings();
    add_dvd_titles(*inst, {"Night_Train"});
    const QString clist = "/content/jacketeersoft/clist.txt";
    const QByteArray installed = read_bytes(inst->program_dir() + "/cover_list.dat");
    // The server's catalogue has one title more than the one in place: the
    // file left afterwards tells whether the new one arrived.
    QByteArray catalogue = installed;
    catalogue.replace("Night_Train_full.jpg\r\n", "Night_Train_full.jpg\r\nRiver_Gate_full.jpg\r\n");
    ASSERT_NE(catalogue, installed);
    server->put(clist, catalogue);
    server->set_fault("hold", clist);
    QDir().mkpath(inst->covers_dir() + "/DVD");
    write_bytes(inst->covers_dir() + "/DVD/The_Long_Road_full.jpg",
                titled_jpeg(QSize(1075, 725), "The Long Road", QColor(40, 40, 70), QColor(200, 190, 220)));
    const QString fetched = k_dvd + "Night_Train_full.jpg";
    server->put(fetched, titled_jpeg(QSize(1075, 725), "Night Train", QColor(110, 50, 40), QColor(230, 220, 200)));
    const QString list = inst->root() + "/two.zpl";
    write_bytes(list, "Download on the Fly\r\nThe Long Road\r\nNight Train\r\n");
    const QString held = "status: The cover list is being downloaded: covers are fetched once it has arrived";
    const QString summary = "prompt: " + text("21058") + ": 2 " + text("21059") + " 2 " + text("21060");

    const QStringList script = {
        // The note on the cover languages, the catalogue's age, the
        // confirmation of the job, then its summary.
        "message: OK",
        "message: Yes",
        "message: OK",
        "message: OK",
    };
    QProcess& jacketeer = start(script, {"/p", list});
    // The program's last line says it ends.
    const auto ended = [&] { return !lines("exit: ").isEmpty(); };
    // The second row has met the catalogue on its way (or the program has
    // already given up on it), and the server holds the catalogue.
    ASSERT_TRUE(wait_until([&] { return !lines(held).isEmpty() || ended(); }, 60000)) << log_text();
    ASSERT_TRUE(wait_until([&] { return !server->requests().filter("clist").isEmpty() || ended(); }, 60000))
        << log_text();
    EXPECT_FALSE(ended()) << log_text();
    EXPECT_EQ(server->requests().filter(fetched), QStringList()) << log_text();
    server->clear_faults();
    ASSERT_TRUE(jacketeer.waitForFinished(120000)) << log_text();
    EXPECT_EQ(jacketeer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(jacketeer.exitCode(), 0);

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(lines(log, "prompt: Covers List has not been updated for the last 1 Days.").size(), 1) << all;
    EXPECT_EQ(server->requests(), QStringList({"GET " + clist, "GET " + fetched})) << all;
    EXPECT_EQ(read_bytes(inst->program_dir() + "/cover_list.dat"), catalogue);
    EXPECT_EQ(lines(log, "pdf: ").size(), 2) << all;
    EXPECT_EQ(lines(log, "prompt: " + text("21058")), QStringList{summary}) << all;
    // The catalogue was taken, and the summary came after it.
    const int taken = index_of_prefix(log, "status: " + text("21040"));
    ASSERT_GE(taken, 0) << all;
    EXPECT_GT(index_of_prefix(log, summary, taken), taken) << all;
    for (const pid_t pid : started_pids(log))
        EXPECT_TRUE(wait_until([&] { return !process_still_running(pid); }, 10000)) << pid;
}

// "jacketeer /p LIST" of a list whose cover is fetched: the server holds
// the cover, so the job runs on with its row out. The screen, read from the
// X server as the user sees it, showed the splash at the start and no
// longer does while the job waits; once the server lets go, the job prints
// and the program ends.
TEST_F(CommandLineJobEndToEnd, TheSplashLeavesTheScreenWhenThePrintJobStarts)
{
    save_dvd_pdf_settings();
    add_dvd_titles(*inst, {"Night_Train"});
    const QString fetched = k_dvd + "Night_Train_full.jpg";
    server->put(fetched, titled_jpeg(QSize(1075, 725), "Night Train", QColor(110, 50, 40), QColor(230, 220, 200)));
    server->set_fault("hold", fetched);
    const QString list = inst->root() + "/one.zpl";
    write_bytes(list, "Download on the Fly\r\nNight Train\r\n");
    const QString at_start = fresh_artifact("library", "command_line_print_splash_at_start.png");
    const QString during_job = fresh_artifact("library", "command_line_print_during_job.png");

    QProcess& jacketeer = start(QStringList{"splash_grab: " + at_start} + k_command_line_print_answers, {"/p", list});
    const auto ended = [&] { return !lines("exit: ").isEmpty(); };
    // The job's row is out: the server holds its cover.
    ASSERT_TRUE(wait_until([&] { return server->requests().contains("GET " + fetched) || ended(); }, 60000))
        << log_text();
    ASSERT_FALSE(ended()) << log_text();
    const QRect splash = logged_splash_place(inst->log_lines());
    ASSERT_FALSE(splash.isEmpty()) << log_text();
    ASSERT_TRUE(splash_shows(QImage(at_start), splash)) << "the splash is not where the log says it stood";

    // What the screen shows while the row waits: the window system takes
    // the splash away a moment after the program hid it.
    const auto screen_now = [&] {
        QFile::remove(during_job);
        x_tool("import", {"-window", "root", during_job});
        return QImage(during_job);
    };
    EXPECT_TRUE(wait_until([&] { return !splash_shows(screen_now(), splash); }, 20000))
        << "the splash stays on the screen while the print job runs: " << during_job.toStdString();
    EXPECT_FALSE(QImage(during_job).isNull()) << "no picture of the screen (ImageMagick's import)";
    EXPECT_FALSE(ended()) << log_text();

    server->clear_faults();
    ASSERT_TRUE(jacketeer.waitForFinished(120000)) << log_text();
    EXPECT_EQ(jacketeer.exitCode(), 0) << log_text();
    EXPECT_EQ(lines("pdf: ").size(), 1) << log_text();
}

}  // namespace
