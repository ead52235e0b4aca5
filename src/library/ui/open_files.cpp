#include "library/ui/open_files.h"

#include "app/app_state.h"
#include "covers/ui/cover_ui_services.h"

bool is_convertible_image(const QString&)
{
    return false;
}

void open_file()
{
    open_file_least();
}

void convert_to_jpeg() {}

void load_downloaded_cover(const QString&) {}

void set_cover_title(const QString&) {}
