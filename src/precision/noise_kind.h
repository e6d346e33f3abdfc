// How a table's intensities were made, which decides the noise of each one.
#ifndef KOVA_NOISE_KIND_H
#define KOVA_NOISE_KIND_H

#include <optional>
#include <string>
#include <vector>

#include "fit/j_window.h"

// S/N = HEIGHT / NOISE throughout; sigma is one point's noise.
enum class NoiseKind {
    // Ratios to a reference spectrum without J evolution: HEIGHT measures the
    // unmodulated amplitude, sigma = |A| / S/N for every point.
    ReferenceRatios,
    // seriesTab's ratios to the first spectrum: Z_0 = 1 exactly, HEIGHT is
    // the first spectrum's, and every ratio shares its noise:
    // Z_k = (I_k + e_k) / (I_0 + e_0), sigma(e) = I_0 / S/N.
    FirstRatios,
    // Intensities in HEIGHT's own units: sigma = NOISE = |HEIGHT / S/N|.
    HeightUnits,
};

// What the Monte Carlo trials of a run share: the delays, the fit's search
// window (none: the classic fit) and how the noise enters.
struct TrialDesign {
    std::vector<float> tau;
    std::optional<JWindow> window;
    NoiseKind kind = NoiseKind::ReferenceRatios;
    // The window --j-range gave, for a peak fitted at fewer of the delays
    // (missing from some lists of a series): its window follows from its
    // own number of delays (searchWindow).
    std::optional<JWindow> jRange = std::nullopt;
};

// A peak as its noise sees it: the fitted A and J, HEIGHT and S/N, and
// the noise its own list gave each point, if any (one per delay, NaN where
// none: the kind tells that point's).
struct PeakNoise {
    double A;
    double J;
    double height;
    double snr;
    const float *ownSigma = nullptr;
};

// The standard deviation of the noise of the peak's intensity at delay
// tau[k], in the intensities' units; 0 for the first point of ratios to
// the first spectrum, which is exact. For those ratios the noise is also
// shared (see NoiseKind); this is each point's own part and the shared
// one together, taken at the model's value z_k = A sin(PI J tau_k):
// sigma_k = sqrt(z_0^2 + z_k^2) / |S/N| (z_0, the first ratio, is
// close to 1). NaN where the S/N is 0 or not finite. A point with noise of
// its own (ownSigma) has that.
double pointSigma(NoiseKind kind, const PeakNoise &peak, const std::vector<float> &tau, int k);

// How each kind is named in messages and in --intensities.
const char *noiseKindName(NoiseKind kind);
// The kind --intensities names, if `name` is one.
std::optional<NoiseKind> noiseKindNamed(const std::string &name);

// What tells a table's kind: each peak's first intensity and its HEIGHT.
struct FirstAndHeight {
    float first;
    float height;
};
// The kind a table's intensities look like: ratios to the first spectrum
// when the first intensity is exactly 1 on every peak; intensities in
// HEIGHT's units when the median of |first / HEIGHT| lies between 1/2 and 2
// (HEIGHT picked in the first spectrum); otherwise ratios to a reference.
NoiseKind kindOfIntensities(const std::vector<FirstAndHeight> &peaks);

#endif
