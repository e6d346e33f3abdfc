/*
 * Reads a series of peak-list spectra, matches each assigned peak across them, fits each peak's
 * decay over the delays and hands the fits to the table report. The spectra and their delays come
 * either from a series file or from --lists paired with --delays. seriesStage refuses clashing
 * inputs first, then replaces the run's delays with the series' own, reads every list, matches the
 * peaks, and decides whether points carry noise of their own. Each matched peak then goes through
 * fitPeak into one SeriesFits, which is sorted and summarised before reportFits writes it.
 * seriesMode only adapts RunStreams to the TableStreams that seriesStage takes.
 */
#include "modes/series_mode.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>

#include "cli/delay_set.h"
#include "cli/run_warnings.h"
#include "fit/fit_choice.h"
#include "output/output_check.h"
#include "reading/peak_list.h"
#include "reading/series_file.h"
#include "reading/series_match.h"
#include "text/shown_text.h"

namespace {

// Reads the file in 64 KiB chunks. If the open fails, `text` is left untouched and `error` holds
// errno. On a read error the call returns false with errno, or EIO when errno is zero, so the
// message always has a reason.
bool readWhole(const std::string &path, std::string *text, int *error)
{
    // Cleared so that a stale errno from an earlier call is never reported as this file's error.
    errno = 0;
    std::FILE *in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        *error = errno;
        return false;
    }
    text->clear();
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        text->append(buffer, got);
    const bool failed = std::ferror(in) != 0;
    *error = failed ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(in);
    return !failed;
}

std::string cannotOpen(const std::string &path, int error)
{
    return "kova: cannot open " + quoteName(path) + ": " + std::strerror(error);
}

// The spectra of the run, from the series file or --lists and --delays.
bool seriesOf(const Settings &settings, std::vector<SeriesSpectrum> *series, std::string *problem)
{
    if (!settings.seriesFile.empty()) {
        std::string text;
        int error = 0;
        if (!readWhole(settings.seriesFile, &text, &error)) {
            *problem = cannotOpen(settings.seriesFile, error);
            return false;
        }
        std::string why;
        if (!readSeriesFile(text, folderOf(settings.seriesFile), series, &why)) {
            *problem = "kova: " + quoteName(settings.seriesFile) + ": " + why;
            return false;
        }
        // A series file that parses but names no spectrum is refused here, so later steps can rely
        // on at least one spectrum.
        if (series->empty()) {
            *problem = "kova: " + quoteName(settings.seriesFile) + " names no spectrum";
            return false;
        }
        return true;
    }
    // The --lists path needs one delay per list, in the same order. For example, 4 lists with 3
    // delays gives "--lists names 4 lists; … (3 given)".
    if (!settings.delaysGiven || settings.tau.size() != settings.lists.size()) {
        *problem = "kova: --lists names " + std::to_string(settings.lists.size()) +
                   " lists; give their delays in the same order with --delays (" +
                   (settings.delaysGiven ? std::to_string(settings.tau.size()) + " given)"
                                         : "none given)");
        return false;
    }
    // List k is paired with delay k; the other SeriesSpectrum fields keep their defaults.
    for (std::size_t k = 0; k < settings.lists.size(); ++k) {
        SeriesSpectrum s;
        s.delay = settings.tau[k];
        s.list = settings.lists[k];
        series->push_back(s);
    }
    return true;
}

