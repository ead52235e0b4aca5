#include "covers/ui/cover_windows.h"

#include "app/settings.h"
#include "covers/cover_templates_menu.h"
#include "app/main_window_host.h"

#include <QAction>

QPointer<frm_cover> active_cover;
std::int32_t last_cover_number = 0;

void open_cover_window()
{
    const QString mode = settings.Mode;
    const QString case_type = settings.Case_Type;
    const QString media_type = settings.Download_Mode;
    open_cover_window(mode, case_type, media_type);
}

frm_cover* open_cover_window(const QString& mode, const QString& case_type, const QString& media_type)
{
    ++last_cover_number;
    main_host().count_cover_windows(1);
    auto* window = new frm_cover();
    // A new window is the one the user works in from here.
    active_cover = window;
    // The window is loaded at its first use here: its Load runs whole before
    // the pictures are emptied.
    window->ensure_loaded_as(mode, case_type);
    window->new_cover();
    const QString name = QStringLiteral("Cover ") + QString::number(last_cover_number);
    window->set_caption(name);
    window->cover_prefix = name;
    window->cover_type = media_type;
    window->Template_Type = get_cover_template();
    window->show_window();
    // A cover window brings the menu that chooses its type, unless the
    // image editor's menus stand in its place.
    const QAction* image_menu = main_host().menu_item(QStringLiteral("mnu_image"));
    if (!image_menu || !image_menu->isVisible())
        main_host().show_cover_menus(true);
    return window;
}

void set_cover_aside(const frm_cover* window)
{
    if (window && active_cover == window)
        active_cover = nullptr;
}

void give_back_cover_number(const frm_cover* window)
{
    if (window && last_cover_number > 0 &&
        window->cover_prefix == QStringLiteral("Cover ") + QString::number(last_cover_number))
        --last_cover_number;
}
