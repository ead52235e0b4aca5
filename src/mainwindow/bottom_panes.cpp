#include "mainwindow/bottom_panes.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// The resize handling of a control whose size has just changed.
void resized(BottomPanes& p, const TwipsRect& r)
{
    if (&r == &p.preview) {
        fit_preview_box(p);
    } else if (&r == &p.logs_bar || &r == &p.preview_bar || &r == &p.assets_bar) {
        // Every bar's grip lines follow the preview bar's height.
        p.grip_bottom = p.preview_bar.height - 135;
    }
}

void set_width(BottomPanes& p, TwipsRect& r, double w)
{
    if (w < 0 || r.width == w)
        return;
    r.width = w;
    resized(p, r);
}

void set_height(BottomPanes& p, TwipsRect& r, double h)
{
    if (h < 0 || r.height == h)
        return;
    r.height = h;
    resized(p, r);
}

// Every bar and pane takes the bottom pane's full height, hidden ones too:
// a pane shorter than the bottom pane would leave a grey band under its list
// down to the window's bottom edge, and a taller one would hide the list's
// last rows below that edge.
void bottom_resized(BottomPanes& p)
{
    for (TwipsRect* r : {&p.logs_bar, &p.logs, &p.preview_bar, &p.preview, &p.assets_bar, &p.assets})
        set_height(p, *r, p.height);
}

// "P after its bar" and "P fills to E".
void after_bar(TwipsRect& pane, const TwipsRect& bar)
{
    pane.left = bar.left + BottomPanes::after_bar;
}

void fill_to(BottomPanes& p, TwipsRect& pane, double edge)
{
    set_width(p, pane, edge - pane.left - BottomPanes::pane_margin);
}

void centre_preview_box(BottomPanes& p)
{
    p.cover_preview.left = p.preview.width / 2 - p.cover_preview.width / 2;
}

}  // namespace

bool bottom_pane_visible(const BottomPanes& p)
{
    return p.logs_shown || p.preview_shown || p.assets_shown;
}

void lay_out_bottom_panes(BottomPanes& p)
{
    const bool L = p.logs_shown;
    const bool P = p.preview_shown;
    const bool A = p.assets_shown;
    const double W = p.width;
    // The 300 rule only ever moves the later bar, and is strict: a bar
    // exactly 300 after the one before stays.
    if (L && P && A) {
        fill_to(p, p.logs, p.preview_bar.left);
        if (p.logs_bar.left + BottomPanes::bar_gap > p.preview_bar.left)
            p.preview_bar.left = BottomPanes::bar_gap;
        after_bar(p.preview, p.preview_bar);
        fill_to(p, p.preview, p.assets_bar.left);
        centre_preview_box(p);
        if (p.preview_bar.left + BottomPanes::bar_gap > p.assets_bar.left)
            p.assets_bar.left = p.preview.left + BottomPanes::bar_gap;
        after_bar(p.assets, p.assets_bar);
        fill_to(p, p.assets, W);
    } else if (L && P) {
        if (p.logs_bar.left + BottomPanes::bar_gap > p.preview_bar.left)
            p.preview_bar.left = BottomPanes::bar_gap;
        after_bar(p.preview, p.preview_bar);
        fill_to(p, p.preview, W);
        centre_preview_box(p);
        fill_to(p, p.logs, p.preview_bar.left);
    } else if (L && A) {
        if (p.logs_bar.left + BottomPanes::bar_gap > p.assets_bar.left)
            p.assets_bar.left = BottomPanes::bar_gap;
        after_bar(p.assets, p.assets_bar);
        fill_to(p, p.assets, W);
        fill_to(p, p.logs, p.assets_bar.left);
    } else if (P && A) {
        p.preview_bar.left = 0;
        after_bar(p.preview, p.preview_bar);
        fill_to(p, p.preview, p.assets_bar.left);
        centre_preview_box(p);
        p.assets_bar.left = p.preview.left + p.preview.width + BottomPanes::pane_margin;
        after_bar(p.assets, p.assets_bar);
        fill_to(p, p.assets, W);
    } else if (P) {
        p.preview_bar.left = 0;
        after_bar(p.preview, p.preview_bar);
        fill_to(p, p.preview, W);
    } else if (A) {
        p.assets_bar.left = 0;
        after_bar(p.assets, p.assets_bar);
        fill_to(p, p.assets, W);
    } else if (L) {
        p.logs_bar.left = 0;
        after_bar(p.logs, p.logs_bar);
        fill_to(p, p.logs, W);
    }
}

void drag_preview_bar(BottomPanes& p, double x)
{
    const double n = p.preview_bar.left + x;
    const double W = p.width;
    // While dragging no margin is left: a pane reaches the next bar's left
    // edge, the last one reaches W.
    if (!p.logs_shown && !p.assets_shown) {
        p.preview_bar.left = 0;
    } else if (p.logs_shown && !p.assets_shown) {
        if (!(n > 300 && n + 300 < W))
            return;
        p.preview_bar.left = n;
        set_width(p, p.logs, p.preview_bar.left - p.logs.left);
        p.preview.left = p.preview_bar.left + BottomPanes::after_bar;
        set_width(p, p.preview, W - p.preview.left);
    } else if (p.logs_shown && p.assets_shown) {
        if (!(n > 300 && n + 556 < W))
            return;
        p.preview_bar.left = n;
        set_width(p, p.logs, p.preview_bar.left - p.logs.left);
        p.preview.left = p.preview_bar.left + BottomPanes::after_bar;
        if (p.preview_bar.left + BottomPanes::after_bar > p.assets_bar.left) {
            p.assets_bar.left = p.preview_bar.left + BottomPanes::bar_gap;
            p.assets.left = p.assets_bar.left + BottomPanes::after_bar;
            set_width(p, p.assets, W - p.assets.left);
        }
        set_width(p, p.preview, p.assets_bar.left - p.preview.left);
    }
    // Assets without the log: the bar stays where the layout put it.
}

