/*
 * Checks a peak's classic fit against the chi2 its known noise allows. Only when that check fails
 * does it try the global J search, and it keeps whichever fit the header's rules choose.
 */
#include "precision/noise_checked_fit.h"

#include <cmath>

#include "fit/fit_choice.h"
#include "fit/j_search.h"
#include "precision/fit_quality.h"

PeakFit noiseCheckedFit(const FitData &data, const PeakFit &fit,
                        const std::optional<JWindow> &window, const PointNoise &noise)
{
    if (window)
        return fit;
    const PeakNoise peak{fit.A, fit.J, noise.height, noise.snr};
    const double chi2 = chiSquare(data, noise.kind, peak);
    const double probability = chiSquareProbability(chi2, fitDegreesOfFreedom(data.n));
    // The test is negated so that a NaN probability (no usable S/N) also keeps the classic fit.
    if (!(probability < mismatchProbability))
        return fit;
    const std::optional<PeakFit> found = searchFit(data, defaultJWindow);
    if (!found)
        return fit;
    const PeakFit searched = *found;
    const PeakNoise other{searched.A, searched.J, noise.height, noise.snr};
    const double otherProbability =
        chiSquareProbability(chiSquare(data, noise.kind, other), fitDegreesOfFreedom(data.n));
    // The search must both lower the RMS and pass the noise test; a NaN RMS or probability fails
    // these and keeps the classic fit.
    if (!(searched.rms < fit.rms) || !(otherProbability >= mismatchProbability))
        return fit;
    return searched;
}

PeakFit fitKnowingNoise(const FitData &data, const std::optional<JWindow> &window,
                        const PointNoise &noise)
{
    return noiseCheckedFit(data, peakFitFor(data, window), window, noise);
}
