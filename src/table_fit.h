// The table mode's fit: the plain fit from (1.1, 260), repeated in
// normalised units when that run stopped short of the minimum.
#ifndef KOVA_TABLE_FIT_H
#define KOVA_TABLE_FIT_H

#include "fit.h"

struct PeakFit {
    float A = 0.0f;
    float J = 0.0f;
    float rms = 0.0f;    // F at (A, J) on the peak's own intensities
    bool refit = false;  // a normalised fit replaced the plain one
};

// The plain fit: the simplex from the table mode's start (1.1, 260).
PeakFit plainFit(const FitData &data);

// The plain fit on the intensities divided by sigma 2^(e - 1), A rescaled:
// the same arithmetic, run where the intensities are 1 to 2 in size.
PeakFit normalisedFit(const FitData &data, int e, int sigma);

// The table fit: the plain fit, unless a normalised one (of either sign)
// has an RMS lower by more than 1e-3 of the largest intensity; a normalised
// fit is reported with J >= 0 (as (-A, -J), the same curve, if it came out
// negative).
PeakFit tableFit(const FitData &data);

// (-A, -J) is the same curve as (A, J): the fit on the branch whose J has
// the sign of `J` (unchanged when either J is zero).
PeakFit onBranchOf(PeakFit fit, float J);

#endif
