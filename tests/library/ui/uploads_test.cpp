// Cover uploads in the test process: Tools > Upload a Cover and the
// multi-upload of the job list, with the real varevu sending to a local FTP
// server, and the upload poll's answers (the wanted list's send among them)
// with a recording launcher where the test sets Varevu's result itself.

#include "library/ui/library_ui_fixture.h"

#include "app/app_state.h"
#include "app/settings.h"
#include "covers/ui/print_command.h"
#include "library/job_queue.h"
#include "library/job.h"
#include "library/transfer.h"
#include "library/ui/downloads.h"
#include "library/ui/roaming_exchange.h"
#include "library/ui/upload_account.h"
#include "library/ui/uploads.h"
#include "mainwindow/frm_multi.h"
#include "platform/file_dialogs.h"
#include "platform/launcher.h"
#include "platform/test_mode.h"
#include "support/env_guard.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/site_files.h"
#include "support/test_bytes.h"
#include "support/recording_launcher.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QBuffer>
#include <QPushButton>

#include <csignal>

#include <sys/stat.h>
#include <memory>
#include <optional>

namespace {

const QString k_roamer = "roamer";
const QString k_roamer_password = "roam-pw-456";
const QString k_site = "https://www.tessaly-covers.example/jacketeer/";
const QString k_site_name = "www.tessaly-covers.example";

class Uploads : public LibraryUiFixture {
protected:
    void SetUp() override
    {
        LibraryUiFixture::SetUp();
        set_file_dialogs(&dialogs);
        (*cover_library)->on_count_stat_event = [this](const QString& key) { events << key; };
        (*cover_library)->on_set_needed_status_text = [this](const QString& t) { needed_status << t; };
        (*services)->on_roaming_sent = [this](bool) { ++roaming_sent; };
        // The summary that ends a job notes itself in the test log.
        env.set("JACKETEER_TEST_LOG", root.root() + "/test.log");
        test_mode::reset();
        use_site(k_upload_password);
        QDir().mkpath(root.root() + "/pictures");
    }

    void TearDown() override
    {
        tracking.kill_still_running();
        LibraryUiFixture::TearDown();
        env.restore();
        test_mode::reset();
    }

    void use_site(const QString& password)
    {
        write_site(root, {{"upload_ftp_host", server ? server->host() : dead_host()},
                          {"upload_ftp_user", k_upload_user},
                          {"upload_ftp_password", password},
                          {"web_site", k_site}});
    }

    // The local FTP server with the maker's account, and the real varevu.
    void use_real_varevu_and_server()
    {
        server = std::make_unique<LocalFtpServer>(
            root.root() + "/ftp",
            QList<FtpAccount>{{k_upload_user, k_upload_password, "maker"}, {k_roamer, k_roamer_password, "roamer"}});
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        QDir().mkpath(uploads_folder());
        use_site(k_upload_password);
        set_launcher(&tracking);
    }

    QString uploads_folder() const { return server->home("maker") + "/uploads"; }

    // A file under the test's pictures folder; its full path. A picture of
    // one colour of the kind its ending names (JPEG, PNG, a one-pixel GIF),
    // a few bytes of text for any other ending.
    QString picture(const QString& name, QColor colour = QColor(90, 90, 90))
    {
        const QString path = root.root() + "/pictures/" + name;
        const QString ending = name.section('.', -1).toLower();
        QByteArray bytes = "picture bytes";
        if (ending == "jpg" || ending == "jpeg")
            bytes = jpeg_bytes(QSize(40, 30), colour);
        else if (ending == "gif")
            bytes = QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001"
                                        "000002024401003b");
        else if (ending == "png")
            bytes = png_bytes(colour);
        write_bytes(path, bytes);
        return path;
    }

