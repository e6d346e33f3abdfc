// The error simulation across a range of J: -err's Monte Carlo run at each
// J of --j-scan, as a table, a TSV table or a picture.
#ifndef KOVA_J_SCAN_H
#define KOVA_J_SCAN_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fit/j_window.h"
#include "precision/error_sim.h"

// The most J values one scan runs: a million would take hours.
constexpr std::size_t maxScanValues = 100000;

// LO, LO + step, LO + 2 step, ... while not beyond HI, and HI itself where
// the steps miss it. Empty when there would be more than maxScanValues.
std::vector<double> scanValues(JWindow scan, float step);

// The clock value the trials at J start from: a seed of its own for each J
// (trialSeed of the run's base and J's bits), so that J's draw independent
// noise, and a J draws the same noise in every scan and design of the run.
std::uint32_t scanSeed(std::uint64_t base, double J);

struct ScanRow {
    double J;  // Hz
    SimulationErrors e;
};

// How a scan's trials are made and fitted (see SimulatedPeak): by default
// the reference peak, fitted as the table mode fits a peak.
struct ScanTrials {
    NoiseKind kind = NoiseKind::ReferenceRatios;
    TrialFitting fitting = TrialFitting::AsTable;
};

// simulateErrors at every J, seeded by scanSeed. `done` (if set) is told
// the number of J's finished.
std::vector<ScanRow> scanErrors(float SN, const std::vector<double> &Js,
                                const std::vector<float> &tau, const std::optional<JWindow> &window,
                                std::uint64_t base, const ScanTrials &trials = {},
                                const std::function<void(std::size_t)> &done = nullptr);

// The largest ERR_J and ALIAS of a scan (NaN rows aside).
double worstErrJ(const std::vector<ScanRow> &rows);
double worstAlias(const std::vector<ScanRow> &rows);

#endif
