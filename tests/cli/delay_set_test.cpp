// Delays that make a series: three distinct values at least, within a
// factor of 10^4.
#include "cli/delay_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DelaySet, RefusesTooFewDistinctDelaysAndTooWideASpan)
{
    const struct {
        std::vector<float> tau;
        std::string problem;
    } cases[] = {
        {{0.00193f, 0.00373f, 0.00722f}, ""},
        // Replicate spectra at a delay are welcome.
        {{0.002f, 0.002f, 0.004f, 0.004f, 0.008f, 0.008f}, ""},
        {{0.001f, 0.001f, 0.001f}, "1 distinct delay; A and J need at least 3"},
        {{1e-30f, 1e-30f, 1e-29f}, "2 distinct delays; A and J need at least 3"},
        {{0.004f, 0.002f, 0.004f, 0.002f}, "2 distinct delays; A and J need at least 3"},
        // A span of 8000 is still one series; one over 10^4 is not.
        {{0.000125f, 0.5f, 1.0f}, ""},
        {{0.00009f, 0.5f, 1.0f},
         "the longest delay is 1.11e+04 times the shortest; one series spans at most 10^4"},
        {{1e-30f, 0.002f, 0.004f},
         "the longest delay is 4e+27 times the shortest; one series spans at most 10^4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tau.front());
        EXPECT_EQ(delaySetProblem(c.tau), c.problem);
    }
}

}  // namespace

// Designs that leave J ambiguous whatever the noise, in the default window
// of 50 to 700 Hz, and designs that do not: the J's named, and the part of
// the window they cover.
TEST(DelaySet, NamesDesignsThatFoldJ)
{
    const struct {
        std::vector<float> tau;
        const char *what;
        double share;
    } cases[] = {
        {{0.00193f, 0.00373f, 0.00722f}, "", 0.0},
        {{0.00193f, 0.002988f, 0.004046f, 0.005104f, 0.006162f, 0.00722f}, "", 0.0},
        {{0.002f, 0.004f, 0.006f, 0.008f},
         "every delay is a multiple of 2 ms, so J from 300 to 700 Hz and 1000 - J fit alike",
         400.0 / 650.0},
        // Six delays from 1.5 ms on a 1.5 ms grid: only the top of the window.
        {{0.0015f, 0.003f, 0.0045f, 0.006f, 0.0075f, 0.009f},
         "every delay is a multiple of 1.5 ms, so J from 633 to 700 Hz and 1333 - J fit alike",
         (1400.0 - 2.0 / 0.0015) / 650.0},
        // A 4 ms grid folds twice and shifts once within the window.
        {{0.004f, 0.008f, 0.012f},
         "every delay is a multiple of 4 ms, so J from 50 to 450 Hz and 500 - J, J from 50 to "
         "200 Hz and J + 500, J from 300 to 700 Hz and 1000 - J fit alike",
         1.0},
        {{0.001f, 0.002f, 0.003f, 0.004f}, "", 0.0},  // folds at 2000 - J, beyond the window
        {{0.0193f, 0.0373f, 0.0722f},
         "the shortest delay is 19.3 ms, past half a period of every J in the window; are the "
         "delays ten times too long?",
         1.0},
        {{0.004f, 0.004f, 0.004f}, "", 0.0},  // refused elsewhere, not named twice
    };
    for (const auto &c : cases) {
        const DesignFault fault = delayDesignFault(c.tau, 50.0, 700.0);
        EXPECT_EQ(fault.what, c.what) << c.tau.front();
        EXPECT_NEAR(fault.share, c.share, 1e-3) << c.tau.front();
    }
    EXPECT_EQ(delayDesignFault({0.002f, 0.004f, 0.006f, 0.008f}, 50.0, 400.0).what, "")
        << "a window that does not reach the fold";
    EXPECT_EQ(delayDesignFault({0.0015f, 0.003f, 0.0045f, 0.006f}, 50.0, 600.0).what, "")
        << "a --j-range below 633 Hz leaves the 1.5 ms grid nothing to fold";
}
