#pragma once
// The bottom pane of the main window as a model in twips: the log, preview
// and assets panes side by side, each after its bar, with the rules by which
// set_bottom_bar lays them out and the splitters move them. Widget-free: the
// main window applies the places to its controls at 15 twips per pixel.
//
// A width or height is the outer size of a control. Setting a size below
// zero is refused (the control keeps its size and the next step runs), and a
// size that changes runs the control's own resize handling before the next
// step, as the window's controls do.

struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    bool operator==(const TwipsRect&) const = default;
};

struct BottomPanes {
    // The panes' bars are 255 wide; a pane starts 256 after its bar's left.
    static constexpr double bar_width = 255;
    static constexpr double after_bar = 256;
    // A laid-out pane ends this far before the next bar or the right edge.
    static constexpr double pane_margin = 120;
    // Least distance from one bar to the next that the layout keeps.
    static constexpr double bar_gap = 300;
    // The least width of a shown pane, and the least height of the bottom
    // pane, that a window made smaller leaves them (100 and 80 pixels).
    static constexpr double min_pane_width = 1500;
    static constexpr double min_height = 1200;

    // Places at design, inside the bottom pane `pic_bottom`.
    TwipsRect logs_bar{0, 0, 255, 2295};          // pic_logs_bar
    TwipsRect logs{240, 0, 5055, 2295};           // pic_logs (lst_error fills it)
    TwipsRect preview_bar{5280, 0, 255, 2295};    // pic_preview_bar
    TwipsRect preview{5520, 0, 4815, 2055};       // pic_preview
    TwipsRect cover_preview{120, 0, 2415, 1935};  // pic_cover_preview, inside pic_preview
    TwipsRect image{240, 240, 2055, 1335};        // img_preview, inside pic_cover_preview
    TwipsRect assets_bar{10320, 0, 255, 2295};    // pic_assets_bar
    TwipsRect assets{10560, 0, 5295, 2295};       // pic_assets (lst_assets fills it)

    // The bottom pane itself: W, the width the window gives it as a docked
    // control, and its height.
    double width = 0;
    double height = 2010;

    // Lower end of the grip lines of all three bars (the upper end is 360).
    double grip_bottom = 2160;

    // Which panes show (set_bottom_bar copies the three settings flags here;
    // a close button hides its pane at once).
    bool logs_shown = true;
    bool preview_shown = true;
    bool assets_shown = true;

    // Set by the bottom pane's first paint after the window's start-up:
    // until then the user has not seen the panes, and a new size of the
    // window (the window manager maximising it at start) fits them whether
    // the window grew or shrank.
    bool seen = false;
};

// Visibility of the bottom pane and of its splitter: any pane shown.
bool bottom_pane_visible(const BottomPanes& p);

// The layout half of set_bottom_bar: places the shown panes after their
// bars, keeping bars 300 apart where that rule holds.
void lay_out_bottom_panes(BottomPanes& p);

// A pointer move of x twips (from the bar's inner left) on a pressed bar.
void drag_preview_bar(BottomPanes& p, double x);
void drag_assets_bar(BottomPanes& p, double x);

// A pointer move of y twips below the top of the pressed splitter above the
// bottom pane (negative above it). The bottom pane's height follows the
// pointer; a height below zero is refused. Every bar and pane then spans
// the new height.
void drag_bottom_splitter(BottomPanes& p, double y);

// The bottom pane takes a new width as a docked control; no pane moves.
void set_bottom_width(BottomPanes& p, double width);

// The width the shown panes need at least: each its bar and its least
// width, with the margin before the next bar.
double bottom_panes_least_width(const BottomPanes& p);

// The panes fitted to the bottom pane's width after the window changed its
// size (set_bottom_width has given the new width; old_width is the one
// before). A narrower bottom pane moves the shown bars left in proportion;
// then each shown pane is given at least min_pane_width and the last one
// ends inside the bottom pane, as far as the width holds them all (the
// panes on the left come first), and the layout of set_bottom_bar places
// the panes after their bars. The log bar stays where it is.
void fit_bottom_panes(BottomPanes& p, double old_width);

// The bottom pane's height as restored at start (runs its resize handling:
// every bar and pane spans the new height, down to the window's bottom edge).
void set_bottom_height(BottomPanes& p, double height);

// Last arrangement of the start-up set-up, after set_bottom_bar, decided by
// whether the log and the assets panes show (their settings flags).
void arrange_bottom_after_setup(BottomPanes& p, bool show_logging, bool show_assets);

// The fit of the preview box in the preview pane: the box spans the pane's
// full width or height with its own proportions, centred the other way, and
// the image fills the box. A box or pane of zero size is left as it is.
void fit_preview_box(BottomPanes& p);

// The catalogue side pane's new width after a pointer move of x twips on its
// splitter; a width below zero is refused.
double drag_side_splitter(double width, double x);
