/*
 * Checks how a template file is loaded into the tables of the categories, and the table type by
 * itself. Small builders compose the text of a file, a case table lists what loading it must leave
 * behind, and one loop installs each file, loads it and compares the prompts, row counts, cells,
 * registry record, section count and version. Tables and record are program-wide, so that loop
 * rebuilds the fixture before each case. The table tests at the end work on local tables and need
 * no installation.
 */
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "covers/covers_fixture.h"
#include "covers/mod_templates.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <map>
#include <optional>

namespace {

using C = TemplateCategory;

// Puts the default locale back when a test case ends.
class LocaleGuard {
public:
    explicit LocaleGuard(bool german)
    {
        if (german)
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~LocaleGuard() { QLocale::setDefault(m_saved); }

private:
    // A default-constructed QLocale copies the current default, and members are initialised before
    // the constructor body runs, so this holds the locale from before setDefault.
    QLocale m_saved;
};

// The count is text so that cases can pass "three", "2.5" or nothing. An empty version leaves out
// the whole TEMPLATE_INFO section instead of writing an empty Version line.
QString header(const QString& count, const QString& version = "2.0.1")
{
    QString text = "[TEMPLATE_COUNT]\nCount=" + count + "\n";
    if (!version.isEmpty())
        text += "[TEMPLATE_INFO]\nVersion=" + version + "\n";
    return text;
}

// A complete template section; extra lines come after the Type line and win
// over the later ones (the first key of a name counts).
QString section(int n, const QString& type, const QString& name, const QString& extra = {})
{
    // %3 stands directly before Template_Name, so a non-empty extra must end in its own line
    // break. The three texts go in through one arg call, which fills them in a single pass; a
    // percent sign followed by a digit inside a name is therefore not taken for a place marker.
    return QStringLiteral("[%1]\nType=%2\n%3Template_Name=%4\nTopX1=5.375\nTopY1=3.625\nHeight1=7.25\n"
                          "Width1=10.75\nTopX2=0\nTopY2=0\nHeight2=0\nWidth2=0\nCircle1=0\nCircle2=0\n"
                          "Paper_Size=8 1/2 x 14\nCertified=True\n")
        .arg(n)
        .arg(type, extra, name);
}

// One expected cell. Rows count from 1 and columns from 0; column 0 holds the template name.
struct Cell {
    C category;
    int row;
    int column;
    QString text;
};

// One template file with the state that load_templates must leave behind. The last two members
// have defaults, so a case can stop after the version.
struct Case {
    const char* what;
    std::optional<QString> file;  // std::nullopt: no Templates.dat
    // The texts shown during the load, in order; an empty list means the load must stay silent.
    QStringList prompts;
    std::map<C, int> counts;  // categories not named hold nothing
    QList<Cell> cells;
    QString record;  // version in the registry record afterwards ("0.0.0": untouched)
    // The Count as the loader read it, not the number of templates loaded: 3 where only two
    // sections are found, and -2 for a negative Count.
    int section_count = 0;
    // The loader's own version, which can differ from the record: without a file it is 1.0.5 while
    // the record stays at 0.0.0.
    QString version;
    bool german = false;
    QString file_name = "Templates.dat";
};

QString registry_version()
{
    return reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::templates_record, "version");
}

using LoadTemplates = CoversFixture;

TEST_F(LoadTemplates, EdgeCasesOfTheTemplateFile)
{
    const QString long_name = QString(300, QLatin1Char('N'));
    // Sections 1 to 101 are VHS templates, one more than a table holds, and section 102 is a DVD
    // template that would fit into its own table. The case expects the DVD table to stay empty, so
    // loading has to stop at the overflow and not merely pass over the section that found no room.
    QString vhs_overflow = header("102", "3.0.0");
    for (int i = 1; i <= 101; ++i)
        vhs_overflow += section(i, "VHS_Template", QStringLiteral("VHS %1").arg(i));
    vhs_overflow += section(102, "DVD_Template", "After");

    // In the first case section 3 is absent and adds no row, while section 4 lies beyond Count and
    // is not read, so DVD row 2 is empty. A Count that is letters, empty or 40000 shows the
    // failure text and leaves the record at 0.0.0; -2 counts as a valid number that reads nothing
    // and still writes the record. A missing file prompts, whereas an empty one loads nothing in
    // silence and records 1.0.5.
    const Case cases[] = {
        {"count 3 with sections 1, 2 and 4",
         header("3") + section(1, "DVD_Template", "A") + section(2, "VHS_Template", "B") +
             section(4, "DVD_Template", "D"),
         {},
         {{C::dvd, 1}, {C::vhs, 1}},
         {{C::dvd, 1, col_template_name, "A"}, {C::vhs, 1, col_template_name, "B"}, {C::dvd, 2, 0, ""}},
         "2.0.1",
         3,
         "2.0.1"},
        {"a Type in other letter case is passed over",
         header("2") + section(1, "dvd_template", "lower") + section(2, "DVD_Template", "upper"),
         {},
         {{C::dvd, 1}},
         {{C::dvd, 1, col_template_name, "upper"}},
         "2.0.1",
         2,
         "2.0.1"},
        {"every category finds its table",
         header("7") + section(1, "Disc_Template", "d") + section(2, "Jewel_Template", "j") +
             section(3, "DVD_Template", "v") + section(4, "Inlay_Template", "i") +
             section(5, "MiniDisc_Jewel_Template", "m") + section(6, "VHS_Template", "h") +
             section(7, "ZipDisc_Template", "z"),
         {},
         {{C::disc, 1},
          {C::jewel, 1},
          {C::dvd, 1},
          {C::inlay, 1},
          {C::minidisc_jewel, 1},
          {C::vhs, 1},
          {C::zipdisc, 1}},
         {{C::disc, 1, 0, "d"},
          {C::jewel, 1, 0, "j"},
          {C::dvd, 1, 0, "v"},
          {C::inlay, 1, 0, "i"},
          {C::minidisc_jewel, 1, 0, "m"},
          {C::vhs, 1, 0, "h"},
          {C::zipdisc, 1, 0, "z"}},
         "2.0.1",
         7,
         "2.0.1"},
        {"measurements keep the point under a point locale",
         header("1") + section(1, "DVD_Template", "Case 1.5", "TopX1=2.1875\nCircle2=1.2.3\nTopY2=\n"),
         {},
         {{C::dvd, 1}},
         {{C::dvd, 1, col_top_x1, "2.1875"},
          {C::dvd, 1, col_circle2, "1.2.3"},
          {C::dvd, 1, col_top_y2, ""},
          {C::dvd, 1, col_template_name, "Case 1.5"},
          {C::dvd, 1, col_height1, "7.25"}},
         "2.0.1",
         1,
         "2.0.1"},
        {"measurements take the comma under a German locale, names and papers keep their points",
         header("1") +
             section(1, "DVD_Template", "Case 1.5", "TopX1=2.1875\nCircle2=1.2.3\nTopY2=\nPaper_Size=8.5 x 11\n"),
         {},
         {{C::dvd, 1}},
         {{C::dvd, 1, col_top_x1, "2,1875"},
          {C::dvd, 1, col_circle2, "1,2,3"},
          {C::dvd, 1, col_top_y2, ""},
          {C::dvd, 1, col_height1, "7,25"},
          {C::dvd, 1, col_width1, "10,75"},
          {C::dvd, 1, col_template_name, "Case 1.5"},
          {C::dvd, 1, col_paper_size, "8.5 x 11"},
          {C::dvd, 1, col_certified, "True"}},
         "2.0.1",
         1,
         "2.0.1",
         true},
        {"a section without Certified and Paper_Size",
         header("1") + "[1]\nType=Jewel_Template\nTemplate_Name=Bare\nTopX1=1\n",
         {},
         {{C::jewel, 1}},
         {{C::jewel, 1, col_certified, "False"},
          {C::jewel, 1, col_paper_size, ""},
          {C::jewel, 1, col_top_y1, ""},
          {C::jewel, 1, col_top_x1, "1"}},
         "2.0.1",
         1,
         "2.0.1"},
        {"values are stored as read: not numbers, blanks dropped by the reader",
         header("1") + section(1, "Inlay_Template", "Odd", "TopX1=abc\nTopY1 =   3.5   \nWidth1=-2\n"),
         {},
         {{C::inlay, 1}},
         {{C::inlay, 1, col_top_x1, "abc"}, {C::inlay, 1, col_top_y1, "3.5"}, {C::inlay, 1, col_width1, "-2"}},
         "2.0.1",
         1,
         "2.0.1"},
        {"a 300-character value is cut to 254",
         header("1") + section(1, "ZipDisc_Template", long_name),
         {},
         {{C::zipdisc, 1}},
         {{C::zipdisc, 1, col_template_name, QString(254, QLatin1Char('N'))}},
         "2.0.1",
         1,
         "2.0.1"},
        {"101 VHS sections then a DVD section load 100",
         vhs_overflow,
         {CoversFixture::failure_text()},
         {{C::vhs, 100}},
         {{C::vhs, 1, 0, "VHS 1"}, {C::vhs, 100, 0, "VHS 100"}, {C::vhs, 101, 0, ""}},
         "3.0.0",
         102,
         "3.0.0"},
        {"a Count of letters",
         header("three") + section(1, "DVD_Template", "A"),
         {CoversFixture::failure_text()},
         {},
         {},
         "0.0.0",
         0,
         ""},
        {"an empty Count",
         header("") + section(1, "DVD_Template", "A"),
         {CoversFixture::failure_text()},
         {},
         {},
         "0.0.0",
         0,
         ""},
        {"a Count beyond 16 bits",
         header("40000") + section(1, "DVD_Template", "A"),
         {CoversFixture::failure_text()},
         {},
         {},
         "0.0.0",
         0,
         ""},
        {"a negative Count reads no section",
         header("-2") + section(1, "DVD_Template", "A"),
         {},
         {},
         {},
         "2.0.1",
         -2,
         "2.0.1"},
        {"a Count of 2.5 rounds to 2",
         header("2.5") + section(1, "DVD_Template", "A") + section(2, "DVD_Template", "B") +
             section(3, "DVD_Template", "C"),
         {},
         {{C::dvd, 2}},
         {{C::dvd, 2, 0, "B"}},
         "2.0.1",
         2,
         "2.0.1"},
        {"no TEMPLATE_INFO section",
         header("1", "") + section(1, "VHS_Template", "A"),
         {},
         {{C::vhs, 1}},
         {},
         "1.0.5",
         1,
         "1.0.5"},
        {"no file at all", std::nullopt, {"Templates missing"}, {}, {}, "0.0.0", 0, "1.0.5"},
        {"an empty file", QString(), {}, {}, {}, "1.0.5", 0, "1.0.5"},
        {"the file name in other letter case",
         header("1") + section(1, "VHS_Template", "A"),
         {},
         {{C::vhs, 1}},
         {{C::vhs, 1, 0, "A"}},
         "2.0.1",
         1,
         "2.0.1",
         false,
         "templates.DAT"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases need a new root and cleared state, so the fixture is run by hand here. The
        // SetUp done by gtest is undone by the first pass, and its TearDown ends the last case.
        TearDown();
        SetUp();
        // The installation check's record of a missing file.
        reg_create_key(HKEY_LOCAL_MACHINE, reg_keys::templates_record);
        // A known record is planted so that the checks can tell an untouched one, still 0.0.0,
        // from one the load rewrote. The installed value must read 1 in both cases.
        reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::templates_record, "installed", "1");
        reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::templates_record, "version", "0.0.0");
        // std::nullopt writes no file, while an empty string still writes an empty one; the two
        // have different results.
        if (c.file)
            write_templates(*c.file, c.file_name);
        {
            // The guard covers the load alone, so the comparisons below run under the saved locale
            // again.
            LocaleGuard locale(c.german);
            load_templates();
        }

        EXPECT_EQ(prompts.texts(), c.prompts);
        // Goes through every category and not only those the case names, so a row that lands in a
        // wrong table fails as well.
        for (const TemplateCategoryInfo& info : template_categories()) {
            const auto it = c.counts.find(info.category);
            EXPECT_EQ(template_table(info.category).count(), it == c.counts.end() ? 0 : it->second)
                << info.name.toStdString();
        }
        for (const Cell& cell : c.cells) {
            EXPECT_EQ(template_table(cell.category).cell(cell.row, cell.column), cell.text)
                << category_info(cell.category).name.toStdString() << " row " << cell.row << " column " << cell.column;
        }
        EXPECT_EQ(registry_version(), c.record);
        EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::templates_record, "installed"), "1");
        EXPECT_EQ(template_section_count, c.section_count);
        EXPECT_EQ(template_version, c.version);
    }
}

