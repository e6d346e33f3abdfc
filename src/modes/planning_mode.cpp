#include "modes/planning_mode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "cli/run_warnings.h"
#include "fit/fit_choice.h"
#include "fit/peak_fit.h"
#include "output/output_file.h"
#include "output/report.h"
#include "output/report_flush.h"
#include "output/run_header.h"
#include "output/scan_plot.h"
#include "output/terminal_progress.h"
#include "precision/design.h"
#include "precision/j_scan.h"
#include "precision/noise.h"

namespace {

// Coordinate descents a design search makes: from the even spread and from
// random designs. Over 15 cases measured (3 to 12 delays, S/N 5 to 30),
// 48 starts found a design better by more than 2 % in one (4 delays at
// S/N 5), and 8 starts fell short of 16 by more than 2 % in three.
constexpr int designStarts = 16;

// Designs the Monte Carlo checks, best ranked first, for one keeping ALIAS
// at or below designAliasLimit at every J: the share of trials in another
// basin that a suggested design may have at its worst J.
constexpr int designsChecked = 3;
constexpr double designAliasLimit = 0.01;

std::string number(double v)
{
    char s[32];
    std::snprintf(s, sizeof s, "%g", v);
    return s;
}

// The shortest decimal (6 to 9 digits) that reads back to the delay, so
// that the list run again simulates the very delays shown.
std::string delayText(float delay)
{
    char s[32];
    for (int digits = 6;; ++digits) {
        std::snprintf(s, sizeof s, "%.*g", digits, static_cast<double>(delay));
        if (digits == 9 || std::strtof(s, nullptr) == delay)
            return s;
    }
}

std::string delayList(const std::vector<float> &delays)
{
    std::string s;
    for (const float d : delays)
        s += (s.empty() ? "" : ",") + delayText(d);
    return s;
}

// Delays of a second or more are almost surely meant as milliseconds.
void warnLongDelayRange(const Settings &settings, std::FILE *messages)
{
    const std::optional<DelayRange> &r = settings.delayRange;
    if (settings.design != 0 && r && r->max >= 1.0f)
        std::fprintf(messages,
                     "Warning: --delay-range %s,%s: delays are in seconds; these look like "
                     "milliseconds\n",
                     delayText(r->min).c_str(), delayText(r->max).c_str());
}

// A J beyond the window of the global J search can never be fitted.
void warnBeyondWindow(const Settings &settings, const std::optional<JWindow> &window,
                      std::FILE *messages)
{
    if (window && (settings.jScan->lo < window->lo || settings.jScan->hi > window->hi))
        std::fprintf(messages,
                     "Warning: the fit searches J from %g to %g Hz; J beyond that cannot be "
                     "found (see --j-range)\n",
                     static_cast<double>(window->lo), static_cast<double>(window->hi));
}

// The picture, once the report is out (report_flush.h).
StageEnd writePicture(const Settings &settings, const std::vector<ScanSeries> &series,
                      std::FILE *report)
{
    if (settings.plotFile.empty())
        return wentOn();
    return flushReportThen(report, [&] {
        std::string error;
        const auto picture = [&](std::FILE *out) {
            writeScanSvg(out, series, settings.SN, programWords(settings.words));
        };
        if (!writeOutputFile(settings.plotFile, "", picture, &error))
            return stopWith("kova: " + error);
        return wentOn();
    });
}

struct Checked {
    std::vector<float> delays;
    std::vector<ScanRow> rows;
};

// Whether a's Monte Carlo is the better design: ALIAS within 1 % at every
// J before all else, then the smaller worst ERR_J; of two that both miss
// 1 %, the smaller worst ALIAS.
bool measuredBetter(const std::vector<ScanRow> &a, const std::vector<ScanRow> &b)
{
    const bool aKeeps = worstAlias(a) <= designAliasLimit,
               bKeeps = worstAlias(b) <= designAliasLimit;
    if (aKeeps != bKeeps)
        return aKeeps;
    return aKeeps ? worstErrJ(a) < worstErrJ(b) : worstAlias(a) < worstAlias(b);
}

// The Monte Carlo of the best ranked designs and of the even spread (the
// propagation's ranking ignores the few trials in far minima, which weigh
// heavily in an RMS) at the scan's J's, or at rankedValues of them for a
// long scan; the best measured wins, so the suggestion is never worse than
// the even spread on these trials. As a J draws the same trials in every
// scan, the rows of the J's checked are those of the whole scan that
// follows for the winner and the even spread. `even` receives the even
// spread's rows.
Checked confirmedDesign(std::vector<std::vector<float>> designs, const std::vector<float> &evenly,
                        const Settings &settings, const std::vector<double> &Js,
                        const std::optional<JWindow> &window, std::vector<ScanRow> *even,
                        std::FILE *messages)
{
    if (designs.size() > designsChecked)
        designs.resize(designsChecked);
    designs.push_back(evenly);
    const std::uint64_t base = seedBase(givenSeed(settings));
    const std::vector<double> checked = rankedValues(Js);
    auto scan = [&](const std::vector<float> &tau, const std::vector<double> &at,
                    const std::string &what) {
        return scanErrors(settings.SN, at, tau, window, base,
                          terminalProgress(what, at.size(), "J values"));
    };
    Checked best;
    for (std::size_t k = 0; k < designs.size(); ++k) {
        const std::string what =
            "--design: checking " + std::to_string(k + 1) + " of " + std::to_string(designs.size());
        Checked c{designs[k], scan(designs[k], checked, what)};
        if (k + 1 == designs.size())
            *even = c.rows;
        if (best.rows.empty() || measuredBetter(c.rows, best.rows))
            best = c;
    }
    if (checked.size() < Js.size()) {
        best.rows = scan(best.delays, Js, "--design: suggestion");
        *even = scan(evenly, Js, "--design: even spread");
    }
    if (worstAlias(best.rows) > designAliasLimit)
        std::fprintf(messages, "Warning: no design found keeps ALIAS at or below 1 %% at every "
                               "J; this one comes closest\n");
    return best;
}

void printComparison(std::FILE *report, const Checked &suggested, const std::vector<ScanRow> &even,
                     int n)
{
    std::fprintf(report, "--delays %s\n", delayList(suggested.delays).c_str());
    std::fprintf(report,
                 "Worst ERR_J: %.3f Hz suggested, %.3f Hz spread evenly; largest ALIAS: %.1f%% "
                 "suggested, %.1f%% spread evenly\n",
                 worstErrJ(suggested.rows), worstErrJ(even), 100.0 * worstAlias(suggested.rows),
                 100.0 * worstAlias(even));
    std::fprintf(report, "Suggested %d delays:\n", n);
    printScanRows(report, suggested.rows);
}

StageEnd designStage(const Settings &settings, const std::vector<double> &Js,
                     const std::optional<JWindow> &window, const RunStreams &streams)
{
    std::FILE *const messages = streams.messages;
    std::FILE *const report = streams.report;
    const int n = settings.design;
    const DelayRange range = settings.delayRange.value_or(defaultDelayRange);
    const std::vector<double> ranked =
        rankedValues(scanValues(*settings.jScan, std::min(settings.jStep, maxRankedStep)));
    const DesignGoal goal{n, ranked, settings.SN, window.value_or(defaultJWindow)};
    const std::function<void(std::size_t)> progress =
        terminalProgress("--design", designStarts, "searches");
    std::function<void(int)> searched;
    if (progress)
        searched = [progress](int done) { progress(static_cast<std::size_t>(done)); };
    const std::vector<std::vector<float>> designs =
        rankedDesigns(goal, candidateDelays(range), designStarts, searched);
    const std::vector<float> evenly = evenDelays(n, range);
    std::vector<ScanRow> even;
    const Checked suggested =
        confirmedDesign(designs, evenly, settings, Js, window, &even, messages);
    if (settings.tsv) {
        writeScanTsvHeader(report, true);
        writeScanTsvRows(report, suggested.rows, "suggested", delayList(suggested.delays));
        writeScanTsvRows(report, even, "even", delayList(evenly));
    } else {
        printComparison(report, suggested, even, n);
        std::fprintf(report, "%d delays spread evenly, --delays %s:\n", n,
                     delayList(evenly).c_str());
        printScanRows(report, even);
    }
    return writePicture(
        settings,
        {{"suggested", suggested.rows, suggested.delays}, {"spread evenly", even, evenly}}, report);
}

}  // namespace

