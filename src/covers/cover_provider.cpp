/*
 * Default provider for a program without cover windows: template and menu calls go on to the free
 * functions, window queries answer "none", and apply_cover_type runs the shared steps around the
 * virtual layout_cover.
 */
#include "covers/cover_provider.h"

#include "app/app_state.h"
#include "app/language.h"
#include "app/log.h"
#include "app/picture_files.h"
#include "app/settings.h"
#include "covers/cover_type_commands.h"
#include "covers/mod_templates.h"
#include "platform/prompter.h"

// The leading :: picks the free function; without it the method would call itself without end.
void CoverProvider::load_templates()
{
    ::load_templates();
}

void CoverProvider::clear_mode_menus()
{
    ::clear_mode_menus();
}

void CoverProvider::check_mode_menu()
{
    ::check_mode_menu();
}

void CoverProvider::apply_cover_type()
{
    if (!cover_click)
        layout_cover();
    // cover_click skips one layout only: it is cleared on each call, also during start-up, when
    // nothing is logged.
    cover_click = false;
    if (!startup_done)
        return;
    QString line = get_text(QStringLiteral("21003")) + QStringLiteral(":  \"") + settings.Mode + QLatin1Char('"');
    if (!settings.Case_Type.isEmpty())
        line += QStringLiteral(" \"") + settings.Case_Type + QLatin1Char('"');
    add_log(line, 3);
}

void CoverProvider::layout_cover() {}

int CoverProvider::open_cover_windows()
{
    return 0;
}

bool CoverProvider::active_cover_holds_cover()
{
    return false;
}

void CoverProvider::set_active_cover_type(const QString&, const QString&) {}
