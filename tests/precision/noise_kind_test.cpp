// The three kinds of table: telling them from a table, each point's noise,
// and the Monte Carlo's error bars against a simulation of the spectra
// written here.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "fit/fit_choice.h"
#include "fit/peak_fit.h"
#include "fit/read_and_fit.h"
#include "fixtures.h"
#include "precision/noise_kind.h"
#include "precision/noise_model.h"
#include "precision/peak_mc.h"
#include "precision/spread.h"

namespace {

struct KindCase {
    const char *name;
    std::vector<FirstAndHeight> peaks;
    NoiseKind kind;
};

const KindCase kindCases[] = {
    {"first ratios", {{1.0f, 5e5f}, {1.0f, 8e4f}, {1.0f, -3e5f}}, NoiseKind::FirstRatios},
    {"one ratio not 1", {{1.0f, 5e5f}, {0.9999f, 8e4f}}, NoiseKind::ReferenceRatios},
    {"height units", {{4.9e5f, 5e5f}, {7e4f, 8e4f}, {-2.5e5f, -3e5f}}, NoiseKind::HeightUnits},
    {"height units, one odd peak",
     {{4.9e5f, 5e5f}, {7e4f, 8e4f}, {1.0f, 3e5f}},
     NoiseKind::HeightUnits},
    {"reference ratios", {{0.95f, 5e5f}, {0.4f, 8e4f}}, NoiseKind::ReferenceRatios},
    {"no peaks", {}, NoiseKind::ReferenceRatios},
    {"heights of zero", {{0.5f, 0.0f}, {0.7f, 0.0f}}, NoiseKind::ReferenceRatios},
};

class KindOfIntensities : public testing::TestWithParam<KindCase> {};

TEST_P(KindOfIntensities, IsToldFromTheFirstIntensityAndHeight)
{
    EXPECT_EQ(kindOfIntensities(GetParam().peaks), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Tables, KindOfIntensities, testing::ValuesIn(kindCases),
                         [](const testing::TestParamInfo<KindCase> &i) {
                             std::string name = i.param.name;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(PointSigma, FollowsHowTheIntensitiesWereMade)
{
    const std::vector<float> tau = defaultDelays;
    const PeakNoise peak{2.0, 300.0, 4e5, 20.0};
    EXPECT_DOUBLE_EQ(pointSigma(NoiseKind::ReferenceRatios, peak, tau, 1), 0.05) << "1 / S/N";
    EXPECT_DOUBLE_EQ(pointSigma(NoiseKind::HeightUnits, peak, tau, 2), 2e4) << "NOISE";
    EXPECT_DOUBLE_EQ(pointSigma(NoiseKind::FirstRatios, peak, tau, 0), 0.05)
        << "the first spectrum's noise, in units of its intensity";
    EXPECT_DOUBLE_EQ(pointSigma(NoiseKind::FirstRatios, PeakNoise{2, 300, -4e5, -20}, tau, 2),
                     0.05);
    EXPECT_TRUE(std::isnan(pointSigma(NoiseKind::HeightUnits, PeakNoise{2, 300, 4e5, 0}, tau, 1)));
    EXPECT_EQ(noiseKindNamed("first-ratios"), NoiseKind::FirstRatios);
    EXPECT_FALSE(noiseKindNamed("first").has_value());
}

// A peak of each kind, made as its spectra make it: true intensities of
// unmodulated amplitude H (noise 1 in the spectra), Gaussian noise on each
// spectrum, then the kind's division. ERR_J from the Monte Carlo with the
// kind's noise must match the central 68 % of J over these simulated
// spectra, fitted the same way.
struct McCase {
    const char *name;
    NoiseKind kind;
    double J;
    double H;  // the unmodulated amplitude over the spectra's noise
    std::vector<float> tau;
};

std::vector<float> intensities(const McCase &c, std::mt19937 &rng, float *height)
{
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<double> I;
    for (const float t : c.tau)
        I.push_back(c.H * std::sin(PI * c.J * t) + noise(rng));
    // The reference spectrum is recorded as the series' spectra are.
    const double R = c.H + noise(rng);
    std::vector<float> a;
    for (size_t k = 0; k < I.size(); ++k) {
        if (c.kind == NoiseKind::HeightUnits)
            a.push_back(static_cast<float>(I[k]));
        else if (c.kind == NoiseKind::FirstRatios)
            a.push_back(k == 0 ? 1.0f : static_cast<float>(I[k] / I[0]));
        else
            a.push_back(static_cast<float>(I[k] / R));
    }
    *height = static_cast<float>(c.kind == NoiseKind::ReferenceRatios ? R : I[0]);
    return a;
}

class KindErrorBars : public testing::TestWithParam<McCase> {};

TEST_P(KindErrorBars, MatchASimulationOfTheSpectra)
{
    const McCase &c = GetParam();
    const std::optional<JWindow> window = searchWindow(c.tau.size(), std::nullopt);
    std::mt19937 rng(31);
    std::vector<double> A, J;
    FitRecord r;
    for (int i = 0; i < 2000; ++i) {
        float height = 0.0f;
        const std::vector<float> a = intensities(c, rng, &height);
        const PeakFit fit = onBranchOf(
            peakFitFor(FitData{c.tau.data(), a.data(), static_cast<int>(a.size())}, window), 1.0f);
        A.push_back(fit.A);
        J.push_back(fit.J);
        if (i == 0) {  // the peak the Monte Carlo starts from: one such table line
            r.A = fit.A, r.J = fit.J, r.rms = fit.rms, r.height = height, r.snr = height;
        }
    }
    const double simulated = centralSpread(J);
    const double simulatedA = centralSpread(A);
    const Precision own = peakPrecision(r, 1, TrialDesign{c.tau, window, c.kind}, 1);
    EXPECT_NEAR(own.errJ / simulated, 1.0, 0.12) << own.errJ << " against " << simulated;
    EXPECT_NEAR(own.errA / simulatedA, 1.0, 0.12) << own.errA << " against " << simulatedA;
    if (c.kind == NoiseKind::HeightUnits) {
        // Taken for ratios, values in HEIGHT's units get the noise of a
        // ratio, off by 1 / |sin(PI J tau_0)|.
        const Precision old =
            peakPrecision(r, 1, TrialDesign{c.tau, window, NoiseKind::ReferenceRatios}, 1);
        EXPECT_GT(std::fabs(old.errJ / simulated - 1.0), 0.2) << "the kind makes a difference";
    }
}

const std::vector<float> six = {0.00193f, 0.002988f, 0.004046f, 0.005104f, 0.006162f, 0.00722f};

const McCase mcCases[] = {
    {"ReferenceAtThreeDelays", NoiseKind::ReferenceRatios, 300.0, 30.0, defaultDelays},
    {"FirstRatiosAtThreeDelays", NoiseKind::FirstRatios, 420.0, 40.0, defaultDelays},
    {"HeightUnitsAtThreeDelays", NoiseKind::HeightUnits, 450.0, 40.0, defaultDelays},
    {"FirstRatiosAtSixDelays", NoiseKind::FirstRatios, 430.0, 30.0, six},
    {"HeightUnitsAtSixDelays", NoiseKind::HeightUnits, 460.0, 30.0, six},
};

INSTANTIATE_TEST_SUITE_P(Kinds, KindErrorBars, testing::ValuesIn(mcCases),
                         [](const testing::TestParamInfo<McCase> &i) { return i.param.name; });

}  // namespace

// A reference taken as exact leaves ERR_A to the points' noise alone; one
// recorded as the series' spectra adds its own, shared by every ratio.
TEST(ReferenceNoise, WidensOnlyTheErrorOfA)
{
    FitRecord r;
    r.A = 0.9f, r.J = 300.0f, r.height = 20.0f, r.snr = 20.0f;
    const std::vector<float> tau = defaultDelays;
    const Precision exact = peakPrecision(
        r, 1, TrialDesign{tau, std::nullopt, NoiseModel(NoiseKind::ReferenceRatios, 0.0)}, 1);
    const Precision recorded = peakPrecision(
        r, 1, TrialDesign{tau, std::nullopt, NoiseModel(NoiseKind::ReferenceRatios, 1.0)}, 1);
    // sqrt(errA^2 + (A / S/N)^2): the reference moves A by its relative noise.
    const double want = std::sqrt(std::pow(exact.errA, 2) + std::pow(0.9 / 20.0, 2));
    EXPECT_NEAR(recorded.errA / want, 1.0, 0.1);
    EXPECT_NEAR(recorded.errJ / exact.errJ, 1.0, 0.05) << "J does not see a common factor";
}
