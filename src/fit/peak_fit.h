// One peak's fit: the classic fit or the global J search, chosen by the
// delays and the window, the same in every mode (the table, --mc's trials,
// -err beyond its classic line, the planner).
#ifndef KOVA_PEAK_FIT_H
#define KOVA_PEAK_FIT_H

#include <cstddef>
#include <optional>

#include "fit/fit.h"
#include "fit/j_window.h"

// A peak's fitted curve A sin(PI J tau) and its RMS deviation from the
// peak's own intensities.
struct PeakFit {
    float A = 0.0f;
    float J = 0.0f;
    float rms = 0.0f;
    bool refit = false;  // a normalised fit replaced the plain one
};

// The fit a simplex run reached, with F there as its RMS.
PeakFit fitOfRun(const SimplexRun &run);

// (-A, -J) is the same curve as (A, J), with the same F to the bit (sin is
// odd and negation exact): the fit on the branch whose J has the sign of
// `J` (unchanged when either J is zero).
PeakFit onBranchOf(PeakFit fit, float J);

// The window the global J search runs in for `delays` delays: the one given
// (--j-range), else the default from four delays on; none (the classic fit)
// for three delays without one.
std::optional<JWindow> searchWindow(std::size_t delays, const std::optional<JWindow> &given);

// The search in `window` where there is one and it finds a J, else the
// classic fit.
PeakFit peakFitFor(const FitData &data, const std::optional<JWindow> &window);

#endif
