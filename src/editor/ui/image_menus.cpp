/*
 * Ties the Filter and Image menu items to their command functions. Single items go through
 * connect_menu_item(), while menu arrays go through connect_array(), which hands each item's index
 * to one shared command.
 */
#include "app/main_window_host.h"
#include "editor/ui/image_commands.h"
#include "editor/ui/menu_items.h"

#include <QAction>

namespace {

void connect_array(const char* name, int count, void (*command)(int))
{
    // Indexes run from 0 to count - 1, so a count of 10 passes 0 to 9. An index without an item is
    // skipped silently, and the rest are still connected.
    for (int i = 0; i < count; ++i) {
        QAction* item = main_host().menu_array_item(QString::fromLatin1(name), i);
        if (!item)
            continue;
        // The item is also the context object, so the connection ends with it. Connecting the same
        // item again would run the command twice per click.
        QObject::connect(item, &QAction::triggered, item, [command, i] { command(i); });
    }
}

}  // namespace

void connect_image_menus()
{
    connect_menu_item("mnu_image_brightness", image_brightness);
    connect_menu_item("mnu_image_colorize", image_colorize);
    connect_menu_item("mnu_image_resize", image_resize);
    connect_menu_item("mnu_image_canvas", image_canvas);
    connect_menu_item("mnu_image_rotate", image_rotate);
    connect_menu_item("mnu_image_border", image_border);

    connect_menu_item("mnu_filter_autobrightness", filter_auto_brightness);
    connect_array("mnu_filters_blur_action", 10, filter_blur);
    connect_menu_item("mnu_filter_despeckle", filter_despeckle);
    connect_array("mnu_filter_edge_detectio_action", 4, filter_edge_detection);
    connect_menu_item("mnu_filter_emboss", filter_emboss);
    connect_array("mnu_filters_gamma_action", 4, filter_gamma);
    connect_array("mnu_filters_intensify_action", 6, filter_intensify);
    connect_menu_item("mnu_filter_redeye_reduction", filter_red_eye);
    connect_array("mnu_filters_sharpen_action", 4, filter_sharpen);
    connect_array("mnu_filters_soften_action", 4, filter_soften);
    connect_array("mnu_filters_unsharp_mask_action", 4, filter_unsharp_mask);
}
