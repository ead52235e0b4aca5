// The real jacketeer program on a virtual X display with the real varevu
// against a local web server: a transfer answers only the run that asked.
// File > Exit ends the Varevu of a download still out, so does a kill of
// the program, and a Varevu of an earlier run that ends while this run's
// request is out writes no answer into it.

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "library/ui/dvd_print_run.h"
#include "library/ui/web_server_e2e.h"
#include "support/file_contents.h"
#include "support/installation.h"
#include "support/program_e2e.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {


class TransferMarksEndToEnd : public WebServerEndToEnd {
protected:
    void SetUp() override
    {
        WebServerEndToEnd::SetUp();
        if (!inst)
            return;
        save_dvd_pdf_settings();
        add_dvd_titles(*inst, {"Blue_Summit"});
        for (const char* name : {"The_Long_Road", "Blue_Summit"})
            server->put(k_dvd + name + "_full.jpg",
                        titled_jpeg(QSize(1075, 725), name, QColor(40, 40, 70), QColor(200, 190, 220)));
    }
};

TEST_F(TransferMarksEndToEnd, FileExitEndsTheVarevuOfADownloadStillOut)
{
    const QString cover = k_dvd + "The_Long_Road_full.jpg";
    server->set_fault("hold", cover);
    start(QStringList{"message: OK"} + download_steps("The Long Road") +
          QStringList{"do: wait-log 30 test: the server holds the cover", "do: menu mnu_file_exit"});
    ASSERT_TRUE(wait_until([&] { return server->requests().contains("GET " + cover); }, 30000)) << log_text();
    tell_program("test: the server holds the cover");
    ASSERT_TRUE(program->waitForFinished(60000));
    EXPECT_EQ(program->exitCode(), 0);

    const QStringList log = inst->log_lines();
    const int request = index_of_prefix(log, "start: varevu jacketeer");
    ASSERT_GE(request, 0) << log_text();
    const qint64 pid = log.value(request + 1).section(' ', 1, 1).toLongLong();
    ASSERT_GT(pid, 0) << log_text();
    // Ended with the program, while the server still held its answer.
    EXPECT_TRUE(wait_until([&] { return !process_still_running(pid); }, 5000)) << log_text();
    server->clear_faults();
}

TEST_F(TransferMarksEndToEnd, AKilledProgramTakesTheVarevuOfItsDownloadWithIt)
{
    const QString cover = k_dvd + "The_Long_Road_full.jpg";
    server->set_fault("hold", cover);
    // The program waits on for a line nobody writes: only the kill ends it.
    start(QStringList{"message: OK"} + download_steps("The Long Road") +
          QStringList{"do: wait-log 120 test: never said"});
    ASSERT_TRUE(wait_until([&] { return server->requests().contains("GET " + cover); }, 30000)) << log_text();
    const auto varevu_pid = [&] {
        const QStringList log = inst->log_lines();
        const int request = index_of_prefix(log, "start: varevu jacketeer");
        const QString started = request < 0 ? QString() : log.value(request + 1);
        return started.startsWith("started: ") ? started.section(' ', 1, 1).toLongLong() : 0;
    };
    ASSERT_TRUE(wait_until([&] { return varevu_pid() > 0; }, 10000)) << log_text();
    const qint64 pid = varevu_pid();
    ASSERT_TRUE(process_still_running(pid)) << log_text();

    // SIGKILL: the program gets no chance to end its Varevu itself.
    program->kill();
    ASSERT_TRUE(program->waitForFinished(10000));
    EXPECT_TRUE(wait_until([&] { return !process_still_running(pid); }, 10000)) << log_text();
    // The server lets the request go: a Varevu that lived on would now store
    // the cover and answer the request nobody polls for any more.
    server->clear_faults();
    ASSERT_TRUE(wait_until([&] { return !process_still_running(pid); }, 30000)) << log_text();
    EXPECT_EQ(QDir(inst->covers_dir() + "/DVD").entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{});
    for (const char* name : {"http_success", "answer_mark", "results"})
        EXPECT_FALSE(reg_get_value(HKEY_CURRENT_USER, reg_keys::varevu, QString::fromLatin1(name)).isValid()) << name;
}

TEST_F(TransferMarksEndToEnd, AVarevuOfAnEarlierRunDoesNotAnswerThisRunsDownload)
{
    const QString earlier = k_dvd + "The_Long_Road_full.jpg";
    const QString ours = k_dvd + "Blue_Summit_full.jpg";
    server->set_fault("hold", earlier);
    server->set_fault("hold", ours);
    // A run before this one asked for a cover and went; its Varevu works on.
    run({"message: OK", "do: menu mnu_file_exit"});
    reg_create_key(HKEY_CURRENT_USER, reg_keys::varevu);
    for (const auto& [name, value] : {std::pair{"server_file", "The_Long_Road"}, std::pair{"file_type", "dvd"},
                                      std::pair{"request_mark", "an-earlier-run"}})
        reg_set_value(HKEY_CURRENT_USER, reg_keys::varevu, QString::fromLatin1(name), QString::fromLatin1(value));
    const std::unique_ptr<QProcess> orphan = inst->start("varevu", {"jacketeer"});
    ASSERT_TRUE(wait_until([&] { return server->requests().contains("GET " + earlier); }, 30000));

    start(QStringList{"message: OK"} + download_steps("Blue Summit") +
          QStringList{"do: wait-log 60 test: the server lets our cover go", "do: wait-log 20 status: " + text("21076"),
                      "do: menu mnu_file_exit"});
    ASSERT_TRUE(wait_until([&] { return server->requests().contains("GET " + ours); }, 30000)) << log_text();
    // The earlier run's cover fails now, while ours is still held: its
    // Varevu ends while this run's request is out.
    // In one change: between a clear and a new hold the server could let
    // ours go.
    server->replace_faults({"missing " + earlier, "hold " + ours});
    ASSERT_TRUE(orphan->waitForFinished(60000));
    // This run's poll reads whatever the earlier one wrote: a tick that
    // began after the orphan ended has said it waits on (each tick writes
    // its line after reading, so the second new line is such a tick's), or
    // the poll has taken an answer and ended the download.
    const auto waiting_ticks = [&] {
        return static_cast<int>(lines_with_prefix(inst->log_lines(), "poll: no answer yet for Blue_Summit").size());
    };
    const int ticks_before = waiting_ticks();
    ASSERT_TRUE(wait_until(
        [&] {
        return waiting_ticks() >= ticks_before + 2 || logged(inst->log_lines(), text("21079") + " \"Blue Summit\"") > 0;
        },
        30000))
        << log_text();
    server->clear_faults();
    tell_program("test: the server lets our cover go");
    ASSERT_TRUE(program->waitForFinished(90000));
    EXPECT_EQ(program->exitCode(), 0);

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_EQ(logged(log, text("21079") + " \"Blue Summit\""), 0) << all;
    EXPECT_EQ(logged(log, text("21076") + " \"Blue Summit\""), 1) << all;
    EXPECT_TRUE(QFile::exists(inst->covers_dir() + "/DVD/Blue_Summit_full.jpg")) << all;
}

}  // namespace
