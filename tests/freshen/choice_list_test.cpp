// The choice list on registry fixtures: installed versions, offered rows,
// list texts, ticks booked by row, the size sum and the download label.

#include "freshen/choice_list.h"

#include "app/mod_reg.h"
#include "freshen/update_list.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <optional>

namespace {

using freshen::build_choice_list;
using freshen::scan_flags;
using freshen::update_row;
using freshen::update_table;

// Checks the path from a downloaded update list to the user's choice and its download. Installed
// versions are read from registry keys that the tests write, build_choice_list compares them with
// the listed rows, marks and ticks what is newer, and returns the items to show. The update_table
// is the shared state: ticks, sizes and download results are booked in it by row index, and
// product_last bounds the rows that count. The list therefore has to be built before ticks are set
// through set_checked. The last tests cover the size sum, the download order and the progress
// texts on plain values.
class ChoiceListTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }

    TempRoot m_root;
};

// Jacketeer and Inkwell count as found by the scan, Freshen does not. Rows of the first two
// products need their flag to be offered; rows of another APP, such as Tool, are offered without
// one.
const scan_flags k_all{true, true, false};

// Marks a key installed; with a version when one is given.
void installed(const QString& key, const std::optional<QString>& version = std::nullopt)
{
    reg_create_key(HKEY_LOCAL_MACHINE, key);
    reg_set_value(HKEY_LOCAL_MACHINE, key, "installed", "1");
    // An empty string still writes the value, unlike nullopt, so a case can have an item that is
    // installed but whose version is empty.
    if (version)
        reg_set_value(HKEY_LOCAL_MACHINE, key, "version", *version);
}

// The default package and size pass the checks on a row, so a case needs to name only the field it
// spoils. The size is text because the list may hold something that is no number.
update_row row(const QString& app, const QString& title, const QString& object, const QString& ver,
               const QString& pkg = "item.dat", const QString& kb = "10")
{
    update_row r;
    r.app = app;
    r.title = title;
    r.object = object;
    r.ver = ver;
    r.pkg = pkg;
    r.kb = kb;
    return r;
}

// A table as the reader leaves it: the rows, then the empty row after them.
update_table table_of(std::vector<update_row> rows)
{
    update_table t;
    // Counted before the move below, which leaves the vector's content unspecified. The value is
    // the index of the empty row, one past the last record: two records give 2, and
    // build_choice_list then brings it back to 1.
    t.product_last = static_cast<int>(rows.size());
    t.rows = std::move(rows);
    t.rows.emplace_back();
    return t;
}

// Versions are compared part by part as numbers, so 1.0.10 is newer than 1.0.6 and 1.10 newer than
// 1.2, which a comparison of texts would turn round. A part that is no number, on either side,
// means no offer. An empty installed version and an item that is not installed at all both lead to
// an offer.
TEST_F(ChoiceListTest, OffersWhatIsNewerThanTheInstalledVersion)
{
    // installed / listed, the item installed under its own key.
    struct Case {
        std::optional<QString> installed;  // nullopt: item and product not installed
        QString listed;
        bool offered;
    } cases[] = {
        {"1.0.6", "1.0.10", true}, {"1.2", "1.10", true},       {"2.0", "1.9", false},   {"0.0.0", "0.0.1", true},
        {"1.0.6", "1.0.6", false}, {"", "1.0", true},           {"1.0.1", "1.0", false}, {"1.x", "1.2", false},
        {"1.2", "1.x", false},     {std::nullopt, "1.0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.installed.value_or("(none)") + " / " + c.listed).toStdString());
        // Removes the key of the case before, or the case with nothing installed would find an old
        // version there.
        reg_delete_key_tree(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\Tool");
        if (c.installed)
            installed("Software\\Tessaly\\Tool\\Part", *c.installed);
        update_table t = table_of({row("Tool", "Part", "Child", c.listed)});
        const freshen::choice_list list = build_choice_list(t, k_all);
        EXPECT_EQ(t.rows[0].installed_version, c.installed.value_or(""));
        EXPECT_EQ(t.rows[0].offered, c.offered);
        EXPECT_EQ(t.rows[0].checked, c.offered);
        EXPECT_EQ(list.nothing_offered(), !c.offered);
    }
}

TEST_F(ChoiceListTest, InstalledVersionsComeFromTheItemThenTheProduct)
{
    installed("Software\\Tessaly\\Jacketeer", "3.6.4");
    installed("Software\\Tessaly\\Jacketeer\\Language", "1.0.6");
    installed("Software\\Tessaly\\Inkwell", "2.0");
    // A Main row is looked up by its TITLE, a Child row by APP and then TITLE. If the item is
    // missing but its product is installed, the version becomes 0.0.0, so Filtercovers 1.0.1 is
    // offered. The repeated Language row after Inkwell must find 1.0.6 again, whatever the rows in
    // between have read.
    update_table t = table_of({
        row("Jacketeer", "Jacketeer", "Main", "3.6.5"),      // Main: item key Software\Tessaly\ + TITLE
        row("Jacketeer", "Language", "Child", "1.0.6"),      // the item's own version, equal
        row("Jacketeer", "Filtercovers", "Child", "1.0.1"),  // product installed, item not: 0.0.0
        row("Nobody", "Thing", "SHARED", "1.0"),             // neither: empty, not the previous row's
        row("Inkwell", "Inkwell", "Main", "2.0"),
        row("Jacketeer", "Language", "Child", "1.0.6"),
    });
    build_choice_list(t, k_all);
    const QString expected[] = {"3.6.4", "1.0.6", "0.0.0", "", "2.0", "1.0.6"};
    const bool offered[] = {true, false, true, true, false, false};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.rows[i].installed_version, expected[i]);
        EXPECT_EQ(t.rows[i].offered, offered[i]);
    }
}