TEST_F(LoadTemplates, MissingFileWritesNoRecordWhereThereWasNone)
{
    // No record is planted here. A missing file must then leave both values absent rather than
    // create them.
    load_templates();
    EXPECT_EQ(prompts.texts(), QStringList{"Templates missing"});
    EXPECT_FALSE(reg_get_value(HKEY_LOCAL_MACHINE, reg_keys::templates_record, "version").isValid());
    EXPECT_FALSE(reg_get_value(HKEY_LOCAL_MACHINE, reg_keys::templates_record, "installed").isValid());
}

TEST_F(LoadTemplates, RecordIsWrittenWithoutAnEarlierOne)
{
    // A Count of 0 reads no section, yet the version must still reach a record that did not exist.
    write_templates(header("0", "1.2.3"));
    load_templates();
    EXPECT_EQ(registry_version(), "1.2.3");
    EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::templates_record, "installed"), "1");
}

TEST_F(LoadTemplates, TwoTemplatesOfOneNameAreBothLoadedAndTheFirstIsFound)
{
    // TopX1 tells the twins apart: 1 in row 1 and 2 in row 3. Both have to be loaded, and find has
    // to stop at row 1.
    write_templates(header("3") + section(1, "DVD_Template", "Twin", "TopX1=1\n") +
                    section(2, "DVD_Template", "Other") + section(3, "DVD_Template", "Twin", "TopX1=2\n"));
    load_templates();
    ASSERT_EQ(dvd_templates.count(), 3);
    EXPECT_EQ(dvd_templates.cell(3, col_top_x1), "2");
    const TemplateRowChoice twin = dvd_templates.find("Twin");
    EXPECT_EQ(twin.row, 1);
    EXPECT_TRUE(twin.matched);
    EXPECT_EQ(dvd_templates.cell(twin.row, col_top_x1), "1");
}

