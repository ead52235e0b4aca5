/*
 * Tests the check marks of the Cover Templates menu and the number code that is written to and
 * read back from them. A test usually sets marks with tick(), calls set_cover_template() or
 * get_cover_template(), and compares the result with ticked_items(). The menu's item table is also
 * held against the cover type and case size tables, so that the three agree. The menu, settings
 * and paper_class are shared state reached from every test, which is why the table-driven tests
 * set what they depend on again for each row.
 */
#include "app/settings.h"
#include "covers/cover_templates_menu.h"
#include "covers/covers_fixture.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>

namespace {

using M = CoverMenuItem;

// Walks the enum values upwards from 0, so the list comes out in menu order whatever order the
// marks were set in. An expected list must be in that order too.
QList<M> ticked_items()
{
    QList<M> items;
    for (int i = 0; i < cover_menu_item_count; ++i) {
        if (cover_templates_menu().checked(M(i)))
            items.append(M(i));
    }
    return items;
}

void tick(const QList<M>& items)
{
    // set_checked() only adds to what is there, so without this the marks of one table row would
    // still be set in the next.
    cover_templates_menu().clear_checks();
    for (M item : items)
        cover_templates_menu().set_checked(item, true);
}

using CoverTemplatesMenuTest = CoversFixture;

TEST_F(CoverTemplatesMenuTest, SixteenItemsInMenuOrderStandForTheCoverTypes)
{
    const QList<CoverMenuItemInfo>& items = cover_menu_items();
    ASSERT_EQ(items.size(), cover_menu_item_count);
    // The position in this array is at once the table index and the enum value, so moving an item
    // in only one of the places fails here.
    const char* names[] = {"mnu_mode_disc",      "mnu_mode_jewel",       "mnu_mode_dvd_full",
                           "mnu_mode_case_1",    "mnu_mode_case_3",      "mnu_mode_case_5",
                           "mnu_mode_case_7",    "mnu_mode_dvd_no_fold", "mnu_mode_dvd_single_fold",
                           "mnu_mode_dvd_split", "mnu_mode_dvd_back",    "mnu_mode_dvd_front",
                           "mnu_mode_dvd_txt",   "mnu_mode_mini_case",   "mnu_mode_vhs_full",
                           "mnu_mode_zip_case"};
    for (int i = 0; i < cover_menu_item_count; ++i) {
        EXPECT_EQ(items.at(i).name, names[i]);
        EXPECT_EQ(items.at(i).item, M(i));
        // Compares addresses: the lookup has to return the table's own entry, not an equal copy.
        EXPECT_EQ(&cover_menu_item_info(M(i)), &items.at(i));
    }
    // Every type is shown by an item that stands for it (the DVD full cover by
    // its submenu, whose case-size items stand for it with a case size).
    for (const CoverType& t : cover_types()) {
        const CoverMenuItemInfo& info = cover_menu_item_info(t.menu_item);
        if (t.mode == "DVD Full Cover")
            EXPECT_EQ(info.name, "mnu_mode_dvd_full");
        else
            EXPECT_EQ(info.mode, t.mode) << t.mode.toStdString();
    }
    for (const CaseSize& c : case_sizes()) {
        EXPECT_EQ(cover_menu_item_info(c.menu_item).mode, "DVD Full Cover");
        EXPECT_EQ(cover_menu_item_info(c.menu_item).case_type, c.case_type);
    }
    int commands = 0;
    for (const CoverMenuItemInfo& info : items)
        commands += info.has_command ? 1 : 0;
    // Sixteen items less the two that only open a submenu, mnu_mode_dvd_full and
    // mnu_mode_dvd_split.
    EXPECT_EQ(commands, 14);
    EXPECT_TRUE(cover_menu_item_info(M::mnu_mode_dvd_txt).has_command);
    EXPECT_FALSE(cover_menu_item_info(M::mnu_mode_dvd_full).has_command);
    EXPECT_FALSE(cover_menu_item_info(M::mnu_mode_dvd_split).has_command);
}

// With several marks set, the position in the menu decides, not the order of ticking: jewel case
// is ticked after 1 or 2 discs, yet the code is 2 and not 1. Code 0 is ambiguous, as it comes from
// the disc label, from items without a code and from an empty menu.
TEST_F(CoverTemplatesMenuTest, GetCoverTemplateTakesTheLastTickedCodeItem)
{
    struct Case {
        const char* what;
        QList<M> ticked;
        int code;
    } cases[] = {
        {"nothing ticked", {}, 0},
        {"VHS cover", {M::mnu_mode_vhs_full}, 0},
        {"text cover", {M::mnu_mode_dvd_txt}, 0},
        {"disc label", {M::mnu_mode_disc}, 0},
        {"jewel case", {M::mnu_mode_jewel}, 1},
        {"1 or 2 discs", {M::mnu_mode_case_1}, 2},
        {"3 discs", {M::mnu_mode_case_3}, 3},
        {"4 or 5 discs", {M::mnu_mode_case_5}, 4},
        {"6 or 7 discs", {M::mnu_mode_case_7}, 5},
        {"1 or 2 and 3 discs", {M::mnu_mode_case_1, M::mnu_mode_case_3}, 3},
        {"jewel and 1 or 2 discs", {M::mnu_mode_case_1, M::mnu_mode_jewel}, 2},
        {"7 and disc", {M::mnu_mode_case_7, M::mnu_mode_disc}, 5},
        {"submenu only", {M::mnu_mode_dvd_full}, 0},
    };
    for (const Case& c : cases) {
        tick(c.ticked);
        EXPECT_EQ(get_cover_template(), c.code) << c.what;
        QList<M> expected = c.ticked;
        // Rows may list items in ticking order, such as case 7 before disc, while ticked_items()
        // reports menu order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ticked_items(), expected) << c.what << ": reading changes nothing";
    }
}

TEST_F(CoverTemplatesMenuTest, SetCoverTemplateTicksTheItemOfACodeAndUnticksNothing)
{
    struct Case {
        const char* what;
        QList<M> before;
        // Whole numbers from 0 to 5 count, also as a double or as text with blanks around it.
        // Anything else leaves the marks alone; false in particular is not read as 0, which would
        // tick the disc label.
        QVariant value;
        QList<M> after;
        int code;  // get_cover_template afterwards
    } cases[] = {
        {"3 while 1 or 2 is ticked", {M::mnu_mode_case_1}, 3, {M::mnu_mode_case_1, M::mnu_mode_case_3}, 3},
        {"1 while 1 or 2 is ticked", {M::mnu_mode_case_1}, 1, {M::mnu_mode_jewel, M::mnu_mode_case_1}, 2},
        {"0 on nothing", {}, 0, {M::mnu_mode_disc}, 0},
        {"5", {M::mnu_mode_vhs_full}, 5, {M::mnu_mode_case_7, M::mnu_mode_vhs_full}, 5},
        {"2 as a double", {}, 2.0, {M::mnu_mode_case_1}, 2},
        {"4 as a text", {}, QStringLiteral("4"), {M::mnu_mode_case_5}, 4},
        {"4 as a text with blanks", {}, QStringLiteral(" 4 "), {M::mnu_mode_case_5}, 4},
        {"6", {M::mnu_mode_case_1}, 6, {M::mnu_mode_case_1}, 2},
        {"-1", {}, -1, {}, 0},
        {"2.5", {}, 2.5, {}, 0},
        {"a text that is no number", {}, QStringLiteral("three"), {}, 0},
        {"the empty text", {}, QString(), {}, 0},
        {"an empty value", {}, QVariant(), {}, 0},
        {"a Boolean", {}, false, {}, 0},
    };
    for (const Case& c : cases) {
        tick(c.before);
        // Known values set before the call, so that the checks below can show that ticking by code
        // changes neither the cover type, the case size nor the paper class.
        settings.Mode = "VHS Full Cover";
        settings.Case_Type = "";
        paper_class = 1;
        set_cover_template(c.value);
        // Not sorted here, so the after lists must be written in menu order.
        EXPECT_EQ(ticked_items(), c.after) << c.what;
        EXPECT_EQ(get_cover_template(), c.code) << c.what;
        EXPECT_EQ(settings.Mode, "VHS Full Cover") << c.what;
        EXPECT_EQ(settings.Case_Type, "") << c.what;
        EXPECT_EQ(paper_class, 1) << c.what;
    }
}

TEST_F(CoverTemplatesMenuTest, SetCoverTemplateReadsTextsInTheUsersLocale)
{
    const QLocale saved;
    // German uses the comma as decimal sign, so "3,0" is the whole number 3.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    set_cover_template(QStringLiteral("3,0"));
    EXPECT_EQ(get_cover_template(), 3);
    // The default locale belongs to the whole process and would reach later tests. The check above
    // is an EXPECT, so this line runs even when it fails.
    QLocale::setDefault(saved);
}

TEST_F(CoverTemplatesMenuTest, ListenerHearsEveryCheckMark)
{
    QList<QPair<M, bool>> heard;
    cover_templates_menu().set_listener([&](M item, bool checked) { heard.append({item, checked}); });
    set_cover_template(1);
    cover_templates_menu().set_checked(M::mnu_mode_jewel, false);
    // 9 is no template code, so no mark changes and the listener must hear nothing.
    set_cover_template(9);
    EXPECT_EQ(heard, (QList<QPair<M, bool>>{{M::mnu_mode_jewel, true}, {M::mnu_mode_jewel, false}}));
    heard.clear();
    cover_templates_menu().clear_checks();
    // Clearing reports each item, ticked or not: the jewel mark was already removed, yet sixteen
    // calls are expected.
    EXPECT_EQ(heard.size(), cover_menu_item_count);
    // The listener holds a reference to the local list heard, so it has to be removed before the
    // list goes away.
    cover_templates_menu().set_listener({});
}

}  // namespace
