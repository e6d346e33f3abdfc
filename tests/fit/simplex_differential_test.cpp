// The program's simplex, which evaluates F once per new point, against the
// reference rendering that evaluates F wherever the algorithm reads a vertex's
// value. Over many cases drawn widely the two must agree bit for bit.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fit/fit.h"
#include "fixtures.h"
#include "reference_simplex.h"

namespace {

// Values that stress the comparisons: zeros of both signs, ties, extremes,
// subnormals, infinities and NaN.
const float specials[] = {0.0f,
                          -0.0f,
                          1.0f,
                          -1.0f,
                          0.5f,
                          1.1f,
                          260.0f,
                          300.0f,
                          1e-30f,
                          -1e-30f,
                          1e30f,
                          -1e30f,
                          FLT_MAX,
                          -FLT_MAX,
                          FLT_MIN,
                          FLT_TRUE_MIN,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};

class Draw {
public:
    explicit Draw(unsigned seed) : rng_(seed) {}

    float uniform(float lo, float hi)
    {
        return std::uniform_real_distribution<float>(lo, hi)(rng_);
    }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    float special() { return specials[pick(sizeof specials / sizeof specials[0])]; }
    // Mostly ordinary values of the given scale; one in `rare` a special
    // one, and as often a value of any magnitude.
    float wide(float lo, float hi, int rare = 10)
    {
        const int k = pick(rare);
        if (k == 0)
            return special();
        if (k == 1)
            return std::ldexp(uniform(-1.0f, 1.0f), pick(250) - 125);
        return uniform(lo, hi);
    }

private:
    std::mt19937 rng_;
};

struct Case {
    float taus[3];
    float data[3];
    float start[3];
};

// Values far from the usual scale (delays of any size, data of 1e4 and
// more, starts at huge J) often run to the cap of 500000 iterations, which
// takes the reference rendering half a second; their rates are set so that a
// shard holds a handful of such cases.
Case drawCase(Draw &d)
{
    Case c;
    const double J = d.uniform(200.0f, 400.0f);
    const double A = d.uniform(-3.0f, 3.0f);
    const bool realistic = d.pick(3) == 0;
    for (int k = 0; k < 3; ++k) {
        c.taus[k] = d.pick(2) ? defaultDelays[k] : d.wide(0.0f, 0.02f, 400);
        c.data[k] =
            realistic
                ? static_cast<float>(A * std::sin(PI * J * c.taus[k]) + d.uniform(-0.3f, 0.3f))
                : d.wide(-5.0f, 5.0f, 150);
    }
    if (d.pick(20) == 0)
        c.data[2] = c.data[1] = c.data[0];  // ties everywhere
    c.start[0] = d.uniform(-1.0f, 1.0f);
    c.start[1] = d.pick(2) ? 1.1f : d.wide(-3.0f, 3.0f, 200);
    c.start[2] = d.pick(2) ? 260.0f : d.wide(0.0f, 600.0f, 200);
    return c;
}

FitData dataOf(const Case &c)
{
    return FitData{c.taus, c.data, 3};
}

bool sameBits(const float *x, const float *y, int n)
{
    return std::memcmp(x, y, n * sizeof(float)) == 0;
}

std::string describe(const Case &c)
{
    char s[400];
    std::snprintf(s, sizeof s, "tau %a %a %a data %a %a %a start %a %a", c.taus[0], c.taus[1],
                  c.taus[2], c.data[0], c.data[1], c.data[2], c.start[1], c.start[2]);
    return s;
}

// What one run leaves: the parameter vector, the RMS, and its counters.
struct Outcome {
    float P[3];
    float rms = -1.0f;
    long iterations = 0;
    long evaluations = 0;
};

Outcome runProgram(const Case &c)
{
    Outcome r;
    std::memcpy(r.P, c.start, sizeof r.P);
    const SimplexRun run = simplex(dataOf(c), Params{c.start[1], c.start[2]});
    r.P[0] = c.start[0];
    r.P[1] = run.at.A;
    r.P[2] = run.at.J;
    r.rms = run.rms;
    r.iterations = run.iterations;
    r.evaluations = run.evaluations;
    return r;
}

Outcome runReference(const Case &c)
{
    Outcome r;
    std::memcpy(r.P, c.start, sizeof r.P);
    ReferenceStats stats;
    referenceSimplex(r.P, &r.rms, dataOf(c), &stats);
    r.iterations = stats.iterations;
    r.evaluations = stats.evaluations;
    return r;
}

testing::AssertionResult sameRun(const Case &c, const Outcome &got, const Outcome &want)
{
    if (!sameBits(got.P, want.P, 3) || !sameBits(&got.rms, &want.rms, 1) ||
        got.iterations != want.iterations)
        return testing::AssertionFailure()
               << describe(c) << "\n  program " << got.P[1] << ' ' << got.P[2] << " rms " << got.rms
               << " after " << got.iterations << "\n  reference " << want.P[1] << ' ' << want.P[2]
               << " rms " << want.rms << " after " << want.iterations;
    return testing::AssertionSuccess();
}

// Each shard draws its own cases, so ctest can run the shards side by side.
class SimplexDifferential : public testing::TestWithParam<unsigned> {};

TEST_P(SimplexDifferential, MatchesReferenceRenderingBitForBit)
{
    constexpr int casesPerShard = 2500;
    Draw d(GetParam());
    long cachedEvals = 0;
    long referenceEvals = 0;
    for (int i = 0; i < casesPerShard; ++i) {
        const Case c = drawCase(d);
        const Outcome cached = runProgram(c), reference = runReference(c);
        ASSERT_TRUE(sameRun(c, cached, reference));
        ASSERT_LE(cached.evaluations, reference.evaluations) << describe(c);
        cachedEvals += cached.evaluations;
        referenceEvals += reference.evaluations;
    }
    EXPECT_LT(cachedEvals * 2.5, static_cast<double>(referenceEvals))
        << "cached " << cachedEvals << " evaluations against " << referenceEvals;
}

INSTANTIATE_TEST_SUITE_P(Shards, SimplexDifferential, testing::Values(1u, 2u, 3u, 4u));

// A peak in the raw units of a spectrum (amplitude 1e4 to 1e7, either sign,
// a little noise) fitted from the table mode's start: the absolute stopping
// rule often cannot end such a fit, and the run goes round a cycle until
// the cap.
Case drawRawPeak(Draw &d)
{
    Case c;
    const double A = std::pow(10.0, d.uniform(4.0f, 7.0f)) * (d.pick(4) == 0 ? -1.0 : 1.0);
    const double J = d.uniform(150.0f, 450.0f);
    for (int k = 0; k < 3; ++k) {
        c.taus[k] = defaultDelays[k];
        c.data[k] = static_cast<float>(
            A * (std::sin(PI * J * defaultDelays[k]) + d.uniform(-1e-3f, 1e-3f)));
    }
    c.start[0] = 0.0f;
    c.start[1] = 1.1f;
    c.start[2] = 260.0f;
    return c;
}

// Runs that reach the cap, where the program skips whole cycles: the
// reference rendering makes every one of the 500000 iterations (some 170 ms a
// case), and both must still agree to the bit. The full set of 200 cases
// (25 a shard) takes 35 s of CPU, so it runs where KOVA_FULL_DIFFERENTIAL is
// set, as CI sets it; a plain run checks 3 a shard.
int capCasesPerShard()
{
    const char *full = std::getenv("KOVA_FULL_DIFFERENTIAL");
    return full != nullptr && *full != '\0' && *full != '0' ? 25 : 3;
}

class SimplexCapDifferential : public testing::TestWithParam<unsigned> {};

TEST_P(SimplexCapDifferential, SkippingCyclesChangesNothing)
{
    const int cases = capCasesPerShard();
    Draw d(1000u + GetParam());
    int found = 0;
    for (int drawn = 0; found < cases; ++drawn) {
        ASSERT_LT(drawn, 100000) << "too few runs reach the cap";
        const Case c = d.pick(8) == 0 ? drawCase(d) : drawRawPeak(d);
        const Outcome cached = runProgram(c);
        if (cached.iterations < 500000)
            continue;
        ++found;
        const Outcome reference = runReference(c);
        ASSERT_TRUE(sameRun(c, cached, reference));
        EXPECT_LT(cached.evaluations * 100, reference.evaluations)
            << describe(c) << ": the cycle was not skipped";
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, SimplexCapDifferential, testing::Range(1u, 9u));

// At more than three delays a raw peak's fit goes round its cycle to the
// cap as well, and skipping the cycles must change nothing there either.
TEST(SimplexCapDifferentialAtMoreDelays, SkippingCyclesChangesNothing)
{
    Draw d(4321u);
    int found = 0;
    for (int drawn = 0; found < 3; ++drawn) {
        ASSERT_LT(drawn, 20000) << "too few runs reach the cap";
        const int n = 4 + d.pick(5);
        const double A = std::pow(10.0, d.uniform(4.0f, 7.0f)) * (d.pick(4) == 0 ? -1.0 : 1.0);
        const double J = d.uniform(150.0f, 450.0f);
        std::vector<float> tau, y;
        for (int k = 0; k < n; ++k) {
            tau.push_back(0.0015f + 0.0012f * static_cast<float>(k));
            y.push_back(static_cast<float>(A * (std::sin(PI * J * static_cast<double>(tau.back())) +
                                                d.uniform(-1e-3f, 1e-3f))));
        }
        const FitData data{tau.data(), y.data(), n};
        const SimplexRun run = simplex(data, Params{1.1f, 260.0f});
        if (run.iterations < simplexCap)
            continue;
        ++found;
        float P[3] = {0.0f, 1.1f, 260.0f};
        float rms = -1.0f;
        ReferenceStats stats;
        referenceSimplex(P, &rms, data, &stats);
        SCOPED_TRACE(std::to_string(n) + " delays, A " + std::to_string(A) + ", J " +
                     std::to_string(J));
        const float got[3] = {run.at.A, run.at.J, run.rms}, want[3] = {P[1], P[2], rms};
        EXPECT_TRUE(sameBits(got, want, 3));
        EXPECT_EQ(run.iterations, stats.iterations);
        EXPECT_LT(run.evaluations * 100, stats.evaluations) << "the cycle was not skipped";
    }
}

}  // namespace
