// The error simulation (the -err mode): how precisely the fit determines A
// and J at a given signal-to-noise ratio, by fitting noisy copies of a
// reference peak (A = 1, J = 300 Hz) at the run's delays.
#ifndef KOVA_ERROR_SIM_H
#define KOVA_ERROR_SIM_H

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

#include "fit/fit_choice.h"
#include "fit/j_window.h"
#include "precision/noise_kind.h"
#include <cstdint>
#include <optional>

// Noisy copies per Monte Carlo estimate, in -err and in --mc alike.
constexpr int simulationTrials = 1000;

// One intensity of a simulated peak: (sin(PI J tau) + noise) A, in double,
// rounded once. The noise is relative to the peak, as the S/N is.
float noisyIntensity(double A, double J, float tau, float noise);

// The clock the Monte Carlo runs read: the seed if given (--seed N), else
// the time.
using Clock = std::function<std::time_t()>;
Clock monteCarloClock(const std::optional<std::uint32_t> &seed);

struct SimulationErrors {
    float errA;
    float errJ;
    float alias;  // the share of trials whose J left the basin of J
};

// How the trials are fitted. FromTruth: the classic -err line's fit, the
// simplex from the truth (1, J), at three delays without a window (with a
// window, as the table); it measures the precision around the true minimum.
// AsTable: exactly as the table mode fits a peak at those delays
// (fitKnowingNoise), which also meets the aliases a table fit meets.
// AsWarnedTable: as the table mode fits at delays that draw a warning
// (tableFitWindow): peakFitFor without the noise check.
enum class TrialFitting { FromTruth, AsTable, AsWarnedTable };

// The trials' peak: J, the kind of table the intensities are made as and
// how they are fitted. The peak's amplitude is 1 for ratios to a reference
// (the classic reference peak) and for values in HEIGHT's units; for ratios
// to the first spectrum the first ratio is 1 (A = 1 / sin(PI J tau_0)).
// The S/N is that of the kind's HEIGHT (see NoiseKind).
struct SimulatedPeak {
    double J;
    NoiseKind kind = NoiseKind::ReferenceRatios;
    TrialFitting fitting = TrialFitting::FromTruth;
};

// The Monte Carlo run of the peak at the S/N `SN` and the delays tau:
// trial k (1 ... simulationTrials) reseeds a generator (noise.h) with the
// clock's reading plus k, so that its noise depends on that seed alone. ERR_A is the RMS of the
// fitted A relative to the peak's (A_fit / A - 1), ERR_J that of J - `J`, Hz. Keeps every trial's
// fitted J in *fittedJ if asked.
SimulationErrors simulateErrors(float SN, const SimulatedPeak &peak, const std::vector<float> &tau,
                                const std::optional<JWindow> &window, const Clock &clock,
                                std::vector<float> *fittedJ = nullptr);

// The classic reference peak's run: a peak of J Hz fitted FromTruth.
inline SimulationErrors simulateErrors(float SN, double J, const std::vector<float> &tau,
                                       const std::optional<JWindow> &window, const Clock &clock,
                                       std::vector<float> *fittedJ = nullptr)
{
    return simulateErrors(SN, SimulatedPeak{J}, tau, window, clock, fittedJ);
}

#endif
