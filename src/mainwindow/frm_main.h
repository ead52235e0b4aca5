#pragma once
// The main window: the program's one multiple-document window. It owns the
// start-up road behind the splash, the menus, the log, the bottom panes, the
// catalogue side pane, the work modes and the road out.
// Files: frm_main.cpp (start-up and shutdown), frm_main_menus.cpp (menu tree
// and commands), frm_main_setup.cpp (set-up from the settings),
// frm_main_panes.cpp (bottom panes, splitters, assets list, resize),
// frm_main_sidepane.cpp (catalogue side pane), frm_main_modes.cpp (work
// modes). The layout rules themselves live widget-free in bottom_panes and
// window_geometry, in twips.

#include "app/main_window_host.h"
#include "app/work_mode_request.h"
#include "mainwindow/bottom_panes.h"
#include "mainwindow/frm_multi.h"
#include "mainwindow/status_panel.h"
#include "mainwindow/window_geometry.h"

#include <QFrame>
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct DialogFilter;
class DriveList;
enum class JobKind;
class FileList;
class FolderList;
class PaneBar;
class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QTimer;
class QTreeWidget;
class SplitterBar;
class TitleList;
class frm_splash;
class FrmMainHost;
class LookButton;
class ModeOwner;

class frm_main : public QMainWindow {
    Q_OBJECT

public:
    // How much of the window the constructor builds. whole: all of it.
    // first_paint (the program's start): the cover area that the window's
    // first showing paints, and the splash; the menus, the status bar, the
    // catalogue side pane and the bottom panes (hidden at that moment) are
    // built by Load once the window is on the screen, before the splash and
    // before any input can reach them.
    enum class Build { whole, first_paint };

    explicit frm_main(QWidget* parent = nullptr, Build build = Build::whole);
    ~frm_main() override;

    // The start-up: shown maximised and disabled, the splash runs
    // form_setup, then enabled. command_line is the text after the
    // program's name; shown runs once the window is on the screen and
    // complete (complete_build), before the splash.
    void Load(const QString& command_line, const std::function<void()>& shown = {});

    // Builds what the constructor left for later (nothing after a whole
    // build): the menus and the side pane's and bottom panes' controls
    // exist afterwards, their commands connected as after a whole build.
    void complete_build();

    // Runs once, right before complete_build builds anything: what the
    // rest of the window needs that the start prepares on threads of its
    // own (the fonts) is waited for there, after the first paint.
    void set_before_complete_build(std::function<void()> step) { m_before_complete = std::move(step); }

    // Runs once, when Load has shown the window and the window system has
    // had it painted for the first time: who started the program learns
    // when the user first sees it.
    void set_first_painted(std::function<void()> step) { m_first_painted = std::move(step); }

    // Every start-up stage in order; each step that can fail is guarded on
    // its own.
    void form_setup();

    // The "Form Controls" stage: lists, start count, pane sizes with their
    // minimums, saved modes and checks, media type and section, image mode.
    // Each step that can fail is guarded on its own, so one failure never
    // leaves the rest of the window unset.
    void form_controls();

    // The "Checking for Updates" stage: the catalogue age check, then the
    // version check unless the age check started a catalogue download. The
    // start-up is marked done at its end on every road.
    void update_checks();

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
    // The one road to a change of the work modes, the Image Tool and the
    // panes' visibility (mode_owner.h): the meeting table first, then the
    // flags, the controls and one layout of the panes.
    ModeAnswer change_work_modes(const ModeRequest& request);
    // The refusal change_work_modes would give now, told in the status bar
    // and the log; empty when the request may go ahead.
    QString work_modes_refusal(const ModeRequest& request);

    // Closes the program's windows, asking their questions first (a window
    // that stays open keeps the program open and starts nothing), then
    // starts the updater and ends.
    void shell_freshen();

    // Error box with the description and source of an error.
    void RaiseError(const QString& description, const QString& source);

