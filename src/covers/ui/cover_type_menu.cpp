#include "covers/ui/cover_type_menu.h"

#include "app/settings.h"
#include "covers/cover_provider.h"
#include "covers/cover_templates_menu.h"
#include "covers/cover_type_commands.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/frm_print.h"
#include "covers/ui/layout_cover.h"
#include "app/main_window_host.h"
#include "library/meetings.h"

#include <QAction>
#include <QComboBox>
#include <QPointer>

void run_cover_type_command(CoverMenuItem item)
{
    const CoverTypeCommand* command = find_cover_type_command(item);
    if (!command)
        return;
    // A cover on its way is laid out in the type it was asked in, and a
    // job's in the type it started with: the type stays until they are in.
    if (refuse(Command::cover_type)) {
        // The clicked item turned its own mark over: the marks show the type
        // that stays.
        mark_cover_type(active_cover.data());
        return;
    }
    frm_print::ensure_unloaded();
    if (!command->media_type.isEmpty()) {
        main_host().choose_media_type(command->media_type);
        if (frm_cover* cover = active_cover)
            cover->cover_type = settings.Download_Mode;
        if (frm_cover* cover = active_cover)
            cover->Template_Type = get_cover_template();
    }
    clear_mode_menus();
    settings.Mode = command->mode;
    settings.Case_Type = command->case_type;
    cover_templates_menu().set_checked(command->item, true);
    cover_provider().apply_cover_type();
    paper_class = command->paper_class;
}

void mark_cover_type(const CoverState* cover)
{
    const std::optional<CoverMenuItem> item = cover ? cover_menu_item_for(cover->last_mode, cover->case_type)
                                                    : cover_menu_item_for(settings.Mode, settings.Case_Type);
    cover_templates_menu().clear_checks();
    if (item)
        cover_templates_menu().set_checked(*item, true);
}

void connect_cover_templates_menu()
{
    for (const CoverTypeCommand& command : cover_type_commands()) {
        QAction* action = main_host().menu_item(cover_menu_item_info(command.item).name);
        // Each item is connected once, however often the services are
        // installed.
        if (action && !action->property("jk_cover_connected").toBool()) {
            action->setProperty("jk_cover_connected", true);
            const CoverMenuItem item = command.item;
            QObject::connect(action, &QAction::triggered, action, [item] { run_cover_type_command(item); });
        }
    }
}
