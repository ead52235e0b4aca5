// The server's version list: how its records are read (tags in any case,
// the browser's wrapping, the row and position limits, titles that may not
// name a registry key), which record is offered and in which words, and
// Varevu's version gate.

#include "app/language.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "library/version_list.h"
#include "platform/codec1252.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QMap>

#include <memory>

namespace {

// Builds one record the way the server's list writes it, on a single line and with no line break
// after it, so joined records stand directly against each other. The APP part comes first in the
// text but last in the parameters, since few cases care about it. The three values go in through a
// single arg() call, so a "%1" inside a title would stay as it is.
QString record(const QString& title, const QString& version, const QString& app = QStringLiteral("a"))
{
    return QStringLiteral("[APP]%1[/APP][TITLE]%2[/TITLE][VER]%3[/VER][EXT]e[/EXT]").arg(app, title, version);
}

// Reduces records to their titles in list order, for comparing which records were kept and for a
// readable failure message.
QStringList titles_of(const QList<VersionRecord>& records)
{
    QStringList out;
    for (const VersionRecord& r : records)
        out << r.title;
    return out;
}

// Resets the program state on both sides of a test, so that a language or setting chosen in one
// test does not reach the next. Tests that work on plain values alone do without an installation.
class VersionList : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override
    {
        // Does nothing for a test that did not call make_root().
        root.reset();
        reset_program_state();
    }

    // A private installation, for the tests that read the registry or the
    // language file.
    void make_root() { root = std::make_unique<TempRoot>(); }

    // Empty until make_root() is called; a test that uses root-> must call that first.
    std::unique_ptr<TempRoot> root;
};

// Gives the reader one page per case and compares both the kind of page and the records, in page
// order. A broken record is often followed or preceded by a whole one, so that a case shows where
// reading stops as well as what is kept.
TEST_F(VersionList, ReadsTheRecordsOfAPage)
{
    struct Case {
        const char* what;
        QString page;
        VersionPage kind;
        // The values stand in the order app, title, version, unlike the parameters of record().
        // For the browser's two error pages the list is empty although the page text carries a
        // complete record: the kind of page decides before any record counts.
        QList<VersionRecord> records;
    } cases[] = {
        {"one record", record("Varevu", "2.3.1", "V"), VersionPage::list, {{"V", "Varevu", "2.3.1"}}},
        {"tags in mixed case",
         "[app]x[/App][Title]Varevu[/tITLE][ver]2.3.1[/VER][Ext]e[/eXT]",
         VersionPage::list,
         {{"x", "Varevu", "2.3.1"}}},
        {"text between records is ignored",
         "head\r\n" + record("A", "1.0") + "\r\njunk [x]\r\n" + record("B", "2.0") + "\r\ntail",
         VersionPage::list,
         {{"a", "A", "1.0"}, {"a", "B", "2.0"}}},
        {"values keep their blanks",
         record(" Templates.dat ", " 1.0.6"),
         VersionPage::list,
         {{"a", " Templates.dat ", " 1.0.6"}}},
        {"the browser's wrapping is removed, also inside a value",
         "<HEAD></HEAD>\r\n<BODY><PRE>[APP]a[/APP][TITLE]Var<HEAD></HEAD>\r\n<BODY><PRE>evu[/TITLE]"
         "[VER]2.</PRE></BODY>3.1[/VER][EXT]e[/EXT]</PRE></BODY>",
         VersionPage::list,
         {{"a", "Varevu", "2.3.1"}}},
        {"only the exact wrapping is removed",
         record("x<pre>y</pre>", "1"),
         VersionPage::list,
         {{"a", "x<pre>y</pre>", "1"}}},
        {"a record without EXT is kept and ends the reading",
         "[APP]a[/APP][TITLE]A[/TITLE][VER]1.0[/VER]" + record("B", "2.0"),
         VersionPage::list,
         {{"a", "A", "1.0"}}},
        {"an EXT without its end ends the reading after the record",
         "[APP]a[/APP][TITLE]A[/TITLE][VER]1.0[/VER][EXT]e" + record("B", "2.0"),
         VersionPage::list,
         {{"a", "A", "1.0"}}},
        {"a record without its VER end is not kept",
         record("A", "1.0") + "[APP]a[/APP][TITLE]B[/TITLE][VER]2.0",
         VersionPage::list,
         {{"a", "A", "1.0"}}},
        {"the parts are looked for in their order",
         "[TITLE]early[/TITLE][VER]9[/VER]" + record("A", "1.0"),
         VersionPage::list,
         {{"a", "A", "1.0"}}},
        {"a title holding a backslash is skipped",
         record("Jacketeer\\Varevu", "9.9.9") + record("B", "2.0"),
         VersionPage::list,
         {{"a", "B", "2.0"}}},
        {"a title holding a control character is skipped",
         record("A\tB", "9.9.9") + record("C\r\nD", "9") + record("E\x7f", "9") + record("F", "1"),
         VersionPage::list,
         {{"a", "F", "1"}}},
        {"an empty title is kept (the offer skips it)", record("", "1.0"), VersionPage::list, {{"a", "", "1.0"}}},
        {"an empty page", "", VersionPage::list, {}},
        {"a page without records", "404 page not found\r\n", VersionPage::list, {}},
        {"the browser's unknown server page",
         "<HEAD><TITLE>Cannot find server</TITLE></HEAD>" + record("A", "1"),
         VersionPage::server_missing,
         {}},
        {"the browser's missing page",
         "<HEAD><TITLE>HTTP 404 Not Found</TITLE></HEAD>" + record("A", "1"),
         VersionPage::not_found,
         {}},
        {"those pages only at the start",
         "x<HEAD><TITLE>HTTP 404 Not Found</TITLE>" + record("A", "1"),
         VersionPage::list,
         {{"a", "A", "1"}}},
    };
    for (const Case& c : cases) {
        const VersionListRead read = read_version_list(c.page);
        EXPECT_EQ(read.page, c.kind) << c.what;
        // The titles that were read are joined with "|" in the message, so a failure shows which
        // record was lost or added. The check does not end the loop, and the remaining cases still
        // run.
        EXPECT_EQ(read.records, c.records) << c.what << ": " << titles_of(read.records).join(u'|').toStdString();
    }
}

