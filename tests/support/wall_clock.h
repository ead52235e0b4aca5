#pragma once
// The wall clock that programs started with the clock library preloaded
// (tests/support/wall_clock_preload.cpp: LD_PRELOAD=<the library>,
// JK_WALL_CLOCK_FILE=<file>) show: the test writes the file before it
// starts them and replaces it while they run. Only the time of day moves;
// their monotonic clock stays as it is.

#include <QDateTime>
#include <QString>

// The programs' wall clock stands at shown until run_wall_clock; false when
// the file could not be written.
bool stand_wall_clock(const QString& file, const QDateTime& shown);

// The programs' wall clock shows shown now and runs on from there at the
// real pace; false when the file could not be written.
bool run_wall_clock(const QString& file, const QDateTime& shown);
