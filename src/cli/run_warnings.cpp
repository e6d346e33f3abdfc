/*
 * Builds the warning and note lines a run prints to standard error before its report, and the
 * table fit's search window, which depends on one of them. delaysWarning is the single judge of
 * the delays: delayWarnings wraps it for printing, and delaysWarned runs it again on a copy of the
 * settings with other delays so tableFitWindow can choose its window. runWarnings,
 * unusedOptionWarnings and ratioWarnings each read Settings on their own. printRunWarnings calls
 * all four in a fixed order.
 */
#include "cli/run_warnings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cli/delay_set.h"
#include "cli/option_table.h"
#include "fit/fit_choice.h"

std::string delaysAsGiven(const Settings &settings)
{
    // --delays joins its values with commas and -tau with spaces, and the first value always
    // follows a space: delaysGiven with tau {0.002, 0.004} gives "--delays 0.002,0.004".
    std::string text = settings.delaysGiven ? "--delays" : "-tau";
    const char separator = settings.delaysGiven ? ',' : ' ';
    for (std::size_t k = 0; k < settings.tau.size(); ++k) {
        char number[32];
        // %g keeps six significant digits and drops trailing zeros, so the delays read as they are
        // usually typed.
        std::snprintf(number, sizeof number, "%g", static_cast<double>(settings.tau[k]));
        text += k == 0 ? ' ' : separator;
        text += number;
    }
    return text;
}

namespace {

// The sine is fitted over delays in seconds: a delay of 1 s or more is
// almost surely milliseconds, and one that is 0, negative or not finite
// measures nothing.
std::string delaysWarning(const Settings &settings)
{
    // A delay that is not finite or not above 0 outranks one of 1 s or more, and both outrank a
    // design fault, so at most one line comes back.
    bool impossible = false, large = false;
    for (const float tau : settings.tau) {
        if (!std::isfinite(tau) || !(tau > 0.0f))
            impossible = true;
        else if (tau >= 1.0f)
            large = true;
    }
    if (impossible)
        return "Warning: " + delaysAsGiven(settings) + ": delays must be finite and above 0";
    if (large)
        return "Warning: " + delaysAsGiven(settings) +
               ": delays are in seconds; these look like milliseconds";
    // Without --j-range the default window is checked, so the design check always has a window.
    const JWindow window = settings.jRange ? *settings.jRange : defaultJWindow;
    const DesignFault fault = delayDesignFault(settings.tau, window.lo, window.hi);
    if (fault.what.empty())
        return "";
    // A fold covering less than smallFoldShare of the window is only a Note; the advice about
    // moving a delay is added only while share is below 1.0.
    if (fault.share < smallFoldShare)
        return "Note: " + delaysAsGiven(settings) + ": " + fault.what;
    return "Warning: " + delaysAsGiven(settings) + ": " + fault.what +
           (fault.share < 1.0 ? "; no fit tells them apart at any S/N (in a series still to "
                                "record, move a delay off that grid)"
                              : "");
}

}  // namespace

bool delaysWarned(const Settings &settings, const std::vector<float> &tau)
{
    // Only the delays differ from the run's settings; jRange and delaysGiven still come from the
    // run, so the window and the wording match what the run would print.
    Settings run = settings;
    run.tau = tau;
    return !delaysWarning(run).empty();
}

std::optional<JWindow> tableFitWindow(const Settings &settings, const std::vector<float> &tau)
{
    // Warned delays get the window chosen by their count alone; otherwise the window is chosen
    // from the delays themselves.
    if (delaysWarned(settings, tau))
        return searchWindow(tau.size(), settings.jRange);
    return searchWindow(tau, settings.jRange);
}

std::vector<std::string> delayWarnings(const Settings &settings)
{
    const std::string delays = delaysWarning(settings);
    return delays.empty() ? std::vector<std::string>() : std::vector<std::string>{delays};
}