    // The assets list of the bottom panes: one row per open cover or image
    // window, its title and its cover type. add_asset_row adds a row, kept
    // with its owner window when one is given, and writes type into the
    // Type column of every row of that title whose Type is empty;
    // remove_asset_row removes the first row of the title that the owner
    // owns (no owner: the first of the title; none: nothing happens);
    // rename_asset_row gives that row the new title and type.
    void add_asset_row(const QString& title, const QString& type, QObject* owner = nullptr);
    void remove_asset_row(const QString& title, QObject* owner = nullptr);
    void rename_asset_row(const QString& old_title, const QString& new_title, const QString& type,
                          QObject* owner = nullptr);
    // Rows owned by a window (an image window): the owner is kept with the
    // row, and the window removes only its own rows. The Type walk is that
    // of MainWindowHost::add_owned_asset_row.
    void add_owned_asset_row(QObject* owner, const QString& title, const QString& type);
    void remove_owned_asset_rows(QObject* owner);
    // A label of the editor's panes by name (lblCoords, lblArea, lblZoom)
    // takes the text; nothing when there is no such label.
    void set_editor_label(const QString& name, const QString& text);
    // The eyedropper's colour box and its number labels show the colour.
    void show_picked_color(const QColor& color);
    void clear_asset_rows();

    // ---- Bottom panes (frm_main_panes.cpp) ----
    // Shows the panes of the three Show_ flags and lays them out, the side
    // pane and the bottom panes from the sizes the user gave them.
    void set_bottom_bar();
    // Text of the status bar's first panel.
    void set_status_text(const QString& text);

    // ---- Catalogue side pane (frm_main_sidepane.cpp) ----
    // The media-type switch: cover type and case size of the media type,
    // the active cover laid out again, the titles reloaded.
    void set_download_mode(bool sCover_click);
    // Path of a title's local preview image; empty when the title is no
    // plain file name or the media type is unknown.
    QString cover_preview_path(const QString& title) const;
    // Shows an image file in the preview pane, fitted and centred; throws
    // std::runtime_error when the file is no readable image. The file is
    // decoded at the size the pane shows it, and read again should the box
    // later grow past that.
    void preview_image_file(const QString& path);
    // The own size of the picture the preview pane shows; 0 x 0 when it
    // shows none.
    QSize preview_picture_size() const;

    // Event handlers of the side pane and the assets list, callable as the
    // controls raise them.
    void cmb_type_Click();
    void cmb_letter_Click();
    void lst_covers_Click();
    void cmd_download_Click();
    void txt_search_Click();
    void File1_Click();
    void lst_assets_Click();

    // ---- Work modes (frm_main_modes.cpp) ----
    // The multi job window: opened when not open (and shown), or closed.
    frm_multi* open_multi(bool show);
    void force_unload_multi();
    // Multi-Print's hidden cover window, made or reused, as the active cover
    // laid out for the current cover type: the window a multi-print loads
    // and prints each cover in.
    void prepare_multiprint_cover();

    // ---- Colour pane (frm_main_setup.cpp) ----
    void LoadSwatches(const QString& file_name);
    void SetColorBars();

    // Menu item by name ("mnu_file_exit"); control arrays by name and index.
    QAction* item(const QString& name, int index = -1) const;
    QMenu* menu(const QString& name) const;

    // Controls other parts reach.
    QMdiArea* mdi() const { return m_mdi; }
    QTreeWidget* lst_error() const { return m_lst_error; }
    QTreeWidget* lst_assets() const { return m_lst_assets; }
    QLabel* img_preview() const { return m_img_preview; }
    QWidget* pic_cover_preview() const { return m_pic_cover_preview; }
    QWidget* pic_bottom() const { return m_pic_bottom; }
    QWidget* pic_logs() const { return m_pic_logs; }
    QWidget* pic_preview() const { return m_pic_preview; }
    QWidget* pic_assets() const { return m_pic_assets; }
    PaneBar* pic_logs_bar() const { return m_pic_logs_bar; }
    PaneBar* pic_preview_bar() const { return m_pic_preview_bar; }
    PaneBar* pic_assets_bar() const { return m_pic_assets_bar; }
    SplitterBar* picHBar() const { return m_picHBar; }
    SplitterBar* picVBar() const { return m_picVBar; }
    QWidget* picDLBar() const { return m_picDLBar; }
    QComboBox* cmb_type() const { return m_cmb_type; }
    QComboBox* cmb_letter() const { return m_cmb_letter; }
    QLabel* lbl_count() const { return m_lbl_count; }
    TitleList* lst_covers() const { return m_lst_covers; }
    QLineEdit* txt_search() const { return m_txt_search; }
    QPushButton* cmd_download() const { return m_cmd_download; }
    DriveList* Drive1() const { return m_Drive1; }
    FolderList* Dir1() const { return m_Dir1; }
    FileList* File1() const { return m_File1; }
    StatusPanel* status_panel() const { return m_status_panel; }
    QWidget* CoordsInfo() const { return m_CoordsInfo; }
    // The image editor's panes: the option bars' top bar, the tool bar on
    // the left (fourteen tool buttons, their hover timer, the colour boxes'
    // panel and three separator strips) and the colour pane on the right.
    QWidget* TopBar() const { return m_TopBar; }
    QWidget* LeftBar() const { return m_LeftBar; }
    QWidget* RightBar() const { return m_RightBar; }
    QWidget* ColorsBg() const { return m_ColorsBg; }
    // Tool button by tool id 0..13; nullptr outside.
    LookButton* Cmd(int index) const;
    // Separator strip 0..2 (left bar); nullptr outside.
    QWidget* SplitH(int index) const;
    QTimer* CmdTimer() const { return m_CmdTimer; }
    frm_multi* multi() const { return m_multi; }
    // Multi-Print's hidden cover window, made or the one made before,
    // emptied and active.
    QWidget* prepared_multiprint_window();
    frm_splash* splash() const { return m_splash; }

