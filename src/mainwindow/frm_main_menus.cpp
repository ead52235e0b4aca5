// The main window's menu tree and the commands that belong to the main
// window itself.

#include "mainwindow/frm_main.h"

#include "app/app_state.h"
#include "app/guarded.h"
#include "app/main_window_host.h"
#include "app/language.h"
#include "app/log.h"
#include "app/menu_texts.h"
#include "app/mod_dialog.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "app/site_config.h"
#include "app/updater_provider.h"
#include "covers/cover_provider.h"
#include "covers/cover_templates_menu.h"
#include "editor/editor_provider.h"
#include "library/job_queue.h"
#include "library/library_provider.h"
#include "mainwindow/frm_multi.h"
#include "mainwindow/splitter_bar.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/prompter.h"
#include "platform/test_mode.h"
#include "platform/url_opener.h"
#include "preferences/preferences_provider.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTreeWidget>

#include <cmath>

namespace {

enum ItemState : unsigned { visible_enabled = 0, hidden = 1, disabled = 2, checkable = 4 };

struct MenuRow {
    int level;             // 0 menu bar, 1 drop-down item, 2 submenu item
    const char* name;      // object name
    const char* caption;   // design caption ("-" a separator)
    const char* shortcut;  // "" none
    unsigned state;
    int count = 0;  // control array: number of items, captions split by "|"
};

// The menu tree in menu order. Language keys come from the menu text table.
const MenuRow k_menu_rows[] = {
    {0, "mnu_file", "&File", "", 0},
    {1, "mnu_file_update", "&Get Updated List", "", 0},
    {1, "spf1", "-", "", 0},
    {1, "mnu_file_new", "&New", "", 0},
    {2, "mnu_file_new_cover", "&Case Cover Project", "Ctrl+N", 0},
    {2, "mnu_file_new_imgtool", "Cover in &ImgTool", "", 0},
    {2, "mnu_file_new_needed", "Cover &Needed Project", "", 0},
    {2, "mnu_file_new_list", "Cover Print &List", "", hidden},
    {1, "mnu_file_open", "&Open", "", 0},
    {2, "mnu_file_open_cover", "Open Cover", "Ctrl+O", 0},
    {2, "mnu_file_open_in_editor", "&Open in Editor", "", 0},
    {2, "mnu_file_open_url", "Open from &URL...", "", 0},
    {1, "mnu_file_close", "&Close", "", 0},
    {1, "mnu_file_close_all", "&Close All Items", "", 0},
    {1, "spc1", "-", "", 0},
    {1, "mnu_file_save", "&Save", "Ctrl+S", 0},
    {1, "mnu_file_save_as", "Save &As", "", 0},
    {1, "spf2", "-", "", 0},
    {1, "mnu_file_export", "Export Cover", "", 0},
    {1, "mnu_file_import", "&Import", "", 0},
    {2, "mnu_file_select_twain", "Select Twain Source", "", 0},
    {2, "mnu_file_acquire", "Acquire Twain Image", "", 0},
    {1, "spc2", "-", "", 0},
    {1, "mnu_file_page_setup", "Page Setup", "", 0},
    {1, "mnu_file_print", "&Print", "Ctrl+P", 0},
    {1, "mnu_file_print_preview", "Print P&review", "", 0},
    {1, "spc3", "-", "", 0},
    {1, "mnu_file_exit", "E&xit", "", 0},
    {0, "mnu_cover_templates", "&Cover Templates", "", 0},
    {1, "mnu_mode_disc", "&CD\\DVD Disc Label", "", checkable},
    {1, "mnu_mode_jewel", "CD\\VCD Jewel Case", "", checkable},
    {1, "mnu_mode_dvd_full", "&DVD Full Cover", "", 0},
    {2, "mnu_mode_case_1", "1 or 2 Disc Case", "", checkable},
    {2, "mnu_mode_case_3", "3 Disc Case", "", checkable},
    {2, "mnu_mode_case_5", "4 or 5 Disc Case", "", checkable},
    {2, "mnu_mode_case_7", "6 or 7 Disc Case", "", checkable},
    {1, "mnu_mode_dvd_no_fold", "DVD No Fold InLay", "", checkable},
    {1, "mnu_mode_dvd_single_fold", "DVD Single Fold InLay", "", checkable},
    {1, "mnu_mode_dvd_split", "DVD Split Cover", "", 0},
    {2, "mnu_mode_dvd_back", "(Spline w/ Back)", "", checkable},
    {2, "mnu_mode_dvd_front", "(Spline w/ Front)", "", checkable},
    {1, "mnu_mode_dvd_txt", "DVD Text Cover", "", checkable},
    {1, "mnu_mode_mini_case", "Mini Disc Case", "", checkable},
    {1, "mnu_mode_vhs_full", "VHS Full Cover", "", checkable},
    {1, "mnu_mode_zip_case", "Zip Disc Case", "", checkable},
    {0, "mnu_edit", "&Edit", "", 0},
    {1, "mnu_edit_undo", "&Undo", "Ctrl+Z", 0},
    {1, "mnu_edit_redo", "&Redo", "", disabled},
    {1, "spc4", "-", "", 0},
    {1, "mnu_edit_cut", "Cu&t", "Ctrl+X", 0},
    {1, "mnu_edit_copy", "&Copy", "Ctrl+C", 0},
    {1, "mnu_edit_paste", "&Paste", "Ctrl+V", 0},
    {1, "mnu_edit_delete", "&Delete", "", 0},
    {1, "mnu_edit_select_all", "Select &All", "Ctrl+A", 0},
    {1, "mnu_edit_select_none", "&Clear Selection", "", 0},
    {1, "spc5", "-", "", 0},
    {1, "mnu_edit_preferences", "&Preferences", "", 0},
    {2, "mnu_edit_preferences_system", "&Image Save Settings", "", 0},
    {0, "mnu_view", "&View", "", 0},
    {1, "mnu_view_assets", "&Assets", "", checkable},
    {1, "mnu_view_cover", "&Cover Module", "", 0},
    {2, "mnu_view_download", "&Download Module", "", checkable},
    {2, "mnu_view_browser", "File Browser", "", checkable},
    {1, "mnu_view_imgtool", "&Image Tool", "", checkable},
    {1, "mnu_view_logging", "&Logging", "", checkable},
    {1, "mnu_view_multidownload", "&Multi-Download", "", checkable},
    {1, "mnu_view_multiprint", "&Multi-Print", "", checkable},
    {1, "mnu_view_multiupload", "Multi-&Upload", "", checkable},
    {1, "mnu_view_preview", "&Preview", "", checkable},
    {1, "spc6", "-", "", 0},
    {1, "mnu_view_usage", "&Usage_Statistics", "", 0},
    {1, "mnu_view_history", "&History", "", 0},
    {2, "mnu_view_history_download", "&Download History", "", 0},
    {2, "mnu_view_history_print", "&Print History", "", 0},
    {2, "mnu_view_history_upload", "&Upload History", "", 0},
    {1, "mnu_view_newcovers", "&Weeks New Cover List", "", hidden | disabled},
    {0, "mnu_format", "&Format", "", 0},
    {1, "mnu_format_cutlines", "Print &Cut Lines", "", checkable},
    {1, "mnu_format_foldlines", "Print &Fold Lines", "", checkable},
    {0, "mnu_image", "&Image", "", 0},
    {1, "mnu_image_brightness", "&Brightness and Contrast", "", 0},
    {1, "mnu_image_colorize", "Colorize...", "", 0},
    {1, "spi1", "-", "", 0},
    {1, "mnu_image_resize", "&Resize", "", 0},
    {1, "mnu_image_canvas", "Resize &Canvas", "", 0},
    {1, "mnu_image_rotate", "&Rotate", "", 0},
    {1, "mnu_image_border", "&Add Border", "", 0},
    {0, "mnu_filter", "&Filter", "", 0},
    {1, "mnu_filter_autobrightness", "&AutoBrightness", "", 0},
    {1, "mnu_filter_blur", "&Blur", "", 0},
    {2, "mnu_filters_blur_action",
     "25%|50%|75%|100%|25% (Gaussian)|50% (Gaussian)|75% (Gaussian)|100% (Gaussian)|300% (Gaussian)|"
     "500% (Gaussian)",
     "", 0, 10},
    {1, "mnu_filter_despeckle", "Despeckle", "", 0},
    {1, "mnu_filter_edge_detection", "&Edge Detection", "", 0},
    {2, "mnu_filter_edge_detectio_action", "25%|50%|75%|100%", "", 0, 4},
    {1, "mnu_filter_emboss", "Emboss", "", 0},
    {1, "mnu_filter_gamma", "Gamma", "", 0},
    {2, "mnu_filters_gamma_action", "Decrease a Little|Decrease a Lot|Increase a Little|Increase a Lot", "", 0, 4},
    {1, "mnu_filter_intensity", "Intensity", "", 0},
    {2, "mnu_filters_intensify_action",
     "Increase by 25|Increase by 50|Increase by 100|Decrease by 25|Decrease by 50|Decrease by 100", "", 0, 6},
    {1, "mnu_filter_redeye_reduction", "Red Eye Reduction", "", 0},
    {1, "mnu_filter_sharpen", "Sharpen", "", 0},
    {2, "mnu_filters_sharpen_action", "25%|50%|75%|100%", "", 0, 4},
    {1, "mnu_filter_soften", "Soften", "", 0},
    {2, "mnu_filters_soften_action", "25%|50%|75%|100%", "", 0, 4},
    {1, "mnu_filter_unsharpen", "UnSharp Mask", "", 0},
    {2, "mnu_filters_unsharp_mask_action", "Normal|Highlights|Color Etch|Halo Effect", "", 0, 4},
    {0, "mnu_tools", "&Tools", "", 0},
    {1, "mnu_tool_cneeded", "&Covers Needed", "", 0},
    {1, "spc7", "-", "", 0},
    {1, "mnu_tool_search", "&Search", "F2", 0},
    {1, "mnu_tool_upload", "Upload a Cover", "", 0},
    {1, "spc8", "-", "", 0},
    {1, "mnu_tool_options", "Options", "", 0},
    {1, "mnu_tool_assoc", "&File Association", "", 0},
    {0, "mnu_window", "&Window", "", 0},
    {1, "mnu_windows_cascade", "Cascade", "", 0},
    {1, "mnu_windows_horzontal", "Tile Horzontally", "", 0},
    {1, "mnu_windows_vertical", "Tile Vertically", "", 0},
    {1, "mnu_windows_icons", "Arrange Icons", "", 0},
    {0, "mnu_help", "&Help", "", 0},
    {1, "mnu_help_contents", "&Contents", "", 0},
    {1, "sph1", "-", "", 0},
    {1, "mnu_help_homepage", "View the Jacketeer Homepage", "", 0},
    {1, "mnu_help_support", "Goto Jacketeer Support Page", "", 0},
    {1, "sph2", "-", "", 0},
    {1, "mnu_help_freshen", "Freshen", "", 0},
    {1, "sph3", "-", "", 0},
    {1, "mnu_help_about", "About", "", 0},
};

QString item_id(const QString& name, int index)
{
    return index < 0 ? name : name + "(" + QString::number(index) + ")";
}

// The Open Cover filters: description and pattern.
const char* const k_open_filters[][2] = {
    {"Bitmaps (*.bmp)", "*.bmp"},
    {"Device Independent Bitmaps (*.dib)", "*.dib"},
    {"Enhanced Metafiles (*.emf)", "*.emf"},
    {"Zeb N Covers Needed(*.zcn)", "*.zcn"},
    {"Zeb N Print List (*.zpl)", "*.zpl"},
    {"GIF files (*.gif)", "*.gif"},
    {"ICB files (*.icb)", "*.icb"},
    {"Icons (*.ico)", "*.ico"},
    {"JPG files (*.jpg)", "*.jpg"},
    {"JPEG files (*.jpeg)", "*.jpeg"},
    {"Portable Bitmaps (*.pbm)", "*.pbm"},
    {"Photo CD files (*.pcd)", "*.pcd"},
    {"PCX files (*.pcx)", "*.pcx"},
    {"PGM files (*.pgm)", "*.pgm"},
    {"Portable Network Graphics (*.png)", "*.png"},
    {"PPM files (*.ppm)", "*.ppm"},
    {"Photoshop files (*.psd)", "*.psd"},
    {"PaintShop Pro files (*.psp)", "*.psp"},
    {"RLE files (*.rle)", "*.rle"},
    {"SGI files (*.sgi)", "*.sgi"},
    {"Targa files (*.tga)", "*.tga"},
    {"Tagged Image Format files (*.tif)", "*.tif"},
    {"Tagged Image Format files (*.tiff)", "*.tiff"},
    {"VDA files (*.vda)", "*.vda"},
    {"VST files (*.vst)", "*.vst"},
    {"WBMP files (*.wbmp)", "*.wbmp"},
    {"Windows Metafiles (*.wmf)", "*.wmf"},
};

}  // namespace

