// The objective F and the simplex against answers known exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "fit/fit.h"
#include "fixtures.h"

namespace {

const float nan_ = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

// Three intensities at the default delays.
Points data(float x0, float x1, float x2)
{
    Points p;
    p.a = {x0, x1, x2};
    return p;
}

TEST(Fit, ObjectiveIsRmsOfDataWhenModelVanishes)
{
    struct Case {
        float A, J, x0, x1, x2;
        double meanSquare;
    } cases[] = {
        {0.0f, 260.0f, 1, 2, 2, 3.0},
        {0.0f, -17.5f, 3, 4, 0, 25.0 / 3.0},
        {5.0f, 0.0f, 1, 2, 2, 3.0},
        {-2.0f, 0.0f, 3, 4, 0, 25.0 / 3.0},
    };
    for (const Case &c : cases) {
        const Points p = data(c.x0, c.x1, c.x2);
        const Params P{c.A, c.J};
        const float want = static_cast<float>(std::sqrt(c.meanSquare));
        EXPECT_TRUE(sameBits(F(P, p.data()), want)) << "A=" << c.A << " J=" << c.J << ": observed "
                                                    << F(P, p.data()) << ", expected " << want;
    }
}

TEST(Fit, ObjectiveAtTheModelsOwnValuesIsRoundingNotZero)
{
    const Points p = modelPoints(1.0, 300.0);
    const Params P{1.0f, 300.0f};
    const float y = F(P, p.data());
    // Each residual is the double model value minus its float rounding:
    // a few 1e-8, far below any noise, but not zero.
    EXPECT_GT(y, 5e-9f);
    EXPECT_LT(y, 3e-8f);
}

TEST(Fit, ObjectiveOverflowsToInfinityAndPropagatesNaN)
{
    const Points zeros = data(0, 0, 0);
    const Params huge{1e20f, 300.0f};
    EXPECT_EQ(F(huge, zeros.data()), inf);
    const Params notANumber{nan_, 300.0f};
    EXPECT_TRUE(std::isnan(F(notANumber, zeros.data())));
    const Params P{1.0f, 300.0f};
    EXPECT_TRUE(std::isnan(F(P, data(1, nan_, 1).data())));
}

// Delays at which J = 512 Hz puts the sine exactly at +1, -1 and +1 in
// double: J tau = 1/2, 3/2 and 5/2, with tau a multiple of 2^-10 s, so that
// the phase is PI / 2, 3 PI / 2 and 5 PI / 2 to within 1e-8, where the
// sine rounds to +-1. Repeated to `n` delays.
const float quarter = std::ldexp(1.0f, -10);
Points onPeaks(const std::vector<float> &a)
{
    Points p;
    p.tau.clear();
    const float multiples[] = {1.0f, 3.0f, 5.0f};
    for (size_t k = 0; k < a.size(); ++k)
        p.tau.push_back(multiples[k % 3] * quarter);
    p.a = a;
    return p;
}

TEST(Fit, SinesAtTheseDelaysAreExactlyPlusOrMinusOne)
{
    const Points p = onPeaks({0, 0, 0});
    EXPECT_EQ(std::sin((512.0 * PI) * static_cast<double>(p.tau[0])), 1.0);
    EXPECT_EQ(std::sin((512.0 * PI) * static_cast<double>(p.tau[1])), -1.0);
    EXPECT_EQ(std::sin((512.0 * PI) * static_cast<double>(p.tau[2])), 1.0);
}

// Residuals known exactly: data on the curve give F = 0, and data off it
// by whole numbers give the RMS of those numbers, whatever the amplitude.
TEST(Fit, ObjectiveOnACurveKnownExactly)
{
    const struct {
        std::vector<float> off;  // a_k minus the curve, exact in float
        float F;
    } cases[] = {
        {{0, 0, 0}, 0.0f},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0.0f},
        {{1, 2, 2, 4}, 2.5f},  // sqrt(25 / 4)
        {{-3, 4, 0, 0, 0, 0}, static_cast<float>(std::sqrt(25.0 / 6.0))},
        {{1, 2, 2}, static_cast<float>(std::sqrt(3.0))},  // sqrt(9 / 3)
        {{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 0.5f},
    };
    for (const float A : {1.0f, -3.5f, 1024.0f, 0.75f})
        for (const auto &c : cases) {
            std::vector<float> a;
            for (size_t k = 0; k < c.off.size(); ++k)
                a.push_back((k % 3 == 1 ? -A : A) + c.off[k]);
            const Points p = onPeaks(a);
            EXPECT_TRUE(sameBits(F(Params{A, 512.0f}, p.data()), c.F))
                << "A " << A << ", " << c.off.size()
                << " points: " << F(Params{A, 512.0f}, p.data()) << ", expected " << c.F;
        }
}

// The squares are summed in float, first point first: 2^24 + 1 rounds back
// to 2^24, so sixteen residuals of 1 after one of 4096 add nothing, while
// before it they add 16.
TEST(Fit, ObjectiveSumsItsSquaresInFloatInTheDelaysOrder)
{
    std::vector<float> bigFirst(17, 1.0f), bigLast(17, 1.0f);
    bigFirst.front() = 4096.0f;
    bigLast.back() = 4096.0f;
    const float wantFirst = static_cast<float>(std::sqrt(16777216.0 / 17.0));
    const float wantLast = static_cast<float>(std::sqrt(16777232.0 / 17.0));
    ASSERT_NE(wantFirst, wantLast);
    // A = 0: every residual is the intensity itself, with its sign turned.
    EXPECT_TRUE(sameBits(F(Params{0.0f, 260.0f}, onPeaks(bigFirst).data()), wantFirst));
    EXPECT_TRUE(sameBits(F(Params{0.0f, 260.0f}, onPeaks(bigLast).data()), wantLast));
}

// PI is the truncated 3.14159265: at J tau = 1 the sine is
// sin(3.14159265) = pi - 3.14159265 = 3.5897932e-9, not 0 (nor the 1.2e-16
// of the full pi).
TEST(Fit, ObjectiveUsesTheTruncatedPi)
{
    Points p;
    p.tau.assign(3, std::ldexp(1.0f, -9));
    p.a.assign(3, 0.0f);
    const double A = std::ldexp(1.0, 27);
    const double want = A * 3.5897932384626433e-9;  // 0.4818...
    EXPECT_NEAR(F(Params{static_cast<float>(A), 512.0f}, p.data()), want, 1e-6 * want);
}

// Exact symmetries the fits rely on, bit for bit: (-A, -J) is the same
// curve; intensities and A scaled by a power of two scale F by it (the
// normalised refits); J doubled at delays halved is the same phase.
TEST(Fit, ObjectiveSymmetriesHoldToTheBit)
{
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> tau(0.0005f, 0.02f), a(-3.0f, 3.0f), A(-3.0f, 3.0f),
        J(0.0f, 600.0f);
    for (int i = 0; i < 5000; ++i) {
        Points p;
        p.tau.clear();
        const int n = 3 + static_cast<int>(rng() % 10);  // 3 to 12 delays
        for (int k = 0; k < n; ++k) {
            p.tau.push_back(tau(rng));
            p.a.push_back(a(rng));
        }
        const Params P{A(rng), J(rng)};
        const float y = F(P, p.data());
        ASSERT_TRUE(sameBits(F(Params{-P.A, -P.J}, p.data()), y)) << i;
        for (const int e : {-20, 7, 30}) {
            Points scaled = p;
            for (float &x : scaled.a)
                x = std::ldexp(x, e);
            ASSERT_TRUE(
                sameBits(F(Params{std::ldexp(P.A, e), P.J}, scaled.data()), std::ldexp(y, e)))
                << i << " 2^" << e;
        }
        Points halved = p;
        for (float &t : halved.tau)
            t = t / 2.0f;
        ASSERT_TRUE(sameBits(F(Params{P.A, 2.0f * P.J}, halved.data()), y)) << i;
    }
}

TEST(Fit, ZeroAmplitudeStartStopsAfterOneIteration)
{
    const Points p = data(1, 2, 2);
    const SimplexRun run = simplex(p.data(), Params{0.0f, 260.0f});
    EXPECT_EQ(run.iterations, 1);
    EXPECT_EQ(run.at.A, 0.0f);
    EXPECT_EQ(run.at.J, 325.0f);
    EXPECT_TRUE(sameBits(run.rms, F(Params{0.0f, 325.0f}, p.data())));
}

TEST(Fit, ZeroJStartReturnsFiveQuartersOfTheAmplitude)
{
    const Points p = data(0.4f, 0.9f, 0.1f);
    for (float A0 : {1.1f, -3.7f, 1e-20f, 12345.678f}) {
        const Params at = simplex(p.data(), Params{A0, 0.0f}).at;
        const float scaled = static_cast<float>(static_cast<double>(A0) + A0 * 0.5);
        const float want = (scaled + A0) / 2.0f;
        EXPECT_TRUE(sameBits(at.A, want))
            << "A0=" << A0 << ": observed " << at.A << ", expected " << want;
        EXPECT_EQ(at.J, 0.0f);
        EXPECT_NEAR(at.A, 1.25f * A0, std::fabs(A0) * 1e-6f);
    }
}

TEST(Fit, RecoversExactPeaks)
{
    // Peaks made from known A and J; the fit must find them to well within
    // the convergence tolerance's reach (F values agree to 1e-5).
    struct Case {
        float A, J;
    } cases[] = {{1.0f, 300.0f}, {2.5f, 280.0f}, {0.8f, 240.0f}, {1.7f, 330.0f}};
    for (const Case &c : cases) {
        const Points p = modelPoints(c.A, c.J);
        const SimplexRun run = simplex(p.data(), Params{1.1f, 260.0f});
        EXPECT_NEAR(run.at.A, c.A, 1e-3f * c.A) << "J=" << c.J;
        EXPECT_NEAR(run.at.J, c.J, 0.5f) << "A=" << c.A;
        EXPECT_LT(run.rms, 1e-4f);
    }
}

TEST(SimplexStop, MeasureAtTheFloatNearest1e5Stops)
{
    const float tol = 1e-5f;  // just below 1e-5
    ASSERT_LT(static_cast<double>(tol), 1e-5);
    const float above = std::nextafter(tol, 1.0f);
    EXPECT_FALSE(simplexGoesOn(tol, 1));
    EXPECT_TRUE(simplexGoesOn(above, 1));
    EXPECT_TRUE(simplexGoesOn(above, 499999));
    EXPECT_FALSE(simplexGoesOn(above, 500000)) << "the cap ends the run";
    EXPECT_FALSE(simplexGoesOn(nan_, 1)) << "a measure that is not a number ends the run";
    EXPECT_TRUE(simplexGoesOn(inf, 1));
}

}  // namespace
