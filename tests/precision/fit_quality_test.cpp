// chi2 of a fit against each point's noise, and its probability.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "fixtures.h"
#include "precision/fit_quality.h"

namespace {

struct Tail {
    double chi2;
    int dof;
    double probability;
};

// Upper tails of the chi2 distribution: exp(-x/2) for two degrees of
// freedom, erfc(sqrt(x/2)) for one, and the tabled 0.001 points.
const Tail tails[] = {
    {10.828, 1, 0.001},       {13.816, 2, 0.001}, {18.467, 4, 0.001},
    {29.588, 10, 0.001},      {3.841, 1, 0.05},   {1.0, 2, 0.6065307},
    {50.0, 2, 1.3887944e-11}, {0.0, 3, 1.0},      {100.0, 62, 0.00159402732},
    {61.0, 62, 0.512084212},
};

}  // namespace

TEST(ChiSquareProbability, MatchesTheTables)
{
    for (const Tail &t : tails)
        EXPECT_NEAR(chiSquareProbability(t.chi2, t.dof) / t.probability, 1.0, 2e-3)
            << t.chi2 << " with " << t.dof;
    for (const double x : {0.1, 0.7, 2.0, 9.0})
        EXPECT_NEAR(chiSquareProbability(x, 1), std::erfc(std::sqrt(x / 2.0)), 1e-12) << x;
    EXPECT_TRUE(std::isnan(chiSquareProbability(3.0, 0))) << "no degrees of freedom";
    EXPECT_TRUE(std::isnan(chiSquareProbability(NAN, 4)));
    EXPECT_EQ(chiSquareProbability(INFINITY, 4), 0.0);
}

// The sum written out by hand for each kind, at a fit that misses the
// points by known amounts: every point counts, the first of ratios to the
// first spectrum too, against NOISE / |HEIGHT| for ratios and NOISE for
// values in HEIGHT's units.
TEST(ChiSquare, SumsSquaredResidualsOverEachPointsNoise)
{
    const std::vector<float> tau = defaultDelays;
    const double A = 2.0, J = 300.0;
    std::vector<float> a;
    const double miss[3] = {0.01, -0.02, 0.03};
    for (int k = 0; k < 3; ++k)
        a.push_back(static_cast<float>(A * std::sin(PI * J * tau[k]) + miss[k]));
    const FitData data{tau.data(), a.data(), 3};
    const PeakNoise peak{A, J, 4e5, 20.0};
    auto residual = [&](int k) {
        return A * std::sin((J * PI) * static_cast<double>(tau[k])) - static_cast<double>(a[k]);
    };
    double ratios = 0, height = 0;
    for (int k = 0; k < 3; ++k) {
        ratios += std::pow(residual(k) / 0.05, 2);  // 1 / S/N
        height += std::pow(residual(k) / 2e4, 2);   // HEIGHT / S/N
    }
    EXPECT_NEAR(chiSquare(data, NoiseKind::ReferenceRatios, peak), ratios, 1e-9 * ratios);
    EXPECT_NEAR(chiSquare(data, NoiseKind::FirstRatios, peak), ratios, 1e-9 * ratios);
    EXPECT_NEAR(chiSquare(data, NoiseKind::HeightUnits, peak), height, 1e-9 * height);
    EXPECT_NEAR(chiSquare(data, NoiseKind::FirstRatios, PeakNoise{A, J, -4e5, -20.0}), ratios,
                1e-9 * ratios)
        << "a negative peak's noise is as large";
    EXPECT_TRUE(std::isnan(chiSquare(data, NoiseKind::HeightUnits, PeakNoise{A, J, 4e5, INFINITY})))
        << "without -noise there is no chi2";
}

// At the truth with Gaussian noise of the stated size, chi2 has a mean of N.
TEST(ChiSquare, HasTheMeanOfItsPointsAtTheTruth)
{
    const std::vector<float> tau = {0.002f, 0.004f, 0.006f, 0.008f, 0.010f, 0.012f};
    std::mt19937 rng(3);
    std::normal_distribution<double> gauss(0.0, 0.05);
    double sum = 0;
    const int runs = 4000;
    for (int i = 0; i < runs; ++i) {
        std::vector<float> a;
        for (const float t : tau)
            a.push_back(static_cast<float>(std::sin(PI * 250.0 * t) + gauss(rng)));
        sum += chiSquare(FitData{tau.data(), a.data(), 6}, NoiseKind::ReferenceRatios,
                         PeakNoise{1.0, 250.0, 1.0, 20.0});
    }
    EXPECT_NEAR(sum / runs, 6.0, 0.15);
}

// The noise level implied by a table's chi2 values, drawn as chi2 with dof
// degrees of freedom times factor^2 (a -noise off by 1 / factor): told
// beyond 1.5 either way on enough peaks, never for a right -noise, and not
// swayed by a few peaks far off their fits.
TEST(ImpliedNoise, TellsANoiseLevelOffEitherWay)
{
    const struct {
        int dof, peaks;
        double factor;
        int outliers;
        bool told;
    } cases[] = {
        {1, 300, 1.0, 0, false}, {6, 300, 1.0, 0, false}, {1, 300, 2.0, 0, true},
        {6, 300, 2.0, 0, true},  {1, 300, 0.5, 0, true},  {6, 300, 0.5, 0, true},
        {1, 300, 10.0, 0, true}, {6, 300, 0.1, 0, true},  {1, 300, 1.0, 6, false},
        {6, 40, 1.3, 0, false},  {1, 5, 2.0, 0, false},
    };
    std::mt19937 rng(29);
    std::normal_distribution<double> gauss(0.0, 1.0);
    for (const auto &c : cases) {
        std::vector<double> chi2;
        for (int i = 0; i < c.peaks; ++i) {
            double sum = 0.0;
            for (int k = 0; k < c.dof; ++k)
                sum += std::pow(c.factor * gauss(rng), 2);
            chi2.push_back(i < c.outliers ? 1e4 : sum);
        }
        chi2.push_back(NAN);  // a peak without -noise is not rated
        const ImpliedNoise implied = impliedNoise(chi2, c.dof);
        SCOPED_TRACE(testing::Message() << c.dof << " dof, " << c.peaks << " peaks, factor "
                                        << c.factor << ", " << c.outliers << " outliers");
        EXPECT_EQ(implied.told, c.told) << implied.ratio;
        if (c.peaks >= 300) {
            EXPECT_NEAR(implied.ratio / c.factor, 1.0, 0.15);
            EXPECT_EQ(implied.peaks, static_cast<std::size_t>(c.peaks - c.outliers));
        }
    }
    EXPECT_NEAR(chiSquareQuantile(0.001, 1), 10.828, 1e-3);
    EXPECT_NEAR(chiSquareQuantile(0.5, 2), 2.0 * std::log(2.0), 1e-9);
}
