// The table fit against exact known answers at every scale and sign, and
// against its definition: the plain fit on intensities scaled by a power of
// two, rescaled, to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "fit/classic_fit.h"
#include "fit/fit.h"
#include "fit/fit_choice.h"
#include "fit/peak_fit.h"
#include "fixtures.h"

namespace {

// The model's intensities at the delays, rounded once to float, with
// uniform noise of up to `noise` relative to A if a generator is given.
Points modelPeak(double A, double J, double noise = 0.0, std::mt19937 *rng = nullptr,
                 const std::vector<float> &tau = defaultDelays)
{
    Points p;
    p.tau = tau;
    for (const float t : tau) {
        double e = 0.0;
        if (rng != nullptr)
            e = std::uniform_real_distribution<double>(-noise, noise)(*rng);
        p.a.push_back(static_cast<float>(A * (std::sin(PI * J * static_cast<double>(t)) + e)));
    }
    return p;
}

float largest(const Points &p)
{
    float m = 0.0f;
    for (const float x : p.a)
        m = std::max(m, std::fabs(x));
    return m;
}

// How far a fit whose RMS is at most `rms` can lie from the truth, to first
// order: the residuals r = Jac d have |r| <= sqrt(N) rms, so each parameter
// moves by at most sqrt(N) rms sqrt(C_ii), C the inverse of Jac^T Jac, Jac
// the columns (sin(PI J tau_k), A PI tau_k cos(PI J tau_k)).
struct Reach {
    double A, J;
};
Reach reachOf(double A, double J, const std::vector<float> &tau, double rms)
{
    // For exact data the residuals of a fit d away from the truth are Jac d
    // to first order, so its RMS says how far it can be.
    double aa = 0, aj = 0, jj = 0;
    for (const float t : tau) {
        const double dA = std::sin(PI * J * t), dJ = A * PI * t * std::cos(PI * J * t);
        aa += dA * dA, aj += dA * dJ, jj += dJ * dJ;
    }
    const double det = aa * jj - aj * aj, r = std::sqrt(static_cast<double>(tau.size())) * rms;
    return {r * std::sqrt(jj / det), r * std::sqrt(aa / det)};
}

// A fit of exact data is as far from the truth as its own RMS reaches
// (with a margin of 1.5 for the first-order estimate, and a floor of the
// intensities' own rounding to float).
void expectWithinReach(const PeakFit &fit, double A, double J, const std::vector<float> &tau)
{
    const Reach r = reachOf(A, J, tau, std::max(static_cast<double>(fit.rms), 1e-7 * std::fabs(A)));
    EXPECT_NEAR(fit.A, A, 1.5 * r.A) << "J " << J;
    EXPECT_NEAR(fit.J, J, 1.5 * r.J) << "A " << A;
}

// How close a fit of exact data must come. A normalised fit lands within a
// few 1e-7 of the truth, but the rule keeps the plain fit wherever its RMS
// is within 1e-3 m of the normalised one's (m the largest intensity), so an
// RMS of up to 1e-3 m is right by the rule. With the residuals' Jacobian
// (sin(PI J tau_k), A PI tau_k cos(PI J tau_k)) at the default delays, an
// RMS of 1e-3 m moves A by at most 1.73e-3 of itself and J by at most
// 0.231 Hz over J = 150-450 Hz (the largest of sqrt(3) 1e-3 m sqrt(C_AA)
// and sqrt(3) 1e-3 m sqrt(C_JJ), C the inverse of J^T J).
constexpr double relativeATolerance = 2e-3;
constexpr double jTolerance = 0.25;

// (-A, -J) is the same curve; a plain fit kept by the rule may be either.
void expectSameCurve(PeakFit fit, double A, double J)
{
    if ((fit.J < 0.0f) != (J < 0.0)) {
        fit.A = -fit.A;
        fit.J = -fit.J;
    }
    EXPECT_NEAR(fit.A / A, 1.0, relativeATolerance) << "A " << A << " J " << J;
    EXPECT_NEAR(fit.J, J, jTolerance) << "A " << A << " J " << J;
}

struct Known {
    double A, J;
};

class TableFitKnownAnswer : public testing::TestWithParam<Known> {};

TEST_P(TableFitKnownAnswer, GivesBackTheTrueAAndJ)
{
    const Known k = GetParam();
    const Points p = modelPeak(k.A, k.J);
    const PeakFit fit = classicFit(p.data());
    expectSameCurve(fit, k.A, k.J);
    EXPECT_LE(fit.rms, 1e-3 * largest(p));
    if (fit.refit) {
        // A normalised fit is reported with J >= 0, and lies within the
        // reach of its own RMS.
        EXPECT_GE(fit.J, 0.0f);
        expectWithinReach(onBranchOf(fit, static_cast<float>(k.J)), k.A, k.J, p.tau);
    }
}

INSTANTIATE_TEST_SUITE_P(ScalesAndSigns, TableFitKnownAnswer,
                         testing::Values(Known{1e-3, 300.0}, Known{-1e-3, 300.0}, Known{1.0, 300.0},
                                         Known{-1.0, 300.0}, Known{1e4, 300.0}, Known{-1e4, 300.0},
                                         Known{1e8, 300.0}, Known{-1e8, 300.0}, Known{0.7, 300.0},
                                         Known{-83.7, 245.7}, Known{3e6, 180.0}, Known{-5e7, 420.0},
                                         Known{0.05, 160.0}, Known{2.5e-3, 440.0}));

TEST(TableFit, FirstIterationStopAtHugeIntensitiesGivesWay)
{
    // At 1e8 the first triangle's RMS values are equal in single precision,
    // so the plain fit ends at once at the centroid (1.375, 325).
    const Points p = modelPeak(1e8, 300.0);
    const PeakFit plain = plainFit(p.data());
    EXPECT_EQ(plain.A, 1.375f);
    EXPECT_EQ(plain.J, 325.0f);

    const PeakFit fit = classicFit(p.data());
    EXPECT_TRUE(fit.refit);
    EXPECT_NEAR(fit.A / 1e8, 1.0, 1e-5);
    EXPECT_NEAR(fit.J, 300.0, 1e-3);
}

TEST(TableFit, ZeroAndNonFiniteDataKeepThePlainFit)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> cases[] = {
        {0.0f, 0.0f, 0.0f}, {-0.0f, 0.0f, 0.0f}, {1.0f, inf, 0.5f}, {NAN, 1.0f, 1.0f}};
    for (const std::vector<float> &a : cases) {
        Points p;
        p.a = a;
        const PeakFit plain = plainFit(p.data());
        const PeakFit fit = classicFit(p.data());
        EXPECT_FALSE(fit.refit);
        EXPECT_TRUE(sameBits(fit.A, plain.A) && sameBits(fit.J, plain.J) &&
                    sameBits(fit.rms, plain.rms));
    }
}

