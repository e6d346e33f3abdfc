#include "run_warnings.h"

#include <cmath>
#include <cstdio>

namespace {

// The delays as the option that set them would give them, e.g.
// "-tau 1.93 3.73 7.22" or "--delays 1.93,3.73,7.22,10.8".
std::string delaysAsGiven(const Settings &settings)
{
    std::string text = settings.delaysGiven ? "--delays" : "-tau";
    const char separator = settings.delaysGiven ? ',' : ' ';
    for (std::size_t k = 0; k < settings.tau.size(); ++k) {
        char number[32];
        std::snprintf(number, sizeof number, "%g", static_cast<double>(settings.tau[k]));
        text += k == 0 ? ' ' : separator;
        text += number;
    }
    return text;
}

// The sine is fitted over delays in seconds: a delay of 1 s or more is
// almost surely milliseconds, and one that is 0, negative or not finite
// measures nothing.
std::string delaysWarning(const Settings &settings)
{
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
    return "";
}

}  // namespace

std::vector<std::string> runWarnings(const Settings &settings)
{
    std::vector<std::string> warnings;
    const std::string delays = delaysWarning(settings);
    if (!delays.empty())
        warnings.push_back(delays);
    if (settings.mc && settings.SIM_ERR != 0)
        warnings.push_back("Warning: --mc has no effect with -err");
    if (settings.seedGiven && !settings.mc && settings.SIM_ERR == 0)
        warnings.push_back("Warning: --seed has no effect without --mc or -err");
    return warnings;
}

void printRunWarnings(const Settings &settings, std::FILE *messages)
{
    for (const std::string &warning : runWarnings(settings))
        std::fprintf(messages, "%s\n", warning.c_str());
}
