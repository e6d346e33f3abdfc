// The error simulation across J: the J values of a scan, the seeds of each
// J, and the rows against linear propagation (where no trial aliases) and
// against a small Monte Carlo of the test's own (where trials do).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fit/fit_choice.h"
#include "fit/peak_fit.h"
#include "fixtures.h"
#include "output/report.h"
#include "precision/basin.h"
#include "precision/j_scan.h"
#include "precision/noise.h"
#include "propagation.h"

namespace {

// One case of scanValues: a scan window, its step, and the J values expected from LO up to HI in
// order.
struct ValuesCase {
    JWindow scan;
    float step;
    std::vector<double> want;
};

TEST(ScanValues, FromLoToHiInSteps)
{
    // The second case ends on 125 because 130 would pass HI; the last case is a single step,
    // giving just LO and HI.
    const ValuesCase cases[] = {
        {{100.0f, 140.0f}, 10.0f, {100, 110, 120, 130, 140}},
        {{100.0f, 125.0f}, 10.0f, {100, 110, 120, 125}},  // HI where the steps miss it
        {{1.0f, 2.0f}, 0.25f, {1, 1.25, 1.5, 1.75, 2}},
        {{100.0f, 100.5f}, 0.5f, {100, 100.5}},
    };
    for (const ValuesCase &c : cases)
        EXPECT_EQ(scanValues(c.scan, c.step), c.want) << c.scan.lo << "," << c.scan.hi;
    // A step that is not a binary fraction still ends on HI, once.
    const std::vector<double> tenths = scanValues({0.1f, 0.7f}, 0.1f);
    ASSERT_EQ(tenths.size(), 7u);
    EXPECT_EQ(tenths.back(), static_cast<double>(0.7f));
    // (480 - 120) / 10 + 1 = 37 values, HI included.
    EXPECT_EQ(scanValues({120.0f, 480.0f}, 10.0f).size(), 37u);
    // About a billion values, so scanValues returns none at all rather than a partial list.
    EXPECT_TRUE(scanValues({1.0f, 1e6f}, 0.001f).empty()) << "too many to run";
}

TEST(ScanSeed, OwnSeedForEveryJAndBase)
{
    std::set<std::uint32_t> seeds;
    // Three bases times 37 J's go into a set; a size of 111 means no two pairs share a seed, and a
    // repeated call gives the same seed.
    for (const std::uint64_t base : {0u, 1u, 2u})
        for (const double J : scanValues({120.0f, 480.0f}, 10.0f))
            seeds.insert(scanSeed(base, J));
    EXPECT_EQ(seeds.size(), 3u * 37u);
    EXPECT_EQ(scanSeed(7, 300.0), scanSeed(7, 300.0));
}

const std::vector<float> sixShort = {0.00193f,  0.002988f, 0.004046f,
                                     0.005104f, 0.006162f, 0.00722f};
const std::vector<float> sixLong = {0.0015f, 0.0036f, 0.0057f, 0.0078f, 0.0099f, 0.012f};

// The seed comes from the base and J, not from J's place in the list: 300 Hz alone and 300 Hz
// second in a scan give the same bits, while base 6 gives other trials.
TEST(ScanErrors, AJDrawsTheSameTrialsInEveryScan)
{
    const auto alone = scanErrors(10.0f, {300.0}, sixShort, defaultJWindow, 5);
    const auto among = scanErrors(10.0f, {200.0, 300.0}, sixShort, defaultJWindow, 5);
    EXPECT_TRUE(sameBits(alone[0].e.errJ, among[1].e.errJ));
    EXPECT_TRUE(sameBits(alone[0].e.errA, among[1].e.errA));
    EXPECT_FALSE(sameBits(alone[0].e.errJ,
                          scanErrors(10.0f, {300.0}, sixShort, defaultJWindow, 6)[0].e.errJ))
        << "another base, other trials";
}

// Where no trial leaves the basin, ERR_J is the linear propagation's
// sigma_J: 1000 trials estimate an RMS to some 2 %, and at S/N 10 the
// model's curvature adds a few per cent more.
TEST(ScanErrors, AgreeWithLinearPropagationWhereNothingAliases)
{
    // 120 to 480 in steps of 40 gives ten J's; at least eight of them must have no aliased trial
    // to be compared.
    const std::vector<double> Js = scanValues({120.0f, 480.0f}, 40.0f);
    const auto rows = scanErrors(10.0f, Js, sixShort, defaultJWindow, 1);
    int compared = 0;
    for (const ScanRow &r : rows) {
        // Rows with any aliased trial are skipped, since linear propagation does not describe
        // them.
        if (r.e.alias != 0.0f)
            continue;
        const double want = linearSigmaJ(1.0, r.J, sixShort, simulationNoise(10.0f));
        EXPECT_NEAR(r.e.errJ / want, 1.0, 0.1) << "J " << r.J << ": " << r.e.errJ << " Hz";
        ++compared;
    }
    EXPECT_GE(compared, 8);
}

// The test's own trials: raised-cosine noise by rejection from another
// generator, fitted by the table fit, counted outside the basin.
double ownAliasShare(double J, const std::vector<float> &tau, float SN, int trials)
{
    // A fixed seed and a generator of another kind than the one scanErrors uses, so any agreement
    // does not come from shared random numbers.
    std::mt19937_64 g(12345);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    // Rejection sampling: b is uniform on [-1, 1] and is kept with probability cos^2(PI b / 2),
    // which gives a raised-cosine density; accepted values are divided by 0.36 S/N.
    auto noise = [&] {
        for (;;) {
            const double b = u(g), keep = 0.5 * (u(g) + 1.0);
            if (keep <= std::pow(std::cos(M_PI / 2 * b), 2))
                return b / (0.36 * SN);
        }
    };
    // A trial counts as outside when its fitted J, after onBranchOf, leaves the basin of the true
    // J at these delays.
    const Basin basin = basinOf(J, tau);
    int outside = 0;
    std::vector<float> a(tau.size());
    for (int t = 0; t < trials; ++t) {
        for (size_t k = 0; k < tau.size(); ++k)
            a[k] = static_cast<float>(std::sin(M_PI * J * tau[k]) + noise());
        const FitData data{tau.data(), a.data(), static_cast<int>(tau.size())};
        if (!inBasin(onBranchOf(peakFitFor(data, defaultJWindow), 1.0f).J, J, basin))
            ++outside;
    }
    return static_cast<double>(outside) / trials;
}

TEST(ScanErrors, AliasShareAgreesWithAMonteCarloOfOurOwn)
{
    const std::vector<double> Js = {380.0, 420.0, 450.0};
    const auto rows = scanErrors(10.0f, Js, sixLong, defaultJWindow, 1);
    for (const ScanRow &r : rows) {
        const double own = ownAliasShare(r.J, sixLong, 10.0f, 2000);
        // p has a floor of 0.005 so the tolerance stays above zero when the test's own share is
        // tiny.
        const double p = std::max(own, 0.005);
        // Four standard errors of the difference of two binomial shares from 1000 and 2000 trials;
        // at p = 0.05 this is 4 * sqrt(0.0475 * 0.0015), about 0.034.
        const double tolerance = 4.0 * std::sqrt(p * (1 - p) * (1.0 / 1000 + 1.0 / 2000));
        EXPECT_GT(own, 0.01) << "J " << r.J << " aliases";
        EXPECT_NEAR(r.e.alias, own, tolerance) << "J " << r.J;
    }
}

std::string printed(const std::vector<ScanRow> &rows, bool tsv)
{
    char *text = nullptr;
    size_t size = 0;
    // open_memstream collects the output in a heap buffer; text and size are valid only after
    // fclose, and the buffer is freed once it has been copied.
    std::FILE *out = open_memstream(&text, &size);
    if (tsv) {
        writeScanTsvHeader(out, false);
        writeScanTsvRows(out, rows);
    } else {
        printScanRows(out, rows);
    }
    std::fclose(out);
    const std::string s(text, size);
    std::free(text);
    return s;
}

TEST(ScanRows, TextAndTsv)
{
    // The text form prints 0.0625 with three decimals as 0.062 and the alias as a percentage; the
    // TSV form writes the float 0.072 with nine significant digits, 0.0719999969.
    const std::vector<ScanRow> rows = {{150.0, {0.0625f, 2.5f, 0.0f}},
                                       {152.5, {0.125f, 41.25f, 0.072f}},
                                       {155.0, {NAN, NAN, NAN}}};
    EXPECT_EQ(printed(rows, false),
              "J:   150.00    ERR_A:    0.062    ERR_J:    2.500    ALIAS:   0.0%\n"
              "J:   152.50    ERR_A:    0.125    ERR_J:   41.250    ALIAS:   7.2%\n"
              "J:   155.00    ERR_A:      nan    ERR_J:      nan    ALIAS:   nan%\n");
    EXPECT_EQ(printed(rows, true), "J\terr_A\terr_J\talias\n"
                                   "150\t0.0625\t2.5\t0\n"
                                   "152.5\t0.125\t41.25\t0.0719999969\n"
                                   "155\tnan\tnan\tnan\n");
    // The NaN row does not become the worst value: the largest finite ERR_J, 41.25, is returned.
    EXPECT_EQ(worstErrJ(rows), 41.25);
    EXPECT_FLOAT_EQ(worstAlias(rows), 0.072f);
}

}  // namespace
