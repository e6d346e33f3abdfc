// One peak's fit never reports a negative J: (A, J) and (-A, -J) are the
// same curve, and the sign belongs to A, the peak's phase (every CB peak of
// a CBCA(CO)NH spectrum has the sign opposite to its CA peak).
#include "fit/fit_choice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "fixtures.h"
#include "precision/design.h"

namespace {

TEST(PeakFitFor, ReportsJAboveZeroWithTheSignInA)
{
    const std::vector<std::vector<float>> designs = {defaultDelays,
                                                     evenDelays(8, DelayRange{0.00193f, 0.012f})};
    std::mt19937 rng(35);
    std::normal_distribution<double> unit(0.0, 1.0);
    for (const std::vector<float> &tau : designs) {
        const std::optional<JWindow> window = searchWindow(tau.size(), std::nullopt);
        for (const double A : {-3e4, 3e4, -0.8, 0.8, -1e-3, 5e6})
            for (const double J : {150.0, 300.0, 450.0})
                for (const double noise : {0.0, 0.02, 0.1}) {
                    std::vector<float> a;
                    for (const float t : tau)
                        a.push_back(
                            static_cast<float>(A * (std::sin(PI * J * t) + noise * unit(rng))));
                    const PeakFit fit = peakFitFor(
                        FitData{tau.data(), a.data(), static_cast<int>(a.size())}, window);
                    SCOPED_TRACE(testing::Message() << tau.size() << " delays, A " << A << ", J "
                                                    << J << ", noise " << noise);
                    EXPECT_GE(fit.J, 0.0f);
                    if (noise == 0.0) {
                        EXPECT_EQ(fit.A < 0.0f, A < 0.0) << "the peak's sign";
                        EXPECT_NEAR(fit.J, J, 0.25);
                    }
                }
    }
}

}  // namespace
