/*
 * Stands in front of the installed MainWindowHost and passes every call on with its arguments
 * unchanged, so code that asks main_host() works as before while status texts are also kept in a
 * list. Construction first takes hold of the host in place, then installs the recorder;
 * destruction puts back the pointer set_main_host returned. Apart from the status lists and those
 * pointers it holds no state, so menus, rows, zoom and progress live in the wrapped host.
 * Recorders may be stacked, the newer wrapping the older, and must then end in reverse order of
 * creation.
 */
#pragma once
// A main-window host for tests: answers as the host it wraps (the main
// window's, or the default one without a window) and records the status
// texts. Installed for its own life and removed at its end.

#include "app/main_window_host.h"

#include <QList>
#include <QStringList>

// Each override must go through m_inner and not main_host(), which leads back here while the
// recorder is installed. A virtual added to MainWindowHost with a body of its own needs a forward
// here as well, or the base's answer would be given instead of the wrapped host's.
class RecordingHost final : public MainWindowHost {
public:
    // status_sink, when given, receives each status text too.
    explicit RecordingHost(QStringList* status_sink = nullptr) : m_inner(&main_host()), m_sink(status_sink)
    {
        // Must come after m_inner is set in the initializer list: installed first, the recorder
        // would get itself from main_host(), and the first forwarded call would recurse without
        // end.
        m_previous = set_main_host(this);
    }
    // With recorder A and then B on top, B must end first: ending A first would leave B with a
    // dangling m_inner, and B's end would then install the dead A.
    ~RecordingHost() override { set_main_host(m_previous); }
    // A copy would share m_previous, and its destructor would take the recorder out while the
    // original still lives.
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    // In call order, with repeats and empty texts kept. Nothing here clears it, so a test that
    // checks one step must clear it or note its size beforehand.
    QStringList status_texts;

