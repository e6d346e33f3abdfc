// Peak table fitting: every assigned peak line is fitted as it is read and
// its fit stored under its assignment number; the later line wins.
#include "assignment_fits.h"

#include <cerrno>

#include "line_reader.h"
#include "peak_table.h"
#include "table_fit.h"

namespace {

void fitPeak(const Peak &peak, long lineNumber, const std::vector<float> &tau, float NOISE,
             TableRun *run, std::FILE *messages)
{
    const FitData data{tau.data(), peak.intensity.data(), static_cast<int>(tau.size())};
    const PeakFit fit = tableFit(data);
    FitRecord &r = run->M[peak.assignment];
    // Record 0 is never reported, so its repeats are nobody's concern.
    if (r.line != 0 && peak.assignment != 0)
        std::fprintf(messages,
                     "Warning: line %ld: assignment %d was already fitted from line %ld; this "
                     "line's fit replaces it\n",
                     lineNumber, peak.assignment, r.line);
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

}  // namespace

TableRun fitTable(std::FILE *table, std::FILE *messages, const std::vector<float> &tau, float NOISE)
{
    TableRun run;
    LineReader reader(table);
    std::string line;
    long lineNumber = 0;
    for (;;) {
        const LineReader::Result got = reader.next(line);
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
        run.dimension = notThreeDimensional(line);
        if (!run.dimension.empty()) {
            run.outcome = TableRun::Outcome::NotThreeD;
            return run;
        }
        Peak peak;
        switch (classifyLine(line, static_cast<int>(tau.size()), &peak)) {
        case PeakLine::NotPeak:
        case PeakLine::Unassigned:
            break;
        case PeakLine::Malformed:
            std::fprintf(messages, "Warning: line %ld: %s, line not fitted\n", lineNumber,
                         peak.problem.c_str());
            break;
        case PeakLine::Peak:
            fitPeak(peak, lineNumber, tau, NOISE, &run, messages);
            break;
        }
    }
    return run;
}

std::vector<Reported> reportedPeaks(const TableRun &run)
{
    std::vector<Reported> peaks;
    for (const auto &entry : run.M)
        if (entry.first != 0)
            peaks.push_back({entry.first, &entry.second});
    return peaks;
}
