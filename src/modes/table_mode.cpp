#include "modes/table_mode.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "cli/run_warnings.h"
#include "fit/fit_choice.h"
#include "fit/j_search.h"
#include "fit/peak_fit.h"
#include "fit/read_and_fit.h"
#include "fit/record_points.h"
#include "output/output_check.h"
#include "output/output_file.h"
#include "output/report.h"
#include "output/report_flush.h"
#include "output/run_header.h"
#include "output/svg_plot.h"
#include "output/terminal_progress.h"
#include "precision/fit_quality.h"
#include "precision/noise.h"
#include "precision/noise_checked_fit.h"
#include "precision/noise_kind.h"
#include "precision/peak_mc.h"
#include "text/shown_text.h"

namespace {

// The S/N to two decimals, or to as many more as it takes for a value below
// 1 in size not to read as 1.00 (0.99998, not 1.00).
std::string snrBelowOne(float snr)
{
    char text[32];
    for (int decimals = 2;; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(snr));
        if (decimals == 9 || std::fabs(std::strtod(text, nullptr)) < 1.0)
            return text;
    }
}

// A peak whose noise is as large as its signal, or whose S/N is no number,
// has no precision to tell; say so, so that its nan is not taken for a
// failure.
void warnWithoutPrecision(const FitTable &fits, std::FILE *messages, std::FILE *notes)
{
    for (size_t k = 0; k < fits.reported(); ++k) {
        const FitRecord &r = fits.reportedRecord(k);
        const std::string name = warningText(fits.reportedAssignment(k));
        if (!std::isfinite(r.snr))
            std::fprintf(notes,
                         "Warning: assignment %s: S/N %g is not a finite number (its HEIGHT is "
                         "%g), so ERR_A, ERR_J and ALIAS are nan\n",
                         name.c_str(), static_cast<double>(r.snr), static_cast<double>(r.height));
        else if (!hasPrecision(r.snr))
            std::fprintf(messages,
                         "Warning: assignment %s: S/N %s is below 1 in size: the noise is "
                         "larger than the signal, so ERR_A, ERR_J and ALIAS are nan\n",
                         name.c_str(), snrBelowOne(r.snr).c_str());
    }
}

// Peak lines whose intensities are all the same were not fitted: by name.
void noteWithoutSignal(const TableRun &run, std::FILE *notes)
{
    std::string list;
    for (const std::string &name : run.namedWithoutSignal)
        list += (list.empty() ? "" : ", ") + name;
    const long more = run.withoutSignal - static_cast<long>(run.namedWithoutSignal.size());
    if (more > 0)
        list += " and " + std::to_string(more) + " more";
    std::fprintf(notes,
                 "Note: %ld peak %s no signal (every intensity the same, or 0) and %s not "
                 "fitted: %s\n",
                 run.withoutSignal, run.withoutSignal == 1 ? "line has" : "lines have",
                 run.withoutSignal == 1 ? "was" : "were", list.c_str());
}

// The kind of the table's intensities: the one --intensities names, else
// the one the reported peaks look like.
NoiseKind intensityKind(const FitTable &fits, const Settings &settings)
{
    if (settings.intensities)
        return *settings.intensities;
    std::vector<FirstAndHeight> firsts;
    for (size_t k = 0; k < fits.reported(); ++k)
        firsts.push_back({fits.reportedIntensities(k)[0], fits.reportedRecord(k).height});
    return kindOfIntensities(firsts);
}

// The noise of every point follows from the kind: say which was taken.
void noteIntensityKind(NoiseKind kind, bool given, std::FILE *err)
{
    const char *why = "";
    const char *noise = "";
    switch (kind) {
    case NoiseKind::ReferenceRatios:
        why = "the first is neither 1 on every peak nor of HEIGHT's size";
        noise = "-noise / HEIGHT at every ratio (1 / S/N), with the reference's own noise "
                "shared by all";
        break;
    case NoiseKind::FirstRatios:
        why = "the first is 1 on every peak";
        noise = "-noise at every HEIGHT x ratio (the first spectrum's intensities), the first's "
                "shared by every ratio";
        break;
    case NoiseKind::HeightUnits:
        why = "the first is of HEIGHT's size";
        noise = "-noise at every point";
        break;
    }
    std::fprintf(err, "Note: the intensities are taken as %s (%s); their noise as %s\n",
                 noiseKindWords(kind), given ? "--intensities" : why, noise);
}

