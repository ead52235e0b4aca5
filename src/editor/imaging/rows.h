#pragma once
// Runs work over the rows of a picture split into a few bands on threads.
// Each row is done by exactly one call, so a result never depends on the
// split; small pictures run on the calling thread.

#include <functional>

namespace imaging {

// Calls rows(first, end) for consecutive bands covering 0..count.
void for_rows(int count, const std::function<void(int first, int end)>& rows);

}  // namespace imaging
