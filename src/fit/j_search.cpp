#include "fit/j_search.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "fit/sine_model.h"

namespace {

double meanSquare(const Profile &p, double yy)
{
    return profileRss(p, yy) / p.n;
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
        p.n = data.n;
        for (int k = 0; k < data.n; ++k) {
            p.sy += s[k] * static_cast<double>(data.a[k]);
            p.ss += s[k] * s[k];
            const double next = s[k] * dc[k] + c[k] * ds[k];
            c[k] = c[k] * dc[k] - s[k] * ds[k];
            s[k] = next;
        }
        ms[i] = meanSquare(p, yy);
    }
    return ms;
}

// The least RSS in [a, b], to `tolerance`.
double narrowMinimum(const FitData &data, double a, double b, double yy, double tolerance)
{
    const auto f = [&](double J) { return meanSquare(profileAt(data, J), yy); };
    return goldenSection(f, a, b, tolerance).best;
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
    return meanSquare(profileAt(data, J), dotSelf(data));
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
    ms.back() = meanSquare(profileAt(data, hi), yy);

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
        const double m = meanSquare(profileAt(data, J), yy);
        if (m < bestMs) {
            bestMs = m;
            bestJ = J;
        }
    }
    return bestJ;
}

std::optional<PeakFit> searchFit(const FitData &data, JWindow window)
{
    const float m = largestIntensity(data);
    if (!(m > 0.0f) || !std::isfinite(m))
        return std::nullopt;
    // The intensities scaled by a power of two to 1..2 in size: exact, so
    // the simplex runs the same arithmetic where its rules fit the peak.
    const int e = unitExponent(m);
    std::array<float, maxDelays> scaled{};
    for (int k = 0; k < data.n; ++k)
        scaled[k] = std::ldexp(data.a[k], 1 - e);
    const FitData unit{data.tau, scaled.data(), data.n};

    const double J = bestWindowJ(unit, window);
    if (std::isnan(J))
        return std::nullopt;
    const Profile p = profileAt(unit, J);
    // The simplex's first step is half the start in each parameter: a start
    // of zero would leave it without a step in that direction.
    const double best = bestAmplitude(p);
    const double startA = best != 0.0 ? best : 1.0;
    const double startJ = J > 0.0 ? J : searchStep(unit);
    const SimplexRun run =
        simplex(unit, Params{static_cast<float>(startA), static_cast<float>(startJ)});
    PeakFit fit;
    fit.A = std::ldexp(run.at.A, e - 1);
    fit.J = run.at.J;
    fit.rms = F(Params{fit.A, fit.J}, data);
    return onBranchOf(fit, 1.0f);
}
