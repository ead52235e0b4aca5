// Varevu's one request slot as the program's roads meet it, in the test
// process with a recording launcher in place of Varevu: the catalogue
// request waits for the companions that record themselves at a first start,
// and a cover download and a catalogue request never share the slot (the
// one that comes second waits or is refused, and each answer is taken for
// its own request only). Uploads hold the same slot: nothing is asked for
// while one is out, and no upload is sent while another transfer runs. A
// cover window laid out anew keeps the request of a transfer that is out.

#include "library/ui/library_ui_fixture.h"

#include "app/app_state.h"
#include "app/installation_check.h"
#include "app/main_window_host.h"
#include "app/request_values.h"
#include "app/settings.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/frm_cover.h"
#include "covers/ui/layout_cover.h"
#include "library/job.h"
#include "library/transfer.h"
#include "library/ui/catalogue_update.h"
#include "library/ui/downloads.h"
#include "library/ui/frm_needed.h"
#include "library/ui/needed_window_rows.h"
#include "library/ui/roaming_exchange.h"
#include "library/job_queue.h"
#include "library/ui/batch.h"
#include "library/ui/uploads.h"
#include "support/whole_catalogue.h"
#include "platform/file_dialogs.h"
#include "platform/program_clock.h"
#include "platform/test_mode.h"
#include "support/env_guard.h"
#include "support/file_contents.h"
#include "support/log_wait.h"
#include "support/test_bytes.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <functional>

namespace {

const QByteArray k_kept_list = whole_catalogue("Kept_Road_full.jpg\r\n");
const QByteArray k_server_list = whole_catalogue("Server_Road_full.jpg\r\n");
// The refusal of Get Updated List while something else runs.
QString refused_list(const QString& running)
{
    return running + ": update the cover list after it";
}
const QString k_held = "The cover list is being downloaded: covers are fetched once it has arrived";

class SlotMeetings : public LibraryUiFixture {
protected:
    void SetUp() override
    {
        LibraryUiFixture::SetUp();
        // The looks of a waiting request are noted in the test log.
        env.set("JACKETEER_TEST_LOG", root.root() + "/test.log");
        settings.Cover_Segment = QStringLiteral("Complete List");
        settings.Last_Update = k_old_update;
        program_clock::set_now(QDateTime(QDate(2026, 12, 14), QTime(0, 1)));
        set_cover_loader([this](const TransferRequest& request, frm_cover*, bool) {
            loaded << request.title;
            CoverLoad load;
            load.ok = true;
            load.images = 2;
            return load;
        });
        set_file_dialogs(&dialogs);
        (*cover_library)->on_set_needed_status_text = [this](const QString& t) { needed_status << t; };
        (*services)->on_roaming_sent = [this](bool) { ++roaming_sent; };
        list_titles({"The Long Road", "Abbey Road"});
        write_bytes(list_path(), k_kept_list);
        launcher.keep_running = true;
        // What each start of Varevu for a request found in the slot.
        launcher.on_start = [this](const RecordingLauncher::Start& s) {
            if (s.args == QStringList{"jacketeer"})
                requests << value("file_type").value_or("-") + "/" + value("server_file").value_or("-") +
                                (registrations_running() ? " (companions still running)" : "");
        };
    }

    QString list_path() const { return root.program_dir() + "/cover_list.dat"; }

    void get_updated_list() { menu("mnu_file_update")->trigger(); }
    void download(const QString& title)
    {
        select_title(title);
        press_download();
    }
    // Varevu's answer to the request in the slot, seen by the next poll.
    void answer(const QString& result, const std::optional<QByteArray>& list = std::nullopt)
    {
        if (list)
            write_bytes(list_path(), *list);
        set_value("http_success", result);
        transfer().poll();
    }

    static QStringList logged(const QString& prefix) { return lines_with_prefix(test_mode::log_lines(), prefix); }

