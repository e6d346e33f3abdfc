// The table mode's fit. With three delays and no window given: the classic
// fit, the plain fit from (1.1, 260), repeated in normalised units when that
// run stopped short of the minimum. Otherwise the global J search.
#ifndef KOVA_TABLE_FIT_H
#define KOVA_TABLE_FIT_H

#include <cstddef>
#include <optional>

#include "fit/fit.h"
#include "fit/j_window.h"

// F at (A, J) on the data.
float rmsAt(float A, float J, const FitData &data);

// The largest |a_k|: the peak's size, which sets the scale of the
// normalised fits.
float largestIntensity(const FitData &data);

// The plain fit: the simplex from the table mode's start (1.1, 260). (A
// lower cap than the program's is for a fuzzer, as in simplex.)
PeakFit plainFit(const FitData &data, long cap = simplexCap);

// The plain fit on the intensities divided by sigma 2^(e - 1), A rescaled:
// the same arithmetic, run where the intensities are 1 to 2 in size.
PeakFit normalisedFit(const FitData &data, int e, int sigma, long cap = simplexCap);

// The classic fit: the plain fit, unless a normalised one (of either sign)
// has an RMS lower by more than 1e-3 of the largest intensity; a normalised
// fit is reported with J >= 0 (as (-A, -J), the same curve, if it came out
// negative).
PeakFit classicFit(const FitData &data);

// The window the global J search runs in for `delays` delays: the one given
// (--j-range), else the default from four delays on; none (the classic fit)
// for three delays without one.
std::optional<JWindow> searchWindow(std::size_t delays, const std::optional<JWindow> &given);

// The fit every mode uses: the global J search in `window`, or the classic
// fit where there is none.
PeakFit tableFit(const FitData &data, const std::optional<JWindow> &window);

// (-A, -J) is the same curve as (A, J): the fit on the branch whose J has
// the sign of `J` (unchanged when either J is zero).
PeakFit onBranchOf(PeakFit fit, float J);

#endif
