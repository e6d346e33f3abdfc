/*
 * Pulls one fit-table record's points at the table's delays, dropping delays whose stored
 * intensity is NaN, and tests whether a record departs from the table's plain delays.
 */
#include "fit/record_points.h"

#include <cmath>

RecordPoints recordPoints(const FitTable &fits, std::size_t i, const std::vector<float> &tau)
{
    RecordPoints p;
    const float *values = fits.intensities(i);
    const float *noise = fits.pointNoise(i);
    // Bounded by both tau and the table's point count, whichever is shorter.
    for (std::size_t k = 0; k < tau.size() && k < static_cast<std::size_t>(fits.points()); ++k) {
        if (std::isnan(values[k]))
            continue;
        p.tau.push_back(tau[k]);
        p.values.push_back(values[k]);
        if (noise != nullptr)
            p.noise.push_back(noise[k]);
    }
    return p;
}

bool hasOwnPoints(const FitTable &fits, std::size_t i)
{
    const float *values = fits.intensities(i);
    const float *noise = fits.pointNoise(i);
    // A NaN intensity marks a missing point; any non-NaN noise is the record's own.
    for (int k = 0; k < fits.points(); ++k)
        if (std::isnan(values[k]) || (noise != nullptr && !std::isnan(noise[k])))
            return true;
    return false;
}