    QWidget* dialog_owner() override { return m_inner->dialog_owner(); }
    QMdiSubWindow* add_child_window(QWidget* child, int window_flags) override
    {
        return m_inner->add_child_window(child, window_flags);
    }
    void activate_child_window(QMdiSubWindow* sub) override { m_inner->activate_child_window(sub); }
    QList<QMdiSubWindow*> child_windows() override { return m_inner->child_windows(); }
    QMdiArea* window_area() override { return m_inner->window_area(); }
    FreeArea free_area() override { return m_inner->free_area(); }
    // Row calls are not recorded; a test can read their effect back through asset_row_count() and
    // asset_row(), which ask the same wrapped host.
    void add_asset_row(QObject* owner, const QString& title, const QString& type) override
    {
        m_inner->add_asset_row(owner, title, type);
    }
    void remove_asset_row(QObject* owner, const QString& title) override { m_inner->remove_asset_row(owner, title); }
    void rename_asset_row(QObject* owner, const QString& old_title, const QString& new_title,
                          const QString& type) override
    {
        m_inner->rename_asset_row(owner, old_title, new_title, type);
    }
    void add_owned_asset_row(QObject* owner, const QString& title, const QString& type) override
    {
        m_inner->add_owned_asset_row(owner, title, type);
    }
    void remove_owned_asset_rows(QObject* owner) override { m_inner->remove_owned_asset_rows(owner); }
    void sort_asset_rows() override { m_inner->sort_asset_rows(); }
    int asset_row_count() override { return m_inner->asset_row_count(); }
    // The index is not checked here: whatever the wrapped host answers, an empty optional
    // included, comes back as it is.
    std::optional<AssetRow> asset_row(int index) override { return m_inner->asset_row(index); }
    std::int32_t cover_pos_x() override { return m_inner->cover_pos_x(); }
    std::int32_t cover_pos_y() override { return m_inner->cover_pos_y(); }
    void set_cover_pos(std::int32_t x, std::int32_t y) override { m_inner->set_cover_pos(x, y); }
    std::int16_t next_child_number() override { return m_inner->next_child_number(); }
    void set_active_child(std::int16_t id) override { m_inner->set_active_child(id); }
    void count_cover_windows(int delta) override { m_inner->count_cover_windows(delta); }
    void count_image_windows(int delta) override { m_inner->count_image_windows(delta); }
    std::int32_t loaded_image_count() override { return m_inner->loaded_image_count(); }
    void set_active_app(const QString& kind) override { m_inner->set_active_app(kind); }
    QString active_app() override { return m_inner->active_app(); }
    double zoom_factor() override { return m_inner->zoom_factor(); }
    void set_zoom_factor(double zoom) override { m_inner->set_zoom_factor(zoom); }
    bool image_windows_maximized() override { return m_inner->image_windows_maximized(); }
    void set_image_windows_maximized(bool maximized) override { m_inner->set_image_windows_maximized(maximized); }
    void show_image_menus(bool show) override { m_inner->show_image_menus(show); }
    void set_pointer_coords(const QString& text) override { m_inner->set_pointer_coords(text); }
    void set_drag_area(const QString& text) override { m_inner->set_drag_area(text); }
    void set_zoom_label(const QString& text) override { m_inner->set_zoom_label(text); }
    void show_picked_color(const QColor& color) override { m_inner->show_picked_color(color); }
    std::int16_t last_tool() override { return m_inner->last_tool(); }
    void set_last_tool(std::int16_t tool) override { m_inner->set_last_tool(tool); }
    QWidget* editor_top_bar() override { return m_inner->editor_top_bar(); }
    QWidget* editor_left_bar() override { return m_inner->editor_left_bar(); }
    QWidget* editor_colors_panel() override { return m_inner->editor_colors_panel(); }
    QWidget* editor_right_bar() override { return m_inner->editor_right_bar(); }
    QWidget* coords_box() override { return m_inner->coords_box(); }
    LookButton* tool_button(int tool) override { return m_inner->tool_button(tool); }
    QTimer* tool_hover_timer() override { return m_inner->tool_hover_timer(); }
    // An empty option_bar_right is passed on as empty, not turned into a position of 0.
    void place_coords_box(std::optional<double> option_bar_right) override
    {
        m_inner->place_coords_box(option_bar_right);
    }
    QPoint client_origin() override { return m_inner->client_origin(); }
    // The one override that does more than forward. It sees only texts set through the recorder:
    // when the wrapped host calls its own set_status_text from another of its methods, that call
    // does not pass here.
    void set_status_text(const QString& text) override
    {
        // Noted before the forward, so if the wrapped host sets a further text through main_host()
        // while handling this one, the outer text still comes first in the list.
        status_texts << text;
        if (m_sink)
            *m_sink << text;
        m_inner->set_status_text(text);
    }
    void set_status_panel_width(int twips) override { m_inner->set_status_panel_width(twips); }
    QAction* menu_item(const QString& name) override { return m_inner->menu_item(name); }
    QAction* menu_array_item(const QString& name, int index) override { return m_inner->menu_array_item(name, index); }
    void show_cover_menus(bool show) override { m_inner->show_cover_menus(show); }
    void choose_media_type(const QString& media_type) override { m_inner->choose_media_type(media_type); }
    QString cover_section_letter() override { return m_inner->cover_section_letter(); }
    void choose_cover_section(const QString& section) override { m_inner->choose_cover_section(section); }
    int cover_title_count() override { return m_inner->cover_title_count(); }
    void set_cover_count_caption(const QString& caption) override { m_inner->set_cover_count_caption(caption); }
    void clear_cover_titles() override { m_inner->clear_cover_titles(); }
    void show_cover_titles(const QStringList& titles, const QString& count_caption) override
    {
        m_inner->show_cover_titles(titles, count_caption);
    }
    void show_cover_rows(std::shared_ptr<const TitleRows> rows, const QString& count_caption) override
    {
        // rows came by value, so this share is handed on instead of copied; the pointer is empty
        // afterwards and must not be read below.
        m_inner->show_cover_rows(std::move(rows), count_caption);
    }
    void show_search_results(const QStringList& titles) override { m_inner->show_search_results(titles); }
    QStringList selected_cover_titles() override { return m_inner->selected_cover_titles(); }
    void set_download_caption(const QString& text) override { m_inner->set_download_caption(text); }
    QString download_caption() override { return m_inner->download_caption(); }
    QString file_list_folder() override { return m_inner->file_list_folder(); }
    QStringList selected_file_names() override { return m_inner->selected_file_names(); }
    bool has_multi_window() override { return m_inner->has_multi_window(); }
    int multi_row_count() override { return m_inner->multi_row_count(); }
    void clear_multi_rows() override { m_inner->clear_multi_rows(); }
    void set_multi_progress(int value) override { m_inner->set_multi_progress(value); }
    void set_multi_progress_maximum(int maximum) override { m_inner->set_multi_progress_maximum(maximum); }
    QString multi_button_text() override { return m_inner->multi_button_text(); }
    bool set_multi_row_status(int row, const QString& status) override
    {
        return m_inner->set_multi_row_status(row, status);
    }
    bool multi_list_enabled() override { return m_inner->multi_list_enabled(); }
    void open_multi_window() override { m_inner->open_multi_window(); }
    void show_multi_queue() override { m_inner->show_multi_queue(); }
    QList<int> multi_listed_jobs() override { return m_inner->multi_listed_jobs(); }
    void add_multi_row(const QString& title, int queue_row) override { m_inner->add_multi_row(title, queue_row); }
    void sync_multi_queue() override { m_inner->sync_multi_queue(); }
    std::optional<QString> multi_row_title(int row) override { return m_inner->multi_row_title(row); }
    std::optional<QString> multi_row_status(int row) override { return m_inner->multi_row_status(row); }
    int multi_progress() override { return m_inner->multi_progress(); }
    void focus_multi_list() override { m_inner->focus_multi_list(); }
    void close_multi_window() override { m_inner->close_multi_window(); }
    QList<quint64> multi_lines() override { return m_inner->multi_lines(); }
    bool set_multi_line_status(quint64 line, const QString& status) override
    {
        return m_inner->set_multi_line_status(line, status);
    }
    void set_multi_button_running(bool running) override { m_inner->set_multi_button_running(running); }
    QWidget* multiprint_window() override { return m_inner->multiprint_window(); }
    void repaint_job_progress() override { m_inner->repaint_job_progress(); }
    void cascade_child_windows() override { m_inner->cascade_child_windows(); }
    // The request really reaches the wrapped host, so a change it makes outlasts the recorder,
    // whose destructor restores just the host pointer.
    ModeAnswer change_work_modes(const ModeRequest& request) override { return m_inner->change_work_modes(request); }
    QString work_modes_refusal(const ModeRequest& request) override { return m_inner->work_modes_refusal(request); }
    bool download_module_shown() override { return m_inner->download_module_shown(); }
    void shell_freshen() override { m_inner->shell_freshen(); }

private:
    // Not owned. Taken once at construction, so a host installed later is not followed; it must
    // outlive the last forwarded call.
    MainWindowHost* m_inner;
    // Not owned, and null when no sink was given; otherwise the list must outlive the last status
    // text.
    QStringList* m_sink;
    // Kept apart from m_inner, which calls go to: this is what set_main_host returned, handed back
    // as it was, null or not.
    MainWindowHost* m_previous = nullptr;
};