TEST_F(LoadTemplates, EachLoadStartsFromEmptyTables)
{
    write_templates(header("2") + section(1, "DVD_Template", "A") + section(2, "DVD_Template", "B"));
    load_templates();
    ASSERT_EQ(dvd_templates.count(), 2);
    // The second file is one template shorter than the first, so a row left over from the first
    // load would show up as "B" in row 2.
    write_templates(header("1") + section(1, "DVD_Template", "C"));
    load_templates();
    EXPECT_EQ(dvd_templates.count(), 1);
    EXPECT_EQ(dvd_templates.name(1), "C");
    EXPECT_EQ(dvd_templates.name(2), "");
}

TEST(TemplateTable, CellsOutsideTheRowsInUseReadEmpty)
{
    TemplateTable table;
    for (int i = 1; i <= 3; ++i) {
        // add_row returns the number of the new row, counting from 1.
        const int row = table.add_row();
        ASSERT_EQ(row, i);
        table.set_cell(row, col_template_name, QStringLiteral("T%1").arg(i));
        table.set_cell(row, 15, "last cell");
    }
    // Three rows are in use, so row 4, column 16 and row 0 all lie outside the table. None of
    // these texts may be readable afterwards, at their own place or in a neighbouring cell such as
    // column 15 of row 1.
    table.set_cell(4, 0, "beyond the count");
    table.set_cell(1, 16, "beyond the columns");
    table.set_cell(0, 0, "row 0");

    // Row 2, column 12 is the odd one out: it lies inside the table but was never set, and it
    // reads empty just like the cells outside.
    struct Case {
        int row;
        int column;
        const char* text;
    } cases[] = {
        {1, 0, "T1"}, {3, 0, "T3"}, {1, 15, "last cell"}, {0, 0, ""},  {4, 0, ""},  {100, 0, ""},
        {101, 0, ""}, {-1, 0, ""},  {1, 16, ""},          {1, -1, ""}, {2, 12, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.cell(c.row, c.column), c.text) << c.row << "," << c.column;
}

TEST(TemplateTable, HoldsAtMostOneHundredRows)
{
    TemplateTable table;
    for (int i = 1; i <= max_templates; ++i)
        ASSERT_EQ(table.add_row(), i);
    // The 101st call returns 0, which is no valid row number, and leaves the count at 100. A
    // caller has to test for 0 before it sets cells.
    EXPECT_EQ(table.add_row(), 0);
    EXPECT_EQ(table.count(), 100);
    table.set_cell(100, 0, "last");
    EXPECT_EQ(table.name(100), "last");
    table.clear();
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.name(100), "");
}

// find gives a row number even when nothing matches: the last row examined, or 1 in an empty
// table. Among four names "Five" gives row 4 unmatched, the same row that "Four" gives matched, so
// the row says nothing without the matched flag.
TEST(TemplateTable, FindTakesTheFirstMatchOrTheLastRowExamined)
{
    TemplateTable empty;
    EXPECT_EQ(empty.find("Any").row, 1);
    EXPECT_FALSE(empty.find("Any").matched);
    EXPECT_FALSE(empty.find("").matched);

    TemplateTable table;
    for (const char* name : {"One", "Two", "Two", "Four"})
        table.set_cell(table.add_row(), col_template_name, name);
    // Of the two rows named "Two" the first, row 2, is taken. The lower-case "two" matches neither
    // and runs on to row 4.
    struct Case {
        const char* name;
        int row;
        bool matched;
    } cases[] = {{"One", 1, true}, {"Two", 2, true}, {"Four", 4, true}, {"Five", 4, false}, {"two", 4, false}};
    for (const Case& c : cases) {
        const TemplateRowChoice found = table.find(c.name);
        EXPECT_EQ(found.row, c.row) << c.name;
        EXPECT_EQ(found.matched, c.matched) << c.name;
    }
}

}  // namespace