// Each spectrum's list, read; a NEF file of several spectra is read once.
bool readLists(const std::vector<SeriesSpectrum> &series, const Settings &settings,
               std::vector<PeakList> *lists, std::string *problem)
{
    // Caches file contents by path, so a NEF file that several spectra name is read from disk
    // once. Each spectrum is still parsed on its own, with `s.spectrum` choosing its part of the
    // text.
    std::map<std::string, std::string> texts;
    for (const SeriesSpectrum &s : series) {
        auto text = texts.find(s.list);
        if (text == texts.end()) {
            std::string read;
            int error = 0;
            if (!readWhole(s.list, &read, &error)) {
                *problem = cannotOpen(s.list, error);
                return false;
            }
            text = texts.emplace(s.list, std::move(read)).first;
        }
        const std::string name = quoteName(s.list);
        // --list-format, when given, overrides detection for every list; otherwise each text's
        // format is detected separately.
        const std::optional<ListFormat> format =
            settings.listFormat ? settings.listFormat : listFormatOf(text->second);
        if (!format) {
            *problem = "kova: " + name +
                       ": not a peak list kova knows (Sparky, xpk, CcpNmr CSV, NEF, nmrPipe); "
                       "name its format with --list-format";
            return false;
        }
        PeakList list;
        ListProblem why;
        if (!readPeakList(text->second, *format, s.spectrum, &list, &why)) {
            *problem = "kova: " + name + ": " +
                       (why.line > 0 ? "line " + std::to_string(why.line) + ": " : "") + why.reason;
            return false;
        }
        // The required column follows --intensity: volumes when it asks for them, heights
        // otherwise.
        const bool hasColumn = settings.volumes ? list.hasVolume : list.hasHeight;
        if (!hasColumn) {
            *problem = "kova: " + name +
                       (settings.volumes ? " has no volume column (--intensity volume)"
                                         : " has no height column; --intensity volume takes "
                                           "its volumes");
            return false;
        }
        // Every list is compared with the first one read, so a single list of another dimension
        // count stops the run.
        if (!lists->empty() && list.dimensions != lists->front().dimensions) {
            *problem = "kova: " + name + " is a " + std::to_string(list.dimensions) +
                       "D peak list and " + quoteName(series.front().list) + " a " +
                       std::to_string(lists->front().dimensions) +
                       "D one; the lists of a series are of one kind of spectrum";
            return false;
        }
        lists->push_back(std::move(list));
    }
    return true;
}

// Counts kept over all peaks: fitted is the fits stored, refits those among them that were
// repeated, and inAll/inSome/inOne how many spectra held the peak. notFitted names the peaks
// skipped.
struct SeriesFits {
    FitTable fits;
    long fitted = 0;
    long refits = 0;
    long inAll = 0, inSome = 0, inOne = 0;
    std::vector<std::string> notFitted;
};

// Each point's noise: the list's uncertainty, else the spectrum's -noise,
// else -noise (NaN without one).
std::vector<float> pointNoise(const MatchedPeak &peak, const std::vector<SeriesSpectrum> &series,
                              float NOISE)
{
    // Starts as NaN, so a point with no uncertainty, no spectrum -noise and no positive -noise
    // stays NaN.
    std::vector<float> sigma(series.size(), NAN);
    for (std::size_t k = 0; k < series.size(); ++k) {
        if (!std::isnan(peak.sigma[k]))
            sigma[k] = peak.sigma[k];
        else if (series[k].noise)
            sigma[k] = *series[k].noise;
        else if (NOISE > 0.0f)
            sigma[k] = NOISE;
    }
    return sigma;
}

