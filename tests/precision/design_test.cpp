// The design search against computations of its own: sigma_J by linear
// propagation from the Jacobian, the alias distance by brute force on a
// fine grid, and the best three-delay design by trying every one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "precision/design.h"

namespace {

const double pi = 3.14159265;  // the fits' own truncated pi

// sigma_J from (Jac^T Jac)^-1 of A sin(pi J tau) at A = 1.
double propagatedErrJ(double J, const std::vector<float> &tau, double sigma)
{
    double m[2][2] = {{0, 0}, {0, 0}};
    for (const float t : tau) {
        const double g[2] = {std::sin(pi * J * t), pi * t * std::cos(pi * J * t)};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                m[r][c] += g[r] * g[c];
    }
    const double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    return sigma * std::sqrt(m[0][0] / det);
}

// The least RSS of a fit at J' outside the basin of J, by R on a 0.2 Hz
// grid over the window: from J down to its minimum, out to the maxima on
// either side, and the least value beyond them.
constexpr double gridStep = 0.2;  // Hz, a quarter of the search's at 12 ms

double bruteAliasDistance(double J, const std::vector<float> &tau, JWindow w)
{
    std::vector<double> rss;
    // Off round J', where every sine can be 0 and s.s is rounding noise.
    const double offset = 0.5;
    for (double Jp = w.lo + offset * gridStep; Jp <= w.hi; Jp += gridStep) {
        double sy = 0, ss = 0, yy = 0;
        for (const float t : tau) {
            const double s = std::sin(pi * Jp * t), y = std::sin(pi * J * t);
            sy += s * y, ss += s * s, yy += y * y;
        }
        rss.push_back(yy - sy * sy / ss);
    }
    const int n = static_cast<int>(rss.size());
    int at = static_cast<int>(std::lround((J - w.lo) / gridStep - offset));
    while (at > 0 && rss[at - 1] < rss[at])
        --at;
    while (at + 1 < n && rss[at + 1] < rss[at])
        ++at;
    int lo = at, hi = at;
    while (lo > 0 && rss[lo - 1] >= rss[lo])
        --lo;
    while (hi + 1 < n && rss[hi + 1] >= rss[hi])
        ++hi;
    double least = INFINITY;
    for (int i = 0; i < n; ++i)
        if (i < lo || i > hi)
            least = std::min(least, rss[i]);
    return std::sqrt(std::max(least, 0.0));
}

LinearScore bruteScore(const std::vector<float> &tau, const DesignGoal &goal)
{
    const double sigma = std::sqrt(1.0 / 3.0 - 2.0 / (pi * pi)) / (0.36 * goal.SN);
    LinearScore s{0.0, 0.0};
    for (const double J : goal.Js) {
        s.worstErrJ = std::max(s.worstErrJ, propagatedErrJ(J, tau, sigma));
        const double d = bruteAliasDistance(J, tau, goal.reach);
        s.shortfall = std::max(s.shortfall, aliasMargin - d / sigma);
    }
    return s;
}

const std::vector<double> js150to450 = {150, 200, 250, 300, 350, 400, 450};

TEST(LinearScore, AgreesWithBruteForce)
{
    const DesignGoal goal{6, js150to450, 10.0f, defaultJWindow};
    for (const auto &tau :
         {std::vector<float>{0.0015f, 0.0036f, 0.0057f, 0.0078f, 0.0099f, 0.012f},
          std::vector<float>{0.00193f, 0.002988f, 0.004046f, 0.005104f, 0.006162f, 0.00722f},
          std::vector<float>{0.00193f, 0.00373f, 0.00722f},
          std::vector<float>{0.002f, 0.002f, 0.009f, 0.011f}}) {
        const LinearScore got = linearScore(tau, goal), want = bruteScore(tau, goal);
        EXPECT_NEAR(got.worstErrJ, want.worstErrJ, 1e-9 * want.worstErrJ) << tau.size();
        // The search's grid of J' is coarser (1 / (100 max tau)): the depth
        // of a minimum is found to a few per cent of a sigma or so.
        EXPECT_NEAR(got.shortfall, want.shortfall, 0.1) << tau.size();
    }
}

// Equal delays cannot tell A from J (the determinant is rounding noise):
// no finite sigma_J to rank such a design by.
TEST(LinearScore, EqualDelaysHaveNoSigmaJ)
{
    const DesignGoal goal{3, js150to450, 10.0f, defaultJWindow};
    EXPECT_FALSE(linearScore({0.004f, 0.004f, 0.004f}, goal).worstErrJ < 1e4);
}

TEST(Design, EvenSpreadPrintsAsItIs)
{
    EXPECT_EQ(evenDelays(6, {0.0015f, 0.012f}),
              (std::vector<float>{0.0015f, 0.0036f, 0.0057f, 0.0078f, 0.0099f, 0.012f}));
    EXPECT_EQ(evenDelays(3, {0.001f, 0.002f}), (std::vector<float>{0.001f, 0.0015f, 0.002f}));
}

TEST(Design, CandidatesAreRoundDelaysWithinTheRange)
{
    for (const DelayRange r :
         {DelayRange{0.0015f, 0.012f}, DelayRange{0.00193f, 0.00722f}, DelayRange{1e-5f, 0.5f}}) {
        const std::vector<float> c = candidateDelays(r);
        EXPECT_EQ(c.front(), r.min);
        EXPECT_EQ(c.back(), r.max);
        EXPECT_GE(c.size(), 100u);
        EXPECT_LE(c.size(), 260u);
        EXPECT_TRUE(std::is_sorted(c.begin(), c.end()));
        for (const float t : c) {
            char s[40];
            std::snprintf(s, sizeof s, "%g", static_cast<double>(t));
            EXPECT_EQ(std::strtof(s, nullptr), t) << s << " reads back";
        }
    }
}

TEST(Design, RankedValuesKeepTheEndsAndAtMostTheirLimit)
{
    std::vector<double> Js;
    for (int i = 0; i <= 300; ++i)
        Js.push_back(150 + i);
    const std::vector<double> kept = rankedValues(Js);
    EXPECT_EQ(kept.size(), maxRankedValues);
    EXPECT_EQ(kept.front(), 150);
    EXPECT_EQ(kept.back(), 450);
    EXPECT_EQ(rankedValues(js150to450), js150to450);
}

// Three delays from 14 round values: every design (repeats allowed) scored
// by the brute-force score, and the search must find the best one.
TEST(Design, FindsTheBestOfEveryThreeDelayDesign)
{
    std::vector<float> grid;
    for (int k = 2; k <= 15; ++k)
        grid.push_back(static_cast<float>(k * 0.0008));
    for (const float SN : {10.0f, 40.0f}) {
        const DesignGoal goal{3, js150to450, SN, defaultJWindow};
        std::vector<float> best;
        LinearScore bestScore{INFINITY, INFINITY};
        for (size_t a = 0; a < grid.size(); ++a)
            for (size_t b = a; b < grid.size(); ++b)
                for (size_t c = b; c < grid.size(); ++c) {
                    const std::vector<float> tau = {grid[a], grid[b], grid[c]};
                    const LinearScore s = bruteScore(tau, goal);
                    if (isBetter(s, bestScore))
                        bestScore = s, best = tau;
                }
        const std::vector<std::vector<float>> ranked = rankedDesigns(goal, grid, 8);
        ASSERT_FALSE(ranked.empty());
        EXPECT_EQ(ranked[0], best) << "S/N " << SN << ": best worst sigma_J " << bestScore.worstErrJ
                                   << ", shortfall " << bestScore.shortfall;
    }
}

// Where a first delay keeps every J of the scan at half its amplitude, the
// range is those delays; where none does (hi > 5 lo), the gap between the
// delays that serve lo and those that serve hi, where the ends lose least;
// either clamped into the delay range.
TEST(FirstDelay, RangeKeepsEveryJAtHalfItsAmplitudeOrLosesLeast)
{
    struct Case {
        JWindow scan;
        DelayRange range;
        bool keepsEvery;
        double lo, hi;  // seconds
    };
    const Case cases[] = {
        {{100.0f, 450.0f}, defaultDelayRange, true, 1.0 / 600.0, 5.0 / 2700.0},
        {{50.0f, 200.0f}, defaultDelayRange, true, 1.0 / 300.0, 5.0 / 1200.0},
        {{100.0f, 450.0f}, {0.0017f, 0.012f}, true, 0.0017, 5.0 / 2700.0},
        {{100.0f, 500.0f}, defaultDelayRange, true, 1.0 / 600.0, 5.0 / 3000.0},
        {{100.0f, 600.0f}, defaultDelayRange, false, 0.0015, 1.0 / 600.0},  // hi > 5 lo
        {{100.0f, 450.0f}, {0.002f, 0.012f}, false, 0.002, 0.002},          // beyond the range
        {{500.0f, 600.0f}, defaultDelayRange, false, 0.0015, 0.0015},       // below the range
    };
    for (const Case &c : cases) {
        const DelayRange r = firstDelayRange(c.scan, c.range);
        EXPECT_NEAR(r.min, c.lo, 1e-8) << c.scan.lo << "-" << c.scan.hi;
        EXPECT_NEAR(r.max, c.hi, 1e-8) << c.scan.lo << "-" << c.scan.hi;
        for (const float tau0 : {r.min, r.max}) {
            bool keeps = true;
            for (double J = c.scan.lo; J <= c.scan.hi; J += 1.0)
                keeps = keeps && std::fabs(std::sin(pi * J * tau0)) >= 0.5 - 1e-6;
            EXPECT_EQ(keeps, c.keepsEvery) << c.scan.lo << "-" << c.scan.hi << " at " << tau0;
        }
    }
    // 100-600 Hz: a delay of the gap loses only J's at the scan's ends, and
    // fewer of them than a delay outside it.
    std::vector<double> Js;
    for (double J = 100.0; J <= 600.0; J += 10.0)
        Js.push_back(J);
    const DelayRange gap = firstDelayRange({100.0f, 600.0f}, defaultDelayRange);
    const std::vector<double> lost = weakenedValues((gap.min + gap.max) / 2.0f, Js);
    for (const double J : lost)
        EXPECT_TRUE(J < 150.0 || J > 500.0) << J;
    EXPECT_LT(lost.size(), weakenedValues(0.0042f, Js).size());
}

TEST(FirstDelay, WeakenedValuesAreThoseBelowHalfTheAmplitude)
{
    const std::vector<double> Js = {100.0, 150.0, 200.0, 300.0, 400.0, 450.0};
    struct Case {
        float tau0;
        std::vector<double> weak;
    };
    const Case cases[] = {
        {0.005f, {200.0, 400.0}},  // sin(PI J tau0) = 0 at both
        {0.0017f, {}},
        {0.001f, {100.0, 150.0}},   // sin(0.1 PI) = 0.31, sin(0.15 PI) = 0.45
        {0.0015f, {100.0}},         // 450: |sin(0.675 PI)| = 0.86
        {0.0025f, {400.0, 450.0}},  // sin(PI) = 0, |sin(1.125 PI)| = 0.38
    };
    for (const Case &c : cases)
        EXPECT_EQ(weakenedValues(c.tau0, Js), c.weak) << c.tau0;
}

TEST(FirstDelay, SearchPutsTheShortestDelayInItsRange)
{
    const std::vector<float> candidates = candidateDelays(defaultDelayRange);
    const DelayRange first = firstDelayRange({150.0f, 450.0f}, defaultDelayRange);
    for (const int n : {3, 5}) {
        const DesignGoal goal{n, js150to450, 20.0f, defaultJWindow, first};
        const std::vector<std::vector<float>> ranked = rankedDesigns(goal, candidates, 4);
        ASSERT_FALSE(ranked.empty()) << n;
        const float shortest = *std::min_element(ranked[0].begin(), ranked[0].end());
        EXPECT_GE(shortest, first.min) << n;
        EXPECT_LE(shortest, first.max) << n;
    }
}

}  // namespace
