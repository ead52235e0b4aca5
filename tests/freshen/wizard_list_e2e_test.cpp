// The real freshen and its update list: a list that cannot be had or
// verified stops the wizard on its first page with the reason; a signed
// list passes; an empty list leaves nothing to do; rows that read alike are
// each fetched once; no more than a thousand records are offered.

#include "freshen/list_signature.h"
#include "wizard_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace freshen_e2e;

// Jacketeer is the product SetUp() marks as installed, so this package can be offered without
// further registry setup.
const Package k_language{"Jacketeer", "Language", "Child", "1.0.1", "language.dat", QByteArray(2000, 'L')};

// A signing that fails gives an empty array, which signed_with() treats as no signature file at
// all.
QByteArray signature_of(const QByteArray& list, const QByteArray& secret)
{
    const std::optional<QByteArray> sig = freshen::sign_list(list, secret);
    return sig ? *sig : QByteArray();
}

// A key pair for the site.ini; another for a foreign signature.
struct Keys {
    freshen::key_pair site;
    freshen::key_pair other;
};

// Both pairs are made on the first call and kept for the whole process. The public key written to
// site.ini and the secret key used for signing must come from the same pair, so new keys on each
// call would make a good signature fail.
const Keys& keys()
{
    static const Keys k{*freshen::make_key_pair(), *freshen::make_key_pair()};
    return k;
}

// ListCase takes a reference to the fixture in its function pointer, and the fixture takes
// ListCase as its parameter type, so one of them has to be declared ahead.
class FreshenListFailure;

struct ListCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Sets the server (and site.ini) up after the list and the package are served.
    void (*arrange)(FreshenListFailure&, const QByteArray& list);
    // The text expected after "status: " in the log, compared as a whole line.
    QString status;
};

// Named by its case in the test's output.
void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.name;
}

// The methods are public because the arrange functions are free functions, and the server and
// write_site() they need are protected in FreshenWizard.
class FreshenListFailure : public FreshenWizard, public ::testing::WithParamInterface<ListCase> {
public:
    // Only the list's path gets the fault, and run() still signs the list, so the signature isn't
    // what fails here.
    void list_missing(const QByteArray&) { server->set_fault("missing", k_list_path); }
    void list_error(const QByteArray&) { server->set_fault("error", k_list_path); }
    // Only site.ini changes: the local server keeps running, but freshen is sent to another host.
    void port_closed(const QByteArray&) { write_site("http://" + dead_host()); }
    // The site's key set; the signature file holds signature (none when empty).
    void signed_with(const QByteArray& signature)
    {
        // Otherwise run() would sign the served list with the test runs' key, and the case would
        // lose the signature it sets up.
        sign_served_list = false;
        write_site("http://" + server->host(), keys().site.public_base64);
        if (!signature.isEmpty())
            server->put(k_list_path + ".sig", signature);
    }
};

void not_found(FreshenListFailure& f, const QByteArray& list)
{
    f.list_missing(list);
}

void server_error(FreshenListFailure& f, const QByteArray& list)
{
    f.list_error(list);
}

void closed_port(FreshenListFailure& f, const QByteArray& list)
{
    f.port_closed(list);
}

void bad_signature(FreshenListFailure& f, const QByteArray&)
{
    f.signed_with("bm90IGEgc2lnbmF0dXJl\n");
}

// The site still names a key, so the list needs a signature that the server doesn't have.
void missing_signature(FreshenListFailure& f, const QByteArray&)
{
    f.signed_with({});
}

// The signature is made over the right bytes, and only the key is wrong: site.ini names the site
// pair's public half.
void foreign_key_signature(FreshenListFailure& f, const QByteArray& list)
{
    f.signed_with(signature_of(list, keys().other.secret_base64));
}

// The key is right, but the signed bytes are two longer than the served list. Even a line end
// added after signing must make the check fail.
void signature_of_another_list(FreshenListFailure& f, const QByteArray& list)
{
    f.signed_with(signature_of(list + "\r\n", keys().site.secret_base64));
}