    static QByteArray png_bytes(QColor colour)
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return buffer.data();
    }

    // Tools > Upload a Cover, the open dialog answered with path.
    void upload_a_cover(const std::optional<QString>& path)
    {
        dialogs.queue(path);
        menu("mnu_tool_upload")->trigger();
    }

    // View > Multi-Upload with the given files in its list, one queue row
    // each.
    void list_for_upload(const QStringList& paths)
    {
        if (!multi_upload)
            menu("mnu_view_multiupload")->trigger();
        ASSERT_TRUE(multi_upload);
        for (const QString& path : paths)
            add_job(QFileInfo(path).completeBaseName(), path);
        main_host().show_multi_queue();
    }

    // The multi window's print button, the confirmation answered with OK.
    void press_multi_print()
    {
        prompts.queue_answer(PromptAnswer::ok);
        main->multi()->cmd_print()->click();
    }

    // The statuses of the job list's rows.
    QStringList row_statuses() const
    {
        QStringList out;
        for (int row = 1; row <= main_host().multi_row_count(); ++row)
            out << main_host().multi_row_status(row).value_or("(none)");
        return out;
    }

    // How often a job's summary came up.
    // The summary boxes of multi-uploads shown so far.
    int summaries() const
    {
        int shown = 0;
        for (const QString& box : prompts.texts())
            shown += box.startsWith(text("21056") + " ") ? 1 : 0;
        return shown;
    }

    // The job has shown its summary (which sets the progress bar back to
    // 0) and nothing is being sent.
    bool job_done(int timeout_ms = 20000)
    {
        return run_until([&] { return summaries() == 1 && !transfer().polling(); }, timeout_ms);
    }

    QString history() const { return root.program_dir() + "/uploads.hst"; }

    static QString row_log(const char* key, const QString& path)
    {
        return text(key) + " \"" + path + "\" " + text("21082") + " " + k_site_name;
    }

    EnvGuard env;
    ScriptedFileDialogs dialogs;
    TrackingLauncher tracking;
    std::unique_ptr<LocalFtpServer> server;
    QStringList events;
    QStringList needed_status;
    int roaming_sent = 0;
};

