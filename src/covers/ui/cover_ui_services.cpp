#include "covers/ui/cover_ui_services.h"

#include "app/app_state.h"
#include "app/language.h"
#include "app/settings.h"
#include "covers/cover_placement.h"
#include "covers/cover_services.h"
#include "covers/cover_templates_menu.h"
#include "covers/mod_templates.h"
#include "covers/print_cover.h"
#include "covers/ui/cover_type_menu.h"
#include "covers/ui/cover_verbs.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/layout_cover.h"
#include "covers/ui/print_command.h"
#include "covers/ui/text_preview_services.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/main_services.h"
#include "platform/prompter.h"
#include "platform/test_mode.h"

#include <QAction>
#include <QFileInfo>
#include <QImageReader>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

bool is_picture_file(const QString& path)
{
    const QString ending = path.right(4).toLower();
    if (ending == QLatin1String(".jpg") || ending == QLatin1String(".gif") || ending == QLatin1String(".bmp"))
        return true;
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return !suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix);
}

// The Format menu's switches: each click turns its check mark over and the
// setting follows it (the settings file learns it at the next save).
void connect_format_menu()
{
    static QPointer<frm_main> connected;
    if (!main_window || connected == main_window)
        return;
    connected = main_window;
    if (QAction* cut = main_window->item(QStringLiteral("mnu_format_cutlines")))
        QObject::connect(cut, &QAction::triggered, cut, [cut] { settings.CutLines = cut->isChecked(); });
    if (QAction* fold = main_window->item(QStringLiteral("mnu_format_foldlines")))
        QObject::connect(fold, &QAction::triggered, fold, [fold] { settings.FoldLines = fold->isChecked(); });
    if (QAction* page_setup = main_window->item(QStringLiteral("mnu_file_page_setup")))
        QObject::connect(page_setup, &QAction::triggered, page_setup, [] { mnu_file_page_setup_Click(); });
}

// Multi-Print's hidden cover window: the living one again, or a new one.
QWidget* prepare_multiprint_cover(QWidget* existing)
{
    frm_cover* window = qobject_cast<frm_cover*>(existing);
    if (!window)
        window = new frm_cover();
    active_cover = window;
    window->new_cover();
    const QString prefix = QStringLiteral("Muliti-Print");
    window->cover_prefix = prefix;
    window->set_caption(prefix);
    window->cover_type = settings.Download_Mode;
    window->Template_Type = get_cover_template();
    if (window->sub_window())
        window->sub_window()->hide();
    return window;
}

}  // namespace

namespace {

// Puts a picture read from path into the active cover window.
void place_cover_image(const QString& path, const QImage& picture)
{
    frm_cover* cover = active_cover;
    if (!cover || picture.isNull())
        return;
    CoverImage which = CoverImage::full;
    switch (cover->last_type) {
    case arrangement_full:
        left_image_path = path;
        break;
    case arrangement_two:
        if (cover->import_ == 1) {
            which = CoverImage::left;
            cover->import_ = 2;
            left_image_path = path;
        } else if (cover->import_ == 2) {
            which = CoverImage::right;
            cover->import_ = 1;
            right_image_path = path;
        } else {
            return;
        }
        break;
    default:
        return;
    }
    cover->set_picture(which, picture);
    cover->set_image_visible(which, true);
    // Until the cover library names the covers it loads: a window without a
    // title is named after the file, and listed in the assets list.
    if (cover->cover_title.isEmpty()) {
        const QString title = QFileInfo(path).completeBaseName();
        cover->set_cover_title(title);
        cover->set_caption(title + QStringLiteral(" - ") + cover->cover_prefix);
        if (main_window)
            main_window->add_asset_row(title, cover->cover_type);
    }
}

}  // namespace

void load_cover_image(const QString& path)
{
    if (active_cover)
        place_cover_image(path, QImage(path));
}

void open_file_least()
{
    const QString path = open_path;
    const QString ending = path.right(4).toLower();
    const bool list = ending == QLatin1String(".zpl") || ending == QLatin1String(".zcn");
    // Each file of a kind the program opens is noted in the scripted test
    // mode.
    if (list || is_picture_file(path))
        test_mode::log(QStringLiteral("open-file"), path);
    if (list) {
        // Print lists and wanted lists are the cover library's.
    } else if (is_picture_file(path)) {
        // A file that gives no picture opens no window.
        const QImage picture(path);
        if (!picture.isNull()) {
            if (!active_cover)
                open_cover_window();
            place_cover_image(path, picture);
        }
    } else {
        prompter().message(get_text(QStringLiteral("21088")), PromptButtons::ok, PromptIcon::information);
    }
    open_path.clear();
}

void install_cover_services()
{
    connect_active_cover();
    MainServices& m = main_services();
    m.load_templates = load_templates;
    m.open_cover_window = open_cover_window;
    m.open_file = open_file_least;
    m.start_print = mnu_file_print_Click;
    m.clear_mode_menus = clear_mode_menus;
    m.check_mode_menu = check_mode_menu;
    m.apply_cover_type = apply_cover_type;
    m.layout_cover = layout_cover;
    m.active_cover_holds_cover = [] {
        const frm_cover* cover = active_cover;
        return cover && (cover->has_picture(CoverImage::full) ||
                         (cover->has_picture(CoverImage::left) && cover->has_picture(CoverImage::right)));
    };
    m.set_active_cover_type = [](const QString& last_mode, const QString& cover_type) {
        if (frm_cover* cover = active_cover) {
            cover->last_mode = last_mode;
            cover->cover_type = cover_type;
        }
    };
    m.prepare_multiprint_cover = prepare_multiprint_cover;
    register_cover_verbs();

    cover_services().set_status_text = [](const QString& text) {
        if (main_window)
            main_window->set_status_text(text);
    };
    connect_format_menu();
    connect_cover_templates_menu();
    // The text cover, the print preview and the wanted-list print.
    install_text_preview_services();
}
