// Quantiles by sorting: the samples are small (thousands), so nothing cleverer is needed.
#include "Stats.h"

#include <algorithm>
#include <cstdio>

namespace bench {

// Reduces a list of measurements to order statistics and prints them: SpreadOf takes its median
// from Quantile, and Format turns the result into text.
double Quantile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // Counted in steps between sorted values: four values at q 0.5 give 1.5, halfway between the
    // second and third.
    const double position = q * double(values.size() - 1);
    const std::size_t below = std::size_t(position);
    // At q = 1 `below` is already the last index, so the neighbour is clamped to it.
    const std::size_t above = std::min(below + 1, values.size() - 1);
    const double fraction = position - double(below);
    return values[below] + fraction * (values[above] - values[below]);
}

Spread SpreadOf(const std::vector<double>& perRun) {
    if (perRun.empty()) {
        return {};
    }
    return {Quantile(perRun, 0.5), *std::min_element(perRun.begin(), perRun.end()),
            *std::max_element(perRun.begin(), perRun.end())};
}

std::string Format(const Spread& spread, int decimals) {
    char text[96];
    std::snprintf(text, sizeof text, "%.*f [%.*f–%.*f]", decimals, spread.median, decimals,
                  spread.min, decimals, spread.max);
    return text;
}

}  // namespace bench