// A list that isn't there, a server that can't deliver and a list that fails its check each have
// their own status. The four signature cases share one.
const ListCase k_list_failures[] = {
    {"not_found", not_found, "No Beta Version is currently Available"},
    {"server_error", server_error, "Update Server Not Available"},
    {"closed_port", closed_port, "Update Server Not Available"},
    {"bad_signature", bad_signature, "Update list could not be verified"},
    {"missing_signature", missing_signature, "Update list could not be verified"},
    {"foreign_key_signature", foreign_key_signature, "Update list could not be verified"},
    {"signature_of_another_list", signature_of_another_list, "Update list could not be verified"},
};

TEST_P(FreshenListFailure, StopsOnTheFirstPageWithItsReasonAndAsksForNoPackage)
{
    const ListCase& c = GetParam();
    const QByteArray list = serve({k_language});
    // This comes after serve(), since the signatures are made from the returned list, and before
    // run(), which reads sign_served_list and starts the program.
    c.arrange(*this, list);

    // Next again after the message changes nothing; Cancel ends the program.
    const QStringList log =
        run({"do: press cmd_next", "do: wait-log 20 prompt: ", "do: press cmd_next", "do: press cmd_cancel"});
    const std::string text = log.join('\n').toStdString();
    EXPECT_EQ(last_exit, 0) << text;
    EXPECT_TRUE(log.contains("status: " + c.status)) << text;
    EXPECT_TRUE(log.contains("prompt: Failed to retrieve list")) << text;
    // Next was pressed twice, so a count of one shows that the second press brought up no second
    // message.
    EXPECT_EQ(count_with_prefix(log, "prompt: "), 1) << text;
    EXPECT_FALSE(log.contains("freshen-page: 2")) << text;
    EXPECT_EQ(count_with_prefix(log, "freshen-offer: "), 0) << text;
    EXPECT_EQ(requests_for(package_path(k_language)), 0);
}

