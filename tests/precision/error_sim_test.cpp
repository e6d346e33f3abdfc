// The -err Monte Carlo run, with the clock fixed by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fixtures.h"
#include "output/report.h"
#include "precision/error_sim.h"
#include "propagation.h"
#include "run_kova.h"

namespace {

// The summary line of a run on the fixed clock.
std::string runSE(float SN, const std::vector<float> &tau = defaultDelays)
{
    char *text = nullptr;
    size_t size = 0;
    std::FILE *out = open_memstream(&text, &size);
    printSimulationSummary(out, SN, simulateErrors(SN, 300.0, tau, std::nullopt, fixedClock));
    std::fclose(out);
    const std::string line(text, size);
    std::free(text);
    return line;
}

struct Errors {
    double A, J;
};

Errors parse(const std::string &line)
{
    Errors e{};
    float sn;
    EXPECT_EQ(std::sscanf(line.c_str(), "S/N: %f ERR_A: %lf ERR_J: %lf", &sn, &e.A, &e.J), 3)
        << line;
    return e;
}

// A summary line is exactly what the format makes of the numbers it shows.
bool isSummaryLine(const std::string &line)
{
    double sn, errA, errJ;
    if (std::sscanf(line.c_str(), "S/N: %lf ERR_A: %lf ERR_J: %lf", &sn, &errA, &errJ) != 3)
        return false;
    char again[200];
    std::snprintf(again, sizeof again, "S/N: %7.2f    ERR_A: %8.3f    ERR_J: %8.3f\n", sn, errA,
                  errJ);
    return line == again;
}

TEST(ErrorSimulation, SummaryLineHasItsFormat)
{
    const std::string line = runSE(20.0f);
    EXPECT_TRUE(isSummaryLine(line)) << line;
    EXPECT_EQ(line.substr(0, 12), "S/N:   20.00");
}

// Trial k draws from the clock's reading plus k, whatever ran before it:
// the run one second later repeats all but the first trial, one place on.
TEST(ErrorSimulation, EachTrialDrawsFromTheClockPlusItsNumber)
{
    std::vector<float> now, later;
    simulateErrors(
        20.0f, 300.0, defaultDelays, std::nullopt, [] { return std::time_t{1000}; }, &now);
    simulateErrors(
        20.0f, 300.0, defaultDelays, std::nullopt, [] { return std::time_t{1001}; }, &later);
    ASSERT_EQ(now.size(), static_cast<std::size_t>(simulationTrials));
    ASSERT_EQ(later.size(), now.size());
    for (std::size_t k = 1; k < now.size(); ++k)
        ASSERT_TRUE(sameBits(now[k], later[k - 1])) << "trial " << k + 1;
    EXPECT_FALSE(sameBits(now.front(), later.back()));
}

TEST(ErrorSimulation, AgreesWithLinearErrorPropagation)
{
    const double SNR = 100.0;
    const Propagated want = propagatedErrors(1.0, 300.0, SNR);
    const double wantA = want.errA, wantJ = want.errJ;

    const Errors got = parse(runSE(static_cast<float>(SNR)));
    // 1000 trials estimate an RMS to about 1 / sqrt(2000), some 2 per cent;
    // 8 per cent leaves room for that and for the fit's own stopping error.
    EXPECT_NEAR(got.A / wantA, 1.0, 0.08) << "ERR_A observed " << got.A << ", expected " << wantA;
    EXPECT_NEAR(got.J / wantJ, 1.0, 0.08) << "ERR_J observed " << got.J << ", expected " << wantJ;
}

TEST(ErrorSimulation, DelaysChangeTheResult)
{
    EXPECT_NE(parse(runSE(20.0f)).J, parse(runSE(20.0f, {0.001f, 0.002f, 0.004f})).J);
}

// Six delays over the default range: the same reference peak, known better.
TEST(ErrorSimulation, MoreDelaysShrinkTheErrors)
{
    const std::vector<float> six = {0.00193f, 0.002988f, 0.004046f, 0.005104f, 0.006162f, 0.00722f};
    const Errors three = parse(runSE(20.0f)), more = parse(runSE(20.0f, six));
    EXPECT_LT(more.A, 0.8 * three.A);
    EXPECT_LT(more.J, 0.8 * three.J);
}

TEST(ErrorSimulation, NegativeRatioPrintedWithItsSign)
{
    EXPECT_EQ(runSE(-20.0f).substr(0, 20), "S/N:  -20.00    ERR_");
}

TEST(ErrorSimulation, CommandLineRunPrintsOneSummaryLine)
{
    const RunResult r = runKova({"kova", "-err", "20", "-tab", "/nonexistent/never-opened.tab"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(isSummaryLine(r.out)) << r.out;
}

}  // namespace
