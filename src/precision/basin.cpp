#include "precision/basin.h"

#include <algorithm>
#include <cmath>

#include "fit/fit.h"
#include "fit/sine_model.h"

namespace {

constexpr double searchTolerance = 1e-6;  // Hz
constexpr double fallThreshold = 1e-7;    // of R, for A = 1

bool usableDelays(const std::vector<float> &tau)
{
    if (tau.size() < 3)
        return false;
    return std::all_of(tau.begin(), tau.end(),
                       [](float t) { return std::isfinite(t) && t > 0.0f; });
}

double longestDelay(const std::vector<float> &tau)
{
    return static_cast<double>(*std::max_element(tau.begin(), tau.end()));
}

double shortestDelay(const std::vector<float> &tau)
{
    return static_cast<double>(*std::min_element(tau.begin(), tau.end()));
}

// The maximum of R in [a, b] (a < b) that a walk has bracketed: R at some
// inner point is at least R at both ends. Golden-section search keeps the
// bracket and narrows it to searchTolerance (in at most 200 steps); the
// maximum is put at the middle of the last bracket.
double refineMaximum(double a, double b, double J, const std::vector<float> &tau)
{
    const auto minusR = [&](double Jprime) { return -aliasRms(Jprime, J, tau); };
    const GoldenSection s = goldenSection(minusR, a, b, searchTolerance, 200);
    return 0.5 * (s.lo + s.hi);
}

// The first local maximum of R on the points x_i = from + i step, i = 0..n
// (step may be negative): the highest x_i so far once R has fallen more than
// fallThreshold below it, refined between its neighbours (R at x_top is at
// least R at both). NaN if R does not fall by x_n. Waiting for a clear fall
// rather than any fall keeps rounding noise (R ~ 1e-8 where s and y are
// nearly parallel) from passing for a maximum, and still brackets a maximum
// whose top is flatter than that over a step.
double firstMaximum(double from, double step, long n, double J, const std::vector<float> &tau)
{
    long top = 0;
    double highest = aliasRms(from, J, tau);
    for (long i = 1; i <= n; ++i) {
        const double r = aliasRms(from + static_cast<double>(i) * step, J, tau);
        if (r > highest) {
            highest = r;
            top = i;
        } else if (r < highest - fallThreshold) {
            const double x0 = from + static_cast<double>(std::max(top - 1, 0L)) * step;
            const double x2 = from + static_cast<double>(top + 1) * step;
            return refineMaximum(std::min(x0, x2), std::max(x0, x2), J, tau);
        }
    }
    return NAN;
}

}  // namespace

// N R^2 = y.y - (s.y)^2 / (s.s), with y_k = sin(PI J tau_k) and
// s_k = sin(PI J' tau_k) (sine_model.h's profile).
double aliasRms(double Jprime, double J, const std::vector<float> &tau)
{
    double yy = 0.0;
    Profile p;
    p.n = static_cast<int>(tau.size());
    for (const float t : tau) {
        const double y = sineAt(J, t);
        const double s = sineAt(Jprime, t);
        yy += y * y;
        p.sy += s * y;
        p.ss += s * s;
    }
    return std::sqrt(profileRss(p, yy) / p.n);
}

Basin basinOf(double J, const std::vector<float> &tau)
{
    if (!std::isfinite(J) || !usableDelays(tau))
        return {NAN, NAN};
    if (J == 0.0)
        return {-INFINITY, INFINITY};
    const double centre = std::fabs(J);
    // R never exceeds R(0) = |y| / sqrt(N); where that is below the fall a
    // maximum needs (J tau far below 1), no walk can find one.
    if (!(aliasRms(0.0, centre, tau) > fallThreshold))
        return {0.0, INFINITY};
    const double step = 1.0 / (1000.0 * longestDelay(tau));
    // At most 20000 steps each way, whatever the delays: the nearest maxima
    // of delays an experiment uses lie within some 2000 steps (3 to 64
    // delays, longest up to 100 times the shortest), and delays far from
    // those (equal ones, a millionfold range) would otherwise cost a walk of
    // millions of steps for a basin that has no meaning for them.
    constexpr double maxSteps = 20000;
    const double reach = std::min(50.0 / shortestDelay(tau), maxSteps * step);
    // Below: points down to the last one above 0 (R(0) is a maximum by
    // itself, and R need not approach it continuously), or to the reach.
    const double down = std::min(centre, reach);
    const long belowSteps = static_cast<long>(std::ceil(down / step)) - 1;
    const long aboveSteps = static_cast<long>(std::floor(reach / step));
    const double lo = firstMaximum(centre, -step, belowSteps, centre, tau);
    const double hi = firstMaximum(centre, step, aboveSteps, centre, tau);
    return {std::isnan(lo) ? 0.0 : lo, std::isnan(hi) ? INFINITY : hi};
}

bool inBasin(float fittedJ, double peakJ, const Basin &b)
{
    if (!std::isfinite(fittedJ))
        return false;
    const double j = static_cast<double>(fittedJ);
    if (peakJ < 0.0)
        return -b.hi <= j && j <= -b.lo;
    return b.lo <= j && j <= b.hi;
}
