// The real freshen with its wall clock set just before midnight (the test's
// clock library preloaded): the one-second steps of the scan and the speed of
// a download must not be thrown by the date turning.

#include "app/mod_reg.h"
#include "support/file_contents.h"
#include "support/installation.h"
#include "support/local_servers.h"
#include "support/log_wait.h"
#include "support/program_e2e.h"
#include "support/wall_clock.h"
#include "update_records.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

// tests/support/wall_clock_preload.cpp, built beside the tests.
const QString k_clock_library = QStringLiteral(JK_WALL_CLOCK_LIBRARY);

struct MidnightCase {
    const char* name;
    // The time of day freshen's wall clock stands at from its start until
    // the part under test has begun; from then on it runs, and the date
    // turns a second or two later, whatever the start-up of this build took.
    const char* stands_at;
    // The scan: the clock runs once freshen asks for the update list, at
    // the start of the scan. The download (the package is served without
    // end): once the first speed label is shown; it still runs when the
    // script has seen that many more speed labels, then cancels.
    bool endless;
    int speed_lines;
};

void PrintTo(const MidnightCase& c, std::ostream* os)
{
    *os << c.name << " from " << c.stands_at;
}

// A line for the log the programs write, which their scripts wait for.
void append_log_line(const QString& log_path, const QByteArray& line)
{
    QFile f(log_path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
    ASSERT_EQ(f.write(line + '\n'), line.size() + 1);
}

class FreshenAtMidnight : public ProgramEndToEnd, public ::testing::WithParamInterface<MidnightCase> {
protected:
    FreshenAtMidnight() : ProgramEndToEnd(Screen::offscreen) {}

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        server = std::make_unique<LocalHttpServer>(inst->root() + "/server");
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        write_bytes(inst->shared_dir() + "/site.ini", shared_site_ini(server->host(), test_list_keys().public_base64));
        reg_create_key(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\SHARED");
        reg_set_value(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\SHARED", "installed", "1");
        reg_set_value(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\SHARED", "install_dir", inst->shared_dir());
    }

    void TearDown() override
    {
        server.reset();
        ProgramEndToEnd::TearDown();
    }

    std::unique_ptr<LocalHttpServer> server;
};

TEST_P(FreshenAtMidnight, ScanEndsAndNoSpeedIsNegative)
{
    const MidnightCase& c = GetParam();
    const ServedPackage package{"SHARED", "Filters", "SHARED", "1.0.1", "Filtercovers.dat", QByteArray(40000, 'F')};
    server->put("/content/freshen/SHARED/Filtercovers.dat", package.bytes);
    ASSERT_TRUE(sign_list_file(server->put("/content/freshen/UpdateList/updates.txt", update_record(package))));
    if (c.endless)
        server->set_fault("trickle", "/content/freshen/SHARED/Filtercovers.dat");

    // The list is polled from the first page on.
    QStringList script = {"do: wait-log 60 freshen-page: 1", "do: wait-log 60 freshen-list: ", "do: press cmd_next",
                          "do: wait-log 60 freshen-page: 2", "do: press cmd_next"};
    if (c.endless) {
        script << "do: wait-log 60 freshen-speed: "
               << "do: wait-log 60 clock: runs";
        for (int i = 0; i < c.speed_lines; ++i)
            script << "do: wait-log 60 freshen-speed: ";
        script << "do: press cmd_cancel";
    } else {
        script << "do: wait-log 60 status: Successfully"
               << "do: press cmd_next";
    }
    // Every program started from here reads the time of day from the clock
    // file; its monotonic clock is left as it is.
    const QString clock_file = inst->root() + "/wall_clock";
    const QDateTime shown(QDate::currentDate(), QTime::fromString(QString::fromLatin1(c.stands_at), Qt::ISODateWithMs));
    ASSERT_TRUE(shown.isValid()) << c.stands_at;
    ASSERT_TRUE(stand_wall_clock(clock_file, shown));
    inst->set_environment("LD_PRELOAD", k_clock_library);
    inst->set_environment("JK_WALL_CLOCK_FILE", clock_file);
    // A sanitizer build insists on its own library coming first; the clock
    // library before it does the sanitizer no harm.
    const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS");
    inst->set_environment("ASAN_OPTIONS",
                          (sanitizer.isEmpty() ? QString() : sanitizer + ":") + "verify_asan_link_order=0");

    // The preload takes: a program started the same way sees the clock
    // standing at the time set.
    QProcess date;
    date.setProcessEnvironment(inst->environment());
    date.start("date", {"+%H:%M:%S"});
    ASSERT_TRUE(date.waitForFinished(10000));
    ASSERT_EQ(date.readAllStandardOutput().trimmed(), QByteArray(c.stands_at).left(8));

    QProcess& freshen = start(script, {}, "freshen");
    if (c.endless) {
        ASSERT_TRUE(inst->wait_for_log("freshen-speed: ", 30000)) << log_text();
    } else {
        // The scan asks for the update list as it begins; the request log is
        // the server's folder's requests.log.
        const QString request = QStringLiteral("GET /content/freshen/UpdateList/updates.txt");
        ASSERT_TRUE(wait_for_lines(
            inst->root() + "/server/requests.log", [&](const QStringList& lines) { return lines.contains(request); },
            60000))
            << server->requests().join('\n').toStdString();
    }
    ASSERT_TRUE(run_wall_clock(clock_file, shown));
    ASSERT_NO_FATAL_FAILURE(append_log_line(inst->log_path(), "clock: runs from " + QByteArray(c.stands_at)));
    EXPECT_TRUE(inst->wait_for_log("freshen-page: 1", 60000)) << log_text();
    ASSERT_TRUE(freshen.waitForFinished(180000)) << log_text();
    EXPECT_EQ(freshen.exitCode(), 0);

    const QStringList log = inst->log_lines();
    const QString text = log.join('\n');
    const QStringList speeds = lines_with_prefix(log, "freshen-speed: ");
    if (c.endless)  // the first and those after the clock began to run
        EXPECT_GE(speeds.size(), c.speed_lines + 1) << text.toStdString();
    else
        EXPECT_EQ(read_bytes(inst->shared_dir() + "/Filtercovers.dat"), package.bytes);
    const QRegularExpression label(QStringLiteral("^freshen-speed: \\d+\\.\\d\\d KB @ \\d+\\.\\d\\d KB/s$"));
    for (const QString& s : speeds)
        EXPECT_TRUE(label.match(s).hasMatch()) << s.toStdString();
    if (c.endless) {
        // A trickle of 5 KB/s: every measured step shows a speed.
        for (qsizetype i = 1; i < speeds.size(); ++i)
            EXPECT_FALSE(speeds[i].endsWith(" @ 0.00 KB/s")) << speeds[i].toStdString();
    }
}

// The date turns during the scan's three one-second steps, and while a
// download runs.
INSTANTIATE_TEST_SUITE_P(Clock, FreshenAtMidnight,
                         ::testing::Values(MidnightCase{"ScanThroughMidnight", "23:59:58.500", false, 0},
                                           MidnightCase{"DownloadThroughMidnight", "23:59:59.000", true, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
