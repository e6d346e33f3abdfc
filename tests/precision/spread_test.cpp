// The central spread against exact order statistics, a normal sample of
// known standard deviation, outliers and values that are not numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "precision/spread.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// 1, 2, ..., n in a fixed shuffled order: the spread must not rely on the
// order it is given.
std::vector<double> oneTo(int n)
{
    std::vector<double> v;
    for (int i = 1; i <= n; ++i)
        v.push_back(i);
    std::mt19937 rng(7);
    std::shuffle(v.begin(), v.end(), rng);
    return v;
}

// Over 1..n the value of rank r is r itself, so the spread is (h - l) / 2:
// n = 1000 gives (841 - 159) / 2; n = 500 has both ranks on a half (79.5 and
// 420.5, rounded up to 80 and 421); ranks below 1 are held at 1.
TEST(CentralSpread, IsHalfTheDistanceBetweenRanks159And841)
{
    struct Case {
        int n;
        float spread;
    };
    const Case cases[] = {{1, 0.0f}, {2, 0.5f},     {3, 1.0f},
                          {7, 2.5f}, {500, 170.5f}, {1000, 341.0f}};
    for (const Case &c : cases)
        EXPECT_EQ(centralSpread(oneTo(c.n)), c.spread) << "n = " << c.n;
}

TEST(CentralSpread, OfNoValuesIsNaN)
{
    EXPECT_TRUE(std::isnan(centralSpread({})));
}

// 1e8 + 1 is 1e8 in float: the difference must be taken before rounding.
TEST(CentralSpread, RoundsToFloatOnlyAtTheEnd)
{
    EXPECT_EQ(centralSpread({1e8, 1e8 + 1.0}), 0.5f);
}

// Five of 1..1000 (100, 300, 500, 700, 900) thrown to 1e6: rank 159 is now
// 160 and rank 841 is 845, so 342.5 where the RMS deviation is about 7e4.
TEST(CentralSpread, IsNotMovedByAFewOutliers)
{
    std::vector<double> v = oneTo(1000);
    for (double &x : v)
        if (static_cast<int>(x) % 200 == 100)
            x = 1e6;
    EXPECT_EQ(centralSpread(v), 342.5f);
}

// Non-finite values go to the ends (-inf first, NaN after +inf) wherever they
// stand in the input. With 7 of them among 1..1000, n = 1007 and the ranks
// are 160 and 847, which hold 158 and 845 behind the two -inf.
TEST(CentralSpread, SortsNonFiniteValuesToTheEnds)
{
    std::vector<double> v = oneTo(1000);
    const double odd[] = {nan, inf, -inf, nan, inf, -inf, nan};
    for (int i = 0; i < 7; ++i)
        v.insert(v.begin() + 100 + 130 * i, odd[i]);
    EXPECT_EQ(centralSpread(v), 343.5f);
}

// Once they reach the upper rank there is no finite spread to give: 5 of 15
// values cover ranks 11 to 15, and the upper rank is 13.
TEST(CentralSpread, IsNotFiniteOnceNonFiniteValuesReachARank)
{
    std::vector<double> withInf = oneTo(10);
    std::vector<double> withNan = oneTo(10);
    withInf.insert(withInf.begin() + 4, 5, inf);
    withNan.insert(withNan.begin() + 4, 5, nan);
    EXPECT_EQ(centralSpread(withInf), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(centralSpread(withNan)));
}

// Normal deviates by Box-Muller from mt19937, whose sequence is fixed by the
// standard (std::normal_distribution's is not).
std::vector<double> normalSample(int n, double mean, double sd)
{
    std::mt19937 rng(20240611);
    auto uniform = [&rng] { return (static_cast<double>(rng()) + 0.5) / 4294967296.0; };
    std::vector<double> v;
    while (static_cast<int>(v.size()) < n) {
        const double r = std::sqrt(-2.0 * std::log(uniform()));
        const double phi = 2.0 * 3.14159265358979323846 * uniform();
        v.push_back(mean + sd * r * std::cos(phi));
        v.push_back(mean + sd * r * std::sin(phi));
    }
    v.resize(static_cast<size_t>(n));
    return v;
}

// The quantiles at 0.159 and 0.841 are mean -/+ z sd with z = 0.99857, a
// bias of -0.0014 sd. Sample quantiles q_p have variance p (1 - p) / (n f^2)
// and covariance p1 (1 - p2) / (n f1 f2) (p1 < p2), so with f = phi(z) =
// 0.24232 the spread's variance is (0.159 * 0.682 / 2) / (n f^2) =
// 0.9234 sd^2 / n: its sd is 0.0304 sd at n = 1000 and 0.0030 sd at 1e5.
// Allowed: the bias plus five of those.
TEST(CentralSpread, OfANormalSampleIsItsStandardDeviation)
{
    const double sd = 2.5;
    for (const int n : {1000, 100000}) {
        const double tolerance = (0.0014 + 5.0 * 0.961 / std::sqrt(n)) * sd;
        EXPECT_NEAR(centralSpread(normalSample(n, 300.0, sd)), sd, tolerance) << "n = " << n;
    }
}

}  // namespace
