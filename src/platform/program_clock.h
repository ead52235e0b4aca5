#pragma once
// The local date and time as the program's dated records see it (when the
// catalogue was last updated, how many days ago that was). Tests set it: a
// test in the process with set_now, an end-to-end run with the variable
// JACKETEER_NOW ("yyyy-MM-ddTHH:mm:ss", local time), at which the clock
// then stands still. Waits and time-outs use a monotonic clock instead.

#include <QDateTime>

#include <optional>

namespace program_clock {

// Local date and time now: the set time, else JACKETEER_NOW when it reads
// as a date and time, else the system's clock.
QDateTime now();

// Sets the time now() answers; std::nullopt goes back to the real clock.
void set_now(std::optional<QDateTime> when);

}  // namespace program_clock
