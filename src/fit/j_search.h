// The global J search: the fit for designs where a single start cannot be
// trusted to find the right minimum (four delays or more, or a window given).
//
// RSS(J), the least residual sum of squares at a fixed J (sine_model.h), is
// scanned over the window on a grid fine enough that none of its
// basins (about 1 / max tau wide) falls between two grid points (but of at
// most 1024 points, which only delays of 0.08 s and more need in the default
// window); the best
// grid minima are narrowed by golden-section search, and the best of them is
// polished by the simplex, on the intensities scaled to 1..2 where its start
// and its 1e-5 rule are the right size. The reported A, J and RMS are the
// simplex's, by the fitting engine's arithmetic.
#ifndef KOVA_J_SEARCH_H
#define KOVA_J_SEARCH_H

#include <optional>

#include "fit/fit.h"
#include "fit/j_window.h"
#include "fit/peak_fit.h"

// The grid's step for these delays, Hz: a twentieth of 1 / max tau.
double searchStep(const FitData &data);

// RSS(J) / N in double on the data as given: the squared RMS of the best fit
// at this J.
double profileMeanSquare(const FitData &data, double J);

// The J in the window (ends included) whose best fit has the least RSS, to
// well within a grid step; NaN when the data have no finite intensity.
double bestWindowJ(const FitData &data, JWindow window);

// The simplex polish from (A*(J), J) at J = bestWindowJ, on the intensities
// scaled to 1..2; A and RMS in the data's own units, J >= 0. None when the
// data have no finite, non-zero intensity to search with.
std::optional<PeakFit> searchFit(const FitData &data, JWindow window);

#endif
