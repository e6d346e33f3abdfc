// How well fits match the noise: the probability of a fit's chi2 (see
// noise_model.h) from noise alone, and the noise level a table's fits imply.
#ifndef KOVA_FIT_QUALITY_H
#define KOVA_FIT_QUALITY_H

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

#endif
