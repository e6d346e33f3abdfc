/*
 * Builds a PeakFit from a simplex run's end point and RMS, and flips (A, J) onto the requested J
 * sign.
 */
#include "fit/peak_fit.h"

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
