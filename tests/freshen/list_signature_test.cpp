// Whether a fetched list counts: a key set, the HTTP answer, the cap, the
// signature, and the status text of each failure.

#include "freshen/list_signature.h"

#include "freshen/update_list.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

namespace {

using freshen::list_transfer;

// Feeds accept_update_list with made-up transfers, so no server is needed, and checks both what it
// returns and what it leaves in the table. The cases fix an order of judgement: the key first,
// then the answer to the list request and its size, then the signature, and the records are taken
// only after all of these. That order decides which status text is given when several things are
// wrong at once.
class ListAcceptanceTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

TEST_F(ListAcceptanceTest, AListCountsOnlyWhenItsAnswerAndSignatureDo)
{
    const auto keys = freshen::make_key_pair();
    const auto foreign = freshen::make_key_pair();
    ASSERT_TRUE(keys && foreign);
    const QByteArray body = "[APP]A[/APP][TITLE]B[/TITLE][OBJECT]Main[/OBJECT][VER]1[/VER][PKG]p[/PKG][KB]1[/KB]\r\n";
    const QByteArray good_sig = *freshen::sign_list(body, keys->secret_base64);
    // Valid in itself, so the case using it can fail only because the key is not the one that made
    // it.
    const QByteArray foreign_sig = *freshen::sign_list(body, foreign->secret_base64);
    const QString key = QString::fromLatin1(keys->public_base64);
    // The fields are whether the transfer completed, the HTTP status and the body. A 200 with
    // false in front is a transfer that broke off, and must not count.
    const list_transfer ok{true, 200, body};
    const list_transfer sig{true, 200, good_sig};
    const QString server = "Update Server Not Available";
    const QString missing = "No Beta Version is currently Available";
    const QString unverified = "Update list could not be verified";
    const QString no_key = "Updates cannot be verified";
    // The list over the cap is all spaces and does not fit its signature either; the server text
    // expected there shows that size is judged before the signature. Likewise a 404 without a key
    // reports the key.
    struct Case {
        const char* name;
        list_transfer list;
        std::optional<list_transfer> signature;
        QString key;
        QString status;  // empty: the list counts
    } cases[] = {
        // Without a key nothing counts, whatever came: the list's own digests
        // would be all that vouched for the packages.
        {"200 without a key", ok, std::nullopt, "", no_key},
        {"200, a blank key", ok, std::nullopt, " \n", no_key},
        {"200 and a signature, no key", ok, sig, "", no_key},
        {"404 without a key", {true, 404, "Not Found"}, std::nullopt, "", no_key},
        {"200 with a good signature", ok, sig, key, ""},
        {"404", {true, 404, "Not Found"}, sig, key, missing},
        {"500", {true, 500, ""}, sig, key, server},
        {"301", {true, 301, ""}, sig, key, server},
        {"a transport failure (closed port)", {false, 0, ""}, sig, key, server},
        {"a body cut short", {false, 200, body.left(10)}, sig, key, server},
        {"over 1 MiB", {true, 200, QByteArray(freshen::max_update_list_bytes + 1, ' ')}, sig, key, server},
        {"404 with a key", {true, 404, ""}, sig, key, missing},
        {"a key and no signature", ok, std::nullopt, key, unverified},
        {"a key and a missing signature file", ok, list_transfer{true, 404, ""}, key, unverified},
        {"a key and a failed signature transfer", ok, list_transfer{false, 200, good_sig}, key, unverified},
        {"a bad signature", ok, list_transfer{true, 200, "AAAA"}, key, unverified},
        {"a signature by another key", ok, list_transfer{true, 200, foreign_sig}, key, unverified},
        {"a changed list", {true, 200, body + " "}, sig, key, unverified},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshen::update_table table;
        // Rows of an earlier list, which must not survive either outcome.
        table.rows.resize(4);
        table.rows[0].app = "stale";
        const freshen::list_outcome got = freshen::accept_update_list(c.list, c.signature, c.key, table);
        EXPECT_EQ(got.loaded, c.status.isEmpty());
        EXPECT_EQ(got.status, c.status);
        if (got.loaded) {
            ASSERT_EQ(table.product_last, 1);
            EXPECT_EQ(table.rows[0].app, "A");
        } else {
            // A refused list leaves the table emptied: product_last is 0 and one blank row
            // remains, so rows.size() is not the number of products.
            EXPECT_EQ(table.product_last, 0);
            ASSERT_EQ(table.rows.size(), 1u);
            EXPECT_TRUE(table.rows[0].app.isEmpty());
        }
    }
    EXPECT_EQ(freshen::list_failed_message, "Failed to retrieve list");
}

TEST_F(ListAcceptanceTest, A200WithoutARecordIsLoadedAndEmpty)
{
    const auto keys = freshen::make_key_pair();
    ASSERT_TRUE(keys);
    // A list with no records is still signed, over these two bytes. It has to count as loaded, so
    // that having no updates differs from a failed fetch; product_last is 0 in both, and only
    // loaded tells them apart.
    const QByteArray body = "\r\n";
    freshen::update_table table;
    const freshen::list_outcome got = freshen::accept_update_list(
        {true, 200, body}, list_transfer{true, 200, *freshen::sign_list(body, keys->secret_base64)},
        QString::fromLatin1(keys->public_base64), table);
    EXPECT_TRUE(got.loaded);
    EXPECT_EQ(table.product_last, 0);
}

}  // namespace
