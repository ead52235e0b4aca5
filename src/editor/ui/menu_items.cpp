/*
 * Connects a main window menu item, looked up by name, to a plain function.
 */
#include "editor/ui/menu_items.h"

#include "app/main_window_host.h"

#include <QAction>

void connect_menu_item(const char* name, void (*command)())
{
    QAction* item = main_host().menu_item(QString::fromLatin1(name));
    if (!item)
        return;
    // Each call adds a connection, so connecting one name twice runs its command twice per click.
    QObject::connect(item, &QAction::triggered, item, [command] { command(); });
}
