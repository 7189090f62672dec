/*
 * Prints the usual console report, then a table dividing our time per unit by that of an anchor
 * case. ReportRuns gathers the per-unit counter by case name as results arrive, and Finalize looks
 * up both names of each pair through nanosecondsEach.
 */
#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace bench {

namespace {

struct Ratio {
    const char* ours;
    const char* anchor;
    double target; // 0: shown for orientation, no target
};

// Names must match the registered case names exactly, since a pair with an unknown name is left
// out of the table without a message.
const Ratio ratios[] = {
    {"construct/module", "construct/tabwidget-empty", 0.30},
    {"construct/module", "construct/tabwidget-real", 0.015},
    {"open/module", "open/direct", 1.2},
    {"request/module", "request/invoke-string", 1.5},
    {"request/module", "request/invoke-functor", 0},
    {"growth/windows/1", "growth/windows/10", 0},
    {"growth/windows/100", "growth/windows/10", 0},
    {"growth/windows/1000", "growth/windows/10", 1.2},
    {"growth/windows-unturned/1000", "growth/windows-unturned/10", 0},
    {"growth/tabwidget-unturned/1000", "growth/tabwidget-unturned/10", 0},
    {"growth/requests/10", "growth/requests/1000", 0},
    {"growth/requests/100000", "growth/requests/1000", 1.2},
    {"growth/invoke-string/100000", "growth/invoke-string/1000", 0},
    {"paint/first/module", "paint/first/tabwidget-filled-on-show", 0.95},
    {"paint/switch/module", "paint/switch/tabwidget-filled-on-show", 1.0},
};

constexpr const char* perUnitCounter = "ns_each";

// A run that gave no figure: Benchmark 1.8 replaced the flag error_occurred with the state skipped,
// set for an error as for a skip; either way the run has no figure to compare.
template <typename Run> auto gaveNoFigure(const Run& run, int) -> decltype(bool(run.skipped))
{
    return bool(run.skipped);
}
// Callers pass 0, an int, so the overload above wins wherever Run has the member skipped. Where it
// has none, that overload drops out and 0 converts to long here.
template <typename Run> bool gaveNoFigure(const Run& run, long)
{
    return run.error_occurred;
}

} // namespace

RatioReporter::RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
{
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const auto counter = run.counters.find(perUnitCounter);
        if (gaveNoFigure(run, 0) || counter == run.counters.end())
            continue;
        const std::string& name = run.run_name.function_name;
        // With repetitions the library also reports aggregates such as mean and deviation; only
        // the median is kept, apart from the single samples.
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name == "median")
                medians_[name] = counter->second.value;
        } else {
            samples_[name].push_back(counter->second.value);
        }
    }
}

// Prefers the library's median, else takes one from the samples. 0 means no figure, which Finalize
// skips.
double RatioReporter::nanosecondsEach(const std::string& name) const
{
    if (const auto median = medians_.find(name); median != medians_.end())
        return median->second;
    const auto found = samples_.find(name);
    if (found == samples_.end() || found->second.empty())
        return 0;
    // Copied because nth_element reorders its range and this method is const. For an even count
    // the upper middle value is taken: of four samples, index 2, the third smallest.
    std::vector<double> values = found->second;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\nWall time per window or request, ours / anchor:\n");
    std::printf("%-24s %-38s %11s %11s %7s %9s\n", "ours", "anchor", "ours ns", "anchor ns",
                "ratio", "target");
    for (const Ratio& ratio : ratios) {
        const double ours = nanosecondsEach(ratio.ours);
        const double anchor = nanosecondsEach(ratio.anchor);
        if (ours <= 0 || anchor <= 0)
            continue;
        const double value = ours / anchor;
        char target[32] = "-";
        // With target 1.2, 330 ns against 300 ns gives 1.1 and prints <=1.2, while 390 ns gives
        // 1.3 and prints MISS>1.2. A miss only changes this text.
        if (ratio.target > 0)
            std::snprintf(target, sizeof target, "%s%.3g", value <= ratio.target ? "<=" : "MISS>",
                          ratio.target);
        std::printf("%-24s %-38s %11.0f %11.0f %7.3f %9s\n", ratio.ours, ratio.anchor, ours, anchor,
                    value, target);
    }
}

} // namespace bench
