/*
 * Header-only helpers for the benchmark mains: a default binary directory set only when the
 * environment lacks one, and percentiles taken from a sorted copy of a sample, printed as whole
 * microseconds.
 */
#pragma once
// Shared bits of the terminal benchmarks: the simulator's location and percentile printing.
#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

inline void useDefaultBinDir()
{
    if (qEnvironmentVariableIsEmpty("SUITE_BIN_DIR"))
        qputenv("SUITE_BIN_DIR", QByteArray(SUITE_BIN_DIR_DEFAULT));
}

inline double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // The index is p percent of the count, rounded down and capped at the last element: for 10
    // values p=90 picks index 9, and p=100 gives 10, capped to 9, the maximum.
    const auto index = std::min(values.size() - 1, static_cast<std::size_t>(p / 100.0 * double(values.size())));
    return values[index];
}

inline void printPercentiles(const char* what, const std::vector<double>& micros)
{
    std::printf("%s: n=%zu p50=%.0f us p90=%.0f us p99=%.0f us max=%.0f us\n", what, micros.size(),
                percentile(micros, 50), percentile(micros, 90), percentile(micros, 99), percentile(micros, 100));
}
