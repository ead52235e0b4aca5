// The cover window's geometry rules in twips: the layout of each cover
// type, its guide frame, where a new window opens and where the mouse-move
// rule keeps it.

#include "covers/cover_layouts.h"
#include "covers/cover_types.h"
#include "covers/cover_window_rules.h"

#include <gtest/gtest.h>

namespace {

using R = LayoutRect;
using L = LabelPlace;
using B = ButtonPlace;
using MP = MultiPrintItem;
using WM = WorkModeReset;

TEST(CoverLayouts, EachCoverTypeHasItsWindowPicturesLabelsAndButton)
{
    struct Case {
        QString mode;
        QString case_type;
        QString name;
        int width, height;
        // An empty optional means that the layout does not place that picture. In the rows below a
        // cover has either the full picture alone or the left and right ones together, and the two
        // labels and the button come only with the pair.
        std::optional<R> full, left, right;
        std::optional<L> lbl_left, lbl_right;
        std::optional<B> reverse;
        MP item;
        WM modes;
    };
    // Typed empty values, one for pictures and one for labels, that keep the rows short.
    const std::optional<R> none;
    const std::optional<L> hidden;
    // For the DVD full cover the case size changes only heights: from 1 or 2 discs up to 6 or 7
    // the window shrinks from 6800 to 5998 and the picture from 5803 to 5000. The two split covers
    // share a window size but mirror the panels: the 4500 wide one is on the left for the back and
    // on the right for the front.
    const Case cases[] = {
        {cover_mode::dvd_full_cover, case_size::one_or_two, "DVD full, 1 or 2 discs", 8910, 6800,
         R{121, 481, 8595, 5803}, none, none, hidden, hidden, std::nullopt, MP::shown, WM::none},
        {cover_mode::dvd_full_cover, case_size::three, "DVD full, 3 discs", 8910, 6564, R{121, 481, 8595, 5533}, none,
         none, hidden, hidden, std::nullopt, MP::shown, WM::none},
        {cover_mode::dvd_full_cover, case_size::four_or_five, "DVD full, 4 or 5 discs", 8910, 6281,
         R{121, 481, 8595, 5284}, none, none, hidden, hidden, std::nullopt, MP::shown, WM::none},
        {cover_mode::dvd_full_cover, case_size::six_or_seven, "DVD full, 6 or 7 discs", 8910, 5998,
         R{121, 481, 8595, 5000}, none, none, hidden, hidden, std::nullopt, MP::shown, WM::none},
        {cover_mode::dvd_split_back, case_size::three, "Split, spine with back", 8910, 7038, none,
         R{121, 481, 4500, 5803}, R{4622, 481, 4100, 5803}, L{"Back", 1440, 3000}, L{"Front", 5880, 3000},
         B{6360, 7490}, MP::hidden_unchecked, WM::after_size},
        {cover_mode::dvd_split_front, "", "Split, spine with front", 8910, 7038, none, R{121, 481, 4100, 5803},
         R{4200, 481, 4500, 5803}, L{"Back", 1440, 3000}, L{"Front", 5880, 3000}, B{6360, 7490}, MP::hidden_unchecked,
         WM::after_size},
        {cover_mode::dvd_no_fold_inlay, "", "In-lay", 8532, 6800, R{121, 481, 8200, 5803}, none, none, hidden, hidden,
         std::nullopt, MP::hidden_unchecked, WM::before_window},
        {cover_mode::dvd_single_fold_inlay, "", "In-lay", 8532, 6800, R{121, 481, 8200, 5803}, none, none, hidden,
         hidden, std::nullopt, MP::hidden_unchecked, WM::before_window},
        {cover_mode::disc_label, "", "Disc label", 8362, 5250, none, R{121, 481, 4000, 4000}, R{4151, 481, 4000, 4000},
         L{"Label 1", 1440, 2280}, L{"Label 2", 5880, 2280}, B{4572, 6932}, MP::unchanged, WM::none},
        {cover_mode::jewel_case, "", "Jewel case", 9617, 5250, none, R{121, 481, 4000, 4000}, R{4201, 481, 5205, 4000},
         L{"Front", 1440, 2280}, L{"Back", 6280, 2280}, B{4572, 8200}, MP::unchanged, WM::none},
        {cover_mode::minidisc_case, "", "Mini-disc", 8910, 5947, R{121, 481, 8595, 4950}, none, none, hidden, hidden,
         std::nullopt, MP::hidden_unchecked, WM::after_size},
        {cover_mode::vhs_full_cover, "", "VHS", 8910, 7467, R{121, 481, 8595, 6471}, none, none, hidden, hidden,
         std::nullopt, MP::hidden_unchecked, WM::before_window},
        {cover_mode::zip_disc_case, "", "ZIP", 8910, 5125, R{121, 481, 8595, 4128}, none, none, hidden, hidden,
         std::nullopt, MP::hidden_unchecked, WM::after_size},
        // A case size outside the four texts takes the 1-or-2 layout.
        {cover_mode::dvd_full_cover, "8 Disc Case", "DVD full, 1 or 2 discs", 8910, 6800, R{121, 481, 8595, 5803}, none,
         none, hidden, hidden, std::nullopt, MP::shown, WM::none},
    };
    for (const Case& c : cases) {
        // Adds the cover type and case size to any failure message below, as the checks themselves
        // do not name the row.
        SCOPED_TRACE((c.mode + " / " + c.case_type).toStdString());
        const std::optional<CoverLayout> l = cover_layout(c.mode, c.case_type);
        // An assertion, because the lines below read through the optional. If it fails the whole
        // test ends and later rows are not tried.
        ASSERT_TRUE(l);
        EXPECT_EQ(l->name, c.name);
        EXPECT_TRUE(l->sets_window);
        EXPECT_EQ(l->window_width, c.width);
        EXPECT_EQ(l->window_height, c.height);
        EXPECT_EQ(l->img_full, c.full);
        EXPECT_EQ(l->img_left, c.left);
        EXPECT_EQ(l->img_right, c.right);
        EXPECT_EQ(l->lbl_left, c.lbl_left);
        EXPECT_EQ(l->lbl_right, c.lbl_right);
        EXPECT_EQ(l->cmd_reverse, c.reverse);
        EXPECT_EQ(l->multiprint_item, c.item);
        EXPECT_EQ(l->work_modes, c.modes);
        EXPECT_FALSE(l->shows_text_cover);
        EXPECT_EQ(l->status_panel_width, 5000);
    }
}

// This cover type is the exception to the table above: sets_window is false, so no window size or
// picture place is checked for it.
TEST(CoverLayouts, TextCoverLeavesTheWindowAndShowsItsOwn)
{
    const std::optional<CoverLayout> l = cover_layout(cover_mode::dvd_text_cover, case_size::three);
    ASSERT_TRUE(l);
    EXPECT_FALSE(l->sets_window);
    EXPECT_TRUE(l->shows_text_cover);
    EXPECT_EQ(l->multiprint_item, MP::hidden_unchecked);
    EXPECT_EQ(l->work_modes, WM::before_window);
    EXPECT_EQ(l->status_panel_width, 5000);
}

// The cover type must match letter for letter. Lower case or one space at the end is enough to
// give no layout, and so is an empty text.
TEST(CoverLayouts, AnyOtherTextHasNoLayout)
{
    for (const char* mode : {"", "dvd full cover", "DVD Full Cover ", "CD\\DVD Disc label"})
        EXPECT_FALSE(cover_layout(QString::fromLatin1(mode), case_size::one_or_two)) << mode;
}

TEST(CoverLayouts, GuideFramesByCoverTypeAndCaseSize)
{
    using K = MarkKind;
    struct Case {
        QString mode;
        QString case_type;
        // Empty means that no frame is set at all, which differs from a frame whose marks are
        // hidden, as the no-fold in-lay has.
        std::optional<GuideFrame> frame;
    };
    const GuideMark hidden{K::hidden, 0};
    // Shared by more than the 1-or-2 case: the split covers and the text cover take it too. A
    // split back cover with a 3-disc case still gets this frame, while the full cover with that
    // case has its own.
    const GuideFrame one_or_two{8700, 6270, {K::tick, 4175}, {K::tick, 4625}};
    // The DVD full cover's ticks lie evenly around 4400 and move apart as the case gets thicker:
    // 4175 and 4625 are 450 apart, 3998 and 4802 are 804, then 1222 and 1640. The single-fold
    // in-lay has only one tick, and its second mark is hidden.
    const Case cases[] = {
        {cover_mode::disc_label, "", GuideFrame{8152, 4482, {K::divider, 4122}, {K::divider, 4150}}},
        {cover_mode::zip_disc_case, "", GuideFrame{8700, 4595, {K::tick, 4128}, {K::tick, 4399}}},
        {cover_mode::minidisc_case, "", GuideFrame{8700, 5417, {K::tick, 4198}, {K::tick, 4329}}},
        {cover_mode::jewel_case, "", GuideFrame{9406, 4482, {K::divider, 4122}, {K::divider, 4200}}},
        {cover_mode::dvd_full_cover, case_size::one_or_two, one_or_two},
        {cover_mode::dvd_split_back, case_size::three, one_or_two},
        {cover_mode::dvd_split_front, "", one_or_two},
        {cover_mode::dvd_text_cover, case_size::six_or_seven, one_or_two},
        {cover_mode::dvd_full_cover, case_size::three, GuideFrame{8700, 6004, {K::tick, 3998}, {K::tick, 4802}}},
        {cover_mode::dvd_full_cover, case_size::four_or_five, GuideFrame{8700, 5751, {K::tick, 3789}, {K::tick, 5011}}},
        {cover_mode::dvd_full_cover, case_size::six_or_seven, GuideFrame{8700, 5468, {K::tick, 3580}, {K::tick, 5220}}},
        {cover_mode::vhs_full_cover, "", GuideFrame{8700, 6937, {K::tick, 4000}, {K::tick, 4800}}},
        {cover_mode::dvd_no_fold_inlay, "", GuideFrame{8322, 6270, hidden, hidden}},
        {cover_mode::dvd_single_fold_inlay, "", GuideFrame{8322, 6270, {K::tick, 4222}, hidden}},
        // No lines are set: a DVD full cover without one of the four case
        // sizes, and any other text.
        {cover_mode::dvd_full_cover, "", std::nullopt},
        {QStringLiteral("VHS full cover"), "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(guide_frame(c.mode, c.case_type), c.frame) << (c.mode + " / " + c.case_type).toStdString();
}

TEST(CoverWindowRules, MouseMoveKeepsTheWindowInTheFreeArea)
{
    struct Case {
        const char* name;
        // Left, top, width, height, in this order.
        WindowBox box;
        // The right-hand limit for the window, which counts only while the side pane is shown.
        double splitter_left;
        double main_height;
        bool side_pane;
        // The bottom limit is the main height less 1540: 12000 gives 10460, so a window 6800 high
        // moves up to 3660. With the side pane the right edge stops 60 short of the splitter:
        // 12000 - 60 - 8910 = 3030. A box as wide as the splitter's left or wider is returned as
        // it came, even with negative places.
        WindowBox expected;
    } cases[] = {
        {"inside: unchanged", {1000, 800, 8910, 6800}, 12000, 12000, true, {1000, 800, 8910, 6800}},
        {"left and top below 0 go to 0", {-300, -45, 8910, 3000}, 12000, 12000, true, {0, 0, 8910, 3000}},
        {"bottom below the main height less 1540 moves up",
         {0, 4000, 8910, 6800},
         12000,
         12000,
         false,
         {0, 3660, 8910, 6800}},
        {"right edge over the splitter with the side pane: 60 left of it",
         {5000, 0, 8910, 3000},
         12000,
         12000,
         true,
         {3030, 0, 8910, 3000}},
        {"right edge over the splitter without the side pane: stays",
         {5000, 0, 8910, 3000},
         12000,
         12000,
         false,
         {5000, 0, 8910, 3000}},
        {"as wide as the splitter's left: never moved",
         {-500, -500, 12000, 30000},
         12000,
         12000,
         true,
         {-500, -500, 12000, 30000}},
        {"wider than the splitter's left: never moved",
         {-500, 9000, 13000, 6000},
         12000,
         12000,
         true,
         {-500, 9000, 13000, 6000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keep_in_free_area(c.box, c.splitter_left, c.main_height, c.side_pane), c.expected) << c.name;
}

TEST(CoverWindowRules, NewWindowsOpenAtTheStoredPlaceThenCascade)
{
    // Supplies the size when nothing usable is stored, and also each single side whose stored
    // value cannot be used.
    const WindowBox design{3630, 2520, 8865, 6585};
    struct Case {
        const char* name;
        // Top comes first here and left second, the reverse of WindowBox: stored "1200", "900"
        // opens at left 900 and top 1200.
        StoredBox stored;
        // The place of the window activated last. Only when both are 0 are the stored values
        // looked at. Otherwise the new window opens 500 further right and down at the design size,
        // so 1000, 800 gives 1500, 1300 even with a stored box.
        std::int32_t pos_x, pos_y;
        // With nothing stored the window opens at 0, 0 and not at the design place. Stored but
        // unusable values do fall back to the design place, 3630, 2520.
        WindowBox expected;
        // The position as whole numbers after the call. A stored left of 900.5 stays exact in the
        // box but is rounded here to the even 900.
        std::int32_t after_x, after_y;
    } cases[] = {
        {"nothing stored: 0, 0 at the design size", {}, 0, 0, {0, 0, 8865, 6585}, 0, 0},
        {"empty top counts as nothing stored", {QString(), "700", "9000", "7000"}, 0, 0, {0, 0, 8865, 6585}, 0, 0},
        {"stored placement", {"1200", "900", "9000", "7000"}, 0, 0, {900, 1200, 9000, 7000}, 900, 1200},
        {"a value that is no number leaves its side",
         {"1200", "left", "9000", "7000"},
         0,
         0,
         {3630, 1200, 9000, 7000},
         3630,
         1200},
        {"cascade from the window activated last",
         {"1200", "900", "9000", "7000"},
         1000,
         800,
         {1500, 1300, 8865, 6585},
         1500,
         1300},
        {"one of the two not 0 cascades as well", {}, 0, 45, {500, 545, 8865, 6585}, 500, 545},
        {"stored numbers: halves to even",
         {QVariant(1200), "900.5", "9000", "7000"},
         0,
         0,
         {900.5, 1200, 9000, 7000},
         900,
         1200},
        // Values no window writes fall back to the design side: converting
        // them to whole twips or pixels would overflow.
        {"nan in every value", {"nan", "nan", "nan", "nan"}, 0, 0, {3630, 2520, 8865, 6585}, 3630, 2520},
        {"inf in every value", {"inf", "-inf", "inf", "inf"}, 0, 0, {3630, 2520, 8865, 6585}, 3630, 2520},
        {"1e30 in every value", {"1e30", "-1e30", "1e30", "-1e30"}, 0, 0, {3630, 2520, 8865, 6585}, 3630, 2520},
        {"beyond ten screens, one side",
         {"1200", "300000", "9000", "7000"},
         0,
         0,
         {3630, 1200, 9000, 7000},
         3630,
         1200},
    };
    for (const Case& c : cases) {
        // Copies, because opening_box changes both arguments to the place it chose and the table
        // row is const. The next window would cascade from these values.
        std::int32_t x = c.pos_x;
        std::int32_t y = c.pos_y;
        EXPECT_EQ(opening_box(design, c.stored, x, y), c.expected) << c.name;
        EXPECT_EQ(x, c.after_x) << c.name;
        EXPECT_EQ(y, c.after_y) << c.name;
    }
}

}  // namespace