    // The pane geometry in twips, as the window measures it.
    const BottomPanes& bottom_panes() const { return m_bottom; }
    const SidePane& side_pane() const { return m_side; }
    double dlbar_width() const { return m_dlbar_width; }
    // The values the registry keeps between runs: the sizes the user gave
    // the panes (by their splitters, or restored at start), not those a
    // narrower room squeezed them to.
    PaneSizes pane_sizes() const;

    // Public variables other windows read and write.
    bool reload_image = false;
    bool current_maximized = false;
    QString active_app;
    double ZoomFactor = 0;
    std::int32_t Cover_PosX = 0;
    std::int32_t Cover_PosY = 0;
    std::int32_t LoadCover_Count = 0;
    std::int32_t loadImage_Count = 0;
    std::int16_t last_tool = 0;
    std::int16_t child_id = 0;
    std::int16_t child_count = 0;
    bool pre_splash = false;

    // A press on one of the four splitters, until the release.
    bool bar_dragging = false;

    // Filter index of the open dialog as the set-up restored it.
    std::int16_t open_filter_index = 0;

    // The Open Cover dialog's 27 filters.
    static QList<DialogFilter> open_cover_filters();

    // Arranges the child windows: 0 cascade, 1 tile in one column, 2 tile
    // in one row, 3 the minimised ones along the bottom.
    void cmd_arrange(int arrangement);

protected:
    friend class ModeOwner;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // frm_main_menus.cpp
    void build_menus();
    void register_menu_texts();
    void connect_commands();
    void fill_window_menu();
    void cmd_open_cover();
    void cmd_close();
    // File > Save (save_as false) and File > Save As.
    void cmd_save(bool save_as);
    void cmd_close_all();
    void cmd_help_page(bool support);
    void cmd_covers_needed();

    // frm_main.cpp
    void read_placement();
    void write_registry_values();
    void command_line_stage();
    // Returns when no row of a job waits for a transfer any more (at once
    // when none does), the events of the program running meanwhile.
    void wait_for_job_rows();
    void add_log_row(int number, const QString& text);
    // The window's first showing painted before the rest is built (once
    // the window is shown).
    void paint_then_complete();
    // The side pane, bottom panes, status bar and menus with their connections.
    void build_beside_cover_area();
    void build_status_bar();

    // frm_main_setup.cpp
    void restore_pane_sizes();

    // frm_main_panes.cpp
    void build_bottom_panes(QWidget* parent);
    void build_editor_panes(QWidget* parent);
    void connect_panes();
    void apply_bottom_geometry();
    void lay_out_client();
    // The side pane's width fitted to a client area client_width pixels wide,
    // next to the cover area and the bottom panes' least widths.
    void fit_side_pane(int client_width);
    // The panes laid out from the user's sizes for the room they have now.
    void lay_out_panes();
    // The bars placed from the user's sizes for the bottom pane's width.
    void place_user_bars();
    // The user has given the bars (a drag) or the heights: kept as his.
    void keep_user_bars();
    void close_pane(int pane);
    void toggle_pane(int pane);
    void main_resize();

    // frm_main_sidepane.cpp
    void build_side_pane(QWidget* parent);
    void connect_side_pane();
    void apply_side_geometry();
    void preview_failed();
    QSize preview_decode_size() const;
    bool preview_outgrown() const;
    void preview_box_resized();
    void reread_preview();
    void Drive1_Change();
    void Dir1_Change();

