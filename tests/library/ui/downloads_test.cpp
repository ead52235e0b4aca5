// The Download button and the single download behind it, in the test
// process: the request to Varevu (a recording launcher), the poll of its
// answer, the end of a download with its report, and the cancel.

#include "library/ui/library_ui_fixture.h"

#include "app/app_state.h"
#include "app/request_values.h"
#include "app/settings.h"
#include "covers/cover_types.h"
#include "covers/ui/cover_windows.h"
#include "library/job_queue.h"
#include "library/transfer.h"
#include "library/ui/downloads.h"
#include "mainwindow/side_pane_controls.h"
#include "support/file_contents.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

// Drives the Download button and the transfer behind it inside the test process, with a recording
// launcher in Varevu's place and a fake cover loader. A test usually selects a title, presses the
// button, plays Varevu's part by writing request values such as http_success, and then calls
// poll() itself, so that the outcome does not hang on a timer. What came of it is read from the
// status texts, the log rows, the button's caption, the request values and the list of loads.
// Settings, request values and the transfer outlive a single press, so the tests that loop over a
// table first undo what the case before left behind.
class Downloads : public LibraryUiFixture {
protected:
    // The loader records its calls and answers as the test says.
    void SetUp() override
    {
        LibraryUiFixture::SetUp();
        // The load_ members are read when the loader is called, not when it is set, so a test may
        // change the answer between two polls. The pause has to be noted in here too: by the time
        // poll() returns it is off again.
        set_cover_loader([this](const TransferRequest& request, frm_cover*, bool) {
            loaded << request;
            pause_on_during_load = download_pause_active();
            CoverLoad load;
            load.ok = load_ok;
            load.images = load_count;
            load.refetch = load_refetch;
            return load;
        });
        // The two blanks in "Dark  Cloud" are meant: the test of the underscores needs them.
        list_titles({"The Long Road", "Dark  Cloud", "Abbey Road"});
    }

    // The request values when Varevu was started.
    void record_request_at_start()
    {
        // Taken in the launcher's start callback, because what counts is what Varevu would find at
        // the moment it starts. A value that was removed is kept as "(absent)", which tells it
        // apart from one that is there but empty.
        launcher.on_start = [this](const RecordingLauncher::Start&) {
            for (const char* name : {"file_type", "server_file", "vcd_image", "http_success", "results"})
                at_start[name] = value(name).value_or("(absent)");
        };
    }

    QStringList loaded_titles() const
    {
        QStringList titles;
        for (const TransferRequest& r : loaded)
            titles << r.title;
        return titles;
    }

    // A tick of the poll, as the timer runs it.
    static void poll() { transfer().poll(); }

    // One entry for each call of the fake loader, in order. The table tests that need a count per
    // case clear it themselves.
    QList<TransferRequest> loaded;
    bool pause_on_during_load = false;
    // The fake loader's answer. Left alone, it is a load that worked with two images, so a test
    // sets just what should go wrong.
    bool load_ok = true;
    int load_count = 2;
    bool load_refetch = false;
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
    // The media type goes out in lower case, and the title as a bare server name: "The Long Road"
    // becomes The_Long_Road, while the file expected on disk is The_Long_Road_full.jpg in the DVD
    // folder.
    EXPECT_EQ(at_start["file_type"], "dvd");
    EXPECT_EQ(at_start["server_file"], "The_Long_Road");
    for (const char* gone : {"vcd_image", "http_success", "results"})
        EXPECT_EQ(at_start[gone], "(absent)") << gone;

