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
// whatever the noise: none (empty `what`) when there is no such design
// fault, else what it is. Two such faults are told:
// - every delay a multiple of one step d: sin(PI J k d) is the same curve
//   (with A of either sign) at J, 2m / d - J and J + 2m / d for every
//   whole m; the fault names the J's of the window whose partner lies in
//   it too, e.g. "every delay is a multiple of 1.5 ms, so J from 633 to 700
//   Hz and 1333 - J fit alike", with `share` the part of the window they
//   cover;
// - a shortest delay of 1 / (2 lo) or more: every J of the window has then
//   turned past half a period before the first point, which no J
//   experiment records and delays ten times too long give (share 1).
struct DesignFault {
    std::string what;
    double share = 0.0;
};
DesignFault delayDesignFault(const std::vector<float> &tau, double lo, double hi);

// Delays whose scale cannot measure any J of the window `lo` to `hi` Hz,
// whatever the noise: "" for delays that can, else why not.
// - Too short: where PI hi tau_max is below maxLinearPhase radians, every
//   J's sine over the delays is a straight line through zero to a few
//   parts in a thousand, and A J is all the points measure.
// - Too long: where the fastest sine runs through more than maxWindowPeriods
//   periods across the window ((hi - lo) tau_max / 2), every J has others
//   a few hertz away that fit as well.
// Milliseconds given as seconds, and delays a million times too short or
// too long, are such scales; a --j-range of J's that suit them is not.
constexpr double maxLinearPhase = 0.1;
constexpr double maxWindowPeriods = 100.0;
std::string delayScaleProblem(const std::vector<float> &tau, double lo, double hi);

// The power of 1000 that puts the longest delay between 1 ms and 1 s: the
// likely unit slip (1e-3 for milliseconds given as seconds); 1 when the
// delays have no set of at least 3 distinct values to measure.
double likelyUnitFactor(const std::vector<float> &tau);

// Below this share of the window a fold is a note rather than a warning.
constexpr double smallFoldShare = 0.2;

#endif
