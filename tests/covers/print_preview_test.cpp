// The print preview without its window: the papers of each cover type, the
// box of each paper in both orientations and the window around it, the
// paper fixed to the disc label's and the jewel case's template, the chosen
// paper kept for the next preview, and the drawing through the renderers
// with no question and no lines.

#include "app/settings.h"
#include "covers/cover_placement.h"
#include "covers/cover_print_fixture.h"
#include "covers/test_services.h"
#include "covers/cover_types.h"
#include "covers/mod_templates.h"
#include "covers/paper_sizes.h"
#include "covers/preview_paper.h"
#include "covers/print_preview.h"
#include "covers/text_cover.h"

#include <gtest/gtest.h>

namespace {

using C = TemplateCategory;

// These strings serve both as entries in the preview's paper list and as the paper of a template,
// so the tests compare them exactly, spaces and commas included. Sorted as text, 11 x 17 comes
// before 8 1/2 x 11 because 1 sorts before 8, and the A papers follow the digits.
const QString k11x17 = QStringLiteral("11 x 17");
const QString kLetter = QStringLiteral("8 1/2 x 11");
const QString kLegal = QStringLiteral("8 1/2 x 14");
const QString kA3 = QStringLiteral("A3, 297 x 420 mm");
const QString kA4 = QStringLiteral("A4, 210 x 297 mm");
const QString kA5 = QStringLiteral("A5, 148 x 210 mm");

// Adds to the printing fixture a filled DVD cover and one legal-paper template. Settings, the
// paper class, the open cover and the preview paper are state outside the PrintPreview object, so
// a test sets them up before calling load().
class Preview : public CoverPrintFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, since the filling and the template below work on what the
        // fixture provides.
        CoverPrintFixture::SetUp();
        fill_cover();
        cover.cover_type = QStringLiteral("DVD");
        // The 7.25 and 10.75 are the cover's height and width. At 480 preview units to the inch, a
        // third of 1440 twips, they give the 3480 and 5160 that later tests expect.
        add_template(C::dvd, {QStringLiteral("Alpha Single DVD Case [Legal]"),
                              {"5.375", "3.625", "7.25", "10.75", "0", "0", "0", "0", "0", "0"},
                              kLegal});
    }

    // Mode, Case_Type and the paper class they give, as the Cover Templates
    // menu sets them, and the window laid out for them.
    void set_type(const QString& mode, const QString& case_type = {})
    {
        // The type is stored in three places: the settings, the paper class and the cover's own
        // layout. They have to agree here, because a preview takes its drawing from the layout, as
        // the last test shows by setting them apart. A type without a paper class gets class 0.
        settings.Mode = mode;
        settings.Case_Type = case_type;
        paper_class = paper_class_of(mode, case_type).value_or(0);
        cover.set_layout(mode, case_type);
    }
};

TEST_F(Preview, EachCoverTypeOffersThePapersOfItsClassInTextOrder)
{
    struct Case {
        QString mode;
        QString case_type;
        QStringList papers;
    };
    // The shorter lists are the full one with papers taken out: five lacks A5, four also lacks
    // letter, and three also lacks A4. QStringList equality covers the order as well as the
    // contents.
    const QStringList six = {k11x17, kLetter, kLegal, kA3, kA4, kA5};
    const QStringList five = {k11x17, kLetter, kLegal, kA3, kA4};
    const QStringList four = {k11x17, kLegal, kA3, kA4};
    const QStringList three = {k11x17, kLegal, kA3};
    const Case cases[] = {
        {cover_mode::disc_label, {}, six},
        {cover_mode::dvd_no_fold_inlay, {}, six},
        {cover_mode::minidisc_case, {}, six},
        {cover_mode::zip_disc_case, {}, six},
        {cover_mode::jewel_case, {}, five},
        {cover_mode::dvd_single_fold_inlay, {}, five},
        {cover_mode::dvd_split_back, {}, five},
        {cover_mode::dvd_split_front, {}, five},
        {cover_mode::dvd_text_cover, {}, five},
        {cover_mode::vhs_full_cover, {}, five},
        {cover_mode::dvd_full_cover, case_size::one_or_two, five},
        {cover_mode::dvd_full_cover, case_size::three, four},
        {cover_mode::dvd_full_cover, case_size::four_or_five, three},
        {cover_mode::dvd_full_cover, case_size::six_or_seven, three},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.mode + " " + c.case_type).toStdString());
        set_type(c.mode, c.case_type);
        // The list is checked twice, once straight from the class and once through a loaded
        // preview, so a failure shows whether the table or the loading is at fault.
        EXPECT_EQ(preview_papers(paper_class), c.papers);
        PrintPreview preview(window());
        preview.load();
        EXPECT_EQ(preview.papers(), c.papers);
    }
}

