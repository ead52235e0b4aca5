#include "library/library_provider.h"

#include "app/app_state.h"
#include "app/language.h"
#include "app/picture_files.h"
#include "library/cover_list.h"
#include "platform/prompter.h"
#include "platform/test_mode.h"

void LibraryProvider::check_up2date(bool&)
{
    test_mode::log_service("check_up2date");
}

void LibraryProvider::check_for_updates()
{
    test_mode::log_service("check_for_updates");
}

void LibraryProvider::update_cover_list()
{
    test_mode::log_service("update_cover_list");
}

bool LibraryProvider::show_needed_window()
{
    test_mode::log_service("show_needed_window");
    return true;
}

void LibraryProvider::show_search(QWidget*)
{
    test_mode::log_service("show_search");
}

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
    test_mode::log(QStringLiteral("open-file"), open_path);
    open_path.clear();
}

void LibraryProvider::do_download()
{
    test_mode::log_service("do_download");
}

void LibraryProvider::start_batch()
{
    test_mode::log_service("start_batch");
}

void LibraryProvider::print_local_queue()
{
    test_mode::log_service("print_local_queue");
}

void LibraryProvider::start_upload_job()
{
    test_mode::log_service("start_upload_job");
}

void LibraryProvider::end_transfers(const QString& why)
{
    test_mode::log(QStringLiteral("service"), QStringLiteral("end_transfers ") + why);
}

void LibraryProvider::cancel_job(const QString& why)
{
    test_mode::log(QStringLiteral("service"), QStringLiteral("cancel_job ") + why);
}

void LibraryProvider::upload_cover()
{
    test_mode::log_service("upload_cover");
}

void LibraryProvider::show_history(const QString& kind)
{
    test_mode::log(QStringLiteral("service"), QStringLiteral("show_history ") + kind);
}

void LibraryProvider::show_new_covers()
{
    test_mode::log_service("show_new_covers");
}

void LibraryProvider::show_usage_stats()
{
    test_mode::log_service("show_usage_stats");
}

void LibraryProvider::save_print_list(bool save_as)
{
    test_mode::log_service(save_as ? "save_print_list as" : "save_print_list");
}
