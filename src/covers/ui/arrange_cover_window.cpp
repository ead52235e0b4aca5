/*
 * Turns a cover type and case size into the look of a cover window and the main window around it.
 * The layout and the guide frame are looked up as data, then carried out step by step on the
 * window, the Multi-Print menu item and the status panel. A layout step that throws skips the rest
 * of the layout, but the guide lines are placed afterwards all the same. The overloads without
 * arguments take the active window and the current settings.
 */
#include "covers/ui/arrange_cover_window.h"

#include "app/guarded.h"
#include "app/language.h"
#include "app/log.h"
#include "app/settings.h"
#include "covers/cover_layouts.h"
#include "covers/cover_services.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/picture_holder.h"
#include "library/job_queue.h"
#include "app/main_window_host.h"
#include "platform/prompter.h"
#include "platform/twips.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <stdexcept>

namespace {

// A layout step that cannot be done ends the layout.
struct LayoutStopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void reset_work_modes()
{
    main_host().change_work_modes({.road = ModeRoad::cover_type, .downloads = false, .multi_print = false});
}

// A label without a place is only hidden: its old caption and position stay on it until a later
// layout gives new ones.
void set_label(frm_cover& cover, QLabel* label, const std::optional<LabelPlace>& place)
{
    if (place) {
        label->setText(place->caption);
        cover.move_control(label, place->left, place->top);
    }
    label->setVisible(place.has_value());
}

// The order decides what still happens without a cover window. With before_window and sets_window
// both set and cover null, the work modes are reset, then the throw leaves the menu item, the text
// cover and the status panel as they were. A layout with sets_window false never touches cover, so
// null is fine there.
void apply_layout(frm_cover* cover, const QString& mode, const CoverLayout& l)
{
    if (l.work_modes == WorkModeReset::before_window)
        reset_work_modes();
    if (l.sets_window) {
        if (!cover)
            throw LayoutStopped("no cover window");
        cover->set_Height(l.window_height);
        cover->set_Width(l.window_width);
        if (l.work_modes == WorkModeReset::after_size)
            reset_work_modes();
        // A picture or button without a place in the layout is not moved; it keeps the position an
        // earlier layout gave it.
        if (l.img_full)
            cover->place_control(cover->img_full, *l.img_full);
        if (l.img_left)
            cover->place_control(cover->img_left, *l.img_left);
        if (l.img_right)
            cover->place_control(cover->img_right, *l.img_right);
        if (l.cmd_reverse)
            cover->move_control(cover->cmd_reverse, l.cmd_reverse->left, l.cmd_reverse->top);
    }
    if (QAction* item = main_host().menu_item(QStringLiteral("mnu_view_multiprint"))) {
        switch (l.multiprint_item) {
        case MultiPrintItem::shown:
            item->setVisible(true);
            break;
        case MultiPrintItem::hidden_unchecked:
            // Must be asked before the mark is cleared below, otherwise the message about the kept
            // list would never appear.
            if (item->isChecked() && queue_count > 0) {
                // The list is not lost with Multi-Print: the user hears
                // that it waits for Multi-Print to be on again.
                const QString kept = QStringLiteral("Multi-Print is off for the cover type \"") + mode +
                                     QStringLiteral("\": the list of ") + QString::number(queue_count) +
                                     QStringLiteral(" covers is kept for the next Multi-Print");
                add_log(kept, 1);
                guarded("set status text", [&kept] { set_status_text(kept); });
            }
            item->setVisible(false);
            item->setChecked(false);
            break;
        case MultiPrintItem::unchanged:
            break;
        }
    }
    // cover cannot be null here: the first sets_window block has already thrown in that case.
    if (l.sets_window) {
        const bool shown = l.cmd_reverse.has_value();
        cover->cmd_reverse->setVisible(shown);
        cover->cmd_reverse->setEnabled(shown);
        set_label(*cover, cover->lbl_left, l.lbl_left);
        set_label(*cover, cover->lbl_right, l.lbl_right);
    }
    if (l.shows_text_cover)
        cover_services().show_text_cover(true);
    main_host().set_status_panel_width(l.status_panel_width);
}

}  // namespace

void arrange_cover_window()
{
    // Local copies, because the overload takes references: a change to the settings while the
    // layout runs cannot mix two cover types.
    const QString mode = settings.Mode;
    const QString case_type = settings.Case_Type;
    arrange_cover_window(active_cover, mode, case_type);
}

void arrange_cover_window(frm_cover* cover, const QString& mode, const QString& case_type)
{
    // The inner try swallows layout failures only. An exception from the layout lookup or from the
    // guide lines reaches the outer one, and the user sees text 21006.
    try {
        if (const std::optional<CoverLayout> layout = cover_layout(mode, case_type)) {
            try {
                apply_layout(cover, mode, *layout);
            } catch (const std::exception&) {
                // The layout ends at the failing step; what was done stays.
            }
        }
        place_guide_lines(cover, mode, case_type);
    } catch (const std::exception&) {
        prompter().message(get_text(QStringLiteral("21006")), PromptButtons::ok, PromptIcon::warning);
    }
}

void place_guide_lines()
{
    const QString mode = settings.Mode;
    const QString case_type = settings.Case_Type;
    place_guide_lines(active_cover, mode, case_type);
}

void place_guide_lines(frm_cover* cover, const QString& mode, const QString& case_type)
{
    const std::optional<GuideFrame> frame = guide_frame(mode, case_type);
    // Without a frame for this type the lines keep their previous places and visibility.
    if (cover && frame) {
        const int r = frame->right;
        const int b = frame->bottom;
        cover->Line(2) = {guide_left, guide_top, r, guide_top, true};
        cover->Line(1) = {guide_left, b, r, b, true};
        cover->Line(4) = {guide_left, guide_top, guide_left, b, true};
        cover->Line(3) = {r, guide_top, r, b, true};
        // A tick ends at the top guide line, while a divider runs from there down to the bottom
        // one. Hidden clears only the visible flag, so the old coordinates remain.
        auto mark = [&](GuideLine& line, const GuideMark& m) {
            switch (m.kind) {
            case MarkKind::tick:
                line = {m.x, guide_tick_top, m.x, guide_top, true};
                break;
            case MarkKind::divider:
                line = {m.x, guide_top, m.x, b, true};
                break;
            case MarkKind::hidden:
                line.visible = false;
                break;
            }
        };
        mark(cover->Line(5), frame->line5);
        mark(cover->Line(6), frame->line6);
        // Called once, after all six lines are set, so that the window is not told of a
        // half-changed frame.
        cover->lines_changed();
    }
    add_log(get_text(QStringLiteral("21007")), 3);
}
