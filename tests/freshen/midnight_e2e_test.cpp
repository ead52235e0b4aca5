// The real freshen with its clock set just before midnight (libfaketime
// preloaded, the clock running on from there): the one-second steps of the
// scan and the speed of a download must not be thrown by the date turning.

#include "app/mod_reg.h"
#include "support/file_contents.h"
#include "support/installation.h"
#include "support/local_servers.h"
#include "support/program_state.h"
#include "update_records.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

const QString k_faketime_library = QStringLiteral("/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1");

struct MidnightCase {
    const char* name;
    const char* start;  // the fake time of day freshen starts at
    // The package is served without end: the download still runs when the
    // script has seen that many speed labels, then cancels.
    bool endless;
    int speed_lines;
};

void PrintTo(const MidnightCase& c, std::ostream* os)
{
    *os << c.name << " from " << c.start;
}

class FreshenAtMidnight : public ::testing::TestWithParam<MidnightCase> {
protected:
    void SetUp() override
    {
        reset_program_state();
        if (!QFileInfo::exists(k_faketime_library))
            GTEST_SKIP() << "libfaketime is not installed";
        inst = std::make_unique<Installation>();
        server = std::make_unique<LocalHttpServer>(inst->root() + "/server");
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        write_bytes(inst->shared_dir() + "/site.ini", shared_site_ini(server->host()));
        reg_create_key(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\SHARED");
        reg_set_value(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\SHARED", "installed", "1");
        reg_set_value(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\SHARED", "install_dir", inst->shared_dir());
    }

    void TearDown() override
    {
        server.reset();
        inst.reset();
        reset_program_state();
    }

    std::unique_ptr<Installation> inst;
    std::unique_ptr<LocalHttpServer> server;
};

TEST_P(FreshenAtMidnight, ScanEndsAndNoSpeedIsNegative)
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    // clang links its sanitizer runtime into the program, and its clock
    // interceptors and the preloaded clock library call each other until
    // freshen stands still; the plain build runs this test.
    GTEST_SKIP() << "the clock library cannot be preloaded into a clang sanitizer build";
#endif
#endif
    const MidnightCase& c = GetParam();
    const ServedPackage package{"SHARED", "Filters", "SHARED", "1.0.1", "Filtercovers.dat", QByteArray(40000, 'F')};
    server->put("/content/freshen/SHARED/Filtercovers.dat", package.bytes);
    server->put("/content/freshen/UpdateList/updates.txt", update_record(package));
    if (c.endless)
        server->set_fault("trickle", "/content/freshen/SHARED/Filtercovers.dat");

    // The list is polled from the first page on.
    QStringList script = {"do: wait-log 15 freshen-page: 1", "do: wait-log 10 freshen-list: ", "do: next",
                          "do: wait-log 10 freshen-page: 2", "do: next"};
    if (c.endless) {
        for (int i = 0; i < c.speed_lines; ++i)
            script << "do: wait-log 10 freshen-speed: ";
        script << "do: cancel";
    } else {
        script << "do: wait-log 20 status: Successfully"
               << "do: next";
    }
    inst->set_script(script);
    // "@" keeps the clock running from the time given (without it the
    // clock, the monotonic one too, would stand still); the library for
    // programs with threads, as freshen's transfers run in one.
    inst->set_environment("LD_PRELOAD", k_faketime_library);
    // A sanitizer build insists on its own library coming first; the clock
    // library before it does the sanitizer no harm.
    const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS");
    inst->set_environment("ASAN_OPTIONS",
                          (sanitizer.isEmpty() ? QString() : sanitizer + ":") + "verify_asan_link_order=0");
    inst->set_environment("FAKETIME", "@" + QDate::currentDate().toString(Qt::ISODate) + " " + c.start);

    // The preload takes: a program started the same way sees the fake time.
    QProcess date;
    date.setProcessEnvironment(inst->environment());
    date.start("date", {"+%H:%M"});
    ASSERT_TRUE(date.waitForFinished(10000));
    ASSERT_EQ(date.readAllStandardOutput().trimmed(), QByteArray(c.start).left(5));

    auto freshen = inst->start("freshen");
    EXPECT_TRUE(inst->wait_for_log("freshen-page: 1", 15000)) << inst->log_lines().join('\n').toStdString();
    ASSERT_TRUE(freshen->waitForFinished(60000)) << inst->log_lines().join('\n').toStdString();
    EXPECT_EQ(freshen->exitCode(), 0);

    const QStringList log = inst->log_lines();
    const QString text = log.join('\n');
    const QStringList speeds = lines_with_prefix(log, "freshen-speed: ");
    if (c.endless)
        EXPECT_GE(speeds.size(), c.speed_lines) << text.toStdString();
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

// The scan of three one-second steps runs through midnight; a download that
// starts a few seconds before midnight runs through it.
INSTANTIATE_TEST_SUITE_P(Clock, FreshenAtMidnight,
                         ::testing::Values(MidnightCase{"ScanThroughMidnight", "23:59:59", false, 0},
                                           MidnightCase{"DownloadThroughMidnight", "23:59:55", true, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
