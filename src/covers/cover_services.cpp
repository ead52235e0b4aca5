#include "covers/cover_services.h"

#include "app/main_window_host.h"
#include "app/settings.h"

QString left_image_path;
QString right_image_path;
bool printing_list = false;

namespace {

// The counter of a statistics key in a set of counters; nullptr for a key
// that names none. Keys are the counters' names in lower case.
std::int32_t* counter(StatsCounters& stats, const QString& key)
{
    const QString k = key.toLower();
    if (k == QLatin1String("sent_to_printer"))
        return &stats.Sent_To_Printer;
    if (k == QLatin1String("downloads"))
        return &stats.Downloads;
    if (k == QLatin1String("downloads_failed"))
        return &stats.Downloads_Failed;
    if (k == QLatin1String("listupdate"))
        return &stats.ListUpdate;
    if (k == QLatin1String("listupdate_failed"))
        return &stats.ListUpdate_Failed;
    if (k == QLatin1String("uploads"))
        return &stats.Uploads;
    if (k == QLatin1String("uploads_failed"))
        return &stats.Uploads_Failed;
    return nullptr;
}

void count_locally(const QString& key)
{
    if (std::int32_t* pending = counter(pending_stats, key))
        ++*pending;
    if (std::int32_t* total = counter(total_stats, key))
        ++*total;
}

}  // namespace

void CoverLibraryServices::count_stat_event(const QString& key)
{
    count_locally(key);
}

void count_stat_event(const QString& key)
{
    cover_library_services().count_stat_event(key);
}

void set_status_text(const QString& text)
{
    main_host().set_status_text(text);
}
