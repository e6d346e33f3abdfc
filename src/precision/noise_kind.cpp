/*
 * Names the three intensity kinds for messages and --intensities, parses a name back into its
 * kind, and guesses a table's kind from each peak's first intensity and HEIGHT.
 */
#include "precision/noise_kind.h"

#include <algorithm>
#include <cmath>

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

const char *noiseKindWords(NoiseKind kind)
{
    switch (kind) {
    case NoiseKind::ReferenceRatios:
        return "ratios to a reference spectrum";
    case NoiseKind::FirstRatios:
        return "ratios to the first spectrum";
    case NoiseKind::HeightUnits:
        return "values in HEIGHT's units";
    }
    return "";
}

std::optional<NoiseKind> noiseKindNamed(const std::string &name)
{
    // Matching against each kind's own name makes noiseKindNamed the inverse of noiseKindName.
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
    // The test is exact float equality with 1, so a single first intensity of 0.999 rules out
    // FirstRatios.
    const bool allOne = std::all_of(peaks.begin(), peaks.end(),
                                    [](const FirstAndHeight &p) { return p.first == 1.0f; });
    if (allOne)
        return NoiseKind::FirstRatios;
    std::vector<double> ratio;
    for (const FirstAndHeight &p : peaks) {
        const double r = std::fabs(static_cast<double>(p.first) / static_cast<double>(p.height));
        // A zero HEIGHT gives an infinite or NaN ratio, which is left out of the median.
        if (std::isfinite(r))
            ratio.push_back(r);
    }
    if (ratio.empty())
        return NoiseKind::ReferenceRatios;
    // For an even count, size / 2 picks the upper of the two middle values: for 0.9, 1.1, 1.5 and
    // 5 it is 1.5, which gives HeightUnits.
    const auto middle = ratio.begin() + static_cast<std::ptrdiff_t>(ratio.size() / 2);
    std::nth_element(ratio.begin(), middle, ratio.end());
    return *middle >= 0.5 && *middle <= 2.0 ? NoiseKind::HeightUnits : NoiseKind::ReferenceRatios;
}