TEST_F(VersionList, KeepsAtMostOneHundredAndOneRecords)
{
    // One below the limit, the limit itself, one above it and far above it. Records beyond the
    // limit are dropped from the end of the page, not from its start.
    for (const int count : {100, 101, 102, 150}) {
        QString page;
        for (int i = 0; i < count; ++i)
            page += record(QString::number(i), QStringLiteral("1.0"));
        const QList<VersionRecord> records = read_version_list(page).records;
        // This must stop the test on failure, because last() on the next line needs a list that is
        // not empty.
        ASSERT_EQ(records.size(), std::min(count, k_version_rows_max)) << count;
        // Titles count from 0, so the last one kept is the limit less one: with 101 rows, a page
        // of 150 records ends at title "100".
        EXPECT_EQ(records.last().title, QString::number(std::min(count, k_version_rows_max) - 1)) << count;
    }
    // Skipped titles take no row.
    QString page = record(QStringLiteral("x\\y"), QStringLiteral("1"));
    // The page now holds 102 records, 101 of them usable. If the title with the backslash took a
    // row, title "100" would fall out and the count would be 100.
    for (int i = 0; i < 101; ++i)
        page += record(QString::number(i), QStringLiteral("1.0"));
    EXPECT_EQ(read_version_list(page).records.size(), 101);
}

TEST_F(VersionList, ReadsNoTagBeyondTheLastPosition)
{
    // A second record after filler; its "[/VER]" ends up exactly at the last
    // position the reader goes to (counted from 1), or one beyond.
    const QString first = record(QStringLiteral("A"), QStringLiteral("1"));
    const QString second = record(QStringLiteral("B"), QStringLiteral("2"));
    // Counted from 0 within the record, while the reader's limit counts from 1; the "- 1" in the
    // filler's length makes up for that.
    const qsizetype ver_end_in_record = second.indexOf(QLatin1String("[/VER]"));
    struct Case {
        int shift;  // 0: "[/VER]" at the last position; 1: one beyond
        QStringList titles;
    } cases[] = {{0, {"A", "B"}}, {1, {"A"}}, {-1, {"A", "B"}}};
    for (const Case& c : cases) {
        // Solves for the blanks that put the second "[/VER]" at the wanted place. A record here is
        // 52 characters long and its "[/VER]" stands at index 34, so the filler is the limit - 1 -
        // 52 - 34 + shift. Counted from 1, the tag then starts at 52 + filler + 34 + 1, which is
        // the limit + shift.
        const qsizetype filler = k_version_position_max - 1 - first.size() - ver_end_in_record + c.shift;
        const QString page = first + QString(filler, QLatin1Char(' ')) + second;
        // Proves the page was built as meant before the reader is judged by it. The search starts
        // behind the first record, which has a "[/VER]" of its own.
        ASSERT_EQ(page.indexOf(QLatin1String("[/VER]"), first.size()) + 1, k_version_position_max + c.shift);
        // With shift 1 the end tag is out of reach, so B counts as a record without its VER end
        // and is dropped, while A stays.
        EXPECT_EQ(titles_of(read_version_list(page).records), c.titles) << c.shift;
    }
}