void fitPeak(const MatchedPeak &peak, const std::vector<SeriesSpectrum> &series,
             const Settings &settings, bool ownNoise, SeriesFits *out, std::FILE *notes)
{
    // A NaN value marks a spectrum where the peak is absent, and it is skipped. firstPoint is the
    // index in `series` of the first spectrum holding the peak.
    std::vector<float> tau, values;
    int firstPoint = -1;
    for (std::size_t k = 0; k < series.size(); ++k) {
        if (std::isnan(peak.values[k]))
            continue;
        if (firstPoint < 0)
            firstPoint = static_cast<int>(k);
        tau.push_back(series[k].delay);
        values.push_back(peak.values[k]);
    }
    // Any peak with a value in every spectrum counts as inAll, one with two or more values as
    // inSome, and the rest, one value or none, as inOne.
    if (values.size() == series.size())
        ++out->inAll;
    else if (values.size() > 1)
        ++out->inSome;
    else
        ++out->inOne;
    // Repeated delays count once: points at 0.01, 0.01 and 0.02 s give two distinct delays, not
    // three.
    std::vector<float> distinct = tau;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (distinct.size() < static_cast<std::size_t>(minDistinctDelays)) {
        out->notFitted.push_back(displayText(peak.assignment));
        return;
    }
    const FitData data{tau.data(), values.data(), static_cast<int>(tau.size())};
    // The fit window comes from this peak's own delays, which may be fewer than the series'
    // delays.
    const PeakFit fit = peakFitFor(data, tableFitWindow(settings, tau));
    // A fit with a non-finite RMS, A or J is warned of and listed as not fitted rather than
    // stored.
    if (!std::isfinite(fit.rms) || !std::isfinite(fit.A) || !std::isfinite(fit.J)) {
        std::fprintf(notes,
                     "Warning: assignment %s: the fit is not finite (RMS %g, A %g, J %g), peak "
                     "not fitted\n",
                     warningText(peak.assignment).c_str(), static_cast<double>(fit.rms),
                     static_cast<double>(fit.A), static_cast<double>(fit.J));
        out->notFitted.push_back(displayText(peak.assignment));
        return;
    }
    const std::vector<float> sigma = pointNoise(peak, series, settings.NOISE);
    // The noise at the first spectrum holding the peak; it matches values[0], the first value
    // kept.
    const float first = sigma[static_cast<std::size_t>(firstPoint)];
    FitRecord r;
    r.rms = fit.rms;
    r.height = values[0];
    // S/N as a table has it, height / NOISE, unless the first point has a
    // noise of its own.
    r.snr = r.height / (ownNoise && !std::isnan(first) ? first : settings.NOISE);
    r.A = fit.A;
    r.J = fit.J;
    r.line = peak.line;
    r.refit = fit.refit ? 1 : 0;
    // Stores every spectrum's value, NaN where the peak is absent. Per-point noise is passed only
    // when some point has its own, matching keepPointNoise in seriesStage.
    out->fits.put(peak.assignment, r, peak.values.data(), ownNoise ? sigma.data() : nullptr);
    ++out->fitted;
    out->refits += fit.refit ? 1 : 0;
}

// Whether any point has a noise other than -noise: a list's uncertainty or
// a spectrum's own -noise.
bool hasOwnNoise(const SeriesMatch &match, const std::vector<SeriesSpectrum> &series)
{
    // A single spectrum with its own -noise, or a single finite uncertainty anywhere, is enough to
    // return true.
    for (const SeriesSpectrum &s : series)
        if (s.noise)
            return true;
    for (const MatchedPeak &p : match.peaks)
        for (const float sigma : p.sigma)
            if (!std::isnan(sigma))
                return true;
    return false;
}

void summarise(const SeriesFits &f, const std::vector<PeakList> &lists, std::FILE *notes)
{
    long unassigned = 0, deleted = 0;
    // Comma operator: both sums run for every list, and deleted rows and alternatives are counted
    // together.
    for (const PeakList &l : lists)
        unassigned += l.unassigned, deleted += l.deleted + l.alternatives;
    std::fprintf(notes,
                 "Note: %ld assigned peaks in %zu spectra: %ld in all, %ld in some, %ld in one; "
                 "%ld unassigned and %ld deleted or alternative rows passed over\n",
                 f.inAll + f.inSome + f.inOne, lists.size(), f.inAll, f.inSome, f.inOne, unassigned,
                 deleted);
    if (f.notFitted.empty())
        return;
    std::string names;
    for (const std::string &n : f.notFitted)
        names += (names.empty() ? "" : ", ") + n;
    std::fprintf(notes,
                 "Note: %zu peaks not fitted (fewer than 3 distinct delays, or no finite fit): "
                 "%s\n",
                 f.notFitted.size(), names.c_str());
}

const char *const seriesKindNote =
    "Note: the intensities are taken as values in the spectra's own units (peak lists); their "
    "noise as each list's uncertainty where it gives one, else the spectrum's -noise\n";

}  // namespace

bool asksForSeries(const Settings &settings)
{
    return !settings.seriesFile.empty() || !settings.lists.empty();
}

