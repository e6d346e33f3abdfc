#include "precision/fit_quality.h"

#include <math.h>  // lgamma_r

#include <algorithm>
#include <cmath>

namespace {

// ln Gamma(a), a > 0. std::lgamma writes the sign of Gamma to the global
// signgam, a data race when peaks are rated on several threads; lgamma_r
// gives the same value and keeps the sign in a variable of its own.
double logGamma(double a)
{
    int sign = 0;
    return ::lgamma_r(a, &sign);
}

// P(a, x) by its series, for x < a + 1:
// P = e^-x x^a / Gamma(a + 1) * sum_n x^n / ((a + 1) ... (a + n)).
double lowerSeries(double a, double x)
{
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < 1000; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * 1e-15)
            break;
    }
    return sum * std::exp(-x + a * std::log(x) - logGamma(a));
}

// Q(a, x) by its continued fraction (modified Lentz), for x >= a + 1:
// Q = e^-x x^a / Gamma(a) * 1 / (x + 1 - a - 1 (1 - a) / (x + 3 - a - ...)).
double upperFraction(double a, double x)
{
    constexpr double tiny = 1e-300;
    double b = x + 1.0 - a;
    double c = 1.0 / tiny;
    double d = 1.0 / b;
    double h = d;
    for (int n = 1; n < 1000; ++n) {
        const double an = -n * (n - a);
        b += 2.0;
        d = an * d + b;
        if (std::fabs(d) < tiny)
            d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny)
            c = tiny;
        d = 1.0 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1.0) < 1e-15)
            break;
    }
    return std::exp(-x + a * std::log(x) - logGamma(a)) * h;
}

}  // namespace

double chiSquareProbability(double chi2, int dof)
{
    if (dof < 1 || std::isnan(chi2))
        return NAN;
    if (chi2 <= 0.0)
        return 1.0;
    if (std::isinf(chi2))
        return 0.0;
    const double a = 0.5 * dof;
    const double x = 0.5 * chi2;
    return x < a + 1.0 ? 1.0 - lowerSeries(a, x) : upperFraction(a, x);
}

double chiSquareQuantile(double tail, int dof)
{
    double lo = 0.0, hi = dof + 10.0;
    while (chiSquareProbability(hi, dof) > tail)
        hi *= 2.0;
    for (int i = 0; i < 200 && hi - lo > 1e-12 * hi; ++i) {
        const double mid = 0.5 * (lo + hi);
        (chiSquareProbability(mid, dof) > tail ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

ImpliedNoise impliedNoise(const std::vector<double> &chi2, int dof)
{
    ImpliedNoise implied;
    std::vector<double> rated;
    for (const double c : chi2)
        if (std::isfinite(c))
            rated.push_back(c);
    if (rated.empty() || dof < 1)
        return implied;
    std::vector<double> sorted = rated;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    const double scale = *middle / chiSquareQuantile(0.5, dof);
    const double cut = scale * chiSquareQuantile(1e-6, dof);
    for (const double c : rated)
        if (!(scale > 0.0) || c <= cut) {
            implied.chi2 += c;
            implied.dof += dof;
            ++implied.peaks;
        }
    implied.ratio = std::sqrt(implied.chi2 / static_cast<double>(implied.dof));
    const int D = static_cast<int>(implied.dof);
    const double upper = chiSquareProbability(implied.chi2, D);
    implied.told = implied.peaks >= minPeaksTold &&
                   ((implied.ratio > noiseRatioTold && upper < mismatchProbability) ||
                    (implied.ratio < 1.0 / noiseRatioTold && 1.0 - upper < mismatchProbability));
    return implied;
}
