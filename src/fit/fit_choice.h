// Which fit a peak gets: the classic fit or the global J search, chosen by
// the delays and the window, the same in every mode (the table, --mc's
// trials, -err beyond its classic line, the planner).
#ifndef KOVA_FIT_CHOICE_H
#define KOVA_FIT_CHOICE_H

#include <cstddef>
#include <optional>

#include "fit/fit.h"
#include "fit/j_window.h"
#include "fit/peak_fit.h"

// The window the global J search runs in for `delays` delays: the one given
// (--j-range), else the default from four delays on; none (the classic fit)
// for three delays without one.
std::optional<JWindow> searchWindow(std::size_t delays, const std::optional<JWindow> &given);

// The search in `window` where there is one and it finds a J, else the
// classic fit; always with J >= 0, the sign carried by A (the experiment
// measures no sign of J: a negative peak is (-A, J), never (A, -J)).
PeakFit peakFitFor(const FitData &data, const std::optional<JWindow> &window);

#endif