// Each classic fit checked against the noise of the table's kind
// (noiseCheckedFit); the number of fits the global J search replaced.
long checkClassicFits(FitTable *fits, NoiseKind kind, const std::vector<float> &tau,
                      const std::optional<JWindow> &window)
{
    long replaced = 0;
    for (size_t i = 0; i < fits->size(); ++i) {
        FitRecord &r = fits->record(i);
        const FitData data{tau.data(), fits->intensities(i), static_cast<int>(tau.size())};
        PeakFit fit;
        fit.A = r.A;
        fit.J = r.J;
        fit.rms = r.rms;
        const PeakFit checked =
            noiseCheckedFit(data, fit, window, PointNoise{kind, r.height, r.snr});
        if (checked.J == fit.J && checked.A == fit.A)
            continue;
        r.A = checked.A;
        r.J = checked.J;
        r.rms = checked.rms;
        r.refit = 0;
        ++replaced;
    }
    return replaced;
}

// Each fit's chi2 against the noise of the table's kind, at the points it
// was fitted to.
void rateFits(FitTable *fits, NoiseKind kind, const std::vector<float> &tau)
{
    for (size_t i = 0; i < fits->size(); ++i) {
        FitRecord &r = fits->record(i);
        if (!hasOwnPoints(*fits, i)) {
            const FitData data{tau.data(), fits->intensities(i), static_cast<int>(tau.size())};
            const PeakNoise peak{r.A, r.J, r.height, r.snr};
            r.chi2 = static_cast<float>(chiSquare(data, kind, peak));
            continue;
        }
        const RecordPoints own = recordPoints(*fits, i, tau);
        const PeakNoise peak{r.A, r.J, r.height, r.snr, own.ownNoise()};
        r.chi2 = static_cast<float>(chiSquare(own.data(), kind, peak));
    }
}

// The number of intensities record i was fitted to.
int pointsFitted(const FitTable &fits, std::size_t i)
{
    const float *values = fits.intensities(i);
    int n = 0;
    for (int k = 0; k < fits.points(); ++k)
        n += !std::isnan(values[k]);
    return n;
}

// After the report: the fits that do not match the noise, by name (the
// first 20), and a warning when they are too many to be chance.
// The names of the first 20, then how many more: "M1CA, M2CB and 3 more".
std::string namedList(const std::vector<std::string> &names)
{
    constexpr size_t named = 20;
    std::string list;
    for (size_t i = 0; i < names.size() && i < named; ++i)
        list += (i == 0 ? "" : ", ") + names[i];
    if (names.size() > named)
        list += " and " + std::to_string(names.size() - named) + " more";
    return list;
}

// Fits of the J search that end within a grid step of an end of its window,
// or beyond it: the least squares may lie outside the window, and the J
// reported is then the window's, not the data's. J = 0 is no window's edge
// but the end of every J.
void noteWindowEdges(const FitTable &fits, const std::vector<float> &tau,
                     const std::optional<JWindow> &window, bool given, std::FILE *err)
{
    if (!window)
        return;
    std::vector<std::string> names;
    for (size_t k = 0; k < fits.reported(); ++k) {
        const FitRecord &r = fits.reportedRecord(k);
        const FitData data{tau.data(), fits.reportedIntensities(k), static_cast<int>(tau.size())};
        const double step = searchStep(data);
        const double J = r.J;
        if ((window->lo > 0.0f && J <= window->lo + step) || J >= window->hi - step)
            names.push_back(warningText(fits.reportedAssignment(k)));
    }
    if (names.empty())
        return;
    std::fprintf(err,
                 "Note: %zu of %zu fits end at the edge of the J window (%g to %g Hz%s), where "
                 "their best J may lie outside it: %s\n",
                 names.size(), fits.reported(), static_cast<double>(window->lo),
                 static_cast<double>(window->hi),
                 given ? ", --j-range" : "; --j-range sets another", namedList(names).c_str());
}

