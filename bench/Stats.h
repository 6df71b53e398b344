// Order statistics for the benchmark: percentiles of one run, medians and spreads over runs.
#pragma once

#include <string>
#include <vector>

namespace bench {

// The q-quantile (0..1) of the values, interpolated between neighbours; 0 when empty.
double Quantile(std::vector<double> values, double q);

// One figure over repeated runs: its median and the smallest and largest run.
struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
};
Spread SpreadOf(const std::vector<double>& perRun);

// "12.3 [11.9–13.0]" with the given number of decimals.
std::string Format(const Spread& spread, int decimals);

}  // namespace bench
