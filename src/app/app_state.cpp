#include "app/app_state.h"

bool startup_done = false;
QString open_path;
