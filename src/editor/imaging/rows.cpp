/*
 * Splits a row range into bands, runs the first on the calling thread and the others on new
 * threads, and joins them before returning, so the threads can borrow the callback by reference.
 */
#include "editor/imaging/rows.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace imaging {

void for_rows(int count, const std::function<void(int first, int end)>& rows)
{
    if (count <= 0)
        return;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int bands = std::min({cores, 16, std::max(1, count / 32)});
    if (bands <= 1) {
        rows(0, count);
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(bands - 1));
    // Rounded up: 100 rows in 3 bands step by 34, the last taking 32.
    const int step = (count + bands - 1) / bands;
    for (int first = step; first < count; first += step)
        threads.emplace_back([&rows, first, step, count] { rows(first, std::min(count, first + step)); });
    rows(0, std::min(count, step));
    for (auto& t : threads)
        t.join();
}

}  // namespace imaging
