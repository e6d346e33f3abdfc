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
#include "precision/noise_checked_fit.h"
#include "precision/noise_model.h"
#include "precision/peak_mc.h"

namespace {

// The classic -err fit starts at the truth; with a window, or fitted as the
// table, the table mode's fit at the trial's noise.
PeakFit trialFit(const FitData &data, const SimulatedPeak &peak, const FitRecord &r,
                 const std::optional<JWindow> &window)
{
    if (peak.fitting == TrialFitting::AsWarnedTable)
        return onBranchOf(peakFitFor(data, window), static_cast<float>(peak.J));
    if (peak.fitting == TrialFitting::AsTable || window) {
        const PointNoise noise{peak.kind, r.height, r.snr};
        return onBranchOf(fitKnowingNoise(data, window, noise), static_cast<float>(peak.J));
    }
    return fitOfRun(simplex(data, Params{1.0f, static_cast<float>(peak.J)}));
}

// The trial's intensities. The reference peak keeps -err's own arithmetic
// (its J a double); every other kind is drawn as --mc draws a peak.
void drawPoints(const SimulatedPeak &peak, const FitRecord &r, const std::vector<float> &tau,
                Generator *g, float *points)
{
    if (peak.kind != NoiseKind::ReferenceRatios) {
        drawTrialPoints(NoiseModel(peak.kind), PeakNoise{r.A, r.J, r.height, r.snr}, tau, g,
                        points);
        return;
    }
    for (std::size_t i = 0; i < tau.size(); ++i)
        points[i] = noisyIntensity(1.0, peak.J, tau[i], grand(r.snr, g));
}

// The peak as a record of the table: A, J, S/N and HEIGHT.
FitRecord peakRecord(float SN, const SimulatedPeak &peak, const std::vector<float> &tau)
{
    const double first = std::sin((peak.J * PI) * static_cast<double>(tau.front()));
    FitRecord r;
    r.J = static_cast<float>(peak.J);
    r.snr = SN;
    r.A = peak.kind == NoiseKind::FirstRatios ? static_cast<float>(1.0 / first) : 1.0f;
    r.height = peak.kind == NoiseKind::HeightUnits ? static_cast<float>(first) : 1.0f;
    return r;
}

// The fitted A over the peak's: the fitted A itself, bit for bit, for the
// reference peak's A = 1.
double relativeA(float fitted, float A)
{
    return A == 1.0f ? static_cast<double>(fitted)
                     : static_cast<double>(fitted) / static_cast<double>(A);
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
SimulationErrors simulateErrors(float SN, const SimulatedPeak &peak, const std::vector<float> &tau,
                                const std::optional<JWindow> &window, const Clock &clock,
                                std::vector<float> *fittedJ)
{
    const double J = peak.J;
    const FitRecord r = peakRecord(SN, peak, tau);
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
        drawPoints(peak, r, tau, &g, points.data());
        const PeakFit fit = trialFit(data, peak, r, window);
        if (fittedJ != nullptr)
            fittedJ->push_back(fit.J);
        if (!inBasin(fit.J, J, basin))
            ++outside;
        sumA = static_cast<float>(static_cast<double>(sumA) +
                                  std::pow(relativeA(fit.A, r.A) - 1.0, 2.0));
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
