// The real freshen's wizard beyond the plain run: a new Freshen handed to
// the updater, which puts it in place and starts it; closing the window
// while a package trickles in; the buttons at the page edges.

#include "support/log_wait.h"
#include "support/pdf_tools.h"
#include "wizard_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>

namespace {

using namespace freshen_e2e;

// The files (not folders) of dir, hidden ones included.
QStringList files_in(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Waits for a file with the given content: the updater runs on its own
// after freshen ended.
bool wait_for_content(const QString& path, const QByteArray& content)
{
    return wait_for_lines(
        path, [&](const QStringList&) { return read_bytes(path) == content; }, 10000);
}

TEST_F(FreshenWizard, ANewFreshenIsHandedToTheUpdaterWhichPutsItInPlaceAndStartsIt)
{
    install_shared_product();
    const Package engine{"SHARED", "Freshen", "SHARED", "99.0.0", "freshen.new", k_new_freshen};
    serve({engine});

    const QStringList log = run({"do: press cmd_next", "do: wait-log 10 freshen-page: 2", "do: press cmd_next"});
    const std::string text = log.join('\n').toStdString();
    EXPECT_EQ(last_exit, 0) << text;
    EXPECT_TRUE(log.contains("freshen-offer: [SHARED Component] - Freshen")) << text;
    EXPECT_TRUE(log.contains("prompt: Relaunching Freshen with newly updated Engine.")) << text;
    EXPECT_TRUE(log.contains("start: updater")) << text;

    const QString shared = inst->shared_dir();
    EXPECT_TRUE(wait_for_content(shared + "/new-freshen-ran", "ran"));
    EXPECT_EQ(read_bytes(shared + "/freshen"), k_new_freshen);
    EXPECT_EQ(files_in(shared + "/updates"), QStringList()) << files_in(shared + "/updates").join(' ').toStdString();
}

class FreshenStoppedDownload : public FreshenWizard {
protected:
    // Starts a package that trickles in without end and stops the run with
    // the command stop; checks that nothing is left behind.
    void stop_mid_download(const QString& stop)
    {
        const Package big{"Jacketeer", "Language",     "Child",
                          "1.0.1",     "language.dat", QByteArray(qsizetype{200} * 1024, 'B')};
        serve({big});
        server->set_fault("trickle", package_path(big));
        const QString target = inst->program_dir() + "/language.dat";
        write_bytes(target, "old language file\n");
        sign_served();
        const QString shot = artifacts_dir("freshen") + "/wizard_page3_downloading_" + stop.section(' ', -1) + ".png";
        QFile::remove(shot);

        // The download never ends. Once a tick of the label shows a
        // kilobyte received and a speed above nought, the test lets the
        // script go on: it reports the progress and stops the run. Back and
        // Next are off meanwhile.
        QProcess& freshen =
            start({"do: wait-log 10 freshen-list: ", "do: press cmd_next", "do: wait-log 10 freshen-page: 2",
                   "do: press cmd_next", "do: wait-log 10 freshen-page: 3", "do: press cmd_back", "do: press cmd_next",
                   "do: wait-log 120 marker: bytes seen", "do: report progress", "do: grab " + shot, stop},
                  {}, "freshen");
        static const QRegularExpression tick(R"(^freshen-speed: (\d+\.\d\d) KB @ (\d+\.\d\d) KB/s$)");
        const bool seen = wait_for_lines(
            inst->log_path(),
            [](const QStringList& lines) {
            for (const QString& line : lines) {
                const QRegularExpressionMatch m = tick.match(line);
                if (m.hasMatch() && m.captured(1).toDouble() >= 1.0 && m.captured(2).toDouble() > 0.0)
                    return true;
            }
            return false;
            },
            60000);
        QFile marker(inst->log_path());
        if (marker.open(QIODevice::WriteOnly | QIODevice::Append))
            marker.write("marker: bytes seen\n");
        marker.close();
        if (!freshen.waitForFinished(60000))
            freshen.kill();
        freshen.waitForFinished(5000);
        last_exit = freshen.exitStatus() == QProcess::NormalExit ? freshen.exitCode() : -1;
        const QStringList log = inst->log_lines();
        const std::string text = log.join('\n').toStdString();
        ASSERT_TRUE(seen) << text;
        EXPECT_EQ(last_exit, 0) << text;
        EXPECT_EQ(count_with_prefix(log, "freshen-page: "), 3) << text;
        // Back and Next were off: the presses on page 3 found them so.
        EXPECT_TRUE(log.contains("do: press: cmd_back is hidden or disabled")) << text;
        EXPECT_TRUE(log.contains("do: press: cmd_next is hidden or disabled")) << text;
        const int at = index_of_prefix(log, "progress: ");
        ASSERT_GE(at, 0) << text;
        // "single S/200 total T/200 label N KB @ R KB/s", something received.
        static const QRegularExpression sane(
            R"(^progress: single (\d+)/200 total (\d+)/200 label (\d+\.\d\d) KB @ (\d+\.\d\d) KB/s$)");
        const QRegularExpressionMatch m = sane.match(log[at]);
        ASSERT_TRUE(m.hasMatch()) << log[at].toStdString();
        EXPECT_GT(m.captured(1).toInt(), 0);
        EXPECT_EQ(m.captured(1), m.captured(2));
        EXPECT_GT(m.captured(3).toDouble(), 0.0);
        EXPECT_GT(m.captured(4).toDouble(), 0.0);
        EXPECT_FALSE(log.contains("status: Successfully Update Products")) << text;
        EXPECT_EQ(files_in(inst->shared_dir() + "/updates"), QStringList());
        EXPECT_EQ(read_bytes(target), "old language file\n");
        EXPECT_TRUE(reg_get_text(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\Jacketeer\\Language", "version").isEmpty());
        EXPECT_FALSE(QImage(shot).isNull());
    }
};

TEST_F(FreshenStoppedDownload, ClosingOrCancellingDuringASlowDownloadLeavesNoFileAndEndsCleanly)
{
    // The window's close box, and Cancel (enabled while packages arrive).
    for (const QString& stop : {QStringLiteral("do: close"), QStringLiteral("do: press cmd_cancel")}) {
        SCOPED_TRACE(stop.toStdString());
        stop_mid_download(stop);
    }
}

TEST_F(FreshenWizard, NextWaitsForTheListAndBackReturnsToTheFirstPage)
{
    const Package p{"Jacketeer", "Language", "Child", "1.0.1", "language.dat", QByteArray(100, 'L')};
    serve({p});

    // Next on the first page before the list has come: the server holds
    // the list until the program has answered the click. Back on the first
    // page is off; the second visit offers the row once.
    server->set_fault("hold", k_list_path);
    // The held list is no stalled transfer: it may wait as long as it takes,
    // however slowly a loaded machine brings the program to its first page.
    write_bytes(inst->shared_dir() + "/site.ini", shared_site_ini(server->host(), test_list_keys().public_base64, 600)
                                                      .replace("low_speed_time=2", "low_speed_time=120"));
    sign_served();
    QProcess& freshen =
        start({"do: wait-log 30 freshen-page: 1", "do: press cmd_next", "do: report progress",
               "do: wait-log 60 freshen-list: loaded", "do: press cmd_next", "do: wait-log 30 freshen-page: 2",
               "do: press cmd_back", "do: wait-log 30 freshen-page: 1", "do: press cmd_back", "do: press cmd_next",
               "do: wait-log 30 freshen-page: 2", "do: press cmd_cancel"},
              {}, "freshen");
    ASSERT_TRUE(inst->wait_for_log("progress: ", 60000)) << log_text();
    server->clear_faults();
    ASSERT_TRUE(freshen.waitForFinished(120000)) << log_text();
    const QStringList log = inst->log_lines();
    const std::string text = log.join('\n').toStdString();
    EXPECT_EQ(freshen.exitStatus(), QProcess::NormalExit) << text;
    EXPECT_EQ(freshen.exitCode(), 0) << text;
    QStringList pages;
    for (const QString& line : log)
        if (line.startsWith("freshen-page: "))
            pages << line.mid(14);
    EXPECT_EQ(pages, (QStringList{"1", "2", "1", "2"})) << text;
    // The second Back, on the first page, found the button off.
    EXPECT_EQ(count_with_prefix(log, "do: press: cmd_back is hidden or disabled"), 1) << text;
    const int first_next = index_of_prefix(log, "progress: ");
    const int loaded = index_of_prefix(log, "freshen-list: loaded");
    const int page2 = index_of_prefix(log, "freshen-page: 2");
    ASSERT_GE(first_next, 0) << text;
    EXPECT_LT(first_next, loaded) << text;
    EXPECT_LT(loaded, page2) << text;
    // The early click waited: no failed list, no message.
    EXPECT_EQ(index_of_prefix(log, "freshen-list: failed"), -1) << text;
    EXPECT_EQ(index_of_prefix(log, "prompt: "), -1) << text;
    EXPECT_EQ(count_with_prefix(log, "freshen-offer: "), 2) << text;
    EXPECT_EQ(requests_for(package_path(p)), 0);
}

}  // namespace
