// The precision of every peak's A and J, by Monte Carlo from the spectrum's
// noise: the error simulation's trials, made at the peak's own A, J and S/N.
#ifndef KOVA_PEAK_MC_H
#define KOVA_PEAK_MC_H

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "fit/fit_table.h"
#include "precision/error_sim.h"
#include "precision/noise.h"
#include "precision/noise_kind.h"
#include "precision/noise_model.h"

// What tells a peak's trials from every other peak's: its number, or a
// hash of its label.
std::uint64_t peakKey(const Assignment &a);

// Whether a peak's S/N gives a noise level to draw trials from: not when
// the noise would be as large as the signal or larger (|S/N| below 1, zero
// included), nor when the S/N is not finite.
bool hasPrecision(float snr);

// The trials of the peak in `r` at the design's delays, fitted as the table
// mode fits; trial k draws its noise from a generator seeded with
// trialSeed(base, key, k), so peaks and trials are independent and the
// result does not depend on which thread ran it. NaN where hasPrecision
// is false.
// Fewer `trials` are for a fuzzer that wants a few. `ownSigma`, if given,
// is each point's own noise (see PeakNoise): a point that has one draws
// its noise at that level, as values in the spectra's units.
Precision peakPrecision(const FitRecord &r, std::uint64_t key, const TrialDesign &design,
                        std::uint64_t base, int trials = simulationTrials,
                        const float *ownSigma = nullptr);

// peakPrecision of every reported peak of `fits` (keyed by peakKey), each
// at the delays it has intensities at and with its points' own noise, on up
// to `threads` threads (fewer if the system cannot start them); the results
// are those of one thread, in the report's order. `done` (if set) is called
// on the calling thread with the number of peaks finished so far.
std::vector<Precision> peaksPrecision(const FitTable &fits, const TrialDesign &design,
                                      std::uint64_t base, unsigned threads,
                                      const std::function<void(size_t)> &done = nullptr);

#endif
