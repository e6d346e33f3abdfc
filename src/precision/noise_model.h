// The noise of a table's points, from the raw intensities of the spectra.
//
// Every spectrum of a series carries independent noise of one level NOISE
// (-noise, in HEIGHT's units), and every kind of table is made from a
// peak's raw intensities I_k in those spectra:
// - values in HEIGHT's units: a_k = I_k;
// - ratios to the first spectrum (seriesTab): a_k = I_k / I_0, HEIGHT = I_0;
// - ratios to a reference: a_k = I_k / R, HEIGHT = R, the peak in a
//   spectrum without J evolution, measured with noise of its own.
// The table's points times its scale (HEIGHT for ratios, 1 for values in
// HEIGHT's units) are the raw intensities, and a fit in the table's units
// is the least-squares fit of the raw intensities, scaled: so its residuals
// times the scale have the noise NOISE at every point, the first included,
// and chi2 on them has N - 2 degrees of freedom. The shared divisor (I_0 or
// R) scales every point alike and goes into A.
#ifndef KOVA_NOISE_MODEL_H
#define KOVA_NOISE_MODEL_H

#include <optional>
#include <vector>

#include "fit/fit.h"
#include "fit/j_window.h"
#include "precision/noise.h"
#include "precision/noise_kind.h"

// How a table's points were made from noisy raw intensities.
struct NoiseModel {
    NoiseModel(NoiseKind kind_ = NoiseKind::ReferenceRatios, double referenceNoise_ = 1.0)
        : kind(kind_), referenceNoise(referenceNoise_)
    {
    }
    NoiseKind kind;
    // For ratios to a reference: the reference's noise as a multiple of
    // NOISE, on the same scale. 1 for a reference recorded as the series'
    // spectra were, 1 / sqrt(M) for one with M times their scans, 0 for one
    // taken as exact.
    double referenceNoise;
};

// What the Monte Carlo trials of a run share: the delays, the fit's search
// window (none: the classic fit) and how the noise enters.
struct TrialDesign {
    std::vector<float> tau;
    std::optional<JWindow> window;
    NoiseModel noise;
    // The window --j-range gave, for a peak fitted at fewer of the delays
    // (missing from some lists of a series): its window follows from its
    // own delays (searchWindow).
    std::optional<JWindow> jRange = std::nullopt;
};

// A peak as its noise sees it: the fitted A and J (in the table's units),
// HEIGHT and S/N = HEIGHT / NOISE, and the noise its own peak list gave
// each point, if any (one per delay, NaN where none: the kind tells that
// point's).
struct PeakNoise {
    double A;
    double J;
    double height;
    double snr;
    const float *ownSigma = nullptr;
};

// The factor from the table's units to raw intensities: HEIGHT for ratios,
// 1 for values in HEIGHT's units.
double rawScale(NoiseKind kind, double height);

// The standard deviation of the noise of the peak's point at delay tau[k],
// in the table's units: NOISE / |scale|, that is 1 / |S/N| for ratios and
// NOISE = |HEIGHT / S/N| for values in HEIGHT's units, the same at every
// point. NaN where the S/N is 0 or not finite (no -noise). A point with
// noise of its own (ownSigma) has that.
double pointSigma(NoiseKind kind, const PeakNoise &peak, const std::vector<float> &tau, int k);

// One trial's points of the peak, made as its kind makes them from raw
// intensities, in the table's units: I_k = A sin(PI J tau_k) + sigma u_k
// (in double, sigma = pointSigma, u_k = grand(1) drawn from *g in delay
// order), then divided by 1 (values in HEIGHT's units), by I_0 (ratios to
// the first spectrum: the first point is 1) or by the reference's
// R = 1 + referenceNoise sigma u_R (u_R drawn after the delays), each point
// rounded once to a float. NaN points where sigma is NaN.
void drawTrialPoints(const NoiseModel &model, const PeakNoise &peak, const std::vector<float> &tau,
                     Generator *g, float *points);

// chi2 of the fit (peak.A, peak.J) to the points under the kind's noise:
// the sum over all N points of ((a_k - A sin(PI J tau_k)) / sigma_k)^2,
// sigma_k = pointSigma, in double; fitDegreesOfFreedom(N) degrees of
// freedom. NaN where sigma is not a number.
double chiSquare(const FitData &data, const NoiseModel &model, const PeakNoise &peak);

#endif
