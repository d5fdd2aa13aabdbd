// The spread of a benchmark's runs: quartiles of the measured values, and
// one line that prints the median with the middle half and the extremes.
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

struct Spread {
    double low = 0, quarter = 0, median = 0, three_quarters = 0, high = 0;
};

inline double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const size_t below = static_cast<size_t>(at);
    const size_t above = std::min(below + 1, v.size() - 1);
    return v[below] + (v[above] - v[below]) * (at - static_cast<double>(below));
}

inline Spread spread_of(const std::vector<double>& v) {
    return {quantile(v, 0), quantile(v, 0.25), quantile(v, 0.5), quantile(v, 0.75), quantile(v, 1)};
}

inline void print_spread(const char* what, const std::vector<double>& v, double scale,
                         const char* unit) {
    const Spread s = spread_of(v);
    std::printf("  %-15s median %7.2f%s   middle half %.2f to %.2f, all %.2f to %.2f\n", what,
                s.median * scale, unit, s.quarter * scale, s.three_quarters * scale, s.low * scale,
                s.high * scale);
}

// Prints both sides of alternating pairs and the ratio of each pair; returns
// the ratios' median, which the targets are judged by.
inline double print_pairs(const char* ours, const std::vector<double>& ours_s, const char* theirs,
                          const std::vector<double>& theirs_s, const std::vector<double>& ratio,
                          double scale, const char* unit) {
    print_spread(ours, ours_s, scale, unit);
    print_spread(theirs, theirs_s, scale, unit);
    print_spread("ratio", ratio, 1, "x");
    return spread_of(ratio).median;
}