    // A picture on disk that may be uploaded; its full path.
    QString picture(const QString& name)
    {
        const QString path = root.root() + "/" + name;
        write_bytes(path, jpeg_bytes(QSize(40, 30), QColor(90, 90, 90)));
        return path;
    }
    // Tools > Upload a Cover, the open dialog answered with path.
    void upload_a_cover(const QString& path)
    {
        dialogs.queue(path);
        menu("mnu_tool_upload")->trigger();
    }
    // The roaming wanted list's send as its window makes it.
    static void send_wanted_list() { ASSERT_TRUE(start_roaming_send()); }
    // Turns a job mode on with its View item and queues "Abbey Road".
    void queue_job_with(const char* item)
    {
        menu(item)->setEnabled(true);
        menu(item)->trigger();
        ASSERT_TRUE(settings.MultiPrint) << item;
        add_job("Abbey Road", "Abbey Road");
        main_host().show_multi_queue();
    }
    // Tools > Upload a Cover with no answer for its dialog: a refused one
    // asks for no file.
    void ask_for_upload_unanswered()
    {
        const qsizetype asked = dialogs.requests().size();
        menu("mnu_tool_upload")->trigger();
        EXPECT_EQ(dialogs.requests().size(), asked);
    }
    void queue_and_upload_row()
    {
        add_job("row", picture("row.jpg"));
        upload_first_row();
    }
    // A multi-upload's start: its first row.
    static void upload_first_row()
    {
        main_host().show_multi_queue();
        start_upload_job();
    }
    static void clear_jobs()
    {
        end_running_job();
        queue.clear_rows(1, queue_last_row);
        queue_count = 0;
        batch_index = 0;
    }
    // Back to an idle program: whatever is out given up, its values gone.
    void idle()
    {
        transfer().cancel(QString());
        clear_jobs();
        write_bytes(list_path(), k_kept_list);
        QFile::remove(cover_list_backup_path());
        requests.clear();
    }
    // The wanted-covers window of a roaming user with one row.
    frm_needed& wanted_list_window()
    {
        settings.Roaming_User = true;
        settings.FTP_Host = "127.0.0.1:2121";
        settings.FTP_Username = "roamer";
        settings.FTP_Password = "roam-pw";
        menu("mnu_tool_cneeded")->trigger();
        frm_needed& w = frm_needed::form();
        add_needed_row(w, "0042", "Kept Title");
        return w;
    }
    // The roaming wanted list's fetch as its window makes it.
    static void fetch_wanted_list() { ASSERT_TRUE(start_roaming_fetch()); }
    // Varevu's answer to the upload that is out, seen by the next poll.
    static void answer_upload(const QString& result)
    {
        set_value("upload_success", result);
        transfer().poll();
    }

