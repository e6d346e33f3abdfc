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

// The errors of a run on the fixed clock.
SimulationErrors errorsAt(float SN, const std::vector<float> &tau = defaultDelays)
{
    return simulateErrors(SN, 300.0, tau, std::nullopt, fixedClock);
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

// At S/N 100 every trial stays in the linear regime: ERR_A and ERR_J are
// the linear propagation's sigmas, at the default delays and at others.
TEST(ErrorSimulation, AgreesWithLinearErrorPropagation)
{
    const double SN = 100.0;
    const std::vector<std::vector<float>> designs = {
        defaultDelays,
        {0.001f, 0.002f, 0.004f},
        {0.00193f, 0.002988f, 0.004046f, 0.005104f, 0.006162f, 0.00722f}};
    for (const std::vector<float> &tau : designs) {
        const Propagated want = propagatedErrors(1.0, 300.0, SN, tau);
        const SimulationErrors got = errorsAt(static_cast<float>(SN), tau);
        // 1000 trials estimate an RMS to about 1 / sqrt(2000), some 2 per
        // cent; 8 per cent leaves room for that and for the fit's own
        // stopping error.
        EXPECT_NEAR(got.errA / want.errA, 1.0, 0.08)
            << tau.size() << " delays: ERR_A " << got.errA << ", expected " << want.errA;
        EXPECT_NEAR(got.errJ / want.errJ, 1.0, 0.08)
            << tau.size() << " delays: ERR_J " << got.errJ << ", expected " << want.errJ;
        EXPECT_EQ(got.alias, 0.0f);
    }
}

// Six delays over the default range: the same reference peak, known better.
TEST(ErrorSimulation, MoreDelaysShrinkTheErrors)
{
    const std::vector<float> six = {0.00193f, 0.002988f, 0.004046f, 0.005104f, 0.006162f, 0.00722f};
    const SimulationErrors three = errorsAt(20.0f), more = errorsAt(20.0f, six);
    EXPECT_LT(more.errA, 0.8 * three.errA);
    EXPECT_LT(more.errJ, 0.8 * three.errJ);
}

// The -err run prints the summary of the trials its --seed gives: the
// same numbers as the simulation run in process on that clock.
TEST(ErrorSimulation, CommandLineRunPrintsTheSummaryOfItsSeed)
{
    const RunResult r = runKova(
        {"kova", "-err", "20", "--seed", "1765400000", "-tab", "/nonexistent/never-opened.tab"});
    EXPECT_EQ(r.status, 0);
    char *text = nullptr;
    size_t size = 0;
    std::FILE *out = open_memstream(&text, &size);
    printSimulationSummary(out, 20.0f, errorsAt(20.0f));
    std::fclose(out);
    const std::string want(text, size);
    std::free(text);
    EXPECT_EQ(r.out, want);
}

}  // namespace
