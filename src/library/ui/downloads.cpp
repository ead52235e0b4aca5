#include "library/ui/downloads.h"

#include "platform/test_mode.h"

void do_download()
{
    test_mode::log(QStringLiteral("service"), QStringLiteral("do_download"));
}

void download_selected() {}
void start_download() {}
void download_finished() {}
void end_access() {}
void stop_transfer_timers() {}

bool start_varevu()
{
    return false;
}

void start_download_poll() {}
void refetch_after_failed_load() {}
