// What the printer dialog offers and reads, without its widgets: the
// quality map, the copies check and the template lists.

#include "app/settings.h"
#include "covers/covers_fixture.h"
#include "covers/mod_templates.h"
#include "covers/printer_choices.h"

#include <gtest/gtest.h>

namespace {

// Each test here starts from the state CoversFixture sets up and puts its own rows into a
// category's table, so the expected lists depend on nothing but the add() calls in the test.
class PrinterChoices : public CoversFixture {
protected:
    // Fills only the name and the paper, the two columns the list tests compare; the other cells
    // keep whatever add_row() gives them. Rows land in call order, which decides the row an
    // unmatched setting falls back to.
    void add(TemplateTable& table, const QString& name, const QString& paper = QStringLiteral("8 1/2 x 11"))
    {
        const int row = table.add_row();
        table.set_cell(row, col_template_name, name);
        table.set_cell(row, col_paper_size, paper);
    }
};

TEST(PrintQuality, EntriesStoreTheirValueAndAnythingElseStoresHigh)
{
    struct Case {
        QString name;
        QString value;
        int index;  // the entry a stored value selects again
    } cases[] = {
        {"Medium Resolution", "-3", 0}, {"High Resolution", "-4", 1}, {"300dpi", "300", 2},
        {"600dpi", "600", 3},           {"1200dpi", "1200", 4},       {"2400dpi", "2400", 5},
    };
    // Stops the test before at(c.index) could run past the end of a shorter list; a seventh entry
    // fails here too.
    ASSERT_EQ(quality_entries().size(), 6);
    for (const Case& c : cases) {
        EXPECT_EQ(quality_entries().at(c.index).name, c.name);
        EXPECT_EQ(quality_value(c.name), c.value);
        EXPECT_EQ(quality_index(c.value), c.index);
    }
    // The match is exact, so a null name, a lower-case one and an unlisted one take the value of
    // High Resolution. The reverse lookup below has no such fallback and answers -1.
    for (const QString& other : {QString(), QStringLiteral("high resolution"), QStringLiteral("150dpi")})
        EXPECT_EQ(quality_value(other), "-4") << other.toStdString();
    // A stored quality name or an unlisted number selects nothing.
    for (const QString& stored : {QString(), QStringLiteral("High Resolution"), QStringLiteral("150")})
        EXPECT_EQ(quality_index(stored), -1) << stored.toStdString();
}

// The range is tested before rounding: ".5" is below one and becomes "1". Text in range stays as
// typed while the count is rounded, so "9.5" gives 10, "2.5" gives 2 and "3,5" gives 4. Anything
// out of range or unreadable becomes 1, so "101" is not cut down to 100.
TEST(CopiesCheck, KeepsOneToAHundredAndRoundsHalvesToEven)
{
    const QLocale point(QLocale::English, QLocale::UnitedStates);
    const QLocale comma(QLocale::German, QLocale::Germany);
    struct Case {
        QString typed;
        QLocale locale;
        QString kept;
        int copies;
    } cases[] = {
        {"0", point, "1", 1},       {"101", point, "1", 1},     {"abc", point, "1", 1},   {"", point, "1", 1},
        {"100", point, "100", 100}, {"9.5", point, "9.5", 10},  {"2.5", point, "2.5", 2}, {"1", point, "1", 1},
        {".5", point, "1", 1},      {"-1", point, "1", 1},      {"99", point, "99", 99},  {"2,5", comma, "2,5", 2},
        {"3,5", comma, "3,5", 4},   {"1e2", point, "1e2", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " in " + c.locale.name().toStdString());
        const CopiesChoice choice = check_copies(c.typed, c.locale);
        EXPECT_EQ(choice.text, c.kept);
        EXPECT_EQ(choice.copies, c.copies);
    }
}

TEST_F(PrinterChoices, TemplateListsAreSortedAndSelectTheRowTheSettingFinds)
{
    // The rows go in as Zeta, alpha, Beta, Beta. The list must come out sorted without regard to
    // case, keep both Betas and move each paper along with its name.
    add(dvd_templates, "Zeta", "8 1/2 x 14");
    add(dvd_templates, "alpha");
    add(dvd_templates, "Beta", "A4, 210 x 297 mm");
    add(dvd_templates, "Beta", "A5, 148 x 210 mm");
    // Unlike the sorting, finding the setting respects case: "ALPHA" misses "alpha" and falls back
    // to row 4, the second Beta.
    struct Case {
        QString setting;
        QString selected;
    } cases[] = {
        {"alpha", "alpha"},
        {"Beta", "Beta"},
        // No row of that name: the last row of the table.
        {"ALPHA", "Beta"},
        {"", "Beta"},
    };
    for (const Case& c : cases) {
        settings.DVD_Template = c.setting;
        const TemplateList list = template_list(TemplateCategory::dvd);
        EXPECT_EQ(list.names, (QStringList{"alpha", "Beta", "Beta", "Zeta"}));
        EXPECT_EQ(list.papers, (QStringList{"8 1/2 x 11", "A4, 210 x 297 mm", "A5, 148 x 210 mm", "8 1/2 x 14"}));
        EXPECT_TRUE(list.has_selection);
        EXPECT_EQ(list.selected, c.selected) << c.setting.toStdString();
    }
    // The fallback to the last row needs a row: with an empty table the named setting selects
    // nothing.
    settings.VHS_Template = "Generic VHS";
    const TemplateList empty = template_list(TemplateCategory::vhs);
    EXPECT_TRUE(empty.names.isEmpty());
    EXPECT_FALSE(empty.has_selection);
}

TEST(TemplateListCaptions, OnePerCategoryInDialogOrder)
{
    QStringList captions;
    for (const TemplateCategoryInfo& c : template_categories())
        captions << template_list_caption(c.category);
    // Comparing whole lists pins the wording, the number and the order of the captions, since they
    // are gathered in the order of template_categories().
    EXPECT_EQ(captions,
              (QStringList{"CD\\DVD Disc Label", "CD\\VCD Jewel Case", "DVD Case Cover",
                           "DVD (No Fold / Single) In-Lay", "Mini-Disc Case", "VHS Ful Case Cover", "ZIP Disc Case"}));
}

}  // namespace