// Dividing data and A by 2^k divides every residual, square, sum and square
// root of F by exactly 2^k, and every simplex step is a sum or a halving, so
// the simplex on scaled data takes the same path in scaled coordinates; only
// the absolute stopping rule sees the scale, which is the point of scaling.
// This checks the claim where it rests, on F, over points near and far from
// the minimum.
TEST(TableFit, ObjectiveIsExactlyScaleInvariantInPowersOfTwo)
{
    std::mt19937 rng(2026);
    std::uniform_real_distribution<double> logA(-3.0, 8.0), J(150.0, 450.0), off(-0.2, 0.2);
    for (int i = 0; i < 20000; ++i) {
        const double A = std::pow(10.0, logA(rng)), j = J(rng);
        const Points p = modelPeak(A, j, 1e-3, &rng);
        const int k = static_cast<int>(rng() % 41) - 20;
        const float a0 = static_cast<float>(A * (1.0 + off(rng)));
        const Params P{a0, static_cast<float>(j * (1.0 + off(rng)))};
        const float y = F(P, p.data());
        Points scaled = p;
        for (float &x : scaled.a)
            x = std::ldexp(x, k);
        const Params Q{std::ldexp(P.A, k), P.J};
        ASSERT_TRUE(sameBits(F(Q, scaled.data()), std::ldexp(y, k))) << i << " k " << k;
    }
}

