/*
 * Writes the fitted peaks as aligned text for people or as tab-separated rows for other programs,
 * plus the error simulation's one-row TSV. Each peak's values are read from the FitRecord its
 * Reported entry points to. Precision columns are added only when the precision vector is not
 * empty, and it is then indexed by the peak's position.
 */
#include "report.h"

namespace {

// fprintf's variadic arguments turn a float into a double anyway; wide makes that conversion
// visible at each call.
double wide(float x)
{
    return static_cast<double>(x);
}

}  // namespace

void writeReport(std::FILE *out, const std::vector<Reported> &peaks,
                 const std::vector<Precision> &precision)
{
    for (size_t i = 0; i < peaks.size(); ++i) {
        const FitRecord &r = *peaks[i].record;
        std::fprintf(out, "Assignment: %4d  RMS: %8.3f  S/N: %7.2f A: % 9.3f J: % 9.3f",
                     peaks[i].assignment, wide(r.rms), wide(r.snr), wide(r.A), wide(r.J));
        // precision is indexed by i unchecked, so it needs an entry for every peak; alias is a
        // share, so 0.125 prints as 12.5%.
        if (!precision.empty())
            std::fprintf(out, "  ERR_A: %8.3f  ERR_J: %8.3f  ALIAS: %5.1f%%",
                         wide(precision[i].errA), wide(precision[i].errJ),
                         100.0 * wide(precision[i].alias));
        std::fputc('\n', out);
    }
}

// %.9g gives every float back exactly when it is read again.
void writeReportTsv(std::FILE *out, const std::vector<Reported> &peaks,
                    const std::vector<Precision> &precision)
{
    std::fputs("assignment\tline\tindex\theight\tsnr\trms\tA\tJ\trefit", out);
    // The same test as for the rows, so the header and every row have the same number of columns.
    if (!precision.empty())
        std::fputs("\terr_A\terr_J\talias", out);
    std::fputc('\n', out);
    for (size_t i = 0; i < peaks.size(); ++i) {
        const FitRecord &r = *peaks[i].record;
        std::fprintf(out, "%d\t%ld\t%d\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g\t%d", peaks[i].assignment,
                     r.line, r.index, wide(r.height), wide(r.snr), wide(r.rms), wide(r.A),
                     wide(r.J), r.refit);
        if (!precision.empty())
            std::fprintf(out, "\t%.9g\t%.9g\t%.9g", wide(precision[i].errA),
                         wide(precision[i].errJ), wide(precision[i].alias));
        std::fputc('\n', out);
    }
}

void writeSimulationTsv(std::FILE *out, float snr, float errA, float errJ, float alias)
{
    // The header and the one row go out in a single call.
    std::fprintf(out, "snr\terr_A\terr_J\talias\n%.9g\t%.9g\t%.9g\t%.9g\n", wide(snr), wide(errA),
                 wide(errJ), wide(alias));
}
