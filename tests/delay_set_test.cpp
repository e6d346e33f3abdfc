// Delays that make a series: three distinct values at least, within a
// factor of 10^4.
#include "delay_set.h"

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
