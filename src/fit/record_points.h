// The points a record of a table of fits was fitted to: the delays at which
// the peak has an intensity (a peak missing from some lists of a series has
// none there), its intensities there, and each point's own noise.
#ifndef KOVA_RECORD_POINTS_H
#define KOVA_RECORD_POINTS_H

#include <cstddef>
#include <vector>

#include "fit/fit.h"
#include "fit/fit_table.h"

struct RecordPoints {
    std::vector<float> tau;
    std::vector<float> values;
    // Each point's own noise (NaN where it has none); empty when the table
    // keeps none.
    std::vector<float> noise;

    FitData data() const { return {tau.data(), values.data(), static_cast<int>(tau.size())}; }
    const float *ownNoise() const { return noise.empty() ? nullptr : noise.data(); }
};

// Record i's points at the table's delays `tau`, in their order.
RecordPoints recordPoints(const FitTable &fits, std::size_t i, const std::vector<float> &tau);

// Whether record i lacks a point or has noise of its own: only then do its
// points differ from the table's delays and its intensities as stored.
bool hasOwnPoints(const FitTable &fits, std::size_t i);

#endif
