// How well fits match the noise: the probability of a fit's chi2 (see
// noise_model.h) from noise alone, and the noise level a table's fits imply.
#ifndef KOVA_FIT_QUALITY_H
#define KOVA_FIT_QUALITY_H

#include <cmath>
#include <cstddef>
#include <vector>

#include "fit/fit.h"
#include "precision/noise_model.h"

// The probability that chi2 with `dof` degrees of freedom is at least `chi2`:
// Q(dof / 2, chi2 / 2), the regularised upper incomplete gamma function.
// NaN for dof < 1 or a chi2 that is not a number.
double chiSquareProbability(double chi2, int dof);

// The degrees of freedom of a fit of two parameters to n points.
inline int fitDegreesOfFreedom(int n)
{
    return n - 2;
}

// Below this probability a fit is taken not to match the noise.
constexpr double mismatchProbability = 0.001;

// The chi2 whose upper tail with `dof` degrees of freedom has probability
// `tail` (0 < tail < 1), by bisection of chiSquareProbability.
double chiSquareQuantile(double tail, int dof);

// The noise level a table's fits imply, as a multiple of the one given:
// sqrt(S / D) for the pooled chi2 S of the peaks over their D degrees of
// freedom. Peaks far off their fit (misassigned, overlapped) would swamp
// it, so those whose chi2 lies beyond the 1e-6 tail of the noise the
// median chi2 implies are left out of the pool.
struct ImpliedNoise {
    double ratio = NAN;     // implied / given
    double chi2 = 0.0;      // S
    long dof = 0;           // D
    std::size_t peaks = 0;  // pooled
    // Whether the pool tells a ratio beyond noiseRatioTold either way: at
    // least minPeaksTold peaks pooled, and S has a probability below
    // mismatchProbability under the given noise.
    bool told = false;
};
constexpr double noiseRatioTold = 1.5;
constexpr std::size_t minPeaksTold = 8;
ImpliedNoise impliedNoise(const std::vector<double> &chi2, int dof);

#endif
