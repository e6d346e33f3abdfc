#include "modes/simulation_mode.h"

#include "cli/run_control.h"
#include "cli/run_warnings.h"
#include "fit/peak_fit.h"
#include "modes/planning_mode.h"
#include "output/output_check.h"
#include "output/output_file.h"
#include "output/report.h"
#include "output/svg_plot.h"
#include "precision/error_sim.h"

StageEnd errorSimulationStage(const Settings &settings, std::FILE *messages)
{
    std::string outputError;
    if (!settings.plotFile.empty() && !checkOutputFile(settings.plotFile, "", &outputError))
        return stopWith("kova: " + outputError);
    if (settings.jScan)
        return jScanStage(settings, messages);
    printRunWarnings(settings, messages, stderr);
    std::vector<float> fittedJ;
    const bool plot = !settings.plotFile.empty();
    const SimulationErrors e = simulateErrors(
        settings.SN, 300.0, settings.tau, searchWindow(settings.tau.size(), settings.jRange),
        monteCarloClock(settings.seedGiven ? std::optional<std::uint32_t>(settings.seed)
                                           : std::nullopt),
        plot ? &fittedJ : nullptr);
    if (settings.tsv)
        writeSimulationTsv(stdout, settings.SN, e.errA, e.errJ, e.alias);
    else
        printSimulationSummary(stdout, settings.SN, e);
    if (plot)
        flushReport();
    std::string error;
    // The simulation reads no table: nothing the picture could overwrite.
    const auto picture = [&](std::FILE *out) { writeHistogramSvg(out, fittedJ, settings.SN); };
    if (plot && !writeOutputFile(settings.plotFile, "", picture, &error))
        return stopWith("kova: " + error);
    return wentOn();
}
