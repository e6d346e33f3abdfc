#include "precision/spread.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// NaN counts as above every number; a plain < on NaN breaks the sort itself.
bool ascending(double x, double y)
{
    if (std::isnan(x))
        return false;
    return std::isnan(y) || x < y;
}

// round(q n / 1000) with halves up, in integers so that no rounding of
// 0.159 n in double can move the rank; then held to 1..n.
std::size_t rankOf(std::size_t permille, std::size_t n)
{
    const std::size_t rank = (permille * n + 500) / 1000;
    return std::clamp<std::size_t>(rank, 1, n);
}

}  // namespace

float centralSpread(std::vector<double> values)
{
    const std::size_t n = values.size();
    if (n == 0)
        return NAN;
    std::sort(values.begin(), values.end(), ascending);
    const double low = values[rankOf(159, n) - 1];
    const double high = values[rankOf(841, n) - 1];
    return static_cast<float>(0.5 * (high - low));
}
