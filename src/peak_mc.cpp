#include "peak_mc.h"

#include <cstdlib>
#include <type_traits>

#include "basin.h"
#include "error_sim.h"
#include "spread.h"
#include "table_fit.h"
#include "trial_seed.h"
#include "work_share.h"

namespace {

// A generator with random()'s sequence: the same type and size of state as
// random() has by default (128 bytes), reseeded like srandom. Its state
// points into itself, so it is never copied.
class Generator {
public:
    Generator() { initstate_r(1, state_, sizeof state_, &data_); }
    Generator(const Generator &) = delete;
    Generator &operator=(const Generator &) = delete;
    void seed(std::uint32_t s) { srandom_r(s, &data_); }
    random_data *get() { return &data_; }

private:
    char state_[128] = {};
    random_data data_{};
};
static_assert(!std::is_copy_constructible_v<Generator> && !std::is_copy_assignable_v<Generator>,
              "a copy's state would point into the original");

// What the trials of one peak gave: A and J on the peak's branch, and how
// many left the peak's basin.
struct Trials {
    std::vector<double> A, J;
    int outside = 0;
};

Trials runTrials(const FitRecord &r, std::uint64_t key, const TrialDesign &design,
                 std::uint64_t base, const Basin &basin, int trials)
{
    const std::vector<float> &tau = design.tau;
    const int n = static_cast<int>(tau.size());
    std::vector<float> points(tau.size());
    const FitData data{tau.data(), points.data(), n};
    Generator g;
    Trials t;
    for (int k = 1; k <= trials; ++k) {
        g.seed(trialSeed(base, key, static_cast<std::uint32_t>(k)));
        for (int i = 0; i < n; ++i)
            points[i] = noisyIntensity(r.A, r.J, tau[i], grand(r.snr, g.get()));
        const PeakFit fit = onBranchOf(tableFit(data, design.window), r.J);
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
    return std::isfinite(snr) && std::fabs(snr) >= 1.0f;
}

Precision peakPrecision(const FitRecord &r, std::uint64_t key, const TrialDesign &design,
                        std::uint64_t base, int trials)
{
    Precision p;
    if (!hasPrecision(r.snr))
        return p;
    const Basin basin = basinOf(r.J, design.tau);
    Trials t = runTrials(r, key, design, base, basin, trials);
    p.errA = centralSpread(std::move(t.A));
    p.errJ = centralSpread(std::move(t.J));
    // A J whose basin cannot be told (not finite) has no alias share either.
    if (!std::isnan(basin.lo))
        p.alias = static_cast<float>(static_cast<double>(t.outside) / trials);
    return p;
}

// Each result goes to its peak's place, so the order of the report does not
// depend on which thread was faster.
std::vector<Precision> peaksPrecision(const std::vector<Reported> &peaks, const TrialDesign &design,
                                      std::uint64_t base, unsigned threads,
                                      const std::function<void(size_t)> &done)
{
    std::vector<Precision> precision(peaks.size());
    const auto work = [&](std::size_t i) {
        const std::uint64_t key = peakKey(peaks[i].assignment);
        precision[i] = peakPrecision(*peaks[i].record, key, design, base);
    };
    shareWork(peaks.size(), threads, work, done);
    return precision;
}