TEST_F(Preview, BoxSizesInBothOrientationsAndTheWindowAroundThem)
{
    struct Case {
        int code;
        QSize portrait;
    };
    // Letter and legal come out at 500 units to the inch, so 8.5 x 14 gives 4250 x 7000. The two
    // largest sheets are fitted to a long side of 7000 instead: 11 x 17 is 7000 * 11 / 17 = 4529
    // wide, and A3 is 7000 * 297 / 420 = 4950.
    const Case cases[] = {
        {1, {4250, 5500}}, {5, {4250, 7000}},  {8, {4950, 7000}},
        {9, {4250, 6010}}, {11, {2995, 4250}}, {17, {4529, 7000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(preview_box_size(c.code, true), c.portrait);
        // The second argument is true for portrait. Landscape is the same box with its sides
        // swapped, with no rounding of its own.
        EXPECT_EQ(preview_box_size(c.code, false), c.portrait.transposed());
    }
    // Codes between and beyond the known ones, zero and a negative one included, give an empty
    // result instead of some default box.
    for (int other : {0, 2, 3, 7, 10, 12, -1, 32767})
        EXPECT_FALSE(preview_box_size(other, false)) << other;

    // For this box the first figure is the box width plus 480 (7000 to 7480), the second the box
    // height plus 1520 (4529 to 6049), and the last the box height plus 620 (5149).
    const PreviewWindowSize w = preview_window_size({7000, 4529});
    EXPECT_EQ(w, (PreviewWindowSize{7480, 6049, 5990, 5149}));
}

// A full cover is not tied to its template's paper: the template from SetUp is on legal, yet the
// 11 x 17 held in Paper_Size stays selected and the list stays unlocked.
TEST_F(Preview, SixOrSevenDiscCaseOnElevenBySeventeen)
{
    set_type(cover_mode::dvd_full_cover, case_size::six_or_seven);
    settings.Paper_Size = 17;
    PrintPreview preview(window());
    preview.load();
    EXPECT_EQ(preview.papers(), QStringList({k11x17, kLegal, kA3}));
    EXPECT_EQ(preview.selected_paper(), k11x17);
    EXPECT_FALSE(preview.locked());
    EXPECT_EQ(preview.box(), QSize(7000, 4529));
    EXPECT_EQ(preview.window(), (PreviewWindowSize{7480, 6049, 5990, 5149}));
    // The shared preview paper has to take the size of the box, since the holders' rectangles are
    // measured on it.
    EXPECT_EQ(preview_paper().width(), 7000);
    EXPECT_EQ(preview_paper().height(), 4529);
    EXPECT_TRUE(previewing);
    EXPECT_TRUE(log_lines.contains("Show Print Preview"));
}

TEST_F(Preview, DiscLabelAndJewelCaseAreLockedToTheirTemplatesPaper)
{
    struct Case {
        const char* name;
        QString mode;
        C category;
        QString paper;     // of the selected template
        QString selected;  // in the list; empty: none
        int code;          // Paper_Size afterwards
        QSize box;
    };
    // The code and the box follow the template's paper even where the list cannot select it. A5 is
    // missing from the jewel case's five papers, so the selection is empty while Paper_Size
    // becomes 11. All four boxes are portrait.
    const Case cases[] = {
        {"disc label on letter", cover_mode::disc_label, C::disc, kLetter, kLetter, 1, {4250, 5500}},
        {"jewel case on A4", cover_mode::jewel_case, C::jewel, kA4, kA4, 9, {4250, 6010}},
        // Not offered for the jewel case: shown all the same, nothing
        // selected.
        {"jewel case on A5", cover_mode::jewel_case, C::jewel, kA5, {}, 11, {2995, 4250}},
        // The empty paper prints on legal.
        {"disc label without a paper", cover_mode::disc_label, C::disc, QString(), {}, 5, {4250, 7000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The templates of the previous pass, and the one from SetUp, must go, or a row of the
        // same category could be picked in place of this pass's own.
        clear_all_templates();
        // This row is on A3, whose code 8 and box 4950 x 7000 appear in none of the cases, so
        // picking it by mistake fails the test.
        add_template(c.category, {QStringLiteral("Other"), {"2", "5", "4", "4", "2", "0.5", "4", "4", "4", "1"}, kA3});
        add_template(c.category, {QStringLiteral("Chosen"),
                                  {"2.25", "5", "4.5", "4.5", "2.25", "0.5", "4.5", "4.5", "4.5", "1.6"},
                                  c.paper});
        // No case expects 17, so the code found after load() must have been written by the preview
        // and cannot be a leftover.
        settings.Paper_Size = 17;
        set_type(c.mode);
        PrintPreview preview(window());
        preview.load();
        EXPECT_TRUE(preview.locked());
        EXPECT_EQ(preview.selected_paper(), c.selected);
        EXPECT_EQ(settings.Paper_Size, c.code);
        EXPECT_EQ(preview.box(), c.box);
        EXPECT_EQ(c.mode == cover_mode::disc_label ? preview.disc_template : preview.jewel_template, "Chosen");
        // The label or the pieces are drawn on the fixed paper.
        EXPECT_FALSE(preview_paper().holder(CoverImage::left).picture.isNull());
    }
}

TEST_F(Preview, DiscLabelWithoutItsTemplateTakesTheLastRow)
{
    // The two rows differ in paper so that the box tells them apart: A4 would give 4250 x 6010,
    // letter gives 4250 x 5500.
    add_template(C::disc, {QStringLiteral("First"), {"2.25", "5", "4.5", "4.5"}, kA4});
    add_template(C::disc, {QStringLiteral("Last"), {"2.25", "5", "4.5", "4.5"}, kLetter});
    // A name that matches neither row, so the lookup by name fails and the fallback decides.
    settings.Disc_Template = QStringLiteral("Gone");
    set_type(cover_mode::disc_label);
    PrintPreview preview(window());
    preview.load();
    EXPECT_EQ(preview.disc_template, "Last");
    EXPECT_EQ(preview.selected_paper(), kLetter);
    EXPECT_EQ(preview.box(), QSize(4250, 5500));
}

TEST_F(Preview, MiniDiscCaseOnA5)
{
    // The template names letter, but this type is not locked to it, so the user can still choose
    // A5. The side of 2.75 inches becomes 2.75 * 480 = 1320 units.
    add_template(C::minidisc_jewel, {QStringLiteral("Mini"), {"1.375", "1.375", "2.75", "2.75"}, kLetter});
    set_type(cover_mode::minidisc_case);
    // Starting from letter makes the later 11 the work of choose_paper(), which stores the code,
    // resizes the box and draws again without another load().
    settings.Paper_Size = 1;
    PrintPreview preview(window());
    preview.load();
    preview.choose_paper(kA5);
    EXPECT_EQ(settings.Paper_Size, 11);
    EXPECT_EQ(preview.selected_paper(), kA5);
    EXPECT_EQ(preview.box(), QSize(4250, 2995));
    // Centred on the new box at a third of its printed size; 837.5 goes to
    // the even 838.
    EXPECT_EQ(preview_paper().holder(CoverImage::full).rect, QRectF(1465, 838, 1320, 1320));
}

TEST_F(Preview, PaperChosenForAVhsCoverStaysForTheNextPreview)
{
    add_template(C::vhs, {QStringLiteral("Generic VHS"), {"4.75", "3.75", "7.5", "9.5"}, kLetter});
    set_type(cover_mode::vhs_full_cover);
    settings.Paper_Size = 5;
    {
        // The inner block ends this preview's life before the next ones are built, so what they
        // find of the chosen paper can only come from the settings.
        PrintPreview preview(window());
        preview.load();
        ASSERT_EQ(preview.selected_paper(), kLegal);
        preview.choose_paper(kA4);
        // Closing clears the previewing flag but must leave the paper code alone, which the check
        // after the block confirms.
        preview.close();
        EXPECT_FALSE(previewing);
    }
    EXPECT_EQ(settings.Paper_Size, 9);

    struct Next {
        QString mode;
        QString case_type;
        QString selected;
        QSize box;
    };
    const Next next[] = {
        {cover_mode::dvd_full_cover, case_size::one_or_two, kA4, {6010, 4250}},
        {cover_mode::zip_disc_case, {}, kA4, {6010, 4250}},
        // A class without A4 shows the sheet all the same, with nothing
        // selected until the user chooses.
        {cover_mode::dvd_full_cover, case_size::four_or_five, {}, {6010, 4250}},
    };
    for (const Next& n : next) {
        SCOPED_TRACE((n.mode + " " + n.case_type).toStdString());
        set_type(n.mode, n.case_type);
        // Set again in each pass so that no case depends on what the one before it left behind.
        settings.Paper_Size = 9;
        PrintPreview preview(window());
        preview.load();
        EXPECT_EQ(preview.selected_paper(), n.selected);
        EXPECT_EQ(preview.box(), n.box);
        // Loading must not overwrite the stored code even when the class does not offer the paper;
        // otherwise passing through such a type would lose the user's choice.
        EXPECT_EQ(settings.Paper_Size, 9);
    }
}

TEST_F(Preview, UntestedTemplateAsksNothingAndNoLineIsDrawn)
{
    clear_all_templates();
    // The closing "False" marks the template as untested, the condition under which printing would
    // ask a question. The list of prompts must therefore stay empty.
    add_template(C::dvd, {QStringLiteral("Untested"), {"5.375", "3.625", "7.25", "10.75"}, kLegal, "False"});
    set_type(cover_mode::dvd_full_cover, case_size::one_or_two);
    // Both kinds of line are switched on so that the empty printer log below means something: with
    // the settings off there would be nothing to draw anyway.
    settings.CutLines = true;
    settings.FoldLines = true;
    settings.Paper_Size = 5;
    PrintPreview preview(window());
    preview.load();
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_FALSE(print_cancelled);
    // Legal landscape: the cover at a third of its size, centred.
    EXPECT_EQ(preview_paper().holder(CoverImage::full).rect, QRectF(920, 385, 5160, 3480));
    // The printer is never touched.
    EXPECT_TRUE(recording.log().isEmpty());
}

TEST_F(Preview, TextCoverIsCentredOnTheLetterBox)
{
    // The text cover's renderer must be in place before load() draws, and it is held in a local so
    // that it lasts through the checks.
    const ScopedProvider<CoverServices> services(std::make_unique<TextCoverRendering>());
    set_type(cover_mode::dvd_text_cover);
    settings.Paper_Size = 1;
    PrintPreview preview(window());
    preview.load();
    EXPECT_EQ(preview.box(), QSize(5500, 4250));
    // Letter landscape is 5500 x 4250, so the left edge is (5500 - 5160) / 2 = 170 and the top
    // (4250 - 3480) / 2 = 385.
    EXPECT_EQ(preview_paper().holder(CoverImage::full).rect, QRectF(170, 385, 5160, 3480));
    EXPECT_FALSE(preview_paper().holder(CoverImage::full).picture.isNull());
}

TEST_F(Preview, LoadStartsWithEmptyImagesAtTheirDesignPlaces)
{
    // A leftover picture at an odd place stands for an earlier preview on the shared paper.
    // Without a reset in load() it would still be there when the right holder is checked.
    preview_paper().place(CoverImage::right, QImage(4, 4, QImage::Format_RGB32), QRectF(1, 2, 3, 4));
    // A type without a renderer leaves the three images as loaded.
    set_type(QStringLiteral("No Such Cover"));
    settings.Paper_Size = 1;
    PrintPreview preview(window());
    preview.load();
    EXPECT_EQ(preview_paper().holder(CoverImage::full).rect, QRectF(120, 0, 1935, 1215));
    EXPECT_EQ(preview_paper().holder(CoverImage::left).rect, QRectF(240, 120, 855, 855));
    EXPECT_EQ(preview_paper().holder(CoverImage::right).rect, QRectF(1200, 120, 735, 855));
    for (CoverImage which : {CoverImage::full, CoverImage::left, CoverImage::right})
        EXPECT_TRUE(preview_paper().holder(which).picture.isNull());
    // Any other type is shown landscape.
    EXPECT_EQ(preview.box(), QSize(5500, 4250));
}

}  // namespace

namespace {

using PreviewOfItsWindow = Preview;

// The window previewed is laid out for one type while the Cover Templates
// menu last chose another for another window: the preview shows the
// window's own layout, with the papers of its layout and case size and its
// orientation, as File > Print prints it.
TEST_F(PreviewOfItsWindow, TheWindowsLayoutNotTheCurrentTypeChoosesTheDrawing)
{
    struct Case {
        const char* name;
        QString window_mode;
        QString window_case;
        QString current_mode;  // Mode, chosen last for another window
        QStringList papers;
        QSize box;
        CoverImage shown;  // the holder that shows a picture
        QRectF rect;
    };
    const Case cases[] = {
        {"full cover beside a no-fold in-lay",
         cover_mode::dvd_full_cover,
         case_size::three,
         cover_mode::dvd_no_fold_inlay,
         {k11x17, kLegal, kA3, kA4},
         {7000, 4250},
         CoverImage::full,
         {920, 385, 5160, 3480}},
        {"full cover beside a split cover",
         cover_mode::dvd_full_cover,
         case_size::one_or_two,
         cover_mode::dvd_split_back,
         {k11x17, kLetter, kLegal, kA3, kA4},
         {7000, 4250},
         CoverImage::full,
         {920, 385, 5160, 3480}},
        {"split cover beside a full cover",
         cover_mode::dvd_split_back,
         {},
         cover_mode::dvd_full_cover,
         {k11x17, kLetter, kLegal, kA3, kA4},
         {7000, 4250},
         CoverImage::left,
         {920, 385, 2700.228, 3480}},
        {"disc label beside a full cover",
         cover_mode::disc_label,
         {},
         cover_mode::dvd_full_cover,
         {k11x17, kLetter, kLegal, kA3, kA4, kA5},
         {4250, 7000},
         CoverImage::left,
         {1045, 1100, 2160, 2160}},
    };
    // A disc label is locked to its template's paper, so this template has to be on legal for the
    // last case to keep the legal paper the loop expects.
    add_template(
        C::disc,
        {QStringLiteral("Label"), {"2.25", "5", "4.5", "4.5", "2.25", "0.5", "4.5", "4.5", "4.5", "1.625"}, kLegal});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The layout is set directly instead of through set_type(), which would make the window
        // and the current type agree and leave nothing to test.
        cover.set_layout(c.window_mode, c.window_case);
        settings.Mode = c.current_mode;
        // The six or seven disc size offers just three papers, so a preview that wrongly used the
        // current type would show a shorter list than the window's own.
        settings.Case_Type = c.current_mode == cover_mode::dvd_full_cover ? case_size::six_or_seven : QString();
        // The global paper class is deliberately that of the other window. The preview has to work
        // out its own class from the layout for the paper lists to match.
        paper_class = paper_class_of(settings.Mode, settings.Case_Type).value_or(0);
        settings.Paper_Size = 5;
        PrintPreview preview(window());
        preview.load();
        EXPECT_EQ(preview.mode(), c.window_mode);
        EXPECT_EQ(preview.papers(), c.papers);
        EXPECT_EQ(preview.selected_paper(), kLegal);
        EXPECT_EQ(preview.box(), c.box);
        // The split cover starts at the same corner as the full cover, 920 and 385, and is as
        // high, but is 2700.228 wide instead of 5160. The label is centred across the portrait
        // sheet: (4250 - 2160) / 2 = 1045.
        EXPECT_EQ(preview_paper().holder(c.shown).rect, c.rect);
        EXPECT_FALSE(preview_paper().holder(c.shown).picture.isNull());
        EXPECT_TRUE(log_lines.filter("Renderer failed").isEmpty()) << log_lines.join('\n').toStdString();
    }
}

}  // namespace