    const QString k_old_update = QStringLiteral("2026-12-01 10:00:00");
    EnvGuard env;
    QStringList requests;
    QStringList loaded;
    ScriptedFileDialogs dialogs;
    QStringList needed_status;
    int roaming_sent = 0;
};

const QString k_upload_refusal = "Upload running: ";
const QString k_download_refusal = "Download running: ";
const QString k_exchange_refusal = "Wanted list exchange running: ";

TEST_F(SlotMeetings, CatalogueRequestWaitsForTheCompanionsRecordingThemselves)
{
    // A first start: the installation check has started the companions to
    // record themselves, and they still run.
    setup_registry();
    ASSERT_TRUE(registrations_running());
    const qsizetype companions = launcher.starts.size();

    get_updated_list();
    // The request has looked again and again and still waits: nothing is
    // in the slot and no Varevu was started for it.
    ASSERT_TRUE(run_until([] { return logged("catalogue-request: ").size() >= 3; }, 5000));
    EXPECT_EQ(launcher.starts.size(), companions);
    EXPECT_EQ(value("server_file"), std::nullopt);
    EXPECT_EQ(read_bytes(list_path()), k_kept_list);
    EXPECT_EQ(transfer().running(), TransferKind::catalogue);
    EXPECT_FALSE(transfer().sent());
    // A second Get Updated List meanwhile is refused.
    get_updated_list();
    EXPECT_EQ(host->status_texts.last(), refused_list("Cover list downloading"));

    launcher.running.clear();
    ASSERT_TRUE(run_until([this] { return !requests.isEmpty(); }, 5000));
    EXPECT_EQ(requests, QStringList{"list/clist"});
    EXPECT_TRUE(transfer().polling());
    answer("True", k_server_list);
    EXPECT_EQ(read_bytes(list_path()), k_server_list);
    EXPECT_EQ(settings.Last_Update, "2026-12-14 00:01:00");
    EXPECT_EQ(host->status_texts.last(), text("21040"));
    EXPECT_FALSE(transfer().busy());
}

TEST_F(SlotMeetings, WithoutCompanionsRunningTheCatalogueIsAskedForAtOnce)
{
    get_updated_list();
    EXPECT_EQ(requests, QStringList{"list/clist"});
    EXPECT_EQ(logged("catalogue-request: "), QStringList{});
}

TEST_F(SlotMeetings, CompanionThatNeverEndsHoldsTheRequestTenSecondsAtMost)
{
    setup_registry();
    ASSERT_TRUE(registrations_running());
    // The companions were started ten seconds ago and still run.
    get_updated_list();
    ASSERT_TRUE(requests.isEmpty());
    ASSERT_TRUE(run_until([this] { return !requests.isEmpty(); }, 15000));
    EXPECT_EQ(requests, QStringList{"list/clist (companions still running)"});
}

TEST_F(SlotMeetings, GetUpdatedListDuringACoverDownloadIsRefusedAndKeepsTheCatalogue)
{
    download("The Long Road");
    ASSERT_EQ(requests, QStringList{"dvd/The_Long_Road"});
    get_updated_list();

    // Nothing was moved aside and the cover's request is untouched.
    EXPECT_EQ(requests, QStringList{"dvd/The_Long_Road"});
    EXPECT_EQ(read_bytes(list_path()), k_kept_list);
    EXPECT_FALSE(QFileInfo::exists(cover_list_backup_path()));
    EXPECT_EQ(value("server_file"), "The_Long_Road");
    EXPECT_EQ(value("file_type"), "dvd");
    EXPECT_EQ(host->status_texts.last(), refused_list("Download running"));
    EXPECT_EQ(log_rows().last(), refused_list("Download running"));

    // The cover's answer is the cover's: it loads, and the catalogue's
    // record stays as it was.
    answer("True");
    EXPECT_EQ(loaded, QStringList{"The Long Road"});
    EXPECT_EQ(settings.Last_Update, k_old_update);
    EXPECT_EQ(read_bytes(list_path()), k_kept_list);
    EXPECT_FALSE(log_rows().contains(text("21040")));
    EXPECT_FALSE(transfer().busy());

    // Once it has ended the catalogue may be asked for.
    get_updated_list();
    EXPECT_EQ(requests, QStringList({"dvd/The_Long_Road", "list/clist"}));
}

TEST_F(SlotMeetings, GetUpdatedListIsRefusedWhileAnyTransferHoldsTheSlot)
{
    struct Case {
        const char* name;
        std::function<void()> begin;
        QString running;
    } cases[] = {
        {"a cover download", [this] { download("Abbey Road"); }, "Download running"},
        {"a cover upload", [this] { upload_a_cover(picture("first.jpg")); }, "Upload running"},
        {"the roaming wanted list's fetch", [] { fetch_wanted_list(); }, "Wanted list exchange running"},
        {"a catalogue request", [this] { get_updated_list(); }, "Cover list downloading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.begin();
        const QStringList before = requests;
        const std::optional<QString> slot = value("server_file");
        get_updated_list();
        EXPECT_EQ(requests, before);
        EXPECT_EQ(value("server_file"), slot);
        EXPECT_EQ(host->status_texts.last(), refused_list(c.running));
        EXPECT_EQ(log_rows().last(), refused_list(c.running));
        // The catalogue the user has stays where it is, a catalogue request
        // running or not.
        EXPECT_EQ(read_bytes(list_path()), k_kept_list);
        EXPECT_FALSE(QFileInfo::exists(cover_list_backup_path()));

        idle();
    }
}

TEST_F(SlotMeetings, CoverAskedForDuringTheCatalogueRequestWaitsForItOrIsRefused)
{
    struct Case {
        const char* name;
        bool button;  // the Download button; else a batch row's request
        QString catalogue_answer;
        bool cancel_while_waiting;
        QStringList requests;  // in the slot, in order
    } cases[] = {
        {"Download button, catalogue failed", true, "False", false, {"list/clist", "dvd/Abbey_Road"}},
        {"Download button cancelled while it waits", true, "False", true, {"list/clist"}},
        {"Download button", true, "True", false, {"list/clist", "dvd/Abbey_Road"}},
        {"batch row, catalogue retrieved", false, "True", false, {"list/clist", "dvd/Abbey_Road"}},
        {"batch row, catalogue failed", false, "False", false, {"list/clist", "dvd/Abbey_Road"}},
        {"batch row cancelled while it waits", false, "True", true, {"list/clist"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests.clear();
        loaded.clear();
        launcher.ends.clear();
        settings.Last_Update = k_old_update;
        write_bytes(list_path(), k_kept_list);
        get_updated_list();
        ASSERT_EQ(requests, QStringList{"list/clist"});

        if (c.button) {
            // The catalogue an earlier case answered lists its own titles.
            list_titles({"The Long Road", "Abbey Road"});
            download("Abbey Road");
        } else {
            queue_job_with("mnu_view_multiprint");
            start_batch();
        }
        // The slot still holds the catalogue's request; the cover waits
        // behind it in its own window (a window laid out meanwhile leaves
        // the catalogue's request alone).
        EXPECT_EQ(requests, QStringList{"list/clist"});
        EXPECT_EQ(value("server_file"), "clist");
        if (c.button) {
            ASSERT_TRUE(active_cover);
            EXPECT_EQ(transfer().waiting()->window, active_cover.data());
        }
        EXPECT_EQ(host->status_texts.last(), k_held);
        ASSERT_TRUE(transfer().waiting());
        if (c.cancel_while_waiting) {
            if (c.button)
                press_download();
            else
                menu("mnu_view_multiprint")->trigger();
            // The catalogue's Varevu goes on; only the waiting cover ends.
            EXPECT_TRUE(launcher.ends.isEmpty());
            EXPECT_TRUE(transfer().polling());
            EXPECT_FALSE(transfer().waiting());
            if (c.button) {
                EXPECT_EQ(main->cmd_download()->text(), text("21013"));
                EXPECT_EQ(log_rows().last(), titled("Download cancelled", "Abbey Road"));
            } else {
                // The job stopped with its summary, which says why.
                EXPECT_TRUE(prompts.texts().last().startsWith("Multi-Print cancelled: the mode was switched off"))
                    << prompts.texts().join('|').toStdString();
            }
        }

        // The catalogue's answer ends the catalogue's request only.
        answer(c.catalogue_answer, c.catalogue_answer == "True" ? std::optional(k_server_list) : std::nullopt);
        EXPECT_EQ(settings.Last_Update, c.catalogue_answer == "True" ? "2026-12-14 00:01:00" : k_old_update);
        EXPECT_EQ(read_bytes(list_path()), c.catalogue_answer == "True" ? k_server_list : k_kept_list);
        EXPECT_TRUE(loaded.isEmpty());
        EXPECT_EQ(requests, c.requests);
        if (c.requests.size() == 1) {
            EXPECT_FALSE(transfer().polling());
            EXPECT_FALSE(transfer().busy());
            idle();
            continue;
        }
        // Then the cover went, with a fresh slot, and its own answer loads it.
        EXPECT_TRUE(transfer().busy());
        EXPECT_EQ(value("http_success"), std::nullopt);
        answer("True");
        EXPECT_EQ(loaded, QStringList{"Abbey Road"});
        EXPECT_FALSE(transfer().polling());
        if (menu("mnu_view_multiprint")->isChecked())
            menu("mnu_view_multiprint")->trigger();
        idle();
    }
}

// A job started while the catalogue is asked for (or waits to be asked
// for): its first row waits behind the catalogue's request, and the
// catalogue's answer, which carries the catalogue's mark as Varevu writes
// it, is still the catalogue's. Then the row goes with a mark of its own
// and its cover is the job's.
TEST_F(SlotMeetings, JobRowWaitingBehindTheCatalogueLeavesTheCatalogueItsAnswer)
{
    // Varevu's answer, marked with the request it answers.
    const auto answer_marked = [this](const QString& result, const std::optional<QByteArray>& list = std::nullopt) {
        set_value("answer_mark", value("request_mark").value_or(""));
        answer(result, list);
    };
    for (const bool companions_running : {false, true}) {
        SCOPED_TRACE(companions_running ? "companions still running" : "catalogue sent at once");
        if (companions_running) {
            setup_registry();
            ASSERT_TRUE(registrations_running());
        }
        queue_job_with("mnu_view_multidownload");
        get_updated_list();
        start_batch();
        EXPECT_EQ(host->status_texts.last(), k_held);
        if (companions_running) {
            EXPECT_TRUE(requests.isEmpty());
            launcher.running.clear();
            ASSERT_TRUE(run_until([this] { return !requests.isEmpty(); }, 5000));
        }
        ASSERT_EQ(requests, QStringList{"list/clist"});

        answer_marked("True", k_server_list);
        EXPECT_EQ(settings.Last_Update, "2026-12-14 00:01:00");
        EXPECT_EQ(read_bytes(list_path()), k_server_list);
        EXPECT_EQ(host->status_texts.filter(text("21040")).size(), 1);
        EXPECT_FALSE(log_rows().contains("An answer for another request was ignored"));
        // The row went, and its own answer ends it as the job's.
        ASSERT_EQ(requests, QStringList({"list/clist", "dvd/Abbey_Road"}));
        EXPECT_EQ(transfer().running(), TransferKind::job_row);
        answer_marked("True");
        EXPECT_EQ(loaded, QStringList{"Abbey Road"});
        EXPECT_FALSE(transfer().polling());

        // Back to an idle program for the next case.
        if (menu("mnu_view_multidownload")->isChecked())
            menu("mnu_view_multidownload")->trigger();
        clear_jobs();
        requests.clear();
        loaded.clear();
        host->status_texts.clear();
        settings.Last_Update = k_old_update;
        write_bytes(list_path(), k_kept_list);
    }
}

// A job started while the catalogue is asked for, whose first row's cover
// is on disk: the row counts at once and leaves the catalogue's request, its
// mark and its poll as they were; the catalogue's answer is the
// catalogue's, and the next row goes after it.
TEST_F(SlotMeetings, JobRowOnDiskDuringTheCatalogueRequestLeavesTheCatalogueItsRequest)
{
    make_cover("DVD", "The_Long_Road_full.jpg");
    menu("mnu_view_multidownload")->setEnabled(true);
    menu("mnu_view_multidownload")->trigger();
    add_job("The Long Road", "The Long Road");
    add_job("Abbey Road", "Abbey Road");
    main_host().show_multi_queue();
    get_updated_list();
    ASSERT_EQ(requests, QStringList{"list/clist"});
    const std::optional<QString> mark = value("request_mark");
    ASSERT_TRUE(mark);

    start_batch();
    EXPECT_EQ(loaded, QStringList{"The Long Road"});
    EXPECT_EQ(value("server_file"), "clist");
    EXPECT_EQ(value("file_type"), "list");
    EXPECT_EQ(value("http_success"), std::nullopt);
    EXPECT_EQ(value("request_mark"), mark);
    EXPECT_TRUE(transfer().polling());
    EXPECT_EQ(transfer().running(), TransferKind::catalogue);
    // The second row waits behind the catalogue.
    ASSERT_TRUE(transfer().waiting());
    EXPECT_EQ(transfer().waiting()->title, "Abbey Road");
    EXPECT_EQ(host->status_texts.last(), k_held);
    EXPECT_EQ(requests, QStringList{"list/clist"});

    // Varevu's answer, marked with the request it answers.
    set_value("answer_mark", *mark);
    answer("True", k_server_list);
    EXPECT_EQ(settings.Last_Update, "2026-12-14 00:01:00");
    EXPECT_EQ(read_bytes(list_path()), k_server_list);
    EXPECT_EQ(host->status_texts.filter(text("21040")).size(), 1);
    ASSERT_EQ(requests, QStringList({"list/clist", "dvd/Abbey_Road"}));
    EXPECT_EQ(transfer().running(), TransferKind::job_row);
    set_value("answer_mark", value("request_mark").value_or(""));
    answer("True");
    EXPECT_EQ(loaded, QStringList({"The Long Road", "Abbey Road"}));
    EXPECT_FALSE(transfer().polling());
    EXPECT_FALSE(transfer().busy());
}

// A job's row whose Varevu ended without writing an answer fails like a
// "False" one; the log names the row's title, that it is a job's row, and
// why it failed. A cover window cleared meanwhile leaves the job its row.
TEST_F(SlotMeetings, RowOurVarevuLeftUnansweredIsLoggedByTitleAndRow)
{
    struct Case {
        const char* name;
        bool window_cleared;  // the cover window cleared while the row is out
    } cases[] = {{"second row", false}, {"second row, a window cleared meanwhile", true}};
    const QString line = "No answer for \"The Long Road\" (a row of the job): our Varevu ended without writing one";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        queue_job_with("mnu_view_multidownload");
        add_job("The Long Road", "The Long Road");
        main_host().show_multi_queue();
        start_batch();
        ASSERT_EQ(requests, QStringList{"dvd/Abbey_Road"});
        answer("True");
        ASSERT_EQ(requests, QStringList({"dvd/Abbey_Road", "dvd/The_Long_Road"}));
        if (c.window_cleared)
            clear_cover();
        launcher.running.clear();
        const qsizetype rows_before = log_rows().size();
        transfer().poll();

        EXPECT_FALSE(transfer().polling());
        EXPECT_FALSE(transfer().busy());
        EXPECT_EQ(loaded, QStringList{"Abbey Road"});
        const QStringList logged = log_rows().mid(rows_before);
        EXPECT_EQ(logged.value(0), line) << logged.join('\n').toStdString();
        EXPECT_EQ(logged.value(1), titled(text("21079"), "The Long Road"));
        // The job ended with its summary: one of two downloaded.
        EXPECT_EQ(prompts.texts().last(), text("21124") + " 1 " + text("21059") + " 2 " + text("21060"));

        // Back to an idle program for the next case.
        if (menu("mnu_view_multidownload")->isChecked())
            menu("mnu_view_multidownload")->trigger();
        clear_jobs();
        requests.clear();
        loaded.clear();
        launcher.keep_running = true;
    }
}

TEST_F(SlotMeetings, ClearedCoverWindowLeavesTheCatalogueRequestToItsAnswer)
{
    get_updated_list();
    ASSERT_TRUE(transfer().polling());
    // A new layout clears the cover window; the catalogue's request stays
    // out, its poll on, and its answer is taken.
    clear_cover();
    EXPECT_TRUE(transfer().polling());
    EXPECT_EQ(transfer().running(), TransferKind::catalogue);
    EXPECT_EQ(value("server_file"), "clist");
    EXPECT_EQ(read_bytes(list_path()), k_kept_list);
    answer("True", k_server_list);
    EXPECT_EQ(read_bytes(list_path()), k_server_list);
    EXPECT_EQ(host->status_texts.last(), text("21040"));
    EXPECT_FALSE(transfer().busy());
    // The slot is free for the next request.
    get_updated_list();
    EXPECT_EQ(requests, QStringList({"list/clist", "list/clist"}));
}

TEST_F(SlotMeetings, CoverAskedForWhileTheCatalogueWaitsForTheCompanionsGoesAfterIt)
{
    setup_registry();
    get_updated_list();
    download("The Long Road");
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(host->status_texts.last(), k_held);

    launcher.running.clear();
    ASSERT_TRUE(run_until([this] { return !requests.isEmpty(); }, 5000));
    EXPECT_EQ(requests, QStringList{"list/clist"});
    answer("True", k_server_list);
    EXPECT_EQ(requests, QStringList({"list/clist", "dvd/The_Long_Road"}));
    answer("True");
    EXPECT_EQ(loaded, QStringList{"The Long Road"});
}

TEST_F(SlotMeetings, NothingIsSentWhileAnUploadIsOut)
{
    const auto none = [] {};
    struct Case {
        const char* name;
        std::function<void()> prepare;  // before the upload
        std::function<void()> ask;
        QString status;  // after the refusal's opening words
    } cases[] = {
        {"the Download button", none, [this] { download("Abbey Road"); }, "download the cover after it"},
        {"a multi-download's start", [this] { queue_job_with("mnu_view_multidownload"); }, [] { start_batch(); },
         "start the job after it"},
        {"a multi-print's start", [this] { queue_job_with("mnu_view_multiprint"); }, [] { start_batch(); },
         "start the job after it"},
        {"a second upload", none, [this] { ask_for_upload_unanswered(); }, "upload the cover after it"},
        {"a multi-upload's start", [this] { add_job("third", picture("third.jpg")); }, [] { upload_first_row(); },
         "start the job after it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        upload_a_cover(picture("first.jpg"));
        ASSERT_EQ(transfer().running(), TransferKind::upload);
        ASSERT_EQ(requests, QStringList{"-/-"});
        const qsizetype windows = main->findChildren<frm_cover*>().size();

        c.ask();
        // Nothing was written over the upload's request, no Varevu started
        // and no cover window opened.
        EXPECT_EQ(requests, QStringList{"-/-"});
        EXPECT_EQ(value("upload_file"), "first.jpg");
        EXPECT_EQ(value("server_file"), std::nullopt);
        EXPECT_EQ(value("file_type"), std::nullopt);
        EXPECT_EQ(transfer().running(), TransferKind::upload);
        EXPECT_FALSE(running_job());
        EXPECT_EQ(main->findChildren<frm_cover*>().size(), windows);
        EXPECT_EQ(host->status_texts.last(), k_upload_refusal + c.status);
        EXPECT_EQ(log_rows().last(), k_upload_refusal + c.status);

        // The upload's answer is the upload's.
        answer_upload("True");
        EXPECT_EQ(host->status_texts.last(), "Uploaded Successfully to FTP Server");
        EXPECT_EQ(log_rows().last(), "Successfully Uploaded \"first.jpg\" to FTP Server");
        EXPECT_FALSE(transfer().polling());
        EXPECT_TRUE(loaded.isEmpty());

        // Back to an idle program for the next case.
        for (const char* item : {"mnu_view_multidownload", "mnu_view_multiprint"})
            if (menu(item)->isChecked())
                menu(item)->trigger();
        clear_jobs();
        requests.clear();
    }
}

TEST_F(SlotMeetings, NoUploadIsSentWhileAnotherTransferIsOut)
{
    struct Case {
        const char* name;
        std::function<void()> begin;
        QString running;  // the refusal's opening words
    } cases[] = {
        {"a cover download", [this] { download("The Long Road"); }, k_download_refusal},
        {"the roaming wanted list's fetch", [] { fetch_wanted_list(); }, k_exchange_refusal},
        {"a catalogue request", [this] { get_updated_list(); }, "Cover list downloading: "},
        {"the roaming wanted list's send", [] { send_wanted_list(); }, k_exchange_refusal},
    };
    const struct Ask {
        const char* name;
        std::function<void()> ask;
        QString status;
    } asks[] = {
        {"Upload a Cover", [this] { upload_a_cover(picture("cover.jpg")); }, "upload the cover after it"},
        {"a multi-upload", [this] { queue_and_upload_row(); }, "start the job after it"},
        {"the wanted list's roaming Save", [this] { wanted_list_window().item("mnu_save")->trigger(); },
         "exchange the wanted list after it"},
        {"the wanted list's roaming Open", [this] { wanted_list_window().item("mnu_open")->trigger(); },
         "exchange the wanted list after it"},
    };
    for (const Case& c : cases) {
        for (const Ask& a : asks) {
            SCOPED_TRACE(std::string(c.name) + " / " + a.name);
            c.begin();
            const QStringList before = requests;
            const std::optional<QString> kind = value("file_type");
            const std::optional<QString> server_file = value("server_file");
            const std::optional<QString> covers_needed = value("covers_needed");

            a.ask();
            EXPECT_EQ(requests, before);
            EXPECT_EQ(value("upload_file"), std::nullopt);
            EXPECT_EQ(value("upload_path"), std::nullopt);
            EXPECT_EQ(value("file_type"), kind);
            EXPECT_EQ(value("server_file"), server_file);
            EXPECT_EQ(value("covers_needed"), covers_needed);
            EXPECT_EQ(host->status_texts.last(), c.running + a.status);

            idle();
        }
    }
}

TEST_F(SlotMeetings, AnUploadAfterADownloadHasEndedIsSent)
{
    download("The Long Road");
    answer("True");
    ASSERT_EQ(loaded, QStringList{"The Long Road"});
    upload_a_cover(picture("after.jpg"));
    EXPECT_EQ(value("upload_file"), "after.jpg");
    EXPECT_TRUE(transfer().polling());
    answer_upload("True");
    // And a download after the upload's answer.
    download("Abbey Road");
    EXPECT_EQ(value("server_file"), "Abbey_Road");
    EXPECT_EQ(requests, QStringList({"dvd/The_Long_Road", "-/-", "dvd/Abbey_Road"}));
}

TEST_F(SlotMeetings, ClearedCoverWindowKeepsTheRequestOfATransferThatIsOut)
{
    // A cover download: its request stays, and so does the poll that reads
    // the answer.
    download("The Long Road");
    ASSERT_EQ(value("server_file"), "The_Long_Road");
    clear_cover();
    EXPECT_EQ(value("server_file"), "The_Long_Road");
    EXPECT_EQ(value("file_type"), "dvd");
    EXPECT_TRUE(transfer().polling());
    EXPECT_TRUE(single_download_running());
    answer("True");
    EXPECT_EQ(loaded, QStringList{"The Long Road"});
    EXPECT_FALSE(single_download_running());
    EXPECT_FALSE(transfer().polling());

    // The wanted list's send: its kind stays, so its answer is the list's
    // and not taken for a cover's upload.
    send_wanted_list();
    clear_cover();
    EXPECT_EQ(value("file_type"), "Covers_Needed");
    answer_upload("True");
    EXPECT_EQ(needed_status, QStringList{"Uploaded Successfully"});
    EXPECT_EQ(roaming_sent, 1);
    EXPECT_EQ(log_rows().last(), "Successfully Uploaded List to Server");
}

}  // namespace
