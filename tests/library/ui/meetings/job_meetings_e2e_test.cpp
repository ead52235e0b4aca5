// The real jacketeer program on a virtual X display with the real varevu
// against a local web server that holds the second row of a job (a
// Multi-Download or a Multi-Print of three catalogue covers) while the user
// gives another command. A command that would change the job's list, its
// kind, its rows' windows or start another job is refused: the status bar
// and the log say so, and the job runs on to its summary with every row
// fetched once. Switching the job's own mode off or closing the multi
// window cancels it: its summary box says why and counts what was done,
// and the cover that was on its way changes no open window. The multi
// window and the main window of each run are kept in the build folder's
// artifacts/library.

#include "library/ui/meetings/meeting_fixture.h"

#include <QFileInfo>

namespace {

class JobMeetingsEndToEnd : public MeetingEndToEnd {
protected:
    // A print list of two of the job's titles.
    QString print_list() const
    {
        const QString list = inst->root() + "/two.zpl";
        write_bytes(list, "Download on the Fly\r\nNight Train\r\nBlue Summit\r\n");
        return list;
    }

    // A wanted list that names the job's titles.
    QString wanted_list() const
    {
        const QString list = inst->root() + "/wanted.zcn";
        write_bytes(list, "1,The Long Road,False\r\n2,Night Train,False\r\n3,Blue Summit,False\r\n");
        return list;
    }

    // A command given while the job's second row is out: its steps, or a
    // double click of the user's on the row of the multi window that
    // double_click names.
    struct Command {
        QString name;
        QStringList steps;
        QString double_click = {};
    };

    // The run of one command over a held job row, from the start (the
    // user's own picture in Cover 1, then the job) to File > Exit after
    // the summary; its test log.
    QStringList run_command(Job job, const Command& c, const QString& stem)
    {
        start_afresh();
        const QString before = fresh_artifact("library", stem + "_held.png");
        const QString after_command = fresh_artifact("library", stem + "_after_command.png");
        const QString main_window = fresh_artifact("library", stem + "_main.png");
        QStringList script = {"message: OK"};
        script << own_picture_steps() << job_steps(job) << wait_held() << "do: report windows"
               << "do: report items mnu_view"
               << "do: report items mnu_cover_templates"
               << "do: grab-multi " + before;
        if (!c.double_click.isEmpty())
            script << double_click_steps(c.double_click, stem);
        script << c.steps << "do: mark the command was given"
               << "do: grab-multi " + after_command << "do: report items mnu_view"
               << "do: report items mnu_cover_templates"
               << "do: report state" << wait_released()
               << "do: wait-log 40 prompt: " + summary(job, 0, 0).section(' ', 0, 0) << "message: OK"
               << "do: report windows"
               << "do: report assets"
               << "do: grab " + main_window << "do: menu mnu_file_exit";
        Held held{.held_path = dvd_path("Night_Train"), .acted = "state: "};
        if (!c.double_click.isEmpty()) {
            held.user_after = "child-area: ";
            held.user = [this] { double_click_selected_row(); };
        }
        run_held(script, held);
        return inst->log_lines();
    }

