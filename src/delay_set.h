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

#endif
