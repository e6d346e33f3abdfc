/*
 * Runs the -err mode in a set order: the run warnings first, then the Monte Carlo simulation and
 * its report on standard output, and last the histogram file, whose failure stops the run only
 * after the report is out.
 */
#include "simulation_mode.h"

#include "error_sim.h"
#include "report.h"
#include "run_control.h"
#include "run_warnings.h"
#include "svg_plot.h"

void errorSimulationStage(const Settings &settings, std::FILE *messages)
{
    printRunWarnings(settings, messages);
    std::vector<float> fittedJ;
    const bool plot = !settings.plotFile.empty();
    // The fitted J of each trial is collected only when --plot names a file; otherwise a null
    // pointer is passed.
    const SimulationErrors e = simulateErrors(settings.SN, settings.tau, monteCarloClock(settings),
                                              plot ? &fittedJ : nullptr);
    if (settings.tsv)
        writeSimulationTsv(stdout, settings.SN, e.errA, e.errJ);
    else
        printSimulationSummary(stdout, settings.SN, e);
    std::string error;
    if (plot && !writeSvgFile(settings.plotFile, histogramSvg(fittedJ, settings.SN), &error))
        stop(messages, "kova: " + error);
}
