/*
 * Looks up the fixed geometry of a cover type: cover_layout gives the window, pictures, labels and
 * button, guide_frame the lines drawn around them. Both compare the mode text with one cover type
 * after another and build a fresh value from constants; they touch no window, so the caller
 * applies the result. The two tables are separate but describe the same window, so a picture moved
 * in one needs its lines moved in the other. The small helpers hold the values that several types
 * share.
 */
#include "covers/cover_layouts.h"

#include "covers/cover_types.h"

namespace {

// The four DVD full layouts differ only in their heights.
CoverLayout dvd_full(const char* name, int window_height, int picture_height)
{
    CoverLayout l;
    l.name = QString::fromLatin1(name);
    l.window_width = 8910;
    // The two heights belong together: 6800 goes with a picture of 5803, 5998 with one of 5000.
    // Changing one alone changes the room left around the picture.
    l.window_height = window_height;
    l.img_full = LayoutRect{121, 481, 8595, picture_height};
    l.multiprint_item = MultiPrintItem::shown;
    return l;
}

// The split layouts: "Back" on the left, "Front" on the right; the picture
// with the spine is 4500 wide, the other 4100.
CoverLayout split(bool spine_with_back)
{
    CoverLayout l;
    l.name = spine_with_back ? QStringLiteral("Split, spine with back") : QStringLiteral("Split, spine with front");
    l.window_width = 8910;
    l.window_height = 7038;
    if (spine_with_back) {
        l.img_left = LayoutRect{121, 481, 4500, 5803};
        l.img_right = LayoutRect{4622, 481, 4100, 5803};
    } else {
        l.img_left = LayoutRect{121, 481, 4100, 5803};
        l.img_right = LayoutRect{4200, 481, 4500, 5803};
    }
    // Captions and label places are the same in both variants, although the right picture starts
    // at x 4622 in one and 4200 in the other.
    l.lbl_left = LabelPlace{QStringLiteral("Back"), 1440, 3000};
    l.lbl_right = LabelPlace{QStringLiteral("Front"), 5880, 3000};
    // ButtonPlace takes top before left, the reverse of LabelPlace and LayoutRect: this button
    // sits at y 6360, x 7490.
    l.cmd_reverse = ButtonPlace{6360, 7490};
    l.multiprint_item = MultiPrintItem::hidden_unchecked;
    l.work_modes = WorkModeReset::after_size;
    return l;
}

// One full picture 8595 wide: mini-disc, VHS and ZIP.
CoverLayout one_picture(const char* name, int window_height, int picture_height, WorkModeReset reset)
{
    CoverLayout l;
    l.name = QString::fromLatin1(name);
    l.window_width = 8910;
    // The callers pass a window 996 or 997 higher than its picture (VHS: 7467 - 6471 = 996), which
    // covers the 481 above the picture and the rest below it.
    l.window_height = window_height;
    l.img_full = LayoutRect{121, 481, 8595, picture_height};
    l.multiprint_item = MultiPrintItem::hidden_unchecked;
    l.work_modes = reset;
    return l;
}

GuideMark tick(int x)
{
    return {MarkKind::tick, x};
}

GuideMark divider(int x)
{
    return {MarkKind::divider, x};
}

}  // namespace

