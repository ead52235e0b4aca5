// The download engine in the test process with the real varevu program,
// started by the program's own launcher, fetching from a local web server:
// Varevu's progress in the status bar, the two pictures of a jewel case in
// their places, a damaged picture fetched once more, a failed fetch, a
// missing varevu, and a cancel in the middle of a slow answer.

#include "library/ui/library_ui_fixture.h"

#include "app/app_state.h"
#include "app/settings.h"
#include "covers/cover_types.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/frm_cover.h"
#include "library/transfer.h"
#include "library/ui/downloads.h"
#include "platform/launcher.h"
#include "support/file_contents.h"
#include "support/installation.h"
#include "support/local_servers.h"
#include "support/recording_launcher.h"
#include "support/test_bytes.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QBuffer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <memory>

namespace {

class VarevuDownloadEngine : public LibraryUiFixture {
protected:
    void SetUp() override
    {
        LibraryUiFixture::SetUp();
        server = std::make_unique<LocalHttpServer>(root.root() + "/server");
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        use_real_varevu(server->host());
        set_launcher(&tracking);
        set_cover_loader([this](const TransferRequest& request, frm_cover*, bool) {
            loaded << request.title;
            CoverLoad load;
            load.ok = true;
            load.images = 2;
            return load;
        });
    }

    void TearDown() override
    {
        tracking.kill_still_running();
        LibraryUiFixture::TearDown();
    }

    // Downloads title as the user does and lets the program run until the
    // poll has ended.
    bool download(const QString& title, int timeout_ms = 15000)
    {
        list_titles({title});
        select_title(title);
        press_download();
        return run_until([] { return !transfer().polling(); }, timeout_ms);
    }

    std::unique_ptr<LocalHttpServer> server;
    TrackingLauncher tracking;
    QStringList loaded;
};

TEST_F(VarevuDownloadEngine, TwoImageCoversShowVarevusProgressThenBothFilesAreThere)
{
    for (const char* media : {"VCD", "PSX"}) {
        SCOPED_TRACE(media);
        const QString folder = QString("/content/jacketeersoft/") + QString(media).toLower() + "/";
        const QByteArray back = jpeg_bytes(QSize(905, 709), Qt::darkBlue);
        const QByteArray front = jpeg_bytes(QSize(709, 709), Qt::darkRed);
        server->put(folder + "Two_Sides-back.jpg", back);
        server->put(folder + "Two_Sides-front.jpg", front);
        // Each image takes two seconds: the poll sees both stages.
        server->clear_faults();
        server->set_fault("slow 2", folder + "Two_Sides-back.jpg");
        server->set_fault("slow 2", folder + "Two_Sides-front.jpg");
        settings.Download_Mode = media;
        settings.Mode = cover_mode::jewel_case;
        host->status_texts.clear();
        loaded.clear();

        ASSERT_TRUE(download("Two Sides"));
        const QStringList progress = host->status_texts.filter(QRegularExpression("^Downloading \\d of 2$"));
        ASSERT_FALSE(progress.isEmpty());
        EXPECT_EQ(progress.first(), "Downloading 1 of 2");
        EXPECT_EQ(progress.last(), "Downloading 2 of 2");
        EXPECT_EQ(read_bytes(cover_path(media, "Two_Sides-back.jpg")), back);
        EXPECT_EQ(read_bytes(cover_path(media, "Two_Sides-front.jpg")), front);
        EXPECT_EQ(loaded, QStringList{"Two Sides"});
        EXPECT_EQ(host->status_texts.last(), text("21076"));
        EXPECT_EQ(server->requests(),
                  QStringList({"GET " + folder + "Two_Sides-back.jpg", "GET " + folder + "Two_Sides-front.jpg"}));
        server->clear_requests();
    }
}

TEST_F(VarevuDownloadEngine, CoverOnDiskIsShownWithoutAnyRequest)
{
    make_cover("DVD", "Here_Already_full.jpg");
    ASSERT_TRUE(download("Here Already"));
    EXPECT_TRUE(tracking.started.isEmpty());
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_EQ(loaded, QStringList{"Here Already"});
}

TEST_F(VarevuDownloadEngine, CoverTheServersLackIsReportedWithItsTitle)
{
    ASSERT_TRUE(download("Not There"));
    EXPECT_EQ(tracking.started.size(), 1);
    // What the server answered is the cause.
    EXPECT_EQ(host->status_texts.last(), text("21078").chopped(1) + ": the server answered HTTP 404");
    EXPECT_EQ(log_rows().last(), titled(text("21079"), "Not There") + ": the server answered HTTP 404");
    EXPECT_EQ(main->cmd_download()->text(), text("21013"));
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(cover_path("DVD", "Not_There_full.jpg")));
}

