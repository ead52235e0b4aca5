// The Download button and the engine behind it, in the test process: the
// request to Varevu (a recording launcher), the poll of its answer, the end
// of a download with its report and hand-overs, the cancel.

#include "library/ui/library_ui_fixture.h"

#include "app/app_state.h"
#include "app/settings.h"
#include "covers/cover_types.h"
#include "covers/ui/cover_windows.h"
#include "library/job_queue.h"
#include "library/transfer_state.h"
#include "app/request_values.h"
#include "library/ui/downloads.h"
#include "library/ui/roaming_exchange.h"
#include "mainwindow/side_pane_controls.h"
#include "platform/test_mode.h"
#include "support/env_guard.h"
#include "support/file_contents.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>

namespace {

class Downloads : public LibraryUiFixture {
protected:
    // The loader records its calls and answers as the test says.
    void SetUp() override
    {
        LibraryUiFixture::SetUp();
        set_cover_loader([this](const QString& title) {
            loaded_titles << title;
            pause_on_during_load = download_pause_active();
            image_loaded_ok = load_ok;
            images_loaded = load_count;
        });
        list_titles({"The Long Road", "Dark  Cloud", "Abbey Road"});
    }

    // The request values when Varevu was started.
    void record_request_at_start()
    {
        launcher.on_start = [this](const RecordingLauncher::Start&) {
            for (const char* name : {"file_type", "server_file", "vcd_image", "http_success", "results"})
                at_start[name] = value(name).value_or("(absent)");
        };
    }