TEST_F(ChoiceListTest, RowsThatAreNeverOffered)
{
    // Both products are installed and nearly every row lists 9.9, so without its one named defect
    // a row would be offered. The first two cases show that a product's scan flag decides even
    // when the registry has the product.
    installed("Software\\Tessaly\\Jacketeer", "3.6.4");
    installed("Software\\Tessaly\\Inkwell", "1.0");
    struct Case {
        const char* name;
        update_row row;
        scan_flags flags;
    } cases[] = {
        {"Inkwell not found by the scan", row("Inkwell", "Brush", "Child", "9.9"), {true, false, false}},
        {"Jacketeer not found by the scan", row("Jacketeer", "Language", "Child", "9.9"), {false, true, false}},
        {"PKG with a folder part", row("Jacketeer", "Language", "Child", "9.9", "../language.dat"), k_all},
        {"PKG site.ini", row("Jacketeer", "Site", "Child", "9.9", "site.ini"), k_all},
        {"APP with a backslash", row("Jacketeer\\Language", "Language", "Child", "9.9"), k_all},
        {"APP of ..", row("..", "Language", "Child", "9.9"), k_all},
        {"TITLE with a backslash", row("Jacketeer", "..\\Inkwell", "Child", "9.9"), k_all},
        {"TITLE of ..", row("Jacketeer", "..", "Main", "9.9"), k_all},
        {"OBJECT Other", row("Jacketeer", "Language", "Other", "9.9"), k_all},
        {"KB not a number", row("Jacketeer", "Language", "Child", "9.9", "l.dat", "ten"), k_all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        update_table t = table_of({c.row});
        const freshen::choice_list list = build_choice_list(t, c.flags);
        EXPECT_FALSE(t.rows[0].offered);
        EXPECT_FALSE(t.rows[0].checked);
        EXPECT_TRUE(t.rows[0].list_text.isEmpty());
        EXPECT_TRUE(list.nothing_offered());
    }
}

TEST_F(ChoiceListTest, ListTextsAndTheLastRow)
{
    installed("Software\\Tessaly\\Jacketeer", "3.6.4");
    update_table t = table_of({
        row("Jacketeer", "Jacketeer", "Main", "3.7"),
        row("Jacketeer", "Language", "Child", "1.0"),
        row("", "Lost", "Child", "1.0"),  // lost its APP to a record written right after the one before
        row("SHARED", "Filtercovers", "SHARED", "1.0"),
        row("SHARED", "Filtercovers", "SHARED", "1.1"),
    });
    const freshen::choice_list list = build_choice_list(t, k_all);
    EXPECT_EQ(t.product_last, 4);
    ASSERT_EQ(list.items.size(), 4);
    // Item numbers and table rows drift apart once a row is skipped: row 2 has no APP, so items 2
    // and 3 stand for rows 3 and 4. Ticks must go through the stored row, not the position in the
    // list or the text, which is the same for both.
    const int rows[] = {0, 1, 3, 4};
    const QString texts[] = {"Jacketeer", "[Jacketeer Component] - Language", "[SHARED Component] - Filtercovers",
                             "[SHARED Component] - Filtercovers"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.items[i].row, rows[i]);
        EXPECT_EQ(list.items[i].text, texts[i]);
        EXPECT_EQ(t.rows[static_cast<std::size_t>(rows[i])].list_text, texts[i]);
    }
    EXPECT_FALSE(t.rows[2].offered);

    // Equal list texts: each item books its own row.
    freshen::set_checked(t, 4, false);
    EXPECT_TRUE(t.rows[3].checked);
    EXPECT_FALSE(t.rows[4].checked);
    freshen::set_checked(t, 3, false);
    freshen::set_checked(t, 4, true);
    EXPECT_FALSE(t.rows[3].checked);
    EXPECT_TRUE(t.rows[4].checked);
    // Rows not offered, and rows outside the list, take no tick.
    freshen::set_checked(t, 2, true);
    // Row 5 exists in the vector, as the empty row that table_of adds, but lies past product_last,
    // which is 4. An index of -1 would reach outside the vector if it were used unchecked.
    freshen::set_checked(t, 5, true);
    freshen::set_checked(t, -1, true);
    EXPECT_FALSE(t.rows[2].checked);
    EXPECT_FALSE(t.rows[5].checked);

    // Built again (Back, then Next): every offered row is ticked again.
    build_choice_list(t, k_all);
    EXPECT_TRUE(t.rows[3].checked);
}

