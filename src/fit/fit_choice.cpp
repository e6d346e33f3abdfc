#include "fit/fit_choice.h"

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

PeakFit peakFitFor(const FitData &data, const std::optional<JWindow> &window)
{
    if (window)
        if (const std::optional<PeakFit> found = searchFit(data, *window))
            return onBranchOf(*found, 1.0f);
    return onBranchOf(classicFit(data), 1.0f);
}
