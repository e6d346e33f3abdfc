// The per-peak Monte Carlo against the error simulation of the reference
// peak, against linear error propagation, and across seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "fixtures.h"
#include "precision/error_sim.h"
#include "precision/peak_mc.h"
#include "propagation.h"
#include "run_kova.h"

namespace {

// Values in HEIGHT's units with HEIGHT = A: noise |A| / S/N on every point,
// the error simulation's noise scaled to the peak.
const TrialDesign classicDesign{defaultDelays, std::nullopt, NoiseKind::HeightUnits};

FitRecord peakAt(float A, float J, float snr)
{
    FitRecord r;
    r.A = A;
    r.height = A;
    r.J = J;
    r.snr = snr;
    return r;
}

// The half-width of the central 68 % of 1000 normal trials estimates their
// standard deviation to about 1.1 / sqrt(1000), some 3.5 per cent; 10 per
// cent leaves room for that and for the fit's own stopping error.
constexpr double tolerance = 0.10;

// -err reports RMS deviations, --mc the central 68 %: for the raised-cosine
// noise the latter is some 6 per cent wider for A (about a linear sum of
// three noise values), less for J.
TEST(PeakPrecision, ReferencePeakAgreesWithTheErrorSimulation)
{
    const SimulationErrors reference =
        simulateErrors(100.0f, 300.0, defaultDelays, std::nullopt, fixedClock);
    const Precision p = peakPrecision(peakAt(1.0f, 300.0f, 100.0f), 7, classicDesign, 1);
    EXPECT_NEAR(p.errA / reference.errA, 1.06, tolerance);
    EXPECT_NEAR(p.errJ / reference.errJ, 1.0, tolerance);
    const Propagated want = propagatedSpread(1.0, 300.0, 100.0);
    EXPECT_NEAR(p.errA / want.errA, 1.0, tolerance);
    EXPECT_NEAR(p.errJ / want.errJ, 1.0, tolerance);
    EXPECT_EQ(p.alias, 0.0f) << "at S/N 100 no trial leaves the basin";
    EXPECT_EQ(reference.alias, 0.0f);
    EXPECT_EQ(peakPrecision(peakAt(1.0f, 300.0f, 1000.0f), 7, classicDesign, 1).alias, 0.0f);
}

// Far from 300 Hz the three delays sample the sine elsewhere and J is known
// differently well; the same trials must follow propagation there too, and
// at any scale of A (the noise scales with the peak).
TEST(PeakPrecision, FollowsPropagationAwayFromTheReference)
{
    struct Case {
        float A, J, snr;
    } cases[] = {{1.0f, 200.0f, 100.0f}, {2.5e6f, 420.0f, 100.0f}, {-3.0e4f, 250.0f, 200.0f}};
    const Propagated atReference = propagatedSpread(1.0, 300.0, 100.0);
    for (const Case &c : cases) {
        const Precision p = peakPrecision(peakAt(c.A, c.J, c.snr), 3, classicDesign, 1);
        const Propagated want = propagatedSpread(c.A, c.J, c.snr);
        EXPECT_NEAR(p.errA / want.errA, 1.0, tolerance) << c.J;
        EXPECT_NEAR(p.errJ / want.errJ, 1.0, tolerance) << c.J;
        if (c.J == 200.0f) {
            // Propagation puts J's error at 200 Hz twice that at 300 Hz.
            EXPECT_GT(p.errJ / atReference.errJ, 1.8) << "differs from the reference peak's";
        }
    }
}

TEST(PeakPrecision, NoiseAsLargeAsTheSignalGivesNotANumber)
{
    for (const float snr : {0.0f, 0.5f, -0.99f, INFINITY, -INFINITY, NAN}) {
        EXPECT_FALSE(hasPrecision(snr)) << snr;
        const Precision p = peakPrecision(peakAt(1.0f, 300.0f, snr), 1, classicDesign, 1);
        EXPECT_TRUE(std::isnan(p.errA) && std::isnan(p.errJ) && std::isnan(p.alias)) << snr;
    }
    EXPECT_TRUE(hasPrecision(1.0f));
    EXPECT_TRUE(hasPrecision(-1.0f));
}

// At S/N 4 a fair share of trials at 300 Hz end in another minimum; the
// alias share counts them, and a trial far outside the basin does not
// dominate the error bar (the central 68 %) as it would an RMS.
TEST(PeakPrecision, LowSignalToNoiseShowsAliasing)
{
    const Precision p = peakPrecision(peakAt(1.0f, 300.0f, 4.0f), 1, classicDesign, 1);
    EXPECT_GT(p.alias, 0.01f);
    EXPECT_LT(p.alias, 0.5f);
    const Propagated want = propagatedSpread(1.0, 300.0, 4.0);
    EXPECT_LT(p.errJ, 2.0 * want.errJ);
}

TEST(PeakPrecision, PeaksAndBasesDrawIndependentNoise)
{
    const FitRecord r = peakAt(1.0f, 300.0f, 20.0f);
    const Precision a = peakPrecision(r, 1, classicDesign, 1);
    EXPECT_EQ(std::memcmp(&a,
                          &static_cast<const Precision &>(peakPrecision(r, 1, classicDesign, 1)),
                          sizeof a),
              0)
        << "the same key and base give the same trials";
    EXPECT_NE(a.errJ, peakPrecision(r, 2, classicDesign, 1).errJ) << "another peak";
    EXPECT_NE(a.errJ, peakPrecision(r, 1, classicDesign, 2).errJ) << "another seed";
}

TEST(PeakPrecision, ThreadsGiveTheResultsOfOneThread)
{
    std::vector<FitRecord> records;
    for (int i = 0; i < 9; ++i)
        records.push_back(peakAt((i % 2 ? -1.0f : 1.0f) * std::pow(10.0f, i - 2.0f),
                                 160.0f + 35.0f * i, 10.0f + 7.0f * i));
    FitTable peaks(3);
    const float intensities[3] = {};
    for (size_t i = 0; i < records.size(); ++i)
        peaks.put(Assignment{false, static_cast<int>(i + 1), ""}, records[i], intensities);
    peaks.sortForReport();
    const std::vector<Precision> one = peaksPrecision(peaks, classicDesign, 5, 1);
    std::vector<size_t> progress;
    const std::vector<Precision> four =
        peaksPrecision(peaks, classicDesign, 5, 4, [&](size_t done) { progress.push_back(done); });
    ASSERT_EQ(four.size(), one.size());
    for (size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(std::memcmp(&one[i], &four[i], sizeof one[i]), 0) << "peak " << i;
        EXPECT_EQ(one[i].errJ, peakPrecision(records[i], i + 1, classicDesign, 5).errJ);
    }
    // Progress only grows, and the final count is told once, last.
    ASSERT_FALSE(progress.empty());
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_LT(progress[i - 1], progress[i]);
    EXPECT_EQ(progress.back(), peaks.reported());
}

// One --mc report line, read back.
struct McLine {
    int assignment;
    double snr, A, J, errA, errJ, alias;
};

std::vector<McLine> mcReport(unsigned seed)
{
    const RunResult r = runKova({"kova", "-tab", KOVA_SOURCE_DIR "/examples/cbcaconh-j.tab",
                                 "-noise", "45000", "--mc", "--seed", std::to_string(seed)});
    std::vector<McLine> lines;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
        McLine m{};
        double rms;
        if (std::sscanf(line.c_str(),
                        "Assignment: %d RMS: %lf S/N: %lf A: %lf J: %lf ERR_A: %lf ERR_J: %lf "
                        "ALIAS: %lf%%",
                        &m.assignment, &rms, &m.snr, &m.A, &m.J, &m.errA, &m.errJ, &m.alias) == 8)
            lines.push_back(m);
    }
    return lines;
}

