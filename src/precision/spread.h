// A robust error bar for the Monte Carlo: half the width of the central 68.2%
// of the trials. For normally distributed values it is their standard
// deviation (the 0.159 and 0.841 quantiles are the mean -/+ 0.9986 sd), but a
// few trials that fell into another minimum far away do not move it, as they
// move an RMS deviation.
#ifndef KOVA_SPREAD_H
#define KOVA_SPREAD_H

#include <vector>

// (v[h] - v[l]) / 2 over the values sorted ascending, with 1-based ranks
//   l = round(0.159 n), h = round(0.841 n), each held to 1..n,
// rounding halves up (n = 1000: ranks 159 and 841). Computed in double and
// rounded to float once. NaN for no values.
//
// Non-finite values sort to the ends, NaN above +inf, so that they are never
// taken for a middle value: a few of them shift the ranks as the same number
// of extreme finite values would, and once they reach rank l or h the
// spread is +inf or NaN (inf - inf, or NaN itself), never a finite figure.
float centralSpread(std::vector<double> values);

#endif
