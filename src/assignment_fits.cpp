// Peak table fitting: every assigned peak line is fitted as it is read and
// its fit stored under its assignment; the later line wins.
#include "assignment_fits.h"

#include <cerrno>
#include <cmath>

#include "line_reader.h"
#include "peak_table.h"
#include "table_fit.h"
#include "table_reader.h"

namespace {

// Assignment number 0: fitted, but never reported (kova never has).
bool isZero(const Assignment &a)
{
    return !a.isLabel && a.number == 0;
}

void fitPeak(const Peak &peak, long lineNumber, const std::vector<float> &tau,
             const std::optional<JWindow> &window, float NOISE, TableRun *run, std::FILE *messages)
{
    const FitData data{tau.data(), peak.intensity.data(), static_cast<int>(tau.size())};
    const PeakFit fit = tableFit(data, window);
    // Intensities beyond single precision (1e30) or a fit that ran off give
    // an RMS, A or J of inf or nan: numbers that only look like a result.
    if (!std::isfinite(fit.rms) || !std::isfinite(fit.A) || !std::isfinite(fit.J)) {
        std::fprintf(messages,
                     "Warning: line %ld: the fit is not finite (RMS %g, A %g, J %g), line not "
                     "fitted\n",
                     lineNumber, static_cast<double>(fit.rms), static_cast<double>(fit.A),
                     static_cast<double>(fit.J));
        return;
    }
    FitRecord &r = run->M[peak.assignment];
    // Record 0 is never reported, so its repeats are nobody's concern.
    if (r.line != 0 && !isZero(peak.assignment))
        std::fprintf(messages,
                     "Warning: line %ld: assignment %s was already fitted from line %ld; this "
                     "line's fit replaces it\n",
                     lineNumber, warningText(peak.assignment).c_str(), r.line);
    r.rms = fit.rms;
    r.snr = peak.height / NOISE;
    r.A = fit.A;
    r.J = fit.J;
    r.line = lineNumber;
    r.index = peak.index;
    r.height = peak.height;
    r.data = peak.intensity;
    r.refit = fit.refit ? 1 : 0;

    ++run->fits;
    if (fit.refit)
        ++run->refits;
}

// Ends the run at the header line that stopped the reader.
void stopAt(const TableReader &reader, TableRun *run)
{
    if (reader.stop() == TableReader::Stop::OtherDimension) {
        run->outcome = TableRun::Outcome::NotThreeD;
        run->dimension = reader.why();
    } else {
        run->outcome = TableRun::Outcome::Unreadable;
        run->problem = reader.why();
    }
}

}  // namespace

TableRun fitTable(std::FILE *table, std::FILE *messages, const std::vector<float> &tau,
                  const std::optional<JWindow> &window, float NOISE)
{
    TableRun run;
    LineReader lines(table);
    TableReader reader(static_cast<int>(tau.size()));
    std::string line;
    long lineNumber = 0;
    for (;;) {
        const LineReader::Result got = lines.next(line);
        if (got == LineReader::Result::End)
            break;
        if (got == LineReader::Result::Error) {
            run.outcome = TableRun::Outcome::ReadError;
            run.readErrno = errno;
            return run;
        }
        ++lineNumber;
        if (got == LineReader::Result::TooLong) {
            std::fprintf(messages, "Warning: line %ld: longer than %zu characters, skipped\n",
                         lineNumber, LineReader::maxLineLength);
            continue;
        }
        Peak peak;
        const PeakLine kind = reader.read(line, &peak);
        if (reader.stop() != TableReader::Stop::None) {
            stopAt(reader, &run);
            return run;
        }
        if (kind == PeakLine::Malformed)
            std::fprintf(messages, "Warning: line %ld: %s, line not fitted\n", lineNumber,
                         peak.problem.c_str());
        else if (kind == PeakLine::Peak)
            fitPeak(peak, lineNumber, tau, window, NOISE, &run, messages);
    }
    return run;
}

std::vector<Reported> reportedPeaks(const TableRun &run)
{
    std::vector<Reported> peaks;
    for (const auto &entry : run.M)
        if (!isZero(entry.first))
            peaks.push_back({entry.first, &entry.second});
    return peaks;
}
