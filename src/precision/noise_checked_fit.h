// The fit a peak is reported with once the noise of its points is known.
//
// With three delays the table fit is the classic fit from (1.1, 260): with
// one degree of freedom other J's fit three points about as well, and the
// fixed start acts as a prior that keeps most peaks at the right J. But at
// delays other than 1.93, 3.73 and 7.22 ms that start can lead into a
// minimum whose curve misses the points by far more than their noise, while
// another J of the window fits them within the noise. Such a classic fit is
// replaced by the global J search's; every classic fit that the noise
// allows stands, bit for bit, and so does one where no J fits (a -noise far
// below the intensities' noise, wrong delays).
#ifndef KOVA_NOISE_CHECKED_FIT_H
#define KOVA_NOISE_CHECKED_FIT_H

#include <optional>

#include "fit/fit.h"
#include "fit/j_window.h"
#include "fit/peak_fit.h"
#include "precision/noise_kind.h"

// How a peak's points were made: the kind of intensities, HEIGHT and S/N
// (see PeakNoise and pointSigma).
struct PointNoise {
    NoiseKind kind;
    double height;
    double snr;
};

// `fit` is what peakFitFor(data, window) gave. Where that is the classic fit
// (no window), its chi2 against `noise` has a probability below
// mismatchProbability (the fit does not match the noise: at three delays a
// chi2 above 10.8) and the global J search in defaultJWindow has a lower RMS
// and matches the noise, the search's fit; otherwise `fit` as it is. A noise that gives no
// chi2 (no -noise: an S/N that is not finite) keeps `fit`.
PeakFit noiseCheckedFit(const FitData &data, const PeakFit &fit,
                        const std::optional<JWindow> &window, const PointNoise &noise);

// peakFitFor followed by noiseCheckedFit: a peak's fit where its noise is known
// before the fit (the Monte Carlo trials).
PeakFit fitKnowingNoise(const FitData &data, const std::optional<JWindow> &window,
                        const PointNoise &noise);

#endif
