/*
 * Turns a fit's alias share and chi2 into the flags and the words shown beside its picture. The
 * chi2 test and the chi2 words both take their degrees of freedom from the number of delays
 * through fitDegreesOfFreedom.
 */
#include "output/fit_flags.h"

#include <cmath>

#include "precision/fit_quality.h"
#include "text/text.h"

FitFlags flagsOf(const FitRecord &r, const Precision *precision, int points)
{
    FitFlags flags;
    // With a null precision the alias flag stays false.
    flags.alias = precision != nullptr && precision->alias > flaggedAlias;
    flags.chi2 = chiSquareProbability(r.chi2, fitDegreesOfFreedom(points)) < mismatchProbability;
    return flags;
}

std::string aliasWords(float alias)
{
    // The share is stored as a fraction: 0.072 becomes "alias 7.2 %".
    return format("alias %.1f %%", 100.0 * static_cast<double>(alias));
}

std::string chi2Words(const FitRecord &r, int points, bool flagged)
{
    if (std::isnan(r.chi2))
        return "";
    const int dof = fitDegreesOfFreedom(points);
    std::string words = format("chi2 %.3g, %d dof", static_cast<double>(r.chi2), dof);
    if (flagged)
        words += format(", p < %g", mismatchProbability);
    return words;
}
