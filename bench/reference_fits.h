// The fits a population benchmark measures kova's against: a fit started
// at the truth, and an exhaustive search of the window. Both polish with
// the simplex on the intensities scaled to 1..2, as the J search does.
#ifndef KOVA_BENCH_REFERENCE_FITS_H
#define KOVA_BENCH_REFERENCE_FITS_H

#include <cmath>
#include <vector>

#include "fit/classic_fit.h"
#include "fit/fit.h"
#include "fit/j_search.h"
#include "fit/j_window.h"
#include "fit/peak_fit.h"
#include "fit/sine_model.h"

// The simplex from (A, J), run where the intensities are 1 to 2 in size; A
// and RMS in the data's own units, J >= 0.
inline PeakFit polishFrom(const FitData &data, double A, double J)
{
    const int e = unitExponent(largestIntensity(data));
    std::vector<float> scaled;
    for (int k = 0; k < data.n; ++k)
        scaled.push_back(std::ldexp(data.a[k], 1 - e));
    const FitData unit{data.tau, scaled.data(), data.n};
    const SimplexRun run =
        simplex(unit, Params{static_cast<float>(std::ldexp(A, 1 - e)), static_cast<float>(J)});
    PeakFit f;
    f.A = std::ldexp(run.at.A, e - 1);
    f.J = run.at.J;
    f.rms = rmsAt(f.A, f.J, data);
    return onBranchOf(f, 1.0f);
}

// The least RSS over the window on a 0.05 Hz grid, then the simplex there.
inline PeakFit exhaustiveFit(const FitData &data, JWindow w)
{
    double bestJ = w.lo, best = INFINITY;
    for (double J = w.lo; J <= w.hi; J += 0.05) {
        const double m = profileMeanSquare(data, J);
        if (m < best) {
            best = m;
            bestJ = J;
        }
    }
    const Profile p = profileAt(data, bestJ);
    return polishFrom(data, p.sy / p.ss, bestJ);
}

#endif