    QStringList loaded_titles;
    bool pause_on_during_load = false;
    bool load_ok = true;
    std::int16_t load_count = 2;
    QMap<QString, QString> at_start;
};

TEST_F(Downloads, DownloadButtonSendsTheRequestAndStartsVarevuHidden)
{
    // An answer of an earlier request must not end this one.
    set_value("http_success", "False");
    set_value("vcd_image", "Downloading 2 of 2");
    set_value("results", "1");
    record_request_at_start();
    select_title("The Long Road");
    press_download();

    expect_one_hidden_varevu_start();
    EXPECT_EQ(at_start["file_type"], "dvd");
    EXPECT_EQ(at_start["server_file"], "The_Long_Road");
    for (const char* gone : {"vcd_image", "http_success", "results"})
        EXPECT_EQ(at_start[gone], "(absent)") << gone;

    // After the new cover window's own status text.
    EXPECT_EQ(host->status_texts.last(), text("21054"));
    EXPECT_TRUE(log_rows().contains(text("21119") + " The_Long_Road"));
    EXPECT_EQ(main->cmd_download()->text(), text("21044"));
    EXPECT_TRUE(transfer_busy);
    EXPECT_TRUE(download_poll_active());
    EXPECT_EQ(current_title, "The Long Road");
    EXPECT_EQ(local_file, cover_path("DVD", "The_Long_Road_full.jpg"));
    EXPECT_EQ(transfer_kind, "dvd");
    // A cover window was opened for it, laid out for the cover type.
    ASSERT_TRUE(active_cover);
    EXPECT_EQ(active_cover->last_mode, cover_mode::dvd_full_cover);
    EXPECT_EQ(active_cover->cover_extended_type, cover_mode::dvd_full_cover);
}

TEST_F(Downloads, EachBlankOfTheTitleBecomesOneUnderscore)
{
    select_title("Dark  Cloud");
    press_download();
    EXPECT_EQ(value("server_file"), "Dark__Cloud");
    EXPECT_EQ(server_name, "Dark__Cloud");
}

TEST_F(Downloads, ImagesOnDiskAreShownWithoutVarevuAndMissingOnesAreFetched)
{
    struct Case {
        const char* name;
        QString mode;
        QString media;
        QStringList on_disk;
        bool fetched;
        QString local_file;  // name in the media folder
    } cases[] = {
        {"DVD, none", cover_mode::dvd_full_cover, "DVD", {}, true, "Abbey_Road_full.jpg"},
        {"DVD, present", cover_mode::dvd_full_cover, "DVD", {"Abbey_Road_full.jpg"}, false, "Abbey_Road_full.jpg"},
        {"XBOX, present", cover_mode::dvd_full_cover, "XBOX", {"Abbey_Road_full.jpg"}, false, "Abbey_Road_full.jpg"},
        {"jewel case, none", cover_mode::jewel_case, "VCD", {}, true, "Abbey_Road-back.jpg"},
        {"jewel case, back without front",
         cover_mode::jewel_case,
         "VCD",
         {"Abbey_Road-back.jpg"},
         true,
         "Abbey_Road-front.jpg"},
        {"jewel case, front without back",
         cover_mode::jewel_case,
         "PSX",
         {"Abbey_Road-front.jpg"},
         true,
         "Abbey_Road-back.jpg"},
        {"jewel case, both",
         cover_mode::jewel_case,
         "PSX",
         {"Abbey_Road-back.jpg", "Abbey_Road-front.jpg"},
         false,
         "Abbey_Road-front.jpg"},
        {"disc label, none", cover_mode::disc_label, "CD", {}, true, "Abbey_Road-cd.jpg"},
        {"disc label, present", cover_mode::disc_label, "CD", {"Abbey_Road-cd.jpg"}, false, "Abbey_Road-cd.jpg"},
        // Another name in the folder is not the cover's.
        {"DVD, only the label", cover_mode::dvd_full_cover, "DVD", {"Abbey_Road-cd.jpg"}, true, "Abbey_Road_full.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* media : {"DVD", "XBOX", "VCD", "PSX", "CD"})
            for (const QString& f : QDir(root.covers_dir() + "/" + media).entryList(QDir::Files))
                QFile::remove(cover_path(media, f));
        for (const QString& f : c.on_disk)
            make_cover(c.media, f);
        settings.Mode = c.mode;
        settings.Download_Mode = c.media;
        launcher.starts.clear();
        loaded_titles.clear();
        transfer_busy = false;
        stop_transfer_timers();
        host->status_texts.clear();
        select_title("Abbey Road");
        press_download();

        EXPECT_EQ(launcher.starts.size(), c.fetched ? 1 : 0);
        EXPECT_EQ(local_file, cover_path(c.media, c.local_file));
        if (c.fetched) {
            EXPECT_EQ(value("file_type"), c.media.toLower());
            EXPECT_TRUE(loaded_titles.isEmpty());
        } else {
            // Straight to the end of a download: the result consumed, the
            // cover loaded and reported.
            EXPECT_EQ(loaded_titles, QStringList{"Abbey Road"});
            EXPECT_EQ(value("http_success"), std::nullopt);
            EXPECT_FALSE(download_poll_active());
            EXPECT_EQ(host->status_texts, QStringList({text("21073"), text("21076")}));
            EXPECT_EQ(main->cmd_download()->text(), text("21013"));
        }
    }
}

TEST_F(Downloads, CoverTypeWithoutImagesOfItsOwnSaysSoAndFetchesNothing)
{
    settings.Mode = cover_mode::vhs_full_cover;
    select_title("Abbey Road");
    press_download();
    EXPECT_EQ(prompts.texts(), QStringList{text("21062")});
    EXPECT_TRUE(launcher.starts.isEmpty());
    EXPECT_FALSE(transfer_busy);
    EXPECT_EQ(main->cmd_download()->text(), text("21013"));
}

TEST_F(Downloads, NothingSelectedAsksForATitle)
{
    const QString caption = main->cmd_download()->text();
    press_download();
    EXPECT_EQ(prompts.texts(), QStringList{text("21083")});
    EXPECT_TRUE(launcher.starts.isEmpty());
    EXPECT_EQ(main->cmd_download()->text(), caption);
}

TEST_F(Downloads, TitleThatMayNotNameAFileIsNeverAskedFor)
{
    list_titles({"../escape", ".hidden"});
    for (const QString title : {"../escape", ".hidden"}) {
        SCOPED_TRACE(title.toStdString());
        host->status_texts.clear();
        select_title(title);
        press_download();
        EXPECT_TRUE(launcher.starts.isEmpty());
        EXPECT_EQ(value("server_file"), std::nullopt);
        EXPECT_EQ(host->status_texts.last(), text("21078"));
        EXPECT_FALSE(host->status_texts.contains(text("21054")));
        EXPECT_TRUE(log_rows().contains(titled(text("21079"), title)));
        EXPECT_EQ(main->cmd_download()->text(), text("21013"));
    }
}

TEST_F(Downloads, PollShowsVarevusProgressUntilItAnswersThenLoadsTheCover)
{
    settings.Mode = cover_mode::jewel_case;
    settings.Download_Mode = QStringLiteral("VCD");
    launcher.keep_running = true;
    select_title("Abbey Road");
    press_download();
    host->status_texts.clear();

    download_poll_tick();  // nothing yet
    set_value("vcd_image", "Downloading 1 of 2");
    download_poll_tick();
    download_poll_tick();
    set_value("vcd_image", "Downloading 2 of 2");
    download_poll_tick();
    EXPECT_EQ(host->status_texts, QStringList({"Downloading 1 of 2", "Downloading 1 of 2", "Downloading 2 of 2"}));
    EXPECT_TRUE(download_poll_active());
    EXPECT_TRUE(transfer_busy);
    EXPECT_TRUE(loaded_titles.isEmpty());

    set_value("http_success", "True");
    host->status_texts.clear();
    download_poll_tick();
    EXPECT_FALSE(download_poll_active());
    EXPECT_FALSE(transfer_busy);
    EXPECT_EQ(transfer_result, "True");
    EXPECT_EQ(loaded_titles, QStringList{"Abbey Road"});
    EXPECT_TRUE(pause_on_during_load);
    EXPECT_FALSE(download_pause_active());
    for (const char* gone : {"server_file", "http_success", "file_type"})
        EXPECT_EQ(value(gone), std::nullopt) << gone;
    EXPECT_EQ(host->status_texts, QStringList({text("21073"), text("21076")}));
    EXPECT_TRUE(log_rows().contains(titled(text("21076"), "Abbey Road")));
    EXPECT_EQ(main->cmd_download()->text(), text("21013"));
    EXPECT_EQ(images_loaded, 0);
}

TEST_F(Downloads, PollRunsOnTheMainWindowsTimerOnceASecond)
{
    select_title("Abbey Road");
    press_download();
    set_value("http_success", "True");
    EXPECT_TRUE(run_until([&] { return !loaded_titles.isEmpty(); }, 3000));
    EXPECT_FALSE(download_poll_active());
}

TEST_F(Downloads, PauseTicksWhileTheCoverLoadsAndNothingRunsTwice)
{
    int entries = 0;
    int depth = 0;
    int deepest = 0;
    bool pause_on = false;
    set_cover_loader([&](const QString&) {
        ++entries;
        deepest = std::max(deepest, ++depth);
        // A message box of the loader: the program's other events run
        // meanwhile, the pause's ticks among them.
        QEventLoop box;
        QTimer::singleShot(1300, &box, &QEventLoop::quit);
        box.exec();
        pause_on = download_pause_active();
        --depth;
        image_loaded_ok = true;
        images_loaded = 2;
    });
    select_title("The Long Road");
    press_download();
    set_value("http_success", "True");
    ASSERT_TRUE(run_until([&] { return entries > 0 && depth == 0; }, 5000));
    // Nothing comes back for another load: once the poll and the pause are
    // off, no tick can call the loader; a call already queued runs now.
    ASSERT_TRUE(run_until([] { return !download_pause_active() && !download_poll_active(); }, 5000));
    QApplication::processEvents();
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(deepest, 1);
    EXPECT_TRUE(pause_on);
    EXPECT_FALSE(download_pause_active());
    EXPECT_FALSE(download_poll_active());
    EXPECT_EQ(host->status_texts.last(), text("21076"));
}

TEST_F(Downloads, FailedDownloadReportsTheTitleAndLeavesTheIdleCaption)
{
    struct Case {
        const char* name;
        bool multiprint;
        std::optional<QString> answer;  // http_success; none: our Varevu ended without one
        const char* caption;
        bool print_step;
        // failure_reason, Varevu's account of a file it could not store:
        // written with its answer, or left from an earlier request.
        const char* reason = nullptr;
        bool reason_before_request = false;
    } cases[] = {
        {"False", false, "False", "21013", false},
        {"any other text", false, "Maybe", "21013", false},
        {"ended without an answer", false, std::nullopt, "21013", false},
        // Multi-Print switched on while the user's own download ran: no
        // job asked for this cover, so no job step runs for it.
        {"False after Multi-Print was switched on", true, "False", "21009", false},
        {"False with Varevu's reason", false, "False", "21013", false, "No space left on device"},
        {"a reason left from an earlier request", false, "False", "21013", false, "No space left on device", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.MultiPrint = false;
        transfer_busy = false;
        launcher.keep_running = true;
        launcher.running.clear();
        select_title("The Long Road");
        if (c.reason && c.reason_before_request)
            set_value("failure_reason", c.reason);
        press_download();
        ASSERT_TRUE(transfer_busy);
        if (c.reason && !c.reason_before_request)
            set_value("failure_reason", c.reason);
        settings.MultiPrint = c.multiprint;
        menu("mnu_view_multiprint")->setChecked(c.multiprint);
        int print_steps = 0;
        (*services)->on_print_step = [&] { ++print_steps; };
        host->status_texts.clear();
        if (c.answer)
            set_value("http_success", *c.answer);
        else
            launcher.running.clear();  // it ended
        const qsizetype rows_before = log_rows().size();
        download_poll_tick();

        EXPECT_FALSE(download_poll_active());
        EXPECT_FALSE(transfer_busy);
        EXPECT_EQ(transfer_result, c.answer.value_or("False"));
        const QString told = c.reason && !c.reason_before_request ? QString(": ") + c.reason : QString();
        EXPECT_EQ(host->status_texts, QStringList{told.isEmpty() ? text("21078") : text("21078").chopped(1) + told});
        QStringList logged{titled(text("21079"), "The Long Road") + told};
        // The user is told no more than for "False": the log says why.
        if (!c.answer)
            logged.prepend("No answer for \"The Long Road\": our Varevu ended without writing one");
        EXPECT_EQ(log_rows().mid(rows_before), logged);
        EXPECT_EQ(main->cmd_download()->text(), text(c.caption));
        EXPECT_EQ(print_steps, c.print_step ? 1 : 0);
        EXPECT_TRUE(loaded_titles.isEmpty());
        for (const char* gone : {"server_file", "http_success", "file_type", "failure_reason"})
            EXPECT_EQ(value(gone), std::nullopt) << gone;
    }
}

TEST_F(Downloads, PollWaitsAsLongAsOurVarevuRuns)
{
    launcher.keep_running = true;
    select_title("The Long Road");
    press_download();
    for (int i = 0; i < 5; ++i)
        download_poll_tick();
    EXPECT_TRUE(download_poll_active());
    EXPECT_TRUE(transfer_busy);
    EXPECT_EQ(value("server_file"), "The_Long_Road");
}

TEST_F(Downloads, VarevuThatCannotStartEndsTheRequestAtOnce)
{
    launcher.fail = true;
    select_title("The Long Road");
    press_download();
    EXPECT_EQ(launcher.starts.size(), 1);
    EXPECT_FALSE(transfer_busy);
    EXPECT_FALSE(download_poll_active());
    EXPECT_EQ(host->status_texts.last(), text("21078"));
    EXPECT_TRUE(log_rows().contains(text("21078")));
    EXPECT_EQ(main->cmd_download()->text(), text("21013"));
    EXPECT_EQ(value("server_file"), std::nullopt);
    EXPECT_EQ(value("file_type"), std::nullopt);
}

TEST_F(Downloads, PressingDownloadAgainCancelsOnlyOurVarevu)
{
    struct Case {
        const char* name;
        bool multiprint;
        const char* caption;
    } cases[] = {{"single", false, "21013"}, {"multi-print", true, "21009"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.MultiPrint = false;
        launcher.keep_running = true;
        launcher.running = {77};  // a Varevu someone else started
        launcher.ends.clear();
        int layouts = 0;
        ScopedHooks<CoverHooks> cover_hooks;
        cover_hooks->on_apply_cover_type = [&] { ++layouts; };
        select_title("The Long Road");
        press_download();
        ASSERT_TRUE(transfer_busy);
        const qint64 ours = launcher.next_pid - 1;
        // Varevu's writer names a cover only once it is whole: one that
        // came just before the press is a whole cover, and it stays.
        write_bytes(local_file, "whole cover");

        settings.MultiPrint = c.multiprint;
        press_download();
        EXPECT_EQ(launcher.ends, QList<qint64>{ours});
        EXPECT_EQ(launcher.running, QList<qint64>{77});
        EXPECT_EQ(read_bytes(cover_path("DVD", "The_Long_Road_full.jpg")), QByteArray("whole cover"));
        QFile::remove(cover_path("DVD", "The_Long_Road_full.jpg"));
        EXPECT_EQ(layouts, 1);
        EXPECT_EQ(main->cmd_download()->text(), text(c.caption));
        EXPECT_FALSE(transfer_busy);
        EXPECT_FALSE(download_poll_active());
        // end_access again knows no Varevu of ours.
        launcher.ends.clear();
        end_access();
        EXPECT_TRUE(launcher.ends.isEmpty());
    }
}

TEST_F(Downloads, CancelKeepsTheCoverThatWasOnDiskBeforeTheFetch)
{
    // A road that fetches a cover again whose file is on disk (a job's
    // row): the writer leaves no half file, so a cancel has nothing of the
    // fetch's own to take away, and the earlier cover stays.
    launcher.keep_running = true;
    select_title("The Long Road");
    local_file = cover_path("DVD", "The_Long_Road_full.jpg");
    write_bytes(local_file, "the earlier download");
    start_download();
    ASSERT_TRUE(transfer_busy);
    press_download();
    EXPECT_FALSE(transfer_busy);
    EXPECT_EQ(read_bytes(local_file), QByteArray("the earlier download"));
}

TEST_F(Downloads, ReportAfterTheLoadHandsOverToTheRunningJob)
{
    enum Job { none, multiprint, multidownload };
    struct Case {
        const char* name;
        bool ok;
        std::int16_t loaded;
        Job job;
        QString status;
        QString log;  // the last log line; empty: none after the load
        QStringList handed;
        std::int16_t images_after;
        std::int16_t batch_index_after;
    } cases[] = {
        {"complete", true, 2, none, "21076", "21076", {}, 0, 3},
        {"complete, multi-print", true, 2, multiprint, "21076", "21076", {"print_step"}, 0, 3},
        {"complete, multi-download", true, 2, multidownload, "21076", "", {"batch_advance"}, 0, 3},
        {"not placed", false, 2, none, "21077", "21076 21072", {}, 0, 3},
        {"not placed, multi-print", false, 0, multiprint, "21077", "21076 21072", {"print_step"}, 0, 3},
        {"not placed, multi-download", false, 1, multidownload, "21077", "", {"batch_advance"}, 0, 3},
        {"no image counted", true, 0, none, "21077", "21076 21072", {}, 0, 3},
        {"three images", true, 3, none, "21077", "21076 21072", {}, 0, 3},
        {"one label of two", true, 1, none, "21076", "21076", {"batch_next_cover"}, 1, 4},
        {"one label, multi-print", true, 1, multiprint, "21076", "21076", {"batch_next_cover"}, 1, 4},
        // Only the next label is fetched: no second request, no early summary.
        {"one label, multi-download", true, 1, multidownload, "21076", "", {"batch_next_cover"}, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList handed;
        (*services)->on_print_step = [&] { handed << "print_step"; };
        (*services)->on_batch_advance = [&] { handed << "batch_advance"; };
        (*services)->on_batch_next_cover = [&] { handed << "batch_next_cover"; };
        settings.MultiPrint = c.job == multiprint;
        menu("mnu_view_multiprint")->setChecked(c.job == multiprint);
        multi_download = c.job == multidownload;
        batch_index = 3;
        current_title = "Blue Train";
        server_name = "Blue_Train";
        local_file = cover_path("DVD", "Blue_Train_full.jpg");
        load_ok = c.ok;
        load_count = c.loaded;
        host->status_texts.clear();
        const int rows_before = static_cast<int>(log_rows().size());
        set_value("http_success", "True");
        download_finished();

        EXPECT_EQ(host->status_texts, QStringList({text("21073"), text(c.status.toLatin1().constData())}));
        QStringList log_after = log_rows().mid(rows_before);
        if (c.job == multiprint) {
            // The batch named the cover's file; it stays named.
            ASSERT_FALSE(log_after.isEmpty());
            EXPECT_EQ(log_after.takeFirst(), titled(text("21074"), cover_path("DVD", "Blue_Train_full.jpg")));
            EXPECT_EQ(local_file, cover_path("DVD", "Blue_Train_full.jpg"));
        }
        QString expected_log;
        for (const QString& key : c.log.split(' ', Qt::SkipEmptyParts))
            expected_log += (expected_log.isEmpty() ? "" : " ") + text(key.toLatin1().constData());
        if (expected_log.isEmpty())
            EXPECT_TRUE(log_after.isEmpty()) << log_after.join('|').toStdString();
        else
            EXPECT_EQ(log_after, QStringList{titled(expected_log, "Blue Train")});
        EXPECT_EQ(handed, c.handed);
        EXPECT_EQ(images_loaded, c.images_after);
        EXPECT_EQ(batch_index, c.batch_index_after);
        EXPECT_FALSE(download_pause_active());
    }
}

TEST_F(Downloads, ImageThatWouldNotLoadIsFetchedOnceMore)
{
    select_title("The Long Road");
    press_download();
    ASSERT_EQ(launcher.starts.size(), 1);
    // The loader deleted the broken image and asks for it again.
    set_cover_loader([&](const QString&) {
        image_loaded_ok = false;
        refetch_after_failed_load();
    });
    set_value("http_success", "True");
    download_poll_tick();
    EXPECT_EQ(launcher.starts.size(), 2);
    EXPECT_EQ(value("server_file"), "The_Long_Road");
    EXPECT_TRUE(transfer_busy);
    EXPECT_TRUE(download_poll_active());

    // Broken a second time: the user is told, nothing more is fetched.
    host->status_texts.clear();
    set_value("http_success", "True");
    download_poll_tick();
    EXPECT_EQ(launcher.starts.size(), 2);
    EXPECT_FALSE(download_poll_active());
    EXPECT_TRUE(host->status_texts.contains(text("21077")));
    EXPECT_TRUE(log_rows().contains(titled(text("21077"), "The Long Road")));

    // The next choice of the user may be fetched again after a failed load.
    host->status_texts.clear();
    select_title("Abbey Road");
    transfer_busy = false;
    press_download();
    set_value("http_success", "True");
    download_poll_tick();
    EXPECT_EQ(launcher.starts.size(), 4);
}

TEST_F(Downloads, RoamingListFetchEndsInTheWantedWindowAndTheLog)
{
    struct Case {
        const char* name;
        QString answer;
        QString answer_mark;  // "=": the fetch's own mark
        bool varevu_running;
        std::optional<bool> handed;  // roaming_fetched(ok); none: the poll waits
        QString needed_status;
        QStringList log;  // the rows the tick adds
    } cases[] = {
        {"no answer yet", "", "", true, std::nullopt, "", {}},
        {"True", "True", "", true, true, "Retrieved Successfully", {"Successfully Retrieved Covers Needed List"}},
        {"True, with the fetch's mark",
         "True",
         "=",
         true,
         true,
         "Retrieved Successfully",
         {"Successfully Retrieved Covers Needed List"}},
        {"False", "False", "", true, false, "Download Failed", {"Failed to Retrieve Covers Needed List"}},
        {"any other text", "Maybe", "", true, false, "Download Failed", {"Failed to Retrieve Covers Needed List"}},
        // A Varevu of an earlier run, or of a request given up, answered.
        {"an answer for another request",
         "True",
         "4242-other",
         true,
         std::nullopt,
         "",
         {"An answer for another request was ignored"}},
        // The user is told no more than for "False": the log says why.
        {"our Varevu ended without a word",
         "",
         "",
         false,
         false,
         "Download Failed",
         {"No answer for the wanted list's fetch: our Varevu ended without writing one",
          "Failed to Retrieve Covers Needed List"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<bool> handed;
        QStringList needed_status;
        (*services)->on_roaming_fetched = [&](bool ok) { handed = ok; };
        (*cover_library)->on_set_needed_status_text = [&](const QString& t) { needed_status << t; };
        launcher.keep_running = true;
        ASSERT_TRUE(start_roaming_fetch());
        ASSERT_EQ(value("covers_needed"), "Retrieve");
        ASSERT_EQ(transfer_slot().state(), TransferState::roaming_fetch);
        if (!c.varevu_running)
            launcher.running.clear();
        if (!c.answer.isEmpty())
            set_value("get_success", c.answer);
        if (!c.answer_mark.isEmpty())
            set_value("answer_mark", c.answer_mark == "=" ? value("request_mark").value_or("") : c.answer_mark);
        const int rows_before = static_cast<int>(log_rows().size());
        download_poll_tick();

        EXPECT_EQ(handed, c.handed);
        EXPECT_EQ(download_poll_active(), !c.handed.has_value());
        if (c.handed) {
            EXPECT_EQ(needed_status, QStringList{c.needed_status});
            EXPECT_EQ(log_rows().mid(rows_before), c.log);
            EXPECT_EQ(value("covers_needed"), std::nullopt);
            EXPECT_EQ(value("get_success"), std::nullopt);
            EXPECT_EQ(transfer_slot().state(), TransferState::idle);
        } else {
            EXPECT_TRUE(needed_status.isEmpty());
            EXPECT_EQ(value("covers_needed"), "Retrieve");
            EXPECT_EQ(log_rows().mid(rows_before), c.log);
            // The fetch still holds the slot.
            EXPECT_EQ(transfer_slot().state(), TransferState::roaming_fetch);
        }
        // Nothing of the cover side moved.
        EXPECT_TRUE(loaded_titles.isEmpty());
        EXPECT_TRUE(host->status_texts.isEmpty());
        reset_transfer_state();
        stop_transfer_timers();
        varevu::delete_request_values({"covers_needed", "get_success", "answer_mark"});
    }
}

TEST_F(Downloads, PollWithNothingPendingEndsAsAFailedDownload)
{
    current_title = "The Long Road";
    start_download_poll();
    download_poll_tick();
    EXPECT_FALSE(download_poll_active());
    EXPECT_EQ(host->status_texts, QStringList{text("21078")});
    EXPECT_EQ(log_rows().last(), titled(text("21079"), "The Long Road"));
}

TEST_F(Downloads, CoverWindowIsTakenOrOpenedByTheMediaTypesRules)
{
    enum class Window { none, fresh, titled, hidden, one_picture, two_pictures };
    struct Case {
        const char* name;
        QString media;
        QString mode;
        Window window;
        bool new_window;
    } cases[] = {
        {"no window", "DVD", cover_mode::dvd_full_cover, Window::none, true},
        {"fresh window", "DVD", cover_mode::dvd_full_cover, Window::fresh, false},
        {"window holding a cover", "DVD", cover_mode::dvd_full_cover, Window::titled, true},
        {"hidden window", "VCD", cover_mode::jewel_case, Window::hidden, true},
        {"CD, one label placed", "CD", cover_mode::disc_label, Window::one_picture, false},
        {"CD, titled with one label", "CD", cover_mode::disc_label, Window::titled, false},
        {"CD, both labels placed", "CD", cover_mode::disc_label, Window::two_pictures, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (frm_cover* w : main->findChildren<frm_cover*>())
            w->force_unload();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        active_cover = nullptr;
        settings.Download_Mode = c.media;
        settings.Mode = c.mode;
        frm_cover* before = nullptr;
        if (c.window != Window::none) {
            open_cover_window();
            before = active_cover;
            QImage picture(10, 10, QImage::Format_RGB32);
            picture.fill(Qt::red);
            if (c.window == Window::titled)
                before->set_cover_title("Something");
            if (c.window == Window::hidden)
                before->sub_window()->hide();
            if (c.window == Window::one_picture || c.window == Window::two_pictures)
                before->set_picture(CoverImage::left, picture);
            if (c.window == Window::two_pictures)
                before->set_picture(CoverImage::right, picture);
        }
        // The case before left its download out: it is given up, so that
        // the slot is free for this one.
        transfer_busy = false;
        stop_transfer_timers();
        select_title("Abbey Road");
        press_download();
        ASSERT_TRUE(active_cover);
        EXPECT_EQ(active_cover.data() != before, c.new_window);
        EXPECT_EQ(active_cover->last_mode, c.mode);
        EXPECT_EQ(active_cover->cover_extended_type, c.mode);
    }
}

TEST_F(Downloads, FileFaceOpensEachSelectedFileInListOrder)
{
    const QString folder = root.root() + "/pictures";
    for (const char* name : {"a.jpg", "b.png", "c.jpg"})
        write_bytes(folder + "/" + name, "x");
    settings.Downloads = false;
    settings.File_Browser = true;
    main->File1()->set_path(folder);
    for (int i = 0; i < main->File1()->count(); ++i)
        main->File1()->item(i)->setSelected(main->File1()->item(i)->text() != "b.png");
    ScopedHooks<LibraryHooks> library;
    QStringList opened;
    library->on_open_file = [&] {
        opened << open_path;
        open_path.clear();
    };
    press_download();
    EXPECT_EQ(opened, QStringList({folder + "/a.jpg", folder + "/c.jpg"}));
    EXPECT_TRUE(launcher.starts.isEmpty());
}

TEST_F(Downloads, MultiJobModesQueueTheSelectionInsteadOfDownloading)
{
    struct Case {
        const char* name;
        bool multiprint;
        bool multi_dl;
        bool multi_up;
        QStringList queued;  // a multi-upload queues files, none selected here
    } cases[] = {
        {"Multi-Print", true, false, false, {"Abbey Road"}},
        {"Multi-Download", true, true, false, {"Abbey Road"}},
        {"Multi-Upload", true, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        queue_count = 0;
        settings.MultiPrint = c.multiprint;
        multi_download = c.multi_dl;
        multi_upload = c.multi_up;
        select_title("Abbey Road");
        press_download();
        EXPECT_EQ(queued_titles(), c.queued);
        EXPECT_TRUE(launcher.starts.isEmpty());
        EXPECT_FALSE(transfer_busy);
        EXPECT_TRUE(loaded_titles.isEmpty());
    }
}

}  // namespace
