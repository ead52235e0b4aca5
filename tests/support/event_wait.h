#pragma once
// Running the test thread's event loop until a state is reached, without a
// busy loop: between two looks the thread sleeps in the event dispatcher.

#include <functional>

// Runs the thread's events until pred holds or timeout_ms passed; true when
// it held. pred is asked at once and then after each wake-up: an event, or
// at the latest a tick of 20 ms (for a state that no event of this thread
// announces, such as a file another process writes).
bool run_events_until(const std::function<bool()>& pred, int timeout_ms);
