#include "table_mode.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "assignment_fits.h"
#include "peak_mc.h"
#include "report.h"
#include "run_control.h"
#include "svg_plot.h"

namespace {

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
    return peaksPrecision(peaks, settings.tau, monteCarloClock(settings), threads,
                          showProgress ? std::function<void(size_t)>(progress) : nullptr);
}

}  // namespace

void peakTableStage(const Settings &settings, std::FILE *messages)
{
    if (settings.mc && settings.NOISE == 0.0f)
        stop(messages, "kova: --mc needs the noise level (-noise): each peak's trials draw noise "
                       "at its height / noise");
    const std::string &name = settings.nmrDrawTab;
    std::FILE *table = std::fopen(name.c_str(), "r");
    if (table == nullptr)
        stop(messages, "Error opening input file " + name + " ...");

    const TableRun run = fitTable(table, messages, settings.tau, settings.NOISE);
    if (run.outcome == TableRun::Outcome::ReadError)
        stop(messages, "Error reading input file " + name + ": " + std::strerror(run.readErrno));
    if (run.outcome == TableRun::Outcome::NotThreeD)
        stop(messages,
             "Error: " + name + " is " + run.dimension + "; kova fits 3D CBCACONH-J tables");
    if (run.outcome == TableRun::Outcome::Unreadable)
        stop(messages, "Error: " + name + " " + run.problem);
    if (run.refits > 0)
        std::fprintf(messages,
                     "Note: %ld of %ld fits were repeated in normalised units (the fit from "
                     "A = 1.1, J = 260 stopped short of the minimum)\n",
                     run.refits, run.fits);

    const std::vector<Reported> peaks = reportedPeaks(run);
    const std::vector<Precision> precision =
        settings.mc ? precisionOf(peaks, settings) : std::vector<Precision>();
    if (settings.tsv)
        writeReportTsv(stdout, peaks, precision);
    else
        writeReport(stdout, peaks, precision);
    std::string error;
    if (!settings.plotFile.empty() &&
        !writeSvgFile(settings.plotFile, fitsSvg(peaks, precision, settings.tau), &error))
        stop(messages, "kova: " + error);
    // The table stays open until the program ends.
}
