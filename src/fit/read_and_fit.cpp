// Peak table fitting: every assigned peak line is fitted as it is read and
// its fit stored under its assignment; the later line wins.
#include "fit/read_and_fit.h"

#include <cerrno>
#include <cmath>

#include "fit/fit_choice.h"
#include "fit/peak_fit.h"
#include "reading/line_reader.h"
#include "reading/peak_line.h"
#include "reading/table_reader.h"

namespace {

// Intensities that are all the same (all 0 included) carry no signal.
bool withoutSignal(const std::vector<float> &intensity, std::size_t n)
{
    for (std::size_t k = 1; k < n; ++k)
        if (!(intensity[k] == intensity[0]))
            return false;
    return true;
}

void fitPeak(const Peak &peak, long lineNumber, const std::vector<float> &tau,
             const std::optional<JWindow> &window, float NOISE, TableRun *run, std::FILE *messages)
{
    if (withoutSignal(peak.intensity, tau.size())) {
        if (run->namedWithoutSignal.size() < maxNamedWithoutSignal)
            run->namedWithoutSignal.push_back("line " + std::to_string(lineNumber) + " (" +
                                              warningText(peak.assignment) + ")");
        ++run->withoutSignal;
        ++run->notFitted;
        return;
    }
    const FitData data{tau.data(), peak.intensity.data(), static_cast<int>(tau.size())};
    const PeakFit fit = peakFitFor(data, window);
    // Intensities beyond single precision (1e30) or a fit that ran off give
    // an RMS, A or J of inf or nan: numbers that only look like a result.
    if (!std::isfinite(fit.rms) || !std::isfinite(fit.A) || !std::isfinite(fit.J)) {
        std::fprintf(messages,
                     "Warning: line %ld: the fit is not finite (RMS %g, A %g, J %g), line not "
                     "fitted\n",
                     lineNumber, static_cast<double>(fit.rms), static_cast<double>(fit.A),
                     static_cast<double>(fit.J));
        ++run->notFitted;
        return;
    }
    FitRecord r;
    r.rms = fit.rms;
    r.snr = peak.height / NOISE;
    r.A = fit.A;
    r.J = fit.J;
    r.line = lineNumber;
    r.index = peak.index;
    r.height = peak.height;
    r.refit = fit.refit ? 1 : 0;
    const long earlier = run->fits.put(peak.assignment, r, peak.intensity.data());
    // Record 0 is never reported, so its repeats are nobody's concern.
    const bool zero = !peak.assignment.isLabel && peak.assignment.number == 0;
    if (earlier != 0 && !zero)
        std::fprintf(messages,
                     "Warning: line %ld: assignment %s was already fitted from line %ld; this "
                     "line's fit replaces it\n",
                     lineNumber, warningText(peak.assignment).c_str(), earlier);

    ++run->fitted;
    if (fit.refit)
        ++run->refits;
}

// Ends the run at the header line that stopped the reader.
void stopAt(const TableReader &reader, TableRun *run)
{
    if (reader.stop() == TableReader::Stop::OtherDimension) {
        run->end.outcome = TableEnd::Outcome::NotThreeD;
    } else {
        run->end.outcome = TableEnd::Outcome::Unreadable;
    }
    run->end.why = reader.why();
}

}  // namespace

TableRun readAndFit(std::FILE *table, std::FILE *messages, const std::vector<float> &tau,
                    const std::optional<JWindow> &window, float NOISE)
{
    TableRun run;
    run.fits = FitTable(static_cast<int>(tau.size()));
    LineReader lines(table);
    TableReader reader(static_cast<int>(tau.size()));
    std::string line;
    long lineNumber = 0;
    for (;;) {
        const LineReader::Result got = lines.next(line);
        if (got == LineReader::Result::End)
            break;
        if (got == LineReader::Result::Error) {
            run.end.outcome = TableEnd::Outcome::ReadError;
            run.end.readErrno = errno;
            run.fits.sortForReport();
            return run;
        }
        ++lineNumber;
        if (got == LineReader::Result::TooLong) {
            std::fprintf(messages, "Warning: line %ld: longer than %zu characters, skipped\n",
                         lineNumber, LineReader::maxLineLength);
            ++run.notFitted;
            continue;
        }
        Peak peak;
        const PeakLine kind = reader.read(line, &peak);
        if (reader.stop() != TableReader::Stop::None) {
            stopAt(reader, &run);
            run.fits.sortForReport();
            return run;
        }
        if (kind == PeakLine::Malformed) {
            std::fprintf(messages, "Warning: line %ld: %s, line not fitted\n", lineNumber,
                         peak.problem.c_str());
            ++run.notFitted;
        } else if (kind == PeakLine::Peak)
            fitPeak(peak, lineNumber, tau, window, NOISE, &run, messages);
    }
    reader.finish();
    if (reader.stop() != TableReader::Stop::None)
        stopAt(reader, &run);
    run.fits.sortForReport();
    return run;
}