TEST_F(Uploads, UploadACoverSplitsThePathIntoTheRequestAndStartsVarevuHidden)
{
    struct Case {
        QString path;
        QString folder;
        QString name;
    } cases[] = {
        {"My_Film_full.jpg", root.root() + "/pictures/", "My_Film_full.jpg"},
        {"My Film.jpg", root.root() + "/pictures/", "My Film.jpg"},
        {"b.c/d/Cover.jpeg.jpg", root.root() + "/pictures/b.c/d/", "Cover.jpeg.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString path = picture(c.path);
        launcher.starts.clear();
        launcher.keep_running = true;
        QMap<QString, QString> at_start;
        launcher.on_start = [&](const RecordingLauncher::Start&) {
            for (const char* name : {"upload_path", "upload_file", "upload_success"})
                at_start[name] = value(name).value_or("(absent)");
        };
        // A result nobody read: it may not end the new upload.
        set_value("upload_success", "True");
        host->status_texts.clear();

        upload_a_cover(path);
        expect_one_hidden_varevu_start();
        EXPECT_EQ(at_start["upload_path"], c.folder);
        EXPECT_EQ(at_start["upload_file"], c.name);
        EXPECT_EQ(at_start["upload_success"], "(absent)");
        ASSERT_TRUE(transfer().request());
        EXPECT_EQ(transfer().request()->upload_folder, c.folder);
        EXPECT_EQ(transfer().request()->upload_name, c.name);
        EXPECT_EQ(host->status_texts, (QStringList{"Uploading Cover..", "Uploading Cover"}));
        EXPECT_TRUE(transfer().polling());
        // The poll waits while our Varevu works.
        transfer().poll();
        EXPECT_TRUE(transfer().polling());
        EXPECT_TRUE(events.isEmpty());
        launcher.on_start = {};
        // No answer is read: the next case's upload finds the slot free.
        transfer().cancel(QString());
    }
    ASSERT_EQ(dialogs.requests().size(), 3);
    EXPECT_EQ(dialogs.requests()[0].filter, "Jpeg(*.jpg)");
}

TEST_F(Uploads, CancelledDialogUploadsNothing)
{
    for (const std::optional<QString>& answer : {std::optional<QString>{}, std::optional<QString>{""}}) {
        upload_a_cover(answer);
        EXPECT_TRUE(launcher.starts.isEmpty());
        EXPECT_TRUE(host->status_texts.isEmpty());
        EXPECT_FALSE(transfer().polling());
        EXPECT_EQ(value("upload_file"), std::nullopt);
    }
}

// Varevu sends whatever file it is named: only a JPEG picture is given to
// it, and the user is told why another file was not sent.
TEST_F(Uploads, UploadACoverSendsOnlyAJpegPictureAndSaysWhyNot)
{
    const QString pictures = root.root() + "/pictures/";
    QDir().mkpath(pictures + "Folder.jpg");
    write_bytes(pictures + "Png.jpg", png_bytes(QColor(30, 110, 160)));
    write_bytes(pictures + "Text.jpg", "not a picture\n");
    write_bytes(pictures + "Cut.jpg", jpeg_bytes(QSize(40, 30), QColor(30, 110, 160)).left(40));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pictures + "Pipe.jpg").constData(), 0600), 0);
    QFile::link(picture("Target.jpg"), pictures + "Link.jpg");
    struct Case {
        QString path;
        QString why;
    } cases[] = {
        {pictures + "Text.jpg", "it does not read as a picture ("},
        {pictures + "Png.jpg", "it is a picture of the kind PNG, not JPEG"},
        {pictures + "Cut.jpg", "it does not read as a picture ("},
        {picture("Cover.png"), "its name does not end in .jpg, .jpeg"},
        {pictures + "Folder.jpg", "it is a folder"},
        {pictures + "Pipe.jpg", "it is not a regular file"},
        {pictures + "Link.jpg", "it is a link"},
        {pictures + "Gone.jpg", "it is not there"},
        {picture(".hidden.jpg"), "its name cannot be a cover's name on the server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        host->status_texts.clear();
        const qsizetype asked = prompts.texts().size();
        upload_a_cover(c.path);
        EXPECT_TRUE(launcher.starts.isEmpty());
        EXPECT_FALSE(transfer().polling());
        EXPECT_EQ(value("upload_file"), std::nullopt);
        ASSERT_EQ(host->status_texts.size(), 1);
        EXPECT_TRUE(host->status_texts[0].startsWith("The cover was not uploaded: " + c.why))
            << host->status_texts[0].toStdString();
        ASSERT_EQ(prompts.texts().size(), asked + 1);
        EXPECT_TRUE(prompts.texts().last().contains(c.why)) << prompts.texts().last().toStdString();
        EXPECT_TRUE(prompts.texts().last().endsWith(c.path));
        EXPECT_TRUE(log_rows().last().startsWith("Not uploaded (" + c.why)) << log_rows().last().toStdString();
        EXPECT_TRUE(log_rows().last().endsWith("): \"" + c.path + "\"")) << log_rows().last().toStdString();
    }
    // Nothing was sent, so nothing is counted.
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(Uploads, UploadACoverThroughVarevuReportsItsOwnResult)
{
    use_real_varevu_and_server();
    const QString path = picture("My_Film_full.jpg", QColor(30, 110, 160));
    const QByteArray bytes = read_bytes(path);
    struct Case {
        const char* name;
        QString password;
        QString status;
        QString log;
        QString event;
    } cases[] = {
        {"refused login", "wrong", "Upload Failed to FTP Server",
         "Failed to Uploaded \"My_Film_full.jpg\" to FTP Server", "upload_failure"},
        {"sent", k_upload_password, "Uploaded Successfully to FTP Server",
         "Successfully Uploaded \"My_Film_full.jpg\" to FTP Server", "upload_success"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use_site(c.password);
        events.clear();
        host->status_texts.clear();
        upload_a_cover(path);
        ASSERT_TRUE(run_until([] { return !transfer().polling(); }, 20000));
        EXPECT_EQ(host->status_texts, (QStringList{"Uploading Cover..", "Uploading Cover", c.status}));
        EXPECT_EQ(log_rows().last(), c.log);
        EXPECT_EQ(events, QStringList{c.event});
        // The request and its result are gone; nothing is recorded for a
        // single upload.
        for (const char* gone : {"upload_file", "upload_path", "upload_success", "file_type"})
            EXPECT_EQ(value(gone), std::nullopt) << gone;
        EXPECT_FALSE(QFileInfo::exists(history()));
    }
    EXPECT_EQ(read_bytes(uploads_folder() + "/My_Film_full.jpg"), bytes);
    EXPECT_EQ(tracking.started.size(), 2);
}

TEST_F(Uploads, VarevuThatCannotStartOrEndsWithoutAWordFailsTheUpload)
{
    struct Case {
        const char* name;
        bool start_fails;
    } cases[] = {{"cannot start", true}, {"ended without a result", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launcher.fail = c.start_fails;
        launcher.keep_running = false;
        events.clear();
        upload_a_cover(picture("Lost.jpg"));
        // Handled at once (a queued call, or the poll's next tick).
        if (!c.start_fails)
            transfer().poll();
        ASSERT_TRUE(run_until([&] { return !events.isEmpty(); }, 2000));
        // The result was handled whole and the poll is off (checked below):
        // no tick can handle it again; a call already queued runs now.
        QApplication::processEvents();
        EXPECT_EQ(events, QStringList{"upload_failure"});
        EXPECT_EQ(host->status_texts.last(), "Upload Failed to FTP Server");
        EXPECT_EQ(log_rows().last(), "Failed to Uploaded \"Lost.jpg\" to FTP Server");
        EXPECT_FALSE(transfer().polling());
        for (const char* gone : {"upload_file", "upload_path", "upload_success"})
            EXPECT_EQ(value(gone), std::nullopt) << gone;
    }
}

// A Varevu of an earlier run answers while ours works: its answer carries
// its own request's mark and is not this upload's; ours, with our mark, is.
TEST_F(Uploads, AnswerMarkedForAnotherRequestIsIgnoredAndOursIsTaken)
{
    launcher.keep_running = true;
    upload_a_cover(picture("Marked.jpg"));
    const std::optional<QString> ours = value("request_mark");
    ASSERT_TRUE(ours && !ours->isEmpty());
    EXPECT_EQ(value("answer_mark"), std::nullopt);

    set_value("answer_mark", "an-earlier-run");
    set_value("upload_success", "False");
    transfer().poll();
    EXPECT_TRUE(transfer().polling());
    EXPECT_TRUE(events.isEmpty());

    set_value("answer_mark", *ours);
    set_value("upload_success", "True");
    transfer().poll();
    EXPECT_FALSE(transfer().polling());
    EXPECT_EQ(events, QStringList{"upload_success"});
}

TEST_F(Uploads, ACancelledUploadLeavesNoRequestAndTakesNoLateAnswer)
{
    launcher.keep_running = true;
    upload_a_cover(picture("Waiting.jpg"));
    transfer().cancel("Jacketeer is closing");
    EXPECT_FALSE(transfer().polling());
    EXPECT_EQ(value("upload_file"), std::nullopt);
    EXPECT_EQ(launcher.ends.size(), 1);
    // Its Varevu's answer, written before it ended, is nobody's.
    set_value("upload_success", "True");
    for (int i = 0; i < 3; ++i)
        transfer().poll();
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(Uploads, WantedListSendIsReportedInItsWindowAndCountsNothing)
{
    struct Case {
        const char* name;
        std::optional<QString> result;  // none: our Varevu ended without one
        QString status;
        QStringList log;  // the rows the answer's tick adds
    } cases[] = {
        {"sent", "True", "Uploaded Successfully", {"Successfully Uploaded List to Server"}},
        {"failed", "False", "Upload Failed", {"Failed to Upload List to Server"}},
        // The user is told no more than for "False": the log says why.
        {"our Varevu ended without a word",
         std::nullopt,
         "Upload Failed",
         {"No answer for the wanted list's upload: our Varevu ended without writing one",
          "Failed to Upload List to Server"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        needed_status.clear();
        roaming_sent = 0;
        host->status_texts.clear();
        launcher.keep_running = true;
        ASSERT_TRUE(start_roaming_send());
        transfer().poll();
        EXPECT_TRUE(transfer().polling());
        const qsizetype rows_before = log_rows().size();
        if (c.result)
            set_value("upload_success", *c.result);
        else
            launcher.running.clear();
        transfer().poll();
        EXPECT_FALSE(transfer().polling());
        EXPECT_EQ(needed_status, QStringList{c.status});
        EXPECT_EQ(log_rows().mid(rows_before), c.log);
        EXPECT_EQ(roaming_sent, 1);
        EXPECT_TRUE(events.isEmpty());
        EXPECT_TRUE(host->status_texts.isEmpty());
        EXPECT_EQ(value("upload_success"), std::nullopt);
        EXPECT_EQ(value("file_type"), std::nullopt);
    }
}

TEST_F(Uploads, AfterARoamingSendTheNextUploadIsReportedByItsOwnResult)
{
    use_real_varevu_and_server();
    write_settings("[SETTINGS]\r\nMode=DVD Full Cover\r\n\r\n[FTP_INFORMATION]\r\nFTP_Host=" + server->host() +
                   "\r\nFTP_Username=" + k_roamer + "\r\nFTP_Password=" + k_roamer_password +
                   "\r\nFTP_Path=\r\nFTP_Prefix=\r\nRoaming_User=True\r\n");
    write_bytes(root.program_dir() + "/roaming.zcn", "Title One\r\nTitle Two\r\n");
    ASSERT_TRUE(start_roaming_send());
    ASSERT_TRUE(run_until([] { return !transfer().polling(); }, 20000));
    EXPECT_EQ(needed_status, QStringList{"Uploaded Successfully"});
    EXPECT_EQ(read_bytes(server->home("roamer") + "/roaming.zcn"), "Title One\r\nTitle Two\r\n");
    EXPECT_EQ(roaming_sent, 1);
    EXPECT_TRUE(events.isEmpty());

    // A send whose result nobody read: its kind and result stay behind.
    set_value("file_type", "Covers_Needed");
    set_value("upload_success", "False");
    struct Case {
        const char* name;
        QString password;
        QString event;
    } cases[] = {{"sent", k_upload_password, "upload_success"}, {"refused", "wrong", "upload_failure"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use_site(c.password);
        events.clear();
        upload_a_cover(picture("After_Roaming.jpg"));
        ASSERT_TRUE(run_until([] { return !transfer().polling(); }, 20000));
        EXPECT_EQ(events, QStringList{c.event});
        EXPECT_EQ(needed_status, QStringList{"Uploaded Successfully"});
        EXPECT_EQ(roaming_sent, 1);
    }
    EXPECT_TRUE(QFileInfo::exists(uploads_folder() + "/After_Roaming.jpg"));
}

TEST_F(Uploads, MultiUploadAsksWithTheCountAndMarksEachRowByItsResult)
{
    use_real_varevu_and_server();
    const QStringList files = {picture("First_full.jpg", QColor(30, 110, 160)),
                               picture("Second_full.jpg", QColor(160, 60, 30)),
                               picture("Third_full.jpg", QColor(40, 140, 60))};
    // A folder of the second file's name: the server refuses to store it.
    QDir().mkpath(uploads_folder() + "/Second_full.jpg");
    list_for_upload(files);
    press_multi_print();
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().first().startsWith(text("21128") + " 3 " + text("21060")));

    ASSERT_TRUE(job_done());
    EXPECT_EQ(row_statuses(), (QStringList{text("21055"), text("21081") + " Tessaly", text("21055")}));
    EXPECT_EQ(summaries(), 1);
    EXPECT_TRUE(prompts.texts().contains(text("21056") + " 2 " + text("21059") + " 3 " + text("21060")));
    EXPECT_EQ(events, (QStringList{"upload_success", "upload_failure", "upload_success"}));
    EXPECT_EQ(read_bytes(history()), (files[0] + "\"\r\n" + files[2] + "\"").toUtf8());
    EXPECT_EQ(read_bytes(uploads_folder() + "/First_full.jpg"), read_bytes(files[0]));
    EXPECT_EQ(read_bytes(uploads_folder() + "/Third_full.jpg"), read_bytes(files[2]));
    const QStringList logged = log_rows();
    EXPECT_EQ(logged.filter(k_site_name),
              (QStringList{row_log("21080", files[0]), row_log("21081", files[1]), row_log("21080", files[2])}));
    EXPECT_EQ(tracking.started.size(), 3);
    // The summary sets the progress bar back.
    EXPECT_EQ(main_host().multi_progress(), 0);
    // Each status on the way named the row and the count.
    EXPECT_TRUE(host->status_texts.contains(text("21071") + " 2 " + text("21059") + " 3"));
    for (const char* gone : {"upload_file", "upload_path", "upload_success", "file_type"})
        EXPECT_EQ(value(gone), std::nullopt) << gone;
}

TEST_F(Uploads, MultiUploadSendsOnlyExistingImagesWithSafeNames)
{
    use_real_varevu_and_server();
    QDir().mkpath(root.root() + "/pictures/Folder.jpg");
    QFile::link(picture("Target.png"), root.root() + "/pictures/Link.jpg");
    const QString pictures = root.root() + "/pictures/";
    const QStringList rows = {
        picture("notes.txt"),     // not an image
        picture("a:b.jpg"),       // a name the server may not take
        picture("Good One.PNG"),  // sent: the ending in any case
        pictures + "Gone.jpg",    // missing
        pictures + "Folder.jpg",  // a folder
        pictures + "Link.jpg",    // a link, not a file of its own
        "Relative.jpg",           // no folder
        picture("Two.gif"),       // sent
        picture(".hidden.jpg"),   // a name the server may not take
        pictures + "Text.jpg",    // no picture
        pictures + "Png.jpg",     // another kind than its name says
    };
    write_bytes(pictures + "Png.jpg", png_bytes(QColor(30, 110, 160)));
    write_bytes(pictures + "Text.jpg", "not a picture\n");
    ASSERT_TRUE(QFileInfo(pictures + "Link.jpg").isSymLink());
    list_for_upload(rows);
    press_multi_print();
    ASSERT_TRUE(job_done());
    const QString refused = text("21081") + " Tessaly";
    const QString sent = text("21055");
    EXPECT_EQ(row_statuses(), (QStringList{refused, refused, sent, refused, refused, refused, refused, sent, refused,
                                           refused, refused}));
    EXPECT_EQ(QDir(uploads_folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"Good One.PNG", "Two.gif"}));
    EXPECT_EQ(tracking.started.size(), 2);
    // Only what Varevu answered is counted; every row is logged.
    EXPECT_EQ(events, (QStringList{"upload_success", "upload_success"}));
    EXPECT_EQ(log_rows().filter(k_site_name).size(), rows.size());
    EXPECT_TRUE(log_rows().contains(row_log("21081", pictures + "a:b.jpg")));
    // Each row not sent says why, before its result line.
    const QStringList why = {
        "its name does not end in .jpg, .jpeg, .gif, .bmp, .png",
        "its name cannot be a cover's name on the server",
        "it is not there",
        "it is a folder",
        "it is a link",
        "it is not a full path",
        "its name cannot be a cover's name on the server",
        "it does not read as a picture (",
        "it is a picture of the kind PNG, not JPEG",
    };
    QStringList said;
    for (const QString& line : log_rows())
        if (line.startsWith("Not sent ("))
            said << line;
    ASSERT_EQ(said.size(), why.size()) << said.join('\n').toStdString();
    for (qsizetype i = 0; i < why.size(); ++i)
        EXPECT_TRUE(said[i].startsWith("Not sent (" + why[i])) << said[i].toStdString();
    EXPECT_EQ(read_bytes(history()), (rows[2] + "\"\r\n" + rows[7] + "\"").toUtf8());
    EXPECT_EQ(summaries(), 1);
}

TEST_F(Uploads, JobOfRowsThatMayNotBeSentReachesItsSummaryWithoutVarevu)
{
    // Many rows in one call: passed over one after another, never one call
    // level per row.
    QStringList rows;
    for (int i = 0; i < 2000; ++i)
        rows << root.root() + "/pictures/missing" + QString::number(i) + ".jpg";
    list_for_upload(rows);
    press_multi_print();
    EXPECT_TRUE(launcher.starts.isEmpty());
    EXPECT_EQ(row_statuses(), QStringList(2000, text("21081") + " Tessaly"));
    EXPECT_EQ(summaries(), 1);
    EXPECT_FALSE(running_job());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(history()));
}

TEST_F(Uploads, MultiUploadWhoseVarevuCannotStartGoesThroughEveryRow)
{
    launcher.fail = true;
    list_for_upload({picture("One.jpg"), picture("Two.jpg"), picture("Three.jpg")});
    press_multi_print();
    ASSERT_TRUE(run_until([this] { return summaries() == 1; }, 3000));
    // The job has ended with its summary and no poll runs: no row can come
    // back; a call already queued runs now.
    EXPECT_FALSE(transfer().polling());
    QApplication::processEvents();
    const QString refused = text("21081") + " Tessaly";
    EXPECT_EQ(row_statuses(), (QStringList{refused, refused, refused}));
    EXPECT_EQ(events, (QStringList{"upload_failure", "upload_failure", "upload_failure"}));
    EXPECT_EQ(launcher.starts.size(), 3);
    EXPECT_EQ(summaries(), 1);
    EXPECT_FALSE(QFileInfo::exists(history()));
}

TEST_F(Uploads, RowWithAnEmptyPathEndsTheJobThereWithItsSummary)
{
    launcher.keep_running = true;
    list_for_upload({picture("One.jpg"), picture("Two.jpg")});
    queue.at(2, queue_source).clear();
    press_multi_print();
    ASSERT_EQ(launcher.starts.size(), 1);
    set_value("upload_success", "True");
    transfer().poll();
    EXPECT_EQ(row_statuses(), (QStringList{text("21055"), ""}));
    EXPECT_EQ(launcher.starts.size(), 1);
    EXPECT_FALSE(transfer().polling());
    EXPECT_EQ(summaries(), 1);
    EXPECT_TRUE(prompts.texts().contains(text("21056") + " 1 " + text("21059") + " 2 " + text("21060")));
    EXPECT_FALSE(running_job());
}

TEST_F(Uploads, CancelledConfirmationSendsNothing)
{
    list_for_upload({picture("One.jpg")});
    prompts.queue_answer(PromptAnswer::cancel);
    main->multi()->cmd_print()->click();
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(launcher.starts.isEmpty());
    EXPECT_FALSE(transfer().polling());
    EXPECT_EQ(row_statuses(), QStringList{""});
}

TEST_F(Uploads, LogLinesEndWithTheHostOfTheWebSite)
{
    launcher.keep_running = true;
    struct Case {
        QString web_site;
        QString name;
    } cases[] = {
        {"https://www.tessaly-covers.example/", "www.tessaly-covers.example"},
        {"http://covers.example:8080/path/page.html", "covers.example"},
        {"www.example.org", "www.example.org"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.web_site.toStdString());
        write_site(root, {{"web_site", c.web_site}});
        multi_upload = false;
        queue_count = 0;
        list_for_upload({picture("One.jpg")});
        press_multi_print();
        set_value("upload_success", "False");
        transfer().poll();
        EXPECT_EQ(log_rows().last(),
                  text("21081") + " \"" + root.root() + "/pictures/One.jpg\" " + text("21082") + " " + c.name);
        main_host().close_multi_window();
    }
}

}  // namespace
