#pragma once
// One line per figure that has a peer: ours, the peer's, their ratio and the
// aim, so that `make bench` reads as a table of comparisons:
//   peer: start-up xvfb 312.4 ms | bare window 151.0 ms | 2.07 x (aim <= 1.50 x)
// Printed after the benchmarks of a program have run, from the medians they
// measured.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <vector>

// Seconds taken by f().
template <typename F>
double seconds(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The median of samples in seconds, in milliseconds (0 for none).
inline double median_ms(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t mid = v.size() / 2;
    return (v.size() % 2 != 0 ? v[mid] : (v[mid - 1] + v[mid]) / 2) * 1000.0;
}

// unit names what ours_ms and peer_ms count when it is not milliseconds.
inline void report_peer(const char* figure, double ours_ms, const char* peer, double peer_ms, double aim_ratio,
                        const char* unit = "ms")
{
    const double ratio = peer_ms > 0 ? ours_ms / peer_ms : 0;
    std::printf("peer: %s %.3f %s | %s %.3f %s | %.2f x (aim <= %.2f x)%s\n", figure, ours_ms, unit, peer, peer_ms,
                unit, ratio, aim_ratio, ratio <= aim_ratio ? "" : "  NOT MET");
    std::fflush(stdout);
}
