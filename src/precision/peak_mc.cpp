/*
 * Estimates each reported peak's precision by Monte Carlo. Trials draw noisy points around the
 * peak's fitted A and J under the run's noise model and refit them as the table does. The spread
 * of the refits gives ERR_A and ERR_J, and the share that leaves the reported J's basin gives the
 * alias share. Each trial's seed comes from the run's base, the peak's key and the trial number
 * alone, so peaksPrecision can spread peaks over threads and still give every peak the same noise.
 */
#include "precision/peak_mc.h"

#include <cstdlib>

#include "fit/fit.h"
#include "fit/fit_choice.h"
#include "fit/peak_fit.h"
#include "fit/record_points.h"
#include "fit/sine_model.h"
#include "precision/basin.h"
#include "precision/error_sim.h"
#include "precision/noise.h"
#include "precision/noise_checked_fit.h"
#include "precision/spread.h"
#include "precision/work_share.h"

namespace {

// What the trials of one peak gave: A and J on the peak's branch, and how
// many left the peak's basin.
struct Trials {
    std::vector<double> A, J;
    int outside = 0;
};

Trials runTrials(const FitRecord &r, std::uint64_t key, const TrialDesign &design,
                 std::uint64_t base, const Basin &basin, int trials, const float *ownSigma)
{
    const std::vector<float> &tau = design.tau;
    const int n = static_cast<int>(tau.size());
    // All trials reuse one buffer; data points into it, so each draw replaces the previous trial's
    // points before the fit.
    std::vector<float> points(tau.size());
    const FitData data{tau.data(), points.data(), n};
    const PeakNoise peak{r.A, r.J, r.height, r.snr, ownSigma};
    // A generator per call keeps threads from sharing state.
    Generator g;
    Trials t;
    for (int k = 1; k <= trials; ++k) {
        g.seed(trialSeed(base, key, static_cast<std::uint32_t>(k)));
        drawTrialPoints(design.noise, peak, tau, &g, points.data());
        const PointNoise noise{design.noise.kind, r.height, r.snr};
        const PeakFit fit = onBranchOf(fitKnowingNoise(data, design.window, noise), r.J);
        t.A.push_back(fit.A);
        t.J.push_back(fit.J);
        if (!inBasin(fit.J, r.J, basin))
            ++t.outside;
    }
    return t;
}

}  // namespace

std::uint64_t peakKey(const Assignment &a)
{
    return a.isLabel ? labelKey(a.label) : static_cast<std::uint64_t>(a.number);
}

bool hasPrecision(float snr)
{
    // A NaN S/N fails isfinite and an S/N of 0.5 fails the bound, so such a peak gets no trials.
    return std::isfinite(snr) && std::fabs(snr) >= 1.0f;
}

Precision peakPrecision(const FitRecord &r, std::uint64_t key, const TrialDesign &design,
                        std::uint64_t base, int trials, const float *ownSigma)
{
    Precision p;
    if (!hasPrecision(r.snr))
        return p;
    const Basin basin = basinOf(r.J, design.tau);
    Trials t = runTrials(r, key, design, base, basin, trials, ownSigma);
    p.errA = centralSpread(std::move(t.A));
    p.errJ = centralSpread(std::move(t.J));
    // A J whose basin cannot be told (not finite) has no alias share either.
    if (!std::isnan(basin.lo))
        p.alias = static_cast<float>(static_cast<double>(t.outside) / trials);
    return p;
}

// Each result goes to its peak's place, so the order of the report does not
// depend on which thread was faster.
std::vector<Precision> peaksPrecision(const FitTable &fits, const TrialDesign &design,
                                      std::uint64_t base, unsigned threads,
                                      const std::function<void(size_t)> &done)
{
    std::vector<Precision> precision(fits.reported());
    const auto work = [&](std::size_t i) {
        const std::uint64_t key = peakKey(fits.reportedAssignment(i));
        const std::size_t record = fits.reportOrder()[i];
        // A peak with no points of its own uses the run's design and the default trial count. The
        // others run at their own delays, with a window that searchWindow derives from their count
        // and --j-range.
        if (!hasOwnPoints(fits, record)) {
            precision[i] = peakPrecision(fits.reportedRecord(i), key, design, base);
            return;
        }
        const RecordPoints own = recordPoints(fits, record, design.tau);
        const TrialDesign ownDesign{own.tau, searchWindow(own.tau.size(), design.jRange),
                                    design.noise, design.jRange};
        precision[i] = peakPrecision(fits.reportedRecord(i), key, ownDesign, base, simulationTrials,
                                     own.ownNoise());
    };
    shareWork(fits.reported(), threads, work, done);
    return precision;
}