// The error bars of the example's peaks must not swing with the seed, and
// where the peak is clearly in its basin they are what propagation says for
// ratios to a reference (the example's kind): noise 1 / S/N on every ratio,
// and the reference's own on A.
TEST(PeakPrecisionEndToEnd, ExampleErrorBarsAreStableAcrossSeeds)
{
    std::map<int, std::vector<McLine>> bySeed;
    for (unsigned seed = 1; seed <= 7; ++seed)
        for (const McLine &m : mcReport(seed))
            bySeed[m.assignment].push_back(m);
    ASSERT_EQ(bySeed.size(), 7u);
    int differing = 0;
    for (const auto &entry : bySeed) {
        const std::vector<McLine> &runs = entry.second;
        ASSERT_EQ(runs.size(), 7u);
        const auto [lo, hi] =
            std::minmax_element(runs.begin(), runs.end(),
                                [](const McLine &a, const McLine &b) { return a.errJ < b.errJ; });
        for (const McLine &m : runs) {
            if (m.alias < 1.0 && m.snr >= 10.0) {
                const Propagated want = propagatedSpread(m.A, m.J, m.snr, 1.0, 1.0);
                EXPECT_NEAR(m.errA / want.errA, 1.0, tolerance) << entry.first;
                EXPECT_NEAR(m.errJ / want.errJ, 1.0, tolerance) << entry.first;
            }
        }
        EXPECT_LE(hi->errJ / lo->errJ, 1.25) << "assignment " << entry.first;
        differing += runs[0].errJ != runs[1].errJ;
    }
    EXPECT_GE(differing, 5) << "--seed 1 and --seed 2 draw different noise";
}

}  // namespace
