/*
 * Runs the Monte Carlo error simulation from end to end: it checks that the plot file can be
 * written, prints the run's warnings, picks how each trial is fitted and in which J window,
 * simulates the errors at the given S/N over the delays, and writes a summary line or a TSV row.
 * The fitted J's are kept only when a picture is asked for, and the histogram is drawn only after
 * the report is flushed.
 */
#include "modes/simulation_mode.h"

#include "cli/run_warnings.h"
#include "fit/fit_choice.h"
#include "fit/peak_fit.h"
#include "output/output_check.h"
#include "output/output_file.h"
#include "output/report.h"
#include "output/report_flush.h"
#include "output/run_header.h"
#include "output/svg_plot.h"
#include "precision/error_sim.h"

StageEnd errorSimulationStage(const Settings &settings, const RunStreams &streams)
{
    std::FILE *const messages = streams.messages;
    std::string outputError;
    // The plot path is checked before the simulation, so a bad path stops the run before the long
    // Monte Carlo work starts.
    if (!settings.plotFile.empty() && !checkOutputFile(settings.plotFile, "", &outputError))
        return stopWith("kova: " + outputError);
    printRunWarnings(settings, messages, streams.notes);
    std::vector<float> fittedJ;
    const bool plot = !settings.plotFile.empty();
    // The classic line (-tau or the default delays) keeps its fit from the
    // truth; delays or a window of the long options fit as the table does.
    const bool asTable = settings.delaysGiven || settings.jRange.has_value();
    // When the delays were warned about, the table-style fit takes its warned form; without long
    // options the trials fit from the truth.
    const TrialFitting fitting = !asTable ? TrialFitting::FromTruth
                                 : delaysWarned(settings, settings.tau)
                                     ? TrialFitting::AsWarnedTable
                                     : TrialFitting::AsTable;
    const SimulatedPeak peak{300.0, NoiseKind::ReferenceRatios, fitting};
    const std::optional<JWindow> window = asTable
                                              ? tableFitWindow(settings, settings.tau)
                                              : searchWindow(settings.tau.size(), settings.jRange);
    // A null pointer tells the simulation to keep no J's, which it needs only for the histogram.
    const SimulationErrors e =
        simulateErrors(settings.SN, peak, settings.tau, window,
                       monteCarloClock(givenSeed(settings)), plot ? &fittedJ : nullptr);
    if (settings.tsv)
        writeSimulationTsv(streams.report, settings.SN, e.errA, e.errJ, e.alias);
    else
        printSimulationSummary(streams.report, settings.SN, e);
    if (!plot)
        return wentOn();
    return flushReportThen(streams.report, [&] {
        std::string error;
        // The simulation reads no table: nothing the picture could overwrite.
        const auto picture = [&](std::FILE *out) {
            writeHistogramSvg(out, fittedJ, settings.SN, settings.tau,
                              programWords(settings.words));
        };
        // The empty input name means no file is protected from being overwritten.
        if (!writeOutputFile(settings.plotFile, "", picture, &error))
            return stopWith("kova: " + error);
        return wentOn();
    });
}