    // After the new cover window's own status text.
    EXPECT_EQ(host->status_texts.last(), text("21054"));
    EXPECT_TRUE(log_rows().contains(text("21119") + " The_Long_Road"));
    // The caption shown while a download is out. Text 21013 is the idle one, which the tests below
    // expect back after the end of a download, a failure or a cancel.
    EXPECT_EQ(main->cmd_download()->text(), text("21044"));
    EXPECT_TRUE(single_download_running());
    EXPECT_TRUE(transfer().polling());
    ASSERT_TRUE(transfer().request());
    EXPECT_EQ(transfer().request()->title, "The Long Road");
    EXPECT_EQ(transfer().request()->files, QStringList{cover_path("DVD", "The_Long_Road_full.jpg")});
    EXPECT_EQ(transfer().request()->media_type, "DVD");
    // A cover window was opened for it, laid out for the cover type, and
    // the request names it.
    ASSERT_TRUE(active_cover);
    EXPECT_EQ(transfer().request()->window, active_cover.data());
    EXPECT_EQ(active_cover->last_mode, cover_mode::dvd_full_cover);
    EXPECT_EQ(active_cover->cover_extended_type, cover_mode::dvd_full_cover);
}

// Blanks are replaced one for one and not run together: the two blanks of "Dark  Cloud" give two
// underscores, Dark__Cloud. A single underscore would ask for another name.
TEST_F(Downloads, EachBlankOfTheTitleBecomesOneUnderscore)
{
    select_title("Dark  Cloud");
    press_download();
    EXPECT_EQ(value("server_file"), "Dark__Cloud");
    ASSERT_TRUE(transfer().request());
    EXPECT_EQ(transfer().request()->server_name, "Dark__Cloud");
}

