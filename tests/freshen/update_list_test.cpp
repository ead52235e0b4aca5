// The update list reader: records, the pass-by-pass rules at their edges,
// the checksum field, the caps and the row checks.

#include "freshen/update_list.h"

#include "support/program_state.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using freshen::read_update_list;
using freshen::update_row;
using freshen::update_table;

// Feeds byte strings to read_update_list and compares the update_table it fills, then tries single
// rows against row_is_acceptable. Most lists come from list_record(), and fields() flattens a row
// to one string so that a whole row is compared at once. The table tests rely on one rule:
// product_last is the index of the row after the last complete record, so the table holds
// product_last + 1 rows. Reading and accepting are separate steps: the reader keeps odd or empty
// values as they stand, and the row checks refuse them.
class UpdateListTest : public ::testing::Test {
protected:
    // Resetting on both sides keeps a test independent of what ran before it and leaves nothing
    // behind for the next one.
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

QByteArray list_record(const QByteArray& app, const QByteArray& title, const QByteArray& pkg,
                       const QByteArray& kb = "12")
{
    // No line end is added and no checksum field is written. Callers append the line end
    // themselves, because the reader treats records with and without one differently.
    return "[APP]" + app + "[/APP][TITLE]" + title + "[/TITLE][OBJECT]Child[/OBJECT][VER]1.0.1[/VER][PKG]" + pkg +
           "[/PKG][KB]" + kb + "[/KB]";
}

// APP|TITLE|OBJECT|VER|PKG|KB|SHA256 of a row.
QString fields(const update_row& r)
{
    // Seven fields give six bars, so an untouched row reads "||||||" and a row without a checksum
    // ends in a bar.
    return QStringList{r.app, r.title, r.object, r.ver, r.pkg, r.kb, r.sha256}.join(u'|');
}

// 64 lower-case hex digits, the length of a SHA-256 in hex. The row checks shorten it or spoil a
// digit to get a bad one.
const QByteArray k_sum = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// The expected rows show that a record is complete only once its KB field is closed. A TITLE
// without its closing tag swallows the KB after it, so product_last stays 0 although row 0 already
// has text. Two records with nothing between them cost the second its APP, while a line end
// between them prevents that. The upper-case checksum is expected back in lower case, and byte
// 0x80 as the euro sign, which Latin-1 would not give.
TEST_F(UpdateListTest, ReadsRecordsPassByPass)
{
    struct Case {
        const char* name;
        QByteArray list;
        // Also the number of complete records: 0 means none was completed, even if row 0 is partly
        // filled.
        int product_last;
        QStringList rows;  // fields() of rows 0 to product_last
    } cases[] = {
        {"two records on two lines: rows 0 and 1, row 2 empty",
         list_record("Jacketeer", "Language", "language.dat") + "\r\n" +
             list_record("SHARED", "Templates", "templates.dat", "3") + "\r\n",
         2,
         {"Jacketeer|Language|Child|1.0.1|language.dat|12|", "SHARED|Templates|Child|1.0.1|templates.dat|3|",
          "||||||"}},
        {"records back to back lose the second APP",
         list_record("Jacketeer", "Language", "language.dat") +
             list_record("SHARED", "Templates", "templates.dat", "3"),
         2,
         {"Jacketeer|Language|Child|1.0.1|language.dat|12|", "|Templates|Child|1.0.1|templates.dat|3|", "||||||"}},
        {"an empty field, and the next field read normally",
         "[APP][/APP][TITLE]Language[/TITLE][OBJECT]Child[/OBJECT][VER]1.0[/VER][PKG]l.dat[/PKG][KB]1[/KB]\n",
         1,
         {"|Language|Child|1.0|l.dat|1|", "||||||"}},
        {"fields after the last record fill the row after it",
         list_record("A", "B", "c.dat") + "\n[APP]Next[/APP][TITLE]Half[/TITLE]\n",
         1,
         {"A|B|Child|1.0.1|c.dat|12|", "Next|Half|||||"}},
        {"lower-case tags are not recognised",
         "[app]A[/app][title]B[/title][kb]1[/kb]\n" + list_record("A", "B", "c"),
         1,
         {"A|B|Child|1.0.1|c|12|", "||||||"}},
        {"a field without its closing tag takes the rest and ends the reading",
         "[APP]A[/APP][TITLE]B and the rest\n[KB]1[/KB]\n",
         0,
         {"A|B and the rest\n[KB]1[/KB]\n|||||"}},
        {"values are not trimmed", "[APP] A [/APP][TITLE]B\t[/TITLE][KB] 7[/KB]\n", 1, {" A |B\t|||| 7|", "||||||"}},
        {"a checksum just before KB",
         "[APP]A[/APP][TITLE]B[/TITLE][OBJECT]Main[/OBJECT][VER]2[/VER][PKG]p[/PKG][SHA256]" + k_sum.toUpper() +
             "[/SHA256][KB]5[/KB]\n",
         1,
         {"A|B|Main|2|p|5|" + QString::fromLatin1(k_sum), "||||||"}},
        {"characters between fields are skipped",
         "junk [APP]A[/APP] , [TITLE]B[/TITLE]\n[KB]1[/KB]\nmore junk",
         1,
         {"A|B||||1|", "||||||"}},
        {"no record: nothing read", "<html>nothing here</html>", 0, {"||||||"}},
        {"an empty list", "", 0, {"||||||"}},
        {"bytes read as Windows-1252",
         "[APP]Caf\xe9[/APP][TITLE]\x80[/TITLE][KB]1[/KB]",
         1,
         {QString::fromUtf8("Caf\u00e9|\u20ac||||1|"), "||||||"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        update_table table;
        ASSERT_TRUE(read_update_list(c.list, table));
        EXPECT_EQ(table.product_last, c.product_last);
        // An assertion, since the loop below indexes up to product_last and would run past a
        // shorter table.
        ASSERT_EQ(table.rows.size(), static_cast<std::size_t>(c.product_last) + 1);
        for (int i = 0; i <= c.product_last; ++i)
            EXPECT_EQ(fields(table.rows[static_cast<std::size_t>(i)]), c.rows[i]) << "row " << i;
    }
}

TEST_F(UpdateListTest, AReaderWithoutTheChecksumFieldSkipsIt)
{
    // The record as the maker's tool writes it, read by the six-field pass
    // of the older readers: the checksum is characters between fields.
    const QByteArray with_sum = "[APP]A[/APP][TITLE]B[/TITLE][OBJECT]Main[/OBJECT][VER]2[/VER][PKG]p[/PKG][SHA256]" +
                                k_sum + "[/SHA256][KB]5[/KB]\r\n";
    // The same record minus the checksum field serves as the reference for what the other fields
    // should read as.
    QByteArray without_sum = with_sum;
    without_sum.replace("[SHA256]" + k_sum + "[/SHA256]", "");
    update_table a;
    update_table b;
    // The record is doubled so that the second one shows the reader went on from the right place
    // after the checksum.
    ASSERT_TRUE(read_update_list(with_sum + with_sum, a));
    ASSERT_TRUE(read_update_list(without_sum + without_sum, b));
    ASSERT_EQ(a.product_last, 2);
    ASSERT_EQ(b.product_last, 2);
    for (std::size_t i = 0; i < 2; ++i) {
        update_row r = a.rows[i];
        EXPECT_EQ(r.sha256, QString::fromLatin1(k_sum));
        // fields() includes the checksum, which the other list lacks, so it is cleared before the
        // rows are compared.
        r.sha256.clear();
        EXPECT_EQ(fields(r), fields(b.rows[i]));
    }
}

TEST_F(UpdateListTest, CapsTheSizeAndTheRecords)
{
    struct Case {
        const char* name;
        QByteArray list;
        // False only for the list that is too long; a list of spaces at the limit is read and
        // simply holds no record.
        bool read;
        int product_last;
    } cases[] = {
        {"exactly 1 MiB", QByteArray(freshen::max_update_list_bytes, ' '), true, 0},
        {"one byte over 1 MiB", QByteArray(freshen::max_update_list_bytes + 1, ' '), false, 0},
        {"1000 records", (list_record("A", "B", "c") + "\n").repeated(1000), true, 1000},
        {"1001 records: the last is ignored", (list_record("A", "B", "c") + "\n").repeated(1001), true, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        update_table table;
        // The table starts with leftover rows, so each case also shows that they are discarded,
        // even when the list is refused: one empty row must remain.
        table.rows.resize(3);
        table.rows[0].app = "stale";
        EXPECT_EQ(read_update_list(c.list, table), c.read);
        EXPECT_EQ(table.product_last, c.product_last);
        ASSERT_EQ(table.rows.size(), static_cast<std::size_t>(c.product_last) + 1);
        // With 1001 records this is row 1000, which the extra record must not fill. Each record
        // with its line end takes 90 bytes, so 1001 of them make 90,090 bytes and meet the record
        // cap well before the size cap.
        EXPECT_TRUE(table.rows.back().app.isEmpty());  // the row after the last record
        if (c.product_last == 0) {
            EXPECT_TRUE(table.rows[0].app.isEmpty());
        }
    }
}

TEST_F(UpdateListTest, RowChecks)
{
    update_row good;
    good.app = "Jacketeer";
    good.title = "Language";
    good.object = "Child";
    good.pkg = "language.dat";
    good.kb = "12";
    good.ver = "1.0.1";
    good.sha256 = QString::fromLatin1(k_sum);
    // Without an acceptable starting row, the refusals below would prove nothing.
    ASSERT_TRUE(freshen::row_is_acceptable(good));
    struct Case {
        const char* name;
        // Changes one field of the good row, so a refusal can come only from that field. A plain
        // function pointer is enough because the lambdas capture nothing.
        void (*change)(update_row&);
        bool acceptable;
    } cases[] = {
        {"no checksum", [](update_row& r) { r.sha256.clear(); }, true},
        {"OBJECT Main", [](update_row& r) { r.object = "Main"; }, true},
        {"OBJECT SHARED", [](update_row& r) { r.object = "SHARED"; }, true},
        {"OBJECT Other", [](update_row& r) { r.object = "Other"; }, false},
        {"OBJECT in lower case", [](update_row& r) { r.object = "child"; }, false},
        {"APP empty", [](update_row& r) { r.app.clear(); }, false},
        {"APP of 64 characters", [](update_row& r) { r.app = QString(64, u'a'); }, true},
        {"APP of 65 characters", [](update_row& r) { r.app = QString(65, u'a'); }, false},
        {"APP with a backslash", [](update_row& r) { r.app = "Jacketeer\\Main"; }, false},
        {"APP of ..", [](update_row& r) { r.app = ".."; }, false},
        {"TITLE with a backslash", [](update_row& r) { r.title = "..\\x"; }, false},
        {"TITLE of ..", [](update_row& r) { r.title = ".."; }, false},
        {"TITLE empty", [](update_row& r) { r.title.clear(); }, false},
        {"TITLE of 65 characters", [](update_row& r) { r.title = QString(65, u't'); }, false},
        {"PKG with a folder", [](update_row& r) { r.pkg = "sub/language.dat"; }, false},
        {"PKG with a drive colon", [](update_row& r) { r.pkg = "c:language.dat"; }, false},
        {"PKG ..", [](update_row& r) { r.pkg = ".."; }, false},
        {"PKG empty", [](update_row& r) { r.pkg.clear(); }, false},
        {"PKG site.ini", [](update_row& r) { r.pkg = "site.ini"; }, false},
        {"PKG SITE.INI", [](update_row& r) { r.pkg = "SITE.INI"; }, false},
        {"PKG of 65 characters", [](update_row& r) { r.pkg = QString(65, u'p'); }, false},
        {"KB with a fraction", [](update_row& r) { r.kb = "1.5"; }, false},
        {"KB empty", [](update_row& r) { r.kb.clear(); }, false},
        {"KB negative", [](update_row& r) { r.kb = "-1"; }, false},
        {"KB not a number", [](update_row& r) { r.kb = "12k"; }, false},
        {"KB ending in a dot", [](update_row& r) { r.kb = "12."; }, false},
        {"checksum of 63 digits", [](update_row& r) { r.sha256.chop(1); }, false},
        {"checksum not hex", [](update_row& r) { r.sha256[0] = u'g'; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one change from carrying over into the next.
        update_row row = good;
        c.change(row);
        EXPECT_EQ(freshen::row_is_acceptable(row), c.acceptable);
    }
}

}  // namespace