// The table fit as its rule defines it, written out with the simplex: the
// plain fit from (1.1, 260); then, if the plain RMS is above 1e-3 m, fits of
// the intensities divided by +s and -s, s = 2^(e - 1) the power of two with
// m / s in [1, 2); the lower RMS of the two replaces the plain fit if it is
// lower than the plain one by more than 1e-3 m.
PeakFit byDefinition(const Points &p)
{
    auto run = [&](const std::vector<float> &a) {
        Points q = p;
        q.a = a;
        const SimplexRun r = simplex(q.data(), Params{1.1f, 260.0f});
        PeakFit f;
        f.A = r.at.A;
        f.J = r.at.J;
        f.rms = r.rms;
        return f;
    };
    const PeakFit plain = run(p.a);
    const float m = largest(p);
    int e;
    std::frexp(m, &e);
    const float s = std::ldexp(1.0f, e - 1);
    PeakFit best;
    for (const float sigma : {1.0f, -1.0f}) {
        std::vector<float> scaled;
        for (const float x : p.a)
            scaled.push_back(x / (sigma * s));
        PeakFit f = run(scaled);
        f.A = f.A * sigma * s;
        f.rms = F(Params{f.A, f.J}, p.data());
        if (sigma > 0.0f || f.rms < best.rms)
            best = f;
    }
    if (static_cast<double>(best.rms) <
        static_cast<double>(plain.rms) - 1e-3 * static_cast<double>(m)) {
        if (best.J < 0.0f) {
            best.A = -best.A;
            best.J = -best.J;
        }
        best.refit = true;
        return best;
    }
    return plain;
}

TEST(TableFit, MatchesItsDefinitionBitForBit)
{
    std::mt19937 rng(911);
    std::uniform_real_distribution<double> logA(-3.0, 8.0), J(150.0, 450.0), noise(0.0, 0.05);
    const std::vector<float> sixDelays = {0.00193f, 0.00373f, 0.00553f,
                                          0.00722f, 0.00901f, 0.0108f};
    int refits = 0, kept = 0;
    for (int i = 0; i < 2000; ++i) {
        const double sign = rng() % 2 ? 1.0 : -1.0;
        const Points p = modelPeak(sign * std::pow(10.0, logA(rng)), J(rng), noise(rng), &rng,
                                   i % 4 == 3 ? sixDelays : defaultDelays);
        const PeakFit want = byDefinition(p);
        const PeakFit got = classicFit(p.data());
        ASSERT_EQ(got.refit, want.refit) << i;
        ASSERT_TRUE(sameBits(got.A, want.A) && sameBits(got.J, want.J) &&
                    sameBits(got.rms, want.rms))
            << i << ": " << got.A << ' ' << got.J << " vs " << want.A << ' ' << want.J;
        (got.refit ? refits : kept) += 1;
    }
    EXPECT_GT(refits, 100) << "the population should need the normalised fit often";
    EXPECT_GT(kept, 100) << "and keep the plain one often";
}

