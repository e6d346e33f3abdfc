#include "cli/delay_set.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string delaySetProblem(const std::vector<float> &tau)
{
    std::vector<float> distinct = tau;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const int n = static_cast<int>(distinct.size());
    if (n < minDistinctDelays)
        return std::to_string(n) + (n == 1 ? " distinct delay" : " distinct delays") +
               "; A and J need at least " + std::to_string(minDistinctDelays);
    const double span =
        static_cast<double>(distinct.back()) / static_cast<double>(distinct.front());
    if (!(span <= maxDelaySpan)) {
        // To as many digits as it takes not to read as 10^4 or less.
        char text[64];
        for (int digits = 3; digits <= 9; ++digits) {
            std::snprintf(text, sizeof text, "%.*g", digits, span);
            if (!(std::strtod(text, nullptr) <= maxDelaySpan))
                break;
        }
        return std::string("the longest delay is ") + text +
               " times the shortest; one series spans at most 10^4";
    }
    return "";
}

namespace {

// The longest step d that every delay is a whole multiple of, to 1e-4 of d,
// among the shortest delay divided by 1 to 64; 0 if there is none.
double commonStep(const std::vector<float> &tau)
{
    const double shortest = *std::min_element(tau.begin(), tau.end());
    for (int m = 1; m <= 64; ++m) {
        const double d = shortest / m;
        const bool onGrid = std::all_of(tau.begin(), tau.end(), [d](float t) {
            const double k = static_cast<double>(t) / d;
            return std::fabs(k - std::round(k)) < 1e-4 * k;
        });
        if (onGrid)
            return d;
    }
    return 0.0;
}

std::string milliseconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g ms", seconds * 1e3);
    return text;
}

}  // namespace

std::string delayDesignProblem(const std::vector<float> &tau, double lo, double hi)
{
    if (tau.empty() || !delaySetProblem(tau).empty())
        return "";
    const double shortest = *std::min_element(tau.begin(), tau.end());
    if (lo > 0.0 && shortest >= 1.0 / (2.0 * lo))
        return "the shortest delay is " + milliseconds(shortest) +
               ", past half a period of every J in the window; are the delays ten times too "
               "long?";
    const double d = commonStep(tau);
    if (d > 0.0 && d >= 1.0 / hi) {
        char fold[32];
        std::snprintf(fold, sizeof fold, "%g", 2.0 / d);
        return "every delay is a multiple of " + milliseconds(d) + ", so J and " + fold +
               " - J fit alike; move a delay off that grid";
    }
    return "";
}
