#include "covers/ui/cover_type_menu.h"

#include "app/settings.h"
#include "covers/cover_templates_menu.h"
#include "covers/cover_type_commands.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/frm_print.h"
#include "covers/ui/layout_cover.h"
#include "mainwindow/frm_main.h"

#include <QAction>
#include <QComboBox>
#include <QPointer>

namespace {

// Sets the media-type box; its change handling runs only when the
// selection changes, as a user's choice of the shown entry changes nothing.
void choose_media_type(const QString& media_type)
{
    if (!main_window)
        return;
    QComboBox* box = main_window->cmb_type();
    const int index = box->findText(media_type);
    if (index < 0 || index == box->currentIndex())
        return;
    box->setCurrentIndex(index);
    main_window->cmb_type_Click();
}

}  // namespace

void run_cover_type_command(CoverMenuItem item)
{
    const CoverTypeCommand* command = find_cover_type_command(item);
    if (!command)
        return;
    frm_print::ensure_unloaded();
    if (!command->media_type.isEmpty()) {
        choose_media_type(command->media_type);
        if (frm_cover* cover = active_cover)
            cover->cover_type = settings.Download_Mode;
        if (frm_cover* cover = active_cover)
            cover->Template_Type = get_cover_template();
    }
    clear_mode_menus();
    settings.Mode = command->mode;
    settings.Case_Type = command->case_type;
    cover_templates_menu().set_checked(command->item, true);
    apply_cover_type();
    paper_class = command->paper_class;
}

void connect_cover_templates_menu()
{
    static QPointer<frm_main> connected;
    if (!main_window || connected == main_window)
        return;
    connected = main_window;
    for (const CoverTypeCommand& command : cover_type_commands()) {
        if (QAction* action = main_window->item(cover_menu_item_info(command.item).name)) {
            const CoverMenuItem item = command.item;
            QObject::connect(action, &QAction::triggered, action, [item] { run_cover_type_command(item); });
        }
    }
}