// Over amplitudes 1e-3 to 1e8 of both signs, exact data: every peak comes
// back, where the plain fit gets a good part of them wrong.
TEST(TableFit, RightForEveryPeakOfAWidePopulation)
{
    std::mt19937 rng(4000);
    std::uniform_real_distribution<double> logA(-3.0, 8.0), J(150.0, 450.0);
    int plainWrong = 0;
    for (int i = 0; i < 2000; ++i) {
        const double A = (rng() % 2 ? 1.0 : -1.0) * std::pow(10.0, logA(rng));
        const double j = J(rng);
        const Points p = modelPeak(A, j);
        expectSameCurve(classicFit(p.data()), A, j);
        if (testing::Test::HasFailure())
            return;
        const PeakFit plain = onBranchOf(plainFit(p.data()), static_cast<float>(j));
        if (std::fabs(plain.J - j) > jTolerance ||
            std::fabs(plain.A / A - 1.0) > relativeATolerance)
            ++plainWrong;
    }
    EXPECT_GT(plainWrong, 400);
}

}  // namespace

namespace {

// n delays spread evenly over the default delays' range, 1.93 to 7.22 ms.
std::vector<float> evenDelays(int n)
{
    std::vector<float> tau;
    for (int k = 0; k < n; ++k)
        tau.push_back(static_cast<float>(0.00193 + (0.00722 - 0.00193) * k / (n - 1)));
    return tau;
}

struct ManyDelays {
    int n;
    double A, J;
};

class TableFitManyDelays : public testing::TestWithParam<ManyDelays> {};

// The plain fit is kept only while no normalised one beats it by 1e-3 m, so
// a kept fit may have an RMS of up to 1e-3 m, and lie as far off as that
// RMS reaches (with a margin of 1.5 for the first-order estimate); and any
// fit lies within the reach of its own RMS.
TEST_P(TableFitManyDelays, GivesBackTheTrueAAndJ)
{
    const ManyDelays c = GetParam();
    const Points p = modelPeak(c.A, c.J, 0.0, nullptr, evenDelays(c.n));
    const PeakFit fit = onBranchOf(classicFit(p.data()), static_cast<float>(c.J));
    const Reach reach = reachOf(c.A, c.J, p.tau, 1e-3 * largest(p));
    EXPECT_LE(fit.rms, 1e-3 * largest(p));
    EXPECT_NEAR(fit.A, c.A, 1.5 * reach.A) << "n " << c.n;
    EXPECT_NEAR(fit.J, c.J, 1.5 * reach.J) << "n " << c.n;
    expectWithinReach(fit, c.A, c.J, p.tau);
}

std::vector<ManyDelays> manyDelayCases()
{
    std::vector<ManyDelays> cases;
    for (const int n : {4, 6, 12})
        for (const double A : {1e-3, -1e-3, 0.8, -2.5, 3e4, -7e6, 1e8, -1e8})
            cases.push_back({n, A, n == 4 ? 320.0 : n == 6 ? 180.0 : 250.0});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ScalesSignsAndCounts, TableFitManyDelays,
                         testing::ValuesIn(manyDelayCases()));

}  // namespace

namespace {

// Whether the classic fit's start is trusted at three delays: it finds
// every J of 100-500 Hz on exact data at the default delays and near them,
// not at delays that lead it into other minima.
TEST(ClassicTrust, TheClassicFitFindsEveryJOnlyAtSomeDesigns)
{
    const struct {
        std::vector<float> tau;
        bool trusted;
    } cases[] = {
        {defaultDelays, true},
        {{0.0017f, 0.0035f, 0.007f}, true},
        {{0.003f, 0.006f, 0.010f}, false},
        {{0.0025f, 0.0045f, 0.0085f}, false},
        {{0.0029f, 0.0053f, 0.0091f}, false},
        {{0.0016f, 0.0032f, 0.0064f}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tau[0]);
        EXPECT_EQ(classicFindsEveryJ(c.tau), c.trusted);
        EXPECT_EQ(searchWindow(c.tau, std::nullopt).has_value(), !c.trusted);
    }
    // A window given is searched wherever.
    EXPECT_TRUE(searchWindow(defaultDelays, JWindow{50.0f, 700.0f}).has_value());
}

}  // namespace
