/*
 * Tests the lookup tables behind the covers: from a cover type's text to its category, paper
 * class, image arrangement and menu item, and from a template category to its settings keys,
 * defaults and fields. The expected tables are written out in full and compared by position as
 * well as by lookup, so a changed order fails just like a changed value. Lookups need the exact
 * text; a miss gives a null pointer, an empty optional or, for the arrangement, the number 3. Only
 * the category table test changes the global settings, and it puts a fresh record back at the end.
 */
#include "app/settings.h"
#include "app/settings_file.h"
#include "covers/cover_templates_menu.h"
#include "covers/cover_types.h"
#include "covers/template_categories.h"

#include <gtest/gtest.h>

namespace {

using C = TemplateCategory;
using M = CoverMenuItem;

TEST(CoverTypes, ElevenTypesWithTheirCategoryPaperClassAndArrangement)
{
    struct Case {
        const char* mode;
        // Empty for the DVD text cover, which is a known type without a category. An empty
        // category therefore does not prove that a text is unknown; find_cover_type() does tell
        // the two apart.
        std::optional<C> category;
        std::optional<std::int16_t> paper_class;  // with no case size: laid out as 1 or 2 discs
        std::int16_t arrangement;
        M item;
    } cases[] = {
        {"DVD Full Cover", C::dvd, 1, 0, M::mnu_mode_dvd_full},
        {"DVD Split Cover (Spline w/ Front)", C::dvd, 1, 1, M::mnu_mode_dvd_front},
        {"DVD Split Cover (Spline w/ Back)", C::dvd, 1, 1, M::mnu_mode_dvd_back},
        {"DVD Text Cover", std::nullopt, 1, 2, M::mnu_mode_dvd_txt},
        {"DVD No Fold In-Lay", C::inlay, 0, 0, M::mnu_mode_dvd_no_fold},
        {"DVD Single Fold In-Lay", C::inlay, 1, 0, M::mnu_mode_dvd_single_fold},
        {"CD\\DVD Disc Label", C::disc, 0, 1, M::mnu_mode_disc},
        {"CD\\VCD Jewel Case", C::jewel, 1, 1, M::mnu_mode_jewel},
        {"Mini-Disc Case", C::minidisc_jewel, 0, 0, M::mnu_mode_mini_case},
        {"VHS Full Cover", C::vhs, 1, 0, M::mnu_mode_vhs_full},
        {"ZIP Disc Case", C::zipdisc, 0, 0, M::mnu_mode_zip_case},
    };
    // Stops the test on a different size, since the loop indexes both tables with the same i.
    ASSERT_EQ(cover_types().size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(cover_types().at(i).mode, c.mode) << "table order";
        const CoverType* t = find_cover_type(c.mode);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->category, c.category);
        EXPECT_EQ(cover_category(c.mode), c.category);
        // Class 0 is a real class and differs from an empty optional, which stands for an unknown
        // type.
        EXPECT_EQ(paper_class_of(c.mode, QString()), c.paper_class);
        EXPECT_EQ(image_arrangement(c.mode), c.arrangement);
        EXPECT_EQ(t->menu_item, c.item);
    }
}

TEST(CoverTypes, TextsMatchOnlyExactly)
{
    // Near misses in letter case, outer blanks, slash direction and hyphen, and the empty text.
    const char* not_types[] = {"dvd full cover",    "DVD FULL COVER", "DVD Full Cover ", " DVD Full Cover",
                               "CD/DVD Disc Label", "Zip Disc Case",  "Mini Disc Case",  ""};
    for (const char* text : not_types) {
        SCOPED_TRACE(text);
        EXPECT_EQ(find_cover_type(text), nullptr);
        EXPECT_EQ(cover_category(text), std::nullopt);
        // The case size given here is a valid one, so it is the unknown type alone that leaves the
        // result empty.
        EXPECT_EQ(paper_class_of(text, "1 or 2 Disc Case"), std::nullopt);
        // 3 lies outside the 0 to 2 that the known types use, so it marks a miss.
        EXPECT_EQ(image_arrangement(text), 3);
    }
    EXPECT_EQ(find_case_size("3 disc case"), nullptr);
    EXPECT_EQ(find_case_size(""), nullptr);
}

// The template code cannot be worked out from the paper class: 4 or 5 discs and 6 or 7 discs share
// class 3 but have codes 4 and 5.
TEST(CoverTypes, CaseSizesGiveClassAndCaseTemplateCode)
{
    struct Case {
        const char* case_type;
        std::int16_t paper_class;
        std::int16_t code;
        M item;
    } cases[] = {
        {"1 or 2 Disc Case", 1, 2, M::mnu_mode_case_1},
        {"3 Disc Case", 2, 3, M::mnu_mode_case_3},
        {"4 or 5 Disc Case", 3, 4, M::mnu_mode_case_5},
        {"6 or 7 Disc Case", 3, 5, M::mnu_mode_case_7},
    };
    ASSERT_EQ(case_sizes().size(), 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.case_type);
        const CaseSize* s = find_case_size(c.case_type);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->paper_class, c.paper_class);
        EXPECT_EQ(s->template_code, c.code);
        EXPECT_EQ(s->menu_item, c.item);
        EXPECT_EQ(paper_class_of("DVD Full Cover", c.case_type), c.paper_class);
    }
}

