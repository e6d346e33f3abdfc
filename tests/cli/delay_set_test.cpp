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
// of 50 to 700 Hz, and designs that do not.
TEST(DelaySet, NamesDesignsThatFoldJ)
{
    const struct {
        std::vector<float> tau;
        const char *problem;
    } cases[] = {
        {{0.00193f, 0.00373f, 0.00722f}, ""},
        {{0.00193f, 0.002988f, 0.004046f, 0.005104f, 0.006162f, 0.00722f}, ""},
        {{0.002f, 0.004f, 0.006f, 0.008f},
         "every delay is a multiple of 2 ms, so J and 1000 - J fit alike; move a delay off that "
         "grid"},
        {{0.001f, 0.002f, 0.003f, 0.004f}, ""},  // folds at 2000 - J, beyond the window
        {{0.0193f, 0.0373f, 0.0722f},
         "the shortest delay is 19.3 ms, past half a period of every J in the window; are the "
         "delays ten times too long?"},
        {{0.004f, 0.004f, 0.004f}, ""},  // refused elsewhere, not named twice
    };
    for (const auto &c : cases)
        EXPECT_EQ(delayDesignProblem(c.tau, 50.0, 700.0), c.problem) << c.tau.front();
    EXPECT_EQ(delayDesignProblem({0.002f, 0.004f, 0.006f, 0.008f}, 50.0, 400.0), "")
        << "a window that does not reach the fold";
}