StageEnd seriesStage(const Settings &given, const TableStreams &streams)
{
    // The clashes are refused before any file is read, so a conflicting command line costs no I/O.
    if (!given.nmrDrawTab.empty())
        return stopWith("kova: -tab and a series of lists name two inputs; give one");
    if (!given.seriesFile.empty() && !given.lists.empty())
        return stopWith("kova: --series and --lists name two series; give one");
    if (!given.seriesFile.empty() && given.delaysGiven)
        return stopWith("kova: --delays goes with --lists; a --series file gives each "
                        "spectrum's delay");
    if (given.intensities)
        return stopWith("kova: --intensities is for tables; a series' intensities are values "
                        "in the spectra's own units");
    const std::string input = given.seriesFile.empty() ? given.lists.front() : given.seriesFile;
    std::string problem;
    // The plot file is checked against the input name before the series is read, and below against
    // each list, so the picture never overwrites an input.
    if (!given.plotFile.empty() && !checkOutputFile(given.plotFile, input, &problem))
        return stopWith("kova: " + problem);
    std::vector<SeriesSpectrum> series;
    if (!seriesOf(given, &series, &problem))
        return stopWith(problem);
    // The picture never replaces one of the lists either.
    for (const SeriesSpectrum &s : series)
        if (!given.plotFile.empty() && !checkOutputFile(given.plotFile, s.list, &problem))
            return stopWith("kova: " + problem);
    // A copy whose delays are the series' own, with delaysGiven set, so the delay checks, run
    // warnings and fit windows that follow see the series' delays.
    Settings settings = given;
    settings.tau.clear();
    for (const SeriesSpectrum &s : series)
        settings.tau.push_back(s.delay);
    settings.delaysGiven = true;
    // The series' delays are checked the way --delays checks the delays it is given.
    const std::string delays = delaySetProblem(settings.tau);
    if (!delays.empty())
        return stopWith("kova: " + quoteName(input) + ": " + delays);
    std::vector<PeakList> lists;
    if (!readLists(series, settings, &lists, &problem))
        return stopWith(problem);
    std::vector<std::string> names;
    for (const SeriesSpectrum &s : series)
        names.push_back(s.list);
    const SeriesMatch match = matchPeaks(lists, names, settings.volumes);
    const bool ownNoise = hasOwnNoise(match, series);
    // --mc draws noise for each peak's trials, so it needs either -noise or some noise of the
    // points' own.
    if (settings.mc && settings.NOISE == 0.0f && !ownNoise)
        return stopWith("kova: --mc needs the noise level (-noise, or the lists' uncertainties): "
                        "each peak's trials draw noise at it");
    // When points have noise of their own, the run warnings are printed straight to notes;
    // otherwise printRunWarnings gets notes for both of its streams.
    if (ownNoise)
        for (const std::string &w : runWarnings(settings))
            std::fprintf(streams.notes, "%s\n", w.c_str());
    else
        printRunWarnings(settings, streams.notes, streams.notes);
    for (const std::string &w : match.warnings)
        std::fprintf(streams.notes, "%s\n", w.c_str());

    SeriesFits fitted;
    // Sized by spectrum count; keepPointNoise is set before any fit is put, so every stored row
    // has room for its noise.
    fitted.fits = FitTable(static_cast<int>(series.size()));
    if (ownNoise)
        fitted.fits.keepPointNoise();
    for (const MatchedPeak &peak : match.peaks)
        fitPeak(peak, series, settings, ownNoise, &fitted, streams.notes);
    // Sorted before the summary and the report, so both see the final order.
    fitted.fits.sortForReport();
    summarise(fitted, lists, streams.notes);
    if (fitted.refits > 0)
        std::fprintf(streams.notes,
                     "Note: %ld of %ld fits were repeated in normalised units (the fit from "
                     "A = 1.1, J = 260 stopped short of the minimum)\n",
                     fitted.refits, fitted.fitted);
    FitsReport how;
    how.kind = NoiseKind::HeightUnits;
    how.kindNote = seriesKindNote;
    how.pointsColumn = true;
    how.input = input;
    how.source = quoteName(input);
    how.what = given.seriesFile.empty() ? "lists" : "series";
    how.kindWhy = "peak lists";
    how.notFitted = static_cast<long>(fitted.notFitted.size());
    return reportFits(settings, streams, &fitted.fits, how);
}

StageEnd seriesMode(const Settings &settings, const RunStreams &streams)
{
    // Passes no stream in the first place of TableStreams, the report, and notes in both remaining
    // places.
    return seriesStage(settings, {nullptr, streams.report, streams.notes, streams.notes});
}
