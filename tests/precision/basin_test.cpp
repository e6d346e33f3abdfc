// The basin of a fitted J against a brute-force walk over a 0.001 Hz grid of
// R, and R itself against its definition as the RMS of the best residuals.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "cli/settings.h"
#include "fit/fit.h"
#include "precision/basin.h"

namespace {

// Six delays evenly from 1.93 ms to 10.8 ms.
std::vector<float> sixDelays()
{
    std::vector<float> tau;
    for (int k = 0; k < 6; ++k)
        tau.push_back(static_cast<float>(0.00193 + k * (0.0108 - 0.00193) / 5));
    return tau;
}

// R by its definition: the residuals A' s_k - y_k at the least-squares A'.
double residualRms(double Jprime, double J, const std::vector<float> &tau)
{
    std::vector<double> s, y;
    double sy = 0.0, ss = 0.0;
    for (const float t : tau) {
        s.push_back(std::sin(PI * Jprime * static_cast<double>(t)));
        y.push_back(std::sin(PI * J * static_cast<double>(t)));
        sy += s.back() * y.back();
        ss += s.back() * s.back();
    }
    const double a = ss == 0.0 ? 0.0 : sy / ss;
    double sum = 0.0;
    for (size_t k = 0; k < s.size(); ++k)
        sum += (a * s[k] - y[k]) * (a * s[k] - y[k]);
    return std::sqrt(sum / static_cast<double>(s.size()));
}

double modelNorm(double J, const std::vector<float> &tau)
{
    double yy = 0.0;
    for (const float t : tau)
        yy += std::sin(PI * J * static_cast<double>(t)) * std::sin(PI * J * static_cast<double>(t));
    return std::sqrt(yy / static_cast<double>(tau.size()));
}

// The two forms differ by rounding only: y.y - (s.y)^2 / (s.s) loses up to
// a few 1e-16 absolute to cancellation, so R^2 agrees to 1e-12. At J' = J
// that leaves R = sqrt(1e-16) ~ 1e-8 of what should be 0.
TEST(AliasRms, IsTheRmsOfTheBestResidualsAtJprime)
{
    for (const auto &tau : {defaultDelays, sixDelays()}) {
        for (const double Jprime : {13.0, 120.0, 188.9, 300.0001, 475.4, 1000.0, 2345.6}) {
            const double r = aliasRms(Jprime, 300.0, tau);
            EXPECT_NEAR(r * r, std::pow(residualRms(Jprime, 300.0, tau), 2), 1e-12)
                << "J' " << Jprime;
        }
        EXPECT_LT(aliasRms(300.0, 300.0, tau), 1e-7);
        // s = 0: no A' but 0 is left, and R is the model's own RMS.
        EXPECT_DOUBLE_EQ(aliasRms(0.0, 300.0, tau), modelNorm(300.0, tau));
    }
}

// sin is odd and PI * (-x) is -(PI * x) exactly, so both signs give the same
// sums of squares to the bit, and the same basin.
TEST(AliasRms, IsEvenInBothJs)
{
    for (const double Jprime : {75.0, 188.9, 410.0}) {
        const double r = aliasRms(Jprime, 300.0, defaultDelays);
        EXPECT_EQ(aliasRms(-Jprime, 300.0, defaultDelays), r);
        EXPECT_EQ(aliasRms(Jprime, -300.0, defaultDelays), r);
    }
    const Basin plus = basinOf(300.0, defaultDelays);
    const Basin minus = basinOf(-300.0, defaultDelays);
    EXPECT_EQ(minus.lo, plus.lo);
    EXPECT_EQ(minus.hi, plus.hi);
}

// The nearest local maximum of R on the grid of multiples of 0.001 Hz,
// walking from |J| by `direction` (+1 or -1); 0 once the walk reaches J' = 0
// (R(0) is the largest R there is).
double gridMaximum(double J, const std::vector<float> &tau, int direction)
{
    constexpr double h = 0.001;
    long i = std::lround(std::fabs(J) / h);
    double before = aliasRms(static_cast<double>(i) * h, J, tau);
    double here = aliasRms(static_cast<double>(i + direction) * h, J, tau);
    for (i += direction; i > 0; i += direction) {
        const double next = aliasRms(static_cast<double>(i + direction) * h, J, tau);
        if (here >= before && here > next)
            return static_cast<double>(i) * h;
        before = here;
        here = next;
    }
    return 0.0;
}

struct BasinCase {
    const char *name;
    std::vector<float> tau;
    double J;
};

void PrintTo(const BasinCase &c, std::ostream *os)
{
    *os << c.name << " (J = " << c.J << ")";
}

class BasinAgainstGrid : public testing::TestWithParam<BasinCase> {};

// A maximum lies within one grid step of the grid point that is highest
// around it; basinOf refines to 1e-6 Hz. So the two agree to 0.001 Hz plus a
// little: 0.00101 Hz. This also shows that basinOf's coarser walk misses no
// narrow maximum that the fine grid sees.
TEST_P(BasinAgainstGrid, EndsAtTheNearestMaximaOnEitherSide)
{
    const BasinCase &c = GetParam();
    const Basin b = basinOf(c.J, c.tau);
    EXPECT_LT(b.lo, std::fabs(c.J));
    EXPECT_GT(b.hi, std::fabs(c.J));
    EXPECT_NEAR(b.lo, gridMaximum(c.J, c.tau, -1), 0.00101);
    EXPECT_NEAR(b.hi, gridMaximum(c.J, c.tau, +1), 0.00101);
    EXPECT_TRUE(inBasin(static_cast<float>(c.J), c.J, b));
}

// 150 and 50 Hz at the default delays have no maximum between J and 0.
INSTANTIATE_TEST_SUITE_P(Delays, BasinAgainstGrid,
                         testing::Values(BasinCase{"default50", defaultDelays, 50.0},
                                         BasinCase{"default150", defaultDelays, 150.0},
                                         BasinCase{"default200", defaultDelays, 200.0},
                                         BasinCase{"default250", defaultDelays, 250.0},
                                         BasinCase{"default300", defaultDelays, 300.0},
                                         BasinCase{"default350", defaultDelays, 350.0},
                                         BasinCase{"default400", defaultDelays, 400.0},
                                         BasinCase{"default450", defaultDelays, 450.0},
                                         BasinCase{"defaultMinus300", defaultDelays, -300.0},
                                         BasinCase{"six150", sixDelays(), 150.0},
                                         BasinCase{"six300", sixDelays(), 300.0},
                                         BasinCase{"six450", sixDelays(), 450.0}),
                         [](const testing::TestParamInfo<BasinCase> &info) {
                             return std::string(info.param.name);
                         });

constexpr double inf = std::numeric_limits<double>::infinity();

bool isNoBasin(const Basin &b)
{
    return std::isnan(b.lo) && std::isnan(b.hi);
}

// J = 0 fits at every J' (R = 0): the whole axis. There is no basin for a J
// that is not a number, nor for delays the model cannot be sampled at.
TEST(BasinOf, CoversTheWholeAxisAtZeroAndNothingWithoutAJOrDelays)
{
    const Basin zero = basinOf(0.0, defaultDelays);
    EXPECT_EQ(zero.lo, -inf);
    EXPECT_EQ(zero.hi, inf);
    EXPECT_TRUE(isNoBasin(basinOf(std::nan(""), defaultDelays)));
    EXPECT_TRUE(isNoBasin(basinOf(inf, defaultDelays)));
    EXPECT_TRUE(isNoBasin(basinOf(300.0, {0.00193f, 0.00373f})));
    EXPECT_TRUE(isNoBasin(basinOf(300.0, {0.0f, 0.00373f, 0.00722f})));
    EXPECT_TRUE(isNoBasin(basinOf(300.0, {0.00193f, -0.00373f, 0.00722f})));
    EXPECT_TRUE(isNoBasin(basinOf(300.0, {0.00193f, std::nanf(""), 0.00722f})));
}

// Three equal delays see one shape at every J': R is rounding noise but where
// s = 0, and neither walk finds a maximum. Nor does one where R is nowhere
// above the fall a maximum needs (J tau of 1e-25; the walk once went two
// million steps to find that out).
TEST(BasinOf, HasOpenEndsWhereNoMaximumIsFound)
{
    const Basin b = basinOf(300.0, {1e-30f, 2e-30f, 3e-30f});
    EXPECT_EQ(b.lo, 0.0);
    EXPECT_EQ(b.hi, inf);
}

// Three equal delays of 5 ms fit every J alike (R = 0) but where the sine
// vanishes, at 200 and 400 Hz: no amplitude fits there, so R is |y| / sqrt(N),
// its greatest value, and those are the basin's ends.
TEST(BasinOf, EndsWhereEverySineVanishes)
{
    const Basin b = basinOf(300.0, {0.005f, 0.005f, 0.005f});
    EXPECT_NEAR(b.lo, 200.0, 1.0);
    EXPECT_NEAR(b.hi, 400.0, 1.0);
}

// A trial on the peak's branch is in when it lies between the ends (which
// count as in), on the peak's side of 0. Ends that floats hold exactly.
// Delays no experiment has (a billionfold range) must not make the walk
// endless, nor its step count overflow.
TEST(BasinOf, EndsForDelaysOfAnyRange)
{
    const Basin b = basinOf(300.0, {1e-9f, 1e-3f, 1.0f});
    EXPECT_FALSE(std::isnan(b.lo));
    EXPECT_LE(b.lo, 300.0);
    EXPECT_GE(b.hi, 300.0);
}

TEST(InBasin, ComparesOnThePeaksBranch)
{
    const Basin b{188.5, 475.5};
    struct Case {
        float fittedJ;
        double peakJ;
        bool in;
    };
    const Case cases[] = {
        {300.0f, 300.0, true},   {188.5f, 300.0, true},         {475.5f, 300.0, true},
        {188.25f, 300.0, false}, {475.75f, 300.0, false},       {-300.0f, 300.0, false},
        {-300.0f, -300.0, true}, {-475.5f, -300.0, true},       {-188.25f, -300.0, false},
        {300.0f, -300.0, false}, {std::nanf(""), 300.0, false}, {INFINITY, 300.0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(inBasin(c.fittedJ, c.peakJ, b), c.in) << c.fittedJ << " for " << c.peakJ;
}

TEST(InBasin, TakesAnyFiniteJAtZeroAndNoneWithoutABasin)
{
    const Basin zero = basinOf(0.0, defaultDelays);
    EXPECT_TRUE(inBasin(-1e30f, 0.0, zero));
    EXPECT_TRUE(inBasin(1e30f, 0.0, zero));
    EXPECT_FALSE(inBasin(INFINITY, 0.0, zero));
    EXPECT_FALSE(inBasin(300.0f, std::nan(""), basinOf(std::nan(""), defaultDelays)));
}

}  // namespace
