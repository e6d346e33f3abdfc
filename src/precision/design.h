// Choosing delays before the experiment: N delays within a range that give
// the smallest worst error of J over a range of J, without aliases.
//
// Designs are ranked by linear propagation, which takes microseconds where
// a Monte Carlo run takes a second. For a peak A = 1 at J with noise of
// standard deviation sigma on every intensity, the model's derivatives
//   a_k = sin(PI J tau_k),   j_k = PI tau_k cos(PI J tau_k)
// give sigma_J = sigma sqrt(a.a / (a.a j.j - (a.j)^2)). Aliases are ranked by
// the distance d from the peak's own intensities to the nearest curve of
// another minimum of the fit's window (sqrt of the least RSS outside the
// basin of J): noise of size sigma prefers that curve with a probability
// near Phi(-d / (2 sigma)). A design is acceptable when d >= aliasMargin
// sigma at every J; of the acceptable ones the one with the smallest worst
// sigma_J is best. The Monte Carlo then confirms the winner's ALIAS.
#ifndef KOVA_DESIGN_H
#define KOVA_DESIGN_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "fit/j_window.h"
#include "precision/delay_range.h"

// d / sigma asked of every J: Phi(-3) = 0.13 % of trials for the nearest
// alias alone, leaving room below 1 % for the others and for the curvature
// the linear picture ignores.
constexpr double aliasMargin = 6.0;

// What a design must serve.
struct DesignGoal {
    int n;                   // delays to place
    std::vector<double> Js;  // the J values, Hz
    float SN;                // the error simulation's S/N
    JWindow reach;           // the J the fit can land on (its search window)
    // Where the shortest delay must lie, if anywhere in particular.
    std::optional<DelayRange> firstDelay = std::nullopt;
};

// The first spectrum is the one every ratio is taken to: its delay tau0
// keeps every J of [lo, hi] at half its amplitude or more,
// |sin(PI J tau0)| >= 0.5, when tau0 lies in [1 / (6 lo), 5 / (6 hi)].
// Where that is empty (hi > 5 lo), the gap [5 / (6 hi), 1 / (6 lo)] between
// the delays that serve lo and those that serve hi, where both ends of the
// scan lose least. Either within `range` (clamped to its nearer end when
// outside it): the first delays a design may have.
DelayRange firstDelayRange(JWindow scan, DelayRange range);

// The J's at which a first delay tau0 leaves less than half the amplitude.
std::vector<double> weakenedValues(float tau0, const std::vector<double> &Js);

// The J values a design is ranked on: those of a scan of the same range
// with a step of at most maxRankedStep (a coarser scan would let aliases in
// between its J's), all of them up to maxRankedValues, else that many
// spread evenly over them, the ends kept. sigma_J and the alias distance
// change over tens of Hz, and the search's time grows with the number of
// J's.
constexpr float maxRankedStep = 10.0f;
constexpr std::size_t maxRankedValues = 61;
std::vector<double> rankedValues(const std::vector<double> &Js);

// A design's rank: first how far it falls short of the alias margin at its
// worst J (in units of sigma; 0 when acceptable), then its worst sigma_J.
struct LinearScore {
    double shortfall;
    double worstErrJ;  // Hz
};
bool isBetter(const LinearScore &a, const LinearScore &b);

// The score of any design.
LinearScore linearScore(const std::vector<float> &tau, const DesignGoal &goal);

// The delays a design may use: round steps (1, 2 or 5 times a power of ten
// seconds) over the range, some 200 of them, each the float of its decimal.
std::vector<float> candidateDelays(DelayRange range);

// N delays spread evenly over the range: its ends, and between them the
// floats of six-digit decimals.
std::vector<float> evenDelays(int n, DelayRange range);

// Coordinate descent over the candidates from the even spread and from
// `starts` - 1 random designs (a fixed sequence, so the result does not
// change from run to run): each delay in turn moves to the candidate that
// improves the score most, until no move improves it. The distinct local
// optima, best first, delays in increasing order. `progress` (if set) is
// told the number of starts finished.
std::vector<std::vector<float>> rankedDesigns(const DesignGoal &goal,
                                              const std::vector<float> &candidates, int starts,
                                              const std::function<void(int)> &progress = nullptr);

// The time, seconds, rankedDesigns takes per design it scores, measured on
// a few scores of the even spread with the tables of the candidates built
// once, as the search builds them.
double secondsPerScore(const DesignGoal &goal, const std::vector<float> &candidates);

#endif
