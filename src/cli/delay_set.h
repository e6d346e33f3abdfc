// Delays that cannot make a series: A and J are two unknowns, so the delays
// must take at least three different values (repeats, replicate spectra,
// are welcome besides); and the delays of one experiment lie within a
// factor of 10^4 of each other, so a wider span has a delay in the wrong
// unit or a typing slip in it.
#ifndef KOVA_DELAY_SET_H
#define KOVA_DELAY_SET_H

#include <string>
#include <vector>

// The smallest number of distinct delays, and the largest ratio of the
// longest delay to the shortest.
constexpr int minDistinctDelays = 3;
constexpr double maxDelaySpan = 1e4;

// "" for a usable set of delays (each finite and above 0), else why not,
// e.g. "2 distinct delays; A and J need at least 3".
std::string delaySetProblem(const std::vector<float> &tau);

// Delays that leave J ambiguous in the search window `lo` to `hi` Hz
// whatever the noise: "" when there is no such design fault, else what it
// is, e.g. "every delay is a multiple of 2 ms, so J and 1000 - J fit
// alike". Two such faults are told:
// - every delay a multiple of one step d: sin(PI J k d) is the same curve
//   (with A of the other sign) at J and 2 / d - J, and the step is long
//   enough (d >= 1 / hi) for both to lie in the window;
// - a shortest delay of 1 / (2 lo) or more: every J of the window has then
//   turned past half a period before the first point, which no J
//   experiment records and delays ten times too long give.
std::string delayDesignProblem(const std::vector<float> &tau, double lo, double hi);

#endif
