// The global J search: known answers at long and many delays, the grid
// against a brute-force scan, and where the classic fit stays.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "fit/classic_fit.h"
#include "fit/fit_choice.h"
#include "fit/j_search.h"
#include "fit/peak_fit.h"
#include "fit/sine_model.h"
#include "fixtures.h"
#include "precision/design.h"
#include "propagation.h"

namespace {

std::vector<float> evenly(int n, double lo, double hi)
{
    return evenDelays(n, DelayRange{static_cast<float>(lo), static_cast<float>(hi)});
}

struct Design {
    const char *name;
    std::vector<float> tau;
};

const std::vector<Design> longDesigns = {
    {"four up to 7.22 ms", evenly(4, 0.00193, 0.00722)},
    {"five up to 12 ms", evenly(5, 0.00193, 0.012)},
    {"eight up to 12 ms", evenly(8, 0.00193, 0.012)},
    {"twelve up to 12 ms", evenly(12, 0.00193, 0.012)},
    {"sixteen up to 15 ms", evenly(16, 0.00193, 0.015)},
    {"uneven, unsorted", {0.012f, 0.00193f, 0.0065f, 0.0031f, 0.0099f, 0.0047f}},
};

const std::optional<JWindow> byDefault = searchWindow(8, std::nullopt);

}  // namespace

// Noise-free peaks come back at their J whatever the design, the sign or the
// scale (the classic fit's single start (1.1, 260) takes J = 129, 147 and
// 183 Hz at eight delays up to 12 ms to 397, 407 and 304 Hz).
TEST(GlobalFit, NoiseFreePeaksComeBackAtTheirJ)
{
    for (const Design &d : longDesigns)
        for (const double J : {100.0, 129.0, 147.0, 183.0, 260.0, 333.3, 471.0, 600.0})
            for (const double A : {1e-3, -0.8, 1.0, 37.5, -4.2e5, 1e8}) {
                const Points p = modelPoints(A, J, d.tau);
                const PeakFit fit = peakFitFor(p.data(), byDefault);
                EXPECT_NEAR(fit.J, J, 2e-3 * J / 100.0) << d.name << " A " << A << " J " << J;
                EXPECT_NEAR(fit.A / A, 1.0, 1e-4) << d.name << " A " << A << " J " << J;
                EXPECT_FALSE(fit.refit);
            }
}

// The J with the least RSS in the window by a scan every 0.2 Hz.
double scannedJ(const FitData &data, JWindow w)
{
    double best = w.lo;
    for (double j = w.lo; j <= w.hi; j += 0.2)
        if (profileMeanSquare(data, j) < profileMeanSquare(data, best))
            best = j;
    return best;
}

// With noise, the fit lands within 4 sigma_J of the truth on every peak of a
// fixed population where a scan of the whole window does (at four and five
// delays some peaks at 5 % noise have a better minimum elsewhere: the data
// themselves are ambiguous there).
TEST(GlobalFit, NoisyPeaksLandWhereAScanOfTheWindowLands)
{
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> Jd(100.0, 600.0), logA(-3.0, 8.0);
    std::normal_distribution<double> gauss(0.0, 1.0);
    for (const Design &d : longDesigns) {
        int missed = 0;
        for (int i = 0; i < 100; ++i) {
            const double J = Jd(rng);
            const double A = (i % 2 ? -1.0 : 1.0) * std::pow(10.0, logA(rng));
            const double sigma = 0.05 * std::fabs(A);
            Points p = modelPoints(A, J, d.tau);
            for (float &a : p.a)
                a = static_cast<float>(a + sigma * gauss(rng));
            const PeakFit fit = onBranchOf(peakFitFor(p.data(), byDefault), 1.0f);
            const double limit = 4.0 * linearSigmaJ(A, J, d.tau, sigma);
            const bool scanRight = std::fabs(scannedJ(p.data(), *byDefault) - J) <= limit;
            missed += scanRight && !(std::fabs(fit.J - J) <= limit);
        }
        EXPECT_EQ(missed, 0) << d.name;
    }
}

// The grid and its narrowing find the least RSS that a scan every 0.01 Hz
// finds, to well within a grid step.
TEST(GlobalFit, BestWindowJMatchesABruteForceScan)
{
    std::mt19937 rng(7);
    std::normal_distribution<double> gauss(0.0, 0.2);
    const std::vector<float> tau = evenly(6, 0.00193, 0.015);
    for (const double J : {120.0, 250.0, 410.0, 590.0}) {
        Points p = modelPoints(1.0, J, tau);
        for (float &a : p.a)
            a = static_cast<float>(a + gauss(rng));
        const JWindow w{50.0f, 700.0f};
        double bruteJ = w.lo;
        for (double j = w.lo; j <= w.hi; j += 0.01)
            if (profileMeanSquare(p.data(), j) < profileMeanSquare(p.data(), bruteJ))
                bruteJ = j;
        EXPECT_NEAR(bestWindowJ(p.data(), w), bruteJ, 0.02) << J;
    }
}