std::string planningProblem(const Settings &settings)
{
    if (settings.design != 0) {
        if (settings.SIM_ERR == 0 || !settings.jScan)
            return "--design needs -err S/N and --j-scan LO,HI";
        if (settings.delaysGiven)
            return "--design suggests the delays; it cannot be given with --delays";
        if (settings.tau != defaultDelays)
            return "--design suggests the delays; it cannot be given with -tau";
    }
    if (settings.delayRange && settings.design == 0)
        return "--delay-range needs --design";
    if (settings.jStepGiven && !settings.jScan)
        return "--j-step needs --j-scan";
    if (!settings.jScan)
        return "";
    if (settings.SIM_ERR == 0)
        return "--j-scan needs -err S/N";
    const JWindow scan = *settings.jScan;
    if (static_cast<double>(settings.jStep) > static_cast<double>(scan.hi) - scan.lo)
        return "--j-step " + number(settings.jStep) + " is larger than the range " +
               number(scan.lo) + " to " + number(scan.hi) + " Hz of --j-scan";
    if (scanValues(scan, settings.jStep).empty())
        return "--j-step " + number(settings.jStep) + " gives more than " +
               std::to_string(maxScanValues) + " J values from " + number(scan.lo) + " to " +
               number(scan.hi) + " Hz";
    return "";
}

StageEnd jScanStage(const Settings &settings, const RunStreams &streams)
{
    std::FILE *const messages = streams.messages;
    printRunWarnings(settings, messages, streams.notes);
    const std::size_t n =
        settings.design != 0 ? static_cast<std::size_t>(settings.design) : settings.tau.size();
    const std::optional<JWindow> window = searchWindow(n, settings.jRange);
    warnBeyondWindow(settings, window, messages);
    warnLongDelayRange(settings, messages);
    const std::vector<double> Js = scanValues(*settings.jScan, settings.jStep);
    if (settings.design != 0)
        return designStage(settings, Js, window, streams);
    const std::vector<ScanRow> rows =
        scanErrors(settings.SN, Js, settings.tau, window, seedBase(givenSeed(settings)),
                   terminalProgress("--j-scan", Js.size(), "J values"));
    if (settings.tsv) {
        writeScanTsvHeader(streams.report, false);
        writeScanTsvRows(streams.report, rows);
    } else {
        printScanRows(streams.report, rows);
    }
    return writePicture(settings, {{"", rows, settings.tau}}, streams.report);
}
