/*
 * Chooses per peak between the global J search and the classic fit. A given window always wins,
 * and more than minDelays delays get the default window. Otherwise the classic fit must first find
 * every J on noise-free data.
 */
#include "fit/fit_choice.h"

#include <cmath>

#include "fit/classic_fit.h"
#include "fit/j_search.h"

std::optional<JWindow> searchWindow(std::size_t delays, const std::optional<JWindow> &given)
{
    if (given)
        return given;
    if (delays > static_cast<std::size_t>(minDelays))
        return defaultJWindow;
    return std::nullopt;
}

bool classicFindsEveryJ(const std::vector<float> &tau)
{
    const int n = static_cast<int>(tau.size());
    std::vector<float> exact(tau.size());
    const FitData data{tau.data(), exact.data(), n};
    // The range 100 to 500 Hz in 5 Hz steps gives 81 classic fits. One J found more than 1 Hz off,
    // or not a number, fails the whole set.
    for (double J = classicTrustRange.lo; J <= classicTrustRange.hi; J += classicTrustStep) {
        for (int k = 0; k < n; ++k)
            exact[k] = static_cast<float>(std::sin((J * PI) * static_cast<double>(tau[k])));
        const PeakFit fit = onBranchOf(classicFit(data), 1.0f);
        if (!(std::fabs(static_cast<double>(fit.J) - J) <= 1.0))
            return false;
    }
    return true;
}

std::optional<JWindow> searchWindow(const std::vector<float> &tau,
                                    const std::optional<JWindow> &given)
{
    const std::optional<JWindow> window = searchWindow(tau.size(), given);
    if (window || classicFindsEveryJ(tau))
        return window;
    return defaultJWindow;
}

PeakFit peakFitFor(const FitData &data, const std::optional<JWindow> &window)
{
    // A window whose search finds no J falls back to the classic fit.
    if (window)
        if (const std::optional<PeakFit> found = searchFit(data, *window))
            return onBranchOf(*found, 1.0f);
    return onBranchOf(classicFit(data), 1.0f);
}