    // A refused command: the job's rows as they were, every row fetched
    // once, the summary of a whole job, no box or dialog between the
    // command and the end of the hold, the user's own window as it was.
    void expect_job_went_on(Job job, const QStringList& log)
    {
        const std::string all = log.join('\n').toStdString();
        EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
        expect_refused(log, job == Job::multi_print ? "Multi-Print running" : "Multi-Download running");
        const QStringList rows = after(log, held_line(), "multi: ");
        const QStringList rows_after = after(log, "mark: the command was given", "multi: ");
        ASSERT_FALSE(rows.isEmpty()) << all;
        ASSERT_FALSE(rows_after.isEmpty()) << all;
        EXPECT_EQ(rows_after.first(), rows.first()) << all;
        // The menus' marks as they were: the job's mode, the cover type.
        const QStringList items = between(log, held_line(), "mark: the command was given", "items: ");
        ASSERT_EQ(items.size(), 2) << all;
        EXPECT_EQ(after(log, "mark: the command was given", "items: ").mid(0, 2), items) << all;
        EXPECT_EQ(between(log, held_line(), released_line(), "prompt: "), QStringList()) << all;
        EXPECT_EQ(between(log, held_line(), released_line(), "print-dialog"), QStringList()) << all;
        EXPECT_EQ(summaries(log), QStringList{summary(job, 3, 3)}) << all;
        for (const ServedCover& c : k_job_covers) {
            EXPECT_EQ(requests_for(dvd_path(c.name)), 1) << c.name.toStdString() << "\n" << all;
            EXPECT_TRUE(QFileInfo::exists(dvd_file(c.name))) << c.name.toStdString();
        }
        // The open windows keep what they show; a multi-download's covers
        // each come in a window of their own.
        const QStringList windows = lines(log, "windows: ");
        ASSERT_EQ(windows.size(), 2) << all;
        if (job == Job::multi_print) {
            EXPECT_EQ(lines(log, "pdf: ").size(), 3) << all;
            EXPECT_EQ(printed_history(), QStringList({"The Long Road", "Night Train", "Blue Summit"})) << all;
            EXPECT_EQ(without_multi(windows[1]), without_multi(windows[0])) << all;
            // Each row's cover is named alone in the job's window, never
            // as the second picture of the row printed before it.
            const QStringList assets = lines(log, "assets: ");
            ASSERT_FALSE(assets.isEmpty()) << all;
            EXPECT_FALSE(assets.last().contains(" & ")) << all;
        } else {
            EXPECT_EQ(lines(log, "pdf: ").size(), 0) << all;
            EXPECT_EQ(without_multi(windows[1]),
                      without_multi(windows[0]) + " | Cover 3 - Night Train | Cover 4 - Blue Summit")
                << all;
        }
    }
};

TEST_F(JobMeetingsEndToEnd, CommandsGivenWhileAMultiDownloadRowIsOutAreRefusedAndTheJobFetchesEveryRow)
{
    const Command commands[] = {
        // The side pane's button reads "Add to Downloads".
        {"the side pane's button", {"do: click lst_covers The Long Road", "do: press cmd_download"}},
        {"View > Multi-Print switched on", {"do: menu mnu_view_multiprint"}},
        // The multi window's button reads "Cancel" while the job runs:
        // Download All is File > Print then.
        {"Download All given again", {"do: menu mnu_file_print"}},
        {"a double click removing the row on its way", {}, "Night Train"},
        {"a double click removing a fetched row", {}, "The Long Road"},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name.toStdString());
        const QStringList log = run_command(Job::multi_download, c, "meeting_multidownload");
        expect_job_went_on(Job::multi_download, log);
    }
}

TEST_F(JobMeetingsEndToEnd, CommandsGivenWhileAMultiPrintRowIsOutAreRefusedAndTheJobPrintsEveryRow)
{
    const Command commands[] = {
        // The side pane's button reads "Add to List".
        {"the side pane's button", {"do: click lst_covers The Long Road", "do: press cmd_download"}},
        {"a double click removing the row on its way", {}, "Night Train"},
        {"a double click removing a printed row", {}, "The Long Road"},
        {"File > Open of a print list", {"open: " + print_list(), "do: menu mnu_file_open_cover"}},
        {"Covers Needed > Compare with Load Matches",
         {"do: menu mnu_tool_cneeded", "do: needed menu mnu_open", "open: " + wanted_list(),
          "do: needed tick chk_exact 1", "do: needed tick chk_method 1", "do: press cmd_compare",
          "do: needed menu mnu_exit"}},
        {"a cover type chosen", {"do: menu mnu_mode_disc"}},
        // The multi window's button reads "Cancel" while the job runs:
        // Print All is File > Print then.
        {"Print All given again", {"do: menu mnu_file_print"}},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name.toStdString());
        const QStringList log = run_command(Job::multi_print, c, "meeting_multiprint");
        expect_job_went_on(Job::multi_print, log);
    }
}

