// The noise: the generator against random(), whose sequence the classic
// error simulation draws; the raised-cosine distribution; the trial seeds
// against the published test values of their two hashes, pinned outputs,
// and the property they exist for: neighbouring runs, peaks and trials draw
// unrelated noise.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "precision/noise.h"
#include "text/split_mix.h"

namespace {

// glibc's random_r on a 128-byte state, reseeded by srandom_r, gives the
// sequence random() gives after srandom: the -err mode and every thread of
// --mc draw exactly the numbers a run on random() drew.
TEST(Generator, DrawsRandomsSequence)
{
    Generator g;
    for (const unsigned seed : {0u, 1u, 1765400001u, 4294967295u}) {
        srandom(seed);
        g.seed(seed);
        for (int i = 0; i < 5000; ++i)
            ASSERT_EQ(g.next(), random()) << "seed " << seed << " draw " << i;
    }
}

const double rawSd = std::sqrt(1.0 / 3.0 - 2.0 / (M_PI * M_PI));  // of b on [-1, 1]

std::vector<float> draws(float ratio, unsigned seed, int n)
{
    Generator g;
    g.seed(seed);
    std::vector<float> v(n);
    for (float &x : v)
        x = grand(ratio, &g);
    return v;
}

TEST(Grand, RaisedCosineScaledByTheRatio)
{
    const float R = 20.0f;
    const int n = 400000;
    const std::vector<float> v = draws(R, 42, n);
    double sum = 0, sumSq = 0, largest = 0;
    for (float x : v) {
        sum += x;
        sumSq += static_cast<double>(x) * x;
        largest = std::max(largest, std::fabs(static_cast<double>(x)));
    }
    const double mean = sum / n;
    const double sd = std::sqrt(sumSq / n - mean * mean);
    const double expectedSd = rawSd / (0.36 * R);
    EXPECT_NEAR(mean, 0.0, 4.0 * expectedSd / std::sqrt(n));
    EXPECT_NEAR(sd / expectedSd, 1.0, 0.005) << "observed " << sd << ", expected " << expectedSd;
    EXPECT_NEAR(sd * R, 1.0, 0.01) << "close to 1 / R";
    EXPECT_LE(largest, 1.0 / (0.36 * R) * (1 + 1e-6));
    EXPECT_GT(largest, 0.9 / (0.36 * R)) << "the tails are reached";
}

TEST(Grand, NegativeRatioMirrorsThePositiveOne)
{
    const std::vector<float> pos = draws(7.5f, 99, 1000), neg = draws(-7.5f, 99, 1000);
    for (size_t i = 0; i < pos.size(); ++i)
        ASSERT_EQ(neg[i], -pos[i]) << "draw " << i;
}

constexpr std::uint64_t gamma = 0x9e3779b97f4a7c15u;  // SplitMix64's increment

// The first five outputs of SplitMix64 seeded with 1234567, as published with
// the generator's reference implementations.
TEST(SplitMix64, GivesThePublishedSequence)
{
    const std::uint64_t expected[5] = {6457827717110365317u, 3203168211198807973u,
                                       9817491932198370423u, 4593380528125082431u,
                                       16408922859458223821u};
    for (std::uint64_t i = 0; i < 5; ++i)
        EXPECT_EQ(splitMix64(1234567u + i * gamma), expected[i]) << "output " << i;
    EXPECT_EQ(splitMix64(0), 0xe220a8397b1dcdafu);
}

// The FNV-1a 64 test values of the hash's authors, and labels that differ by
// one character or by order.
TEST(LabelKey, GivesThePublishedFnv1aValues)
{
    EXPECT_EQ(labelKey(""), 0xcbf29ce484222325u);
    EXPECT_EQ(labelKey("a"), 0xaf63dc4c8601ec8cu);
    EXPECT_EQ(labelKey("foobar"), 0x85944171f73967e8u);
    EXPECT_EQ(labelKey("G12CA"), 0xfbcbeb90a06cda49u);
    EXPECT_NE(labelKey("G12CA"), labelKey("G12CB"));
    EXPECT_NE(labelKey("K7"), labelKey("7K"));
}

// A run's noise depends on these: any change to the mixing changes every
// --seed run's report, and must be seen.
TEST(TrialSeed, KeepsItsPinnedValues)
{
    struct Case {
        std::uint64_t base, key;
        std::uint32_t trial, seed;
    };
    const Case cases[] = {{0, 0, 0, 595752380u},
                          {0, 0, 1, 791848836u},
                          {1, 0, 0, 2978611956u},
                          {1765400000, 12, 999, 404963600u},
                          {42, 0xfbcbeb90a06cda49u, 7, 461766480u}};
    for (const Case &c : cases)
        EXPECT_EQ(trialSeed(c.base, c.key, c.trial), c.seed)
            << c.base << " " << c.key << " " << c.trial;
}

std::set<std::uint32_t> runSeeds(std::uint64_t base, std::uint64_t key)
{
    std::set<std::uint32_t> seeds;
    for (std::uint32_t k = 0; k < 1000; ++k)
        seeds.insert(trialSeed(base, key, k));
    return seeds;
}

size_t shared(const std::set<std::uint32_t> &a, const std::set<std::uint32_t> &b)
{
    std::vector<std::uint32_t> both;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
    return both.size();
}

// With seeds base + k the runs with bases b and b + 1 shared 999 trials; two
// sets of 1000 random 32-bit seeds share one with a chance of about 2.3e-4.
TEST(TrialSeed, NeighbouringBasesAndKeysShareNoTrials)
{
    const std::uint64_t bases[] = {0, 1, 41, 1765400000, 0xffffffffu, 0xfffffffffffffffeu};
    for (const std::uint64_t base : bases) {
        const auto seeds = runSeeds(base, 3);
        EXPECT_EQ(seeds.size(), 1000u) << base;
        EXPECT_EQ(shared(seeds, runSeeds(base + 1, 3)), 0u) << "base " << base;
        EXPECT_EQ(shared(seeds, runSeeds(base, 4)), 0u) << "key after 3, base " << base;
    }
}

// 100 bases x 50 keys x 1000 trials: n = 5e6 seeds. For n random values out
// of M = 2^32 the expected number of distinct ones is M (1 - (1 - 1/M)^n), so
// about n^2 / 2M = 2910 are repeats, close to Poisson (sd ~54). Five sd
// either way; a seed that ignores or folds together an argument repeats far
// more (one ignored key alone gives 4.9e6).
TEST(TrialSeed, RepeatsOverAGridNoMoreOftenThanRandomSeeds)
{
    std::vector<std::uint32_t> seeds;
    seeds.reserve(5000000);
    for (std::uint64_t base = 1765400000; base < 1765400100; ++base)
        for (std::uint64_t key = 1; key <= 50; ++key)
            for (std::uint32_t k = 0; k < 1000; ++k)
                seeds.push_back(trialSeed(base, key, k));
    std::sort(seeds.begin(), seeds.end());
    const double n = static_cast<double>(seeds.size());
    const double repeats =
        n - static_cast<double>(std::unique(seeds.begin(), seeds.end()) - seeds.begin());
    const double M = 4294967296.0;
    const double expected = n + M * std::expm1(n * std::log1p(-1.0 / M));
    EXPECT_NEAR(repeats, expected, 5.0 * std::sqrt(expected));
}

// Each output bit flips with probability 1/2 when one argument moves by one:
// over 1e5 neighbouring pairs the rate's sd is 0.5 / sqrt(1e5) = 0.0016, and
// 0.01 is six of them. Seeds base + k fail it: their high bits hardly move.
TEST(TrialSeed, EveryBitFlipsHalfTheTimeBetweenNeighbours)
{
    constexpr int pairs = 100000;
    std::array<std::array<int, 32>, 3> flips{};
    for (int i = 0; i < pairs; ++i) {
        const std::uint64_t base = 1765400000u + static_cast<std::uint64_t>(i) * 7919u;
        const std::uint64_t key = static_cast<std::uint64_t>(i % 400);
        const std::uint32_t trial = static_cast<std::uint32_t>(i % 999);
        const std::uint32_t here = trialSeed(base, key, trial);
        const std::uint32_t moved[3] = {trialSeed(base + 1, key, trial),
                                        trialSeed(base, key + 1, trial),
                                        trialSeed(base, key, trial + 1)};
        for (int a = 0; a < 3; ++a) {
            const std::bitset<32> changed(here ^ moved[a]);
            for (int b = 0; b < 32; ++b)
                flips[a][b] += changed[b] ? 1 : 0;
        }
    }
    const char *argument[3] = {"base", "key", "trial"};
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 32; ++b)
            EXPECT_NEAR(flips[a][b] / static_cast<double>(pairs), 0.5, 0.01)
                << argument[a] << " bit " << b;
}

}  // namespace
