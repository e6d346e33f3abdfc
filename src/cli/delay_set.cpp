/*
 * Judges a set of delays before any fitting: how many distinct values it has and how widely they
 * spread, whether its scale can measure J in a window, which power of 1000 would likely fix its
 * unit, and whether a common step or an overlong shortest delay folds J. The scale, unit and
 * design checks first run delaySetProblem and return their neutral answer when it reports
 * anything. They can therefore rely on at least three distinct, positive delays within the span
 * limit.
 */
#include "cli/delay_set.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "fit/fit.h"

std::string delaySetProblem(const std::vector<float> &tau)
{
    // Repeats count once: {1, 1, 2, 4} has three distinct delays.
    std::vector<float> distinct = tau;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const int n = static_cast<int>(distinct.size());
    if (n < minDistinctDelays)
        return std::to_string(n) + (n == 1 ? " distinct delay" : " distinct delays") +
               "; A and J need at least " + std::to_string(minDistinctDelays);
    const double span =
        static_cast<double>(distinct.back()) / static_cast<double>(distinct.front());
    // Written as a negated test so that a NaN span fails it too.
    if (!(span <= maxDelaySpan)) {
        // To as many digits as it takes not to read as 10^4 or less.
        char text[64];
        // A span of 10000.4 prints as 1e+04 at 3 and 4 digits and as 10000 at 5, all of which read
        // back as 10^4; at 6 digits it prints 10000.4 and the loop stops. If no width reads above
        // the limit, the 9-digit text is kept.
        for (int digits = 3; digits <= 9; ++digits) {
            std::snprintf(text, sizeof text, "%.*g", digits, span);
            if (!(std::strtod(text, nullptr) <= maxDelaySpan))
                break;
        }
        return std::string("the longest delay is ") + text +
               " times the shortest; one series spans at most 10^4";
    }
    return "";
}

namespace {

// The longest step d that every delay is a whole multiple of, to 1e-4 of d,
// among the shortest delay divided by 1 to 64; 0 if there is none.
double commonStep(const std::vector<float> &tau)
{
    const double shortest = *std::min_element(tau.begin(), tau.end());
    // The first m that puts every delay on the grid gives the longest step. For delays {3, 6, 7.5}
    // ms, m = 1 fails at 7.5 / 3 = 2.5, and m = 2 gives d = 1.5 ms.
    for (int m = 1; m <= 64; ++m) {
        const double d = shortest / m;
        const bool onGrid = std::all_of(tau.begin(), tau.end(), [d](float t) {
            const double k = static_cast<double>(t) / d;
            // The tolerance scales with k, so a long delay many steps along may deviate more in
            // absolute terms.
            return std::fabs(k - std::round(k)) < 1e-4 * k;
        });
        if (onGrid)
            return d;
    }
    return 0.0;
}

std::string milliseconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g ms", seconds * 1e3);
    return text;
}

}  // namespace

std::string delayScaleProblem(const std::vector<float> &tau, double lo, double hi)
{
    if (tau.empty() || !delaySetProblem(tau).empty())
        return "";
    const double longest = *std::max_element(tau.begin(), tau.end());
    char text[200];
    // At hi = 1000 Hz and a longest delay of 20 µs, the phase is about 0.063, below 0.1, so the
    // delays are too short.
    const double phase = PI * hi * longest;
    if (phase < maxLinearPhase) {
        std::snprintf(text, sizeof text,
                      "at these delays no J up to %g Hz turns the sine by more than %.2g "
                      "radians: every curve is a straight line through zero, and A J is all "
                      "the points measure",
                      hi, phase);
        return text;
    }
    // A window of 0 to 1000 Hz with a longest delay of 0.3 s gives 150 periods, past the limit of
    // 100.
    const double periods = (hi - lo) * longest / 2.0;
    if (periods > maxWindowPeriods) {
        std::snprintf(text, sizeof text,
                      "at these delays the sine runs through %.3g periods across J from %g to "
                      "%g Hz: every J has others a few hertz away that fit as well",
                      periods, lo, hi);
        return text;
    }
    return "";
}

double likelyUnitFactor(const std::vector<float> &tau)
{
    if (tau.empty() || !delaySetProblem(tau).empty())
        return 1.0;
    const double longest = *std::max_element(tau.begin(), tau.end());
    double factor = 1.0;
    // A longest delay of 50 (milliseconds given as seconds) gives 1e-3. One of 2e-5 passes the
    // first loop and gives 1e3. Each loop runs at most 20 times.
    for (int i = 0; i < 20 && longest * factor >= 1.0; ++i)
        factor *= 1e-3;
    for (int i = 0; i < 20 && longest * factor < 1e-3; ++i)
        factor *= 1e3;
    return factor;
}

namespace {

struct Band {
    double from, to;  // Hz
    std::string partner;
};

std::string hertz(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", v);
    return text;
}

// The J's of [lo, hi] whose partner 2m / d - J or J + 2m / d lies in it too.
std::vector<Band> foldBands(double d, double lo, double hi)
{
    std::vector<Band> bands;
    // Partners f - J stay in the window only while f is at most 2 hi. With d = 1.5 ms, f = 1333
    // Hz, and a window of 100 to 700 Hz yields the band 633 to 700.
    for (int m = 1; 2.0 * m / d - hi <= hi && m <= 64; ++m) {
        const double f = 2.0 * m / d;
        const double from = std::max(lo, f - hi), to = std::min(hi, f - lo);
        if (from < to)
            bands.push_back({from, to, hertz(f) + " - J"});
        // J + f lies in the window only for J up to hi - f.
        if (lo + f < hi)
            bands.push_back({lo, hi - f, "J + " + hertz(f)});
    }
    return bands;
}

// The part of [lo, hi] the bands cover together.
double coveredShare(std::vector<Band> bands, double lo, double hi)
{
    std::sort(bands.begin(), bands.end(),
              [](const Band &a, const Band &b) { return a.from < b.from; });
    double covered = 0.0, end = lo;
    // end holds the farthest point covered so far, so overlapping bands are counted only once.
    for (const Band &b : bands) {
        const double from = std::max(b.from, end);
        if (b.to > from)
            covered += b.to - from;
        end = std::max(end, b.to);
    }
    return covered / (hi - lo);
}

}  // namespace

DesignFault delayDesignFault(const std::vector<float> &tau, double lo, double hi)
{
    DesignFault fault;
    if (tau.empty() || !delaySetProblem(tau).empty())
        return fault;
    const double shortest = *std::min_element(tau.begin(), tau.end());
    // With lo = 100 Hz, any shortest delay of 5 ms or more takes this branch.
    if (lo > 0.0 && shortest >= 1.0 / (2.0 * lo)) {
        fault.what = "the shortest delay is " + milliseconds(shortest) +
                     ", past half a period of every J in the window; are the delays ten times "
                     "too long?";
        fault.share = 1.0;
        return fault;
    }
    const double d = commonStep(tau);
    // Also catches the 0 that commonStep returns when no step fits.
    if (!(d > 0.0))
        return fault;
    const std::vector<Band> bands = foldBands(d, lo, hi);
    if (bands.empty())
        return fault;
    fault.what = "every delay is a multiple of " + milliseconds(d) + ", so ";
    for (std::size_t i = 0; i < bands.size(); ++i)
        fault.what += (i == 0 ? "" : ", ") + std::string("J from ") + hertz(bands[i].from) +
                      " to " + hertz(bands[i].to) + " Hz and " + bands[i].partner;
    fault.what += " fit alike";
    fault.share = coveredShare(bands, lo, hi);
    return fault;
}
