// One peak's fit: the curve A sin(PI J tau) a fit found, as every mode
// reports it.
#ifndef KOVA_PEAK_FIT_H
#define KOVA_PEAK_FIT_H

#include "fit/fit.h"

// A peak's fitted curve A sin(PI J tau) and its RMS deviation from the
// peak's own intensities.
struct PeakFit {
    float A = 0.0f;
    float J = 0.0f;
    float rms = 0.0f;
    bool refit = false;  // a normalised fit replaced the plain one
};

// The fit a simplex run reached, with F there as its RMS.
PeakFit fitOfRun(const SimplexRun &run);

// (-A, -J) is the same curve as (A, J), with the same F to the bit (sin is
// odd and negation exact): the fit on the branch whose J has the sign of
// `J` (unchanged when either J is zero).
PeakFit onBranchOf(PeakFit fit, float J);

#endif