// A window given keeps the search inside it: a peak at 450 Hz searched in
// 100-300 Hz ends at the best J there, not at 450.
TEST(GlobalFit, SearchStaysInTheWindowGiven)
{
    const Points p = modelPoints(1.0, 450.0, evenly(8, 0.00193, 0.012));
    const double J = bestWindowJ(p.data(), JWindow{100.0f, 300.0f});
    EXPECT_GE(J, 100.0);
    EXPECT_LE(J, 300.0);
}

// Three delays without a window keep the classic fit to the bit; a window, or
// a fourth delay, brings the search.
TEST(GlobalFit, ClassicFitStaysAtThreeDelaysWithoutAWindow)
{
    EXPECT_FALSE(searchWindow(3, std::nullopt).has_value());
    ASSERT_TRUE(searchWindow(4, std::nullopt).has_value());
    EXPECT_EQ(searchWindow(4, std::nullopt)->lo, defaultJWindow.lo);
    EXPECT_EQ(searchWindow(4, std::nullopt)->hi, defaultJWindow.hi);
    const std::optional<JWindow> given = searchWindow(3, JWindow{0.0f, 1000.0f});
    ASSERT_TRUE(given.has_value());
    EXPECT_EQ(given->hi, 1000.0f);

    for (const double J : {150.0, 290.0, 420.0})
        for (const double A : {0.9, -3.0e6}) {
            const Points p = modelPoints(A, J);
            const PeakFit a = peakFitFor(p.data(), std::nullopt), b = classicFit(p.data());
            EXPECT_TRUE(sameBits(a.A, b.A) && sameBits(a.J, b.J) && sameBits(a.rms, b.rms));
        }
}

// Data with nothing to search with give no search fit: the peak then gets
// the classic fit, whose RMS is F at its A and J, and a NaN or an infinity
// among the intensities shows in that RMS rather than in a finite number.
TEST(GlobalFit, DataWithNothingToSearchGiveNoSearchFit)
{
    const std::vector<float> tau = evenly(5, 0.002, 0.01);
    const struct {
        const char *what;
        std::vector<float> a;
        bool finiteRms;
    } cases[] = {
        {"zeros", {0, 0, 0, 0, 0}, true},
        {"negative zeros", {-0.0f, -0.0f, -0.0f, -0.0f, -0.0f}, true},
        {"a NaN", {1, NAN, 0.5f, 0.2f, 0.1f}, false},
        {"an infinity", {1, INFINITY, 0.5f, 0.2f, 0.1f}, false},
        {"a minus infinity", {1, 0.5f, -INFINITY, 0.2f, 0.1f}, false},
    };
    for (const auto &c : cases) {
        const FitData data{tau.data(), c.a.data(), 5};
        EXPECT_FALSE(searchFit(data, *byDefault).has_value()) << c.what;
        const PeakFit fit = peakFitFor(data, byDefault);
        EXPECT_EQ(std::isfinite(fit.rms), c.finiteRms) << c.what << ": " << fit.rms;
        EXPECT_TRUE(sameBits(fit.rms, F(Params{fit.A, fit.J}, data))) << c.what;
    }
}

// Delays all equal: the points are one value, met exactly by a curve the
// search finds (J >= 0, in the window), whatever the sign of the peak.
TEST(GlobalFit, EqualDelaysGiveACurveThroughTheCommonValue)
{
    const std::vector<float> same(5, 0.004f);
    for (const double A : {1.0, -2.5e4}) {
        const Points p = modelPoints(A, 300.0, same);
        const std::optional<PeakFit> fit = searchFit(p.data(), *byDefault);
        ASSERT_TRUE(fit.has_value()) << A;
        EXPECT_GE(fit->J, 0.0f);
        EXPECT_LE(fit->J, byDefault->hi);
        EXPECT_TRUE(sameBits(fit->rms, F(Params{fit->A, fit->J}, p.data())));
        EXPECT_LT(fit->rms, 1e-5 * std::fabs(p.a[0]))
            << "A " << A << ": " << fit->A << " sin(PI " << fit->J << " tau)";
    }
}

// At a J where every sine vanishes (500 Hz at delays of 4, 6, 8 and 12 ms)
// s.s is rounding noise; the profile there is the data's own mean square,
// not a spurious dip the search could take for a minimum.
TEST(GlobalFit, ProfileWhereEverySineVanishesIsTheDatasOwn)
{
    const std::vector<float> tau = {0.004f, 0.006f, 0.008f, 0.012f};
    const Points p = modelPoints(1.0, 290.0, tau);
    double meanSquare = 0.0;
    for (const float a : p.a)
        meanSquare += static_cast<double>(a) * a / 4.0;
    EXPECT_NEAR(profileMeanSquare(p.data(), 500.0), meanSquare, 1e-12);
    EXPECT_NEAR(peakFitFor(p.data(), byDefault).J, 290.0, 0.01);
}
