// The command line over arbitrary argument vectors (words split at line
// feeds): the long options are taken out, and what is left must reach the
// classic parser exactly as given when no long option was there; every
// refusal says why, and no run goes on with settings it cannot use.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cli/delay_set.h"
#include "cli/long_options.h"
#include "cli/run_control.h"
#include "cli/run_warnings.h"
#include "cli/settings.h"
#include "fit/fit.h"
#include "modes/planning_mode.h"
#include "precision/j_scan.h"

namespace {

// A word that is the long options' business: one beginning with -- that the
// classic options would not count as theirs after extra dashes (--tau,
// --table), and --help, a long option.
bool isLongWord(const std::string &w)
{
    if (w == "-h")
        return true;  // --help's short form
    if (w.rfind("--", 0) != 0)
        return false;
    if (w == "--help" || w.rfind("--help=", 0) == 0)
        return true;
    const std::size_t name = w.find_first_not_of('-');
    if (name == std::string::npos)
        return true;
    for (const char *classic : {"tab", "tau", "noise", "err", "help"})
        if (w.compare(name, std::strlen(classic), classic) == 0)
            return false;
    return true;
}

bool usableDelays(const std::vector<float> &tau)
{
    return tau.size() >= static_cast<std::size_t>(minDelays) &&
           tau.size() <= static_cast<std::size_t>(maxDelays);
}

bool allFiniteAndPositive(const std::vector<float> &tau)
{
    for (const float t : tau)
        if (!std::isfinite(t) || !(t > 0.0f))
            return false;
    return true;
}

// What a planning run needs: -err for a scan, J's to scan, and for a design
// its delays' number and range and no delays given.
bool usablePlanning(const Settings &s)
{
    if (s.jScan && (s.SIM_ERR == 0 || scanValues(*s.jScan, s.jStep).empty()))
        return false;
    if (s.design == 0)
        return !s.delayRange;
    const DelayRange r = s.delayRange.value_or(defaultDelayRange);
    return s.design >= minDelays && s.design <= maxDelays && s.jScan && !s.delaysGiven &&
           r.min > 0.0f && r.min < r.max && std::isfinite(r.max);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A word is a C string: it ends at its first zero byte.
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            words.emplace_back();
        else
            words.back() += static_cast<char>(data[i]);
    }
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());

    Settings ext;
    std::vector<std::string> rest;
    std::string error;
    const bool ok = takeExtensions(static_cast<int>(argv.size()), argv.data(), &ext, &rest, &error);
    bool anyLong = false;
    for (std::size_t k = 1; k < words.size(); ++k)
        anyLong = anyLong || isLongWord(argv[k]);
    if (!ok && error.empty())
        __builtin_trap();  // every refusal says why
    if (!anyLong && (!ok || rest.size() != words.size()))
        __builtin_trap();  // a classic command line passes through whole
    if (!ok)
        return 0;
    for (std::size_t k = 0; k < rest.size(); ++k) {
        if (!anyLong && rest[k] != argv[k])
            __builtin_trap();
        if (k > 0 && isLongWord(rest[k]))
            __builtin_trap();  // no unknown long option slips through to the classic line
    }
    if (!usableDelays(ext.tau) || (ext.delaysGiven && !allFiniteAndPositive(ext.tau)))
        __builtin_trap();  // --delays lets through only delays a fit can use

    std::string problem;
    const InputStop stop = readOptions(rest, &ext, &problem);
    if (stop == InputStop::BadValue && problem.empty())
        __builtin_trap();  // every refusal says why
    if (ext.SIM_ERR != 0 && (stop == InputStop::NoRatio || ext.SN == 0.0f || ext.SN != ext.SN))
        __builtin_trap();  // no zero or NaN ratio reaches the simulation
    if (stop != InputStop::None)
        return 0;
    if (!usableDelays(ext.tau))
        __builtin_trap();  // -tau and --delays never mix
    if (!allFiniteAndPositive(ext.tau) || !delaySetProblem(ext.tau).empty())
        __builtin_trap();  // a run goes on only with delays a series can have
    for (const std::string &warning : runWarnings(ext))
        if (warning.rfind("Warning: ", 0) != 0)
            __builtin_trap();
    if (planningProblem(ext).empty() && !usablePlanning(ext))
        __builtin_trap();  // a planning run goes on only with J's to scan and delays to place
    return 0;
}