QList<DialogFilter> frm_main::open_cover_filters()
{
    QList<DialogFilter> filters;
    for (const auto& f : k_open_filters)
        filters.append({QString::fromLatin1(f[0]), QString::fromLatin1(f[1])});
    return filters;
}

void frm_main::build_menus()
{
    QMenu* level_menu[3] = {nullptr, nullptr, nullptr};
    for (const MenuRow& row : k_menu_rows) {
        const QString name = QString::fromLatin1(row.name);
        if (row.level == 0) {
            QMenu* m = menuBar()->addMenu(QString::fromUtf8(row.caption));
            m->setObjectName(name);
            m->menuAction()->setObjectName(name);
            m_menus.insert(name, m);
            m_items.insert(name, m->menuAction());
            level_menu[1] = m;
            continue;
        }
        QMenu* parent = level_menu[row.level];
        if (!parent)
            continue;
        const QStringList captions = QString::fromUtf8(row.caption).split('|');
        if (row.count > 0) {
            for (int i = 0; i < row.count; ++i) {
                QAction* a = parent->addAction(captions.value(i));
                a->setObjectName(name);
                a->setProperty("index", i);
                m_items.insert(item_id(name, i), a);
            }
            continue;
        }
        QAction* a = nullptr;
        if (captions.first() == "-") {
            a = parent->addSeparator();
        } else {
            // A row followed by deeper rows is a submenu title.
            const MenuRow* next = &row + 1;
            const bool has_children = next < std::end(k_menu_rows) && next->level > row.level;
            if (has_children) {
                QMenu* sub = parent->addMenu(captions.first());
                sub->setObjectName(name);
                m_menus.insert(name, sub);
                a = sub->menuAction();
                level_menu[row.level + 1] = sub;
            } else {
                a = parent->addAction(captions.first());
            }
        }
        a->setObjectName(name);
        if (*row.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        a->setVisible(!(row.state & hidden));
        a->setEnabled(!(row.state & disabled));
        a->setCheckable(row.state & checkable);
        m_items.insert(name, a);
    }
}

void frm_main::register_menu_texts()
{
    clear_menu_texts();
    for (const MenuTextKey& k : menu_text_keys()) {
        QAction* a = item(QString::fromLatin1(k.menu), k.index);
        if (!a)
            continue;
        register_menu_text(QString::fromLatin1(k.key), [a](const QString& caption) { a->setText(caption); });
    }
}

QAction* frm_main::item(const QString& name, int index) const
{
    return m_items.value(item_id(name, index), nullptr);
}

QMenu* frm_main::menu(const QString& name) const
{
    return m_menus.value(name, nullptr);
}

void frm_main::connect_commands()
{
    auto on = [this](const char* name, auto&& handler) {
        if (QAction* a = item(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, handler);
    };
    on("mnu_file_update", [] { library_provider().update_cover_list(); });
    on("mnu_file_new_cover", [] { cover_provider().open_cover_window(); });
    on("mnu_file_new_needed", [this] { cmd_covers_needed(); });
    on("mnu_tool_cneeded", [this] { cmd_covers_needed(); });
    on("mnu_file_open_cover", [this] { cmd_open_cover(); });
    on("mnu_file_close", [this] { cmd_close(); });
    on("mnu_file_close_all", [this] { cmd_close_all(); });
    on("mnu_file_exit", [this] { unload_app(); });
    on("mnu_file_print_preview", [this] { cover_provider().show_print_preview(this); });
    on("mnu_file_print", [] { cover_provider().start_print(); });
    on("mnu_tool_search", [this] { library_provider().show_search(this); });
    on("mnu_tool_upload", [] { library_provider().upload_cover(); });
    on("mnu_file_save", [this] { cmd_save(false); });
    on("mnu_file_save_as", [this] { cmd_save(true); });
    // An image window brings the editor in, which takes the side pane away
    // (with a single download's Cancel): the meeting table answers before
    // any dialog or window.
    const auto editor_may_come = [this] {
        return work_modes_refusal({.road = ModeRoad::image_window, .which = ModeSwitch::image_tool, .on = true})
            .isEmpty();
    };
    on("mnu_file_open_in_editor", [editor_may_come] {
        if (editor_may_come())
            editor_provider().open_in_editor();
    });
    on("mnu_file_open_url", [editor_may_come] {
        if (editor_may_come())
            editor_provider().open_from_url();
    });
    on("mnu_file_new_imgtool", [editor_may_come] {
        if (editor_may_come())
            editor_provider().new_image();
    });
    on("mnu_file_select_twain", [] { editor_provider().select_scan_source(); });
    on("mnu_file_acquire", [editor_may_come] {
        if (editor_may_come())
            editor_provider().acquire_scan();
    });
    on("mnu_file_export", [] { editor_provider().export_cover(); });
    on("mnu_view_usage", [] { library_provider().show_usage_stats(); });
    on("mnu_view_history_download", [] { library_provider().show_history(QStringLiteral("Download")); });
    on("mnu_view_history_print", [] { library_provider().show_history(QStringLiteral("Print")); });
    on("mnu_view_history_upload", [] { library_provider().show_history(QStringLiteral("Upload")); });
    on("mnu_view_newcovers", [] { library_provider().show_new_covers(); });
    on("mnu_tool_options", [this] { preferences_provider().show_options(this); });
    on("mnu_tool_assoc", [this] { preferences_provider().show_integration(this); });
    on("mnu_windows_cascade", [this] { cmd_arrange(0); });
    on("mnu_windows_horzontal", [this] { cmd_arrange(1); });
    on("mnu_windows_vertical", [this] { cmd_arrange(2); });
    on("mnu_windows_icons", [this] { cmd_arrange(3); });
    on("mnu_help_contents", [this] { preferences_provider().show_contents(this); });
    on("mnu_help_about", [this] { preferences_provider().show_about(this); });
    on("mnu_help_homepage", [this] { cmd_help_page(false); });
    on("mnu_help_support", [this] { cmd_help_page(true); });
    on("mnu_help_freshen", [this] { shell_freshen(); });

    // The Cover Templates check marks follow the menu model that the cover
    // type code sets.
    cover_templates_menu().set_listener([this](CoverMenuItem it, bool checked) {
        if (QAction* a = item(cover_menu_item_info(it).name))
            a->setChecked(checked);
    });

    // The Window menu lists the open child windows below its four items.
    if (QMenu* w = menu("mnu_window"))
        connect(w, &QMenu::aboutToShow, this, [this] { fill_window_menu(); });
}

void frm_main::fill_window_menu()
{
    QMenu* w = menu("mnu_window");
    for (QAction* a : w->actions())
        if (a->property("child_window").toBool())
            w->removeAction(a), a->deleteLater();
    // The open child windows: those shown, and the cover and image windows
    // (their widgets carry a title) that another window hid, such as the
    // cover window behind the wanted-list window. A window that closes by
    // hiding (the wanted-list window, the text cover) is not open.
    QList<QMdiSubWindow*> subs;
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (!sub->isHidden() || (sub->widget() && sub->widget()->property(k_cover_title_property).isValid()))
            subs.append(sub);
    if (subs.isEmpty())
        return;
    QAction* sep = w->addSeparator();
    sep->setProperty("child_window", true);
    int n = 0;
    for (QMdiSubWindow* sub : subs) {
        QAction* a = w->addAction(QString::number(++n) + " " + sub->windowTitle());
        a->setProperty("child_window", true);
        a->setCheckable(true);
        a->setChecked(sub == m_mdi->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (!sub)
                return;
            // A hidden window comes back where it was.
            sub->show();
            m_mdi->setActiveSubWindow(sub);
        });
    }
}

void frm_main::coverMenuShow(bool show)
{
    menu("mnu_cover_templates")->menuAction()->setVisible(show);
}

void frm_main::NonImageMenuShow(bool show)
{
    menu("mnu_cover_templates")->menuAction()->setVisible(!menu("mnu_image")->menuAction()->isVisible());
    menu("mnu_format")->menuAction()->setVisible(show);
}

void frm_main::imgMenuShow(bool show)
{
    // The menus and the editor's tool panes; what entering the editor does
    // to the side pane and its modules is the mode owner's (mode_owner.cpp).
    menu("mnu_filter")->menuAction()->setVisible(show);
    menu("mnu_image")->menuAction()->setVisible(show);
    menu("mnu_edit")->menuAction()->setVisible(show);
    item("mnu_file_open_url")->setVisible(show);
    item("mnu_file_export")->setVisible(show);
    m_LeftBar->setVisible(show);
    m_TopBar->setVisible(show);
    m_RightBar->setVisible(show);
}

void frm_main::cmd_open_cover()
{
    // A cancelled dialog changes nothing: the multi window's rows stay the
    // list that File > Save writes and Print All prints. A list the opened
    // file really replaces is emptied by the opening (open_file).
    setEnabled(false);
    // No title: the dialog shows its own. The ninth pair, JPG files, is
    // shown first. Only existing files: opening reads the file, it cannot
    // start from an empty one. It starts where the covers are.
    const QString path = show_open_dialog(QString(), open_cover_filters(), QString(),
                                          {.filter_index = 9, .initial_dir = QDir(folders::covers_path()).path()});
    if (!open_dialog_cancelled(path)) {
        open_path = path;
        library_provider().open_file();
    } else {
        add_log(get_text("21089"), 2);
    }
    setEnabled(true);
}

void frm_main::cmd_save(bool save_as)
{
    // By the kind of the active child window: an image window saves its
    // picture, the multi window its print list (only in Multi-Print); a
    // cover window saves nothing.
    if (active_app == QLatin1String("Img_Tool"))
        editor_provider().save_image(save_as);
    else if (active_app == QLatin1String("Multi-Print"))
        library_provider().save_print_list(save_as);
}

void frm_main::cmd_close()
{
    if (QMdiSubWindow* sub = m_mdi->activeSubWindow())
        sub->close();
    m_img_preview->clear();
}

void frm_main::cmd_close_all()
{
    // One pass over the windows: one that refuses to close ends the pass
    // instead of being asked again and again.
    while (QMdiSubWindow* sub = m_mdi->activeSubWindow()
                                    ? m_mdi->activeSubWindow()
                                    : (m_mdi->subWindowList().isEmpty() ? nullptr : m_mdi->subWindowList().first())) {
        if (!sub->close())
            return;
    }
    change_work_modes({.road = ModeRoad::image_window, .which = ModeSwitch::image_tool, .on = false});
    clear_asset_rows();
    coverMenuShow(true);
    m_img_preview->clear();
    LoadCover_Count = 0;
    loadImage_Count = 0;
}

void frm_main::cmd_arrange(int arrangement)
{
    const QList<QMdiSubWindow*> subs = m_mdi->subWindowList();
    switch (arrangement) {
    case 0:
        m_mdi->cascadeSubWindows();
        return;
    case 1:
    case 2: {
        // Tiles in one column (horizontally: windows stacked top to bottom)
        // or one row (vertically: side by side).
        QList<QMdiSubWindow*> open;
        for (QMdiSubWindow* s : subs)
            if (!s->isMinimized() && s->isVisible())
                open << s;
        if (open.isEmpty())
            return;
        const QRect area = m_mdi->viewport()->rect();
        const int n = static_cast<int>(open.size());
        for (int i = 0; i < n; ++i) {
            open[i]->showNormal();
            if (arrangement == 1)
                open[i]->setGeometry(0, area.height() * i / n, area.width(),
                                     area.height() * (i + 1) / n - area.height() * i / n);
            else
                open[i]->setGeometry(area.width() * i / n, 0, area.width() * (i + 1) / n - area.width() * i / n,
                                     area.height());
        }
        return;
    }
    case 3: {
        // Minimised windows in a row along the bottom edge.
        const QRect area = m_mdi->viewport()->rect();
        int x = 0;
        for (QMdiSubWindow* s : subs) {
            if (!s->isMinimized())
                continue;
            s->move(x, area.height() - s->height());
            x += s->width();
        }
        return;
    }
    }
}

void frm_main::cmd_help_page(bool support)
{
    QString site = site_config::web_site();
    if (!site.isEmpty() && !site.endsWith('/'))
        site += '/';
    const QString address = support ? site + "modules.php?name=Forums&file=viewforum&f=1" : site;
    // Without a browser to start the user is told where the page is, rather
    // than left with nothing (a line on a terminal at most).
    open_url_or_say(address);
    add_log(support ? QStringLiteral("Accessing the Support Site") : QStringLiteral("Accessing Jacketeer Homepage"), 2);
}

void frm_main::cmd_covers_needed()
{
    // A user who kept his unsaved rows loaded nothing.
    if (library_provider().show_needed_window())
        add_log(QStringLiteral("Loaded the Covers Needed Form"), 1);
}

void frm_main::shell_freshen()
{
    // The close questions come first, while the program's windows are
    // still up: each child window gets its own close step, as on the close
    // box's road (a cover window stores its placement, an image window with
    // unsaved changes asks about them). One that stays open keeps the
    // program running and nothing is started. Starting Freshen first would
    // leave such a question hidden under its wizard until it ended.
    // Once every window has agreed, what runs is stopped: no Varevu of this
    // run is left to write after it.
    if (!close_children_for_exit(QStringLiteral("Jacketeer closes for Freshen"))) {
        add_log(QStringLiteral("Freshen was not started: a window stayed open"), 1);
        test_mode::log(QStringLiteral("freshen"), QStringLiteral("not started, a window stayed open"));
        return;
    }
    // Then the unload step of the close box's road, with Freshen started
    // once the settings and placements are saved and the windows are
    // gone, just before the process ends. A missing updater is named in a
    // message (instead of the program closing without a word); the program
    // ends either way.
    m_unloading = true;
    guarded("save settings", [] { save_settings(); });
    guarded("close tool windows", [] { editor_provider().close_tool_windows(); });
    write_registry_values();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            window->hide();
    close();
    updater_provider().start_wizard();
    end_process_now(0);
}

void frm_main::RaiseError(const QString& description, const QString& source)
{
    prompter().message("Error: " + description + "\r\n" + "Source: " + source, PromptButtons::ok, PromptIcon::critical);
}
