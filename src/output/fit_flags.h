// Why a fit needs a second look, in words a picture shows beside it.
#ifndef KOVA_FIT_FLAGS_H
#define KOVA_FIT_FLAGS_H

#include <string>

#include "fit/fit_table.h"

// Above this share of Monte Carlo fits in another minimum of J a fit is
// flagged.
constexpr float flaggedAlias = 0.05f;

// The flags of one fit at `points` delays; `precision` is null without the
// Monte Carlo. A fit is flagged for its alias share when it is above 5 %,
// and for its chi2 when a chi2 that large has a probability below
// mismatchProbability (fit_quality.h) under the table's noise.
struct FitFlags {
    bool alias = false;
    bool chi2 = false;
    bool any() const { return alias || chi2; }
};
FitFlags flagsOf(const FitRecord &r, const Precision *precision, int points);

// "alias 7.2 %": the share as the report's ALIAS column writes it.
std::string aliasWords(float alias);

// "chi2 0.371, 1 dof" and, for a flagged fit, "chi2 18.3, 6 dof, p < 0.001":
// chi2 to three digits with its degrees of freedom; empty where the fit has
// no chi2 (NaN: no -noise).
std::string chi2Words(const FitRecord &r, int points, bool flagged);

#endif
