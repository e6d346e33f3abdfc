#include "fit/peak_fit.h"

#include "fit/classic_fit.h"
#include "fit/j_search.h"

PeakFit fitOfRun(const SimplexRun &run)
{
    PeakFit fit;
    fit.A = run.at.A;
    fit.J = run.at.J;
    fit.rms = run.rms;
    return fit;
}

PeakFit onBranchOf(PeakFit fit, float J)
{
    if ((fit.J < 0.0f && J > 0.0f) || (fit.J > 0.0f && J < 0.0f)) {
        fit.A = -fit.A;
        fit.J = -fit.J;
    }
    return fit;
}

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
            return *found;
    return classicFit(data);
}