// A Multi-Download with Multi-Print ticked prints each cover too: switching
// Multi-Print off while a row is out is no switch of the job's own mode.
// It is refused, the tick stays, and the job fetches and prints every row
// to its summary.
TEST_F(JobMeetingsEndToEnd, AnotherBatchModeSwitchedOffDuringAJobIsRefusedAndTheJobRunsOn)
{
    start_afresh();
    QStringList steps = job_steps(Job::multi_download);
    steps.insert(steps.indexOf("do: menu mnu_view_multidownload") + 1, "do: menu mnu_view_multiprint");
    QStringList script = {"message: OK"};
    script << steps << wait_held() << "do: menu mnu_view_multiprint"
           << "do: mark the command was given"
           << "do: report items mnu_view"
           << "do: report state" << wait_released()
           << "do: wait-log 40 prompt: " + summary(Job::multi_download, 0, 0).section(' ', 0, 0) << "message: OK"
           << "do: menu mnu_file_exit";
    ASSERT_NO_FATAL_FAILURE(run_held(script, {.held_path = dvd_path("Night_Train"), .acted = "state: "}));

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    expect_refused(log, "Multi-Download running");
    const QStringList items = after(log, "mark: the command was given", "items: ");
    ASSERT_FALSE(items.isEmpty()) << all;
    EXPECT_TRUE(items.first().contains("mnu_view_multiprint=shown,checked")) << all;
    EXPECT_EQ(summaries(log), QStringList{summary(Job::multi_download, 3, 3)}) << all;
    EXPECT_EQ(lines(log, "pdf: ").size(), 3) << all;
    for (const ServedCover& c : k_job_covers)
        EXPECT_EQ(requests_for(dvd_path(c.name)), 1) << c.name.toStdString() << "\n" << all;
}

TEST_F(JobMeetingsEndToEnd, TheJobsOwnModeSwitchedOffOrItsWindowClosedCancelsItWithItsSummary)
{
    struct Case {
        QString name;
        Job job;
        QString command;
        QString why;
    } cases[] = {
        {"Multi-Download switched off", Job::multi_download, "do: menu mnu_view_multidownload",
         "the mode was switched off"},
        {"Multi-Print switched off", Job::multi_print, "do: menu mnu_view_multiprint", "the mode was switched off"},
        {"the multi window of a Multi-Print closed", Job::multi_print, "do: close-window Multi",
         "the multi window was closed"},
        {"the multi window of a Multi-Download closed", Job::multi_download, "do: close-window Multi",
         "the multi window was closed"},
        {"the multi window's Cancel pressed in a Multi-Print", Job::multi_print, "do: press cmd_print",
         "the user stopped it"},
        {"the multi window's Cancel pressed in a Multi-Download", Job::multi_download, "do: press cmd_print",
         "the user stopped it"},
    };
    const ServedCover& in_flight = k_job_covers[1];
    const QString looked = "test: the cover's answer was taken or is gone";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        start_afresh();
        const QString stem = QString("meeting_cancel_%1_%2")
                                 .arg(c.job == Job::multi_print ? "multiprint" : "multidownload",
                                      c.command.contains("close")   ? "closed"
                                      : c.command.contains("press") ? "cancel"
                                                                    : "off");
        const QString before = fresh_artifact("library", stem + "_held.png");
        const QString png = fresh_artifact("library", stem + ".png");
        QStringList script = {"message: OK"};
        script << own_picture_steps() << job_steps(c.job) << wait_held() << "do: report windows"
               << "do: report assets"
               << "do: grab " + before
               << c.command
               // The summary box.
               << "message: OK"
               << "do: mark the command was given"
               << "do: report state" << wait_released() << "do: wait-log 60 " + looked << "do: report windows"
               << "do: report assets"
               // Side by side, each window shows.
               << "do: menu mnu_windows_vertical"
               << "do: grab " + png << "do: menu mnu_file_exit";
        qint64 varevu = -1;
        ASSERT_NO_FATAL_FAILURE(run_held(script, {
                                                     .held_path = dvd_path(in_flight.name),
                                                     .acted = "state: ",
                                                     .before_release =
                                                         [&] {
            // The job's Varevu is ended with it, while the server still
            // holds its cover.
            varevu = held_varevu();
            ASSERT_GT(varevu, 0) << log_text();
            EXPECT_TRUE(ends_within(varevu, 10000)) << "the Varevu of the row on its way still runs";
                                                     },
                                                     .after_release =
                                                         [&] {
            // Once that Varevu has gone and its request is answered or
            // dropped, the windows are looked at.
            EXPECT_TRUE(ends_within(varevu, 30000));
            EXPECT_TRUE(wait_until([] { return request_values_gone(); }, 30000)) << "the request values stay";
            tell_program(looked);
                                                     },
        }));

        const QStringList log = inst->log_lines();
        const std::string all = log.join('\n').toStdString();
        EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
        const QString kind = c.job == Job::multi_print ? "Multi-Print" : "Multi-Download";
        EXPECT_EQ(summaries(log), QStringList{cancelled_summary(c.job, c.why, 1, 3)}) << all;
        EXPECT_FALSE(
            lines(log, "log: ").filter(QRegularExpression("^log: \\d+ " + kind + " cancelled: " + c.why)).isEmpty())
            << all;
        // No open window took the cover that was on its way.
        const QStringList windows = lines(log, "windows: ");
        const QStringList assets = lines(log, "assets: ");
        ASSERT_EQ(windows.size(), 2) << all;
        ASSERT_EQ(assets.size(), 2) << all;
        EXPECT_EQ(without_multi(windows[1]), without_multi(windows[0])) << all;
        EXPECT_EQ(assets[1], assets[0]) << all;
        const QImage shot(png);
        ASSERT_FALSE(shot.isNull()) << png.toStdString();
        EXPECT_LT(pixels_of(shot, in_flight.colour), 100) << png.toStdString();
        EXPECT_GT(pixels_of(shot, k_own_colour), 2000) << png.toStdString();
        // Nothing of the rest of the job was fetched, printed or recorded.
        EXPECT_FALSE(QFileInfo::exists(dvd_file(in_flight.name))) << all;
        EXPECT_EQ(requests_for(dvd_path(k_job_covers[2].name)), 0) << all;
        if (c.job == Job::multi_print) {
            EXPECT_EQ(lines(log, "pdf: ").size(), 1) << all;
            EXPECT_EQ(printed_history(), QStringList{k_job_covers[0].title}) << all;
        } else {
            EXPECT_EQ(lines(log, "pdf: ").size(), 0) << all;
        }
    }
}

