#pragma once
// One line per figure that has a peer: ours, the peer's, their ratio and the
// aim, so that `make bench` reads as a table of comparisons:
//   peer: start-up xvfb 312.4 ms | bare window 151.0 ms | 2.07 x (aim <= 1.50 x)
// Printed after the benchmarks of a program have run, from the medians they
// measured.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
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

// A figure is refused when its two sides cannot differ: a side that
// measured nothing, or two sides equal to the last printed digit (the mark
// of a measurement that read the same process, or the same high-water mark,
// for both). Such a figure would read "met" whatever our side does, so it
// is printed as untrusted and fails the program's run (see figures_status).
inline bool& figure_refused()
{
    static bool refused = false;
    return refused;
}

inline void refuse_figure(const std::string& figure, const std::string& why)
{
    figure_refused() = true;
    std::printf("UNTRUSTED: %s: %s\n", figure.c_str(), why.c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "UNTRUSTED: %s: %s\n", figure.c_str(), why.c_str());
}

// Whether the two sides of a figure, as printed (three decimals), can tell
// ours from the peer's; refuses the figure when not.
inline bool sides_can_differ(const char* figure, double ours, double peer, const char* unit)
{
    char ours_text[64];
    char peer_text[64];
    std::snprintf(ours_text, sizeof ours_text, "%.3f %s", ours, unit);
    std::snprintf(peer_text, sizeof peer_text, "%.3f %s", peer, unit);
    if (!(ours > 0) || !(peer > 0) || !std::isfinite(ours) || !std::isfinite(peer)) {
        refuse_figure(figure,
                      std::string("a side measured nothing (ours ") + ours_text + ", the peer's " + peer_text + ")");
        return false;
    }
    if (std::strcmp(ours_text, peer_text) == 0) {
        refuse_figure(figure, std::string("both sides ") + ours_text +
                                  " to the last digit: the measurement cannot tell them apart");
        return false;
    }
    return true;
}

// unit names what ours_ms and peer_ms count when it is not milliseconds.
inline void report_peer(const char* figure, double ours_ms, const char* peer, double peer_ms, double aim_ratio,
                        const char* unit = "ms")
{
    const bool trusted = sides_can_differ(figure, ours_ms, peer_ms, unit);
    const double ratio = peer_ms > 0 ? ours_ms / peer_ms : 0;
    const char* verdict = !trusted ? "  UNTRUSTED" : ratio <= aim_ratio ? "  met" : "  NOT MET";
    std::printf("peer: %s %.3f %s | %s %.3f %s | %.2f x (aim <= %.2f x)%s\n", figure, ours_ms, unit, peer, peer_ms,
                unit, ratio, aim_ratio, verdict);
    std::fflush(stdout);
}

// A figure with no aim of its own, printed "KIND: ..." with why it is shown.
inline void report_without_aim(const char* kind, const char* figure, double ours_ms, const char* peer, double peer_ms,
                               const char* why, const char* unit)
{
    const bool trusted = sides_can_differ(figure, ours_ms, peer_ms, unit);
    const double ratio = peer_ms > 0 ? ours_ms / peer_ms : 0;
    std::printf("%s: %s %.3f %s | %s %.3f %s | %.2f x (%s; no aim)%s\n", kind, figure, ours_ms, unit, peer, peer_ms,
                unit, ratio, why, trusted ? "" : "  UNTRUSTED");
    std::fflush(stdout);
}

// A floor: what a side costs that no work of ours can lower (the loading of
// a library every program of ours links, say), beside the peer, with no aim.
inline void report_floor(const char* figure, double ours_ms, const char* peer, double peer_ms, const char* why,
                         const char* unit = "ms")
{
    report_without_aim("floor", figure, ours_ms, peer, peer_ms, why, unit);
}

// A figure shown beside another for what it tells, with no aim of its own:
// one whose goal stands below a floor and is carried by the figure against
// that floor, or the cost of a road the program no longer takes.
inline void report_beside(const char* figure, double ours_ms, const char* peer, double peer_ms, const char* why,
                          const char* unit = "ms")
{
    report_without_aim("beside", figure, ours_ms, peer, peer_ms, why, unit);
}

// Figures gathered across benchmarks, printed by the program's main once
// they all ran (not from a static destructor: by then the exit status is
// fixed, and a refused figure could not fail the run).
inline std::vector<std::function<void()>>& after_runs()
{
    static std::vector<std::function<void()>> reports;
    return reports;
}

struct AfterRuns {
    explicit AfterRuns(std::function<void()> report) { after_runs().push_back(std::move(report)); }
};

// The exit status of a benchmark program once its figures are printed: 1
// when one was refused.
inline int figures_status()
{
    for (const std::function<void()>& report : after_runs())
        report();
    after_runs().clear();
    return figure_refused() ? 1 : 0;
}