void noteMismatches(const FitTable &fits, const Settings &settings, std::FILE *err)
{
    std::vector<std::string> names;
    size_t rated = 0;
    for (size_t k = 0; k < fits.reported(); ++k) {
        const int dof = fitDegreesOfFreedom(pointsFitted(fits, fits.reportOrder()[k]));
        const double probability = chiSquareProbability(fits.reportedRecord(k).chi2, dof);
        rated += !std::isnan(probability);
        if (probability < mismatchProbability)
            names.push_back(warningText(fits.reportedAssignment(k)));
    }
    if (names.empty())
        return;
    std::fprintf(err,
                 "Note: %zu of %zu fits do not match the noise (chi2 probability below %g): %s\n",
                 names.size(), rated, mismatchProbability, namedList(names).c_str());
    if (names.size() * 5 <= rated)
        return;
    if (!settings.jRange) {
        std::fputs("Warning: more than a fifth of the fits do not match the noise; check the "
                   "delays (their order, and seconds), the -noise level, and that the "
                   "intensities are the table's right columns\n",
                   err);
        return;
    }
    // A window that leaves out the J's fits every peak at a J of its own.
    std::fprintf(err,
                 "Warning: more than a fifth of the fits do not match the noise; check the "
                 "delays (their order, and seconds), the -noise level, that the intensities are "
                 "the table's right columns, and that --j-range %g,%g holds every J\n",
                 static_cast<double>(settings.jRange->lo),
                 static_cast<double>(settings.jRange->hi));
}

// When the fits scatter about their curves by clearly more or less than
// -noise allows, both noise levels and what each means for the error bars.
void noteImpliedNoise(const FitTable &fits, int dof, float NOISE, std::FILE *err)
{
    std::vector<double> chi2;
    for (size_t k = 0; k < fits.reported(); ++k)
        chi2.push_back(fits.reportedRecord(k).chi2);
    const ImpliedNoise implied = impliedNoise(chi2, dof);
    if (!implied.told)
        return;
    const double given = std::fabs(static_cast<double>(NOISE));
    const double level = given * implied.ratio;
    std::fprintf(err,
                 "Note: the fits scatter as noise of %.3g would, %.2g times -noise %g (pooled chi2 "
                 "%.4g over %ld degrees of freedom, %zu peaks): ",
                 level, implied.ratio, given, implied.chi2, implied.dof, implied.peaks);
    if (implied.ratio > 1.0)
        std::fprintf(err,
                     "if %.3g is the spectra's noise, ERR_A, ERR_J and the noise bars are %.2g "
                     "times too small and chi2 flags sound fits; if -noise is right, the fits "
                     "miss their peaks (check the delays and the intensity columns)\n",
                     level, implied.ratio);
    else
        std::fprintf(err,
                     "if %.3g is the spectra's noise, ERR_A, ERR_J and the noise bars are %.2g "
                     "times too wide and chi2 cannot flag a fit that misses; if -noise is right, "
                     "the points lie closer to their curves than noise allows\n",
                     level, 1.0 / implied.ratio);
}

std::vector<Precision> precisionOf(const FitTable &fits, const Settings &settings, NoiseKind kind)
{
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    const TrialDesign design{settings.tau, tableFitWindow(settings, settings.tau),
                             NoiseModel(kind, settings.referenceNoise), settings.jRange};
    return peaksPrecision(fits, design, seedBase(givenSeed(settings)), threads,
                          terminalProgress("--mc", fits.reported(), "peaks"));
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

// Why the table could not be opened, for standard error, beside the
// classic message "Error opening input file ..." on `messages`.
std::string whyNotOpened(const std::string &name, int error)
{
    if (name.empty())
        return "kova: no table was named (-tab FILE)\n";
    return "kova: cannot open " + quoteName(name) + ": " + std::strerror(error) + "\n";
}

std::string shownName(const std::string &name)
{
    return name == "-" ? "standard input" : quoteName(name);
}

}  // namespace

StageEnd tableMode(const Settings &settings, const RunStreams &streams)
{
    if (settings.mc && settings.NOISE == 0.0f)
        return stopWith("kova: --mc needs the noise level (-noise): each peak's trials draw noise "
                        "at its height / noise");
    std::FILE *table = openTable(settings.nmrDrawTab);
    if (table == nullptr) {
        const int error = errno;
        // The classic line first, where a terminal shows both, then why.
        StageEnd end =
            stopWith("Error opening input file " + shownName(settings.nmrDrawTab) + " ...");
        end.reason = whyNotOpened(settings.nmrDrawTab, error);
        return end;
    }
    // The table stays open until the program ends.
    return peakTableStage(settings, {table, streams.report, streams.messages, streams.notes});
}

