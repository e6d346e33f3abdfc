// What a run that goes on is told before anything else: delays that cannot
// be seconds, and long options that have no effect in this run.
#ifndef KOVA_RUN_WARNINGS_H
#define KOVA_RUN_WARNINGS_H

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/settings.h"

// The delays as the option that set them would give them, e.g.
// "-tau 1.93 3.73 7.22" or "--delays 1.93,3.73,7.22,10.8".
std::string delaysAsGiven(const Settings &settings);

// What the delays cannot do, for standard error: delays that cannot be
// seconds, and designs that fold J in the window (--j-range, or the
// default): a line beginning "Warning: ", or "Note: " for a fold of less
// than smallFoldShare of the window; none for sound delays.
std::vector<std::string> delayWarnings(const Settings &settings);

// The warning lines about long options that have no effect in this run,
// each beginning "Warning: ", without line feeds.
std::vector<std::string> runWarnings(const Settings &settings);

// The window the table fit of the run searches at the delays `tau`
// (searchWindow of the delays and --j-range), except where the delays draw
// a warning (delays that look like milliseconds, past half a period, on a
// common grid): there the window by the number of delays alone, so that a
// classic line keeps its classic fit.
std::optional<JWindow> tableFitWindow(const Settings &settings, const std::vector<float> &tau);

// Whether the delays `tau` draw one of the run's delay warnings; the table
// fit then also keeps every classic fit without checking it against the
// noise (noiseCheckedFit).
bool delaysWarned(const Settings &settings, const std::vector<float> &tau);

// What the run's S/N means when it is no ratio of signal to noise: in the
// table mode a -noise that is missing, 0, negative or not finite; with -err
// an S/N below 1 in size. "kova: warning: ..." lines, for standard error,
// where they leave the report as it was; none for a sound S/N.
std::vector<std::string> ratioWarnings(const Settings &settings);

// For every option the command line names that the run does not use, once:
// `kova: warning: -tab has no effect with -err`, for standard error.
std::vector<std::string> unusedOptionWarnings(const Settings &settings);

// Writes runWarnings to `messages`, a line each, and delayWarnings,
// unusedOptionWarnings and ratioWarnings to `notes` (standard error), where
// they leave a classic run's standard output as it was. The modes call it once the run is
// sure to go on (the table is open), before they print anything else: a
// run that stops at once is told only why it stopped.
void printRunWarnings(const Settings &settings, std::FILE *messages, std::FILE *notes);

#endif