// The case name ends the test's name, as in
// Lists/FreshenListFailure.StopsOnTheFirstPageWithItsReasonAndAsksForNoPackage/not_found.
INSTANTIATE_TEST_SUITE_P(Lists, FreshenListFailure, ::testing::ValuesIn(k_list_failures),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

// The counterpart of the signature failures: the same site key, with a signature from its own
// secret half over the exact list served. It shows that those cases fail because of the signature
// and not because of the key setup.
TEST_F(FreshenWizard, AListSignedWithTheSiteKeyIsTakenAndItsPackageInstalled)
{
    const QByteArray list = serve({k_language});
    server->put(k_list_path + ".sig", signature_of(list, keys().site.secret_base64));
    write_site("http://" + server->host(), keys().site.public_base64);
    sign_served_list = false;

    const QStringList log = run({"do: press cmd_next", "do: wait-log 10 freshen-page: 2", "do: press cmd_next",
                                 "do: wait-log 20 status: ", "do: press cmd_next"});
    const std::string text = log.join('\n').toStdString();
    EXPECT_EQ(last_exit, 0) << text;
    EXPECT_TRUE(log.contains("status: Successfully Update Products")) << text;
    EXPECT_EQ(read_bytes(inst->program_dir() + "/language.dat"), k_language.bytes);
    // The signature was really fetched, and just once.
    EXPECT_EQ(requests_for(k_list_path + ".sig"), 1);
}

TEST_F(FreshenWizard, AnEmptyListLeavesNothingToDoAndNextEndsTheProgram)
{
    // The list exists but has no records, unlike the not_found case, where the server has no list
    // to give.
    server->put(k_list_path, QByteArray());

    // Cancel is off: the progress report after it still runs. Next reads
    // "Exit" and ends the program without a third page.
    const QStringList log = run({"do: press cmd_next", "do: wait-log 10 freshen-page: 2", "do: press cmd_cancel",
                                 "do: report progress", "do: press cmd_next"});
    const std::string text = log.join('\n').toStdString();
    EXPECT_EQ(last_exit, 0) << text;
    EXPECT_TRUE(log.contains("status: Your Computer System is up to date")) << text;
    EXPECT_TRUE(log.contains("do: press: cmd_cancel is hidden or disabled")) << text;
    EXPECT_EQ(count_with_prefix(log, "freshen-offer: "), 0) << text;
    // One report shows that the script went on after the press on Cancel.
    EXPECT_EQ(count_with_prefix(log, "progress: "), 1) << text;
    EXPECT_FALSE(log.contains("freshen-page: 3")) << text;
}

// Both packages give the same row text, as they share product and item name and differ in version
// and file. A program that told rows apart by their text would fetch one file twice or leave one
// out.
TEST_F(FreshenWizard, TwoRowsThatReadAlikeAreEachDownloadedOnce)
{
    // SetUp() registers only Jacketeer, so the SHARED product needs its own folder and installed
    // mark.
    install_shared_product();
    const Package first{"SHARED", "Filters", "SHARED", "1.0.1", "Filtercovers.dat", QByteArray(300, 'F')};
    const Package second{"SHARED", "Filters", "SHARED", "1.0.2", "Filtercovers2.dat", QByteArray(400, 'G')};
    serve({first, second});

    const QStringList log = run({"do: press cmd_next", "do: wait-log 10 freshen-page: 2", "do: press cmd_next",
                                 "do: wait-log 20 status: ", "do: press cmd_next"});
    const std::string text = log.join('\n').toStdString();
    EXPECT_EQ(last_exit, 0) << text;
    EXPECT_EQ(count_with_prefix(log, "freshen-offer: [SHARED Component] - Filters"), 2) << text;
    // Requests are counted by path, and the two file names differ, so each count belongs to one
    // row.
    EXPECT_EQ(requests_for(package_path(first)), 1) << server->requests().join('\n').toStdString();
    EXPECT_EQ(requests_for(package_path(second)), 1) << server->requests().join('\n').toStdString();
    EXPECT_TRUE(log.contains("status: Successfully Update Products")) << text;
    EXPECT_EQ(read_bytes(inst->shared_dir() + "/Filtercovers.dat"), first.bytes);
    EXPECT_EQ(read_bytes(inst->shared_dir() + "/Filtercovers2.dat"), second.bytes);
}

TEST_F(FreshenWizard, AListOfMoreThanAThousandRecordsOffersTheFirstThousand)
{
    // The records run from 0 to 1000, one more than the limit. The number is padded to four digits
    // in the item name but not in the file name: 7 gives Item0007 and item7.dat.
    QByteArray list;
    for (int i = 0; i < 1001; ++i) {
        const Package p{"Jacketeer",
                        QStringLiteral("Item%1").arg(i, 4, 10, QLatin1Char('0')),
                        "Child",
                        "1.0.1",
                        QStringLiteral("item%1.dat").arg(i),
                        QByteArray(10, 'i')};
        // No package is put on the server, because the script cancels on page 2 before anything is
        // downloaded.
        list += record(p);
    }
    server->put(k_list_path, list);

    const QStringList log = run({"do: press cmd_next", "do: wait-log 10 freshen-page: 2", "do: press cmd_cancel"});
    // The log holds a line for each offer, so a failure prints just the last five lines.
    const std::string tail = log.mid(log.size() - 5).join('\n').toStdString();
    EXPECT_EQ(last_exit, 0) << tail;
    EXPECT_EQ(count_with_prefix(log, "freshen-offer: "), 1000) << tail;
    // Counting from zero, the thousandth record is Item0999. Together with the next check, this
    // shows that the records are kept from the front and the last one is dropped.
    EXPECT_TRUE(log.contains("freshen-offer: [Jacketeer Component] - Item0999")) << tail;
    EXPECT_FALSE(log.contains("freshen-offer: [Jacketeer Component] - Item1000")) << tail;
}

}  // namespace
