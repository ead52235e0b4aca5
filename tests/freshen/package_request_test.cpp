// From an update row to its package request, and the package fetched with
// it from a real web server on 127.0.0.1; a row that may not be requested
// asks nothing of the server.

#include "freshen/package_request.h"
#include "freshen/update_list.h"
#include "support/event_wait.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>

#include <memory>

namespace {

// Checks the step from a listed update row to a download: the first two tests call package_request
// on rows and look only at what comes back, the last carries one request through PackageDownload
// to a local server. package_row builds the rows, so a case varies just the product, package, size
// text and checksum. A refusal is an empty optional, decided before a download object exists. The
// digest here has the right shape, 64 hex digits, but belongs to no file, which is enough for the
// tests that fetch nothing.
const QString k_digest = QString(64, 'a');

freshen::update_row package_row(const QString& app, const QString& pkg, const QString& kb, const QString& sha256)
{
    freshen::update_row r;
    r.app = app;
    r.title = "Language";
    r.object = "Child";
    r.pkg = pkg;
    r.kb = kb;
    r.ver = "1.0.1";
    r.sha256 = sha256;
    return r;
}

// Size, checksum, package name and product name can each refuse a row on their own, so a refused
// case spoils one of them and keeps the rest good. The checksum has two rules: an empty one passes
// only when none is required, while a malformed one is refused even then.
TEST(PackageRequest, OnlyARowThatMayGoOutGetsARequest)
{
    const struct {
        const char* name;
        freshen::update_row row;
        bool require_checksum;
        bool requested;
    } cases[] = {
        {"a whole row", package_row("Jacketeer", "language.dat", "12", k_digest), true, true},
        {"blanks around the size", package_row("Jacketeer", "language.dat", " 12 ", k_digest), true, false},
        {"size 0", package_row("Jacketeer", "language.dat", "0", k_digest), true, true},
        {"no checksum, required", package_row("Jacketeer", "language.dat", "12", ""), true, false},
        {"no checksum, not required", package_row("Jacketeer", "language.dat", "12", ""), false, true},
        {"a malformed checksum", package_row("Jacketeer", "language.dat", "12", "xyz"), false, false},
        {"a negative size", package_row("Jacketeer", "language.dat", "-1", k_digest), true, false},
        {"a size that is no number", package_row("Jacketeer", "language.dat", "12kb", k_digest), true, false},
        {"an empty size", package_row("Jacketeer", "language.dat", "", k_digest), true, false},
        {"a fractional size", package_row("Jacketeer", "language.dat", "1.5", k_digest), true, false},
        {"the site configuration", package_row("Jacketeer", "site.ini", "1", k_digest), true, false},
        {"a path for a package", package_row("Jacketeer", "../language.dat", "1", k_digest), true, false},
        {"a path for a product", package_row("..", "language.dat", "1", k_digest), true, false},
        {"a backslash in the product", package_row("Jack\\eteer", "language.dat", "1", k_digest), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<net::PackageRequest> r =
            freshen::package_request(c.row, "127.0.0.1:8765", c.require_checksum, "/updates");
        // Fatal on a mismatch, so past this line r holds a value exactly when the case expects
        // one, and the refused cases can be skipped before r is dereferenced.
        ASSERT_EQ(r.has_value(), c.requested);
        if (!r)
            continue;
        // The product and the package become two path segments, for the first case
        // /content/freshen/Jacketeer/language.dat. That is why "..", a slash or a backslash in
        // either must be refused earlier: it would change which path is asked for.
        EXPECT_EQ(r->url, "http://127.0.0.1:8765/content/freshen/" + c.row.app + "/" + c.row.pkg);
        EXPECT_EQ(r->folder, "/updates");
        EXPECT_EQ(r->pkg, c.row.pkg);
        EXPECT_EQ(r->kb, c.row.kb.toLongLong());
        EXPECT_EQ(r->sha256, c.row.sha256);
        EXPECT_EQ(r->require_checksum, c.require_checksum);
    }
    // With no host there is nowhere to send the request, so even a good row gets none.
    EXPECT_FALSE(freshen::package_request(package_row("Jacketeer", "a.dat", "1", k_digest), "", true, "/updates"));
}

// The list reader offers a row only when its download may be asked for: a
// size that one takes and the other refuses left a ticked row that always
// failed without a request.
TEST(PackageRequest, ARowIsOfferedExactlyWhenItsSizeCanBeRequested)
{
    const struct {
        const char* kb;
        // Empty when the size must be refused; otherwise the number that both the list reader and
        // the request must give.
        std::optional<qint64> listed;
    } sizes[] = {
        {"0", 0},
        {"12", 12},
        {"0012", 12},
        {"1099511627776", qint64(1) << 40},
        {"1099511627777", std::nullopt},
        {"99999999999999", std::nullopt},
        {"1.5", std::nullopt},
        {"2.0", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"+12", std::nullopt},
        {"-1", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.kb);
        const freshen::update_row row = package_row("Jacketeer", "language.dat", c.kb, k_digest);
        EXPECT_EQ(freshen::listed_kb(row.kb), c.listed);
        EXPECT_EQ(freshen::row_is_acceptable(row), c.listed.has_value());
        const std::optional<net::PackageRequest> r = freshen::package_request(row, "127.0.0.1:8765", true, "/updates");
        ASSERT_EQ(r.has_value(), c.listed.has_value());
        if (r)
            EXPECT_EQ(r->kb, *c.listed);
    }
}

class PackageRequestServer : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

TEST_F(PackageRequestServer, ARowsPackageArrivesAndARowWithoutChecksumIsNeverAsked)
{
    // Declared before the server, whose folder lies inside it, so that the server is destroyed
    // first and the folder after it.
    TempRoot root;
    LocalHttpServer server(root.root() + "/server");
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QByteArray bytes = "[Languages]\r\nEnglish=1\r\n";
    server.put("/content/freshen/Jacketeer/language.dat", bytes);
    const QString updates = root.shared_dir() + "/updates";
    ASSERT_TRUE(QDir().mkpath(updates));
    // The download compares what arrives with this digest, so it has to be taken from the very
    // bytes served; k_digest would not match them.
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());

    EXPECT_FALSE(
        freshen::package_request(package_row("Jacketeer", "language.dat", "0", ""), server.host(), true, updates));

    // The row states size 0 although 24 bytes are served, and the download must still end with ok.
    const std::optional<net::PackageRequest> request =
        freshen::package_request(package_row("Jacketeer", "language.dat", "0", digest), server.host(), true, updates);
    ASSERT_TRUE(request);
    net::PackageDownload download;
    bool done = false;
    // Connected before start, so the end cannot be missed; the event loop below runs until the
    // flag is set or 20 seconds have passed.
    QObject::connect(&download, &net::PackageDownload::finished, [&] { done = true; });
    ASSERT_TRUE(download.start(*request, net::shared_transfer_settings()));
    EXPECT_TRUE(run_events_until([&] { return done; }, 20000));
    EXPECT_EQ(download.result(), net::PackageResult::ok);
    EXPECT_EQ(read_bytes(updates + "/language.dat"), bytes);
    // The whole request log is compared, so it proves two things: the refused row left no trace,
    // and the good one was fetched with a single GET.
    EXPECT_EQ(server.requests(), QStringList{"GET /content/freshen/Jacketeer/language.dat"});
}

}  // namespace
