#include "covers/cover_services.h"

#include "app/main_window_host.h"
#include "app/app_state.h"
#include "app/settings.h"
#include "library/library_services.h"
#include "library/usage_stats.h"

#include <limits>

QString left_image_path;
QString right_image_path;
bool printing_list = false;

namespace {

// The counter of a statistics event in a set of counters; nullptr for a key
// that names none (it counts nothing). Keys compare exactly.
std::int32_t* counter(StatsCounters& stats, const QString& key)
{
    if (key == QLatin1String("download_success"))
        return &stats.Downloads;
    if (key == QLatin1String("download_failure"))
        return &stats.Downloads_Failed;
    if (key == QLatin1String("update_success"))
        return &stats.ListUpdate;
    if (key == QLatin1String("update_failure"))
        return &stats.ListUpdate_Failed;
    if (key == QLatin1String("upload_success"))
        return &stats.Uploads;
    if (key == QLatin1String("upload_failure"))
        return &stats.Uploads_Failed;
    if (key == QLatin1String("sent_to_printer"))
        return &stats.Sent_To_Printer;
    return nullptr;
}

// One more, except at the counter's top, where it stays.
void raise(std::int32_t* counter)
{
    if (counter && *counter < std::numeric_limits<std::int32_t>::max())
        ++*counter;
}

void count_locally(const QString& key)
{
    raise(counter(total_stats, key));
    raise(counter(pending_stats, key));
}

}  // namespace

void CoverLibraryServices::count_stat_event(const QString& key)
{
    count_locally(key);
    // Reported from the tenth pending event on, each event again while the
    // sum stays above 9, never in the middle of a multi job (its end sends).
    if (!multi_download && !settings.MultiPrint && !multi_upload && stats_sum(pending_stats) > 9)
        library_services().send_stats();
}

void count_stat_event(const QString& key)
{
    cover_library_services().count_stat_event(key);
}

void set_status_text(const QString& text)
{
    main_host().set_status_text(text);
}