TEST_F(ChoiceListTest, TheLastRowIsTheLastWithAnApp)
{
    // The search for product_last runs back over rows without an APP at the end but not over gaps:
    // "A", "", "B" gives 2, while "A", "B", "" gives 1. With no APP anywhere the result is -1, so
    // code that counts from 0 up to product_last visits nothing.
    struct Case {
        const char* name;
        std::vector<QString> apps;  // the rows read; the empty row after them is added
        int product_last;
    } cases[] = {
        {"no record", {}, -1},
        {"two records", {"A", "B"}, 1},
        {"an APP lost in the middle", {"A", "", "B"}, 2},
        {"an APP lost at the end", {"A", "B", ""}, 1},
        {"every APP lost", {"", ""}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<update_row> rows;
        for (const QString& app : c.apps)
            rows.push_back(row(app, "T", "Child", "1.0"));
        update_table t = table_of(rows);
        build_choice_list(t, k_all);
        EXPECT_EQ(t.product_last, c.product_last);
    }
}

TEST_F(ChoiceListTest, AListOf1001RecordsOffers1000)
{
    QByteArray list;
    // Nothing of Tool is installed, so each record read becomes an offer. The reader keeps 1000
    // records, Item0 to Item999, and still reports success; Item1000 is dropped. At 1 KB each the
    // sum is 1000, a second check on the count.
    for (int i = 0; i < 1001; ++i)
        list += "[APP]Tool[/APP][TITLE]Item" + QByteArray::number(i) +
                "[/TITLE][OBJECT]Child[/OBJECT][VER]1.0[/VER][PKG]item.dat[/PKG][KB]1[/KB]\r\n";
    update_table t;
    ASSERT_TRUE(freshen::read_update_list(list, t));
    const freshen::choice_list offers = build_choice_list(t, k_all);
    EXPECT_EQ(offers.items.size(), 1000);
    EXPECT_EQ(t.product_last, 999);
    EXPECT_EQ(offers.items.back().text, "[Tool Component] - Item999");
    EXPECT_EQ(freshen::sum_checked_kb(t), 1000);
}

TEST_F(ChoiceListTest, TheScanFindsProductsByTheirInstalledValue)
{
    struct Case {
        const char* name;
        // Any text in the product's own `installed` value counts, "yes" as well as "1", but an
        // empty one does not. Keys elsewhere, such as SHARED\Freshen or Jacketeer\Language, do not
        // make the product found.
        std::vector<std::pair<QString, QString>> installed;  // key below Software\Tessaly, `installed`
        scan_flags flags;
        const char* lines;
    } cases[] = {
        {"nothing but Freshen's own record", {{"SHARED\\Freshen", "1"}}, {false, false, false}, ""},
        {"all three",
         {{"Jacketeer", "1"}, {"Inkwell", "1"}, {"Freshen", "1"}},
         {true, true, true},
         "Jacketeer\r\nInkwell\r\nFreshen\r\n"},
        {"an empty installed value", {{"Jacketeer", ""}, {"Inkwell", "yes"}}, {false, true, false}, "Inkwell\r\n"},
        {"a component only", {{"Jacketeer\\Language", "1"}}, {false, false, false}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reg_delete_key_tree(HKEY_LOCAL_MACHINE, "Software\\Tessaly");
        for (const auto& [key, value] : c.installed) {
            reg_create_key(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\" + key);
            reg_set_value(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\" + key, "installed", value);
        }
        scan_flags flags;
        // Runs from -1 up to and including scan_step_count, which is two calls more than there are
        // steps; the extra ones must do no harm to the flags.
        for (int step = -1; step <= freshen::scan_step_count; ++step)
            freshen::scan_step(step, flags);
        EXPECT_EQ(flags.jacketeer_installed, c.flags.jacketeer_installed);
        EXPECT_EQ(flags.inkwell_installed, c.flags.inkwell_installed);
        EXPECT_EQ(flags.freshen_installed, c.flags.freshen_installed);
        EXPECT_EQ(freshen::installed_product_lines(flags), c.lines);
    }
}

TEST_F(ChoiceListTest, NothingNewIsUpToDate)
{
    installed("Software\\Tessaly\\Jacketeer", "3.6.4");
    installed("Software\\Tessaly\\Jacketeer\\Language", "1.0.6");
    update_table t = table_of({row("Jacketeer", "Language", "Child", "1.0.6")});
    EXPECT_TRUE(build_choice_list(t, k_all).nothing_offered());
    EXPECT_EQ(freshen::no_updates_label, "System is up to date.");
    EXPECT_EQ(freshen::no_updates_status, "Your Computer System is up to date");
}

TEST_F(ChoiceListTest, SumsTheTickedSizes)
{
    // The running sum is rounded after each row: 0.5 gives 0, another 0.5 gives 0 again, and 1.5
    // gives 2. Rounding halves up would end at 4. The last two rows need a sum wider than 16 and
    // 32 bits.
    struct Case {
        const char* name;
        std::vector<std::pair<QString, bool>> rows;  // KB, ticked
        std::int64_t sum;
    } cases[] = {
        {"nothing ticked", {{"10", false}, {"20", false}}, 0},
        {"ticked rows only", {{"10", true}, {"20", false}, {"5", true}}, 15},
        {"rounded after each addition, halves to even", {{"0.5", true}, {"0.5", true}, {"1.5", true}}, 2},
        {"2.5 rounds to 2", {{"2.5", true}}, 2},
        {"3.5 rounds to 4", {{"3.5", true}}, 4},
        {"past 16 bits", {{"30000", true}, {"30000", true}}, 60000},
        {"past 32 bits", {{"3000000000", true}, {"3000000000", true}}, 6000000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        update_table t;
        for (const auto& [kb, ticked] : c.rows) {
            update_row r;
            r.kb = kb;
            r.checked = ticked;
            t.rows.push_back(r);
        }
        // These rows are filled by hand with no empty row after them, so product_last is the index
        // of the last one, unlike in table_of.
        t.product_last = static_cast<int>(t.rows.size()) - 1;
        EXPECT_EQ(freshen::sum_checked_kb(t), c.sum);
    }
    // Rows past product_last do not count.
    update_table t;
    t.rows.resize(2);
    t.rows[0].kb = "4";
    t.rows[1].kb = "8";
    t.rows[0].checked = t.rows[1].checked = true;
    t.product_last = 0;
    EXPECT_EQ(freshen::sum_checked_kb(t), 4);
}

TEST_F(ChoiceListTest, DownloadsGoInTableOrderBookedByRow)
{
    // Rows 0 to 7, ticked 0, 2 and 5; row 8 lies past product_last.
    update_table t;
    t.rows.resize(9);
    for (int i : {0, 2, 5, 8})
        t.rows[static_cast<std::size_t>(i)].checked = true;
    t.product_last = 7;
    QList<int> order;
    // next_download_row gives the first ticked row that has no result yet, and a negative number
    // when none is left. Booking a failure counts as a result too: row 2 is booked as no and must
    // not come up again.
    for (int row = freshen::next_download_row(t); row >= 0; row = freshen::next_download_row(t)) {
        // Ends the test if a booked row keeps coming back, which would otherwise make this loop
        // endless.
        ASSERT_LT(order.size(), 8);
        order.append(row);
        freshen::book_download(t, row, row != 2);
    }
    EXPECT_EQ(order, QList<int>({0, 2, 5}));
    EXPECT_EQ(t.rows[0].downloaded, freshen::Downloaded::yes);
    EXPECT_EQ(t.rows[2].downloaded, freshen::Downloaded::no);
    EXPECT_EQ(t.rows[5].downloaded, freshen::Downloaded::yes);
    EXPECT_EQ(t.rows[8].downloaded, freshen::Downloaded::not_yet);
    // Bookings outside 0 to product_last are ignored, even for row 8, which exists and is ticked.
    freshen::book_download(t, 8, true);
    freshen::book_download(t, -1, true);
    EXPECT_EQ(t.rows[8].downloaded, freshen::Downloaded::not_yet);
}

TEST_F(ChoiceListTest, ProgressBarValues)
{
    // Bytes are divided by 1024, halves go to the even number, and the result is held at the
    // maximum: 1536 is 1.5 and gives 2, 2560 is 2.5 and also gives 2, and 20480 is 20 but stops at
    // 10. The last case is more kilobytes than 32 bits hold, so the cap must be applied before any
    // narrowing.
    struct Case {
        std::int64_t bytes;
        std::int64_t maximum;
        std::int64_t kb;
    } cases[] = {
        {0, 10, 0},    {300, 10, 0},
        {512, 10, 0},  {513, 10, 1},
        {1536, 10, 2}, {2560, 10, 2},
        {3584, 10, 4}, {20480, 10, 10},
        {2048, 0, 0},  {std::int64_t{5} << 40, std::int64_t{1} << 20, std::int64_t{1} << 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(freshen::progress_kb(c.bytes, c.maximum), c.kb) << c.bytes << " of " << c.maximum;
}

TEST_F(ChoiceListTest, TheDownloadLabel)
{
    // The speed is the growth since the previous tick over the time passed: 1,024 KB in 500 ms is
    // 2,048 KB/s. It falls back to 0.00 when the time is zero or negative, or when the byte count
    // has dropped.
    struct Case {
        std::int64_t bytes;
        std::int64_t previous;
        std::int64_t elapsed_ms;
        const char* label;
    } cases[] = {
        {1536, 0, 0, "1.50 KB @ 0.00 KB/s"},  // the first tick
        {0, 0, 800, "0.00 KB @ 0.00 KB/s"},
        {2048, 1024, 1000, "2.00 KB @ 1.00 KB/s"},
        {std::int64_t{1024} * 1024, 0, 500, "1,024.00 KB @ 2,048.00 KB/s"},
        {512, 4096, 800, "0.50 KB @ 0.00 KB/s"},  // a new package: never a negative speed
        {4096, 1024, -5, "4.00 KB @ 0.00 KB/s"},  // no time passed, or a clock gone back
        {5000000000, 0, 0, "4,882,812.50 KB @ 0.00 KB/s"},
    };
    // The user's number settings do not change it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const Case& c : cases)
        EXPECT_EQ(freshen::download_label(c.bytes, c.previous, c.elapsed_ms), c.label) << c.bytes;
    // The default locale is program-wide, so it is put back for the tests that follow. The loop
    // uses EXPECT_EQ, which does not leave the function on a mismatch, so this line is still
    // reached.
    QLocale::setDefault(QLocale::system());
}

}  // namespace
