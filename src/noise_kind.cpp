/*
 * Gives the noise sigma of one point of a fit under each NoiseKind, scaled by the peak's
 * signal-to-noise, and the name each kind is written with.
 */
#include "noise_kind.h"

#include <cmath>

#include "fit.h"

double pointSigma(NoiseKind kind, const PeakNoise &peak, const std::vector<float> &tau, int k)
{
    const double snr = std::fabs(peak.snr);
    // A zero, NaN or infinite S/N gives NaN for every kind.
    if (!(snr > 0.0) || !std::isfinite(snr))
        return NAN;
    switch (kind) {
    case NoiseKind::ReferenceRatios:
        return std::fabs(peak.A) / snr;
    case NoiseKind::HeightUnits:
        return std::fabs(peak.height) / snr;
    case NoiseKind::FirstRatios:
        break;
    }
    // For FirstRatios the first delay gets sigma 0; any other adds the model value z to 1 in
    // quadrature: with A = 1 and J·tau[k] = 0.5, z = 1 and sigma is sqrt(2)/snr.
    if (k == 0)
        return 0.0;
    const double z = peak.A * std::sin((peak.J * PI) * static_cast<double>(tau[k]));
    return std::sqrt(1.0 + z * z) / snr;
}

const char *noiseKindName(NoiseKind kind)
{
    switch (kind) {
    case NoiseKind::ReferenceRatios:
        return "reference-ratios";
    case NoiseKind::FirstRatios:
        return "first-ratios";
    case NoiseKind::HeightUnits:
        return "height-units";
    }
    // Reached only for a value that is none of the three kinds.
    return "";
}