// Tools > Options' Save & Exit while a job's row is out meets the job as
// the View menu does. The job's own mode unticked there cancels the job
// with its summary, its window closes and nothing more is printed; a
// module unticked is refused before anything is stored: the dialog says
// why, stays open for Close, and the job runs on to its end.
TEST_F(JobMeetingsEndToEnd, OptionsSavedDuringAJobCancelItByItsOwnModeAndAreRefusedOtherwise)
{
    const QStringList options = {"do: menu mnu_tool_options", "do: on-modal tab 0",
                                 "do: on-modal check chk_logging off"};
    {
        SCOPED_TRACE("Multi-Print unticked during a Multi-Print");
        start_afresh();
        const QString png = fresh_artifact("library", "meeting_options_multiprint_unticked.png");
        const QString looked = "test: the cover's answer was taken or is gone";
        QStringList script = {"message: OK"};
        script << own_picture_steps() << job_steps(Job::multi_print) << wait_held() << "do: report windows" << options
               << "do: on-modal check chk_multiprint off"
               << "do: on-modal press cmd_save 1"
               // The summary box.
               << "message: OK"
               << "do: mark the command was given"
               << "do: report state" << wait_released() << "do: wait-log 60 " + looked << "do: report windows"
               << "do: report items mnu_view"
               << "do: grab " + png << "do: menu mnu_file_exit";
        qint64 varevu = -1;
        ASSERT_NO_FATAL_FAILURE(run_held(script, {.held_path = dvd_path(k_job_covers[1].name),
                                                  .acted = "state: ",
                                                  .before_release = [&] { varevu = held_varevu(); },
                                                  .after_release =
                                                      [&] {
            EXPECT_TRUE(ends_within(varevu, 30000));
            EXPECT_TRUE(wait_until([] { return request_values_gone(); }, 30000));
            tell_program(looked);
                                                  }}));
        const QStringList log = inst->log_lines();
        const std::string all = log.join('\n').toStdString();
        EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
        EXPECT_EQ(summaries(log), QStringList{cancelled_summary(Job::multi_print, "the mode was switched off", 1, 3)})
            << all;
        // The batch's window closed with it; the rest of the job neither
        // fetched nor printed.
        const QStringList windows = lines(log, "windows: ");
        ASSERT_EQ(windows.size(), 2) << all;
        EXPECT_TRUE(windows[0].split(" | ").contains("Multi")) << all;
        EXPECT_FALSE(windows[1].split(" | ").contains("Multi")) << all;
        EXPECT_EQ(requests_for(dvd_path(k_job_covers[2].name)), 0) << all;
        EXPECT_EQ(lines(log, "pdf: ").size(), 1) << all;
        EXPECT_EQ(printed_history(), QStringList{k_job_covers[0].title}) << all;
        const QStringList items = lines(log, "items: ");
        ASSERT_FALSE(items.isEmpty()) << all;
        EXPECT_FALSE(items.last().contains("mnu_view_multiprint=shown,checked")) << all;
    }
    {
        SCOPED_TRACE("Download Module unticked during a Multi-Download");
        const QStringList log =
            run_command(Job::multi_download,
                        {"the Download Module unticked in the options",
                         options + QStringList{"do: on-modal check chk_download off", "do: on-modal press cmd_save 1",
                                               // The dialog's word on the refusal, then its Close.
                                               "message: OK", "do: on-modal press cmd_save 0"}},
                        "meeting_options_download_unticked");
        const std::string all = log.join('\n').toStdString();
        EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
        expect_refused(log, "Multi-Download running");
        const QString why = "Multi-Download running: save the options after it";
        EXPECT_TRUE(refusals(log, "Multi-Download running", "status").contains(why)) << all;
        EXPECT_FALSE(between(log, held_line(), released_line(), "prompt: ").filter(why).isEmpty()) << all;
        // Nothing was stored: the module and the log pane as they were.
        const QStringList state = after(log, "mark: the command was given", "state: ");
        ASSERT_FALSE(state.isEmpty()) << all;
        EXPECT_TRUE(state.first().contains("mnu_view_download")) << all;
        EXPECT_TRUE(state.first().contains("mnu_view_logging")) << all;
        // The job fetched every row once, to its summary.
        EXPECT_EQ(summaries(log), QStringList{summary(Job::multi_download, 3, 3)}) << all;
        for (const ServedCover& c : k_job_covers)
            EXPECT_EQ(requests_for(dvd_path(c.name)), 1) << c.name.toStdString() << "\n" << all;
    }
}

