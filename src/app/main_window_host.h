#pragma once
// What a child window (cover, text cover, image, catalogue, wanted-list and
// multi windows) and the parts behind them may ask of the main window. They
// see this narrow face, never the main window itself: the free area, the
// assets rows, the placement of the next cover window, the child counters,
// the status text, the menu items, the catalogue title list and the multi
// job list. The log is app/log.h.
//
// Without a main window (the transfer program, tests of a part alone) the
// default host answers as an empty window would and changes nothing.

#include "app/work_mode_request.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

class LookButton;
class QAction;
class QColor;
class QMdiArea;
class QObject;
class QMdiSubWindow;
class QTimer;
class QWidget;

// Rows of titles that are made as text only when a row is asked for: a
// catalogue section of thousands of titles is listed without first making
// every title's text.
class TitleRows {
public:
    virtual ~TitleRows() = default;
    virtual int count() const = 0;
    virtual QString at(int row) const = 0;
    // Every row's text, in order.
    QStringList all() const;
};

// The area a cover window may occupy, in twips: the left edge of the side
// pane's splitter in the window area's coordinates (the area's right edge
// when the side pane is away), the main window's outer height, and whether
// the catalogue side pane shows.
struct FreeArea {
    double splitter_left = 0;
    double main_height = 0;
    bool side_pane_visible = false;
};

// A child window whose widget carries this dynamic property set to true asks
// before it closes (an image window with unsaved edits); File > Exit gives
// these windows their close step, and one may refuse.
inline constexpr char k_asks_before_closing[] = "jk_asks_before_closing";

// A child window that asks before it closes puts its question on its own,
// so that the program's end (Help > Freshen, File > Exit) asks every such
// window before any window closes. ask_to_close: true when the user lets it
// close (saved, or gave the changes up); its close that follows asks nothing
// more. forget_close_answer: the end was called off after all, and the
// window's next close asks again.
class AsksBeforeClosing {
public:
    virtual ~AsksBeforeClosing() = default;
    virtual bool ask_to_close() = 0;
    virtual void forget_close_answer() = 0;
};

// A cover or image window's widget carries its title in this property (a
// QString): the assets list finds a row's window by it.
inline constexpr char k_cover_title_property[] = "cover_title";

// One row of the assets list: a window's title and its cover type.
struct AssetRow {
    QString title;
    QString type;
};

