// The classic fit: the simplex from A = 1.1, J = 260 (the plain fit),
// repeated on the intensities scaled to 1..2 where that run stopped short of
// the minimum (the normalised fits).
#ifndef KOVA_CLASSIC_FIT_H
#define KOVA_CLASSIC_FIT_H

#include "fit/fit.h"
#include "fit/peak_fit.h"

// F at (A, J) on the data.
float rmsAt(float A, float J, const FitData &data);

// The plain fit: the simplex from (1.1, 260). (A lower cap than the
// program's is for a fuzzer, as in simplex.)
PeakFit plainFit(const FitData &data, long cap = simplexCap);

// The plain fit on the intensities divided by sigma 2^(e - 1), A rescaled:
// the same arithmetic, run where the intensities are 1 to 2 in size.
PeakFit normalisedFit(const FitData &data, int e, int sigma, long cap = simplexCap);

// The plain fit, unless a normalised one (of either sign) has an RMS lower
// by more than 1e-3 of the largest intensity; a normalised fit is reported
// with J >= 0.
PeakFit classicFit(const FitData &data);

#endif
