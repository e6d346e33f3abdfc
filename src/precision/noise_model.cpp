#include "precision/noise_model.h"

#include <cmath>

#include "fit/sine_model.h"

namespace {

// NOISE in HEIGHT's units, |HEIGHT / S/N|; NaN without a usable S/N.
double rawNoise(const PeakNoise &peak)
{
    const double snr = std::fabs(peak.snr);
    if (!(snr > 0.0) || !std::isfinite(snr))
        return NAN;
    return std::fabs(peak.height) / snr;
}

}  // namespace

double rawScale(NoiseKind kind, double height)
{
    return kind == NoiseKind::HeightUnits ? 1.0 : height;
}

double pointSigma(NoiseKind kind, const PeakNoise &peak, const std::vector<float> &, int k)
{
    if (peak.ownSigma != nullptr && !std::isnan(peak.ownSigma[k]))
        return peak.ownSigma[k];
    const double snr = std::fabs(peak.snr);
    if (!(snr > 0.0) || !std::isfinite(snr))
        return NAN;
    // NOISE / |HEIGHT| is 1 / |S/N| exactly, without HEIGHT's rounding.
    return kind == NoiseKind::HeightUnits ? rawNoise(peak) : 1.0 / snr;
}

// Computed in the table's units: a ratio's raw intensities are HEIGHT times
// its points, so HEIGHT cancels (its sign too, as the noise is symmetric).
void drawTrialPoints(const NoiseModel &model, const PeakNoise &peak, const std::vector<float> &tau,
                     Generator *g, float *points)
{
    const std::size_t n = tau.size();
    PeakNoise shared = peak;
    shared.ownSigma = nullptr;
    const double sigma = pointSigma(model.kind, shared, tau, 0);
    std::vector<double> raw(n);
    for (std::size_t k = 0; k < n; ++k) {
        const double own = pointSigma(model.kind, peak, tau, static_cast<int>(k));
        raw[k] = modelAt(peak.A, peak.J, tau[k]) + own * static_cast<double>(grand(1.0f, g));
    }
    double divisor = 1.0;
    if (model.kind == NoiseKind::FirstRatios)
        divisor = raw[0];
    else if (model.kind == NoiseKind::ReferenceRatios && model.referenceNoise != 0.0)
        divisor += model.referenceNoise * sigma * static_cast<double>(grand(1.0f, g));
    for (std::size_t k = 0; k < n; ++k)
        points[k] = static_cast<float>(raw[k] / divisor);
}

double chiSquare(const FitData &data, const NoiseModel &model, const PeakNoise &peak)
{
    const std::vector<float> tau(data.tau, data.tau + data.n);
    double chi2 = 0.0;
    for (int k = 0; k < data.n; ++k) {
        const double sigma = pointSigma(model.kind, peak, tau, k);
        if (std::isnan(sigma))
            return NAN;
        const double r = (static_cast<double>(data.a[k]) - modelAt(peak.A, peak.J, tau[k])) / sigma;
        chi2 += r * r;
    }
    return chi2;
}
