#include "precision/error_sim.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fit/fit.h"
#include "fit/fit_choice.h"
#include "fit/peak_fit.h"
#include "fit/sine_model.h"
#include "precision/basin.h"
#include "precision/noise.h"

namespace {

// The classic -err fit starts at the truth; with a window, the table's fit.
PeakFit trialFit(const FitData &data, double J, const std::optional<JWindow> &window)
{
    if (window)
        return onBranchOf(peakFitFor(data, window), static_cast<float>(J));
    return fitOfRun(simplex(data, Params{1.0f, static_cast<float>(J)}));
}

}  // namespace

float noisyIntensity(double A, double J, float tau, float noise)
{
    return static_cast<float>((sineAt(J, tau) + static_cast<double>(noise)) * A);
}

Clock monteCarloClock(const std::optional<std::uint32_t> &seed)
{
    if (!seed)
        return [] { return std::time(nullptr); };
    const std::time_t reading = static_cast<std::time_t>(*seed);
    return [reading] { return reading; };
}

// Every trial reseeds the generator with the clock plus the trial number,
// so its noise depends on that seed alone; the noise is drawn in delay order.
SimulationErrors simulateErrors(float SN, double J, const std::vector<float> &tau,
                                const std::optional<JWindow> &window, const Clock &clock,
                                std::vector<float> *fittedJ)
{
    const int n = static_cast<int>(tau.size());
    std::vector<float> points(tau.size());
    const FitData data{tau.data(), points.data(), n};
    const Basin basin = basinOf(J, tau);
    int outside = 0;
    float sumA = 0.0f;
    float sumJ = 0.0f;
    Generator g;
    for (int k = 1; k <= simulationTrials; ++k) {
        g.seed(static_cast<std::uint32_t>(clock()) + static_cast<std::uint32_t>(k));
        for (int i = 0; i < n; ++i)
            points[i] = noisyIntensity(1.0, J, tau[i], grand(SN, &g));
        const PeakFit fit = trialFit(data, J, window);
        if (fittedJ != nullptr)
            fittedJ->push_back(fit.J);
        if (!inBasin(fit.J, J, basin))
            ++outside;
        sumA = static_cast<float>(static_cast<double>(sumA) +
                                  std::pow(static_cast<double>(fit.A) - 1.0, 2.0));
        sumJ = static_cast<float>(static_cast<double>(sumJ) +
                                  std::pow(static_cast<double>(fit.J) - J, 2.0));
    }
    SimulationErrors e;
    e.errA = static_cast<float>(
        std::sqrt(static_cast<double>(sumA / static_cast<float>(simulationTrials))));
    e.errJ = static_cast<float>(
        std::sqrt(static_cast<double>(sumJ / static_cast<float>(simulationTrials))));
    e.alias = std::isnan(basin.lo)
                  ? NAN
                  : static_cast<float>(static_cast<double>(outside) / simulationTrials);
    return e;
}