// find_case_size() returns null for these texts, but the DVD full cover still gets a class, that
// of 1 or 2 discs. So "3 disc case" in small letters gives 1, where the exact "3 Disc Case" gives
// 2.
TEST(CoverTypes, DvdFullCoverWithAnUnknownCaseSizeHasClassOne)
{
    for (const char* case_type : {"", "3 disc case", "8 Disc Case"})
        EXPECT_EQ(paper_class_of("DVD Full Cover", case_type), 1) << case_type;
    // The case size matters only to the DVD full cover.
    EXPECT_EQ(paper_class_of("ZIP Disc Case", "6 or 7 Disc Case"), 0);
    // With the DVD full cover the same case size would give class 3.
    EXPECT_EQ(paper_class_of("VHS Full Cover", "6 or 7 Disc Case"), 1);
}

TEST(TemplateCategories, SevenCategoriesWithTheirKeysAndSettings)
{
    struct Case {
        C category;
        const char* type_key;
        const char* paper_key;
        const char* default_template;
        const char* default_paper;
        // Pointers to members name a field without tying it to an object, so one row serves both
        // the copy of the defaults and the live settings below.
        QString SettingsRecord::*template_field;
        QString SettingsRecord::*paper_field;
    } cases[] = {
        {C::disc, "Disc_Template", "Disc_Paper", "Avery [US] Regular", "8 1/2 x 11", &SettingsRecord::Disc_Template,
         &SettingsRecord::Disc_Paper},
        {C::jewel, "Jewel_Template", "Jewel_Paper", "Avery [US] Regular", "8 1/2 x 11", &SettingsRecord::Jewel_Template,
         &SettingsRecord::Jewel_Paper},
        {C::dvd, "DVD_Template", "DVD_Paper", "Alpha Single DVD Case [Legal]", "8 1/2 x 14",
         &SettingsRecord::DVD_Template, &SettingsRecord::DVD_Paper},
        {C::inlay, "Inlay_Template", "Inlay_Paper", "No Fold Inlay", "8 1/2 x 11", &SettingsRecord::Inlay_Template,
         &SettingsRecord::Inlay_Paper},
        {C::minidisc_jewel, "MiniDisc_Jewel_Template", "MiniDisc_Jewel_Paper", "Generic Mini-Disc Case", "8 1/2 x 11",
         &SettingsRecord::MiniDisc_Jewel_Template, &SettingsRecord::MiniDisc_Jewel_Paper},
        {C::vhs, "VHS_Template", "VHS_Paper", "Generic VHS", "8 1/2 x 11", &SettingsRecord::VHS_Template,
         &SettingsRecord::VHS_Paper},
        {C::zipdisc, "ZipDisc_Template", "ZipDisc_Paper", "Generic Zip Cover", "8 1/2 x 11",
         &SettingsRecord::ZipDisc_Template, &SettingsRecord::ZipDisc_Paper},
    };
    // The defaults here are the settings reader's defaults.
    parse_settings(std::nullopt);
    // A copy of what the reader fills in when it is given no settings text.
    const SettingsRecord defaults = settings;
    ASSERT_EQ(template_categories().size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.type_key);
        const TemplateCategoryInfo& info = category_info(c.category);
        EXPECT_EQ(template_categories().at(i).category, c.category) << "dialog order";
        EXPECT_EQ(info.type_key, c.type_key);
        EXPECT_EQ(info.paper_key, c.paper_key);
        EXPECT_EQ(info.default_template, c.default_template);
        EXPECT_EQ(info.default_paper, c.default_paper);
        // The default is held in the category table and also comes from the settings reader; a
        // change to one alone fails here.
        EXPECT_EQ(defaults.*(c.template_field), c.default_template);
        EXPECT_EQ(defaults.*(c.paper_field), c.default_paper);
        EXPECT_EQ(category_of_type_key(c.type_key), c.category);
        // Compares addresses, because equal texts would prove little: disc and jewel share the
        // same default template, and six categories share the paper "8 1/2 x 11". The returned
        // reference has to be the category's own field in the global settings.
        EXPECT_EQ(&template_setting(c.category), &(settings.*(c.template_field)));
        EXPECT_EQ(&paper_setting(c.category), &(settings.*(c.paper_field)));
    }
    // Removes the values that parse_settings() put into the global record, so later tests do not
    // start with them.
    settings = SettingsRecord{};
}

TEST(TemplateCategories, TypeKeysMatchOnlyExactly)
{
    // Besides letter case and a trailing blank, these cover a key cut short, "DVD", and one with
    // its middle part left out, "MiniDisc_Template".
    for (const char* text : {"dvd_template", "DVD_TEMPLATE", "DVD_Template ", "DVD", "MiniDisc_Template", ""})
        EXPECT_EQ(category_of_type_key(text), std::nullopt) << text;
}

}  // namespace
