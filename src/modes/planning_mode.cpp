#include "modes/planning_mode.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "cli/delay_set.h"
#include "cli/run_warnings.h"
#include "fit/fit_choice.h"
#include "fit/peak_fit.h"
#include "output/output_file.h"
#include "output/report.h"
#include "output/report_flush.h"
#include "output/run_header.h"
#include "output/scan_plot.h"
#include "output/terminal_progress.h"
#include "precision/basin.h"
#include "precision/design.h"
#include "precision/error_sim.h"
#include "precision/j_scan.h"
#include "precision/noise.h"
#include "precision/noise_checked_fit.h"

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

// The trials of a scan at the delays `tau`: fitted as the table mode fits.
ScanTrials scanTrials(const Settings &settings, const std::vector<float> &tau)
{
    ScanTrials trials;
    if (delaysWarned(settings, tau))
        trials.fitting = TrialFitting::AsWarnedTable;
    return trials;
}

// Progress on a terminal (terminalProgress); off a terminal, for a long
// plan only, a line when the N J values are done.
std::function<void(std::size_t)> progressLine(const std::string &what, std::size_t total,
                                              bool longPlan)
{
    if (isatty(STDERR_FILENO) != 0 || !longPlan)
        return terminalProgress(what, total, "J values");
    return [what, total](std::size_t done) {
        if (done == total)
            std::fprintf(stderr, "kova: %s: %zu J values done\n", what.c_str(), total);
    };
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

// What a plan will take: the J values simulated (1000 trials each, every
// design's counted), the delays, and an estimate of the time.
struct PlanCost {
    std::size_t Js = 0;
    std::size_t delays = 0;
    double seconds = 0.0;
};

// Plans estimated at this many seconds or more are announced before they
// start (and show a line per finished search off a terminal); above an hour
// they need --long-plan.
constexpr double announcedSeconds = 60.0;
constexpr double longestPlanSeconds = 3600.0;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The time one J of a scan takes at the delays: 1000 trial fits and the
// basin, from a few fits timed on noisy points of the reference peak.
double secondsPerJ(const Settings &settings, const std::vector<float> &tau, double J)
{
    constexpr int timed = 10;
    const std::optional<JWindow> window = tableFitWindow(settings, tau);
    const PointNoise noise{NoiseKind::ReferenceRatios, 1.0, settings.SN};
    std::vector<float> points(tau.size());
    const FitData data{tau.data(), points.data(), static_cast<int>(tau.size())};
    Generator g;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 1; k <= timed; ++k) {
        g.seed(static_cast<std::uint32_t>(k));
        for (std::size_t i = 0; i < tau.size(); ++i)
            points[i] = noisyIntensity(1.0, J, tau[i], grand(settings.SN, &g));
        fitKnowingNoise(data, window, noise);
    }
    const double fit = secondsSince(start) / timed;
    const auto basinStart = std::chrono::steady_clock::now();
    basinOf(J, tau);
    return simulationTrials * fit + secondsSince(basinStart);
}

PlanCost scanCost(const Settings &settings, const std::vector<float> &tau, std::size_t Js)
{
    const double middle = (static_cast<double>(settings.jScan->lo) + settings.jScan->hi) / 2.0;
    return {Js, tau.size(), static_cast<double>(Js) * secondsPerJ(settings, tau, middle)};
}

// A design run: the search (each of its descents moves every delay over
// every candidate a few times, each move scored) and the Monte Carlo of the
// designs checked and of the even spread.
PlanCost designCost(const Settings &settings, const DesignGoal &goal,
                    const std::vector<float> &candidates, const std::vector<double> &Js)
{
    const DelayRange range = settings.delayRange.value_or(defaultDelayRange);
    const std::vector<float> evenly = evenDelays(goal.n, range);
    // Each descent moves every delay over every candidate, a few sweeps.
    constexpr double sweeps = 3.0;
    const double search = designStarts * sweeps * goal.n * static_cast<double>(candidates.size()) *
                          secondsPerScore(goal, candidates);
    const std::size_t checked = rankedValues(Js).size();
    std::size_t scanned = (designsChecked + 1) * checked;
    if (checked < Js.size())
        scanned += 2 * Js.size();
    PlanCost cost = scanCost(settings, evenly, scanned);
    cost.seconds += search;
    return cost;
}

