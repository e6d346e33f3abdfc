// The objective F and the simplex against answers known exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include <random>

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

// F over N points as its definition states it, written out: the residuals
// in order, their squares summed left to right in float, the mean and the
// root in double.
float objectiveByDefinition(const Params &P, const FitData &d)
{
    float sum = 0.0f;
    for (int k = 0; k < d.n; ++k) {
        const double phase = (static_cast<double>(P.J) * PI) * static_cast<double>(d.tau[k]);
        const float r = static_cast<float>(static_cast<double>(P.A) * std::sin(phase) -
                                           static_cast<double>(d.a[k]));
        const float square = r * r;
        sum = k == 0 ? square : sum + square;
    }
    return static_cast<float>(std::sqrt(static_cast<double>(sum) / static_cast<double>(d.n)));
}

// Three points exactly as the three-delay objective always formed them:
// r0^2 + r1^2, then + r2^2, divided by 3.0.
float threePointObjective(const Params &P, const FitData &d)
{
    float r[3];
    for (int k = 0; k < 3; ++k)
        r[k] =
            static_cast<float>(static_cast<double>(P.A) * std::sin((static_cast<double>(P.J) * PI) *
                                                                   static_cast<double>(d.tau[k])) -
                               static_cast<double>(d.a[k]));
    float sum = r[0] * r[0] + r[1] * r[1];
    sum = sum + r[2] * r[2];
    return static_cast<float>(std::sqrt(static_cast<double>(sum) / 3.0));
}

TEST(Fit, ObjectiveOverNPointsMatchesItsDefinitionBitForBit)
{
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> tau(0.0005f, 0.02f), a(-3.0f, 3.0f), A(-3.0f, 3.0f),
        J(0.0f, 600.0f);
    for (int i = 0; i < 20000; ++i) {
        Points p;
        p.tau.clear();
        const int n = 3 + static_cast<int>(rng() % 10);  // 3 to 12 delays
        for (int k = 0; k < n; ++k) {
            p.tau.push_back(tau(rng));
            p.a.push_back(a(rng));
        }
        const float a0 = A(rng);
        const Params P{a0, J(rng)};
        ASSERT_TRUE(sameBits(F(P, p.data()), objectiveByDefinition(P, p.data()))) << i;
        if (n == 3) {
            ASSERT_TRUE(sameBits(F(P, p.data()), threePointObjective(P, p.data()))) << i;
        }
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
