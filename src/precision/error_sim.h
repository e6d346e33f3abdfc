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
    float alias;  // the share of trials whose J left the basin of 300 Hz
};
// The Monte Carlo run of a peak A = 1, J = `J` Hz at the S/N `SN` and the
// delays tau: trial k (1 ... simulationTrials) reseeds a generator (noise.h)
// with the clock's reading plus k, so that its noise depends on that seed
// alone. Trials are fitted as the table mode fits them (peakFitFor with
// `window`); where there is no window, by the simplex from the truth
// (1, J). Keeps every trial's fitted J in *fittedJ if asked.
SimulationErrors simulateErrors(float SN, double J, const std::vector<float> &tau,
                                const std::optional<JWindow> &window, const Clock &clock,
                                std::vector<float> *fittedJ = nullptr);

#endif
