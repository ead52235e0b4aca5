#pragma once
// The main window: the program's one multiple-document window. It owns the
// start-up road behind the splash, the menus, the log and the road out.
// Files: frm_main.cpp (start-up and shutdown), frm_main_menus.cpp (menu tree
// and commands).

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <cstdint>

class QCloseEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTreeWidget;
class frm_splash;

// Sizes of the bottom panes and the catalogue side pane, in twips, as the
// registry keeps them between runs.
struct PaneSizes {
    double logs_left = 0;
    double preview_left = 4000;
    double assets_left = 7000;
    double bottom_height = 2000;
    double dlbar_width = 3000;
};

// A child window whose widget carries this dynamic property set to true asks
// before it closes (an image window with unsaved edits); File > Exit gives
// these windows their close step, and one may refuse.
inline constexpr char k_asks_before_closing[] = "jk_asks_before_closing";

class frm_main : public QMainWindow {
    Q_OBJECT

public:
    explicit frm_main(QWidget* parent = nullptr);
    ~frm_main() override;

    // The start-up: shown maximised and disabled, the splash runs
    // form_setup, then enabled. command_line is the text after the
    // program's name.
    void Load(const QString& command_line);

    // Every start-up stage in order, each step guarded on its own.
    void form_setup();

    // Caption: the product name, a blank and the version.
    void set_main_caption();

    // File > Exit: the unload step without closing the child windows first.
    void unload_app();

    // The unload step: settings, registry values, end of the process.
    // cancel 0 is the close-box road (tool windows are closed too).
    [[noreturn]] void unload_step(int cancel);

    // Menu switches of cover work and image editor work.
    void coverMenuShow(bool show);
    void NonImageMenuShow(bool show);
    void imgMenuShow(bool show);

    // Starts the updater and closes the main window.
    void shell_freshen();

    // Error box with the description and source of an error.
    void RaiseError(const QString& description, const QString& source);

    // Menu item by name ("mnu_file_exit"); control arrays by name and index.
    QAction* item(const QString& name, int index = -1) const;
    QMenu* menu(const QString& name) const;

    // Controls other parts reach.
    QMdiArea* mdi() const { return m_mdi; }
    QTreeWidget* lst_error() const { return m_lst_error; }
    QLabel* img_preview() const { return m_img_preview; }
    frm_splash* splash() const { return m_splash; }
    const PaneSizes& pane_sizes() const { return m_panes; }
    void set_pane_sizes(const PaneSizes& p) { m_panes = p; }

    // Public variables other windows read and write.
    bool reload_image = false;
    bool current_maximized = false;
    QString active_app;
    double ZoomFactor = 1.0;
    QString upload_path;
    QString upload_file;
    QString last_save_name;
    std::int32_t Cover_PosX = 0;
    std::int32_t Cover_PosY = 0;
    std::int32_t LoadCover_Count = 0;
    std::int32_t loadImage_Count = 0;
    std::int16_t last_tool = 0;
    std::int16_t child_id = 0;
    std::int16_t child_count = 0;
    bool pre_splash = false;

    // The Open Cover dialog's 27 filters (Qt form) and the initial one.
    static QString open_cover_filter();
    static QString open_cover_initial_filter();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // frm_main_menus.cpp
    void build_menus();
    void register_menu_texts();
    void connect_commands();
    void fill_window_menu();
    void cmd_open_cover();
    void cmd_close();
    void cmd_close_all();
    void cmd_arrange(int arrangement);
    void cmd_help_page(bool support);
    void cmd_covers_needed();

    // frm_main.cpp
    void read_placement();
    void write_registry_values();
    void read_pane_sizes();
    void command_line_stage();
    void run_scripted_commands();
    void add_log_row(int number, const QString& text);

    QMdiArea* m_mdi = nullptr;
    QTreeWidget* m_lst_error = nullptr;
    QLabel* m_img_preview = nullptr;
    QWidget* m_pic_bottom = nullptr;
    frm_splash* m_splash = nullptr;
    QHash<QString, QAction*> m_items;
    QHash<QString, QMenu*> m_menus;
    PaneSizes m_panes;
    QString m_command_line;
    bool m_unloading = false;
};

// The one main window of the program.
extern frm_main* main_window;