TEST_F(VersionList, AnswerStatusSaysWhyNoListWasRead)
{
    struct Case {
        // 200 is the one status here that gives no text, and 404 has a text of its own. The rest
        // share one text, even 204, which is a success in HTTP, and 301, a redirect.
        int status;
        const char* text;
    } cases[] = {
        {200, ""},
        {404, "No Beta Version is currently Available"},
        {0, "Update Server Not Available"},  // no answer: closed port, dead host, timeout
        {500, "Update Server Not Available"},
        {403, "Update Server Not Available"},
        {204, "Update Server Not Available"},
        {301, "Update Server Not Available"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(version_answer_status(c.status), QString::fromLatin1(c.text)) << c.status;
    // An error page can also arrive as the body of a 200 answer. Its kind then leads to the same
    // texts as the statuses above, and a real list to none.
    EXPECT_EQ(version_page_status(VersionPage::list), QString());
    EXPECT_EQ(version_page_status(VersionPage::server_missing), QStringLiteral("Update Server Not Available"));
    EXPECT_EQ(version_page_status(VersionPage::not_found), QStringLiteral("No Beta Version is currently Available"));
}

TEST_F(VersionList, OffersTheFirstInstalledOlderRecord)
{
    using Installed = QMap<QString, InstalledRecord>;
    // Each entry holds the installed version and then the installed mark. An empty mark means not
    // installed, which is why A is passed over although 2.0 is newer than its 1.0.0.
    const Installed three = {
        {"A", {"1.0.0", ""}},  // not installed, whatever its version
        {"B", {"1.0.0", "1"}},
        {"C", {"1.0.0", "1"}},
    };
    const QList<VersionRecord> abc = {{"a", "A", "2.0"}, {"a", "B", "1.0.1"}, {"a", "C", "3.0"}};
    struct Case {
        const char* what;
        QList<VersionRecord> records;
        Installed installed;
        // nullopt when nothing is to be offered; otherwise the title, the installed version and
        // the listed version, in that order.
        std::optional<VersionOffer> offer;
    } cases[] = {
        {"second and third older: the second", abc, three, VersionOffer{"B", "1.0.0", "1.0.1"}},
        {"installed and equal", {{"a", "B", "1.0.0"}}, three, std::nullopt},
        {"installed and newer", {{"a", "B", "0.9.9"}}, three, std::nullopt},
        {"a missing part is 0: the same version", {{"a", "B", "1.0"}}, {{"B", {"1.0.0", "1"}}}, std::nullopt},
        {"a listed 1.0 is older than 1.0.1", {{"a", "B", "1.0"}}, {{"B", {"1.0.1", "1"}}}, std::nullopt},
        {"installed 1.0 is offered 1.0.1",
         {{"a", "B", "1.0.1"}},
         {{"B", {"1.0", "1"}}},
         VersionOffer{"B", "1.0", "1.0.1"}},
        {"no installed value at all", {{"a", "Z", "9.0"}}, three, std::nullopt},
        {"installed without a version: older than any",
         {{"a", "B", "0.1"}},
         {{"B", {"", "1"}}},
         VersionOffer{"B", "", "0.1"}},
        {"any non-empty mark counts as installed",
         {{"a", "B", "2.0"}},
         {{"B", {"1.0", "0"}}},
         VersionOffer{"B", "1.0", "2.0"}},
        {"a version that does not compare is not offered",
         {{"a", "B", "1.x.0"}, {"a", "C", "3.0"}},
         three,
         VersionOffer{"C", "1.0.0", "3.0"}},
        {"an installed version that does not compare", {{"a", "B", "2.0"}}, {{"B", {"x.0", "1"}}}, std::nullopt},
        {"an empty title is skipped", {{"a", "", "9.0"}}, {{"", {"1.0", "1"}}}, std::nullopt},
        {"no records", {}, three, std::nullopt},
    };
    for (const Case& c : cases) {
        QStringList asked;
        // Stands in for the registry and notes which titles were asked for. For a title that is
        // not in the map, value() gives an empty record, so "Z" counts as not installed.
        const auto lookup = [&](const QString& title) {
            asked << title;
            return c.installed.value(title);
        };
        EXPECT_EQ(version_to_offer(c.records, lookup), c.offer) << c.what;
        // The result alone would not show that an empty title is left out before the lookup. The
        // case for it even has an installed, older record under the empty name, which would be
        // offered if the title were not skipped.
        EXPECT_FALSE(asked.contains(QString())) << c.what;
    }
    // Once the second is offered the third is not looked at.
    QStringList asked;
    // The order and number of lookups matter here, not the result: A is looked up and passed over,
    // B is looked up and offered, and C would show up as a third entry.
    version_to_offer(abc, [&](const QString& title) {
        asked << title;
        return three.value(title);
    });
    EXPECT_EQ(asked, QStringList({"A", "B"}));
}

TEST_F(VersionList, OfferTextIsExact)
{
    // The expected text is written out in full, so a change to a blank or a line end fails here.
    // The run from answer to offer further down builds its expected question with the same
    // function and would not notice such a change.
    EXPECT_EQ(version_offer_text(VersionOffer{"Varevu", "2.2.0", "2.3.1"}),
              QStringLiteral("There is a new version of \"Varevu\" available!\r\n\r\n"
                             "   Your Version:  2.2.0\r\n"
                             "Latest Version:  2.3.1\r\n\r\n"
                             "Would you like to run Freshen now?"));
}

TEST_F(VersionList, VarevuGateStopsOlderAndMissingVersions)
{
    struct Case {
        const char* version;
        // The lowest version that passes here is 2.2.0, and 2.2 counts as the same. Parts compare
        // as numbers from the left: 2.10.0 passes because 10 is more than 2, although as text it
        // would sort lower, and 1.99.99 fails on its first part.
        bool passes;
    } cases[] = {
        {"2.3.1", true},  {"2.2.0", true},  {"2.2", true},  {"2.2.0.0", true}, {"2.10.0", true},
        {"10.0.0", true}, {"2.1.9", false}, {"2.1", false}, {"", false},       {"1.99.99", false},
        {"0", false},     {"2.x.0", true},  // a version that does not compare says nothing against Varevu
    };
    for (const Case& c : cases)
        EXPECT_EQ(access_version_passes(QString::fromLatin1(c.version)), c.passes) << '"' << c.version << '"';
}

TEST_F(VersionList, GateReadsVarevusRecordAndShowsBothTexts)
{
    make_root();
    // Gives the two messages short, known texts, so the expected message does not depend on the
    // wording of a shipped language file.
    root->write(QStringLiteral("Jacketeer/language.dat"),
                codec1252::encode(QStringLiteral("[English]\r\n21112=Varevu too old.\r\n21113=Run Freshen.\r\n")));
    // Names the section that was just written to the language file.
    user_language = QStringLiteral("English");
    reg_create_key(HKEY_LOCAL_MACHINE, reg_keys::varevu);
    struct Case {
        const char* recorded;  // nullptr: no value
        bool passes;
    } cases[] = {{"2.3.1", true}, {"2.2.0", true}, {"2.1.9", false}, {nullptr, false}};
    for (const Case& c : cases) {
        // Clears the value left by the round before. Without this the last case would read 2.1.9
        // again and fail the gate for the wrong reason, leaving a missing value untested.
        reg_delete_value(HKEY_LOCAL_MACHINE, reg_keys::varevu, QStringLiteral("version"));
        if (c.recorded)
            reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::varevu, QStringLiteral("version"),
                          QString::fromLatin1(c.recorded));
        QStringList shown;
        // For the case without a value the message gets a null pointer, which GoogleTest prints as
        // "(null)".
        EXPECT_EQ(check_access_version([&](const QString& m) { shown << m; }), c.passes) << c.recorded;
        // The two texts arrive as one message joined by a line break, not as two calls, and a
        // version that passes shows nothing.
        EXPECT_EQ(shown, c.passes ? QStringList() : QStringList({"Varevu too old.\r\nRun Freshen."})) << c.recorded;
    }
}

TEST_F(VersionList, InstalledRecordOfTheProgramIsTheProductKey)
{
    make_root();
    const QString varevu_key = reg_keys::jacketeer + QStringLiteral("\\Varevu");
    reg_create_key(HKEY_LOCAL_MACHINE, varevu_key);
    reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, QStringLiteral("version"), QStringLiteral("4.0.0"));
    reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, QStringLiteral("installed"), QStringLiteral("1"));
    // Varevu gets a version but no installed value, while the key above it has the mark "1". The
    // empty mark expected below shows that a component does not take over the mark of the
    // program's key.
    reg_set_value(HKEY_LOCAL_MACHINE, varevu_key, QStringLiteral("version"), QStringLiteral("2.3.1"));
    struct Case {
        const char* title;
        const char* version;
        const char* installed;
    } cases[] = {
        {"Jacketeer", "4.0.0", "1"},  // the whole text: nothing dropped at the end
        {"Varevu", "2.3.1", ""},      // no mark of its own
        {"Missing", "", ""},
    };
    for (const Case& c : cases) {
        // The title "Jacketeer" has to lead to the product key itself; a key of that name below it
        // was not set up here and would give two empty values. A component without a key gives
        // empty values too, not an error.
        const InstalledRecord r = installed_record(QString::fromLatin1(c.title));
        EXPECT_EQ(r.version, QString::fromLatin1(c.version)) << c.title;
        EXPECT_EQ(r.installed, QString::fromLatin1(c.installed)) << c.title;
    }
}

}  // namespace

