#pragma once
// One line per figure that has a peer: ours, the peer's, their ratio, the
// aim and the machine's load as the line is printed, so that `make bench`
// reads as a table of comparisons:
//   peer: start-up xvfb 312.4 ms | bare window 151.0 ms | 2.07 x (aim <= 1.50 x)  NOT MET  load 1.02 0.80 0.71
// Printed after the benchmarks of a program have run, from the medians they
// measured. Both sides of a figure are whole programs, or both calls in one
// process, run alternately in the same pass.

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

// The load averages (1, 5 and 15 minutes), as "load 1.02 0.80 0.71".
inline std::string load_text()
{
    std::string text = "load ?";
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        double one = 0, five = 0, fifteen = 0;
        if (std::fscanf(f, "%lf %lf %lf", &one, &five, &fifteen) == 3) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "load %.2f %.2f %.2f", one, five, fifteen);
            text = buffer;
        }
        std::fclose(f);
    }
    return text;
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
    std::printf("peer: %s %.3f %s | %s %.3f %s | %.2f x (aim <= %.2f x)%s  %s\n", figure, ours_ms, unit, peer, peer_ms,
                unit, ratio, aim_ratio, verdict, load_text().c_str());
    std::fflush(stdout);
}

// A figure whose aim allows, besides the ratio, a cost that our side must
// pay and the peer does not (the fsync that keeps a download on the disk):
// met when ours <= aim_ratio x peer + allowance. The allowance is printed
// beside the figure, and the aim as the ratio it comes to.
inline void report_peer_allowing(const char* figure, double ours_ms, const char* peer, double peer_ms, double aim_ratio,
                                 const char* allowance, double allowance_ms)
{
    const bool trusted = sides_can_differ(figure, ours_ms, peer_ms, "ms");
    const double ratio = peer_ms > 0 ? ours_ms / peer_ms : 0;
    const double allowed = allowance_ms > 0 ? allowance_ms : 0;
    const double aim = peer_ms > 0 ? aim_ratio + allowed / peer_ms : aim_ratio;
    const char* verdict = !trusted ? "  UNTRUSTED" : ratio <= aim ? "  met" : "  NOT MET";
    std::printf("peer: %s %.3f ms | %s %.3f ms | %.2f x (aim <= %.2f x + %s %.3f ms = %.2f x)%s  %s\n", figure, ours_ms,
                peer, peer_ms, ratio, aim_ratio, allowance, allowed, aim, verdict, load_text().c_str());
    std::fflush(stdout);
}

// A figure with no aim of its own, printed "KIND: ..." with why it is shown.
inline void report_without_aim(const char* kind, const char* figure, double ours_ms, const char* peer, double peer_ms,
                               const char* why, const char* unit)
{
    const bool trusted = sides_can_differ(figure, ours_ms, peer_ms, unit);
    const double ratio = peer_ms > 0 ? ours_ms / peer_ms : 0;
    std::printf("%s: %s %.3f %s | %s %.3f %s | %.2f x (%s; no aim)%s  %s\n", kind, figure, ours_ms, unit, peer, peer_ms,
                unit, ratio, why, trusted ? "" : "  UNTRUSTED", load_text().c_str());
    std::fflush(stdout);
}

// A floor: what the work itself costs, measured as a program that does only
// that work without the libraries this project chose (no Qt), beside the
// peer, with no aim: nothing we could do would take it lower.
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