    // frm_main_modes.cpp
    void connect_modes();
    void view_menu_opens();
    void prepare_multiprint_cover_window();
    // Closes the child windows as the program ends: those that ask first,
    // then (every one having agreed) what runs is stopped, named by why,
    // then the rest. False when a window stayed open: nothing was stopped
    // unless every asking window had closed.
    bool close_children_for_exit(const QString& why);
    // The close questions of the windows that ask, before any window
    // closes; false when the user kept one (nothing is closed then).
    bool ask_closing_questions();
    void multi_closed();
    // The side pane and its splitter shown or hidden (laid out by the
    // owner of the modes).
    void show_side_pane(bool show);
    // The side pane's own small face, given once, before the pane is first
    // shown.
    void give_side_pane_face();
    void show_catalogue_face(bool catalogue);
    void set_multiple_selection(bool on);

    QMdiArea* m_mdi = nullptr;
    frm_splash* m_splash = nullptr;
    QWidget* m_client = nullptr;
    QWidget* m_TopBar = nullptr;
    QWidget* m_CoordsInfo = nullptr;
    QWidget* m_LeftBar = nullptr;
    QWidget* m_RightBar = nullptr;
    QWidget* m_ColorsBg = nullptr;
    QList<LookButton*> m_Cmd;
    QList<QWidget*> m_SplitH;
    QTimer* m_CmdTimer = nullptr;
    StatusPanel* m_status_panel = nullptr;

    // Bottom panes.
    QWidget* m_pic_bottom = nullptr;
    SplitterBar* m_picHBar = nullptr;
    PaneBar* m_pic_logs_bar = nullptr;
    QWidget* m_pic_logs = nullptr;
    QTreeWidget* m_lst_error = nullptr;
    PaneBar* m_pic_preview_bar = nullptr;
    QFrame* m_pic_preview = nullptr;
    QWidget* m_pic_cover_preview = nullptr;
    QLabel* m_img_preview = nullptr;
    // The file the preview shows, its picture's own size, and the timer of
    // its reading again for a grown box.
    QString m_preview_path;
    QSize m_preview_size;
    QTimer* m_preview_reread = nullptr;
    PaneBar* m_pic_assets_bar = nullptr;
    QWidget* m_pic_assets = nullptr;
    QTreeWidget* m_lst_assets = nullptr;
    BottomPanes m_bottom;

    // Side pane.
    SplitterBar* m_picVBar = nullptr;
    QWidget* m_picDLBar = nullptr;
    QLabel* m_lbl_covertype = nullptr;
    QComboBox* m_cmb_type = nullptr;
    QFrame* m_Line1 = nullptr;
    QLabel* m_lbl_count = nullptr;
    QComboBox* m_cmb_letter = nullptr;
    QLineEdit* m_txt_search = nullptr;
    DriveList* m_Drive1 = nullptr;
    TitleList* m_lst_covers = nullptr;
    FolderList* m_Dir1 = nullptr;
    FileList* m_File1 = nullptr;
    QPushButton* m_cmd_download = nullptr;
    SidePane m_side;
    double m_dlbar_width = 4290;

    // The sizes the user gave the panes: the bars' places, the bottom
    // pane's height and the side pane's width, with the bottom pane's width
    // when he gave them (0: restored at start, at a width not known).
    PaneSizes m_user_panes;
    double m_user_bottom_width = 0;
    // The start's last arrangement of the bottom panes holds until the user
    // moves a bar or shows or hides a pane: every layout until then ends
    // with it, so that a trip away and back shows them as the start did.
    bool m_start_arrangement = false;

    // What entering the image editor took from cover work: the two modules
    // with their check marks and the side pane.
    struct BeforeEditor {
        bool downloads = false;
        bool file_browser = false;
        bool download_mark = false;
        bool browser_mark = false;
        bool side_pane = false;
    };
    std::optional<BeforeEditor> m_before_editor;

    QPointer<frm_multi> m_multi;
    QPointer<QWidget> m_multiprint_cover;
    QHash<QString, QAction*> m_items;
    QHash<QString, QMenu*> m_menus;
    QString m_command_line;
    bool m_unloading = false;
    // The side pane and the bottom panes are built (complete_build).
    bool m_completed = false;
    bool m_side_pane_face = false;
    std::function<void()> m_before_complete;
    std::function<void()> m_first_painted;
    // What the child windows see of this window.
    std::unique_ptr<FrmMainHost> m_host;
    std::unique_ptr<ModeOwner> m_modes;
};

// The one main window of the program.
extern frm_main* main_window;
