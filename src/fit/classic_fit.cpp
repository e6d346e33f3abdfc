// Why the plain fit can be wrong, and how it is mended without changing a
// bit of the arithmetic.
//
// The simplex starts at A = 1.1, J = 260 and stops when the RMS values at its
// corners agree to within 1e-5, an absolute figure. Both suit intensities of
// order 1 to 1e5 with a positive sign. For raw spectrum units (1e6 and up)
// the first triangle's values can be equal in single precision and the run
// stops at once; for small intensities 1e-5 is a large part of the RMS and
// the run stops early; for a negative peak it often ends in a local minimum
// of the other sign.
//
// Dividing the intensities by a power of two divides every residual, square,
// sum and square root of F by exactly that power (no rounding changes away
// from underflow and overflow), so a fit on intensities scaled to 1..2 is
// the same arithmetic run where the start and the 1e-5 rule are the right
// size: the start A = 1.1 is then the size of the peak, and the simplex
// does not travel far in A (where, with noise, it often falls into another
// minimum of J when 1.1 is a hundredth of the peak). It replaces the plain
// fit only when it is clearly better, so that a table the plain fit gets
// right prints exactly the plain fit. Both signs are tried, as a
// fit started at positive A can end in a minimum of the other sign.
#include "fit/classic_fit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "fit/peak_fit.h"
#include "fit/sine_model.h"

float rmsAt(float A, float J, const FitData &data)
{
    return F(Params{A, J}, data);
}

PeakFit plainFit(const FitData &data, long cap)
{
    return fitOfRun(simplex(data, Params{1.1f, 260.0f}, cap));
}

// a_k / (sigma s) with s = 2^(e - 1), and back: ldexp is that division
// exactly (and stays exact where s itself is too small to be a float).
PeakFit normalisedFit(const FitData &data, int e, int sigma, long cap)
{
    std::array<float, maxDelays> scaled;
    for (int k = 0; k < data.n; ++k)
        scaled[k] = std::ldexp(data.a[k], 1 - e) * static_cast<float>(sigma);
    PeakFit fit = plainFit(FitData{data.tau, scaled.data(), data.n}, cap);
    fit.A = std::ldexp(fit.A, e - 1) * static_cast<float>(sigma);
    fit.rms = rmsAt(fit.A, fit.J, data);
    return fit;
}

PeakFit classicFit(const FitData &data)
{
    const PeakFit plain = plainFit(data);
    const float m = largestIntensity(data);
    if (m == 0.0f || !std::isfinite(m))
        return plain;
    // A normalised fit must beat the plain RMS by more than 1e-3 m. As no
    // RMS is negative, none can when the plain one is that small (or not a
    // number), and the extra fits are not needed.
    const double bar = static_cast<double>(plain.rms) - 1e-3 * static_cast<double>(m);
    if (!(bar > 0.0))
        return plain;

    const int e = unitExponent(m);
    // With s = 1 the +1 normalised fit is the plain fit itself.
    PeakFit best = e == 1 ? plain : normalisedFit(data, e, +1);
    const PeakFit negative = normalisedFit(data, e, -1);
    if (negative.rms < best.rms)
        best = negative;
    if (!(static_cast<double>(best.rms) < bar))
        return plain;
    // (-A, -J) is the same curve with the same F to the bit (sin is odd and
    // negation is exact); the two runs find either, so report the one with
    // J >= 0, as J is reported everywhere else.
    best = onBranchOf(best, 1.0f);
    best.refit = true;
    return best;
}