// "jacketeer /p LIST" of a list of the user's own pictures that are all
// gone: the program says none were found and starts no job, so it asks
// nothing more and prints nothing.
TEST_F(JobMeetingsEndToEnd, APrintListOfMissingPicturesNamedWithPStartsNoJob)
{
    const QString list = inst->root() + "/gone.zpl";
    write_bytes(
        list,
        (inst->root() + "/pictures/Gone_One_full.jpg\r\n" + inst->root() + "/pictures/Gone_Two_full.jpg\r\n").toUtf8());
    const QStringList script = {// The start-up's note on the cover languages, the box that says
                                // the pictures are missing, and what else asks.
                                "message: OK", "message: OK", "message: OK", "message: OK",
                                // Reached when the program stays open.
                                "do: report state", "do: menu mnu_file_exit"};
    // Whether it ends, and with which code, after a print that printed
    // nothing is the command line's own matter.
    ASSERT_NE(run_code(script, {"/p", list}, {.timeout_ms = 120000}), -1) << log_text();
    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    const int missing = index_of_prefix(log, "prompt: None of the pictures in the print list were found.");
    ASSERT_GE(missing, 0) << all;
    EXPECT_EQ(lines(log.mid(missing + 1), "prompt: "), QStringList()) << all;
    EXPECT_EQ(lines(log, "prompt: " + text("21102")), QStringList()) << all;
    EXPECT_EQ(lines(log, "print-dialog"), QStringList()) << all;
    EXPECT_EQ(lines(log, "pdf: "), QStringList()) << all;
}

}  // namespace