// A covers folder that cannot be listed (a link to itself: no user, root
// included, can look into it) says nothing of whether the cover is there:
// the cover is fetched, never taken as on the disk. Varevu cannot store it
// there either, and says why.
TEST_F(VarevuDownloadEngine, ACoverWhoseFolderCannotBeListedIsFetchedNotTakenAsOnDisk)
{
    const QString folder = QFileInfo(cover_path("DVD", "Looped_full.jpg")).path();
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QFile::link(folder, folder));
    server->put("/content/jacketeersoft/dvd/Looped_full.jpg", jpeg_bytes(QSize(1075, 725), Qt::darkBlue));
    ASSERT_TRUE(download("Looped"));
    EXPECT_EQ(tracking.started.size(), 1);
    EXPECT_EQ(host->status_texts.last(), text("21078").chopped(1) + ": " + qt_error_string(ELOOP));
    EXPECT_TRUE(loaded.isEmpty());
}

TEST_F(VarevuDownloadEngine, WithoutVarevuTheDownloadEndsAtOnce)
{
    ASSERT_TRUE(QFile::remove(root.program_dir() + "/varevu"));
    ASSERT_TRUE(download("Some Title", 2000));
    EXPECT_TRUE(tracking.started.isEmpty());
    EXPECT_EQ(host->status_texts.last(), text("21078"));
    EXPECT_TRUE(log_rows().contains(text("21078")));
    EXPECT_EQ(main->cmd_download()->text(), text("21013"));
    EXPECT_FALSE(single_download_running());
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(VarevuDownloadEngine, CancelInASlowAnswerEndsOurVarevuAndSparesAnother)
{
    server->put("/content/jacketeersoft/dvd/Slow_Title_full.jpg", jpeg_bytes(QSize(1075, 725), Qt::darkGreen));
    server->set_fault("slow 20");
    // A program named varevu that this program did not start.
    const QString other_folder = root.root() + "/elsewhere";
    QDir().mkpath(other_folder);
    ASSERT_TRUE(QFile::copy("/bin/sleep", other_folder + "/varevu"));
    QProcess other;
    other.start(other_folder + "/varevu", {"30"});
    ASSERT_TRUE(other.waitForStarted(5000));

    list_titles({"Slow Title"});
    select_title("Slow Title");
    press_download();
    ASSERT_EQ(tracking.started.size(), 1);
    const qint64 ours = tracking.started.first();
    // Varevu is waiting for the server's answer.
    ASSERT_TRUE(run_until([&] { return !server->requests().isEmpty(); }, 10000));
    EXPECT_EQ(main->cmd_download()->text(), text("21044"));

    press_download();
    EXPECT_EQ(tracking.ended, QList<qint64>{ours});
    EXPECT_TRUE(run_until([&] { return !process_still_running(ours); }, 5000));
    EXPECT_EQ(other.state(), QProcess::Running);
    EXPECT_FALSE(QFileInfo::exists(cover_path("DVD", "Slow_Title_full.jpg")));
    EXPECT_EQ(QDir(root.covers_dir() + "/DVD").entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(main->cmd_download()->text(), text("21013"));
    EXPECT_FALSE(single_download_running());
    EXPECT_FALSE(transfer().polling());
    EXPECT_TRUE(loaded.isEmpty());
    other.kill();
    other.waitForFinished(2000);
}

}  // namespace

namespace {

TEST_F(VarevuDownloadEngine, TwoImageCoversLoadTheFrontLeftAndTheBackRight)
{
    set_cover_loader({});
    for (const char* media : {"VCD", "PSX"}) {
        SCOPED_TRACE(media);
        const QString folder = QString("/content/jacketeersoft/") + QString(media).toLower() + "/";
        server->put(folder + "Two_Sides-back.jpg", jpeg_bytes(QSize(905, 709), Qt::darkBlue));
        server->put(folder + "Two_Sides-front.jpg", jpeg_bytes(QSize(709, 709), Qt::darkRed));
        settings.Download_Mode = media;
        settings.Mode = cover_mode::jewel_case;

        ASSERT_TRUE(download("Two Sides"));
        const frm_cover* cover = active_cover;
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(cover->picture(CoverImage::left).size(), QSize(709, 709));
        EXPECT_EQ(cover->picture(CoverImage::right).size(), QSize(905, 709));
        EXPECT_EQ(host->status_texts.last(), text("21076"));
    }
}

TEST_F(VarevuDownloadEngine, DamagedPictureIsFetchedOnceMoreThenReported)
{
    set_cover_loader({});
    // It begins like a JPEG file, so it passes the transfer's check, and
    // then decodes to nothing.
    QByteArray damaged("\xFF\xD8\xFF\xE0", 4);
    damaged.append(QByteArray(4000, 'x'));
    const QString path = "/content/jacketeersoft/dvd/Broken_Record_full.jpg";
    server->put(path, damaged);

    ASSERT_TRUE(download("Broken Record"));
    ASSERT_TRUE(run_until([] { return !transfer().polling(); }, 15000));
    EXPECT_EQ(server->requests(), QStringList({"GET " + path, "GET " + path}));
    EXPECT_EQ(host->status_texts.last(), text("21077"));
    EXPECT_FALSE(QFileInfo::exists(cover_path("DVD", "Broken_Record_full.jpg")));
    EXPECT_FALSE(single_download_running());
}

}  // namespace