StageEnd peakTableStage(const Settings &settings, const TableStreams &streams)
{
    std::FILE *const messages = streams.messages;
    const std::string name = shownName(settings.nmrDrawTab);
    std::string outputError;
    if (!settings.plotFile.empty() &&
        !checkOutputFile(settings.plotFile, settings.nmrDrawTab, &outputError))
        return stopWith("kova: " + outputError);
    printRunWarnings(settings, messages, streams.notes);

    TableRun run = readAndFit(streams.table, messages, settings.tau,
                              tableFitWindow(settings, settings.tau), settings.NOISE);
    if (run.end.outcome == TableEnd::Outcome::ReadError)
        return stopWith("Error reading input file " + name + ": " +
                        std::strerror(run.end.readErrno));
    if (run.end.outcome == TableEnd::Outcome::NotThreeD)
        return stopWith("Error: " + name + " is " + run.end.why +
                        "; kova fits 3D CBCACONH-J tables");
    if (run.end.outcome == TableEnd::Outcome::Unreadable)
        return stopWith("Error: " + name + " " + run.end.why);
    if (run.withoutSignal > 0)
        noteWithoutSignal(run, streams.notes);
    if (run.fitted == 0)
        std::fputs("Note: no assigned peak line was fitted\n", streams.notes);
    if (run.refits > 0)
        std::fprintf(messages,
                     "Note: %ld of %ld fits were repeated in normalised units (the fit from "
                     "A = 1.1, J = 260 stopped short of the minimum)\n",
                     run.refits, run.fitted);

    FitsReport how;
    how.kind = intensityKind(run.fits, settings);
    how.kindGiven = settings.intensities.has_value();
    how.input = settings.nmrDrawTab;
    how.source = name;
    how.notFitted = run.notFitted;
    const std::optional<JWindow> window = tableFitWindow(settings, settings.tau);
    const long searched = delaysWarned(settings, settings.tau)
                              ? 0
                              : checkClassicFits(&run.fits, how.kind, settings.tau, window);
    if (searched > 0)
        std::fprintf(streams.notes,
                     "Note: %ld of %ld fits took the J of the search from %g to %g Hz: the fit "
                     "from J = 260 missed the points by more than their noise (chi2 probability "
                     "below %g)\n",
                     searched, run.fitted, static_cast<double>(defaultJWindow.lo),
                     static_cast<double>(defaultJWindow.hi), mismatchProbability);
    return reportFits(settings, streams, &run.fits, how);
}

StageEnd reportFits(const Settings &settings, const TableStreams &streams, FitTable *table,
                    const FitsReport &how)
{
    std::FILE *const messages = streams.messages;
    const FitTable &fits = *table;
    const NoiseKind kind = how.kind;
    rateFits(table, kind, settings.tau);
    // Said where the noise enters what is written: the error bars, the TSV's
    // chi2 and the picture's noise bars; the classic report has none of it.
    const bool kindShows = settings.mc || settings.tsv || !settings.plotFile.empty();
    if (kindShows && fits.reported() > 0 && !how.kindNote.empty())
        std::fputs(how.kindNote.c_str(), streams.notes);
    else if (kindShows && fits.reported() > 0 && settings.NOISE > 0.0f)
        noteIntensityKind(kind, how.kindGiven, streams.notes);
    if (settings.mc)
        warnWithoutPrecision(fits, messages, streams.notes);
    const std::vector<Precision> precision =
        settings.mc ? precisionOf(fits, settings, kind) : std::vector<Precision>();
    if (settings.tsv)
        writeReportTsv(streams.report, fits, precision, how.pointsColumn);
    else
        writeReport(streams.report, fits, precision);
    noteMismatches(fits, settings, streams.notes);
    noteWindowEdges(fits, settings.tau, searchWindow(settings.tau.size(), settings.jRange),
                    settings.jRange.has_value(), streams.notes);
    noteImpliedNoise(fits, fitDegreesOfFreedom(static_cast<int>(settings.tau.size())),
                     settings.NOISE, streams.notes);
    if (settings.plotFile.empty())
        return wentOn();
    FitsPicture about;
    about.source = how.source;
    about.what = how.what;
    about.kindWhy = how.kindWhy;
    about.kindGiven = how.kindGiven;
    about.NOISE = settings.NOISE;
    about.notFitted = how.notFitted;
    about.program = programWords(settings.words);
    about.columns = settings.plotColumns;
    return flushReportThen(streams.report, [&] {
        std::string error;
        const auto picture = [&](std::FILE *out) {
            writeFitsSvg(out, fits, precision, settings.tau, kind, about);
        };
        if (!writeOutputFile(settings.plotFile, how.input, picture, &error))
            return stopWith("kova: " + error);
        return wentOn();
    });
}
