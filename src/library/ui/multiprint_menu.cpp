/*
 * Looks the menu item up afresh on each call; a missing one counts as unchecked.
 */
#include "library/ui/multiprint_menu.h"

#include "app/main_window_host.h"

#include <QAction>

bool multiprint_checked()
{
    const QAction* item = main_host().menu_item(QStringLiteral("mnu_view_multiprint"));
    return item && item->isChecked();
}