namespace {

// Runs the steps between the server's answer and the updater in one go, without a server or a
// window, and compares what the user would see in its exact order.
TEST_F(VersionList, CheckRunsFromTheAnswerToTheOffer)
{
    make_root();
    root->write(QStringLiteral("Jacketeer/language.dat"),
                codec1252::encode(QStringLiteral("[English]\r\n21001=Done.\r\n")));
    user_language = QStringLiteral("English");

    // A is newer but not installed, B and C are both installed and older than listed. B is
    // therefore the one to be asked about, and C would show up if the check went on after the
    // answer.
    const QString list = record(QStringLiteral("A"), QStringLiteral("9.0")) +
                         record(QStringLiteral("B"), QStringLiteral("1.0.1")) +
                         record(QStringLiteral("C"), QStringLiteral("2.0"));
    const QMap<QString, InstalledRecord> installed = {
        {"A", {"1.0.0", ""}}, {"B", {"1.0.0", "1"}}, {"C", {"1.0.0", "1"}}};
    const QString offer_b = "ask: " + version_offer_text(VersionOffer{"B", "1.0.0", "1.0.1"});
    const QString comparing = QStringLiteral("status: Comparing Tessaly Version Information");
    struct Case {
        const char* what;
        int http_status;
        // The failing cases carry a full list here as well. Since they expect no question, they
        // show that the body of such an answer is not used.
        QString body;
        bool yes;
        // Statuses, questions and the updater's start share one list, so their order among each
        // other is checked too. After "freshen" no "Done." may follow.
        QStringList events;
    } cases[] = {
        {"No to the second record: the third is not asked about",
         200,
         list,
         false,
         {comparing, offer_b, "status: Done."}},
        {"Yes starts the updater and shows nothing more", 200, list, true, {comparing, offer_b, "freshen"}},
        {"nothing newer", 200, record(QStringLiteral("B"), QStringLiteral("1.0")), true, {comparing, "status: Done."}},
        {"an empty list", 200, "", true, {comparing, "status: Done."}},
        {"no list on the server",
         404,
         list,
         true,
         {"status: No Beta Version is currently Available", comparing, "status: Done."}},
        {"no answer", 0, list, true, {"status: Update Server Not Available", comparing, "status: Done."}},
        {"a server error", 500, list, true, {"status: Update Server Not Available", comparing, "status: Done."}},
        {"a browser's error page",
         200,
         "<HEAD><TITLE>Cannot find server</TITLE>" + list,
         true,
         {"status: Update Server Not Available", comparing, "status: Done."}},
    };
    for (const Case& c : cases) {
        QStringList events;
        // Made anew for each case, because the steps refer to this round's events and answer,
        // which are gone when the round ends.
        VersionCheckSteps steps;
        steps.set_status = [&](const QString& t) { events << "status: " + t; };
        steps.ask = [&](const QString& q) {
            events << "ask: " + q;
            return c.yes;
        };
        steps.freshen = [&] { events << QStringLiteral("freshen"); };
        // Takes the installed versions from the map above, so this test needs no registry values.
        steps.lookup = [&](const QString& title) { return installed.value(title); };
        // The inner call runs first, so a status about a failed answer is noted before the
        // comparison's. A failed answer still goes on to the offer with no records, which is why
        // those cases end with "Done." too.
        offer_newer_version(version_answer_records(c.http_status, c.body, steps), steps);
        EXPECT_EQ(events, c.events) << c.what << "\n" << events.join(u'\n').toStdString();
    }
}

}  // namespace
