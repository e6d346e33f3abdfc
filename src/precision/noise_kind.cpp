#include "precision/noise_kind.h"

#include <algorithm>
#include <cmath>

#include "fit/fit.h"
#include "fit/sine_model.h"

double pointSigma(NoiseKind kind, const PeakNoise &peak, const std::vector<float> &tau, int k)
{
    if (peak.ownSigma != nullptr && !std::isnan(peak.ownSigma[k]))
        return peak.ownSigma[k];
    const double snr = std::fabs(peak.snr);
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
    if (k == 0)
        return 0.0;
    auto z = [&](int i) { return modelAt(peak.A, peak.J, tau[i]); };
    return std::sqrt(z(0) * z(0) + z(k) * z(k)) / snr;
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
    return "";
}

std::optional<NoiseKind> noiseKindNamed(const std::string &name)
{
    for (const NoiseKind kind :
         {NoiseKind::ReferenceRatios, NoiseKind::FirstRatios, NoiseKind::HeightUnits})
        if (name == noiseKindName(kind))
            return kind;
    return std::nullopt;
}

NoiseKind kindOfIntensities(const std::vector<FirstAndHeight> &peaks)
{
    if (peaks.empty())
        return NoiseKind::ReferenceRatios;
    const bool allOne = std::all_of(peaks.begin(), peaks.end(),
                                    [](const FirstAndHeight &p) { return p.first == 1.0f; });
    if (allOne)
        return NoiseKind::FirstRatios;
    std::vector<double> ratio;
    for (const FirstAndHeight &p : peaks) {
        const double r = std::fabs(static_cast<double>(p.first) / static_cast<double>(p.height));
        if (std::isfinite(r))
            ratio.push_back(r);
    }
    if (ratio.empty())
        return NoiseKind::ReferenceRatios;
    const auto middle = ratio.begin() + static_cast<std::ptrdiff_t>(ratio.size() / 2);
    std::nth_element(ratio.begin(), middle, ratio.end());
    return *middle >= 0.5 && *middle <= 2.0 ? NoiseKind::HeightUnits : NoiseKind::ReferenceRatios;
}