std::string duration(double seconds)
{
    char text[32];
    if (seconds < 90.0)
        std::snprintf(text, sizeof text, "%.0f s", seconds);
    else if (seconds < 5400.0)
        std::snprintf(text, sizeof text, "%.0f min", seconds / 60.0);
    else
        std::snprintf(text, sizeof text, "%.1f h", seconds / 3600.0);
    return text;
}

// Says on standard error what a long plan will take; refuses one of more
// than an hour without --long-plan.
StageEnd announce(const PlanCost &cost, const Settings &settings)
{
    if (!(cost.seconds >= announcedSeconds))
        return wentOn();
    const std::string what = std::to_string(cost.Js) + " J values x " +
                             std::to_string(simulationTrials) + " trials at " +
                             std::to_string(cost.delays) + " delays";
    if (cost.seconds > longestPlanSeconds && !settings.longPlan)
        return StageEnd(1, "",
                        "kova: this plan would take up to about " + duration(cost.seconds) + " (" +
                            what + "); give --long-plan to run it\n");
    std::fprintf(stderr, "kova: this plan takes up to about %s (%s)\n",
                 duration(cost.seconds).c_str(), what.c_str());
    return wentOn();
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
                        const Settings &settings, const std::vector<double> &Js, bool longPlan,
                        std::vector<ScanRow> *even, std::FILE *messages)
{
    if (designs.size() > designsChecked)
        designs.resize(designsChecked);
    designs.push_back(evenly);
    const std::uint64_t base = seedBase(givenSeed(settings));
    const std::vector<double> checked = rankedValues(Js);
    auto scan = [&](const std::vector<float> &tau, const std::vector<double> &at,
                    const std::string &what) {
        return scanErrors(settings.SN, at, tau, tableFitWindow(settings, tau), base,
                          scanTrials(settings, tau), progressLine(what, at.size(), longPlan));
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

// Whether kova takes the delays as --delays without a refusal or a
// warning: the checks --delays makes, and the run's delay warnings.
bool acceptedDelays(const Settings &settings, const std::vector<float> &tau)
{
    return delaySetProblem(tau).empty() && !delaysWarned(settings, tau);
}

// The even spread; where kova would warn of it (its delays on one coarse
// grid, as 1.5 to 12 ms in steps of 1.5 ms), the same with the last inner
// delay moved off the grid by 1 % of itself, or 2 %, ..., until accepted.
std::vector<float> acceptedEvenDelays(const Settings &settings, int n, DelayRange range)
{
    const std::vector<float> even = evenDelays(n, range);
    std::vector<float> moved = even;
    for (int step = 1; step <= 20 && !acceptedDelays(settings, moved); ++step) {
        char text[32];
        std::snprintf(text, sizeof text, "%.6g",
                      static_cast<double>(even[n - 2]) * (1.0 - 0.01 * step));
        moved[n - 2] = std::strtof(text, nullptr);
    }
    return acceptedDelays(settings, moved) ? moved : even;
}

// Where the suggested first delay leaves J's of the scan below half their
// amplitude (no first delay of the range keeps them all), which, and the
// way out.
void reportWeakened(JWindow scan, float first, const std::vector<double> &Js, std::FILE *notes)
{
    std::string weak;
    for (const double J : weakenedValues(first, Js))
        weak += (weak.empty() ? "" : ", ") + number(J);
    if (weak.empty())
        return;
    std::fprintf(notes,
                 "kova: --design: no first delay keeps every J of %s-%s Hz at half its "
                 "amplitude or more; the suggested first delay %s s leaves less than half at "
                 "J = %s Hz: record a reference spectrum and plan with --intensities "
                 "reference-ratios instead\n",
                 number(scan.lo).c_str(), number(scan.hi).c_str(), number(first).c_str(),
                 weak.c_str());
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
    // Ratios to the first spectrum need a first delay at which every J has
    // signal; a reference spectrum does not.
    const bool ratiosToFirst =
        settings.intensities.value_or(NoiseKind::FirstRatios) == NoiseKind::FirstRatios;
    const std::optional<DelayRange> first =
        ratiosToFirst ? std::optional<DelayRange>(firstDelayRange(*settings.jScan, range))
                      : std::nullopt;
    // Ranked at half the S/N: a measured S/N is rarely the planned one, and
    // sigma_J and the alias distance in sigmas only worsen below it, so the
    // design that holds at half the S/N holds from the S/N down to there.
    const DesignGoal goal{n, ranked, settings.SN / 2.0f, window.value_or(defaultJWindow), first};
    const std::vector<float> candidates = candidateDelays(range);
    const PlanCost cost = designCost(settings, goal, candidates, Js);
    const StageEnd refused = announce(cost, settings);
    if (refused.stops())
        return refused;
    const bool longPlan = cost.seconds >= announcedSeconds;
    const std::function<void(std::size_t)> progress =
        terminalProgress("--design", designStarts, "searches");
    std::function<void(int)> searched;
    if (progress)
        searched = [progress](int done) { progress(static_cast<std::size_t>(done)); };
    else if (longPlan)
        searched = [](int done) {
            std::fprintf(stderr, "kova: --design: %d of %d searches done\n", done, designStarts);
        };
    std::vector<std::vector<float>> designs =
        rankedDesigns(goal, candidates, designStarts, searched);
    // No suggestion that kova itself would refuse or warn of.
    designs.erase(
        std::remove_if(designs.begin(), designs.end(),
                       [&](const std::vector<float> &d) { return !acceptedDelays(settings, d); }),
        designs.end());
    const std::vector<float> evenly = acceptedEvenDelays(settings, n, range);
    std::vector<ScanRow> even;
    const Checked suggested =
        confirmedDesign(designs, evenly, settings, Js, longPlan, &even, messages);
    if (ratiosToFirst && !suggested.delays.empty())
        reportWeakened(*settings.jScan, suggested.delays.front(), Js, streams.notes);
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
    if (settings.delayRange) {
        // Checked as --delays checks the delays it is given.
        const DelayRange r = *settings.delayRange;
        const std::string why = delaySetProblem({r.min, r.max / 2.0f + r.min / 2.0f, r.max});
        if (!why.empty())
            return "--delay-range " + number(r.min) + "," + number(r.max) + ": " + why;
    }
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
    const std::optional<JWindow> window = settings.design != 0
                                              ? searchWindow(n, settings.jRange)
                                              : tableFitWindow(settings, settings.tau);
    warnBeyondWindow(settings, window, messages);
    warnLongDelayRange(settings, messages);
    const std::vector<double> Js = scanValues(*settings.jScan, settings.jStep);
    if (settings.design != 0)
        return designStage(settings, Js, window, streams);
    const PlanCost cost = scanCost(settings, settings.tau, Js.size());
    const StageEnd refused = announce(cost, settings);
    if (refused.stops())
        return refused;
    const bool longPlan = cost.seconds >= announcedSeconds;
    // Each row is written as soon as it is done, so that an interrupted
    // scan keeps the rows it finished; a J's trials do not depend on the
    // others (scanSeed).
    if (settings.tsv)
        writeScanTsvHeader(streams.report, false);
    const std::function<void(std::size_t)> progress = progressLine("--j-scan", Js.size(), longPlan);
    std::vector<ScanRow> rows;
    for (const double J : Js) {
        const std::vector<ScanRow> row =
            scanErrors(settings.SN, {J}, settings.tau, window, seedBase(givenSeed(settings)),
                       scanTrials(settings, settings.tau));
        if (settings.tsv)
            writeScanTsvRows(streams.report, row);
        else
            printScanRows(streams.report, row);
        std::fflush(streams.report);
        rows.push_back(row.front());
        if (progress)
            progress(rows.size());
    }
    return writePicture(settings, {{"", rows, settings.tau}}, streams.report);
}