class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    // ---- Windows ----
    // The owner of modal dialogs; nullptr without a main window.
    virtual QWidget* dialog_owner() { return nullptr; }
    // Adds a child window to the window area with the given frame flags and
    // answers its frame; nullptr without a main window (the widget then
    // stays a top-level window of its own).
    virtual QMdiSubWindow* add_child_window(QWidget* child, int window_flags) { return nullptr; }
    // Makes a child window the active one.
    virtual void activate_child_window(QMdiSubWindow* sub) {}
    // The child windows in the order they were made.
    virtual QList<QMdiSubWindow*> child_windows() { return {}; }
    // The window area (its activation signal); nullptr without one.
    virtual QMdiArea* window_area() { return nullptr; }
    virtual FreeArea free_area() { return {}; }

    // ---- Assets list ----
    // add: a row owned by the window (a cover window), and type in the
    // Type column of every row of that title whose Type is empty; remove:
    // the first row of the title that the window owns; rename: that row
    // gets the new title and type. Another window's row of the same title
    // is never touched.
    virtual void add_asset_row(QObject* owner, const QString& title, const QString& type) {}
    virtual void remove_asset_row(QObject* owner, const QString& title) {}
    virtual void rename_asset_row(QObject* owner, const QString& old_title, const QString& new_title,
                                  const QString& type)
    {
    }
    // A row owned by a window (an image window): added at the end, then the
    // Type walk from the first row: every row of the title with an empty
    // Type gets type, and the walk ends past the row before the last once
    // one got it (an earlier row of the title with an empty Type takes the
    // type and the new row stays empty).
    virtual void add_owned_asset_row(QObject* owner, const QString& title, const QString& type) {}
    // Removes the rows the window owns, and no other.
    virtual void remove_owned_asset_rows(QObject* owner) {}
    // Sorts the rows by their Type column, ascending.
    virtual void sort_asset_rows() {}
    virtual int asset_row_count() { return 0; }
    // Row index (from 0); none past the end.
    virtual std::optional<AssetRow> asset_row(int index) { return std::nullopt; }

    // ---- Placement and counters ----
    // Where the last active cover window stood (Cover_PosX, Cover_PosY), in
    // twips.
    virtual std::int32_t cover_pos_x() { return 0; }
    virtual std::int32_t cover_pos_y() { return 0; }
    virtual void set_cover_pos(std::int32_t x, std::int32_t y) {}
    // One more child window: its number (child_count after the count).
    virtual std::int16_t next_child_number() { return 0; }
    // The active child's number (child_id).
    virtual void set_active_child(std::int16_t id) {}
    // Open cover windows (LoadCover_Count) and image windows
    // (loadImage_Count).
    virtual void count_cover_windows(int delta) {}
    virtual void count_image_windows(int delta) {}
    // The New Image commands since start or the last Close All
    // (loadImage_Count).
    virtual std::int32_t loaded_image_count() { return 0; }
    // The kind of the active child ("Cover", "Image", "Multi-Print" ...).
    virtual void set_active_app(const QString& kind) {}
    virtual QString active_app() { return {}; }

    // ---- Image windows ----
    // The zoom last reported by an image window, in percent (ZoomFactor;
    // 0 before the first report).
    virtual double zoom_factor() { return 0; }
    virtual void set_zoom_factor(double zoom) {}
    // Image windows open maximised (current_maximized).
    virtual bool image_windows_maximized() { return false; }
    virtual void set_image_windows_maximized(bool maximized) {}
    // The editor's menus and panes on or off (imgMenuShow).
    virtual void show_image_menus(bool show) {}
    // The top bar's read-outs of the pointer position and of the drag size
    // (lblCoords, lblArea).
    virtual void set_pointer_coords(const QString& text) {}
    virtual void set_drag_area(const QString& text) {}
    // The option bars' zoom label (lblZoom), where one is in the top bar.
    virtual void set_zoom_label(const QString& text) {}
    // The eyedropper's colour box and its red, green and blue labels
    // (ColorPick, lblRed, lblGreen, lblBlue), where they are.
    virtual void show_picked_color(const QColor& color) {}
    // The tool last chosen by its button (last_tool).
    virtual std::int16_t last_tool() { return 0; }
    virtual void set_last_tool(std::int16_t tool) {}

    // ---- The image editor's panes ----
    // The main window keeps the panes and the editor fills them: the top
    // bar of the option bars, the tool bar on the left, its colour boxes'
    // panel, the colour pane on the right and the coordinates box in the
    // top bar. nullptr without a main window, or before they are made.
    virtual QWidget* editor_top_bar() { return nullptr; }
    virtual QWidget* editor_left_bar() { return nullptr; }
    virtual QWidget* editor_colors_panel() { return nullptr; }
    virtual QWidget* editor_right_bar() { return nullptr; }
    virtual QWidget* coords_box() { return nullptr; }
    // The left bar's button of a tool id (0..13), nullptr outside; the
    // timer of the buttons' hover passes.
    virtual LookButton* tool_button(int tool) { return nullptr; }
    virtual QTimer* tool_hover_timer() { return nullptr; }
    // The coordinates box at the right end of the top bar, or right behind
    // the current tool's option bar (its right edge in the bar's pixels)
    // when that reaches further.
    virtual void place_coords_box(std::optional<double> option_bar_right) {}
    // Where the client area (below the menus) starts in the main window's
    // own pixels: the editor's popups are placed from it.
    virtual QPoint client_origin() { return {}; }

    // ---- Status bar and menus ----
    virtual void set_status_text(const QString& text) {}
    // Width of the status bar's first panel, in twips.
    virtual void set_status_panel_width(int twips) {}
    // A menu item by name ("mnu_view_multiprint"); nullptr when none.
    virtual QAction* menu_item(const QString& name) { return nullptr; }
    // One element of a menu item array ("mnu_filters_blur_action", 3).
    virtual QAction* menu_array_item(const QString& name, int index) { return nullptr; }
    // The menus of cover work on or off (coverMenuShow).
    virtual void show_cover_menus(bool show) {}

    // ---- Catalogue side pane ----
    // Picks a media type in the side pane's box as a user would; its
    // change handling runs when the entry changes.
    virtual void choose_media_type(const QString& media_type) {}
    // The section letter the side pane shows.
    virtual QString cover_section_letter() { return {}; }
    // Picks a section in the side pane's section box as a user would; its
    // change handling runs when the entry changes.
    virtual void choose_cover_section(const QString& section) {}
    // The number of listed titles.
    virtual int cover_title_count() { return 0; }
    // The count label's text.
    virtual void set_cover_count_caption(const QString& caption) {}
    // Empties the title list (the count label stays).
    virtual void clear_cover_titles() {}
    // Replaces the listed titles and the count label's text.
    virtual void show_cover_titles(const QStringList& titles, const QString& count_caption) {}
    // The same for rows whose texts are made as the list shows them; a
    // host without a list of its own takes them as texts. The rows are
    // handed over: a host with a list keeps them.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    virtual void show_cover_rows(std::shared_ptr<const TitleRows> rows, const QString& count_caption)
    {
        show_cover_titles(rows->all(), count_caption);
    }
    // Lists search results: the titles replace the list, the section box
    // gives way to the "Search Results" box (the count label stays).
    virtual void show_search_results(const QStringList& titles) {}
    // The texts of the selected titles, in list order.
    virtual QStringList selected_cover_titles() { return {}; }
    // The caption of the Download button.
    virtual void set_download_caption(const QString& text) {}
    virtual QString download_caption() { return {}; }
    // The file face's list: its folder and the selected file names, in list
    // order.
    virtual QString file_list_folder() { return {}; }
    virtual QStringList selected_file_names() { return {}; }

    // ---- The multi job window (none: nothing) ----
    virtual bool has_multi_window() { return false; }
    // The window is on the screen (not only made, or put away by a work
    // mode without a batch).
    virtual bool multi_window_shown() { return false; }
    virtual int multi_row_count() { return 0; }
    virtual void clear_multi_rows() {}
    virtual void set_multi_progress(int value) {}
    virtual void set_multi_progress_maximum(int maximum) {}
    // The caption of the window's run button.
    virtual QString multi_button_text() { return {}; }
    // The Status column of a row of the job list (from 1, as the queue
    // counts); false when the list has no such row.
    virtual bool set_multi_row_status(int row, const QString& status) { return false; }
    // Each line of the job list has an identity of its own for as long as
    // it is listed (a job keeps its rows by it): the lines' identities in
    // list order, and the Status column of the line with an identity (false
    // when no line has it any more).
    virtual QList<quint64> multi_lines() { return {}; }
    virtual bool set_multi_line_status(quint64 line, const QString& status) { return false; }
    // Whether the job list takes input; a window that is not open counts as
    // one whose list does.
    virtual bool multi_list_enabled() { return true; }
    // Opens the multi job window for the batch mode that is on (shown and
    // made active); nothing without a main window.
    virtual void open_multi_window() {}
    // Lists queue rows 1 to queue_count in the job list, each line carrying
    // its queue row, with empty statuses.
    virtual void show_multi_queue() {}
    // The queue row each line of the job list carries, in list order.
    virtual QList<int> multi_listed_jobs() { return {}; }
    // Adds a line for a queued job (its title and queue row) to the job
    // list.
    virtual void add_multi_row(const QString& title, int queue_row) {}
    // Brings the queue into the job list's order (sync_queue) and numbers
    // the lines' queue rows again.
    virtual void sync_multi_queue() {}
    // A line's title and status (from 1); none when the list has no such
    // line.
    virtual std::optional<QString> multi_row_title(int row) { return std::nullopt; }
    virtual std::optional<QString> multi_row_status(int row) { return std::nullopt; }
    virtual int multi_progress() { return 0; }
    // Gives the job list the focus.
    virtual void focus_multi_list() {}
    // Closes the multi job window (its unload runs).
    virtual void close_multi_window() {}
    // The window's button while a job runs reads text 21044 (it stops the
    // job); otherwise the caption of the batch mode that is on.
    virtual void set_multi_button_running(bool running) {}
    // Multi-Print's hidden cover window, made or the one made before,
    // emptied and made the active one: the window a print job's covers go
    // into. nullptr without a main window.
    virtual QWidget* multiprint_window() { return nullptr; }
    // Paints the job list, its progress bar and the log list now, the log
    // scrolled to its last line: a job that runs in one call shows each
    // row as it goes. Takes no input.
    virtual void repaint_job_progress() {}
    // Gives the main window the focus and cascades its child windows.
    virtual void cascade_child_windows() {}
    // The one road to a change of the work modes, the Image Tool or the
    // panes' visibility (app/work_mode_request.h): refused while what runs
    // forbids it, before anything is stored; otherwise the flags are set,
    // the controls follow them and the panes are laid out once. Without a
    // main window the flags asked for are stored, nothing more.
    virtual ModeAnswer change_work_modes(const ModeRequest& request);
    // Asks the meeting table about request as change_work_modes does: when
    // it is refused, the status bar and the log say why and why is the
    // answer; empty when it may go ahead. Nothing else changes (a job the
    // request would cancel runs on until change_work_modes).
    virtual QString work_modes_refusal(const ModeRequest& request) { return {}; }
    // Whether the Download Module is on as the user sees it: its flag, or
    // its ticked View item after a cover type cleared the flag under it.
    virtual bool download_module_shown();
    // Closes the main window by the close box's road, its questions first
    // (each child window's close step); once every window has closed and
    // the settings are saved, starts the updater and ends the program. A
    // window that stays open keeps the program running and starts nothing.
    virtual void shell_freshen() {}
};

// The host in use: the main window while it lives, else the default.
MainWindowHost& main_host();

// The main window installs itself (nullptr: back to the default). Answers
// the host it replaces.
MainWindowHost* set_main_host(MainWindowHost* host);
