// The table mode's fit at three delays: the classic fit where the noise
// allows it, to the bit; the global J search's where the classic fit misses
// the points and another J of the window matches them; and the Monte Carlo
// trials fitted exactly as the table mode fits the same points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "fit/classic_fit.h"
#include "fit/fit_choice.h"
#include "fit/peak_fit.h"
#include "fit/sine_model.h"
#include "fixtures.h"
#include "precision/error_sim.h"
#include "precision/noise.h"
#include "precision/noise_checked_fit.h"
#include "run_kova.h"
#include "series_table.h"

namespace {

const std::vector<float> threeSixTen = {0.003f, 0.006f, 0.010f};
const std::vector<float> twoNineFiveThreeNineOne = {0.0029f, 0.0053f, 0.0091f};
const double noNoise = std::numeric_limits<double>::infinity();

PointNoise referenceAt(double snr)
{
    return PointNoise{NoiseKind::ReferenceRatios, 1.0, snr};
}

TEST(NoiseCheckedFit, KeepsOrReplacesTheClassicFit)
{
    const struct {
        const char *what;
        Points points;
        PointNoise noise;
        bool kept;  // the classic fit, to the bit
        double J;   // else the J reported, to 0.5 Hz
    } cases[] = {
        {"missing the points by far, at 3, 6 and 10 ms", modelPoints(1.0, 150.0, threeSixTen),
         referenceAt(100.0), false, 150.0},
        {"missing them at the planner's 2.9, 5.3 and 9.1 ms",
         modelPoints(1.0, 120.0, twoNineFiveThreeNineOne), referenceAt(100.0), false, 120.0},
        {"values in HEIGHT's units", modelPoints(-3e4, 180.0, threeSixTen),
         PointNoise{NoiseKind::HeightUnits, 2e4, 50.0}, false, 180.0},
        {"matching the noise at the default delays", modelPoints(1.0, 300.0), referenceAt(20.0),
         true, 0.0},
        {"no noise known (no -noise)", modelPoints(1.0, 150.0, threeSixTen), referenceAt(noNoise),
         true, 0.0},
        {"a -noise far below the points' noise: no J matches it either",
         Points{defaultDelays, {1.0f, -1.0f, 1.0f}}, referenceAt(1e4), true, 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const FitData data = c.points.data();
        const PeakFit classic = classicFit(data);
        const PeakFit fit = noiseCheckedFit(data, classic, std::nullopt, c.noise);
        if (c.kept) {
            EXPECT_TRUE(sameBits(fit.J, classic.J) && sameBits(fit.A, classic.A) &&
                        sameBits(fit.rms, classic.rms));
        } else {
            EXPECT_GT(std::fabs(classic.J - c.J), 100.0);  // the fault the check mends
            EXPECT_NEAR(fit.J, c.J, 0.5);
        }
    }
}

TEST(NoiseCheckedFit, AFitOfTheSearchWindowIsLeftAsItIs)
{
    const Points p = modelPoints(1.0, 150.0, threeSixTen);
    const PeakFit given = classicFit(p.data());
    const PeakFit fit = noiseCheckedFit(p.data(), given, defaultJWindow, referenceAt(100.0));
    EXPECT_TRUE(sameBits(fit.J, given.J));
}

// At the default delays the classic fit sends J = 560 Hz to 432 Hz, far
// outside the noise of an S/N of 100: the table reports the search's J and
// says so on standard error; a peak the classic fit gets right is untouched.
TEST(NoiseCheckedFit, TheTableSaysWhichFitsTookTheSearchesJ)
{
    const SeriesPeak wrong = modelPeak("1", 1.0, 560.0, 100.0);
    const SeriesPeak right = modelPeak("2", 1.0, 300.0, 100.0);
    TempDir dir;
    const std::string path =
        dir.write("t.ser", seriesTable(withSeries(columns3d, 3), {wrong, right}));
    const RunResult r = runKova({"kova", "-tab", path, "-noise", "35"});
    EXPECT_EQ(r.status, 0);
    const std::string lines = r.out;
    const std::size_t second = lines.find('\n') + 1;
    EXPECT_NE(lines.substr(0, second).find("J:   560.0"), std::string::npos) << lines;
    EXPECT_EQ(lines.substr(second), reportLine("2", 0, right)) << lines;
    EXPECT_EQ(r.err.rfind("Note: 1 of 2 fits took the J of the search from 50 to 700 Hz", 0), 0u)
        << r.err;
}

// The J's of a TSV report, in its order.
std::vector<float> reportedJ(const std::string &tsv)
{
    std::vector<float> J;
    std::istringstream in(tsv);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string field;
        for (int column = 0; column < 8 && std::getline(fields, field, '\t'); ++column)
            if (column == 7)
                J.push_back(std::strtof(field.c_str(), nullptr));
    }
    return J;
}

std::string exactly(float v)
{
    char s[32];
    std::snprintf(s, sizeof s, "%.9g", static_cast<double>(v));
    return s;
}

// -err's trials at delays given as a long option are fitted as the table
// mode fits the same points: a table of the trials' intensities (ratios to a
// reference whose HEIGHT over -noise is the S/N) reports the trials' J's.
TEST(NoiseCheckedFit, SimulationAndTableModeFitTheSamePointsAlike)
{
    const struct {
        std::vector<float> tau;
        double J;
        float SN;
    } cases[] = {
        {threeSixTen, 150.0, 20.0f},
        {defaultDelays, 300.0, 5.0f},
        {twoNineFiveThreeNineOne, 420.0, 10.0f},
    };
    constexpr int trials = 40;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.J);
        std::vector<float> fittedJ;
        const SimulatedPeak peak{c.J, NoiseKind::ReferenceRatios, TrialFitting::AsTable};
        simulateErrors(c.SN, peak, c.tau, searchWindow(c.tau, std::nullopt), fixedClock, &fittedJ);
        std::vector<SeriesPeak> peaks;
        Generator g;
        for (int k = 1; k <= trials; ++k) {
            g.seed(static_cast<std::uint32_t>(fixedClock()) + static_cast<std::uint32_t>(k));
            SeriesPeak p;
            p.assignment = std::to_string(k);
            p.height = exactly(c.SN);
            for (const float t : c.tau)
                p.intensities.push_back(exactly(noisyIntensity(1.0, c.J, t, grand(c.SN, &g))));
            peaks.push_back(p);
        }
        TempDir dir;
        const std::string path =
            dir.write("trials.ser", seriesTable(withSeries(columns3d, 3), peaks));
        std::vector<std::string> argv = {
            "kova",  "-tab", path, "-noise", "1", "--intensities", "reference-ratios",
            "--tsv", "-tau"};
        for (const float t : c.tau)
            argv.push_back(exactly(t));
        const RunResult r = runKova(argv);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<float> J = reportedJ(r.out);
        ASSERT_EQ(J.size(), static_cast<std::size_t>(trials));
        for (int k = 0; k < trials; ++k)
            EXPECT_TRUE(sameBits(J[k], fittedJ[k]))
                << "trial " << k + 1 << ": " << J[k] << " " << fittedJ[k];
    }
}

}  // namespace
