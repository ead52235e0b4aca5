// The update wizard's package download against a real web server on
// 127.0.0.1: what arrives is exactly the served bytes; every other end
// leaves the updates folder as it was, with no temporary file in it.

#include "net/package_download.h"
#include "support/event_wait.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/program_state.h"
#include "support/temp_root.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <limits>
#include <memory>

namespace {

// Gives the digest as 64 lower-case hex digits, the form the tests list for a package; one case
// below upper-cases it to show that the comparison ignores case.
QString sha256_of(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Each test gets its own server, updates folder and site.ini, and drives a real PackageDownload
// with m_settings. Most tests go through serve(), which publishes bytes and builds the matching
// request, then run(), which waits for the end, and then compare the result, the server's request
// log and folder_entries(). A test that needs a bad request changes fields of the one serve()
// returned.
class PackageDownloadTest : public ::testing::Test {
protected:
    // The order matters: the program state is reset before any setting is read, and site.ini is
    // written before shared_transfer_settings() reads it. The updates folder has to be made here
    // because a download into a folder that does not exist ends as file_error.
    void SetUp() override
    {
        reset_program_state();
        m_server = std::make_unique<LocalHttpServer>(m_root.root() + "/server");
        ASSERT_TRUE(m_server->running()) << m_server->error().toStdString();
        ASSERT_TRUE(QDir().mkpath(updates()));
        // Freshen's transfer settings as its own site.ini gives them: a
        // stall fails after 2 s.
        write_bytes(m_root.shared_dir() + "/site.ini",
                    "[Site]\nconnect_timeout_ms=3000\nlow_speed_limit=100\nlow_speed_time=2\ntransfer_time_limit=30\n");
        m_settings = net::shared_transfer_settings();
        // Proves that the values came from the file just written. The stall cases rely on a
        // low-speed limit of 2 s, well inside the 20 s that run() waits; with another value they
        // would no longer show which limit ended them.
        ASSERT_EQ(m_settings.low_speed_time, 2);
    }

    // The server goes first, while its folder under m_root still exists; the program state is put
    // back after it, so the next test starts from the same point.
    void TearDown() override
    {
        m_server.reset();
        reset_program_state();
    }

    QString updates() const { return m_root.root() + "/updates"; }

    // Serves bytes as /content/freshen/APP/pkg; a request for it, with the
    // listed size and digest of listed (the served bytes by default).
    net::PackageRequest serve(const QString& pkg, const QByteArray& bytes, qint64 kb)
    {
        m_server->put("/content/freshen/Jacketeer/" + pkg, bytes);
        net::PackageRequest r;
        // package_url() returns an empty optional for a name it refuses, and this dereference does
        // not check for that. So pkg must be a valid name here; a test of a refused name calls
        // serve() with a good one and changes request.pkg afterwards.
        r.url = *net::package_url(m_server->host(), QStringLiteral("Jacketeer"), pkg);
        r.folder = updates();
        r.pkg = pkg;
        // The listed size in kilobytes, independent of the real length of bytes, so that a test
        // can list a size that does not match the body.
        r.kb = kb;
        r.sha256 = sha256_of(bytes);
        return r;
    }

    // Runs the download to its end on the event loop; false after 20 s.
    // last_progress gets the last progress() value.
    bool run(net::PackageDownload& download, const net::PackageRequest& request, qint64* last_progress = nullptr)
    {
        bool signalled = false;
        // Stays -1 if no progress() signal arrives, which a caller can tell from a reported 0.
        qint64 progress = -1;
        // Connected before start(), so that a request refused at once cannot finish before anyone
        // listens.
        const auto done = QObject::connect(&download, &net::PackageDownload::finished, [&] { signalled = true; });
        const auto step =
            QObject::connect(&download, &net::PackageDownload::progress, [&](qint64 bytes) { progress = bytes; });
        if (!download.start(request, m_settings))
            return false;
        // Waits for both conditions: the object must be idle, and its finished() signal must have
        // been delivered to this thread. Either alone could leave a signal pending that would then
        // fall into the next run() on the same object.
        run_events_until([&] { return !download.busy() && signalled; }, 20000);
        // The lambdas hold references to locals of this call, and the download outlives it; some
        // tests run the same object again. Left connected, a later signal would write to variables
        // that are gone.
        QObject::disconnect(done);
        QObject::disconnect(step);
        if (last_progress)
            *last_progress = progress;
        // Tested again because the wait above also ends when its 20 s are over.
        return !download.busy() && signalled;
    }

    // Hidden is needed to see a temporary file whose name starts with a dot, and System to see a
    // symbolic link with no target. Folders are not listed, so a test that puts a folder here has
    // to read the entries itself.
    QStringList folder_entries() const
    {
        return QDir(updates()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // Declared before m_server so that it is destroyed after it: the server's files lie below this
    // root.
    TempRoot m_root;
    std::unique_ptr<LocalHttpServer> m_server;
    net::TransferSettings m_settings;
};

TEST_F(PackageDownloadTest, APackageIsSavedByteForByteUnderItsName)
{
    // The listed size is a rounded figure, so a body passes within a window around it: at most
    // 1024 bytes over, but less than 1024 under. Listed as 1 KB, 2048 bytes is exactly 1024 over
    // and passes; listed as 2 KB, 1025 bytes is 1023 under and passes.
    // EveryFailureLeavesTheFolderAsItWas has the first sizes outside the window.
    const struct {
        const char* name;
        qsizetype bytes;
        qint64 kb;
    } cases[] = {
        {"300 bytes: one block of 256 and the rest", 300, 0},
        {"512 bytes: two whole blocks", 512, 0},
        {"a whole kilobyte over the listed size", 2048, 1},
        {"one byte more than a kilobyte under the listed size", 1025, 2},
        {"many blocks", 70000, 68},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the folder itself along with the last case's file, so it must be made again.
        // Starting empty lets the last check show that this download left exactly one file.
        QDir(updates()).removeRecursively();
        QDir().mkpath(updates());
        const QByteArray bytes = test_bytes(c.bytes, static_cast<unsigned>(c.bytes));
        const net::PackageRequest request = serve(QStringLiteral("Filtercovers.dat"), bytes, c.kb);
        net::PackageDownload download;
        qint64 progress = -1;
        ASSERT_TRUE(run(download, request, &progress));
        EXPECT_EQ(download.result(), net::PackageResult::ok);
        EXPECT_EQ(download.http_status(), 200);
        EXPECT_EQ(download.received(), c.bytes);
        // The last progress() value has to be the full length, not just some earlier step; run()
        // has already waited for finished() by now.
        EXPECT_EQ(progress, c.bytes);
        EXPECT_EQ(download.saved_path(), updates() + "/Filtercovers.dat");
        EXPECT_EQ(read_bytes(updates() + "/Filtercovers.dat"), bytes);
        EXPECT_EQ(folder_entries(), QStringList{"Filtercovers.dat"});
    }
}

TEST_F(PackageDownloadTest, AnOlderLongerFileIsReplacedWholeAndALinkIsNotFollowed)
{
    // Much shorter than the 5000 bytes it replaces: writing over the old file without cutting it
    // would leave 4700 old bytes behind the new 300.
    const QByteArray fresh = test_bytes(300, 7);
    write_bytes(updates() + "/language.dat", QByteArray(5000, 'o'));
    const QString outside = m_root.write("outside.dat", "keep me");
    // A link in the package's place that leads out of the updates folder. The download must
    // replace the link itself; writing through it would change outside.dat, which the last check
    // reads.
    ASSERT_TRUE(QFile::link(outside, updates() + "/Templates.dat"));

    for (const QString& pkg : {QStringLiteral("language.dat"), QStringLiteral("Templates.dat")}) {
        SCOPED_TRACE(pkg.toStdString());
        net::PackageDownload download;
        ASSERT_TRUE(run(download, serve(pkg, fresh, 0)));
        EXPECT_EQ(download.result(), net::PackageResult::ok);
        EXPECT_EQ(read_bytes(updates() + "/" + pkg), fresh);
        EXPECT_FALSE(QFileInfo(updates() + "/" + pkg).isSymLink());
    }
    EXPECT_EQ(read_bytes(outside), QByteArray("keep me"));
}

TEST_F(PackageDownloadTest, EveryFailureLeavesTheFolderAsItWas)
{
    const QByteArray good = test_bytes(3000, 3);
    QByteArray tampered = good;
    // Flips the lowest bit of one byte. The length stays 3000, so the size check passes and only
    // the digest can tell the difference.
    tampered[1500] = static_cast<char>(tampered[1500] ^ 0x01);
    const QByteArray old_bytes("the old package");
    // Where the size is not the point, the listing is 3 KB, whose window runs from 2049 to 4096
    // bytes, so the 3000 good bytes fit. Listed as 4 KB they are 1096 bytes under, listed as 1 KB
    // 1976 over. The status is kept even when the body fails later: a cut or stalled body still
    // reports 200, and only a server that never answered leaves 0.
    const struct {
        const char* name;
        QByteArray served;
        qint64 kb;
        const char* fault;
        net::PackageResult result;
        long status;
    } cases[] = {
        {"tampered, same size", tampered, 3, "", net::PackageResult::checksum, 200},
        {"short", good, 4, "", net::PackageResult::size, 200},
        {"long", good, 1, "", net::PackageResult::size, 200},
        {"one byte past a kilobyte over", test_bytes(3073, 4), 2, "", net::PackageResult::size, 200},
        {"a whole kilobyte under", test_bytes(1024, 4), 2, "", net::PackageResult::size, 200},
        {"endless body cut off past the cap", good, 1, "trickle", net::PackageResult::size, 200},
        {"404", good, 3, "missing", net::PackageResult::http_status, 404},
        {"500", good, 3, "error", net::PackageResult::http_status, 500},
        {"redirect not followed", good, 3, "redirect http://127.0.0.1:9/x", net::PackageResult::http_status, 302},
        {"cut body", good, 3, "cut", net::PackageResult::transport, 200},
        {"stalled body", good, 3, "stall", net::PackageResult::timed_out, 200},
        {"no answer", good, 3, "slow 6", net::PackageResult::timed_out, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(updates() + "/Filtercovers.dat", old_bytes);
        // Rows with an empty fault set none, so the one from the row before must be taken away
        // first.
        m_server->clear_faults();
        if (*c.fault)
            m_server->set_fault(QString::fromLatin1(c.fault));
        net::PackageRequest request = serve(QStringLiteral("Filtercovers.dat"), c.served, c.kb);
        // serve() lists the digest of whatever it serves, which would make the tampered bytes
        // match. With the good digest in every row, the wrong-sized test_bytes rows are wrong in
        // both respects and must still report size, so the size is judged before the checksum.
        request.sha256 = sha256_of(good);
        net::PackageDownload download;
        // run() waits 20 s, less than the 30 s time limit: a stall that
        // ends within it was ended by the low-speed limit of 2 s.
        ASSERT_TRUE(run(download, request));
        EXPECT_EQ(download.result(), c.result) << net::result_name(download.result()).toStdString();
        EXPECT_EQ(download.http_status(), c.status);
        // A saved path is reported only for a package that took its name; after a failure it is
        // empty, although a file of that name, the old one, is there.
        EXPECT_TRUE(download.saved_path().isEmpty());
        EXPECT_EQ(read_bytes(updates() + "/Filtercovers.dat"), old_bytes);
        EXPECT_EQ(folder_entries(), QStringList{"Filtercovers.dat"});
    }
}

TEST_F(PackageDownloadTest, APackageThatCannotTakeItsNameIsAFileErrorAndLeavesNoTemporaryFile)
{
    // A folder in the package's place: no file can take the name, and the
    // server is not asked for one.
    write_bytes(updates() + "/a.dat/inside", "x");
    net::PackageDownload download;
    ASSERT_TRUE(run(download, serve(QStringLiteral("a.dat"), test_bytes(300, 2), 0)));
    EXPECT_EQ(download.result(), net::PackageResult::file_error);
    EXPECT_EQ(download.reason(), "not a regular file");
    // No status and an empty request log together show that the name was checked before anything
    // was sent.
    EXPECT_EQ(download.http_status(), 0);
    EXPECT_EQ(m_server->requests(), QStringList{});
    // folder_entries() leaves folders out, so this lists all kinds of entries to see both the
    // folder and anything left beside it.
    EXPECT_EQ(QDir(updates()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"a.dat"});
    EXPECT_EQ(read_bytes(updates() + "/a.dat/inside"), QByteArray("x"));
}

TEST_F(PackageDownloadTest, AClosedPortIsATransportFailure)
{
    net::PackageRequest request = serve(QStringLiteral("a.dat"), "x", 0);
    // Only the address changes, to a host where nobody listens. The refused connection must be
    // reported as transport rather than timed_out, and with no status since no answer came.
    request.url = *net::package_url(dead_host(), QStringLiteral("Jacketeer"), QStringLiteral("a.dat"));
    net::PackageDownload download;
    ASSERT_TRUE(run(download, request));
    EXPECT_EQ(download.result(), net::PackageResult::transport);
    EXPECT_EQ(download.http_status(), 0);
    EXPECT_TRUE(folder_entries().isEmpty());
}

TEST_F(PackageDownloadTest, ARequestThatMayNotGoOutAsksNothingOfTheServer)
{
    const QByteArray bytes = test_bytes(300, 5);
    // An empty checksum is refused only where one is required, while a malformed one is refused in
    // either case: a listing that tried to give a digest is not treated as one without. The 63
    // digits are one short of a SHA-256 in hex.
    const struct {
        const char* name;
        const char* sha256;  // "served" for the served bytes' digest
        bool require;
        const char* pkg;
        bool folder_exists;
        net::PackageResult result;
    } cases[] = {
        {"no checksum where one is required", "", true, "a.dat", true, net::PackageResult::checksum},
        {"a malformed checksum, even when not required", "abc", false, "a.dat", true, net::PackageResult::checksum},
        {"63 hex digits", "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcde", false, "a.dat", true,
         net::PackageResult::checksum},
        {"the shared site configuration", "served", true, "site.ini", true, net::PackageResult::file_error},
        {"in any case", "served", true, "Site.INI", true, net::PackageResult::file_error},
        {"a path", "served", true, "../a.dat", true, net::PackageResult::file_error},
        {"a hidden name", "served", true, ".a.dat", true, net::PackageResult::file_error},
        {"no updates folder", "served", true, "a.dat", false, net::PackageResult::file_error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_server->clear_requests();
        net::PackageRequest request = serve(QStringLiteral("a.dat"), bytes, 0);
        // Changed after serve(), which could not build an address for names such as site.ini. The
        // URL still leads to a file the server has, so a request that went out by mistake would
        // succeed and show up in the log.
        request.pkg = QString::fromLatin1(c.pkg);
        request.sha256 = QString::fromLatin1(c.sha256) == "served" ? sha256_of(bytes) : QString::fromLatin1(c.sha256);
        request.require_checksum = c.require;
        if (!c.folder_exists)
            request.folder = m_root.root() + "/no-such-folder";
        // The check that can be made before a download must agree with the download itself: it
        // refuses exactly the checksum rows and allows the file_error rows, whose digest is good.
        EXPECT_EQ(net::checksum_allows_request(request.sha256, c.require), c.result != net::PackageResult::checksum);
        net::PackageDownload download;
        // A refused request still starts and ends like any other: start() returns true and the
        // refusal arrives through finished() and result().
        ASSERT_TRUE(run(download, request));
        EXPECT_EQ(download.result(), c.result);
        EXPECT_TRUE(m_server->requests().isEmpty());
        EXPECT_TRUE(folder_entries().isEmpty());
    }
}

TEST_F(PackageDownloadTest, TheChecksumIsCheckedInEitherCaseAndMayBeLeftOutWhenNotRequired)
{
    const QByteArray bytes = test_bytes(1000, 9);
    const struct {
        const char* name;
        QString sha256;
        bool require;
    } cases[] = {
        {"upper-case digits", sha256_of(bytes).toUpper(), true},
        {"none, not required", QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second row could pass on the file the first one saved.
        QFile::remove(updates() + "/b.dat");
        net::PackageRequest request = serve(QStringLiteral("b.dat"), bytes, 1);
        request.sha256 = c.sha256;
        request.require_checksum = c.require;
        net::PackageDownload download;
        ASSERT_TRUE(run(download, request));
        EXPECT_EQ(download.result(), net::PackageResult::ok);
        EXPECT_EQ(read_bytes(updates() + "/b.dat"), bytes);
    }
}

TEST_F(PackageDownloadTest, CancelDuringASlowBodyLeavesNoFileInTheFolder)
{
    m_server->set_fault(QStringLiteral("trickle"));
    // 1000 KB allows a body of up to 1001 * 1024 = 1025024 bytes. The trickle is far too slow to
    // reach that within the 10 s wait, so the download is still running when it is cancelled.
    net::PackageRequest request = serve(QStringLiteral("slow.dat"), "x", 1000);
    net::PackageDownload download;
    bool signalled = false;
    // Starts as ok, so the cancelled seen at the end can only have come with the signal.
    net::PackageResult signalled_result = net::PackageResult::ok;
    QObject::connect(&download, &net::PackageDownload::finished, [&](net::PackageResult r) {
        signalled = true;
        signalled_result = r;
    });
    ASSERT_TRUE(download.start(request, m_settings));
    run_events_until([&] { return download.received() >= 2048; }, 10000);
    ASSERT_GE(download.received(), 2048);
    ASSERT_TRUE(download.busy());
    // The body streams to a file of its own meanwhile, which has no name.
    EXPECT_TRUE(folder_entries().isEmpty());
    download.cancel();
    // Read without running the event loop in between: when cancel() returns, the transfer has
    // stopped, the result is set and the folder is empty. The signal is waited for separately
    // below.
    EXPECT_FALSE(download.busy());
    EXPECT_EQ(download.result(), net::PackageResult::cancelled);
    EXPECT_TRUE(folder_entries().isEmpty());
    run_events_until([&] { return signalled; }, 5000);
    EXPECT_TRUE(signalled);
    EXPECT_EQ(signalled_result, net::PackageResult::cancelled);
}

TEST_F(PackageDownloadTest, EndingTheObjectMidDownloadRemovesItsFile)
{
    m_server->set_fault(QStringLiteral("trickle"));
    {
        // Lives in a block of its own so that its destructor runs in mid-body, with no cancel()
        // before it, and the folder can be looked at afterwards.
        net::PackageDownload download;
        ASSERT_TRUE(download.start(serve(QStringLiteral("slow.dat"), "x", 1000), m_settings));
        const QDeadlineTimer deadline(10000);
        // No events are run here, so the count must rise without the help of this thread's event
        // loop.
        while (download.received() == 0 && !deadline.hasExpired())
            QThread::msleep(20);
        // Without this the test would also pass if no byte had arrived and there had been nothing
        // to remove.
        ASSERT_GT(download.received(), 0);
    }
    EXPECT_TRUE(folder_entries().isEmpty());
}

TEST_F(PackageDownloadTest, TickedRowsAreFetchedOneAfterTheOtherInTableOrder)
{
    // Rows 0 to 7, rows 0, 2 and 5 ticked: each download starts when the
    // one before it has ended.
    const bool ticked[8] = {true, false, true, false, false, true, false, false};
    QList<net::PackageRequest> requests;
    // All eight packages are put on the server, the ones not ticked too, so their absence from the
    // request log means they were not asked for. Sizes of 600 to 607 bytes fit a listing of 1 KB.
    for (int row = 0; row < 8; ++row) {
        const QString pkg = QStringLiteral("row%1.dat").arg(row);
        net::PackageRequest r = serve(pkg, test_bytes(600 + row, row), 1);
        if (ticked[row])
            requests << r;
    }
    m_server->clear_requests();
    net::PackageDownload download;
    // One object serves all three downloads in turn; run() returns only when the object is idle,
    // which is what lets the next start() succeed.
    for (const net::PackageRequest& r : requests) {
        ASSERT_TRUE(run(download, r));
        EXPECT_EQ(download.result(), net::PackageResult::ok);
    }
    EXPECT_EQ(m_server->requests(),
              (QStringList{"GET /content/freshen/Jacketeer/row0.dat", "GET /content/freshen/Jacketeer/row2.dat",
                           "GET /content/freshen/Jacketeer/row5.dat"}));
    EXPECT_EQ(folder_entries(), (QStringList{"row0.dat", "row2.dat", "row5.dat"}));
}

TEST_F(PackageDownloadTest, ASecondStartWaitsForTheFirstDownload)
{
    // The one-second delay keeps the first download busy while the second start is tried, and
    // stays below the 2 s low-speed limit, so the first can still succeed.
    m_server->set_fault(QStringLiteral("slow 1"));
    const net::PackageRequest request = serve(QStringLiteral("a.dat"), test_bytes(100, 1), 0);
    net::PackageDownload download;
    ASSERT_TRUE(download.start(request, m_settings));
    EXPECT_TRUE(download.busy());
    // Despite the test's name the second start is turned away with false, not held back; the
    // caller has to try again. The first download goes on undisturbed, as its result shows.
    EXPECT_FALSE(download.start(request, m_settings));
    // Blocks until the transfer has ended, without an event loop; the result can be read straight
    // afterwards.
    download.wait();
    EXPECT_EQ(download.result(), net::PackageResult::ok);
}

TEST_F(PackageDownloadTest, AnHttpsServerIsCheckedAgainstTheCertificates)
{
    const QString cert = m_root.root() + "/cert.pem";
    const QString key = m_root.root() + "/key.pem";
    ASSERT_TRUE(make_self_signed_certificate(cert, key));
    // A second server beside the one of SetUp(), because that one speaks plain HTTP. The request
    // is built by hand for the same reason: serve() always uses m_server.
    LocalHttpServer tls(m_root.root() + "/server-tls", cert, key);
    ASSERT_TRUE(tls.running()) << tls.error().toStdString();
    const QByteArray bytes = test_bytes(700, 11);
    tls.put("/content/freshen/Jacketeer/a.dat", bytes);
    net::PackageRequest request;
    request.url = *net::package_url("https://" + tls.host(), QStringLiteral("Jacketeer"), QStringLiteral("a.dat"));
    request.folder = updates();
    request.pkg = QStringLiteral("a.dat");
    request.kb = 1;
    request.sha256 = sha256_of(bytes);
    ASSERT_TRUE(request.url.startsWith("https://"));

    // A certificate nobody vouches for: no file.
    net::PackageDownload download;
    ASSERT_TRUE(run(download, request));
    EXPECT_EQ(download.result(), net::PackageResult::transport);
    EXPECT_TRUE(folder_entries().isEmpty());
    // The connection is given up during the TLS handshake, so the server never gets to see which
    // package was wanted.
    EXPECT_TRUE(tls.requests().isEmpty());

    // Trusted through the site's certificate file: the package comes over TLS.
    m_settings.ca_file = cert;
    // The same object and request as before, with only ca_file changed: the certificate is
    // self-signed, so it vouches for itself once it is listed as an authority. This also shows
    // that an object can be used again after a failure.
    ASSERT_TRUE(run(download, request));
    EXPECT_EQ(download.result(), net::PackageResult::ok);
    EXPECT_EQ(read_bytes(updates() + "/a.dat"), bytes);
}

TEST_F(PackageDownloadTest, FreshensTransferSettingsComeFromTheSharedSiteFile)
{
    // Overwrites the file of SetUp(), whose values were already read once. Getting 2500 instead of
    // 3000 shows that the settings are read anew.
    write_bytes(m_root.shared_dir() + "/site.ini",
                "[Site]\nconnect_timeout_ms=2500\nlow_speed_limit=50\nlow_speed_time=2\ntransfer_time_limit=40\n");
    // Each value differs from its counterpart in the shared file, so reading the wrong file cannot
    // go unnoticed.
    write_bytes(m_root.program_dir() + "/site.ini",
                "[Site]\nconnect_timeout_ms=7000\nlow_speed_limit=70\nlow_speed_time=7\ntransfer_time_limit=70\n");
    const net::TransferSettings shared = net::shared_transfer_settings();
    EXPECT_EQ(shared.connect_timeout_ms, 2500);
    EXPECT_EQ(shared.low_speed_limit, 50);
    EXPECT_EQ(shared.low_speed_time, 2);
    EXPECT_EQ(shared.time_limit_s, 40);
    const net::TransferSettings own = net::transfer_settings();
    EXPECT_EQ(own.connect_timeout_ms, 7000);
    EXPECT_EQ(own.low_speed_time, 7);
}

TEST(PackageNames, NamesAndAddressesOfPackages)
{
    // One character past the limit: 64 are accepted, 65 refused, for the program's name as for the
    // package's.
    const QString long_name(65, 'a');
    // An empty optional means that no address may be built. Characters with a meaning in a URL are
    // percent-encoded: in "a b#%.dat" the '#' would otherwise start a fragment and cut the name
    // short. Separators and ".." are refused rather than encoded, since they could lead out of the
    // folder, and site.ini is refused in any case of letters.
    const struct {
        QString app;
        QString pkg;
        std::optional<QString> url;
    } cases[] = {
        {"Jacketeer", "language.dat", "http://127.0.0.1:8765/content/freshen/Jacketeer/language.dat"},
        {"My App", "a b#%.dat", "http://127.0.0.1:8765/content/freshen/My%20App/a%20b%23%25.dat"},
        {"Jacketeer", QString(64, 'a'), "http://127.0.0.1:8765/content/freshen/Jacketeer/" + QString(64, 'a')},
        {"Jacketeer", long_name, std::nullopt},
        {long_name, "a.dat", std::nullopt},
        {"Jacketeer", "", std::nullopt},
        {"", "a.dat", std::nullopt},
        {"Jacketeer", "site.ini", std::nullopt},
        {"Jacketeer", "SITE.ini", std::nullopt},
        {"Jacketeer", "..", std::nullopt},
        {"..", "a.dat", std::nullopt},
        {"a\\b", "a.dat", std::nullopt},
        {"Jacketeer", "x/y.dat", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.app + " " + c.pkg).toStdString());
        EXPECT_EQ(net::package_url(QStringLiteral("127.0.0.1:8765"), c.app, c.pkg), c.url);
    }
    // A host given with its scheme keeps it, and its trailing slash is not doubled; one without a
    // scheme gets http, as in the cases above. A host followed by a path is refused.
    EXPECT_EQ(net::package_url(QStringLiteral("https://example.com/"), QStringLiteral("A"), QStringLiteral("b")),
              QStringLiteral("https://example.com/content/freshen/A/b"));
    EXPECT_EQ(net::package_url(QStringLiteral("example.com/other"), QStringLiteral("A"), QStringLiteral("b")),
              std::nullopt);
}

// A list that is not signed can claim any size, and a server can send a
// body without end: the download takes at most the listed size plus a
// kilobyte, never more than the ceiling of the package's kind, and ends
// with no file of it left.
TEST_F(PackageDownloadTest, AnEndlessBodyStopsAtItsCapAndLeavesNoFile)
{
    using net::PackageKind;
    constexpr qint64 k_mib = qint64{1024} * 1024;
    constexpr qint64 k_huge_kb = qint64(1) << 30;  // a terabyte
    // Listed at 100 KB, the cap is 101 * 1024 = 103424 bytes. An announced length above the cap
    // fails on the header, before any body byte. An announced 100000 is below the cap, but the
    // window for 100 KB starts at 101377, so the size check refuses it. A data file listed at
    // 16384 KB is exactly at its ceiling and is asked for; at 16385 KB it is refused unasked.
    const struct {
        const char* name;
        PackageKind kind;
        qint64 kb;
        const char* fault;
        qint64 cap;        // the most body bytes the download may take
        bool asked;        // the server is asked at all
        const char* says;  // the start of the reason
    } cases[] = {
        {"the listed size", PackageKind::data_file, 100, "flood", qint64{101} * 1024, true,
         "the server sent more than"},
        {"a data file listed at its ceiling", PackageKind::data_file, qint64{16} * 1024, "flood", 16 * k_mib, true,
         "the server sent more than 16777216 bytes"},
        {"a helper listed at its ceiling", PackageKind::helper, qint64{32} * 1024, "flood", 32 * k_mib, true,
         "the server sent more than 33554432 bytes"},
        {"a program listed at its ceiling", PackageKind::program, qint64{64} * 1024, "flood", 64 * k_mib, true,
         "the server sent more than 67108864 bytes"},
        {"a Content-Length past the cap", PackageKind::data_file, 100, "flood-claiming 1099511627776", 0, true,
         "the server announced more than"},
        {"a Content-Length within the cap, a longer body", PackageKind::data_file, 100, "flood-claiming 100000",
         qint64{101} * 1024, true, "100000 bytes, not within a kilobyte of the listed 100 KB"},
        {"a data file listed past its ceiling", PackageKind::data_file, qint64{16} * 1024 + 1, "flood", 0, false,
         "listed at 16385 KB, more than the 16777216 bytes a data file may have"},
        {"a terabyte listed for a program", PackageKind::program, k_huge_kb, "flood", 0, false,
         "listed at 1073741824 KB, more than the 67108864 bytes a program may have"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_server->clear_requests();
        m_server->clear_faults();
        m_server->set_fault(QString::fromLatin1(c.fault));
        // The served "x" and its digest play no part: the fault decides the body, and each row
        // ends on its size before a checksum could matter.
        net::PackageRequest request = serve(QStringLiteral("big.dat"), "x", c.kb);
        request.kind = c.kind;
        net::PackageDownload download;
        ASSERT_TRUE(run(download, request));
        EXPECT_EQ(download.result(), net::PackageResult::size) << net::result_name(download.result()).toStdString();
        // In the rows with a cap of 0 this demands that not a single body byte was taken.
        EXPECT_LE(download.received(), c.cap);
        EXPECT_TRUE(download.reason().startsWith(QLatin1String(c.says))) << download.reason().toStdString();
        EXPECT_EQ(m_server->requests().size(), c.asked ? 1 : 0);
        EXPECT_TRUE(folder_entries().isEmpty()) << folder_entries().join(' ').toStdString();
    }
}

TEST(PackageNames, TheCapOfADownload)
{
    using net::PackageKind;
    // The cap is the smaller of (kb + 1) * 1024 and the ceiling of the kind. For 4096 KB that is
    // 4097 * 1024 = 4195328; for 16383 KB the sum lands exactly on the 16 MiB of a data file. With
    // the largest qint64 both the addition and the multiplication would overflow, so the ceiling
    // has to be applied before the arithmetic.
    const struct {
        PackageKind kind;
        qint64 kb;
        qint64 cap;
    } cases[] = {
        {PackageKind::data_file, 0, 1024},
        {PackageKind::data_file, 4096, qint64{4097} * 1024},
        {PackageKind::data_file, qint64{16} * 1024 - 1, qint64{16} * 1024 * 1024},
        {PackageKind::data_file, qint64(1) << 30, qint64{16} * 1024 * 1024},
        {PackageKind::helper, qint64(1) << 30, qint64{32} * 1024 * 1024},
        {PackageKind::program, qint64{40} * 1024, (qint64{40} * 1024 + 1) * 1024},
        {PackageKind::program, qint64(1) << 30, qint64{64} * 1024 * 1024},
        {PackageKind::program, std::numeric_limits<qint64>::max(), qint64{64} * 1024 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(net::kind_name(c.kind).toStdString() + " " + std::to_string(c.kb));
        EXPECT_EQ(net::package_cap_bytes(c.kb, c.kind), c.cap);
    }
}

// The names a download's temporary file has, and only those: a leftover is
// removed by its name, and a user's file must never look like one.
TEST(PackageNames, ADownloadsTemporaryNameAndNoOther)
{
    // The rule is the prefix ".freshen-download-", a valid package name, a dash and exactly six
    // letters or digits. The package name may hold dashes itself, so the last one is the divider:
    // "a-b-000000" is the package a-b with the ending 000000. The part between must pass the same
    // name rules as a package, which is why site.ini and a hidden name do not count.
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {".freshen-download-language.dat-a1B2c3", true},
        {".freshen-download-Filtercovers.dat-ZZZZZZ", true},
        {".freshen-download-a-b-000000", true},             // dashes in the package's name
        {"freshen-download-language.dat-a1B2c3", false},    // no leading dot
        {".freshen-download-language.dat-a1B2c", false},    // five letters
        {".freshen-download-language.dat-a1B2c34", false},  // seven letters
        {".freshen-download-language.dat-a1.2c3", false},   // not a letter or digit
        {".freshen-download-language.dat.a1B2c3", false},   // a dot before them
        {".freshen-download--a1B2c3", false},               // no package name
        {".freshen-download-site.ini-a1B2c3", false},       // no package is named so
        {".freshen-download-.hidden-a1B2c3", false},        // a hidden name is no package name
        {".language.dat.backup", false},                    // a user's backup
        {".language.dat-a1B2c3", false},
        {".freshen-0123456789abcdef.tmp", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(net::is_package_temporary_name(QString::fromLatin1(c.name)), c.temporary);
    }
}

// A download on its way has no name in the updates folder: a run ended by
// force there leaves nothing. The bytes go to a file the download holds
// open in that folder.
TEST_F(PackageDownloadTest, ADownloadOnItsWayHasNoNameInTheFolder)
{
    m_server->set_fault(QStringLiteral("trickle"));
    net::PackageDownload download;
    ASSERT_TRUE(download.start(serve(QStringLiteral("language.dat"), "x", 1000), m_settings));
    run_events_until([&] { return download.received() > 0; }, 10000);
    // Both checks below mean something only while the body is arriving; the empty folder in
    // particular would also be seen before the download had begun.
    ASSERT_GT(download.received(), 0);
    EXPECT_EQ(folder_entries(), QStringList{});
    bool open_in_folder = false;
    // Linux shows each open file of the process here as a link to its path. A file without a name
    // still appears with the path of the folder it was opened in, followed by a made-up name, so
    // the prefix test finds it. System is needed because such links lead nowhere and would
    // otherwise be left out.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget().startsWith(updates() + "/"))
            open_in_folder = true;
    EXPECT_TRUE(open_in_folder);
    download.cancel();
}

}  // namespace
