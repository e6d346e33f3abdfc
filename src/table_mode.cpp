#include "table_mode.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "assignment_fits.h"
#include "output_file.h"
#include "peak_mc.h"
#include "report.h"
#include "run_control.h"
#include "run_warnings.h"
#include "shown_text.h"
#include "svg_plot.h"
#include "table_fit.h"

namespace {

// The trials' seeds come from --seed's N, or from the clock read once.
std::uint64_t monteCarloBase(const Settings &settings)
{
    if (settings.seedGiven)
        return settings.seed;
    return static_cast<std::uint64_t>(std::time(nullptr));
}

// A peak whose noise is as large as its signal has no precision to tell;
// say so, so that its nan is not taken for a failure.
void warnWithoutPrecision(const std::vector<Reported> &peaks, std::FILE *messages)
{
    for (const Reported &p : peaks)
        if (!hasPrecision(p.record->snr))
            std::fprintf(messages,
                         "Warning: assignment %s: S/N %.2f is below 1 in size: the noise is "
                         "larger than the signal, so ERR_A, ERR_J and ALIAS are nan\n",
                         warningText(p.assignment).c_str(), static_cast<double>(p.record->snr));
}

std::vector<Precision> precisionOf(const std::vector<Reported> &peaks, const Settings &settings)
{
    // Progress only for a person watching: a script's stderr stays clean.
    const bool showProgress = isatty(STDERR_FILENO) != 0;
    auto progress = [&](size_t done) {
        std::fprintf(stderr, "\rkova: --mc: %zu of %zu peaks", done, peaks.size());
        if (done == peaks.size())
            std::fprintf(stderr, "\r%*s\r", 40, "");
    };
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    const TrialDesign design{settings.tau, searchWindow(settings.tau.size(), settings.jRange),
                             NoiseKind::ReferenceRatios};
    return peaksPrecision(peaks, design, monteCarloBase(settings), threads,
                          showProgress ? std::function<void(size_t)>(progress) : nullptr);
}

// "-" is standard input, as for other Unix tools; messages call it that.
// A person at a terminal is told that kova waits for the table there.
std::FILE *openTable(const std::string &name)
{
    if (name != "-")
        return std::fopen(name.c_str(), "r");
    if (isatty(STDIN_FILENO) != 0)
        std::fputs("kova: reading the peak table from the terminal (standard input); end it "
                   "with Ctrl-D\n",
                   stderr);
    return stdin;
}

// Why the table could not be opened, on standard error: the classic
// message on `messages` stays as it always was.
void sayWhyNotOpened(const std::string &name, int error)
{
    if (name.empty())
        std::fputs("kova: no table was named (-tab FILE)\n", stderr);
    else
        std::fprintf(stderr, "kova: cannot open %s: %s\n", quoteName(name).c_str(),
                     std::strerror(error));
}

std::string shownName(const std::string &name)
{
    return name == "-" ? "standard input" : quoteName(name);
}

}  // namespace

void peakTableStage(const Settings &settings, std::FILE *messages)
{
    if (settings.mc && settings.NOISE == 0.0f)
        stop(messages, "kova: --mc needs the noise level (-noise): each peak's trials draw noise "
                       "at its height / noise");
    const std::string name = shownName(settings.nmrDrawTab);
    std::FILE *table = openTable(settings.nmrDrawTab);
    if (table == nullptr) {
        const int error = errno;
        // The classic line first, where a terminal shows both.
        std::fprintf(messages, "Error opening input file %s ...\n", name.c_str());
        std::fflush(messages);
        sayWhyNotOpened(settings.nmrDrawTab, error);
        std::exit(1);
    }
    printRunWarnings(settings, messages);

    const TableRun run =
        fitTable(table, messages, settings.tau, searchWindow(settings.tau.size(), settings.jRange),
                 settings.NOISE);
    if (run.outcome == TableRun::Outcome::ReadError)
        stop(messages, "Error reading input file " + name + ": " + std::strerror(run.readErrno));
    if (run.outcome == TableRun::Outcome::NotThreeD)
        stop(messages,
             "Error: " + name + " is " + run.dimension + "; kova fits 3D CBCACONH-J tables");
    if (run.outcome == TableRun::Outcome::Unreadable)
        stop(messages, "Error: " + name + " " + run.problem);
    if (run.fits == 0)
        std::fputs("Note: no assigned peak line was fitted\n", stderr);
    if (run.refits > 0)
        std::fprintf(messages,
                     "Note: %ld of %ld fits were repeated in normalised units (the fit from "
                     "A = 1.1, J = 260 stopped short of the minimum)\n",
                     run.refits, run.fits);

    const std::vector<Reported> peaks = reportedPeaks(run);
    if (settings.mc)
        warnWithoutPrecision(peaks, messages);
    const std::vector<Precision> precision =
        settings.mc ? precisionOf(peaks, settings) : std::vector<Precision>();
    if (settings.tsv)
        writeReportTsv(stdout, peaks, precision);
    else
        writeReport(stdout, peaks, precision);
    if (!settings.plotFile.empty())
        flushReport();
    std::string error;
    const auto picture = [&](std::FILE *out) { writeFitsSvg(out, peaks, precision, settings.tau); };
    if (!settings.plotFile.empty() &&
        !writeOutputFile(settings.plotFile, settings.nmrDrawTab, picture, &error))
        stop(messages, "kova: " + error);
    // The table stays open until the program ends.
}
