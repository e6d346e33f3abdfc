// Which fit a peak gets: the classic fit or the global J search, chosen by
// the delays and the window, the same in every mode (the table, --mc's
// trials, -err beyond its classic line, the planner).
#ifndef KOVA_FIT_CHOICE_H
#define KOVA_FIT_CHOICE_H

#include <cstddef>
#include <optional>
#include <vector>

#include "fit/fit.h"
#include "fit/j_window.h"
#include "fit/peak_fit.h"

// The window the global J search runs in for `delays` delays: the one given
// (--j-range), else the default from four delays on; none (the classic fit)
// for three delays without one.
std::optional<JWindow> searchWindow(std::size_t delays, const std::optional<JWindow> &given);

// The J's the classic fit must find on exact data for its start to be
// trusted at three delays: the one-bond couplings a CBCA(CO)NH-J series
// measures, every classicTrustStep Hz. At 1.93, 3.73 and 7.22 ms it finds
// every J from 90 to 530 Hz; at 3, 6 and 10 ms it misses 35 % of them.
constexpr JWindow classicTrustRange{100.0f, 500.0f};
constexpr float classicTrustStep = 5.0f;

// Whether the classic fit finds every J of classicTrustRange (to 1 Hz) on
// noise-free intensities sin(PI J tau_k) at these three delays.
bool classicFindsEveryJ(const std::vector<float> &tau);

// searchWindow for these delays: also the default window at three delays
// where the classic fit's start cannot be trusted (classicFindsEveryJ).
std::optional<JWindow> searchWindow(const std::vector<float> &tau,
                                    const std::optional<JWindow> &given);

// The search in `window` where there is one and it finds a J, else the
// classic fit; always with J >= 0, the sign carried by A (the experiment
// measures no sign of J: a negative peak is (-A, J), never (A, -J)).
PeakFit peakFitFor(const FitData &data, const std::optional<JWindow> &window);

#endif
