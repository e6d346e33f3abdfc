// How well a fit matches the noise: chi2 of its residuals against each
// point's noise, and the probability of a chi2 that large from noise alone.
#ifndef KOVA_FIT_QUALITY_H
#define KOVA_FIT_QUALITY_H

#include <vector>

#include "fit/fit.h"
#include "precision/noise_kind.h"

// chi2 = sum over k of r_k^2 / sigma_k^2, r_k = A sin(PI J tau_k) - a_k in
// double, sigma_k = pointSigma(kind, peak, tau, k); points without noise of
// their own (the first of ratios to the first spectrum) are left out. NaN
// where a sigma is not a number (no -noise).
double chiSquare(const FitData &data, NoiseKind kind, const PeakNoise &peak);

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
