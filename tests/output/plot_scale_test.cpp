// The pictures' ticks and their labels, for ranges of any size and sign.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "output/plot_scale.h"

namespace {

// Each case's ticks stay inside [lo, hi]: for -0.35..1.2 the step is 0.5, so -0.5 falls below lo
// and the first tick is 0.
TEST(TickValues, StepsOfOneTwoOrFiveTimesAPowerOfTen)
{
    const struct {
        double lo, hi;
        std::vector<double> ticks;
    } cases[] = {
        {0.0, 10.0, {0, 2, 4, 6, 8, 10}},
        {0.0, 8.3, {0, 2, 4, 6, 8}},
        {-0.35, 1.2, {0, 0.5, 1.0}},
        {-5e7, 1e8, {-5e7, 0, 5e7, 1e8}},
        {299.0, 301.0, {299.0, 299.5, 300.0, 300.5, 301.0}},
    };
    for (const auto &c : cases) {
        const std::vector<double> got = tickValues(c.lo, c.hi);
        // ASSERT stops the test on a count mismatch, so the loop below never indexes c.ticks past
        // its end.
        ASSERT_EQ(got.size(), c.ticks.size()) << c.lo << " " << c.hi;
        // The tolerance scales with the range, e.g. 1e-9 * 1.5e8 = 0.15 for -5e7..1e8, but 1e-8
        // for 0..10.
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.ticks[i], 1e-9 * std::fabs(c.hi - c.lo)) << c.lo << " " << c.hi;
    }
}

TEST(TickValues, NoneForAnEmptyOrEndlessRange)
{
    // Each range here has hi <= lo or a bound that is infinite or NaN.
    for (const auto &range : {std::pair<double, double>{1.0, 1.0},
                              {2.0, 1.0},
                              {0.0, INFINITY},
                              {NAN, 1.0},
                              {-INFINITY, INFINITY}})
        EXPECT_TRUE(tickValues(range.first, range.second).empty()) << range.first;
}

// digits counts significant digits: 12345.678 at 6 gives 12345.7, and 1.234e-5 at 3 gives 1.23e-5.
TEST(CompactNumber, ExponentsWithoutPadding)
{
    const struct {
        double v;
        int digits;
        const char *text;
    } cases[] = {{-5e7, 3, "-5e7"},        {1e8, 3, "1e8"},           {1.234e-5, 3, "1.23e-5"},
                 {0.25, 3, "0.25"},        {12345.678, 6, "12345.7"}, {0.0, 3, "0"},
                 {-2.5e-12, 3, "-2.5e-12"}};
    for (const auto &c : cases)
        EXPECT_EQ(compactNumber(c.v, c.digits), c.text) << c.v;
}

// Two significant digits of the error, also where rounding adds a digit;
// the value to the same place, never as "-0"; without a finite error above
// 0 the value keeps the given digits.
TEST(RoundedToError, ErrorToTwoDigitsValueToTheSamePlace)
{
    // In {374.532, 9.96}, rounding the error to two digits gives 10, so the value is rounded to
    // units, 375, not to tenths.
    const struct {
        double value, error;
        const char *shown, *errorShown;
    } cases[] = {
        {374.532, 0.0123, "374.532", "0.012"}, {374.532, 1.86, "374.5", "1.9"},
        {374.532, 12.3, "375", "12"},          {374.532, 150.0, "370", "150"},
        {374.532, 9.96, "375", "10"},          {0.95623, 0.0995, "0.96", "0.10"},
        {-0.004, 0.96, "0.00", "0.96"},        {-1234.0, 2500.0, "-1200", "2500"},
        {INFINITY, 1.2, "inf", "1.2"},         {NAN, 1.2, "nan", "1.2"},
        {374.532, NAN, "374.532", "nan"},      {374.532, 0.0, "374.532", "0.000"},
        {374.532, -1.0, "374.532", "-1.000"},  {374.532, INFINITY, "374.532", "inf"},
    };
    for (const auto &c : cases) {
        // The 3 only shows in the last four cases, where the error is not finite and above 0: the
        // value stays 374.532 and a finite error gets three decimals.
        const Rounded r = roundedToError(c.value, c.error, 3);
        EXPECT_EQ(r.value, c.shown) << c.value << " " << c.error;
        EXPECT_EQ(r.error, c.errorShown) << c.value << " " << c.error;
    }
}

}  // namespace
