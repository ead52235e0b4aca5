/*
 * Holds the single definitions of the shared state, each starting false or empty.
 */
#include "app/app_state.h"

bool startup_done = false;
QString open_path;
bool multi_download = false;
bool multi_upload = false;
QString current_title;
bool cover_click = false;
QString last_save_name;
bool batch_from_wanted = false;
std::optional<UserModes> modes_before_opened_list;