// The cover type decides which files must be there: _full.jpg for a DVD full cover, -cd.jpg for a
// disc label, and both -back.jpg and -front.jpg for a jewel case. One missing half is enough to
// fetch, as the two jewel case rows with a single file show. The media type picks the folder to
// look in.
TEST_F(Downloads, ImagesOnDiskAreShownWithoutVarevuAndMissingOnesAreFetched)
{
    struct Case {
        const char* name;
        QString mode;
        QString media;
        QStringList on_disk;
        bool fetched;
    } cases[] = {
        {"DVD, none", cover_mode::dvd_full_cover, "DVD", {}, true},
        {"DVD, present", cover_mode::dvd_full_cover, "DVD", {"Abbey_Road_full.jpg"}, false},
        {"XBOX, present", cover_mode::dvd_full_cover, "XBOX", {"Abbey_Road_full.jpg"}, false},
        {"jewel case, none", cover_mode::jewel_case, "VCD", {}, true},
        {"jewel case, back without front", cover_mode::jewel_case, "VCD", {"Abbey_Road-back.jpg"}, true},
        {"jewel case, front without back", cover_mode::jewel_case, "PSX", {"Abbey_Road-front.jpg"}, true},
        {"jewel case, both", cover_mode::jewel_case, "PSX", {"Abbey_Road-back.jpg", "Abbey_Road-front.jpg"}, false},
        {"disc label, none", cover_mode::disc_label, "CD", {}, true},
        {"disc label, present", cover_mode::disc_label, "CD", {"Abbey_Road-cd.jpg"}, false},
        // Another name in the folder is not the cover's.
        {"DVD, only the label", cover_mode::dvd_full_cover, "DVD", {"Abbey_Road-cd.jpg"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file left by an earlier case would change the result of a later one.
        // Abbey_Road_full.jpg from "DVD, present" would still lie in the DVD folder at "DVD, only
        // the label", and that case would then load it instead of fetching.
        for (const char* media : {"DVD", "XBOX", "VCD", "PSX", "CD"})
            for (const QString& f : QDir(root.covers_dir() + "/" + media).entryList(QDir::Files))
                QFile::remove(cover_path(media, f));
        for (const QString& f : c.on_disk)
            make_cover(c.media, f);
        settings.Mode = c.mode;
        settings.Download_Mode = c.media;
        launcher.starts.clear();
        loaded.clear();
        // A case that fetches gets no answer here, so its download is still out when the next one
        // begins, and the next press would cancel it instead of starting another. The cancel
        // stands before the clearing of the status texts so that nothing it shows is counted for
        // this case.
        transfer().cancel(QString());
        host->status_texts.clear();
        select_title("Abbey Road");
        press_download();

        EXPECT_EQ(launcher.starts.size(), c.fetched ? 1 : 0);
        if (c.fetched) {
            EXPECT_EQ(value("file_type"), c.media.toLower());
            EXPECT_TRUE(loaded.isEmpty());
        } else {
            // Straight to the end of a download: the cover loaded and
            // reported, nothing asked of Varevu.
            EXPECT_EQ(loaded_titles(), QStringList{"Abbey Road"});
            EXPECT_EQ(value("http_success"), std::nullopt);
            EXPECT_FALSE(transfer().busy());
            EXPECT_EQ(host->status_texts, QStringList({text("21073"), text("21076")}));
            EXPECT_EQ(main->cmd_download()->text(), text("21013"));
        }
    }
}

// The cover type is checked before anything is asked of Varevu, so the press ends at the message
// box with no start, no running download and the idle caption.
TEST_F(Downloads, CoverTypeWithoutImagesOfItsOwnSaysSoAndFetchesNothing)
{
    settings.Mode = cover_mode::vhs_full_cover;
    select_title("Abbey Road");
    press_download();
    EXPECT_EQ(prompts.texts(), QStringList{text("21062") + " The cover type is chosen in the Cover Templates menu."});
    EXPECT_TRUE(launcher.starts.isEmpty());
    EXPECT_FALSE(single_download_running());
    EXPECT_EQ(main->cmd_download()->text(), text("21013"));
}

// Without a selection the press ends at the prompt. The caption is compared with the one from
// before the press, since nothing began that could change it.
TEST_F(Downloads, NothingSelectedAsksForATitle)
{
    const QString caption = main->cmd_download()->text();
    press_download();
    EXPECT_EQ(prompts.texts(), QStringList{text("21083")});
    EXPECT_TRUE(launcher.starts.isEmpty());
    EXPECT_EQ(main->cmd_download()->text(), caption);
}

// The name is refused before the request is written: "../escape" would lead out of the covers
// folder, and ".hidden" begins with a dot. No server_file is set and the status text of a started
// download, 21054, does not appear, yet the user is told of a failed download and the log names
// the title.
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
    // A poll that finds neither an answer nor a running Varevu of ours ends the download as
    // failed. Varevu must therefore count as running through the polls that come before the
    // answer.
    launcher.keep_running = true;
    select_title("Abbey Road");
    press_download();
    host->status_texts.clear();

    poll();  // nothing yet
    set_value("vcd_image", "Downloading 1 of 2");
    poll();
    poll();
    set_value("vcd_image", "Downloading 2 of 2");
    poll();
    // Four polls give three texts. The first finds no vcd_image and shows nothing; the second and
    // third both show "Downloading 1 of 2", because a poll shows the value as it stands without
    // comparing it with the last one.
    EXPECT_EQ(host->status_texts, QStringList({"Downloading 1 of 2", "Downloading 1 of 2", "Downloading 2 of 2"}));
    EXPECT_TRUE(transfer().polling());
    EXPECT_TRUE(single_download_running());
    EXPECT_TRUE(loaded.isEmpty());

    set_value("http_success", "True");
    host->status_texts.clear();
    poll();
    EXPECT_FALSE(transfer().polling());
    EXPECT_FALSE(single_download_running());
    ASSERT_EQ(loaded_titles(), QStringList{"Abbey Road"});
    // Loaded as it was asked: both pictures of the jewel case.
    EXPECT_EQ(loaded[0].cover_type, cover_mode::jewel_case);
    EXPECT_EQ(loaded[0].files,
              QStringList({cover_path("VCD", "Abbey_Road-back.jpg"), cover_path("VCD", "Abbey_Road-front.jpg")}));
    EXPECT_TRUE(pause_on_during_load);
    EXPECT_FALSE(download_pause_active());
    // The request values are taken away with the end of the download, so that the next request
    // does not meet an old answer or an old progress text.
    for (const char* gone : {"server_file", "http_success", "file_type", "vcd_image"})
        EXPECT_EQ(value(gone), std::nullopt) << gone;
    EXPECT_EQ(host->status_texts, QStringList({text("21073"), text("21076")}));
    EXPECT_TRUE(log_rows().contains(titled(text("21076"), "Abbey Road")));
    EXPECT_EQ(main->cmd_download()->text(), text("21013"));
}

// Nobody calls poll() here: the event loop runs and the real timer has to do it. The 3000 ms bound
// the wait, so the test shows that a tick comes in that time and not how far apart the ticks are.
TEST_F(Downloads, PollRunsOnTheMainWindowsTimerOnceASecond)
{
    select_title("Abbey Road");
    press_download();
    set_value("http_success", "True");
    EXPECT_TRUE(run_until([&] { return !loaded.isEmpty(); }, 3000));
    EXPECT_FALSE(transfer().polling());
}

// Guards against re-entry. The loader runs an event loop of its own, in which timers go on firing,
// and a tick that started the end of the download again would call the loader inside itself or a
// second time after it.
TEST_F(Downloads, PauseTicksWhileTheCoverLoadsAndNothingRunsTwice)
{
    int entries = 0;
    int depth = 0;
    int deepest = 0;
    bool pause_on = false;
    set_cover_loader([&](const TransferRequest&, frm_cover*, bool) {
        ++entries;
        // The depth is raised before it is compared, so a plain call records 1 and a call made
        // from within the box would record 2.
        deepest = std::max(deepest, ++depth);
        // A message box of the loader: the program's other events run
        // meanwhile, the pause's ticks among them.
        QEventLoop box;
        // Longer than a second, so that a timer ticking once a second fires at least once while
        // the box is open.
        QTimer::singleShot(1300, &box, &QEventLoop::quit);
        box.exec();
        pause_on = download_pause_active();
        --depth;
        CoverLoad load;
        load.ok = true;
        load.images = 2;
        return load;
    });
    select_title("The Long Road");
    press_download();
    set_value("http_success", "True");
    // A count above 0 would hold while the loader still waits in its box; a depth back at 0 says
    // that it is past it.
    ASSERT_TRUE(run_until([&] { return entries > 0 && depth == 0; }, 5000));
    // Nothing comes back for another load: once the poll and the pause are
    // off, no tick can call the loader; a call already queued runs now.
    ASSERT_TRUE(run_until([] { return !download_pause_active() && !transfer().polling(); }, 5000));
    QApplication::processEvents();
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(deepest, 1);
    EXPECT_TRUE(pause_on);
    EXPECT_FALSE(download_pause_active());
    EXPECT_FALSE(transfer().polling());
    EXPECT_EQ(host->status_texts.last(), text("21076"));
}

TEST_F(Downloads, FailedDownloadReportsTheTitleAndLeavesTheIdleCaption)
{
    struct Case {
        const char* name;
        bool multiprint;
        // Any answer other than "True" counts as a failure, so "Maybe" ends like "False". With no
        // value set, the case empties the launcher's list of running programs instead, and the
        // poll finds our Varevu gone.
        std::optional<QString> answer;  // http_success; none: our Varevu ended without one
        const char* caption;
        // failure_reason, Varevu's account of a file it could not store:
        // written with its answer, or left from an earlier request.
        const char* reason = nullptr;
        bool reason_before_request = false;
    } cases[] = {
        {"False", false, "False", "21013"},
        {"any other text", false, "Maybe", "21013"},
        {"ended without an answer", false, std::nullopt, "21013"},
        // Multi-Print switched on while the user's own download ran: no
        // job asked for this cover, so nothing prints for it.
        {"False after Multi-Print was switched on", true, "False", "21009"},
        {"False with Varevu's reason", false, "False", "21013", "No space left on device"},
        {"a reason left from an earlier request", false, "False", "21013", "No space left on device", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be off before the press. The Multi-Print case leaves it on, and the button would
        // then add the title to the list instead of downloading it; for the same reason that case
        // switches it on after the press.
        settings.MultiPrint = false;
        launcher.keep_running = true;
        launcher.running.clear();
        select_title("The Long Road");
        // A reason set before the press belongs to an earlier request and must be dropped when the
        // new one is written. One set after the press belongs to this download's answer and is
        // shown to the user.
        if (c.reason && c.reason_before_request)
            set_value("failure_reason", c.reason);
        press_download();
        ASSERT_TRUE(single_download_running());
        if (c.reason && !c.reason_before_request)
            set_value("failure_reason", c.reason);
        settings.MultiPrint = c.multiprint;
        menu("mnu_view_multiprint")->setChecked(c.multiprint);
        host->status_texts.clear();
        if (c.answer)
            set_value("http_success", *c.answer);
        else
            launcher.running.clear();  // it ended
        // The log grows from case to case. Counting the rows just before the poll lets the check
        // below compare exactly what this one poll wrote.
        const qsizetype rows_before = log_rows().size();
        poll();

        EXPECT_FALSE(transfer().polling());
        EXPECT_FALSE(single_download_running());
        const QString told = c.reason && !c.reason_before_request ? QString(": ") + c.reason : QString();
        // The reason takes the place of the last character of text 21078: with "No space left on
        // device" that character is chopped off and ": No space left on device" follows. The log
        // row keeps its whole text and has the same ending added.
        EXPECT_EQ(host->status_texts, QStringList{told.isEmpty() ? text("21078") : text("21078").chopped(1) + told});
        QStringList logged{titled(text("21079"), "The Long Road") + told};
        // The user is told no more than for "False": the log says why.
        if (!c.answer)
            logged.prepend("No answer for \"The Long Road\": our Varevu ended without writing one");
        EXPECT_EQ(log_rows().mid(rows_before), logged);
        EXPECT_EQ(main->cmd_download()->text(), text(c.caption));
        EXPECT_TRUE(loaded.isEmpty());
        for (const char* gone : {"server_file", "http_success", "file_type", "failure_reason"})
            EXPECT_EQ(value(gone), std::nullopt) << gone;
    }
}

// Silence alone does not end a download. Five polls without an answer change nothing while the
// launcher lists our Varevu as running; the same silence with the program gone is a failure, as
// the table above shows.
TEST_F(Downloads, PollWaitsAsLongAsOurVarevuRuns)
{
    launcher.keep_running = true;
    select_title("The Long Road");
    press_download();
    for (int i = 0; i < 5; ++i)
        poll();
    EXPECT_TRUE(transfer().polling());
    EXPECT_TRUE(single_download_running());
    EXPECT_EQ(value("server_file"), "The_Long_Road");
}

// One start is tried and not repeated. The failure is reported during the press itself, without
// waiting for a poll, and the request values already written are taken back.
TEST_F(Downloads, VarevuThatCannotStartEndsTheRequestAtOnce)
{
    launcher.fail = true;
    select_title("The Long Road");
    press_download();
    EXPECT_EQ(launcher.starts.size(), 1);
    EXPECT_FALSE(single_download_running());
    EXPECT_FALSE(transfer().polling());
    EXPECT_EQ(host->status_texts.last(), text("21078"));
    EXPECT_TRUE(log_rows().contains(text("21078")));
    EXPECT_EQ(main->cmd_download()->text(), text("21013"));
    EXPECT_EQ(value("server_file"), std::nullopt);
    EXPECT_EQ(value("file_type"), std::nullopt);
    // The window opened for it held nothing: it went again.
    EXPECT_TRUE(active_cover.isNull());
}

TEST_F(Downloads, PressingDownloadAgainCancelsOnlyOurVarevu)
{
    launcher.keep_running = true;
    launcher.running = {77};  // a Varevu someone else started
    int layouts = 0;
    ScopedHooks<CoverHooks> cover_hooks;
    cover_hooks->on_apply_cover_type = [&] { ++layouts; };
    select_title("The Long Road");
    press_download();
    ASSERT_TRUE(single_download_running());
    // The launcher counts next_pid up with each start, so the number just given to our Varevu is
    // one below it.
    const qint64 ours = launcher.next_pid - 1;
    // Varevu's writer names a cover only once it is whole: one that came
    // just before the press is a whole cover, and it stays.
    const QString file = cover_path("DVD", "The_Long_Road_full.jpg");
    write_bytes(file, "whole cover");
    host->status_texts.clear();

    press_download();
    EXPECT_EQ(launcher.ends, QList<qint64>{ours});
    EXPECT_EQ(launcher.running, QList<qint64>{77});
    EXPECT_EQ(read_bytes(file), QByteArray("whole cover"));
    // One layout over both presses: the first lays out the window for the download, and the press
    // that cancels must not lay it out again.
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(main->cmd_download()->text(), text("21013"));
    EXPECT_EQ(host->status_texts, QStringList{"Download cancelled"});
    EXPECT_TRUE(log_rows().contains(titled("Download cancelled", "The Long Road")));
    EXPECT_FALSE(single_download_running());
    EXPECT_FALSE(transfer().polling());
    EXPECT_EQ(value("server_file"), std::nullopt);
    // The end of the run knows no Varevu of ours any more.
    launcher.ends.clear();
    transfer().end_all(QString());
    EXPECT_TRUE(launcher.ends.isEmpty());
    // An answer that its Varevu wrote before it ended is nobody's.
    set_value("http_success", "True");
    poll();
    EXPECT_TRUE(loaded.isEmpty());
}

TEST_F(Downloads, InABatchModeTheButtonAddsToTheListAndNeverCancelsTheDownload)
{
    // Multi-Print (or Multi-Upload) switched on while the user's own
    // download runs: the button now reads "Add to List", and it adds.
    struct Case {
        const char* name;
        bool multi_upload;
        QStringList queued;
    } cases[] = {
        {"Multi-Print", false, {"Abbey Road"}},
        // A multi-upload queues files, none selected here.
        {"Multi-Upload", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both modes go off again before the first press, which has to start a download. With
        // either still on from the case before, it would add to the list.
        settings.MultiPrint = false;
        multi_upload = false;
        queue_count = 0;
        launcher.keep_running = true;
        launcher.ends.clear();
        select_title("The Long Road");
        press_download();
        ASSERT_TRUE(single_download_running());
        settings.MultiPrint = true;
        multi_upload = c.multi_upload;
        menu("mnu_view_multiupload")->setChecked(c.multi_upload);
        select_title("Abbey Road");
        press_download();
        EXPECT_EQ(queued_titles(), c.queued);
        EXPECT_TRUE(launcher.ends.isEmpty());
        EXPECT_TRUE(single_download_running());
        // It arrives as the user's own download, in its window, unprinted.
        set_value("http_success", "True");
        poll();
        // The list of loads is not cleared between the cases, so the newest entry is checked:
        // index 0 in the first case, index 1 in the second. Were nothing loaded, value() would
        // give an empty title and the check would fail without reading past the list.
        EXPECT_EQ(loaded_titles().value(loaded.size() - 1), "The Long Road");
        EXPECT_FALSE(single_download_running());
    }
}

TEST_F(Downloads, ImageThatWouldNotLoadIsFetchedOnceMore)
{
    select_title("The Long Road");
    press_download();
    ASSERT_EQ(launcher.starts.size(), 1);
    // The loader deleted the broken image and asks for it again.
    load_ok = false;
    // This stays set for the rest of the test, so the loader asks for another fetch after the
    // second failure too. It is the transfer that allows one refetch per request and then reports
    // the failure.
    load_refetch = true;
    set_value("http_success", "True");
    poll();
    EXPECT_EQ(launcher.starts.size(), 2);
    EXPECT_EQ(value("server_file"), "The_Long_Road");
    EXPECT_TRUE(single_download_running());
    EXPECT_TRUE(transfer().polling());

    // Broken a second time: the user is told, nothing more is fetched.
    host->status_texts.clear();
    set_value("http_success", "True");
    poll();
    EXPECT_EQ(launcher.starts.size(), 2);
    EXPECT_FALSE(transfer().polling());
    EXPECT_TRUE(host->status_texts.contains(text("21077")));
    EXPECT_TRUE(log_rows().contains(titled(text("21077"), "The Long Road")));

    // The next choice of the user may be fetched again after a failed load.
    host->status_texts.clear();
    select_title("Abbey Road");
    press_download();
    set_value("http_success", "True");
    poll();
    // Two starts for The Long Road, then two for Abbey Road: its first fetch and the one refetch
    // after its load failed. A refetch mark that outlived the first title would leave the count at
    // 3.
    EXPECT_EQ(launcher.starts.size(), 4);
}

TEST_F(Downloads, ReportAfterTheLoadSaysWhetherTheCoverShows)
{
    struct Case {
        const char* name;
        bool ok;
        int images;
        const char* status;
        QString log;
    } cases[] = {
        {"complete", true, 2, "21076", text("21076")},
        {"not placed", false, 2, "21077", text("21076") + " " + text("21072")},
        {"no image counted", true, 0, "21077", text("21076") + " " + text("21072")},
    };
    // With the image on disk the press goes straight to the load and its report, so no case needs
    // an answer or a poll.
    make_cover("DVD", "Abbey_Road_full.jpg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cover counts as shown when the loader says so and has counted an image. Either one
        // missing gives the failure text, as the last two rows show: false with 2 images, and true
        // with 0.
        load_ok = c.ok;
        load_count = c.images;
        host->status_texts.clear();
        const qsizetype rows_before = log_rows().size();
        select_title("Abbey Road");
        press_download();
        // Just the last two texts are compared, since a cover window opened by the press may show
        // a status text of its own before them.
        EXPECT_EQ(host->status_texts.mid(host->status_texts.size() - 2), QStringList({text("21073"), text(c.status)}));
        EXPECT_EQ(log_rows().mid(rows_before).filter("Abbey Road"), QStringList{titled(c.log, "Abbey Road")});
        EXPECT_FALSE(download_pause_active());
        EXPECT_FALSE(single_download_running());
    }
}

TEST_F(Downloads, CoverWindowIsTakenOrOpenedByTheMediaTypesRules)
{
    // A DVD window that holds a cover is full, and a hidden one is not used. A disc label window
    // has room for two, left and right: with one label placed, or merely a title, it is taken
    // again, and with both placed a new one is opened.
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
        // processEvents() leaves deferred deletes undone when no event loop is running around it,
        // so they are sent by name. Otherwise windows of the case before could still be among the
        // main window's children.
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
        transfer().cancel(QString());
        select_title("Abbey Road");
        press_download();
        ASSERT_TRUE(active_cover);
        // The old window is compared by address and not used again. With no window before, the
        // pointer is null, so any window that is now active counts as new.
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
    // Selects the first and third of the three files; b.png in the middle must be passed over
    // without ending the run.
    for (int i = 0; i < main->File1()->count(); ++i)
        main->File1()->item(i)->setSelected(main->File1()->item(i)->text() != "b.png");
    ScopedHooks<LibraryHooks> library;
    QStringList opened;
    // The files are handed over one at a time through the shared open_path. The hook notes the
    // path and empties it, so a call that came without a new path would show up as an empty entry.
    library->on_open_file = [&] {
        opened << open_path;
        open_path.clear();
    };
    press_download();
    EXPECT_EQ(opened, QStringList({folder + "/a.jpg", folder + "/c.jpg"}));
    EXPECT_TRUE(launcher.starts.isEmpty());
}

// In a batch mode the press fills the list and nothing more: no start, no transfer, no load.
// Multi-Print is on in all three rows, so the last one also shows that Multi-Upload goes before
// it: the selected title is not queued.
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
        EXPECT_FALSE(transfer().busy());
        EXPECT_TRUE(loaded.isEmpty());
    }
}

}  // namespace
