#include "fit/j_search.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "fit/table_fit.h"

namespace {

// The sums at one J that RSS and A* are made of.
struct Profile {
    double sy = 0.0;  // s.y
    double ss = 0.0;  // s.s
};

// Near a J where every sine vanishes (J tau_k whole numbers for all k, as
// at 500 Hz with delays of 4, 6, 8 and 12 ms) the model A sin(PI J tau_k)
// tends, with A growing without bound, to a straight line through the
// origin, which can fit noisy points better than the true curve: a false
// minimum at an absurd A. Sines whose RMS is below 1e-2 measure nothing a
// spectrum can show, so there the profile is that of A = 0: RSS = y.y.
bool sinesVanish(const Profile &p, int n)
{
    return !(p.ss > 1e-4 * n);
}

double meanSquare(const Profile &p, double yy, int n)
{
    const double rss = sinesVanish(p, n) ? yy : yy - p.sy * p.sy / p.ss;
    return std::max(rss, 0.0) / n;
}

double dotSelf(const FitData &data)
{
    double yy = 0.0;
    for (int k = 0; k < data.n; ++k)
        yy += static_cast<double>(data.a[k]) * static_cast<double>(data.a[k]);
    return yy;
}

Profile profileAt(const FitData &data, double J)
{
    Profile p;
    for (int k = 0; k < data.n; ++k) {
        const double s = std::sin((J * PI) * static_cast<double>(data.tau[k]));
        p.sy += s * static_cast<double>(data.a[k]);
        p.ss += s * s;
    }
    return p;
}

// RSS / N at lo, lo + step, ... up to the last point not beyond hi, and at hi.
// Each delay's sine is carried from one grid point to the next by rotation
// (sin(x + d) = sin x cos d + cos x sin d), which is exact enough for
// finding basins and needs no sine per point.
std::vector<double> gridMeanSquares(const FitData &data, double lo, double step, int points,
                                    double yy)
{
    std::array<double, maxDelays> s{}, c{}, ds{}, dc{};
    for (int k = 0; k < data.n; ++k) {
        const double tau = static_cast<double>(data.tau[k]);
        s[k] = std::sin((lo * PI) * tau);
        c[k] = std::cos((lo * PI) * tau);
        ds[k] = std::sin((step * PI) * tau);
        dc[k] = std::cos((step * PI) * tau);
    }
    std::vector<double> ms(points);
    for (int i = 0; i < points; ++i) {
        Profile p;
        for (int k = 0; k < data.n; ++k) {
            p.sy += s[k] * static_cast<double>(data.a[k]);
            p.ss += s[k] * s[k];
            const double next = s[k] * dc[k] + c[k] * ds[k];
            c[k] = c[k] * dc[k] - s[k] * ds[k];
            s[k] = next;
        }
        ms[i] = meanSquare(p, yy, data.n);
    }
    return ms;
}

// Golden-section search for the least RSS in [a, b].
double narrowMinimum(const FitData &data, double a, double b, double yy, double tolerance)
{
    constexpr double g = 0.6180339887498949;
    double x1 = b - g * (b - a);
    double x2 = a + g * (b - a);
    double f1 = meanSquare(profileAt(data, x1), yy, data.n);
    double f2 = meanSquare(profileAt(data, x2), yy, data.n);
    while (b - a > tolerance) {
        if (f1 <= f2) {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - g * (b - a);
            f1 = meanSquare(profileAt(data, x1), yy, data.n);
        } else {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + g * (b - a);
            f2 = meanSquare(profileAt(data, x2), yy, data.n);
        }
    }
    return f1 <= f2 ? x1 : x2;
}

// How many of the grid's lowest local minima are narrowed: two minima whose
// grid values are close can swap once narrowed.
constexpr int narrowed = 3;
// The most points of the grid (see bestWindowJ).
constexpr double maxGridPoints = 1024;

}  // namespace

double searchStep(const FitData &data)
{
    float longest = 0.0f;
    for (int k = 0; k < data.n; ++k)
        longest = std::max(longest, std::fabs(data.tau[k]));
    return 1.0 / (20.0 * static_cast<double>(longest));
}

double profileMeanSquare(const FitData &data, double J)
{
    return meanSquare(profileAt(data, J), dotSelf(data), data.n);
}

double bestWindowJ(const FitData &data, JWindow window)
{
    const double yy = dotSelf(data);
    const double lo = window.lo;
    const double hi = window.hi;
    // At most maxGridPoints, whatever the delays: only delays far longer
    // than any experiment's (0.08 s and more in the default window) ask for
    // more, and would cost millions of points a fit.
    const double step = std::max(searchStep(data), (hi - lo) / maxGridPoints);
    if (!std::isfinite(yy) || !(step > 0.0) || !std::isfinite(step))
        return NAN;
    const int points = static_cast<int>(std::min((hi - lo) / step, maxGridPoints)) + 2;
    std::vector<double> ms = gridMeanSquares(data, lo, step, points, yy);
    auto at = [&](int i) { return std::min(lo + i * step, hi); };
    ms.back() = meanSquare(profileAt(data, hi), yy, data.n);

    // The grid's local minima (ends included), lowest first.
    std::vector<int> minima;
    for (int i = 0; i < points; ++i)
        if ((i == 0 || ms[i] <= ms[i - 1]) && (i + 1 == points || ms[i] <= ms[i + 1]))
            minima.push_back(i);
    const auto lower = [&](int i, int j) { return ms[i] < ms[j]; };
    std::sort(minima.begin(), minima.end(), lower);
    if (minima.size() > narrowed)
        minima.resize(narrowed);

    double bestJ = NAN;
    double bestMs = INFINITY;
    for (const int i : minima) {
        const double a = at(std::max(i - 1, 0));
        const double b = at(std::min(i + 1, points - 1));
        const double J = narrowMinimum(data, a, b, yy, 1e-4 * step);
        const double m = meanSquare(profileAt(data, J), yy, data.n);
        if (m < bestMs) {
            bestMs = m;
            bestJ = J;
        }
    }
    return bestJ;
}

PeakFit globalFit(const FitData &data, JWindow window)
{
    const float m = largestIntensity(data);
    if (!(m > 0.0f) || !std::isfinite(m))
        return classicFit(data);
    // The intensities scaled by a power of two to 1..2 in size: exact, so
    // the simplex runs the same arithmetic where its rules fit the peak.
    int e = 0;
    std::frexp(m, &e);
    std::array<float, maxDelays> scaled{};
    for (int k = 0; k < data.n; ++k)
        scaled[k] = std::ldexp(data.a[k], 1 - e);
    const FitData unit{data.tau, scaled.data(), data.n};

    const double J = bestWindowJ(unit, window);
    if (std::isnan(J))
        return classicFit(data);
    const Profile p = profileAt(unit, J);
    // The simplex's first step is half the start in each parameter: a start
    // of zero would leave it without a step in that direction.
    const double startA = !sinesVanish(p, unit.n) && p.sy != 0.0 ? p.sy / p.ss : 1.0;
    const double startJ = J > 0.0 ? J : searchStep(unit);
    const SimplexRun run =
        simplex(unit, Params{static_cast<float>(startA), static_cast<float>(startJ)});
    PeakFit fit;
    fit.A = std::ldexp(run.at.A, e - 1);
    fit.J = run.at.J;
    fit.rms = rmsAt(fit.A, fit.J, data);
    return onBranchOf(fit, 1.0f);
}