std::optional<CoverLayout> cover_layout(const QString& mode, const QString& case_type)
{
    if (mode == cover_mode::disc_label) {
        // multiprint_item and work_modes keep their defaults here and in the jewel case, so these
        // two layouts leave the Multi-Print item and the work modes alone.
        CoverLayout l;
        l.name = QStringLiteral("Disc label");
        l.window_width = 8362;
        l.window_height = 5250;
        l.img_left = LayoutRect{121, 481, 4000, 4000};
        l.img_right = LayoutRect{4151, 481, 4000, 4000};
        l.lbl_left = LabelPlace{QStringLiteral("Label 1"), 1440, 2280};
        l.lbl_right = LabelPlace{QStringLiteral("Label 2"), 5880, 2280};
        l.cmd_reverse = ButtonPlace{4572, 6932};
        return l;
    }
    if (mode == cover_mode::jewel_case) {
        CoverLayout l;
        l.name = QStringLiteral("Jewel case");
        l.window_width = 9617;
        l.window_height = 5250;
        l.img_left = LayoutRect{121, 481, 4000, 4000};
        l.img_right = LayoutRect{4201, 481, 5205, 4000};
        l.lbl_left = LabelPlace{QStringLiteral("Front"), 1440, 2280};
        l.lbl_right = LabelPlace{QStringLiteral("Back"), 6280, 2280};
        l.cmd_reverse = ButtonPlace{4572, 8200};
        return l;
    }
    if (mode == cover_mode::dvd_no_fold_inlay || mode == cover_mode::dvd_single_fold_inlay) {
        CoverLayout l;
        l.name = QStringLiteral("In-lay");
        l.window_width = 8532;
        l.window_height = 6800;
        l.img_full = LayoutRect{121, 481, 8200, 5803};
        l.multiprint_item = MultiPrintItem::hidden_unchecked;
        l.work_modes = WorkModeReset::before_window;
        return l;
    }
    if (mode == cover_mode::dvd_text_cover) {
        CoverLayout l;
        l.name = QStringLiteral("Text cover");
        // The window sizes stay 0 and the optional places empty, so sets_window has to be tested
        // before any of them is applied.
        l.sets_window = false;
        l.multiprint_item = MultiPrintItem::hidden_unchecked;
        l.work_modes = WorkModeReset::before_window;
        l.shows_text_cover = true;
        return l;
    }
    if (mode == cover_mode::dvd_split_back)
        return split(true);
    if (mode == cover_mode::dvd_split_front)
        return split(false);
    if (mode == cover_mode::dvd_full_cover) {
        if (case_type == case_size::three)
            return dvd_full("DVD full, 3 discs", 6564, 5533);
        if (case_type == case_size::four_or_five)
            return dvd_full("DVD full, 4 or 5 discs", 6281, 5284);
        if (case_type == case_size::six_or_seven)
            return dvd_full("DVD full, 6 or 7 discs", 5998, 5000);
        return dvd_full("DVD full, 1 or 2 discs", 6800, 5803);
    }
    if (mode == cover_mode::minidisc_case)
        return one_picture("Mini-disc", 5947, 4950, WorkModeReset::after_size);
    if (mode == cover_mode::vhs_full_cover)
        return one_picture("VHS", 7467, 6471, WorkModeReset::before_window);
    if (mode == cover_mode::zip_disc_case)
        return one_picture("ZIP", 5125, 4128, WorkModeReset::after_size);
    return std::nullopt;
}

std::optional<GuideFrame> guide_frame(const QString& mode, const QString& case_type)
{
    // The lines run one unit outside the pictures of cover_layout: the left one ends at 121 + 4000
    // = 4121, so its divider is at 4122; the right one spans 4151 to 8151, so its lines are at
    // 4150 and 8152.
    if (mode == cover_mode::disc_label)
        return GuideFrame{8152, 4482, divider(4122), divider(4150)};
    if (mode == cover_mode::zip_disc_case)
        return GuideFrame{8700, 4595, tick(4128), tick(4399)};
    if (mode == cover_mode::minidisc_case)
        return GuideFrame{8700, 5417, tick(4198), tick(4329)};
    if (mode == cover_mode::jewel_case)
        return GuideFrame{9406, 4482, divider(4122), divider(4200)};
    // The spine ticks of the four DVD case sizes are centred on x 4400.
    const bool dvd_full = mode == cover_mode::dvd_full_cover;
    // The case size is tested by name here, with no fallback: for an empty one, "DVD Full Cover"
    // gets a layout from cover_layout but no frame from this function.
    if ((dvd_full && case_type == case_size::one_or_two) || mode == cover_mode::dvd_split_back ||
        mode == cover_mode::dvd_split_front || mode == cover_mode::dvd_text_cover)
        return GuideFrame{8700, 6270, tick(4175), tick(4625)};
    if (dvd_full && case_type == case_size::three)
        return GuideFrame{8700, 6004, tick(3998), tick(4802)};
    if (dvd_full && case_type == case_size::four_or_five)
        return GuideFrame{8700, 5751, tick(3789), tick(5011)};
    if (dvd_full && case_type == case_size::six_or_seven)
        return GuideFrame{8700, 5468, tick(3580), tick(5220)};
    if (mode == cover_mode::vhs_full_cover)
        return GuideFrame{8700, 6937, tick(4000), tick(4800)};
    // An empty GuideMark has the kind hidden, so the in-lay without a fold hides both lines;
    // std::nullopt would leave them as the previous cover type set them.
    if (mode == cover_mode::dvd_no_fold_inlay)
        return GuideFrame{8322, 6270, GuideMark{}, GuideMark{}};
    if (mode == cover_mode::dvd_single_fold_inlay)
        return GuideFrame{8322, 6270, tick(4222), GuideMark{}};
    return std::nullopt;
}
