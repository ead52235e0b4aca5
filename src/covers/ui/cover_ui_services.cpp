#include "covers/ui/cover_ui_services.h"

#include "app/app_state.h"
#include "app/language.h"
#include "app/main_window_host.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "covers/cover_placement.h"
#include "covers/cover_provider.h"
#include "covers/cover_services.h"
#include "covers/cover_templates_menu.h"
#include "covers/mod_templates.h"
#include "covers/print_cover.h"
#include "covers/ui/cover_type_menu.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/frm_preview.h"
#include "covers/ui/layout_cover.h"
#include "covers/ui/print_command.h"
#include "covers/ui/text_preview_services.h"
#include "platform/print/qt_printer_device.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

// The Format menu's switches: each click turns its check mark over and the
// setting follows it (the settings file learns it at the next save).
void connect_format_menu()
{
    // Each item is connected once, however often the services are installed.
    const auto connect_once = [](const char* name, auto&& handler) {
        QAction* action = main_host().menu_item(QString::fromLatin1(name));
        if (!action || action->property("jk_cover_connected").toBool())
            return;
        action->setProperty("jk_cover_connected", true);
        QObject::connect(action, &QAction::triggered, action, [action, handler] { handler(action); });
    };
    connect_once("mnu_format_cutlines", [](QAction* a) { settings.CutLines = a->isChecked(); });
    connect_once("mnu_format_foldlines", [](QAction* a) { settings.FoldLines = a->isChecked(); });
    connect_once("mnu_file_page_setup", [](QAction*) { mnu_file_page_setup_Click(); });
}

// The PDF printer's folder, remembered between runs so that its folder
// dialog starts where the user put the files last time.
void remember_pdf_folder()
{
    set_pdf_folder_memory({
        [] { return reg_get_value(HKEY_CURRENT_USER, reg_keys::print, QStringLiteral("pdf_folder")).toString(); },
        [](const QString& folder) {
        reg_create_key(HKEY_CURRENT_USER, reg_keys::print);
        reg_set_value(HKEY_CURRENT_USER, reg_keys::print, QStringLiteral("pdf_folder"), folder);
        },
    });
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

// The cover windows' side of the cover operations; the type rules and the
// templates stay the covers library's own (the base class).
class CoverWindowsProvider final : public CoverProvider {
public:
    void open_cover_window() override { ::open_cover_window(); }
    bool start_print() override { return mnu_file_print_Click(); }
    // File > Print Preview acts on the window the user's focus made the
    // active one: read here, once, and handed down.
    void show_print_preview(QWidget* owner) override { ::show_print_preview(owner, active_cover.data()); }
    void layout_cover() override { ::layout_cover(); }
    int open_cover_windows() override { return frm_cover::shown_count(); }

    bool active_cover_holds_cover() override
    {
        const frm_cover* cover = active_cover;
        return cover && (cover->has_picture(CoverImage::full) || cover->has_picture(CoverImage::left) ||
                         cover->has_picture(CoverImage::right));
    }

    void set_active_cover_type(const QString& last_mode, const QString& cover_type) override
    {
        if (frm_cover* cover = active_cover) {
            cover->set_layout(last_mode, settings.Case_Type);
            cover->cover_type = cover_type;
            cover->list_layout_type();
        }
    }

    QWidget* prepare_multiprint_cover(QWidget* existing) override { return ::prepare_multiprint_cover(existing); }
};

}  // namespace

void install_cover_services()
{
    Provider<CoverProvider>::install(std::make_unique<CoverWindowsProvider>());
    connect_format_menu();
    connect_cover_templates_menu();
    // The text cover, the print preview and the wanted-list print.
    install_text_preview_services();
    remember_pdf_folder();
}
