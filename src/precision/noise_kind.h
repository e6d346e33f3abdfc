// How a table's intensities were made, which decides the noise of each one.
#ifndef KOVA_NOISE_KIND_H
#define KOVA_NOISE_KIND_H

#include <optional>
#include <string>
#include <vector>

// I_k are a peak's raw intensities in the spectra of the series, each with
// noise NOISE; noise_model.h draws and rates points of each kind.
enum class NoiseKind {
    // Ratios to a reference spectrum without J evolution: Z_k = I_k / R,
    // HEIGHT = R, which measures the unmodulated amplitude.
    ReferenceRatios,
    // seriesTab's ratios to the first spectrum: Z_k = I_k / I_0, so Z_0 = 1
    // exactly and HEIGHT = I_0.
    FirstRatios,
    // Intensities in HEIGHT's own units: the raw I_k.
    HeightUnits,
};

// How each kind is named in messages and in --intensities.
const char *noiseKindName(NoiseKind kind);

// The kind in words, as messages and pictures say it: "ratios to the first
// spectrum", "ratios to a reference spectrum", "values in HEIGHT's units".
const char *noiseKindWords(NoiseKind kind);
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
