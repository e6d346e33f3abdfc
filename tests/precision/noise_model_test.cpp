// The noise model of each kind of table against the spectra it stands for:
// the trials' points against the spread that raw intensities with noise
// NOISE give after the kind's division, and chi2 of fits to simulated
// spectra against its degrees of freedom.
#include "precision/noise_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "cli/settings.h"
#include "fit/fit_choice.h"
#include "precision/design.h"
#include "precision/fit_quality.h"

namespace {

// The variance of grand(1): that of the raised cosine, (1/3 - 2/pi^2), over
// 0.36^2.
const double unitVariance = (1.0 / 3.0 - 2.0 / (M_PI * M_PI)) / (0.36 * 0.36);

struct DrawCase {
    const char *name;
    NoiseModel model;
    double height, snr;
};

// To first order in the noise, with m_k the curve and s = pointSigma:
// values in HEIGHT's units vary by s^2 and independently; ratios to the first
// spectrum Z_k = (m_k + s u_k) / (m_0 + s u_0) by s^2 (1 + m_k^2 / m_0^2) / m_0^2,
// with covariance s^2 m_1 m_2 / m_0^4; ratios to a reference
// (m_k + s u_k) / (1 + F s u_R) by s^2 (1 + F^2 m_k^2), covariance
// F^2 s^2 m_1 m_2.
TEST(TrialPoints, SpreadAsTheKindsDivisionOfNoisyRawIntensities)
{
    const std::vector<float> tau = defaultDelays;
    const double A = 0.8, J = 300.0;
    const DrawCase cases[] = {
        {"height units", NoiseModel(NoiseKind::HeightUnits), 5e4, -25.0},
        {"first ratios", NoiseModel(NoiseKind::FirstRatios), 5e4, 25.0},
        {"first ratios of a negative peak", NoiseModel(NoiseKind::FirstRatios), -5e4, -25.0},
        {"reference recorded as the series", NoiseModel(NoiseKind::ReferenceRatios, 1.0), 5e4,
         25.0},
        {"reference with four times the scans", NoiseModel(NoiseKind::ReferenceRatios, 0.5), 5e4,
         25.0},
        {"exact reference", NoiseModel(NoiseKind::ReferenceRatios, 0.0), 5e4, 25.0},
    };
    double m[3];
    for (int k = 0; k < 3; ++k)
        m[k] = A * std::sin(PI * J * tau[k]);
    for (const DrawCase &c : cases) {
        SCOPED_TRACE(c.name);
        const PeakNoise peak{A, J, c.height, c.snr};
        const double s2 = std::pow(pointSigma(c.model.kind, peak, tau, 0), 2) * unitVariance;
        double var[3], cov12;
        const double F2 = c.model.referenceNoise * c.model.referenceNoise;
        switch (c.model.kind) {
        case NoiseKind::HeightUnits:
            var[0] = var[1] = var[2] = s2;
            cov12 = 0.0;
            break;
        case NoiseKind::FirstRatios:
            var[0] = 0.0;
            for (int k = 1; k < 3; ++k)
                var[k] = s2 * (1.0 + m[k] * m[k] / (m[0] * m[0])) / (m[0] * m[0]);
            cov12 = s2 * m[1] * m[2] / std::pow(m[0], 4);
            break;
        default:
            for (int k = 0; k < 3; ++k)
                var[k] = s2 * (1.0 + F2 * m[k] * m[k]);
            cov12 = F2 * s2 * m[1] * m[2];
        }
        const int trials = 40000;
        Generator g;
        double sum[3] = {}, sum2[3] = {}, sum12 = 0;
        float points[3];
        for (int i = 0; i < trials; ++i) {
            g.seed(static_cast<std::uint32_t>(i + 1));
            drawTrialPoints(c.model, peak, tau, &g, points);
            if (c.model.kind == NoiseKind::FirstRatios) {
                ASSERT_EQ(points[0], 1.0f) << "the first spectrum divided by itself";
            }
            for (int k = 0; k < 3; ++k) {
                sum[k] += points[k];
                sum2[k] += static_cast<double>(points[k]) * points[k];
            }
            sum12 += static_cast<double>(points[1]) * points[2];
        }
        double mean[3], got[3];
        for (int k = 0; k < 3; ++k) {
            mean[k] = sum[k] / trials;
            got[k] = sum2[k] / trials - mean[k] * mean[k];
        }
        // A noisy divisor d (relative variance v) raises the mean by
        // 1 / (1 + x) ~ 1 - x + x^2: a factor 1 + v.
        double divisor = 1.0, v = 0.0;
        if (c.model.kind == NoiseKind::FirstRatios)
            divisor = m[0], v = s2 / (m[0] * m[0]);
        else if (c.model.kind == NoiseKind::ReferenceRatios)
            v = F2 * s2;
        for (int k = 0; k < 3; ++k) {
            const double want =
                k == 0 && c.model.kind == NoiseKind::FirstRatios ? 1.0 : m[k] / divisor * (1.0 + v);
            EXPECT_NEAR(mean[k], want, 4.0 * std::sqrt(var[k] / trials) + 1e-9) << "point " << k;
            if (var[k] > 0.0) {
                EXPECT_NEAR(got[k] / var[k], 1.0, 0.04) << "point " << k;
            }
        }
        const double correlation =
            (sum12 / trials - mean[1] * mean[2]) / std::sqrt(var[1] * var[2]);
        EXPECT_NEAR(correlation, cov12 / std::sqrt(var[1] * var[2]), 0.03);
    }
}

TEST(TrialPoints, AreNotANumberWithoutANoiseLevel)
{
    Generator g;
    float points[3] = {};
    for (const double snr : {0.0, double(INFINITY), double(NAN)}) {
        drawTrialPoints(NoiseModel(NoiseKind::HeightUnits), PeakNoise{1, 300, 1e5, snr},
                        defaultDelays, &g, points);
        EXPECT_TRUE(std::isnan(points[0]) && std::isnan(points[2])) << snr;
    }
}

// A table of each kind made from simulated spectra (Gaussian noise NOISE on
// every raw intensity, the reference's too), fitted as the table mode fits:
// chi2 of the fit averages N - 2 and its 0.1 % tail flags about 0.1 %.
struct Chi2Case {
    NoiseKind kind;
    std::vector<float> tau;
};

class ChiSquareOfSimulatedSpectra : public testing::TestWithParam<Chi2Case> {};

TEST_P(ChiSquareOfSimulatedSpectra, AveragesItsDegreesOfFreedom)
{
    const Chi2Case &c = GetParam();
    const int n = static_cast<int>(c.tau.size());
    const std::optional<JWindow> window = searchWindow(c.tau.size(), std::nullopt);
    std::mt19937 rng(17);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::uniform_real_distribution<double> Jd(150.0, 450.0), Hd(20.0, 60.0), sign(-1.0, 1.0);
    const int peaks = 3000;
    double sum = 0.0;
    for (int i = 0; i < peaks; ++i) {
        const double J = Jd(rng);
        const double H = (sign(rng) < 0.0 ? -1.0 : 1.0) * Hd(rng);  // NOISE = 1
        std::vector<double> I;
        for (const float t : c.tau)
            I.push_back(H * std::sin(PI * J * t) + noise(rng));
        const double R = H + noise(rng);
        const double divisor = c.kind == NoiseKind::HeightUnits   ? 1.0
                               : c.kind == NoiseKind::FirstRatios ? I[0]
                                                                  : R;
        std::vector<float> a;
        for (const double v : I)
            a.push_back(static_cast<float>(v / divisor));
        const double height = c.kind == NoiseKind::ReferenceRatios ? R : I[0];
        const FitData data{c.tau.data(), a.data(), n};
        const PeakFit fit = peakFitFor(data, window);
        sum += chiSquare(data, c.kind, PeakNoise{fit.A, fit.J, height, height});
    }
    const double dof = fitDegreesOfFreedom(n);
    // The mean of 3000 chi2 values of dof degrees of freedom has a spread of
    // sqrt(2 dof / 3000).
    EXPECT_NEAR(sum / peaks, dof, 4.0 * std::sqrt(2.0 * dof / peaks) + 0.03 * dof)
        << noiseKindName(c.kind) << " at " << n << " delays";
}

const std::vector<float> eight = evenDelays(8, DelayRange{0.00193f, 0.012f});

INSTANTIATE_TEST_SUITE_P(Kinds, ChiSquareOfSimulatedSpectra,
                         testing::Values(Chi2Case{NoiseKind::FirstRatios, defaultDelays},
                                         Chi2Case{NoiseKind::FirstRatios, eight},
                                         Chi2Case{NoiseKind::ReferenceRatios, defaultDelays},
                                         Chi2Case{NoiseKind::ReferenceRatios, eight},
                                         Chi2Case{NoiseKind::HeightUnits, defaultDelays},
                                         Chi2Case{NoiseKind::HeightUnits, eight}),
                         [](const testing::TestParamInfo<Chi2Case> &i) {
                             std::string name = noiseKindName(i.param.kind);
                             for (char &ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name + "_at_" + std::to_string(i.param.tau.size());
                         });

}  // namespace
