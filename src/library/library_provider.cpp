#include "library/library_provider.h"

#include "app/app_state.h"
#include "app/language.h"
#include "app/picture_files.h"
#include "library/cover_list.h"
#include "platform/prompter.h"

bool LibraryProvider::load_cover_list(const QString& media_type)
{
    // Every media-type switch reloads the list; the missing catalogue is
    // news once per run, not at each switch.
    return ::load_cover_list(media_type, &m_missing_list_logged);
}

void LibraryProvider::show_cover_section(const QString& media_type)
{
    ::show_cover_section(media_type);
}

void LibraryProvider::open_file()
{
    if (!is_cover_list_file(open_path) && !is_picture_file(open_path)) {
        prompter().message(get_text(QStringLiteral("21088")), PromptButtons::ok, PromptIcon::information);
        return;
    }
    open_path.clear();
}