std::vector<std::string> runWarnings(const Settings &settings)
{
    std::vector<std::string> warnings;
    // Both lines depend only on flags, so they can fire even when delayWarnings is empty.
    if (settings.mc && settings.SIM_ERR != 0)
        warnings.push_back("Warning: --mc has no effect with -err");
    if (settings.seedGiven && !settings.mc && settings.SIM_ERR == 0)
        warnings.push_back("Warning: --seed has no effect without --mc or -err");
    return warnings;
}

namespace {

std::string shown(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string noiseWarning(float noise)
{
    // Tests go zero, then not finite (inf or NaN), then negative; a finite positive noise returns
    // "".
    if (noise == 0.0f)
        return "kova: warning: -noise is missing or 0: the S/N column is HEIGHT / 0 (inf or nan), "
               "not a signal-to-noise ratio";
    if (!std::isfinite(noise))
        return "kova: warning: -noise " + shown(noise) + ": the S/N column is HEIGHT / " +
               shown(noise) + ", not a signal-to-noise ratio";
    if (noise < 0.0f)
        return "kova: warning: -noise " + shown(noise) +
               " is negative: the S/N column is HEIGHT / " + shown(noise) +
               ", the signal-to-noise ratio with its sign turned";
    return "";
}

}  // namespace

std::vector<std::string> ratioWarnings(const Settings &settings)
{
    std::vector<std::string> warnings;
    // Without -err the S/N column comes from -noise, so the noise is checked; with -err the ratio
    // itself is checked.
    if (settings.SIM_ERR == 0) {
        const std::string noise = noiseWarning(settings.NOISE);
        if (!noise.empty())
            warnings.push_back(noise);
    } else if (std::fabs(settings.SN) < 1.0f) {
        // Shown to enough digits not to read as 1 (0.9999999).
        std::string ratio = shown(settings.SN);
        // If %g rounds a value such as 0.9999999 up to "1", the line would contradict itself, so
        // it is printed again with nine significant digits.
        if (std::fabs(std::strtod(ratio.c_str(), nullptr)) >= 1.0) {
            char text[32];
            std::snprintf(text, sizeof text, "%.9g", static_cast<double>(settings.SN));
            ratio = text;
        }
        warnings.push_back("kova: warning: -err " + ratio +
                           ": an S/N below 1 in size is noise larger than the signal; the "
                           "errors show the noise, not a precision of A and J");
    }
    return warnings;
}

namespace {

std::string runName(Runs run)
{
    // Any run that is neither the table run nor the plain simulation is named as the J scan.
    return run == tableRun ? "a table (-tab)" : run == simulationRun ? "-err" : "-err --j-scan";
}

}  // namespace

std::vector<std::string> unusedOptionWarnings(const Settings &settings)
{
    // An option is unused when its runs mask shares no bit with this run's; names that are not in
    // the table are passed over.
    const Runs run = runOf(settings);
    std::vector<std::string> warnings;
    std::vector<std::string> said;
    for (const std::string &name : settings.named) {
        const OptionRow *option = optionNamed(name);
        // --mc with -err has its warning among runWarnings.
        if (option == nullptr || (option->runs & run) != 0 || name == "--mc")
            continue;
        // --design plans for the kind of table --intensities names.
        if (name == "--intensities" && settings.design != 0)
            continue;
        // said keeps the first mention only, so --tsv given twice yields one line.
        if (std::find(said.begin(), said.end(), name) != said.end())
            continue;
        said.push_back(name);
        warnings.push_back("kova: warning: " + name + " has no effect with " + runName(run));
    }
    return warnings;
}

void printRunWarnings(const Settings &settings, std::FILE *messages, std::FILE *notes)
{
    // Only runWarnings go to messages; the other three go to notes.
    for (const std::string &warning : delayWarnings(settings))
        std::fprintf(notes, "%s\n", warning.c_str());
    for (const std::string &warning : runWarnings(settings))
        std::fprintf(messages, "%s\n", warning.c_str());
    for (const std::string &warning : unusedOptionWarnings(settings))
        std::fprintf(notes, "%s\n", warning.c_str());
    for (const std::string &warning : ratioWarnings(settings))
        std::fprintf(notes, "%s\n", warning.c_str());
}
