/*
 * Checks a set of delays for a fit. It sorts a copy and drops repeats, then reports the first rule
 * the set breaks as a sentence, or returns an empty string when it breaks none.
 */
#include "delay_set.h"

#include <algorithm>
#include <cstdio>

std::string delaySetProblem(const std::vector<float> &tau)
{
    std::vector<float> distinct = tau;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const int n = static_cast<int>(distinct.size());
    if (n < minDistinctDelays)
        return std::to_string(n) + (n == 1 ? " distinct delay" : " distinct delays") +
               "; A and J need at least " + std::to_string(minDistinctDelays);
    // With n at least 3 the shortest delay is below the longest. Delays 1, 10 and 20000 give a
    // span of 20000, above 10^4, and %.3g prints it as "2e+04".
    const double span =
        static_cast<double>(distinct.back()) / static_cast<double>(distinct.front());
    // A shortest delay of zero gives an infinite span, which is turned away here.
    if (!(span <= maxDelaySpan)) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3g", span);
        return std::string("the longest delay is ") + text +
               " times the shortest; one series spans at most 10^4";
    }
    return "";
}