void drag_assets_bar(BottomPanes& p, double x)
{
    const double n = p.assets_bar.left + x;
    const double W = p.width;
    if (!p.logs_shown && !p.preview_shown) {
        p.assets_bar.left = 0;
    } else if (p.logs_shown && !p.preview_shown) {
        if (!(n > 300 && n + 300 < W))
            return;
        p.assets_bar.left = n;
        set_width(p, p.logs, p.assets_bar.left - p.logs.left);
        p.assets.left = p.assets_bar.left + BottomPanes::after_bar;
        set_width(p, p.assets, W - p.assets.left);
    } else {
        if (!(n > 556 && n + 300 < W))
            return;
        p.assets_bar.left = n;
        // The log pane follows the preview bar as it stood before a push.
        set_width(p, p.logs, p.preview_bar.left - p.logs.left);
        p.assets.left = p.assets_bar.left + BottomPanes::after_bar;
        if (p.assets_bar.left - BottomPanes::after_bar < p.preview_bar.left)
            p.preview_bar.left = p.assets_bar.left - BottomPanes::bar_gap;
        p.preview.left = p.preview_bar.left + BottomPanes::after_bar;
        set_width(p, p.preview, p.assets_bar.left - p.preview.left);
        set_width(p, p.assets, W - p.assets.left);
    }
}

void drag_bottom_splitter(BottomPanes& p, double y)
{
    const double h = p.height - y;
    if (h >= 0)
        p.height = h;
    // Also when the height was refused: the panes follow the bottom pane.
    bottom_resized(p);
}

void set_bottom_width(BottomPanes& p, double width)
{
    if (width < 0 || width == p.width)
        return;
    p.width = width;
    bottom_resized(p);
}

double bottom_panes_least_width(const BottomPanes& p)
{
    const double each = BottomPanes::after_bar + BottomPanes::min_pane_width + BottomPanes::pane_margin;
    return each * ((p.logs_shown ? 1 : 0) + (p.preview_shown ? 1 : 0) + (p.assets_shown ? 1 : 0));
}

void fit_bottom_panes(BottomPanes& p, double old_width)
{
    const double W = p.width;
    // From a bar's left to the next bar's left: the bar, the pane at its
    // least width and the margin.
    const double step = BottomPanes::after_bar + BottomPanes::min_pane_width + BottomPanes::pane_margin;
    std::vector<TwipsRect*> moving;
    if (p.preview_shown)
        moving.push_back(&p.preview_bar);
    if (p.assets_shown)
        moving.push_back(&p.assets_bar);
    if (old_width > 0 && W < old_width) {
        for (TwipsRect* bar : moving)
            bar->left = bar->left * W / old_width;
    }
    // The last pane ends inside the bottom pane, each before it leaves the
    // next its least width...
    double limit = W;
    for (auto it = moving.rbegin(); it != moving.rend(); ++it) {
        (*it)->left = std::min((*it)->left, limit - step);
        limit = (*it)->left;
    }
    // ...and no pane is narrower than its least width, the log pane from
    // where its bar stands.
    double floor = p.logs_shown ? p.logs_bar.left + step : 0;
    for (TwipsRect* bar : moving) {
        bar->left = std::max(bar->left, floor);
        floor = bar->left + step;
    }
    lay_out_bottom_panes(p);
}

void set_bottom_height(BottomPanes& p, double height)
{
    if (height < 0)
        return;
    p.height = height;
    // Also for the height the pane has already: the bars and panes start at
    // their design height, which is not the bottom pane's.
    bottom_resized(p);
}

void arrange_bottom_after_setup(BottomPanes& p, bool show_logging, bool show_assets)
{
    if (!show_logging && !show_assets) {
        p.preview_bar.left = 0;
    } else if (show_logging && !show_assets) {
        set_width(p, p.logs, p.preview_bar.left - p.logs.left);
        p.preview.left = p.preview_bar.left + BottomPanes::after_bar;
        set_width(p, p.preview, p.width - p.preview.left);
    } else if (show_logging && show_assets) {
        set_width(p, p.logs, p.preview_bar.left - p.logs.left);
        p.preview.left = p.preview_bar.left + BottomPanes::after_bar;
        // Centred on the preview pane's width from before this step.
        p.cover_preview.left = (p.preview.width - p.cover_preview.width) / 2;
        if (p.preview_bar.left + BottomPanes::after_bar > p.assets_bar.left) {
            p.assets_bar.left = p.preview_bar.left + BottomPanes::bar_gap;
            p.assets.left = p.assets_bar.left + BottomPanes::after_bar;
            set_width(p, p.assets, p.width - p.assets.left);
        }
        set_width(p, p.preview, p.assets_bar.left - p.preview.left);
    }
}

void fit_preview_box(BottomPanes& p)
{
    TwipsRect& box = p.cover_preview;
    const TwipsRect& pane = p.preview;
    if (pane.width == 0 || pane.height == 0 || box.width == 0 || box.height == 0)
        return;
    const double r = box.height / box.width;
    p.image.left = 0;
    p.image.top = 0;
    if (r < pane.height / pane.width) {
        box.left = 0;
        box.width = pane.width;
        box.height = r * box.width;
        box.top = pane.height / 2 - box.height / 2;
    } else {
        box.top = 0;
        box.height = pane.height;
        box.width = pane.height / r;
        box.left = pane.width / 2 - box.width / 2;
    }
    p.image.width = box.width;
    p.image.height = box.height;
}

double drag_side_splitter(double width, double x)
{
    const double w = width - x;
    return w < 0 ? width : w;
}
