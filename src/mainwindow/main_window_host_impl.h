/*
 * Gives child windows a way to reach the main window through the MainWindowHost interface, without
 * knowing frm_main. The object holds nothing but a reference to that window, so answers reflect
 * its state at the time of the call. Widgets and actions handed out are the window's own, and
 * callers must not delete them. Several methods depend on one another through that state, such as
 * the counters, the section box and the batch list.
 */
#pragma once
// The main window's answers to its child windows (app/main_window_host.h).

#include "app/main_window_host.h"

// A declaration is enough for the reference kept below; the source file includes the full class
// because it calls its members.
class frm_main;

class FrmMainHost final : public MainWindowHost {
public:
    // Binding the reference touches no widget, so the host can be built before the window's
    // controls exist. The window must outlive the host.
    explicit FrmMainHost(frm_main& window) : m_window(window) {}

    QWidget* dialog_owner() override;
    QMdiSubWindow* add_child_window(QWidget* child, int window_flags) override;
    void activate_child_window(QMdiSubWindow* sub) override;
    QList<QMdiSubWindow*> child_windows() override;
    QMdiArea* window_area() override;
    FreeArea free_area() override;

    // These three find a row by its title together with its owner, so a changed title has to be
    // reported through rename_asset_row before the row is removed under the new one.
    void add_asset_row(QObject* owner, const QString& title, const QString& type) override;
    void remove_asset_row(QObject* owner, const QString& title) override;
    void rename_asset_row(QObject* owner, const QString& old_title, const QString& new_title,
                          const QString& type) override;
    void add_owned_asset_row(QObject* owner, const QString& title, const QString& type) override;
    // Takes no title, so a caller can drop its rows without remembering what they were called.
    void remove_owned_asset_rows(QObject* owner) override;
    void sort_asset_rows() override;
    int asset_row_count() override;
    std::optional<AssetRow> asset_row(int index) override;

    std::int32_t cover_pos_x() override;
    std::int32_t cover_pos_y() override;
    void set_cover_pos(std::int32_t x, std::int32_t y) override;
    std::int16_t next_child_number() override;
    void set_active_child(std::int16_t id) override;
    // The delta is signed and added as it comes, with no lower limit. Opening and closing must
    // balance: +1 and +1 followed by -1 leaves the count one higher than before.
    void count_cover_windows(int delta) override;
    void count_image_windows(int delta) override;
    std::int32_t loaded_image_count() override;
    void set_active_app(const QString& kind) override;
    QString active_app() override;

    double zoom_factor() override;
    void set_zoom_factor(double zoom) override;
    bool image_windows_maximized() override;
    void set_image_windows_maximized(bool maximized) override;
    void show_image_menus(bool show) override;
    void set_pointer_coords(const QString& text) override;
    void set_drag_area(const QString& text) override;
    void set_zoom_label(const QString& text) override;
    void show_picked_color(const QColor& color) override;
    std::int16_t last_tool() override;
    void set_last_tool(std::int16_t tool) override;

    QWidget* editor_top_bar() override;
    QWidget* editor_left_bar() override;
    QWidget* editor_colors_panel() override;
    QWidget* editor_right_bar() override;
    QWidget* coords_box() override;
    LookButton* tool_button(int tool) override;
    QTimer* tool_hover_timer() override;
    // The argument is optional so that a caller can say there is no right edge to take into
    // account, which is different from an edge at 0.
    void place_coords_box(std::optional<double> option_bar_right) override;
    QPoint client_origin() override;

    void set_status_text(const QString& text) override;
    void set_status_panel_width(int twips) override;
    QAction* menu_item(const QString& name) override;
    QAction* menu_array_item(const QString& name, int index) override;
    void show_cover_menus(bool show) override;

    void choose_media_type(const QString& media_type) override;
    QString cover_section_letter() override;
    void clear_cover_titles() override;
    void show_cover_titles(const QStringList& titles, const QString& count_caption) override;
    void show_cover_rows(std::shared_ptr<const TitleRows> rows, const QString& count_caption) override;
    void show_search_results(const QStringList& titles) override;
    void choose_cover_section(const QString& section) override;
    int cover_title_count() override;
    void set_cover_count_caption(const QString& caption) override;
    QStringList selected_cover_titles() override;
    void set_download_caption(const QString& text) override;
    QString download_caption() override;
    QString file_list_folder() override;
    QStringList selected_file_names() override;

    // Tells an absent batch window from an empty one. Without a window, the row count and progress
    // are 0, texts and lists are empty, and setters do nothing or return false.
    bool has_multi_window() override;
    bool multi_window_shown() override;
    int multi_row_count() override;
    void clear_multi_rows() override;
    void set_multi_progress(int value) override;
    void set_multi_progress_maximum(int maximum) override;
    QString multi_button_text() override;
    bool set_multi_row_status(int row, const QString& status) override;
    void set_multi_button_running(bool running) override;
    QWidget* multiprint_window() override;
    QList<quint64> multi_lines() override;
    bool set_multi_line_status(quint64 line, const QString& status) override;
    bool multi_list_enabled() override;
    void open_multi_window() override;
    void show_multi_queue() override;
    QList<int> multi_listed_jobs() override;
    void add_multi_row(const QString& title, int queue_row) override;
    void sync_multi_queue() override;
    // An empty optional means there is no such row; an empty string is a real row without text.
    // Rows count from 1.
    std::optional<QString> multi_row_title(int row) override;
    std::optional<QString> multi_row_status(int row) override;
    int multi_progress() override;
    void focus_multi_list() override;
    void close_multi_window() override;
    void repaint_job_progress() override;
    void cascade_child_windows() override;
    ModeAnswer change_work_modes(const ModeRequest& request) override;
    // On the image_window road this has to be asked before the window is made, since
    // change_work_modes does not ask again there. An empty text means the change may go ahead.
    QString work_modes_refusal(const ModeRequest& request) override;
    bool download_module_shown() override;
    void shell_freshen() override;

private:
    // The count label and the section box once a section is listed.
    void section_shown(const QString& count_caption);
    // Borrowed, not owned, and fixed for the life of the host.
    frm_main& m_window;
};
