/*
 * Gives the shared settings record and counters their single storage.
 */
#include "app/settings.h"

SettingsRecord settings;
std::int16_t saved_paper_size = 0;
StatsCounters pending_stats;
StatsCounters total_stats;
