// Which fits are flagged and the words that say why.
#include <gtest/gtest.h>

#include <cmath>

#include "output/fit_flags.h"

namespace {

FitRecord withChi2(float chi2)
{
    FitRecord r;
    r.chi2 = chi2;
    return r;
}

}  // namespace

// Alias above 5 % of the trials, and a chi2 with a probability below 0.001
// at the fit's degrees of freedom (10.83 for one, 22.46 for six).
TEST(FitFlags, AliasAboveFivePerCentAndUnlikelyChi2)
{
    const struct {
        float chi2;
        int points;
        float alias;  // NaN: no Monte Carlo
        bool aliasFlag, chi2Flag;
    } cases[] = {
        {0.5f, 3, 0.0f, false, false},   {0.5f, 3, 0.05f, false, false},
        {0.5f, 3, 0.051f, true, false},  {10.5f, 3, NAN, false, false},
        {11.0f, 3, NAN, false, true},    {21.0f, 8, 0.2f, true, false},
        {23.0f, 8, 0.2f, true, true},    {NAN, 8, NAN, false, false},
        {INFINITY, 3, NAN, false, true},
    };
    for (const auto &c : cases) {
        const Precision p{0.1f, 1.0f, c.alias};
        const FitFlags flags =
            flagsOf(withChi2(c.chi2), std::isnan(c.alias) ? nullptr : &p, c.points);
        EXPECT_EQ(flags.alias, c.aliasFlag) << c.chi2 << " " << c.alias;
        EXPECT_EQ(flags.chi2, c.chi2Flag) << c.chi2 << " at " << c.points << " points";
        EXPECT_EQ(flags.any(), c.aliasFlag || c.chi2Flag);
    }
}

TEST(FitFlags, WordsGiveChi2WithItsDegreesOfFreedom)
{
    EXPECT_EQ(aliasWords(0.0723f), "alias 7.2 %");
    EXPECT_EQ(aliasWords(0.0f), "alias 0.0 %");
    EXPECT_EQ(chi2Words(withChi2(0.3714f), 3, false), "chi2 0.371, 1 dof");
    EXPECT_EQ(chi2Words(withChi2(18.34f), 8, true), "chi2 18.3, 6 dof, p < 0.001");
    EXPECT_EQ(chi2Words(withChi2(1234.5f), 64, true), "chi2 1.23e+03, 62 dof, p < 0.001");
    EXPECT_EQ(chi2Words(withChi2(NAN), 3, false), "") << "no -noise, no chi2";
}
